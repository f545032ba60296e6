// One reactor block as the evaluation targets' host holds it (see
// evalhost.h): the configuration's arrays, copied for the run at the
// lengths their counts and pointer lists give, the block's own arrays of
// the layout, structure and collocation, and the RXR_INTERFACE call on
// them.
#pragma once

#include "evalhost.h"

#include "frame/rxr_interface.h"
#include "reactors/cstr/cstrfam.h"

namespace kinrx_fuzz::eval {

// A copy of a configuration array, for the comparison after each call.
struct CfgCopy {
  const char* name;
  const void* orig;
  void* copy;
  std::size_t bytes;
};

// The configuration's arrays of the run.
struct Config {
  fint *THERMO, *GENOPT, *CFGOPT, *KINOPT, *RXNREC, *INTRPTR, *INTPPTR, *INTRIDX, *INTPIDX;
  double *INTRCOEF, *INTPCOEF;
  fint *SPRPTR, *SPRRXN, *SPRPOS, *SPPPTR, *SPPRXN, *SPPPOS, *ORDPTR, *ORDIDX;
  double* ORDEXP;
  fint *EXTRXN, *EXTNGR, *EXGPTR, *EXGIDX;
  double* EXGMUL;
  fint *ACTPTR, *ACTLST, *USRCLS, *COMPTAB;
  double *MWCOMP, *ATOMCNT, *KINRPAR, *FEED, *SPEC, *TREF, *RXNLNA, *RXNEA, *KEQCOF, *KEQMUL, *RXNTEXP;
  double *USRINI1, *USRINI2;
  char *RPTTXT, *MODTTL, *MODDESC, *MECHID;
  fint* unread;  // the arguments no routine reads: an empty array
  std::vector<CfgCopy> copies;
  // THERMO words (1-based) that a family's evaluation leaves changed on
  // purpose (the trickle bed's flash normalises some).
  std::vector<fint> thermo_free;

