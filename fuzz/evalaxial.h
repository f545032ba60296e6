// The axial families' evaluation side under hostile values, short work
// arrays, failing host services and hostile collocation tables: one host
// for the tube, the trickle bed and the bubbling bed (fuzz_tube.cpp,
// fuzz_trickle.cpp, fuzz_bfb.cpp), on the arrays and checks of
// evalhost.h and evalblock.h.
//
// The input, in order (missing bytes read as 0):
//   1  seed configuration (fuzz/seeds/<family>/, by sorted position)
//   1  flags: 1 the vector edits apply before the start's recompute as
//      well as after it; 2 the recompute takes another letter than 'I'
//      (bits 6 and 7 choose it); 8 no request 5; 16 the configuration's
//      own collocation grid (one element per spline) in place of the
//      input's
//   1  direction limit of the derivative property service (0: the host's)
//   4  LIWK of the structure export (FFFFFFFF: the host's; otherwise the
//      host does not grow it on the integer-work code)
//   4  LRWK of the structure and start exports (FFFFFFFF: the host's)
//   4  LIWK of the requests
//   4  LRWK of the requests
//   4  first pattern capacity NNZ (FFFFFFFF: the host's guess); the host
//      grows it on the capacity code
//   collocation, unless flag 16:
//   1  NE: below 192 one or two elements, else one to three
//   1  NP, the collocation order: below 192 one to three, else 0 to 11
//      (outside 1..10 the structure export refuses it)
//   1  bit 0 and 1: no node at the element's start or end (N0 = 0 or
//      N1 = 0, which the requests refuse); bits 2-3 and 4-5: ALPHA and
//      BETA of the Jacobi nodes (0, 0.5, 1, -1); bit 6: element boundaries
//      as given (NE+1 reals, any values) in place of widths
//   NE bytes of element widths (1 + byte, scaled to the unit length), or
//      the NE+1 boundaries
//   1+4k  fault plan (evalhost.h)
//   then up to two rounds of vector edits and requests 2, 7 and 5
//
// Findings beyond those of every evaluation target: a request word
// changed (the axial families report through NERR only), NVL other than
// NGLB + NVPT after requests 2 and 7, a collocation order outside 1..10 or
// tables without nodes at both element ends that are not refused, a
// capacity or integer-work code that asks for no more, a pattern pair
// outside the system.
#pragma once

#include "evalblock.h"
#include "evalwrap.h"

#include "frame/colloc.h"
#include "refhost/driver_axial.h"

