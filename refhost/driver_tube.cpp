// The tubular block as the reference host drives it (see driver_tube.h).
#include "refhost/driver_tube.h"

#include "refhost/driver_feed.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "frame/colloc.h"
#include "host/host.h"
#include "reactors/tube/tubeblock.h"
#include "reactors/tube/tubelayout.h"
#include "refhost/kincfg_host.h"
#include "refhost/components.h"
#include "refhost/messages.h"
#include "refhost/tube_host.h"

namespace refhost {

namespace {

std::int64_t first(const BlockRun& r, std::int64_t k) { return r.vidxtab[static_cast<std::size_t>(k - 1)]; }
std::int64_t length(const BlockRun& r, std::int64_t k) {
  return r.vidxtab[static_cast<std::size_t>(k)] - r.vidxtab[static_cast<std::size_t>(k - 1)];
}
// Word w of global entry k.
double& at(BlockRun& r, std::int64_t k, std::int64_t w = 1) { return r.x[static_cast<std::size_t>(first(r, k) + w - 2)]; }

std::string trimmed(const char* p, std::size_t n) {
  while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\0')) --n;
  return std::string(p, n);
}

// A value in metres in the host's length unit.
double host_length(double metres) {
  char m[2] = {'m', ' '};
  std::int64_t from = 0, to = 0, ierr = 0;
  char label[20];
  QVM_EUCINDEX(m, &from, &ierr, 1);
  QVM_EUCDEF(m, label, &to, &ierr, 1, 20);
  double y = metres;
  QVM_EUCX(&from, &to, &metres, &y, &ierr);
  return ierr == 0 ? y : metres;
}

}  // namespace

bool TubeFamily::layout(BlockRun& run) {
  kinrx::KinCfg& v = run.cfg->v();
  auto say = [&](const std::string& l) { host_message(run.lustd, run.luerr, l); };
  // One element per spline, one order for them all.
  ne = *v.NSPL;
  if (ne < 1) {
    say(" The tubular block needs at least one spline (NUMBER OF SPLINES = " + std::to_string(ne) + ").");
    return false;
  }
  ncp = v.SPLORD(0);
  for (std::int64_t k = 1; k < ne; ++k)
    if (v.SPLORD(k) != ncp) {
      say(" The tubular block takes one collocation order for all its elements; the splines have orders " +
          std::to_string(ncp) + " and " + std::to_string(v.SPLORD(k)) + ".");
      return false;
    }
  std::vector<double> zgrid(static_cast<std::size_t>(ne + 1));
  for (std::int64_t k = 0; k <= ne; ++k) zgrid[static_cast<std::size_t>(k)] = v.SPLLOC(k);
  bool rising = zgrid.front() == 0.0 && zgrid.back() == 1.0;
  for (std::int64_t k = 1; k <= ne; ++k) rising = rising && zgrid[static_cast<std::size_t>(k)] > zgrid[static_cast<std::size_t>(k - 1)];
  if (!rising) {
    say(" The spline point locations of a tubular block must rise from 0 to 1.");
    return false;
  }
  std::int64_t one = 1, np = ncp;
  run.dutab.assign(17, 0);
  DUIDX(&ne, &np, &one, &one, run.dutab.data());
  run.duwrk.assign(static_cast<std::size_t>(run.dutab[16] - 1), 0.0);
  double zero = 0.0;
  DU_INI(&ne, zgrid.data(), &zero, &zero, run.dutab.data(), run.duwrk.data());
  // The layout.
  std::int64_t nuser = 0;
  for (std::int64_t w = 2; w <= 7; ++w) nuser += std::max<std::int64_t>(v.USRCLS(w, 0), 0);
  run.vidxtab.assign(kinrx::TUBE_NVIDX, 0);
  run.gptr.assign(kinrx::TUBE_MAX_GROUPS + 1, 0);
  run.gidx.assign(static_cast<std::size_t>(kinrx::tube_gidx_bound(run.ncomp, run.nrxn, run.nrev, run.nextcf,
                                                                  run.nexgrp, run.ntexp, run.nactcl, nuser)),
                  0);
  std::int64_t ngrp = 0, nvl = 0, nglb = 0, nvidx = 0;
  PFRVIDX(&run.ncomp, &run.nrxn, &run.nrev, &run.nextcf, &run.nexgrp, &run.ntexp, &run.nactcl, &ngrp, v.CFGOPT.p,
          v.KINOPT.p, v.RXNREC.p, v.USRCLS.p, &nvl, &nglb, &nvidx, run.vidxtab.data(), run.gptr.data(),
          run.gidx.data());
  run.ngrp = ngrp;
  run.nglb = nglb;
  run.nvpt = nvl - nglb;
  run.nvar = nglb + ne * (ncp + 1) * run.nvpt;
  run.x.assign(static_cast<std::size_t>(run.nvar), 0.0);
  // Real work: the point vector twice, the derivative row, and what the
  // largest group gathers and works in.
  run.rwork.assign(static_cast<std::size_t>(8 * nvl + 64 * run.ncomp + 200000), 0.0);
  return true;
}

bool TubeFamily::structure(BlockRun& run) {
  kinrx::KinCfg& v = run.cfg->v();
  std::int64_t cap = 0, liwk = 4 * (run.nglb + run.nvpt) + 100000;
  const std::size_t g1 = static_cast<std::size_t>(run.ngrp + 1);
  for (int attempt = 0; attempt < 8; ++attempt) {
    // Every side list as long as IROW and JCOL: the export checks them
    // against the same capacity.
    for (auto* l : {&run.irow, &run.jcol, &run.saidx, &run.sbidx, &run.scidx, &run.sdidx, &run.seidx, &run.sfidx,
                    &run.sgidx})
      l->assign(static_cast<std::size_t>(std::max<std::int64_t>(cap, 1)), 0);
    run.gnzptr.assign(g1, 0);
    run.sgrpw.assign(g1, 0);
    for (auto* p : {&run.saptr, &run.scptr, &run.septr, &run.sfptr, &run.sgptr}) p->assign(g1, 0);
    run.iwork.assign(static_cast<std::size_t>(liwk), 0);
    std::int64_t nvar = 0, neq = 0, nnz = cap, nerr = 0, unread = 0;
    const std::int64_t lrwk = static_cast<std::int64_t>(run.rwork.size());
    PFRASDR(&run.ncomp, &run.nrxn, &run.nrev, &run.next, &run.nextcf, &run.nexgrp, &run.ntexp, &run.nactcl, &unread,
            v.THERMO.p, v.GENOPT.p, v.CFGOPT.p, v.KINOPT.p, v.RXNREC.p, v.INTRPTR.p, v.INTPPTR.p, v.INTRIDX.p,
            v.INTPIDX.p, v.INTRCOEF.p, v.INTPCOEF.p, v.SPRPTR.p, v.SPRRXN.p, v.SPRPOS.p, v.SPPPTR.p, v.SPPRXN.p,
            v.SPPPOS.p, v.ORDPTR.p, v.ORDIDX.p, v.ORDEXP.p, v.EXTRXN.p, v.EXTNGR.p, v.EXGPTR.p, v.EXGIDX.p,
            v.ACTPTR.p, v.ACTLST.p, v.USRCLS.p, &unread, v.ATOMCNT.p, &run.nvpt, &run.nglb, &nvar, &neq,
            run.vidxtab.data(), run.gptr.data(), run.gidx.data(), &nnz, run.gnzptr.data(), run.irow.data(),
            run.jcol.data(), run.sgrpw.data(), run.saptr.data(), run.saidx.data(), run.sbidx.data(),
            run.scptr.data(), run.scidx.data(), run.sdidx.data(), run.septr.data(), run.seidx.data(),
            run.sfptr.data(), run.sfidx.data(), run.sgptr.data(), run.sgidx.data(), run.dutab.data(),
            run.duwrk.data(), &liwk, run.iwork.data(), &lrwk, run.rwork.data(), &run.lustd, &run.luerr, &nerr);
    if (nerr == 20 && nnz > cap) {
      cap = nnz;
      continue;
    }
    if (nerr == 10 && liwk > static_cast<std::int64_t>(run.iwork.size())) continue;
    if (nerr != 0) return false;
    run.neq = neq;
    run.nnz = nnz;
    run.irow.resize(static_cast<std::size_t>(nnz));
    run.jcol.resize(static_cast<std::size_t>(nnz));
    return true;
  }
  host_message(run.lustd, run.luerr, " The tubular block's structure export keeps asking for larger arrays.");
  return false;
}

bool TubeFamily::start_letter(BlockRun& run, char mode) {
  kinrx::KinCfg& v = run.cfg->v();
  std::int64_t nerr = 0, unread = 0;
  const std::int64_t liwk = static_cast<std::int64_t>(run.iwork.size());
  const std::int64_t lrwk = static_cast<std::int64_t>(run.rwork.size());
  run.feed.assign(v.FEEDSPEC.p, v.FEEDSPEC.p + v.FEEDSPEC.n);
  run.spec.assign(v.RCTPAR.p, v.RCTPAR.p + v.RCTPAR.n);
  PFRINI(&mode, run.x.data(), &ne, &ncp, &run.nvpt, &run.nglb, &run.ncomp, &run.nrxn, &run.nrev, &run.next,
         &run.nextcf, &run.nexgrp, &run.ntexp, &run.nactcl, v.THERMO.p, v.GENOPT.p, v.CFGOPT.p, v.KINOPT.p,
         v.RXNREC.p, v.INTRPTR.p, v.INTPPTR.p, v.INTRIDX.p, v.INTPIDX.p, v.INTRCOEF.p, v.INTPCOEF.p, v.SPRPTR.p,
         v.SPRRXN.p, v.SPRPOS.p, v.SPPPTR.p, v.SPPRXN.p, v.SPPPOS.p, v.ORDPTR.p, v.ORDIDX.p, v.ORDEXP.p, v.EXTRXN.p,
         v.EXTNGR.p, v.EXGPTR.p, v.EXGIDX.p, v.EXGMUL.p, v.ACTPTR.p, v.ACTLST.p, v.USRCLS.p, run.comptab.data(),
         v.MWCOMP.p, v.ATOMCNT.p, run.feed.data(), run.spec.data(), v.TKREF, v.RXNLNA.p, v.RXNEA.p, v.KEQCOF.p,
         v.KEQMUL.p, v.RXNTEXP.p, v.USRVAL.p, v.USRVAL2.p, &unread, v.KINRPAR.p, &run.eps, &unread, &unread,
         run.vidxtab.data(), run.gptr.data(), run.gidx.data(), run.sfptr.data(), run.sfidx.data(), &liwk,
         run.iwork.data(), &lrwk, run.rwork.data(), &run.lustd, &run.luerr, &nerr, 1);
  return nerr == 0;
}

void TubeFamily::specify(BlockRun& run) {
  using namespace kinrx;
  kinrx::KinCfg& v = run.cfg->v();
  const std::int64_t n = run.ncomp, cls = v.CFGOPT(5);
  for (std::int64_t w = 1; w <= 3; ++w) at(run, TE_FEED, w) = v.FEEDSPEC(w);
  for (std::int64_t i = 1; i <= n; ++i) at(run, TE_FEEDX, i) = v.FEEDSPEC(5 + i);
  feed_enthalpy_volume(run, at(run, TE_FEED, 4), at(run, TE_FEED, 5));
  at(run, TE_TAUIN) = 0.0;
  at(run, TE_LEN) = v.RCTPAR(1);
  at(run, TE_L0) = 0.0;
  at(run, TE_DIIN) = v.RCTPAR(2);
  at(run, TE_DOIN) = v.RCTPAR(3);
  at(run, TE_DDIA) = 0.0;
  if (cls == 52 || cls == 56) {
    at(run, TE_CATRHO) = v.RCTPAR(5);
    at(run, TE_VOID) = v.RCTPAR(6);
    at(run, TE_DPART) = v.RCTPAR(7);
  }
  if (cls == 51) at(run, TE_ROUGH) = host_length(roughness_m);
  at(run, TE_DPMULT) = dp_multiplier;
  if (length(run, TE_POLY) == 7)
    for (std::int64_t w = 1; w <= 7; ++w) at(run, TE_POLY, w) = poly[static_cast<std::size_t>(w - 1)];
}

void TubeFamily::roles(BlockRun& run) {
  const std::vector<unsigned char> r = tube_roles(run.vidxtab, std::vector<std::int64_t>(run.cfg->v().CFGOPT.p,
                                                                                          run.cfg->v().CFGOPT.p + 40),
                                                  run.nglb, run.nvpt, ne, ncp);
  run.role.assign(r.size(), VarRole::Free);
  for (std::size_t k = 0; k < r.size(); ++k)
    run.role[k] = r[k] == TUBE_FIXED ? VarRole::Fixed : r[k] == TUBE_OPTIONAL ? VarRole::Optional : VarRole::Free;
}

void TubeFamily::names(BlockRun& run) {
  kinrx::KinCfg* v = &run.cfg->v();
  auto comp = [v](std::int64_t i) { return trimmed(v->COMPNAM(i), v->COMPNAM.len); };
  auto rxn = [v](std::int64_t r) { return trimmed(v->RXNNAM(r), v->RXNNAM.len); };
  static const char* kScalar[5] = {"flow", "temperature", "pressure", "molar enthalpy", "molar volume"};
  auto scalar = [](std::int64_t k) { return std::string(k >= 1 && k <= 5 ? kScalar[k - 1] : ""); };
  using E = std::function<std::string(std::int64_t)>;
  static const char* kNames[85] = {
      "feed stream", "feed mole fractions", "feed mean molecular weight", "feed molar density", "product stream",
      "product mole fractions", "product mean molecular weight", "product molar density", "total residence time",
      "inlet residence time", "outlet residence time", "pressure drop", "inlet heat duty", "outlet heat load",
      "outlet reaction heat", "reactor length", "inlet length coordinate", "outlet length coordinate",
      "inlet outside diameter", "inlet inside diameter", "outlet outside diameter", "outlet inside diameter",
      "diameter change per length", "catalyst density", "particle diameter", "bed voidage",
      "pressure-drop multiplier", "wall roughness", "first Ergun multiplier", "second Ergun multiplier",
      "inside heat-transfer correction", "pellet-film correction", "heat-flux polynomial", "radiant wall parameters",
      "activity factors", "reference temperature", "first rate-constant parameters",
      "second rate-constant parameters", "temperature exponents", "equilibrium multipliers",
      "equilibrium coefficients", "extended-reaction coefficients", "extended-reaction group fractions",
      "user global variables (word 5)", "user global variables (word 7)", "user global variables (word 6)",
      "axial position", "residence time", "length coordinate", "stream", "composition (stream basis)",
      "mean molecular weight", "molar density", "mass density", "viscosity", "wall viscosity",
      "thermal conductivity", "heat capacity", "superficial velocity", "Reynolds number", "particle Reynolds number",
      "dynamic pressure", "friction factor", "Prandtl number", "inside Nusselt number", "inside heat-transfer coefficient",
      "pellet-film Nusselt number", "pellet-film heat-transfer coefficient", "pellet surface temperature",
      "driving forces", "rate-constant variables", "equilibrium-constant variables", "user point variables (word 2)",
      "user point variables (word 4)", "user point variables (word 3)", "rate variables", "net generation rates",
      "pellet-film heat flow", "reaction heat", "radiant wall point variables", "heat flux", "heat load",
      "inside diameter", "outside diameter", "flow area"};
  auto entity = [&](std::int64_t k) -> E {
    switch (k) {
      case 1: case 5: case 50: return scalar;
      case 2: case 6: case 51: case 70: case 77: return comp;
      case 37: case 38: return rxn;
      default: return nullptr;
    }
  };
  run.names.blocks.clear();
  for (std::int64_t k = 1; k <= 46; ++k)
    if (length(run, k) > 0) run.names.blocks.push_back({kNames[k - 1], first(run, k), length(run, k), entity(k)});
  const std::int64_t npts = ne * (ncp + 1);
  for (std::int64_t p = 1; p <= npts; ++p)
    for (std::int64_t k = 47; k <= 85; ++k)
      if (length(run, k) > 0)
        run.names.blocks.push_back({"point " + std::to_string(p) + " " + kNames[k - 1],
                                    first(run, k) + (p - 1) * run.nvpt, length(run, k), entity(k)});
  // Rows: the first point with the inlet, every other point, the outlet,
  // the continuity rows.
  std::int64_t ri = 0;
  for (std::int64_t g = 2; g <= run.ngrp; ++g)
    ri += run.sgptr[static_cast<std::size_t>(g)] - run.sgptr[static_cast<std::size_t>(g - 1)];
  const std::int64_t ncont = run.nvpt * (ne - 1);
  const std::int64_t rout = run.ncomp + 15 + (v->CFGOPT(4) == 43 ? 1 : 0);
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

}  // namespace refhost