  void copy(Arena& a, Seed& s) {
    using namespace kinrx;
    KinCfg& v = s.host->v();
    refhost::BlockRun& r = s.run;
    auto cfg = [&](const char* name, const auto* from, fint n) {
      using T = std::remove_const_t<std::remove_pointer_t<decltype(from)>>;
      T* p = a.copy<T>(name, from, n);
      copies.push_back({name, from, p, static_cast<std::size_t>(n > 0 ? n : 0) * sizeof(T)});
      return p;
    };
    const fint n = r.ncomp, nrxn = r.nrxn, nrev = r.nrev, next = r.next;
    THERMO = cfg("THERMO", v.THERMO.p, THERMO_WORDS);
    GENOPT = cfg("GENOPT", v.GENOPT.p, GENOPT_WORDS);
    CFGOPT = cfg("CFGOPT", v.CFGOPT.p, CFGOPT_WORDS);
    KINOPT = cfg("KINOPT", v.KINOPT.p, KINOPT_WORDS);
    RXNREC = cfg("RXNREC", v.RXNREC.p, RXNREC_WORDS * nrxn);
    INTRPTR = cfg("INTRPTR", v.INTRPTR.p, nrxn + 1);
    INTPPTR = cfg("INTPPTR", v.INTPPTR.p, nrxn + 1);
    const CstrStoreLens l = cstr_store_lens(nrxn, next, v.RXNREC.p, v.INTRPTR.p, v.INTPPTR.p, v.EXTRXN.p, v.EXGPTR.p);
    INTRIDX = cfg("INTRIDX", v.INTRIDX.p, l.nr);
    INTRCOEF = cfg("INTRCOEF", v.INTRCOEF.p, l.nr);
    INTPIDX = cfg("INTPIDX", v.INTPIDX.p, l.np);
    INTPCOEF = cfg("INTPCOEF", v.INTPCOEF.p, l.np);
    auto listed = [](const fint* ptr, fint k) { return k > 0 ? std::max<fint>(ptr[k] - 1, 0) : 0; };
    SPRPTR = cfg("SPRPTR", v.SPRPTR.p, n + 1);
    SPRRXN = cfg("SPRRXN", v.SPRRXN.p, listed(v.SPRPTR.p, n));
    SPRPOS = cfg("SPRPOS", v.SPRPOS.p, listed(v.SPRPTR.p, n));
    SPPPTR = cfg("SPPPTR", v.SPPPTR.p, n + 1);
    SPPRXN = cfg("SPPRXN", v.SPPRXN.p, listed(v.SPPPTR.p, n));
    SPPPOS = cfg("SPPPOS", v.SPPPOS.p, listed(v.SPPPTR.p, n));
    ORDPTR = cfg("ORDPTR", v.ORDPTR.p, nrxn + 1);
    ORDIDX = cfg("ORDIDX", v.ORDIDX.p, listed(v.ORDPTR.p, nrxn));
    ORDEXP = cfg("ORDEXP", v.ORDEXP.p, listed(v.ORDPTR.p, nrxn));
    EXTRXN = cfg("EXTRXN", v.EXTRXN.p, next);
    EXTNGR = cfg("EXTNGR", v.EXTNGR.p, next);
    EXGPTR = cfg("EXGPTR", v.EXGPTR.p, next > 0 ? l.nprod + 1 : 0);
    EXGIDX = cfg("EXGIDX", v.EXGIDX.p, l.nmem);
    EXGMUL = cfg("EXGMUL", v.EXGMUL.p, l.nmem);
    // The activity groups the reaction records name, and their lists.
    fint ngrp = 0;
    for (fint k = 1; k <= nrxn; ++k) ngrp = std::max(ngrp, v.RXNREC(23, k));
    ACTPTR = cfg("ACTPTR", v.ACTPTR.p, ngrp + 1);
    ACTLST = cfg("ACTLST", v.ACTLST.p, listed(v.ACTPTR.p, ngrp));
    USRCLS = cfg("USRCLS", v.USRCLS.p, 10 * (MAX_USER_CLASSES + 1));
    COMPTAB = cfg("COMPTAB", r.comptab.data(), COMPTAB_WORDS * n);
    MWCOMP = cfg("MWCOMP", v.MWCOMP.p, n);
    ATOMCNT = cfg("ATOMCNT", v.ATOMCNT.p, 5 * n);
    KINRPAR = cfg("KINRPAR", v.KINRPAR.p, 10);
    FEED = cfg("FEED", v.FEEDSPEC.p, 5 + n);
    SPEC = cfg("SPEC", v.RCTPAR.p, v.RCTPAR.n);
    TREF = cfg("TREF", v.TKREF, 1);
    RXNLNA = cfg("RXNLNA", v.RXNLNA.p, nrxn);
    RXNEA = cfg("RXNEA", v.RXNEA.p, nrxn);
    KEQCOF = cfg("KEQCOF", v.KEQCOF.p, 4 * nrev);
    KEQMUL = cfg("KEQMUL", v.KEQMUL.p, nrev);
    RXNTEXP = cfg("RXNTEXP", v.RXNTEXP.p, r.ntexp);
    USRINI1 = cfg("USRINI1", r.usrval.data(), static_cast<fint>(r.usrval.size()));
    USRINI2 = cfg("USRINI2", r.usrval2.data(), static_cast<fint>(r.usrval2.size()));
    RPTTXT = cfg("RPTTXT", r.rpttxt.data(), 48);
    MODTTL = cfg("MODTTL", r.modttl.data(), 32);
    MODDESC = cfg("MODDESC", r.moddesc.data(), static_cast<fint>(r.moddesc.size()));
    MECHID = cfg("MECHID", r.mechid.data(), 16);
    unread = a.get<fint>("unread argument", 0);
  }

