// What the reference host does alike for every axial block (see
// driver_axial.h).
#include "refhost/driver_axial.h"

#include <algorithm>
#include <vector>

#include "frame/colloc.h"
#include "host/host.h"
#include "refhost/kincfg_host.h"
#include "refhost/messages.h"
#include "refhost/tube_host.h"

namespace refhost {

// Checks the configuration's splines and turns them into the grid tables the exports read. The ne
// and ncp found here carry through the rest: axial_layout sizes the variable vector with them,
// axial_names lays out points and rows by them, and the start export takes them as arguments. Both
// outputs may already be set when it returns false, so they count only after true.
bool axial_collocation(BlockRun& run, const std::string& what, std::int64_t& ne, std::int64_t& ncp) {
  kinrx::KinCfg& v = run.cfg->v();
  auto say = [&](const std::string& l) { host_message(run.lustd, run.luerr, l); };
  ne = *v.NSPL;
  if (ne < 1) {
    say(" The " + what + " block needs at least one spline (NUMBER OF SPLINES = " + std::to_string(ne) + ").");
    return false;
  }
  ncp = v.SPLORD(0);
  for (std::int64_t k = 1; k < ne; ++k)
    if (v.SPLORD(k) != ncp) {
      say(" The " + what + " block takes one collocation order for all its elements; the splines have orders " +
          std::to_string(ncp) + " and " + std::to_string(v.SPLORD(k)) + ".");
      return false;
    }
  // ne elements have ne + 1 boundaries, so the loop below reads one location more than there are
  // splines.
  std::vector<double> zgrid(static_cast<std::size_t>(ne + 1));
  for (std::int64_t k = 0; k <= ne; ++k) zgrid[static_cast<std::size_t>(k)] = v.SPLLOC(k);
  // The ends are compared exactly, with no tolerance, and each step must be strictly positive.
  // Locations 0, 0.4, 0.4, 1 are refused because the repeated 0.4 would make an element of zero
  // length.
  bool rising = zgrid.front() == 0.0 && zgrid.back() == 1.0;
  for (std::size_t k = 1; k < zgrid.size(); ++k) rising = rising && zgrid[k] > zgrid[k - 1];
  if (!rising) {
    say(" The spline point locations of a " + what + " block must rise from 0 to 1.");
    return false;
  }
  std::int64_t one = 1, np = ncp;
  run.dutab.assign(17, 0);
  // DUIDX must come before DU_INI: it fills the index table, whose last word is one past the end
  // of the real work, and the next line sizes duwrk from that.
  DUIDX(&ne, &np, &one, &one, run.dutab.data());
  run.duwrk.assign(static_cast<std::size_t>(run.dutab[16] - 1), 0.0);
  double zero = 0.0;
  DU_INI(&ne, zgrid.data(), &zero, &zero, run.dutab.data(), run.duwrk.data());
  return true;
}

// Sizes the layout arrays, calls the export for one point's layout and then stretches that to the
// whole grid. It resets run.x to zero, so it must run before any start values are written.
void axial_layout(BlockRun& run, AxialLayoutExport fn, std::int64_t nvidx, std::int64_t ngrp_max,
                  std::int64_t gidx_len, std::int64_t ne, std::int64_t ncp) {
  kinrx::KinCfg& v = run.cfg->v();
  run.vidxtab.assign(static_cast<std::size_t>(nvidx), 0);
  run.gptr.assign(static_cast<std::size_t>(ngrp_max + 1), 0);
  run.gidx.assign(static_cast<std::size_t>(std::max<std::int64_t>(gidx_len, 1)), 0);
  std::int64_t ngrp = 0, nvl = 0, nglb = 0, n = 0;
  fn(&run.ncomp, &run.nrxn, &run.nrev, &run.nextcf, &run.nexgrp, &run.ntexp, &run.nactcl, &ngrp, v.CFGOPT.p,
     v.KINOPT.p, v.RXNREC.p, v.USRCLS.p, &nvl, &nglb, &n, run.vidxtab.data(), run.gptr.data(), run.gidx.data());
  run.ngrp = ngrp;
  run.nglb = nglb;
  // nvl counts the global words plus those of a single point, so the difference is the words per
  // point. With nglb = 10, nvl = 30, ne = 2 and ncp = 3, nvpt is 20 and nvar is 10 + 2 * 4 * 20 =
  // 170.
  run.nvpt = nvl - nglb;
  run.nvar = nglb + ne * (ncp + 1) * run.nvpt;
  run.x.assign(static_cast<std::size_t>(run.nvar), 0.0);
  // Real work: the point vector twice, the derivative row, and what the
  // largest group gathers and works in.
  run.rwork.assign(static_cast<std::size_t>(8 * nvl + 64 * run.ncomp + 200000), 0.0);
}

// Needs the results of both exports: the block names come from vidxtab and nvpt, the row groups
// from sgptr and neq. Call it after the structure export has succeeded.
void axial_names(BlockRun& run, const char* const* names, std::int64_t first_point, std::int64_t end_entry,
                 const std::function<std::function<std::string(std::int64_t)>(std::int64_t)>& entity,
                 std::int64_t rout, std::int64_t ne, std::int64_t ncp) {
  const auto first = [&](std::int64_t k) { return run.vidxtab[static_cast<std::size_t>(k - 1)]; };
  // An entry's length is the distance to the next entry's first position, so vidxtab must hold a
  // valid word after the last entry named.
  const auto length = [&](std::int64_t k) { return first(k + 1) - first(k); };
  run.names.blocks.clear();
  for (std::int64_t k = 1; k < first_point; ++k)
    if (length(k) > 0) run.names.blocks.push_back({names[k - 1], first(k), length(k), entity(k)});
  const std::int64_t npts = ne * (ncp + 1);
  for (std::int64_t p = 1; p <= npts; ++p)
    for (std::int64_t k = first_point; k < end_entry; ++k)
      if (length(k) > 0)
        run.names.blocks.push_back({"point " + std::to_string(p) + " " + names[k - 1],
                                    first(k) + (p - 1) * run.nvpt, length(k), entity(k)});
  // Rows: the first point with the inlet, every other point, the outlet,
  // the continuity rows.
  std::int64_t ri = 0;
  // Adds up the rows of groups 2 to ngrp, which is what each point after the first contributes.
  // Group 1 is left out and so falls into the first row block.
  for (std::int64_t g = 2; g <= run.ngrp; ++g)
    ri += run.sgptr[static_cast<std::size_t>(g)] - run.sgptr[static_cast<std::size_t>(g - 1)];
  // One row per point variable at each of the ne - 1 inner element boundaries; a single element
  // has none.
  const std::int64_t ncont = run.nvpt * (ne - 1);
  // The first block's size is what remains of neq once the other rows are taken off, so the row
  // groups together cover exactly 1 to neq.
  const std::int64_t rfirst = run.neq - ncont - rout - ne * ncp * ri;
  run.names.rows.clear();
  run.names.rows.push_back({"inlet and first point", 1, rfirst});
  std::int64_t r = rfirst + 1;
  for (std::int64_t e = 1; e <= ne; ++e)
    for (std::int64_t j = 2; j <= ncp + 1; ++j) {
      run.names.rows.push_back({"point " + std::to_string((e - 1) * (ncp + 1) + j), r, ri});
      r += ri;
    }
  run.names.rows.push_back({"outlet", r, rout});
  run.names.rows.push_back({"continuity", r + rout, ncont});
}

// Every call refills the arrays, so nothing from an earlier attempt survives. c.nnz and c.liwk go
// in as capacities and come back as the export left them, which is how the caller learns the sizes
// to use next.
AxialStructureCall axial_structure_call(BlockRun& run, AxialStructureExport fn, bool comp_id, std::int64_t cap,
                                        std::int64_t liwk, std::int64_t fill) {
  kinrx::KinCfg& v = run.cfg->v();
  const std::size_t g1 = static_cast<std::size_t>(run.ngrp + 1);
  // At least one word is allocated even for a capacity of 0, so the pointers are usable, while the
  // export is still told the true capacity.
  structure_arrays(run, static_cast<std::size_t>(std::max<std::int64_t>(cap, 1)), g1, g1,
                   static_cast<std::size_t>(std::max<std::int64_t>(liwk, 1)), fill);
  AxialStructureCall c;
  c.nnz = cap;
  c.liwk = liwk;
  std::int64_t& nvar = c.nvar;
  std::int64_t unread = 0;
  const std::int64_t lrwk = static_cast<std::int64_t>(run.rwork.size());
  // Field 15 of the component table, which is stored as 16 consecutive fields of ncomp words each.
  const std::int64_t* ids = comp_id ? run.comptab.data() + 14 * run.ncomp : &unread;
  fn(&run.ncomp, &run.nrxn, &run.nrev, &run.next, &run.nextcf, &run.nexgrp, &run.ntexp, &run.nactcl, &unread,
     v.THERMO.p, v.GENOPT.p, v.CFGOPT.p, v.KINOPT.p, v.RXNREC.p, v.INTRPTR.p, v.INTPPTR.p, v.INTRIDX.p, v.INTPIDX.p,
     v.INTRCOEF.p, v.INTPCOEF.p, v.SPRPTR.p, v.SPRRXN.p, v.SPRPOS.p, v.SPPPTR.p, v.SPPRXN.p, v.SPPPOS.p, v.ORDPTR.p,
     v.ORDIDX.p, v.ORDEXP.p, v.EXTRXN.p, v.EXTNGR.p, v.EXGPTR.p, v.EXGIDX.p, v.ACTPTR.p, v.ACTLST.p, v.USRCLS.p, ids,
     v.ATOMCNT.p, &run.nvpt, &run.nglb, &nvar, &c.neq, run.vidxtab.data(), run.gptr.data(), run.gidx.data(), &c.nnz,
     run.gnzptr.data(), run.irow.data(), run.jcol.data(), run.sgrpw.data(), run.saptr.data(), run.saidx.data(),
     run.sbidx.data(), run.scptr.data(), run.scidx.data(), run.sdidx.data(), run.septr.data(), run.seidx.data(),
     run.sfptr.data(), run.sfidx.data(), run.sgptr.data(), run.sgidx.data(), run.dutab.data(), run.duwrk.data(),
     &c.liwk, run.iwork.data(), &lrwk, run.rwork.data(), &run.lustd, &run.luerr, &c.nerr);
  return c;
}

bool axial_structure(BlockRun& run, AxialStructureExport fn, const std::string& what, bool comp_id) {
  // Small arrays at first, grown on what the export asks for: the pattern
  // on code 20, the integer work on code 10.
  std::int64_t cap = 0, liwk = run.nglb + run.nvpt;
  // Each pass can raise only one of the two sizes, so a normal run takes several: code 20 raises
  // cap, code 10 raises liwk, and the next call succeeds. The limit of 8 stops an export that
  // never settles.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const AxialStructureCall c = axial_structure_call(run, fn, comp_id, cap, liwk);
    // The retry needs a size that really grew. A code 20 or 10 without a larger request falls
    // through to the error return instead of repeating the same call.
    if (c.nerr == 20 && c.nnz > cap) {
      cap = c.nnz;
      continue;
    }
    if (c.nerr == 10 && c.liwk > liwk) {
      liwk = c.liwk;
      continue;
    }
    if (c.nerr != 0) return false;
    run.neq = c.neq;
    run.nnz = c.nnz;
    // Cuts the pattern to the pairs actually returned, since the capacity may be larger. The side
    // lists keep their full length and are read through their pointers.
    run.irow.resize(static_cast<std::size_t>(c.nnz));
    run.jcol.resize(static_cast<std::size_t>(c.nnz));
    return true;
  }
  host_message(run.lustd, run.luerr, " The " + what + " block's structure export keeps asking for larger arrays.");
  return false;
}

