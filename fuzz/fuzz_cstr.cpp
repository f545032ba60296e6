// The stirred tank's evaluation side under hostile values, short work
// arrays and failing host services (see evalhost.h for the host and its
// checks).
//
// The input, in order (missing bytes read as 0):
//   1  seed configuration (fuzz/seeds/cstr/, by sorted position)
//   1  flags: 1 the vector edits apply before the start's recompute as
//      well as after it; 2 the recompute takes another letter than 'I';
//      4 the host passes the start export a variable count off by the
//      next byte (a refused combination); 8 no request 5
//   1  variable-count offset (signed; flag 4)
//   1  direction limit of the derivative property service (0: the host's)
//   4  LIWK of the structure export   (FFFFFFFF: the host's 3 per pair + 64)
//   4  LRWK of the structure and start exports (FFFFFFFF: the host's)
//   4  LIWK of the requests
//   4  LRWK of the requests
//   4  first pattern capacity NNZ (FFFFFFFF: the host's guess); the host
//      grows it on the capacity code as a host does
//   1+4k  fault plan: up to 8 entries (phase, service, calls that pass,
//      calls that fail; 255 with none passing: every call)
//   then up to three rounds, while the input lasts, of
//   1+12k vector edits (at most 32: position, operation, argument, value;
//         evalhost.h) and requests 2, 7 and 5 on the vector so edited
// Every length is at most the host's own, so a shorter one is a work
// array the library must refuse.
//
// Findings beyond those of every evaluation target: a request word that
// does not say -1 exactly when NERR does (requests 2 and 7), a Jacobian
// value count other than the structure's, a pattern pair outside the
// system, a capacity code that asks for no more, a variable count other
// than the layout's taken by the start, report lines the host could not
// write that request 5 does not count.
#include "evalwrap.h"

#include "frame/rxr_interface.h"
#include "reactors/cstr/cstr.h"
#include "reactors/cstr/cstrfam.h"
#include "reactors/cstr/cstrvidx.h"
#include "refhost/driver_tank.h"
#include "refhost/units.h"

namespace {

namespace ev = kinrx_fuzz::eval;
using ev::fint;
using kinrx_fuzz::finding;

// ---- user kinetics of the seed set: r = k D, D the class's discretized
// variable, pinned by D - KA c1 = 0 (KA its nondiscretized variable).

void tank_rate(const char* mode, const char*, const fint*, const fint*, const fint*, const fint*, const fint*,
               const fint*, const fint*, const double*, const fint*, const fint*, const double*, const fint* uksect,
               const double* v, double* rate, double* drate, fint* npos, fint* ipos, const fint*, const fint*, fint*,
               std::size_t, std::size_t) {
  const fint pk = uksect[4], pd = uksect[8];
  if (*mode == 'S') {
    *npos = 2;
    ipos[0] = pk;
    ipos[1] = pd;
  } else if (*mode == 'J') {
    *npos = 2;
    drate[0] = v[pd - 1];
    drate[1] = v[pk - 1];
  } else if (*mode == 'R') {
    *rate = v[pk - 1] * v[pd - 1];
  }
}

void tank_class(const char* mode, const char*, const fint*, const fint*, const fint* uksect, double* v, const fint*,
                double* res, double* jac, fint* nout, fint* irow, fint* icol, const fint*, const fint*, fint*,
                std::size_t, std::size_t) {
  const fint pd = uksect[8], pn = uksect[9], pc = uksect[2];
  switch (*mode) {
    case 'S':
      *nout = 3;
      for (int i = 0; i < 3; ++i) irow[i] = 1;
      icol[0] = pd, icol[1] = pn, icol[2] = pc;
      break;
    case 'I': v[pd - 1] = v[pn - 1] * v[pc - 1]; break;
    case 'J':
      *nout = 3;
      jac[0] = 1.0, jac[1] = -v[pc - 1], jac[2] = -v[pn - 1];
      break;
    case 'R': res[0] = v[pd - 1] - v[pn - 1] * v[pc - 1]; break;
    default: break;
  }
}

void register_user_routines() {
  refhost::register_routine("USER_UKINRATE", refhost::slot_routine<&tank_rate>());
  refhost::register_routine("USER_UKINCEQN", refhost::slot_routine<&tank_class>());
  ev::observer().user_routines = {"USER_UKINRATE", "USER_UKINCEQN"};
}

// ---- the seeds -------------------------------------------------------------------

struct TankSeed {
  ev::Seed* seed;
  fint nvar = 0, gidx_len = 0;
};

std::vector<ev::Seed>& seeds() {
  static std::vector<ev::Seed> s = ev::load_seeds("cstr");
  return s;
}

const std::vector<TankSeed>& tank_seeds() {
  static std::vector<TankSeed> t = [] {
    std::vector<TankSeed> out;
    for (ev::Seed& s : seeds()) {
      kinrx::KinCfg& v = s.host->v();
      // The phase words of the tank's routines persist between calls; a
      // configuration that sets none would replay differently.
      if (v.CFGOPT(29) != 291 && v.CFGOPT(29) != 292) finding("seed without a reacting phase:", s.name);
      if (v.CFGOPT(5) != 54) finding("seed of another reactor class:", s.name);
      refhost::TankFamily tank;
      refhost::BlockRun r = s.run;
      if (!tank.layout(r)) finding("the host cannot lay out seed", s.name);
      out.push_back({&s, r.nvar, r.gptr[kinrx::CSTR_NGRP] - 1});
    }
    return out;
  }();
  return t;
}

// ---- one run -----------------------------------------------------------------

// The configuration's arrays as this run's host hands them over: copies at
// the lengths their counts and pointer lists give.
struct CfgCopy {
  const char* name;
  const void* orig;
  void* copy;
  std::size_t bytes;
};

class TankRun {
 public:
  TankRun(const TankSeed& ts, ev::Arena& a) : ts_(ts), s_(*ts.seed), r_(s_.run), v_(s_.host->v()), a_(a) {}