  // An evaluation writes nothing into the configuration.
  void check(const char* after) const {
    for (const CfgCopy& c : copies) {
      if (std::memcmp(c.orig, c.copy, c.bytes) == 0) continue;
      if (c.copy == THERMO && !thermo_free.empty()) {
        bool other = false;
        for (fint w = 1; w <= kinrx::THERMO_WORDS; ++w) {
          bool free = false;
          for (fint f : thermo_free) free = free || f == w;
          other = other || (!free && static_cast<const fint*>(c.orig)[w - 1] != THERMO[w - 1]);
        }
        if (!other) continue;
      }
      finding("configuration array changed:", std::string(c.name) + " after " + after);
    }
  }
};

// The block's own arrays: layout, pattern and side lists, collocation
// tables, the variable vector, residuals and Jacobian values.  Null until
// the host has them (request 1 comes first).
struct Block {
  fint *vidxtab = nullptr, *gptr = nullptr, *gidx = nullptr;
  fint *gnzptr = nullptr, *irow = nullptr, *jcol = nullptr, *sgrpw = nullptr;
  fint *saptr = nullptr, *saidx = nullptr, *sbidx = nullptr, *scptr = nullptr, *scidx = nullptr, *sdidx = nullptr,
       *septr = nullptr, *seidx = nullptr, *sfptr = nullptr, *sfidx = nullptr, *sgptr = nullptr, *sgidx = nullptr;
  fint* dutab = nullptr;
  double* duwrk = nullptr;
  double *x = nullptr, *f = nullptr, *jacv = nullptr;
  fint nvar = 0, neq = 0, nnz = 0, nvpt = 0, nglb = 0;