// Relies on the structure export having run: it passes that export's sfptr and sfidx lists and the
// integer work area in the length that call settled on.
bool axial_start(BlockRun& run, AxialStartExport fn, char mode, std::int64_t ne, std::int64_t ncp) {
  kinrx::KinCfg& v = run.cfg->v();
  if (!start_arrays(run)) return false;
  std::int64_t nerr = 0, unread = 0;
  const std::int64_t liwk = static_cast<std::int64_t>(run.iwork.size());
  const std::int64_t lrwk = static_cast<std::int64_t>(run.rwork.size());
  // The final 1 is the length of the character argument mode, passed by value at the end as
  // Fortran calling conventions do.
  fn(&mode, run.x.data(), &ne, &ncp, &run.nvpt, &run.nglb, &run.ncomp, &run.nrxn, &run.nrev, &run.next, &run.nextcf,
     &run.nexgrp, &run.ntexp, &run.nactcl, v.THERMO.p, v.GENOPT.p, v.CFGOPT.p, v.KINOPT.p, v.RXNREC.p, v.INTRPTR.p,
     v.INTPPTR.p, v.INTRIDX.p, v.INTPIDX.p, v.INTRCOEF.p, v.INTPCOEF.p, v.SPRPTR.p, v.SPRRXN.p, v.SPRPOS.p,
     v.SPPPTR.p, v.SPPRXN.p, v.SPPPOS.p, v.ORDPTR.p, v.ORDIDX.p, v.ORDEXP.p, v.EXTRXN.p, v.EXTNGR.p, v.EXGPTR.p,
     v.EXGIDX.p, v.EXGMUL.p, v.ACTPTR.p, v.ACTLST.p, v.USRCLS.p, run.comptab.data(), v.MWCOMP.p, v.ATOMCNT.p,
     run.feed.data(), run.spec.data(), v.TKREF, v.RXNLNA.p, v.RXNEA.p, v.KEQCOF.p, v.KEQMUL.p, v.RXNTEXP.p,
     run.usrval.data(), run.usrval2.data(), &unread, v.KINRPAR.p, &run.eps, &unread, &unread, run.vidxtab.data(),
     run.gptr.data(), run.gidx.data(), run.sfptr.data(), run.sfidx.data(), &liwk, run.iwork.data(), &lrwk,
     run.rwork.data(), &run.lustd, &run.luerr, &nerr, 1);
  return nerr == 0;
}

