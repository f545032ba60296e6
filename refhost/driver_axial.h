// What the reference host does alike for every axial block (tube, trickle
// bed, bubbling bed): the collocation grid from the configuration's
// splines, the structure export called until its arrays suffice, the
// start export on the run's arrays, the names of the layout's blocks and
// rows, and values in the host's units.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "reactors/bfb/bfbblock.h"
#include "reactors/bfb/bfblayout.h"
#include "refhost/driver.h"

namespace refhost {

// The layout, structure and start exports of the axial families share
// their argument lists (reactors/axial/axial_args.h).
using AxialLayoutExport = decltype(&BFBVIDX);
using AxialStructureExport = decltype(&BFBASDR);
using AxialStartExport = decltype(&BFBINI);
// A bound of a family's gather lists from the counts (NCOMP, NRXN, NREV,
// NEXTCF, NEXGRP, NTEXP, NACTCL, the user words).
using AxialGidxBound = std::int64_t (*)(std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t,
                                        std::int64_t, std::int64_t, std::int64_t);

// What the host drives alike for every axial family: the collocation
// grid (axial_collocation), the layout export with GIDX as long as the
// family's bound, the structure export (argument 37 the host component
// identifiers with comp_id, else a word it does not read) and the start
// export.  A family adds its specifications, roles and names.
class AxialBlockFamily : public ReactorFamily {
 public:
  struct Exports {
    const char* name;              // the family in messages ("tubular")
    AxialLayoutExport layout;
    AxialStructureExport structure;
    AxialStartExport start;
    std::int64_t nvidx, ngrp_max;  // entries of VIDXTAB, the most groups
    AxialGidxBound bound;
    bool comp_id;
  };
  explicit AxialBlockFamily(const Exports& e) : exports_(e) {}
  const char* name() const override { return exports_.name; }
  const Exports& exports() const { return exports_; }
  bool layout(BlockRun& run) override;
  bool structure(BlockRun& run) override;
  bool start_letter(BlockRun& run, char mode) override;

  std::int64_t ne = 0, ncp = 0;  // the collocation grid of the run

 private:
  Exports exports_;
};

// Layout entry k of the run: its first position, its length, and word w
// of it (at point p for a point entry) in the variable vector.
inline std::int64_t entry_first(const BlockRun& r, std::int64_t k) {
  return r.vidxtab[static_cast<std::size_t>(k - 1)];
}
inline std::int64_t entry_length(const BlockRun& r, std::int64_t k) {
  return entry_first(r, k + 1) - entry_first(r, k);
}
inline double& entry_at(BlockRun& r, std::int64_t k, std::int64_t w = 1, std::int64_t p = 1) {
  return r.x[static_cast<std::size_t>(entry_first(r, k) + w - 2 + (p - 1) * r.nvpt)];
}

// A host text of n characters without its trailing blanks and NULs.
inline std::string host_text(const char* p, std::size_t n) {
  while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\0')) --n;
  return std::string(p, n);
}

// The collocation grid: one element per spline (NE = NSPL) with the
// element boundaries at the spline point locations, which must rise from 0
// to 1, both element ends as nodes, and one collocation order for the
// block, the splines' common polynomial order (NCP).  Fills run.dutab and
// run.duwrk; false (with a host message naming `what`) when the splines
// cannot be mapped.
bool axial_collocation(BlockRun& run, const std::string& what, std::int64_t& ne, std::int64_t& ncp);

// The layout export on arrays of nvidx entries, ngrp_max + 1 group
// pointers and gidx_len gather words; sets the counts, NE (NCP+1) points
// of the variable vector (zero) and the real work area.
void axial_layout(BlockRun& run, AxialLayoutExport fn, std::int64_t nvidx, std::int64_t ngrp_max,
                  std::int64_t gidx_len, std::int64_t ne, std::int64_t ncp);

// The names of the layout's blocks: names[k-1] of every entry k with
// words, the global entries (below first_point) once, the point entries
// once per point ("point 7 ..."), entity(k) naming their words; and the
// row groups: the inlet with the first point, every other point, the
// outlet (rout rows) and the continuity rows.
void axial_names(BlockRun& run, const char* const* names, std::int64_t first_point, std::int64_t end_entry,
                 const std::function<std::function<std::string(std::int64_t)>(std::int64_t)>& entity,
                 std::int64_t rout, std::int64_t ne, std::int64_t ncp);

// The structure export, called again with larger arrays on its codes 20
// and 10 (every side list as long as IROW and JCOL); sets run.neq, run.nnz
// and the pattern.  false when it keeps failing (a message naming `what`)
// or reports another error.  With comp_id the structure export's argument
// 37 is the host component identifiers (the trickle bed's flash reads
// them), else a word it does not read.
bool axial_structure(BlockRun& run, AxialStructureExport fn, const std::string& what, bool comp_id = false);

// One call of the structure export with IROW, JCOL and the side lists of
// cap words and IWORK of liwk words (the run's arrays), every word of them
// and of the pointer lists set to fill first; its error word and what it
// returned in NNZ, LIWK, NEQ and NVAR.
struct AxialStructureCall {
  std::int64_t nerr = 0, nnz = 0, liwk = 0, neq = 0, nvar = 0;
};
AxialStructureCall axial_structure_call(BlockRun& run, AxialStructureExport fn, bool comp_id, std::int64_t cap,
                                        std::int64_t liwk, std::int64_t fill = 0);

// The start export with the letter mode on the run's arrays (FEED and
// SPEC from the configuration, the user start values as PROCUSER
// completes them, user_lists); false when it reports an error.
bool axial_start(BlockRun& run, AxialStartExport fn, char mode, std::int64_t ne, std::int64_t ncp);

// What the names of a layout's words name: a component (1..NCOMP), a
// reaction (1..NRXN), a stream scalar (1 flow, 2 temperature, 3 pressure,
// 4 molar enthalpy, 5 molar volume).
struct AxialEntities {
  std::function<std::string(std::int64_t)> comp, rxn, scalar;
};
AxialEntities axial_entities(const BlockRun& run);

// run.role from one mark per variable (TUBE_FREE, TUBE_FIXED,
// TUBE_OPTIONAL of tube_host.h).
void axial_roles(BlockRun& run, const std::vector<unsigned char>& marks);

// The run's CFGOPT words 1..40.
std::vector<std::int64_t> axial_cfgopt(const BlockRun& run);

// A value in the unit `ref` raised to `power` (a length in m: "m", 1; a
// density per square metre: "m", -2) in the host's unit of the class of
// `ref`: value f^power, where f converts one `ref` into the host unit.  The
// value itself when the units service fails.
double to_host_unit(double value, const char* ref, int power);

}  // namespace refhost