  // The pattern and side lists at capacity cap, with ngrp groups.
  void structure_arrays(Arena& a, fint cap, fint ngrp) {
    irow = a.get<fint>("IROW", cap);
    jcol = a.get<fint>("JCOL", cap);
    saidx = a.get<fint>("SAIDX", cap);
    sbidx = a.get<fint>("SBIDX", cap);
    scidx = a.get<fint>("SCIDX", cap);
    sdidx = a.get<fint>("SDIDX", cap);
    seidx = a.get<fint>("SEIDX", cap);
    sfidx = a.get<fint>("SFIDX", cap);
    sgidx = a.get<fint>("SGIDX", cap);
    gnzptr = a.get<fint>("GNZPTR", ngrp + 1);
    sgrpw = a.get<fint>("SGRPW", ngrp);
    saptr = a.get<fint>("SAPTR", ngrp + 1);
    scptr = a.get<fint>("SCPTR", ngrp + 1);
    septr = a.get<fint>("SEPTR", ngrp + 1);
    sfptr = a.get<fint>("SFPTR", ngrp + 1);
    sgptr = a.get<fint>("SGPTR", ngrp + 1);
  }
  // After a structure export that succeeded: every pair inside the
  // system, and the residual and value arrays of its size.
  void pattern_done(Arena& a, fint neq_, fint nnz_) {
    for (fint k = 0; k < nnz_; ++k)
      if (irow[k] < 1 || irow[k] > neq_ || jcol[k] < 1 || jcol[k] > nvar)
        finding("the structure export returns a pair outside the system:",
                "(" + std::to_string(irow[k]) + ", " + std::to_string(jcol[k]) + ") at " + std::to_string(k + 1));
    neq = neq_;
    nnz = nnz_;
    f = a.get<double>("F", neq);
    jacv = a.get<double>("JACV", nnz);
  }
};

// What one RXR_INTERFACE call left.
struct RxrOut {
  fint ireq = 0, nerr = 0, nvl = 0, nrpt = 0, njpt = 0;
  WindowResult window;
};

// RXR_INTERFACE with request ireq on the run's arrays, in its phase window;
// the checks every family shares (the window's, the configuration copies,
// the message units returned, the report's lost lines).
inline RxrOut rxr_request(const FaultPlan& plan, Arena& a, Config& c, Block& b, refhost::BlockRun& r, fint ireq,
                          fint liwk, fint lrwk) {
  fint* iwork = a.get<fint>("IWORK", liwk);
  double* rwork = a.get<double>("RWORK", lrwk);
  RxrOut o;
  o.nvl = o.nrpt = o.njpt = -7;
  fint lustd = 0, luerr = 0, nvpt = b.nvpt, nglb = b.nglb;
  o.ireq = ireq;
  fint ncomp = r.ncomp, nrxn = r.nrxn, nrev = r.nrev, next = r.next, nextcf = r.nextcf, nexgrp = r.nexgrp,
       ntexp = r.ntexp, nactcl = r.nactcl;
  double eps = r.eps;
  fint* u = c.unread;
  auto I = [u](fint* p) { return p != nullptr ? p : u; };
  auto R = [u](double* p) { return p != nullptr ? p : reinterpret_cast<double*>(u); };
  const int phase = ireq == 1 ? kReq1 : ireq == 2 ? kReq2 : ireq == 7 ? kReq7 : kReq5;
  Window w(phase, plan, ireq == 2 || ireq == 7);
  RXR_INTERFACE(&o.nvl, &o.nrpt, &o.njpt, R(b.x), R(b.f), R(b.jacv), u, u, u, u, u, u, u, &o.ireq, c.RPTTXT, c.MODTTL,
                c.MODDESC, c.MECHID, &ncomp, &nrxn, &nrev, &next, &nextcf, &nexgrp, &ntexp, &nactcl, &nvpt, &nglb,
                c.THERMO, c.GENOPT, c.CFGOPT, c.KINOPT, c.RXNREC, c.INTRPTR, c.INTPPTR, c.INTRIDX, c.INTPIDX,
                c.INTRCOEF, c.INTPCOEF, c.SPRPTR, c.SPRRXN, c.SPRPOS, c.SPPPTR, c.SPPRXN, c.SPPPOS, c.ORDPTR,
                c.ORDIDX, c.ORDEXP, c.EXTRXN, c.EXTNGR, c.EXGPTR, c.EXGIDX, c.EXGMUL, c.ACTPTR, c.ACTLST, c.USRCLS,
                c.COMPTAB, c.MWCOMP, c.ATOMCNT, u, c.KINRPAR, I(b.vidxtab), I(b.gptr), I(b.gidx), I(b.gnzptr),
                I(b.irow), I(b.jcol), I(b.sgrpw), I(b.saptr), I(b.saidx), I(b.sbidx), I(b.scptr), I(b.scidx),
                I(b.sdidx), I(b.septr), I(b.seidx), I(b.sfptr), I(b.sfidx), I(b.sgptr), I(b.dutab), R(b.duwrk), &eps,
                &liwk, iwork, &lrwk, rwork, &lustd, &luerr, &o.nerr, 48, 32, r.moddesc.size(), 16);
  o.window = w.close(a, o.nerr);
  const std::string what = "request " + std::to_string(ireq);
  c.check(what.c_str());
  if (lustd != kStd || luerr != kErr) finding("message units not returned by", what);
  if (ireq == 5 && o.window.writes_failed > 0 && o.nerr == 0)
    finding("report lines that could not be written are not reported by", what);
  return o;
}

// What the values of requests 2 and 7 do with finite and non-finite input
// (KINRX_FUZZ_STATS).
inline void count_values(int k, bool finite_in, fint nerr, const double* out, fint nout) {
  Stats* st = stats();
  if (st == nullptr) return;
  ++st->req[k];
  if (nerr != 0) ++st->refused[k];
  if (k == 2) return;
  const bool finite_out = all_finite(out, nout);
  if (finite_in && nerr == 0 && !finite_out) ++st->finite_in_nonfinite_out[k];
  if (!finite_in) {
    ++st->nonfinite_in[k];
    if (nerr != 0)
      ++st->nonfinite_in_refused[k];
    else if (!finite_out)
      ++st->nonfinite_in_nonfinite_out[k];
  }
}

}  // namespace kinrx_fuzz::eval