// Keeps ne and ncp in the family object, where start_letter later picks them up, so layout must
// come first in each run.
bool AxialBlockFamily::layout(BlockRun& run) {
  kinrx::KinCfg& v = run.cfg->v();
  // One element per spline, one order for them all.
  if (!axial_collocation(run, exports_.name, ne, ncp)) return false;
  std::int64_t nuser = 0;
  // Negative user words count as zero, so they cannot shrink the bound that sizes the gather list.
  for (std::int64_t w = 2; w <= 7; ++w) nuser += std::max<std::int64_t>(v.USRCLS(w, 0), 0);
  const std::int64_t bound =
      exports_.bound(run.ncomp, run.nrxn, run.nrev, run.nextcf, run.nexgrp, run.ntexp, run.nactcl, nuser);
  axial_layout(run, exports_.layout, exports_.nvidx, exports_.ngrp_max, bound, ne, ncp);
  return true;
}

bool AxialBlockFamily::structure(BlockRun& run) {
  return axial_structure(run, exports_.structure, exports_.name, exports_.comp_id);
}

bool AxialBlockFamily::start_letter(BlockRun& run, char mode) {
  return axial_start(run, exports_.start, mode, ne, ncp);
}

// The component and reaction functions hold a pointer into the run's configuration, so they must
// not be called after it is gone. Scalar numbers outside 1 to 5 give an empty name.
AxialEntities axial_entities(const BlockRun& run) {
  const kinrx::KinCfg* v = &run.cfg->v();
  static const char* kScalar[5] = {"flow", "temperature", "pressure", "molar enthalpy", "molar volume"};
  return {[v](std::int64_t i) { return host_text(v->COMPNAM(i), v->COMPNAM.len); },
          [v](std::int64_t r) { return host_text(v->RXNNAM(r), v->RXNNAM.len); },
          [](std::int64_t k) { return std::string(k >= 1 && k <= 5 ? kScalar[k - 1] : ""); }};
}