  void copy_config();
  void check_config(const char* after) const {
    for (const CfgCopy& c : cfg_)
      if (std::memcmp(c.orig, c.copy, c.bytes) != 0)
        finding("configuration array changed:", std::string(c.name) + " after " + after);
  }
  fint layout();
  // False when the host stops (a refusal, reported).
  bool structure(const ev::FaultPlan& plan, std::uint32_t liwk_want, std::uint32_t lrwk_want, std::uint32_t cap_want);
  bool start(const ev::FaultPlan& plan, char mode, fint nvar_offset, std::uint32_t lrwk_want);
  void specify();
  fint request(const ev::FaultPlan& plan, fint ireq, std::uint32_t liwk_want, std::uint32_t lrwk_want);

  double* x() const { return x_; }
  fint nvar() const { return ts_.nvar; }
  void block_of(fint pos, fint& first, fint& len) const {
    for (fint b = 1; b < kinrx::CSTR_NVIDX; ++b)
      if (pos + 1 >= vidxtab_[b - 1] && pos + 1 < vidxtab_[b]) {
        first = vidxtab_[b - 1] - 1;
        len = vidxtab_[b] - vidxtab_[b - 1];
        return;
      }
    first = pos, len = 1;
  }
  fint neq() const { return neq_; }
  fint nnz() const { return nnz_; }
  const double* f() const { return f_; }
  const double* jacv() const { return jacv_; }

 private:
  template <class T>
  T* cfg(const char* name, const T* from, fint n) {
    T* p = a_.copy<T>(name, from, n);
    cfg_.push_back({name, from, p, static_cast<std::size_t>(n > 0 ? n : 0) * sizeof(T)});
    return p;
  }
  fint generous_rwork() const {
    fint lists = 0;
    for (fint g = 0; g < 7 && sgrpw_ != nullptr; ++g) lists += std::max<fint>(sgrpw_[g], 0);
    return 4 * ts_.nvar + 64 * r_.ncomp + 4096 + lists;
  }

  const TankSeed& ts_;
  ev::Seed& s_;
  refhost::BlockRun& r_;
  kinrx::KinCfg& v_;
  ev::Arena& a_;
  std::vector<CfgCopy> cfg_;

  // Configuration copies.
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
  fint* unread_;  // the arguments no routine reads: an empty array

