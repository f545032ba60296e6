// A reactor block run through the host's order of calls (see driver.h).
#include <algorithm>
#include <cstdio>

#include "frame/rxr_interface.h"
#include "kinetics/procuser.h"
#include "refhost/driver.h"
#include "refhost/kincfg_host.h"
#include "refhost/messages.h"
#include "refhost/unittab.h"

namespace refhost {

// Takes one reactor block from its configuration to a converged solution and a report. BlockRun
// carries the shared state: bind_config fills in the counts and texts, user_lists completes the
// user names, and the family then sizes and fills the layout, pattern and start vector.
// solve_block fixes that order, because each step reads what the earlier ones stored. During the
// Newton iteration call_interface is the single gate to the reactor code, and residuals, Jacobian
// values and the report differ only in the request number.
void bind_config(BlockRun& run) {
  kinrx::KinCfg& v = run.cfg->v();
  // A host that keeps the mechanism in its slot handed the pass slot 1's
  // dimensions as KDIMS.
  run.ncomp = run.cfg->keep_slots ? v.SLOTDIMS(1, 1) : v.KDIMS(1);
  run.nrxn = *v.NRXN;
  run.nrev = *v.NREV;
  run.next = *v.NEXT;
  run.nextcf = *v.NEXTCF;
  run.nexgrp = *v.NEXGRP;
  run.ntexp = 0;
  // Counts the reactions whose record word 7 is 2, so words 1, 2, 2 give two exponents. The second
  // bound keeps the loop inside the record table.
  for (std::int64_t r = 1; r <= run.nrxn && r <= v.RXNREC.nj; ++r) run.ntexp += v.RXNREC(7, r) == 2 ? 1 : 0;
  run.nactcl = *v.NACTCL;
  const std::int64_t n = std::clamp<std::int64_t>(run.ncomp, 0, kinrx::MAX_COMPONENTS);
  // Holds room for at least one component, so the table has storage even when there are none.
  run.comptab.assign(static_cast<std::size_t>(16 * std::max<std::int64_t>(n, 1)), 0);
  // Each word occupies n consecutive places. With n = 3, word 15 of component 2 is at index 43,
  // and feed_enthalpy_volume relies on this when it starts at 14 * n.
  for (std::int64_t w = 1; w <= 16; ++w)
    for (std::int64_t c = 1; c <= n; ++c) run.comptab[static_cast<std::size_t>((w - 1) * n + c - 1)] = v.COMPTAB(w, c);
  run.mechid.assign(16, ' ');
  std::copy_n(v.MECHNAM(1), std::min<std::size_t>(16, v.MECHNAM.len), run.mechid.begin());
  run.eps = *v.EPSOUT;
  // resize keeps a text the caller has set and pads or cuts it to the length that call_interface
  // passes along.
  run.rpttxt.resize(48, ' ');
  run.modttl.resize(32, ' ');
  run.mechid.resize(16, ' ');
  if (run.moddesc.empty()) run.moddesc = " ";
  // A table the caller supplied with 17 or more entries is kept; a shorter one is replaced by
  // zeros.
  if (run.dutab.size() < 17) run.dutab.assign(17, 0);
  if (run.duwrk.empty()) run.duwrk.assign(1, 0.0);
}

// Leaves blank lists and zero counts when the configuration has no user variables, which counts as
// success. False means that PROCUSER reported an error.
bool user_lists(BlockRun& run) {
  kinrx::KinCfg& v = run.cfg->v();
  const std::size_t cap = static_cast<std::size_t>(kinrx::MAX_USER_NAMES), len = kinrx::LEN_USERNAME;
  run.usrnam2.assign(cap * len, ' ');
  run.usrnam3.assign(cap * len, ' ');
  run.usrnam4.assign(cap * len, ' ');
  run.usrval.assign(cap, 0.0);
  run.usrval2.assign(cap, 0.0);
  run.nusr2 = run.nusr3 = run.nusr4 = 0;
  bool user = v.USRCLS(1, 0) > 0;
  for (std::int64_t w = 2; w <= 8; ++w) user = user || v.USRCLS(w, 0) > 0;
  if (!user) return true;
  // PROCUSER completes the lists in place: copies of the configuration's
  // lists (as many entries as it gave) in arrays of the complete length.
  auto copy_names = [&](std::vector<char>& to, const kinrx::StrArr& from, std::int64_t n) {
    // The smaller of the two counts applies, so a count larger than the source list does not read
    // past its end.
    for (std::int64_t k = 1; k <= std::min<std::int64_t>(n, from.n); ++k)
      std::copy_n(from(k), std::min<std::size_t>(len, from.len), to.begin() + static_cast<std::ptrdiff_t>((k - 1) * len));
  };
  auto copy_values = [](std::vector<double>& to, const kinrx::Vec<double>& from, std::int64_t n) {
    for (std::int64_t k = 1; k <= std::min<std::int64_t>(n, from.n); ++k) to[static_cast<std::size_t>(k - 1)] = from(k);
  };
  // These are local copies because PROCUSER takes the counts by address. The completed values are
  // stored in the run further down, and the configuration's own counts stay as they were.
  std::int64_t c2 = *v.USRCNT2, c3 = *v.USRCNT3, c4 = *v.USRCNT4, c5 = *v.USRCNT5, c6 = *v.USRCNT6;
  copy_names(run.usrnam2, v.USRNAM2, c2);
  copy_names(run.usrnam3, v.USRNAM3, c3);
  copy_names(run.usrnam4, v.USRNAM4, c4);
  copy_values(run.usrval, v.USRVAL, c5);
  copy_values(run.usrval2, v.USRVAL2, c6);
  std::int64_t nrxn = *v.NRXN, ncls = v.USRCLS(1, 0), ierr = 0, lustd = run.lustd, luerr = run.luerr;
  const std::string_view name(v.CFGNAME.p, v.CFGNAME.len);
  // The sizes at the end are the lengths of the six text arguments, in the order in which those
  // arguments appear.
  PROCUSER(name.data(), &nrxn, v.RXNNAM.p, v.RXNREC.p, v.USRCLS.p, &ncls, &c2, &c3, &c4, &c5, &c6, v.USRKEY1.p,
           v.USRKEY2.p, v.USRKEY3.p, v.USRNAM1.p, run.usrnam2.data(), run.usrnam3.data(), run.usrnam4.data(),
           v.USRKEY4.p, v.USRKEY5.p, run.usrval.data(), run.usrval2.data(), &ierr, &lustd, &luerr, name.size(),
           v.RXNNAM.len, v.USRNAM1.len, len, len, len);
  // The run's counts are still zero here, so user_name gives empty names after a failure.
  if (ierr != 0) return false;
  run.nusr2 = c2;
  run.nusr3 = c3;
  run.nusr4 = c4;
  return true;
}

// A non-empty usrval shows that user_lists has already run, as it has under solve_block. A start
// export called on its own gets the lists made here.
bool start_arrays(BlockRun& run) {
  const kinrx::KinCfg& v = run.cfg->v();
  if (run.usrval.empty() && !user_lists(run)) return false;
  run.feed.assign(v.FEEDSPEC.p, v.FEEDSPEC.p + v.FEEDSPEC.n);
  run.spec.assign(v.RCTPAR.p, v.RCTPAR.p + v.RCTPAR.n);
  return true;
}

// Returns an empty string when k is outside 1 to count or the table is too short for it. Otherwise
// it cuts trailing blanks and null characters from the fixed-length name.
std::string user_name(const std::vector<char>& names, std::int64_t count, std::int64_t k) {
  const std::size_t len = kinrx::LEN_USERNAME;
  if (k < 1 || k > count || static_cast<std::size_t>(k) * len > names.size()) return std::string();
  const char* p = names.data() + static_cast<std::size_t>(k - 1) * len;
  std::size_t n = len;
  while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\0')) --n;
  return std::string(p, n);
}

// assign discards the old contents, so a repeated structure call with a larger capacity starts
// from arrays that hold nothing but the fill value.
void structure_arrays(BlockRun& run, std::size_t lists, std::size_t ptrs, std::size_t sgrpw, std::size_t liwk,
                      std::int64_t fill) {
  for (auto* l : {&run.irow, &run.jcol, &run.saidx, &run.sbidx, &run.scidx, &run.sdidx, &run.seidx, &run.sfidx,
                  &run.sgidx})
    l->assign(lists, fill);
  for (auto* p : {&run.gnzptr, &run.saptr, &run.scptr, &run.septr, &run.sfptr, &run.sgptr}) p->assign(ptrs, fill);
  run.sgrpw.assign(sgrpw, fill);
  run.iwork.assign(liwk, fill);
}

std::function<std::string(std::int64_t)> user_entity(const BlockRun& run, int word) {
  const kinrx::KinCfg& v = run.cfg->v();
  const auto count = [&v](std::int64_t w) { return std::max<std::int64_t>(v.USRCLS(w, 0), 0); };
  const bool discretized = word == 2 || word == 3 || word == 4;
  // PROCUSER's names stand in one list in the word order 2, 4, 3 and in another in the order 5, 7,
  // 6. With two variables in word 2 and one in word 4, the first of word 3 is name 4.
  const std::int64_t before = word == 4 ? count(2)
                              : word == 3 ? count(2) + count(4)
                              : word == 7 ? count(5)
                              : word == 6 ? count(5) + count(7)
                                          : 0;
  // The returned function keeps this pointer and reads the names when it is called, so the run
  // must outlive it. The offset is fixed now, from the present counts.
  const BlockRun* r = &run;
  return [r, discretized, before](std::int64_t k) {
    return discretized ? user_name(r->usrnam2, r->nusr2, before + k) : user_name(r->usrnam3, r->nusr3, before + k);
  };
}

// Returns the request word as the interface leaves it; the callers in solve_block take -1 as a
// refusal.
std::int64_t call_interface(BlockRun& run, std::int64_t ireq, const double* x) {
  kinrx::KinCfg& v = run.cfg->v();
  std::int64_t nvl = 0, nrpt = 0, njpt = 0, nerr = 0;
  std::int64_t lustd = run.lustd, luerr = run.luerr;
  std::int64_t unread = 0;
  void* u = &unread;
  std::int64_t zero = 0;
  // An empty vector may have a null data pointer, so a single local zero takes its place. R does
  // the same for real arrays.
  auto I = [&](std::vector<std::int64_t>& a) { return a.empty() ? &zero : a.data(); };
  double dzero = 0.0;
  auto R = [&](std::vector<double>& a) { return a.empty() ? &dzero : a.data(); };
  // The counts go by address as local copies, so nothing the interface writes to them reaches the
  // run.
  std::int64_t ncomp = run.ncomp, nrxn = run.nrxn, nrev = run.nrev, next = run.next, nextcf = run.nextcf,
               nexgrp = run.nexgrp, ntexp = run.ntexp, nactcl = run.nactcl, nvpt = run.nvpt, nglb = run.nglb;
  std::int64_t liwk = static_cast<std::int64_t>(run.iwork.size()), lrwk = static_cast<std::int64_t>(run.rwork.size());
  double eps = run.eps;
  // The text arguments as bind_config sized them (48, 32, the
  // description's own length and 16 characters).
  std::string& rpttxt = run.rpttxt;
  std::string& modttl = run.modttl;
  std::string& moddesc = run.moddesc;
  std::string& mechid = run.mechid;
  std::int64_t ireq_word = ireq;
  // The solver's trial point is used where it lies, without touching run.x. A null x selects the
  // stored solution.
  double* X = x != nullptr ? const_cast<double*>(x) : R(run.x);
  RXR_INTERFACE(&nvl, &nrpt, &njpt, X, R(run.f), R(run.jacv), u, u, u, u, u, u, u, &ireq_word, rpttxt.data(),
                modttl.data(), moddesc.data(), mechid.data(), &ncomp, &nrxn, &nrev, &next, &nextcf, &nexgrp, &ntexp,
                &nactcl, &nvpt, &nglb, v.THERMO.p, v.GENOPT.p, v.CFGOPT.p, v.KINOPT.p, v.RXNREC.p, v.INTRPTR.p,
                v.INTPPTR.p, v.INTRIDX.p, v.INTPIDX.p, v.INTRCOEF.p, v.INTPCOEF.p, v.SPRPTR.p, v.SPRRXN.p, v.SPRPOS.p,
                v.SPPPTR.p, v.SPPRXN.p, v.SPPPOS.p, v.ORDPTR.p, v.ORDIDX.p, v.ORDEXP.p, v.EXTRXN.p, v.EXTNGR.p,
                v.EXGPTR.p, v.EXGIDX.p, v.EXGMUL.p, v.ACTPTR.p, v.ACTLST.p, v.USRCLS.p, I(run.comptab), v.MWCOMP.p,
                v.ATOMCNT.p, u, v.KINRPAR.p, I(run.vidxtab), I(run.gptr), I(run.gidx), I(run.gnzptr), I(run.irow),
                I(run.jcol), I(run.sgrpw), I(run.saptr), I(run.saidx), I(run.sbidx), I(run.scptr), I(run.scidx),
                I(run.sdidx), I(run.septr), I(run.seidx), I(run.sfptr), I(run.sfidx), I(run.sgptr), I(run.dutab),
                R(run.duwrk), &eps, &liwk, I(run.iwork), &lrwk, R(run.rwork), &lustd, &luerr, &nerr, 48, 32,
                moddesc.size(), 16);
  run.ireq_last = ireq_word;
  return ireq_word;
}

namespace {

std::string fmt_norm(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.3e", v);
  return b;
}

}  // namespace

// Returns with the outcome's initial status when a step before the iteration fails. After that the
// status is either NoConvergence or Converged.
SolveOutcome solve_block(BlockRun& run, ReactorFamily& family, const NewtonOptions& opt) {
  SolveOutcome out;
  auto say = [&](const std::string& line) { host_message(run.lustd, run.luerr, line); };
  bind_config(run);
  if (!user_lists(run)) return out;
  // Request 1 first: the reactor context holds this block's mechanism
  // identifier before any export may call user kinetics.
  call_interface(run, 1);
  // The order matters, and the first false stops the rest: layout sizes the solution vector,
  // structure finds the pattern, and start fills the vector.
  if (!family.layout(run) || !family.structure(run) || !family.start(run)) return out;
  family.roles(run);
  family.names(run);
  const FixedResult fx = complete_fixed(run.nvar, run.neq, run.irow, run.jcol, run.role, run.names);
  run.fixed = fx.fixed;
  if (!fx.ok) {
    say(std::string(" The ") + family.name() + " block cannot be solved as specified:");
    for (const std::string& l : fx.message) say(l);
    return out;
  }
  NewtonSystem s;
  s.nvar = run.nvar;
  s.neq = run.neq;
  // Only the first nnz entries belong to the pattern, as the arrays may have been allocated
  // longer.
  s.irow.assign(run.irow.begin(), run.irow.begin() + run.nnz);
  s.jcol.assign(run.jcol.begin(), run.jcol.begin() + run.nnz);
  s.fixed = run.fixed;
  run.f.assign(static_cast<std::size_t>(std::max<std::int64_t>(run.neq, 1)), 0.0);
  run.jacv.assign(static_cast<std::size_t>(std::max<std::int64_t>(run.nnz, 1)), 0.0);
  // Request 2 leaves its residuals in run.f, from which they are copied to the solver. A refusal
  // is passed on with a reason instead of values.
  s.residuals = [&](const double* x, double* f, std::string& why) {
    if (call_interface(run, 2, x) == -1) {
      why = "request 2 was refused (see the messages above)";
      return false;
    }
    std::copy_n(run.f.begin(), run.neq, f);
    return true;
  };
  s.jacobian = [&](const double* x, double* j, std::string& why) {
    if (call_interface(run, 7, x) == -1) {
      why = "request 7 was refused (see the messages above)";
      return false;
    }
    // The values follow the order of irow and jcol given to the solver above.
    std::copy_n(run.jacv.begin(), run.nnz, j);
    return true;
  };
  s.row_name = [&](std::int64_t r) { return run.names.row(r); };
  s.var_name = [&](std::int64_t c) { return run.names.var(c); };
  // The solver works on a copy, so run.x holds the start values until the iteration has ended.
  std::vector<double> x = run.x;
  out.newton = newton_solve(s, x, opt);
  // Stored before the status is tested, so the last iterate remains available after a failure as
  // well. The report request below reads it from here.
  run.x = x;
  if (out.newton.status != NewtonStatus::Converged) {
    say(std::string(" The ") + family.name() + " block did not converge: " + out.newton.message + ".");
    say(" Last scaled residual norm " + fmt_norm(out.newton.norm) + " after " +
        std::to_string(out.newton.iterations) + " iterations.");
    out.status = SolveStatus::NoConvergence;
    return out;
  }
  say(std::string(" The ") + family.name() + " block converged in " + std::to_string(out.newton.iterations) +
      " iteration" + (out.newton.iterations == 1 ? "" : "s") + "; scaled residual norm " + fmt_norm(out.newton.norm) +
      ".");
  const std::int64_t lurpt = unit_for_purpose("RPT");
  bool opened = false;
  if (!run.report_path.empty()) {
    // A failed open is only announced; the report request still follows and the result still
    // counts as converged.
    opened = unit_open(lurpt, run.report_path, OpenMode::WriteUnknown, false) == 0;
    if (!opened) say(" The report file " + run.report_path + " cannot be written.");
  }
  call_interface(run, 5);
  // The unit is closed only if it was opened here.
  if (opened) unit_close(lurpt);
  out.status = SolveStatus::Converged;
  return out;
}

}  // namespace refhost