namespace kinrx_fuzz::eval {

// What a family target supplies.
struct AxialTarget {
  const char* family;  // fuzz/seeds/<family>/
  refhost::AxialLayoutExport layout;
  refhost::AxialStructureExport structure;
  refhost::AxialStartExport start;
  fint nvidx, ngrp_max;
  // GIDX words the layout export needs before the layout is known.
  fint (*gidx_bound)(const refhost::BlockRun& r, fint nuser);
  bool comp_id;                       // the structure export reads COMP_ID (argument 37)
  bool (*class_ok)(fint cls);         // CFGOPT(5) of the family
  // The host's specifications on run.x (the family driver's).
  void (*specify)(refhost::BlockRun& r, fint ne, fint ncp);
  std::vector<fint> thermo_free;      // THERMO words the evaluation may leave changed
  void (*register_routines)() = nullptr;  // user routines of the seed set
  std::vector<std::string> user_routines;
};

// The parts of a target that differ only in the family's types and
// exports: the host's specifications of the family driver, and the GIDX
// bound of the family's layout.
template <class Family>
void specify_family(refhost::BlockRun& r, fint ne, fint ncp) {
  Family f;
  f.ne = ne;
  f.ncp = ncp;
  f.specify(r);
}
template <auto Bound>
fint gidx_bound_of(const refhost::BlockRun& r, fint nuser) {
  return Bound(r.ncomp, r.nrxn, r.nrev, r.nextcf, r.nexgrp, r.ntexp, r.nactcl, nuser);
}

// A family's target from its driver type, GIDX bound, exports and layout
// sizes; the caller adds what only some families have.
template <class Family, auto Bound>
AxialTarget axial_target(const char* family, refhost::AxialLayoutExport layout,
                         refhost::AxialStructureExport structure, refhost::AxialStartExport start, fint nvidx,
                         fint ngrp_max, bool (*class_ok)(fint)) {
  AxialTarget a;
  a.family = family;
  a.layout = layout;
  a.structure = structure;
  a.start = start;
  a.nvidx = nvidx;
  a.ngrp_max = ngrp_max;
  a.gidx_bound = gidx_bound_of<Bound>;
  a.comp_id = false;
  a.class_ok = class_ok;
  a.specify = specify_family<Family>;
  return a;
}

struct AxialSeed {
  Seed* seed;
  fint ngrp = 0, nvl = 0, nglb = 0, gidx_len = 0;
};

inline fint user_words(const kinrx::KinCfg& v) {
  fint nuser = 0;
  for (fint w = 2; w <= 7; ++w) nuser += std::max<fint>(v.USRCLS(w, 0), 0);
  return nuser;
}

inline std::vector<AxialSeed> axial_seeds(const AxialTarget& t) {
  static std::vector<Seed> seeds = load_seeds(t.family);
  std::vector<AxialSeed> out;
  for (Seed& s : seeds) {
    kinrx::KinCfg& v = s.host->v();
    if (!t.class_ok(v.CFGOPT(5))) finding("seed of another reactor class:", s.name);
    refhost::BlockRun& r = s.run;
    // The layout does not depend on the grid: learnt once, checked on
    // every run.
    std::vector<fint> vidx(static_cast<std::size_t>(t.nvidx)), gptr(static_cast<std::size_t>(t.ngrp_max + 1));
    std::vector<fint> gidx(static_cast<std::size_t>(std::max<fint>(t.gidx_bound(r, user_words(v)), 1)));
    fint ngrp = 0, nvl = 0, nglb = 0, nvidx = 0;
    t.layout(&r.ncomp, &r.nrxn, &r.nrev, &r.nextcf, &r.nexgrp, &r.ntexp, &r.nactcl, &ngrp, v.CFGOPT.p, v.KINOPT.p,
             v.RXNREC.p, v.USRCLS.p, &nvl, &nglb, &nvidx, vidx.data(), gptr.data(), gidx.data());
    out.push_back({&s, ngrp, nvl, nglb, static_cast<fint>(gidx.size())});
  }
  return out;
}

// The collocation tables the input asks for.
struct Grid {
  fint ne = 1, np = 3, n0 = 1, n1 = 1;
  double alpha = 0.0, beta = 0.0;
  std::vector<double> z;
  bool own = false;  // the configuration's grid
};

inline Grid read_grid(In& in, bool own, const kinrx::KinCfg& v) {
  Grid g;
  if (own) {
    g.own = true;
    g.ne = std::max<fint>(*v.NSPL, 1);
    g.np = v.SPLORD(0);
    g.z.assign(static_cast<std::size_t>(g.ne + 1), 0.0);
    for (fint k = 0; k <= g.ne; ++k) g.z[static_cast<std::size_t>(k)] = *v.NSPL >= 1 ? v.SPLLOC(k) : double(k);
    return g;
  }
  static const double kJacobi[4] = {0.0, 0.5, 1.0, -1.0};
  // Mostly small grids (their runs are the cheap ones), now and then up to
  // three elements of eleven points.
  const std::uint8_t e = in.u8(), o = in.u8();
  g.ne = e < 192 ? 1 + e % 2 : 1 + e % 3;
  g.np = o < 192 ? 1 + o % 3 : o % 12;
  const std::uint8_t b = in.u8();
  g.n0 = (b & 1) != 0 ? 0 : 1;
  g.n1 = (b & 2) != 0 ? 0 : 1;
  g.alpha = kJacobi[(b >> 2) & 3];
  g.beta = kJacobi[(b >> 4) & 3];
  g.z.assign(static_cast<std::size_t>(g.ne + 1), 0.0);
  if ((b & 64) != 0) {
    for (double& z : g.z) z = in.f64();
  } else {
    double sum = 0.0;
    std::vector<double> w(static_cast<std::size_t>(g.ne));
    for (double& x : w) sum += (x = 1.0 + in.u8());
    for (fint k = 1; k <= g.ne; ++k) g.z[static_cast<std::size_t>(k)] = g.z[static_cast<std::size_t>(k - 1)] + w[static_cast<std::size_t>(k - 1)] / sum;
    g.z.back() = 1.0;
  }
  return g;
}

class AxialRun {
 public:
  AxialRun(const AxialTarget& t, const AxialSeed& as, Arena& a)
      : t_(t), as_(as), s_(*as.seed), r_(s_.run), a_(a) {
    c_.thermo_free = t.thermo_free;
    c_.copy(a_, s_);
  }

