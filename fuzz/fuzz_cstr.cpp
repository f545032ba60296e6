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
#include "evalblock.h"
#include "tests/support/ukin_first_order.h"
#include "evalwrap.h"

#include "reactors/cstr/cstr.h"
#include "reactors/cstr/cstrvidx.h"
#include "refhost/driver_tank.h"
#include "refhost/units.h"

namespace {

namespace ev = kinrx_fuzz::eval;
using ev::fint;
using kinrx_fuzz::finding;

void register_user_routines() {
  refhost::register_routine("USER_UKINRATE", refhost::slot_routine<&kinrx_test::first_order_rate>());
  refhost::register_routine("USER_UKINCEQN", refhost::slot_routine<&kinrx_test::class_equation>());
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

class TankRun {
 public:
  TankRun(const TankSeed& ts, ev::Arena& a) : ts_(ts), s_(*ts.seed), r_(s_.run), a_(a) {
    c_.copy(a_, s_);
    b_.dutab = a_.get<fint>("DUTAB", 17);
    b_.duwrk = a_.get<double>("DUWRK", 1);
  }

  fint layout();
  // False when the host stops (a refusal, reported).
  bool structure(const ev::FaultPlan& plan, std::uint32_t liwk_want, std::uint32_t lrwk_want, std::uint32_t cap_want);
  bool start(const ev::FaultPlan& plan, char mode, fint nvar_offset, std::uint32_t lrwk_want);
  void specify();
  fint request(const ev::FaultPlan& plan, fint ireq, std::uint32_t liwk_want, std::uint32_t lrwk_want);

  double* x() const { return b_.x; }
  fint nvar() const { return ts_.nvar; }
  void block_of(fint pos, fint& first, fint& len) const {
    for (fint b = 1; b < kinrx::CSTR_NVIDX; ++b)
      if (pos + 1 >= b_.vidxtab[b - 1] && pos + 1 < b_.vidxtab[b]) {
        first = b_.vidxtab[b - 1] - 1;
        len = b_.vidxtab[b] - b_.vidxtab[b - 1];
        return;
      }
    first = pos, len = 1;
  }
  const ev::Block& block() const { return b_; }

 private:
  fint generous_rwork() const {
    fint lists = 0;
    for (fint g = 0; g < 7 && b_.sgrpw != nullptr; ++g) lists += std::max<fint>(b_.sgrpw[g], 0);
    return 4 * ts_.nvar + 64 * r_.ncomp + 4096 + lists;
  }

  const TankSeed& ts_;
  ev::Seed& s_;
  refhost::BlockRun& r_;
  ev::Arena& a_;
  ev::Config c_;
  ev::Block b_;
};

fint TankRun::layout() {
  b_.vidxtab = a_.get<fint>("VIDXTAB", kinrx::CSTR_NVIDX);
  b_.gptr = a_.get<fint>("GPTR", kinrx::CSTR_NGRP + 1);
  b_.gidx = a_.get<fint>("GIDX", ts_.gidx_len);
  fint ngrp = 0, nvidx = 0, nvar = 0;
  CSTRVIDX(&r_.ncomp, &r_.nrxn, &r_.nrev, &r_.nextcf, &r_.nexgrp, &r_.ntexp, &r_.nactcl, &ngrp, c_.CFGOPT, c_.KINOPT,
           c_.RXNREC, c_.USRCLS, &nvar, &nvidx, b_.vidxtab, b_.gptr, b_.gidx);
  a_.check("the layout export");
  c_.check("the layout export");
  if (nvar != ts_.nvar || b_.gptr[kinrx::CSTR_NGRP] - 1 != ts_.gidx_len)
    finding("the layout changed between runs of seed", s_.name);
  b_.nvar = nvar;
  b_.x = a_.get<double>("X", nvar);
  return nvar;
}

bool TankRun::structure(const ev::FaultPlan& plan, std::uint32_t liwk_want, std::uint32_t lrwk_want,
                        std::uint32_t cap_want) {
  fint cap = ev::length_of(cap_want, 16 * ts_.nvar + 256);
  for (int attempt = 0; attempt < 24; ++attempt) {
    b_.structure_arrays(a_, cap, kinrx::CSTR_NGRP);
    const fint liwk = ev::length_of(liwk_want, 3 * cap + 64);
    const fint lrwk = ev::length_of(lrwk_want, 4 * ts_.nvar + 64 * r_.ncomp + 4096);
    fint* iwork = a_.get<fint>("IWORK", liwk);
    double* rwork = a_.get<double>("RWORK", lrwk);
    fint neq = 0, nnz = cap, nerr = 0;
    ev::Window w(ev::kStructure, plan, false);
    CSTRNMAS(&r_.ncomp, &r_.nrxn, &r_.nrev, &r_.next, &r_.nextcf, &r_.nexgrp, &r_.ntexp, &r_.nactcl, c_.THERMO,
             c_.GENOPT, c_.CFGOPT, c_.KINOPT, c_.RXNREC, c_.INTRPTR, c_.INTPPTR, c_.INTRIDX, c_.INTPIDX, c_.INTRCOEF,
             c_.INTPCOEF, c_.SPRPTR, c_.SPRRXN, c_.SPRPOS, c_.SPPPTR, c_.SPPRXN, c_.SPPPOS, c_.ORDPTR, c_.ORDIDX,
             c_.ORDEXP, c_.EXTRXN, c_.EXTNGR, c_.EXGPTR, c_.EXGIDX, c_.ACTPTR, c_.ACTLST, c_.USRCLS, c_.unread,
             c_.ATOMCNT, c_.unread, &neq, &nnz, b_.gnzptr, b_.irow, b_.jcol, b_.vidxtab, b_.gptr, b_.gidx, b_.sgrpw,
             b_.saptr, b_.saidx, b_.sbidx, b_.scptr, b_.scidx, b_.sdidx, b_.septr, b_.seidx, b_.sfptr, b_.sfidx,
             b_.sgptr, b_.sgidx, &liwk, iwork, &lrwk, rwork, &r_.lustd, &r_.luerr, &nerr);
    // The capacity code asks the host to grow its arrays: no message.
    w.close(a_, nerr, nerr == 20);
    c_.check("the structure export");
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
    if (nnz > cap || neq < 0 || nnz < 0)
      finding("the structure export returns a pattern longer than its arrays:",
              std::to_string(nnz) + " > " + std::to_string(cap));
    b_.pattern_done(a_, neq, nnz);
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
  CSTRINI(&mode, b_.x, &r_.ncomp, &r_.nrxn, &r_.nrev, &r_.next, &r_.nextcf, &r_.nexgrp, &r_.ntexp, &r_.nactcl,
          c_.THERMO, c_.GENOPT, c_.CFGOPT, c_.KINOPT, c_.RXNREC, c_.INTRPTR, c_.INTPPTR, c_.INTRIDX, c_.INTPIDX,
          c_.INTRCOEF, c_.INTPCOEF, c_.SPRPTR, c_.SPRRXN, c_.SPRPOS, c_.SPPPTR, c_.SPPRXN, c_.SPPPOS, c_.ORDPTR,
          c_.ORDIDX, c_.ORDEXP, c_.EXTRXN, c_.EXTNGR, c_.EXGPTR, c_.EXGIDX, c_.EXGMUL, c_.ACTPTR, c_.ACTLST,
          c_.USRCLS, c_.COMPTAB, c_.MWCOMP, c_.ATOMCNT, c_.FEED, c_.SPEC, c_.TREF, c_.RXNLNA, c_.RXNEA, c_.KEQCOF,
          c_.KEQMUL, c_.RXNTEXP, c_.USRINI1, c_.USRINI2, c_.unread, c_.KINRPAR, &r_.eps, &nvar, c_.unread,
          b_.vidxtab, b_.gptr, b_.gidx, b_.sfptr, b_.sfidx, &liwk, iwork, &lrwk, rwork, &r_.lustd, &r_.luerr,
          &nerr, 1);
  w.close(a_, nerr);
  c_.check(mode == 'B' ? "start 'B'" : "the start's recompute");
  if (mode == 'B' && nvar != ts_.nvar && nerr == 0)
    finding("the start export takes a variable count other than the layout's:", std::to_string(nvar));
  return nerr == 0;
}

void TankRun::specify() {
  r_.x.assign(b_.x, b_.x + ts_.nvar);
  r_.vidxtab.assign(b_.vidxtab, b_.vidxtab + kinrx::CSTR_NVIDX);
  refhost::TankFamily tank;
  tank.specify(r_);
  std::copy(r_.x.begin(), r_.x.end(), b_.x);
}

fint TankRun::request(const ev::FaultPlan& plan, fint ireq, std::uint32_t liwk_want, std::uint32_t lrwk_want) {
  const fint liwk = ev::length_of(liwk_want, a_.count_of<fint>("IWORK"));
  const fint lrwk = ev::length_of(lrwk_want, generous_rwork());
  const ev::RxrOut o = ev::rxr_request(plan, a_, c_, b_, r_, ireq, liwk, lrwk);
  const std::string what = "request " + std::to_string(ireq);
  if (ireq == 2 || ireq == 7) {
    if ((o.nerr != 0) != (o.ireq == -1))
      finding("the request word does not tell the error:",
              what + " left IREQ " + std::to_string(o.ireq) + ", NERR " + std::to_string(o.nerr));
    if (o.ireq != -1 && o.ireq != ireq) finding("the request word changed by", what);
    if (ireq == 7 && o.nerr == 0 && o.njpt != b_.nnz)
      finding("request 7 counts values other than the structure's:",
              std::to_string(o.njpt) + " for " + std::to_string(b_.nnz));
    if (o.nvl != -7) finding("NVL written for the stirred tank by", what);
  } else if (o.ireq != ireq) {
    finding("the request word changed by", what);
  }
  return o.nerr;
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

  ev::Arena arena;
  {
    TankRun run(seed, arena);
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
        const ev::Block& b = run.block();
        ev::count_values(k, finite, nerr, k == 0 ? b.f : b.jacv, k == 0 ? b.neq : b.nnz);
      }
    }
    if (!go && st != nullptr) ++st->setup_stopped;
    ev::count_messages(0);
  }
  arena.clear();
  refhost::unit_reset_all();
  return 0;
}