  // The run's own arrays.
  fint *vidxtab_ = nullptr, *gptr_ = nullptr, *gidx_ = nullptr;
  fint *gnzptr_ = nullptr, *irow_ = nullptr, *jcol_ = nullptr, *sgrpw_ = nullptr;
  fint *saptr_ = nullptr, *saidx_ = nullptr, *sbidx_ = nullptr, *scptr_ = nullptr, *scidx_ = nullptr,
       *sdidx_ = nullptr, *septr_ = nullptr, *seidx_ = nullptr, *sfptr_ = nullptr, *sfidx_ = nullptr,
       *sgptr_ = nullptr, *sgidx_ = nullptr;
  fint *dutab_ = nullptr;
  double* duwrk_ = nullptr;
  double *x_ = nullptr, *f_ = nullptr, *jacv_ = nullptr;
  fint neq_ = 0, nnz_ = 0;
};

void TankRun::copy_config() {
  using namespace kinrx;
  const fint n = r_.ncomp, nrxn = r_.nrxn, nrev = r_.nrev, next = r_.next;
  THERMO = cfg("THERMO", v_.THERMO.p, THERMO_WORDS);
  GENOPT = cfg("GENOPT", v_.GENOPT.p, GENOPT_WORDS);
  CFGOPT = cfg("CFGOPT", v_.CFGOPT.p, CFGOPT_WORDS);
  KINOPT = cfg("KINOPT", v_.KINOPT.p, KINOPT_WORDS);
  RXNREC = cfg("RXNREC", v_.RXNREC.p, RXNREC_WORDS * nrxn);
  INTRPTR = cfg("INTRPTR", v_.INTRPTR.p, nrxn + 1);
  INTPPTR = cfg("INTPPTR", v_.INTPPTR.p, nrxn + 1);
  const CstrStoreLens l = cstr_store_lens(nrxn, next, v_.RXNREC.p, v_.INTRPTR.p, v_.INTPPTR.p, v_.EXTRXN.p, v_.EXGPTR.p);
  INTRIDX = cfg("INTRIDX", v_.INTRIDX.p, l.nr);
  INTRCOEF = cfg("INTRCOEF", v_.INTRCOEF.p, l.nr);
  INTPIDX = cfg("INTPIDX", v_.INTPIDX.p, l.np);
  INTPCOEF = cfg("INTPCOEF", v_.INTPCOEF.p, l.np);
  auto listed = [](const fint* ptr, fint k) { return k > 0 ? std::max<fint>(ptr[k] - 1, 0) : 0; };
  SPRPTR = cfg("SPRPTR", v_.SPRPTR.p, n + 1);
  SPRRXN = cfg("SPRRXN", v_.SPRRXN.p, listed(v_.SPRPTR.p, n));
  SPRPOS = cfg("SPRPOS", v_.SPRPOS.p, listed(v_.SPRPTR.p, n));
  SPPPTR = cfg("SPPPTR", v_.SPPPTR.p, n + 1);
  SPPRXN = cfg("SPPRXN", v_.SPPRXN.p, listed(v_.SPPPTR.p, n));
  SPPPOS = cfg("SPPPOS", v_.SPPPOS.p, listed(v_.SPPPTR.p, n));
  ORDPTR = cfg("ORDPTR", v_.ORDPTR.p, nrxn + 1);
  ORDIDX = cfg("ORDIDX", v_.ORDIDX.p, listed(v_.ORDPTR.p, nrxn));
  ORDEXP = cfg("ORDEXP", v_.ORDEXP.p, listed(v_.ORDPTR.p, nrxn));
  EXTRXN = cfg("EXTRXN", v_.EXTRXN.p, next);
  EXTNGR = cfg("EXTNGR", v_.EXTNGR.p, next);
  EXGPTR = cfg("EXGPTR", v_.EXGPTR.p, next > 0 ? l.nprod + 1 : 0);
  EXGIDX = cfg("EXGIDX", v_.EXGIDX.p, l.nmem);
  EXGMUL = cfg("EXGMUL", v_.EXGMUL.p, l.nmem);
  fint ngrp = 0;
  for (fint k = 1; k <= nrxn; ++k) ngrp = std::max(ngrp, v_.RXNREC(23, k));
  ACTPTR = cfg("ACTPTR", v_.ACTPTR.p, ngrp + 1);
  ACTLST = cfg("ACTLST", v_.ACTLST.p, listed(v_.ACTPTR.p, ngrp));
  USRCLS = cfg("USRCLS", v_.USRCLS.p, 10 * (MAX_USER_CLASSES + 1));
  COMPTAB = cfg("COMPTAB", r_.comptab.data(), COMPTAB_WORDS * n);
  MWCOMP = cfg("MWCOMP", v_.MWCOMP.p, n);
  ATOMCNT = cfg("ATOMCNT", v_.ATOMCNT.p, 5 * n);
  KINRPAR = cfg("KINRPAR", v_.KINRPAR.p, 10);
  FEED = cfg("FEED", v_.FEEDSPEC.p, 5 + n);
  SPEC = cfg("SPEC", v_.RCTPAR.p, v_.RCTPAR.n);
  TREF = cfg("TREF", v_.TKREF, 1);
  RXNLNA = cfg("RXNLNA", v_.RXNLNA.p, nrxn);
  RXNEA = cfg("RXNEA", v_.RXNEA.p, nrxn);
  KEQCOF = cfg("KEQCOF", v_.KEQCOF.p, 4 * nrev);
  KEQMUL = cfg("KEQMUL", v_.KEQMUL.p, nrev);
  RXNTEXP = cfg("RXNTEXP", v_.RXNTEXP.p, r_.ntexp);
  USRINI1 = cfg("USRINI1", r_.usrval.data(), static_cast<fint>(r_.usrval.size()));
  USRINI2 = cfg("USRINI2", r_.usrval2.data(), static_cast<fint>(r_.usrval2.size()));
  RPTTXT = cfg("RPTTXT", r_.rpttxt.data(), 48);
  MODTTL = cfg("MODTTL", r_.modttl.data(), 32);
  MODDESC = cfg("MODDESC", r_.moddesc.data(), static_cast<fint>(r_.moddesc.size()));
  MECHID = cfg("MECHID", r_.mechid.data(), 16);
  unread_ = a_.get<fint>("unread argument", 0);
  dutab_ = a_.get<fint>("DUTAB", 17);
  duwrk_ = a_.get<double>("DUWRK", 1);
}

fint TankRun::layout() {
  vidxtab_ = a_.get<fint>("VIDXTAB", kinrx::CSTR_NVIDX);
  gptr_ = a_.get<fint>("GPTR", kinrx::CSTR_NGRP + 1);
  gidx_ = a_.get<fint>("GIDX", ts_.gidx_len);
  fint ngrp = 0, nvidx = 0, nvar = 0;
  CSTRVIDX(&r_.ncomp, &r_.nrxn, &r_.nrev, &r_.nextcf, &r_.nexgrp, &r_.ntexp, &r_.nactcl, &ngrp, CFGOPT, KINOPT, RXNREC,
           USRCLS, &nvar, &nvidx, vidxtab_, gptr_, gidx_);
  a_.check("the layout export");
  check_config("the layout export");
  if (nvar != ts_.nvar || gptr_[kinrx::CSTR_NGRP] - 1 != ts_.gidx_len)
    finding("the layout changed between runs of seed", s_.name);
  x_ = a_.get<double>("X", nvar);
  return nvar;
}

bool TankRun::structure(const ev::FaultPlan& plan, std::uint32_t liwk_want, std::uint32_t lrwk_want,
                        std::uint32_t cap_want) {
  fint cap = ev::length_of(cap_want, 16 * ts_.nvar + 256);
  for (int attempt = 0; attempt < 24; ++attempt) {
    irow_ = a_.get<fint>("IROW", cap);
    jcol_ = a_.get<fint>("JCOL", cap);
    saidx_ = a_.get<fint>("SAIDX", cap);
    sbidx_ = a_.get<fint>("SBIDX", cap);
    scidx_ = a_.get<fint>("SCIDX", cap);
    sdidx_ = a_.get<fint>("SDIDX", cap);
    seidx_ = a_.get<fint>("SEIDX", cap);
    sfidx_ = a_.get<fint>("SFIDX", cap);
    sgidx_ = a_.get<fint>("SGIDX", cap);
    gnzptr_ = a_.get<fint>("GNZPTR", 8);
    sgrpw_ = a_.get<fint>("SGRPW", 7);
    saptr_ = a_.get<fint>("SAPTR", 8);
    scptr_ = a_.get<fint>("SCPTR", 8);
    septr_ = a_.get<fint>("SEPTR", 8);
    sfptr_ = a_.get<fint>("SFPTR", 8);
    sgptr_ = a_.get<fint>("SGPTR", 8);
    const fint liwk = ev::length_of(liwk_want, 3 * cap + 64);
    const fint lrwk = ev::length_of(lrwk_want, 4 * ts_.nvar + 64 * r_.ncomp + 4096);
    fint* iwork = a_.get<fint>("IWORK", liwk);
    double* rwork = a_.get<double>("RWORK", lrwk);
    fint neq = 0, nnz = cap, nerr = 0;
    ev::Window w(ev::kStructure, plan, false);
    CSTRNMAS(&r_.ncomp, &r_.nrxn, &r_.nrev, &r_.next, &r_.nextcf, &r_.nexgrp, &r_.ntexp, &r_.nactcl, THERMO, GENOPT,
             CFGOPT, KINOPT, RXNREC, INTRPTR, INTPPTR, INTRIDX, INTPIDX, INTRCOEF, INTPCOEF, SPRPTR, SPRRXN, SPRPOS,
             SPPPTR, SPPRXN, SPPPOS, ORDPTR, ORDIDX, ORDEXP, EXTRXN, EXTNGR, EXGPTR, EXGIDX, ACTPTR, ACTLST, USRCLS,
             unread_, ATOMCNT, unread_, &neq, &nnz, gnzptr_, irow_, jcol_, vidxtab_, gptr_, gidx_, sgrpw_, saptr_,
             saidx_, sbidx_, scptr_, scidx_, sdidx_, septr_, seidx_, sfptr_, sfidx_, sgptr_, sgidx_, &liwk, iwork,
             &lrwk, rwork, &r_.lustd, &r_.luerr, &nerr);
    // The capacity code asks the host to grow its arrays: no message.
    w.close(a_, nerr, nerr == 20);
    check_config("the structure export");
    if (nerr == 20) {
      if (nnz > cap) {
        cap = nnz;
        continue;
      }
      // Integer work the input held short: the host cannot grow it by the
      // capacity alone.
      if (liwk < 3 * cap + 64) return false;
      finding("the capacity code asks for no more than the capacity:", std::to_string(nnz) + " <= " + std::to_string(cap));
    }
    if (nerr != 0) return false;
    if (nnz > cap || neq < 0 || nnz < 0) finding("the structure export returns a pattern longer than its arrays:",
                                                 std::to_string(nnz) + " > " + std::to_string(cap));
    for (fint k = 0; k < nnz; ++k)
      if (irow_[k] < 1 || irow_[k] > neq || jcol_[k] < 1 || jcol_[k] > ts_.nvar)
        finding("the structure export returns a pair outside the system:",
                "(" + std::to_string(irow_[k]) + ", " + std::to_string(jcol_[k]) + ") at " + std::to_string(k + 1));
    neq_ = neq;
    nnz_ = nnz;
    f_ = a_.get<double>("F", neq_);
    jacv_ = a_.get<double>("JACV", nnz_);
    return true;
  }
  finding("the structure export keeps asking for larger arrays", s_.name);
}

bool TankRun::start(const ev::FaultPlan& plan, char mode, fint nvar_offset, std::uint32_t lrwk_want) {
  const fint liwk = a_.count_of<fint>("IWORK");
  const fint lrwk = ev::length_of(lrwk_want, generous_rwork());
  fint* iwork = a_.get<fint>("IWORK", liwk);
  double* rwork = a_.get<double>("RWORK", lrwk);
  const fint nvar = ts_.nvar + (mode == 'B' ? nvar_offset : 0);
  fint nerr = 0;
  ev::Window w(mode == 'B' ? ev::kStartB : ev::kStartI, plan, false);
  CSTRINI(&mode, x_, &r_.ncomp, &r_.nrxn, &r_.nrev, &r_.next, &r_.nextcf, &r_.nexgrp, &r_.ntexp, &r_.nactcl, THERMO,
          GENOPT, CFGOPT, KINOPT, RXNREC, INTRPTR, INTPPTR, INTRIDX, INTPIDX, INTRCOEF, INTPCOEF, SPRPTR, SPRRXN,
          SPRPOS, SPPPTR, SPPRXN, SPPPOS, ORDPTR, ORDIDX, ORDEXP, EXTRXN, EXTNGR, EXGPTR, EXGIDX, EXGMUL, ACTPTR,
          ACTLST, USRCLS, COMPTAB, MWCOMP, ATOMCNT, FEED, SPEC, TREF, RXNLNA, RXNEA, KEQCOF, KEQMUL, RXNTEXP, USRINI1,
          USRINI2, unread_, KINRPAR, &r_.eps, &nvar, unread_, vidxtab_, gptr_, gidx_, sfptr_, sfidx_, &liwk, iwork,
          &lrwk, rwork, &r_.lustd, &r_.luerr, &nerr, 1);
  w.close(a_, nerr);
  check_config(mode == 'B' ? "start 'B'" : "the start's recompute");
  if (mode == 'B' && nvar != ts_.nvar && nerr == 0)
    finding("the start export takes a variable count other than the layout's:", std::to_string(nvar));
  return nerr == 0;
}

void TankRun::specify() {
  r_.x.assign(x_, x_ + ts_.nvar);
  r_.vidxtab.assign(vidxtab_, vidxtab_ + kinrx::CSTR_NVIDX);
  refhost::TankFamily tank;
  tank.specify(r_);
  std::copy(r_.x.begin(), r_.x.end(), x_);
}

fint TankRun::request(const ev::FaultPlan& plan, fint ireq, std::uint32_t liwk_want, std::uint32_t lrwk_want) {
  fint liwk = ev::length_of(liwk_want, a_.count_of<fint>("IWORK"));
  fint lrwk = ev::length_of(lrwk_want, generous_rwork());
  fint* iwork = a_.get<fint>("IWORK", liwk);
  double* rwork = a_.get<double>("RWORK", lrwk);
  fint nvl = -7, nrpt = -7, njpt = -7, nerr = 0, lustd = 0, luerr = 0, nvpt = 0, nglb = 0;
  fint ireq_word = ireq;
  fint ncomp = r_.ncomp, nrxn = r_.nrxn, nrev = r_.nrev, next = r_.next, nextcf = r_.nextcf, nexgrp = r_.nexgrp,
       ntexp = r_.ntexp, nactcl = r_.nactcl;
  double eps = r_.eps;
  void* u = unread_;
  const int phase = ireq == 1 ? ev::kReq1 : ireq == 2 ? ev::kReq2 : ireq == 7 ? ev::kReq7 : ev::kReq5;
  ev::Window w(phase, plan, ireq == 2 || ireq == 7);
  RXR_INTERFACE(&nvl, &nrpt, &njpt, x_ != nullptr ? x_ : reinterpret_cast<double*>(unread_),
                f_ != nullptr ? f_ : reinterpret_cast<double*>(unread_),
                jacv_ != nullptr ? jacv_ : reinterpret_cast<double*>(unread_), u, u, u, u, u, u, u, &ireq_word,
                RPTTXT, MODTTL, MODDESC, MECHID, &ncomp, &nrxn, &nrev, &next, &nextcf, &nexgrp, &ntexp, &nactcl, &nvpt,
                &nglb, THERMO, GENOPT, CFGOPT, KINOPT, RXNREC, INTRPTR, INTPPTR, INTRIDX, INTPIDX, INTRCOEF, INTPCOEF,
                SPRPTR, SPRRXN, SPRPOS, SPPPTR, SPPRXN, SPPPOS, ORDPTR, ORDIDX, ORDEXP, EXTRXN, EXTNGR, EXGPTR,
                EXGIDX, EXGMUL, ACTPTR, ACTLST, USRCLS, COMPTAB, MWCOMP, ATOMCNT, u, KINRPAR,
                vidxtab_ != nullptr ? vidxtab_ : unread_, gptr_ != nullptr ? gptr_ : unread_,
                gidx_ != nullptr ? gidx_ : unread_, gnzptr_ != nullptr ? gnzptr_ : unread_,
                irow_ != nullptr ? irow_ : unread_, jcol_ != nullptr ? jcol_ : unread_,
                sgrpw_ != nullptr ? sgrpw_ : unread_, saptr_ != nullptr ? saptr_ : unread_,
                saidx_ != nullptr ? saidx_ : unread_, sbidx_ != nullptr ? sbidx_ : unread_,
                scptr_ != nullptr ? scptr_ : unread_, scidx_ != nullptr ? scidx_ : unread_,
                sdidx_ != nullptr ? sdidx_ : unread_, septr_ != nullptr ? septr_ : unread_,
                seidx_ != nullptr ? seidx_ : unread_, sfptr_ != nullptr ? sfptr_ : unread_,
                sfidx_ != nullptr ? sfidx_ : unread_, sgptr_ != nullptr ? sgptr_ : unread_, dutab_, duwrk_, &eps,
                &liwk, iwork, &lrwk, rwork, &lustd, &luerr, &nerr, 48, 32, r_.moddesc.size(), 16);
  const ev::WindowResult wr = w.close(a_, nerr);
  const std::string what = "request " + std::to_string(ireq);
  if (ireq == 5 && wr.writes_failed > 0 && nerr == 0)
    finding("report lines that could not be written are not reported by", what);
  check_config(what.c_str());
  if (lustd != kinrx_fuzz::kStd || luerr != kinrx_fuzz::kErr) finding("message units not returned by", what);
  if (ireq == 2 || ireq == 7) {
    if ((nerr != 0) != (ireq_word == -1))
      finding("the request word does not tell the error:", what + " left IREQ " + std::to_string(ireq_word) +
                                                                ", NERR " + std::to_string(nerr));
    if (ireq_word != -1 && ireq_word != ireq) finding("the request word changed by", what);
    if (ireq == 7 && nerr == 0 && njpt != nnz_)
      finding("request 7 counts values other than the structure's:", std::to_string(njpt) + " for " +
                                                                          std::to_string(nnz_));
    if (nvl != -7) finding("NVL written for the stirred tank by", what);
  } else if (ireq_word != ireq) {
    finding("the request word changed by", what);
  }
  return nerr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ev::install_hooks();
  const std::vector<TankSeed>& ts = tank_seeds();
  ev::In in(data, size);
  const TankSeed& seed = ts[in.u8() % ts.size()];
  const std::uint8_t flags = in.u8();
  const fint nvar_offset = (flags & 4) != 0 ? static_cast<std::int8_t>(in.u8()) : (in.u8(), 0);
  const fint max_group = in.u8();
  const std::uint32_t liwk_s = in.u32(), lrwk_s = in.u32(), liwk_r = in.u32(), lrwk_r = in.u32(), cap = in.u32();
  ev::FaultPlan plan;
  plan.read(in, 8);

  ev::reset_state(max_group);
  register_user_routines();
  ev::Stats* st = ev::stats();
  if (st != nullptr) ++st->runs;
  const std::size_t msg0 = 0;

  ev::Arena arena;
  {
    TankRun run(seed, arena);
    run.copy_config();
    // The host's order: request 1, layout, structure, start values.
    run.request(plan, 1, ev::kGenerous, ev::kGenerous);
    const fint nvar = run.layout();
    auto block_of = [&run](fint pos, fint& first, fint& len) { run.block_of(pos, first, len); };
    bool go = run.structure(plan, liwk_s, lrwk_s, cap) && run.start(plan, 'B', nvar_offset, lrwk_s);
    if (go) {
      run.specify();
      ev::In edits = in;
      if ((flags & 1) != 0) ev::edit_vector(edits, run.x(), nvar, 32, block_of);
      const char letter = (flags & 2) != 0 ? "XR J"[flags >> 6] : 'I';
      go = run.start(plan, letter, 0, lrwk_s);
      run.specify();
    }
    // Rounds of edits and requests 2, 7 and 5, as a host's iterations make
    // them, while the input lasts.
    for (int round = 0; go && round < 3 && (round == 0 || in.left() > 0); ++round) {
      ev::edit_vector(in, run.x(), nvar, 32, block_of);
      const bool finite = ev::all_finite(run.x(), nvar);
      const fint reqs[3] = {2, 7, 5};
      for (int k = 0; k < 3; ++k) {
        if (k == 2 && (flags & 8) != 0) break;
        const fint nerr = run.request(plan, reqs[k], liwk_r, lrwk_r);
        if (st == nullptr) continue;
        ++st->req[k];
        if (nerr != 0) ++st->refused[k];
        if (k == 2) continue;
        const bool out_finite = k == 0 ? ev::all_finite(run.f(), run.neq()) : ev::all_finite(run.jacv(), run.nnz());
        if (finite && nerr == 0 && !out_finite) ++st->finite_in_nonfinite_out[k];
        if (!finite) {
          ++st->nonfinite_in[k];
          if (nerr != 0)
            ++st->nonfinite_in_refused[k];
          else if (!out_finite)
            ++st->nonfinite_in_nonfinite_out[k];
        }
      }
    }
    if (!go && st != nullptr) ++st->setup_stopped;
    ev::count_messages(msg0);
  }
  arena.clear();
  refhost::unit_reset_all();
  return 0;
}