  // The layout export; false when it does not give the layout of start-up.
  void layout();
  // DUIDX and DU_INI on the grid (the library's collocation exports).
  void collocation(const Grid& g);
  bool structure(const FaultPlan& plan, std::uint32_t liwk_want, std::uint32_t lrwk_want, std::uint32_t cap_want);
  bool start(const FaultPlan& plan, char mode, std::uint32_t lrwk_want);
  void specify();
  RxrOut request(const FaultPlan& plan, fint ireq, std::uint32_t liwk_want, std::uint32_t lrwk_want);

  double* x() const { return b_.x; }
  fint nvar() const { return b_.nvar; }
  const Block& block() const { return b_; }
  // The layout block of a position: the same entry at every point.
  void block_of(fint pos, fint& first, fint& len) const {
    const fint nvl = as_.nvl;
    fint local = pos + 1, base = 0;
    if (local > b_.nglb) {
      const fint p = (local - b_.nglb - 1) / b_.nvpt;
      base = p * b_.nvpt;
      local -= base;
    }
    for (fint k = 1; k < t_.nvidx; ++k)
      if (local >= b_.vidxtab[k - 1] && local < b_.vidxtab[k] && b_.vidxtab[k] <= nvl + 1) {
        first = base + b_.vidxtab[k - 1] - 1;
        len = b_.vidxtab[k] - b_.vidxtab[k - 1];
        return;
      }
    first = pos, len = 1;
  }
  const Grid& grid() const { return g_; }

 private:
  fint generous_rwork() const { return 8 * as_.nvl + 64 * r_.ncomp + 200000; }

