// The tubular block (classes 51 empty tube, 52 packed tube and 56 dense
// fluidized bed) as the reference host drives it: its layout, collocation
// tables, structure and start exports, the host's specifications and the
// roles and names of its variables.
//
// Collocation: one element per spline of the configuration (NE = NSPL),
// the element boundaries at the spline point locations, which must rise
// from 0 to 1, both element ends as nodes (N0 = N1 = 1), Legendre nodes
// (ALPHA = BETA = 0) and one collocation order for the block, the splines'
// common polynomial order (NCP); splines of different orders are refused.
//
// The host's specifications (tube_host.h gives the roles): the feed (its
// flow, temperature and pressure, its molar enthalpy and volume from the
// host's property routine at those and the composition, the mole
// fractions), zero inlet residence time and inlet length coordinate, the
// reactor length, the inside and outside diameters (no change along the
// tube), the catalyst density, particle diameter and voidage, the wall
// roughness, the heat-flux (41) or temperature-rise (42) polynomial and
// the pressure-drop multiplier below; the other parameters keep their
// start values.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "reactors/tube/tubeblock.h"
#include "reactors/tube/tubelayout.h"
#include "refhost/driver.h"

namespace refhost {

// The layout, structure and start exports of an axial family with the
// tube's argument lists (the trickle bed's are the same), with what the
// driver sizes for them.
struct AxialExports {
  const char* block;  // the block in messages ("tubular")
  decltype(&PFRVIDX) layout;
  decltype(&PFRASDR) structure;
  decltype(&PFRINI) start;
  std::int64_t nvidx, max_groups;
  std::int64_t (*gidx_bound)(std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t,
                             std::int64_t, std::int64_t);
  bool comp_id;  // argument 37 of the structure export is COMP_ID
  // The host's role of every variable (tube_host.h).
  std::vector<unsigned char> (*roles)(const std::vector<std::int64_t>& vidxtab, const std::vector<std::int64_t>& cfgopt,
                                      std::int64_t nglb, std::int64_t nvpt, std::int64_t ne, std::int64_t ncp);
};

// Layout entry k of a run: its first position, its length, and word w of
// a global entry in the variable vector.
inline std::int64_t entry_first(const BlockRun& r, std::int64_t k) { return r.vidxtab[static_cast<std::size_t>(k - 1)]; }
inline std::int64_t entry_length(const BlockRun& r, std::int64_t k) {
  return r.vidxtab[static_cast<std::size_t>(k)] - r.vidxtab[static_cast<std::size_t>(k - 1)];
}
inline double& entry_at(BlockRun& r, std::int64_t k, std::int64_t w = 1) {
  return r.x[static_cast<std::size_t>(entry_first(r, k) + w - 2)];
}

// What a word of a layout block belongs to: a component, a reaction, a
// stream scalar (flow, temperature, ...).
struct LayoutEntities {
  using Fn = std::function<std::string(std::int64_t)>;
  Fn comp, rxn, scalar;
};

// The names of a layout's blocks: entries 1 to nglobal global, nglobal+1
// to nentries at every point; what each entry's words belong to; and the
// outlet group's row count.
struct LayoutNames {
  const char* const* names;  // entry k at names[k - 1]
  std::int64_t nglobal, nentries;
  std::function<LayoutEntities::Fn(std::int64_t)> entity;
  std::int64_t rout;
};

class TubeFamily : public ReactorFamily {
 public:
  TubeFamily();

  // Specifications the configuration does not give.
  double dp_multiplier = 1.0;           // pressure-drop multiplier
  std::array<double, 7> poly{};         // c1..c7 of the heat-flux or temperature-rise polynomial
  double roughness_m = 4.6e-5;          // wall roughness of the empty tube, in metres

  const char* name() const override { return "tubular"; }
  bool layout(BlockRun& run) override;
  bool structure(BlockRun& run) override;
  bool start_letter(BlockRun& run, char mode) override;
  void specify(BlockRun& run) override;
  void roles(BlockRun& run) override;
  void names(BlockRun& run) override;

  std::int64_t ne = 0, ncp = 0;  // the collocation grid of the run

 protected:
  // A family on the same driver with exports of its own.
  explicit TubeFamily(const AxialExports& e) : exports_(e) {}
  // The run's component, reaction and stream-scalar names.
  static LayoutEntities entities(BlockRun& run);
  // The layout's blocks and row groups into run.names.
  void name_layout(BlockRun& run, const LayoutNames& ln) const;
  AxialExports exports_;
};

}  // namespace refhost