// Marks other than fixed or optional become free, and the role list takes its length from marks,
// which should therefore have one entry per variable.
void axial_roles(BlockRun& run, const std::vector<unsigned char>& marks) {
  run.role.assign(marks.size(), VarRole::Free);
  for (std::size_t k = 0; k < marks.size(); ++k)
    run.role[k] = marks[k] == TUBE_FIXED      ? VarRole::Fixed
                  : marks[k] == TUBE_OPTIONAL ? VarRole::Optional
                                              : VarRole::Free;
}

// Returns a copy, so changing the result leaves the configuration untouched.
std::vector<std::int64_t> axial_cfgopt(const BlockRun& run) {
  const kinrx::KinCfg& v = run.cfg->v();
  return std::vector<std::int64_t>(v.CFGOPT.p, v.CFGOPT.p + 40);
}

// Looks up the unit, then the host's unit of the same class, then the factor f between them. If
// one m is 3.28084 host units, a value of 10 with power -2 becomes 10 / 3.28084 / 3.28084, about
// 0.929.
double to_host_unit(double value, const char* ref, int power) {
  char name[20];
  const std::size_t len = std::min<std::size_t>(std::char_traits<char>::length(ref), sizeof name);
  // The copy has no terminating NUL, so its length goes along with each call; text beyond 20
  // characters is dropped.
  std::copy_n(ref, len, name);
  std::int64_t from = 0, to = 0, ierr = 0;
  char label[20];
  QVM_EUCINDEX(name, &from, &ierr, len);
  QVM_EUCDEF(name, label, &to, &ierr, len, 20);
  double one = 1.0, f = 1.0;
  QVM_EUCX(&from, &to, &one, &f, &ierr);
  // A zero factor is treated as a failure too, since a negative power would divide by it.
  if (ierr != 0 || f == 0.0) return value;
  double y = value;
  for (int k = 0; k < power; ++k) y *= f;
  for (int k = 0; k > power; --k) y /= f;
  return y;
}

}  // namespace refhost