  const AxialTarget& t_;
  const AxialSeed& as_;
  Seed& s_;
  refhost::BlockRun& r_;
  Arena& a_;
  Config c_;
  Block b_;
  Grid g_;
  fint ngrp_ = 0;
};

inline void AxialRun::layout() {
  b_.vidxtab = a_.get<fint>("VIDXTAB", t_.nvidx);
  b_.gptr = a_.get<fint>("GPTR", t_.ngrp_max + 1);
  b_.gidx = a_.get<fint>("GIDX", as_.gidx_len);
  fint ngrp = 0, nvl = 0, nglb = 0, nvidx = 0;
  t_.layout(&r_.ncomp, &r_.nrxn, &r_.nrev, &r_.nextcf, &r_.nexgrp, &r_.ntexp, &r_.nactcl, &ngrp, c_.CFGOPT,
            c_.KINOPT, c_.RXNREC, c_.USRCLS, &nvl, &nglb, &nvidx, b_.vidxtab, b_.gptr, b_.gidx);
  a_.check("the layout export");
  c_.check("the layout export");
  if (ngrp != as_.ngrp || nvl != as_.nvl || nglb != as_.nglb) finding("the layout changed between runs of", s_.name);
  ngrp_ = ngrp;
  b_.nglb = nglb;
  b_.nvpt = nvl - nglb;
}

inline void AxialRun::collocation(const Grid& g) {
  g_ = g;
  b_.dutab = a_.get<fint>("DUTAB", 17);
  fint ne = g.ne, np = g.np, n0 = g.n0, n1 = g.n1;
  DUIDX(&ne, &np, &n0, &n1, b_.dutab);
  a_.check("DUIDX");
  const fint nd = b_.dutab[16] - 1;
  // Words the tables need: NE + 3 + 5N + 2N^2.
  const fint n = n0 + np - 1 + n1;
  if (nd != ne + 3 + 5 * n + 2 * n * n) finding("DUIDX lays out a table of another length:", std::to_string(nd));
  b_.duwrk = a_.get<double>("DUWRK", nd);
  double alpha = g.alpha, beta = g.beta;
  DU_INI(&ne, g.z.data(), &alpha, &beta, b_.dutab, b_.duwrk);
  a_.check("DU_INI");
  // The host's vector: the globals and NE (NP+1) points.
  b_.nvar = b_.nglb + ne * (np + 1) * b_.nvpt;
  b_.x = a_.get<double>("X", b_.nvar);
}

inline bool AxialRun::structure(const FaultPlan& plan, std::uint32_t liwk_want, std::uint32_t lrwk_want,
                                std::uint32_t cap_want) {
  const fint nvl = as_.nvl;
  // The host's first guess holds most patterns (one structure pass); the
  // input may start anywhere below 2^18 and the host grows the arrays on
  // the capacity code.
  fint cap = cap_want == kGenerous ? 48 * b_.nvar + 1024 : static_cast<fint>(cap_want % (1u << 18));
  fint liwk = length_of(liwk_want, 4 * nvl + 100000);
  const bool grow_iwork = liwk_want == kGenerous;
  const bool refused_grid = g_.np < 1 || g_.np > kinrx::AXIAL_MAX_NCP || g_.ne < 1;
  for (int attempt = 0; attempt < 24; ++attempt) {
    b_.structure_arrays(a_, cap, ngrp_);
    const fint lrwk = length_of(lrwk_want, generous_rwork());
    fint* iwork = a_.get<fint>("IWORK", liwk);
    double* rwork = a_.get<double>("RWORK", lrwk);
    fint nvar = 0, neq = 0, nnz = cap, nerr = 0, given = liwk, nvpt = b_.nvpt, nglb = b_.nglb;
    const fint* ids = t_.comp_id ? c_.COMPTAB + 14 * r_.ncomp : c_.unread;
    Window w(kStructure, plan, false);
    t_.structure(&r_.ncomp, &r_.nrxn, &r_.nrev, &r_.next, &r_.nextcf, &r_.nexgrp, &r_.ntexp, &r_.nactcl, c_.unread,
                 c_.THERMO, c_.GENOPT, c_.CFGOPT, c_.KINOPT, c_.RXNREC, c_.INTRPTR, c_.INTPPTR, c_.INTRIDX,
                 c_.INTPIDX, c_.INTRCOEF, c_.INTPCOEF, c_.SPRPTR, c_.SPRRXN, c_.SPRPOS, c_.SPPPTR, c_.SPPRXN,
                 c_.SPPPOS, c_.ORDPTR, c_.ORDIDX, c_.ORDEXP, c_.EXTRXN, c_.EXTNGR, c_.EXGPTR, c_.EXGIDX, c_.ACTPTR,
                 c_.ACTLST, c_.USRCLS, ids, c_.ATOMCNT, &nvpt, &nglb, &nvar, &neq, b_.vidxtab, b_.gptr, b_.gidx, &nnz,
                 b_.gnzptr, b_.irow, b_.jcol, b_.sgrpw, b_.saptr, b_.saidx, b_.sbidx, b_.scptr, b_.scidx, b_.sdidx,
                 b_.septr, b_.seidx, b_.sfptr, b_.sfidx, b_.sgptr, b_.sgidx, b_.dutab, b_.duwrk, &liwk, iwork, &lrwk,
                 rwork, &r_.lustd, &r_.luerr, &nerr);
    // The capacity codes ask the host to grow its arrays: no message.
    w.close(a_, nerr, nerr == 20 || nerr == 10);
    c_.check("the structure export");
    if (refused_grid && nerr == 0)
      finding("a collocation order outside 1..10 is not refused:", std::to_string(g_.np));
    if (nerr == 20) {
      if (nnz <= cap)
        finding("the capacity code asks for no more than the capacity:",
                std::to_string(nnz) + " <= " + std::to_string(cap));
      cap = nnz;
      liwk = given;
      continue;
    }
    if (nerr == 10) {
      if (liwk <= given)
        finding("the integer-work code asks for no more than LIWK:", std::to_string(liwk) + " <= " + std::to_string(given));
      if (!grow_iwork) return false;
      continue;
    }
    if (nerr != 0) return false;
    if (nnz > cap || neq < 0 || nnz < 0)
      finding("the structure export returns a pattern longer than its arrays:",
              std::to_string(nnz) + " > " + std::to_string(cap));
    if (nvar != b_.nvar)
      finding("the structure export counts other variables than the host:",
              std::to_string(nvar) + " for " + std::to_string(b_.nvar));
    b_.pattern_done(a_, neq, nnz);
    return true;
  }
  finding("the structure export keeps asking for larger arrays", s_.name);
}

inline bool AxialRun::start(const FaultPlan& plan, char mode, std::uint32_t lrwk_want) {
  const fint liwk = a_.count_of<fint>("IWORK");
  const fint lrwk = length_of(lrwk_want, generous_rwork());
  fint* iwork = a_.get<fint>("IWORK", liwk);
  double* rwork = a_.get<double>("RWORK", lrwk);
  fint nerr = 0, ne = g_.ne, ncp = g_.np, nvpt = b_.nvpt, nglb = b_.nglb;
  Window w(mode == 'B' ? kStartB : kStartI, plan, false);
  t_.start(&mode, b_.x, &ne, &ncp, &nvpt, &nglb, &r_.ncomp, &r_.nrxn, &r_.nrev, &r_.next, &r_.nextcf, &r_.nexgrp,
           &r_.ntexp, &r_.nactcl, c_.THERMO, c_.GENOPT, c_.CFGOPT, c_.KINOPT, c_.RXNREC, c_.INTRPTR, c_.INTPPTR,
           c_.INTRIDX, c_.INTPIDX, c_.INTRCOEF, c_.INTPCOEF, c_.SPRPTR, c_.SPRRXN, c_.SPRPOS, c_.SPPPTR, c_.SPPRXN,
           c_.SPPPOS, c_.ORDPTR, c_.ORDIDX, c_.ORDEXP, c_.EXTRXN, c_.EXTNGR, c_.EXGPTR, c_.EXGIDX, c_.EXGMUL,
           c_.ACTPTR, c_.ACTLST, c_.USRCLS, c_.COMPTAB, c_.MWCOMP, c_.ATOMCNT, c_.FEED, c_.SPEC, c_.TREF, c_.RXNLNA,
           c_.RXNEA, c_.KEQCOF, c_.KEQMUL, c_.RXNTEXP, c_.USRINI1, c_.USRINI2, c_.unread, c_.KINRPAR, &r_.eps,
           c_.unread, c_.unread, b_.vidxtab, b_.gptr, b_.gidx, b_.sfptr, b_.sfidx, &liwk, iwork, &lrwk, rwork,
           &r_.lustd, &r_.luerr, &nerr, 1);
  w.close(a_, nerr);
  c_.check(mode == 'B' ? "start 'B'" : "the start's recompute");
  return nerr == 0;
}

inline void AxialRun::specify() {
  r_.x.assign(b_.x, b_.x + b_.nvar);
  r_.vidxtab.assign(b_.vidxtab, b_.vidxtab + t_.nvidx);
  r_.nvpt = b_.nvpt;
  r_.nglb = b_.nglb;
  r_.nvar = b_.nvar;
  const std::size_t m0 = messages_size();
  t_.specify(r_, g_.ne, g_.np);
  std::copy(r_.x.begin(), r_.x.end(), b_.x);
  static const bool show = std::getenv("KINRX_FUZZ_SHOW") != nullptr;
  if (show) {
    const std::string m = refhost::unit_buffer(kStd);
    std::fprintf(stderr, "-- the host's specifications: feed %g %g %g %g %g\n%s", b_.x[0], b_.x[1], b_.x[2], b_.x[3],
                 b_.x[4], m0 < m.size() ? m.substr(m0).c_str() : "");
  }
}

inline RxrOut AxialRun::request(const FaultPlan& plan, fint ireq, std::uint32_t liwk_want, std::uint32_t lrwk_want) {
  const fint liwk = length_of(liwk_want, a_.count_of<fint>("IWORK"));
  const fint lrwk = length_of(lrwk_want, generous_rwork());
  const RxrOut o = rxr_request(plan, a_, c_, b_, r_, ireq, liwk, lrwk);
  const std::string what = "request " + std::to_string(ireq);
  if (o.ireq != ireq) finding("the request word changed by", what + " to " + std::to_string(o.ireq));
  if (ireq == 2 || ireq == 7) {
    if (o.nvl != as_.nvl) finding("NVL other than NGLB + NVPT after", what + ": " + std::to_string(o.nvl));
    if ((g_.n0 != 1 || g_.n1 != 1) && o.nerr == 0)
      finding("collocation tables without nodes at both element ends are not refused by", what);
  }
  return o;
}

// One input of an axial target.
inline int axial_one_input(const AxialTarget& t, const std::uint8_t* data, std::size_t size) {
  install_hooks();
  static const std::vector<AxialSeed> seeds = axial_seeds(t);
  In in(data, size);
  const AxialSeed& seed = seeds[in.u8() % seeds.size()];
  const std::uint8_t flags = in.u8();
  const fint max_group = in.u8();
  const std::uint32_t liwk_s = in.u32(), lrwk_s = in.u32(), liwk_r = in.u32(), lrwk_r = in.u32(), cap = in.u32();
  const Grid grid = read_grid(in, (flags & 16) != 0, seed.seed->host->v());
  FaultPlan plan;
  plan.read(in, 8);

  reset_state(max_group);
  if (t.register_routines != nullptr) t.register_routines();
  observer().user_routines = t.user_routines;
  Stats* st = stats();
  if (st != nullptr) ++st->runs;

  Arena arena;
  {
    AxialRun run(t, seed, arena);
    // The host's order: request 1, layout, collocation tables, structure,
    // start values.
    run.request(plan, 1, kGenerous, kGenerous);
    run.layout();
    run.collocation(grid);
    const fint nvar = run.nvar();
    auto block_of = [&run](fint pos, fint& first, fint& len) { run.block_of(pos, first, len); };
    bool go = run.structure(plan, liwk_s, lrwk_s, cap) && run.start(plan, 'B', lrwk_s);
    if (go) {
      run.specify();
      In edits = in;
      if ((flags & 1) != 0) edit_vector(edits, run.x(), nvar, 32, block_of);
      const char letter = (flags & 2) != 0 ? "XR J"[flags >> 6] : 'I';
      go = run.start(plan, letter, lrwk_s);
      run.specify();
    }
    for (int round = 0; go && round < 2 && (round == 0 || in.left() > 0); ++round) {
      edit_vector(in, run.x(), nvar, 32, block_of);
      const bool finite = all_finite(run.x(), nvar);
      const fint reqs[3] = {2, 7, 5};
      for (int k = 0; k < 3; ++k) {
        if (k == 2 && (flags & 8) != 0) break;
        const RxrOut o = run.request(plan, reqs[k], liwk_r, lrwk_r);
        const Block& b = run.block();
        count_values(k, finite, o.nerr, k == 0 ? b.f : b.jacv, k == 0 ? b.neq : b.nnz);
      }
    }
    if (!go && st != nullptr) ++st->setup_stopped;
    count_messages(0);
  }
  arena.clear();
  refhost::unit_reset_all();
  return 0;
}

}  // namespace kinrx_fuzz::eval
