// Test support: the kinetic rate block on the network of one configuration
// pass, end to end.
//
//   kinrx_test::CfgPass pass;  pass.cfg(text);  ASSERT_EQ(pass.run(), 0);
//   kinrx_test::KinBlock b(pass.v());        // copies CFGOPT, KINOPT, RXNREC:
//   b.kinopt[10 - 1] = 71;                   //   change words before 'S'
//   ASSERT_EQ(b.structure(), 0) << b.out();  // 'S', arrays grown on code 20
//   std::vector<double> x = b.start();       // gathered values at the feed, 'I'
//   kinrx_test::FdResult r = b.check(x);     // 'J' against central differences of 'R'
//   EXPECT_TRUE(r.ok) << r.report;
// or all of it at once: kinrx_test::check_kin_block(b).
//
// The state: the five stream scalars of the pass's feed (F, T, P, H, V), the
// component values in the stream basis (CFGOPT word 26) from the feed's mole
// fractions plus `comp_floor`, the surface temperature T + `surface_dt`,
// activities below 1, the kinetic parameters of the pass (TKREF, RXNLNA,
// RXNEA, RXNTEXP, KEQMUL, KEQCOF), coefficient and user variables near 1,
// the mean molecular weight and molar density of that composition, the
// scaling slots `s1`, `s2`.  The block's own variables get their start
// values from KININI.  check() compares every value that KINJAC places
// through the pattern with central differences of KINRES, every nonzero
// difference with a pattern entry, and the pattern for duplicates
// (support/fdcheck.h); rows are the block's rows 1..NSG, columns the
// gathered positions 1..NSF.  A user-kinetics configuration needs its user
// routines registered with the reference host's dispatcher first.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "config/kincfg_args.h"
#include "kinetics/basis.h"
#include "kinetics/kinblock.h"
#include "kinetics/kinoff.h"
#include "refhost/unittab.h"
#include "support/fdcheck.h"
#include "support/kinnet.h"

namespace kinrx_test {

struct KinBlockOptions {
  double comp_floor = 0.02;  // added to every feed mole fraction
  double surface_dt = 12.0;  // surface temperature minus T
  double s1 = 0.7, s2 = 0.35;
  double perturb = 0.02;  // relative random change of the gathered values before check()
  unsigned seed = 11;
  FdOptions fd = [] {
    FdOptions o;
    o.rel_step = 1e-6;
    o.step_floor = 1.0;
    o.rtol = 2e-6;
    o.atol = 1e-9;
    return o;
  }();
};

class KinBlock {
 public:
  using fint = kinrx::fint;
  static constexpr fint kStd = 71;
  static constexpr fint kErr = 72;

  explicit KinBlock(kinrx::KinCfg& v, KinBlockOptions o = {}) : cfg(v), opt(std::move(o)) {
    cfgopt.assign(v.CFGOPT.p, v.CFGOPT.p + v.CFGOPT.n);
    kinopt.assign(v.KINOPT.p, v.KINOPT.p + v.KINOPT.n);
    nrxn = *v.NRXN;
    rxnrec.assign(v.RXNREC.p, v.RXNREC.p + 24 * std::max<fint>(nrxn, 1));
    kinrpar.assign(v.KINRPAR.p, v.KINRPAR.p + 10);
    refhost::unit_attach_buffer(kStd);
    refhost::unit_attach_buffer(kErr);
  }

  // Words of the copies, 1-based as in the records.
  fint& rec(int w, fint r) { return rxnrec[static_cast<std::size_t>(24 * (r - 1) + (w - 1))]; }

  // The pass's network with the copies of the option words, records and
  // unit conversions in place of the pass's own.
  kinrx::KinNet net() const {
    using namespace kinrx;
    KinNet m = kin_net_of(cfg);
    const fint nj = std::max<fint>(nrxn, 1);
    m.cfgopt = Vec<const fint>(cfgopt.data(), static_cast<fint>(cfgopt.size()));
    m.kinopt = Vec<const fint>(kinopt.data(), static_cast<fint>(kinopt.size()));
    m.rxnrec = Mat<const fint>(rxnrec.data(), 24, nj);
    m.ntexp = ntexp_of(m.rxnrec, nrxn);
    m.kinrpar = Vec<const freal>(kinrpar.data(), 10);
    return m;
  }

  // 'S' with arrays grown on code 20 (or 10); returns NERR of the last call.
  fint structure() {
    using namespace kinrx;
    const KinNet m = net();
    const KinWork w = KINWORK(m, 'S', 0);
    fint cap = 64, liwk = std::max<fint>(w.liwk, 64), lrwk = std::max<fint>(w.lrwk, 16);
    KinNeed grow;
    fint nerr = 0;
    for (int round = 0; round < 4; ++round) {
      const auto sz = [](fint n) { return static_cast<std::size_t>(std::max<fint>(n, 0)); };
      row.assign(sz(std::max(cap, grow.pattern)), 0);
      col.assign(row.size(), 0);
      sa.assign(sz(std::max(cap, grow.chain)), 0);
      sb.assign(sa.size(), 0);
      sc.assign(sz(std::max(cap, grow.map)), 0);
      sd.assign(sc.size(), 0);
      se.assign(sz(std::max(cap, grow.se)), 0);
      sf.assign(sz(std::max(cap, grow.sf)), 0);
      sg.assign(sz(std::max(cap, grow.sg)), 0);
      liwk = std::max(liwk, grow.liwk);
      lrwk = std::max(lrwk, grow.lrwk);
      iwork.assign(sz(liwk), 0);
      rwork.assign(sz(lrwk), 0.0);
      side = KinSide{};
      side.saidx = vi(sa);
      side.sbidx = vi(sb);
      side.scidx = vi(sc);
      side.sdidx = vi(sd);
      side.seidx = vi(se);
      side.sfidx = vi(sf);
      side.sgidx = vi(sg);
      nerr = 0;
      result = KINSTR(m, nnz, vi(row), vi(col), side, liwk, vi(iwork), lrwk, vr(rwork), kStd, kErr, nerr);
      ++calls;
      if (result.code != KIN_SHORT_LISTS && result.code != KIN_SHORT_WORK) break;
      grow = result.need;
      if (result.code == KIN_SHORT_WORK) refhost::unit_attach_buffer(kStd);
    }
    row.resize(static_cast<std::size_t>(std::max<fint>(nnz, 0)));
    col.resize(row.size());
    return nerr;
  }

  fint nsf() const { return side.nsf; }
  fint nsg() const { return side.nsg; }
  fint nv() const { return result.need.se + result.need.sf; }
  kinrx::KinSideIn side_in() const { return kinrx::kin_side_in(side); }

  // The full local vector at the pass's feed (positions 1..NV at [0..]).
  std::vector<double> local_state() const;
  // X(k) = V(SFIDX(k)).
  std::vector<double> gather(const std::vector<double>& v) const {
    std::vector<double> x(static_cast<std::size_t>(side.nsf));
    for (fint k = 1; k <= side.nsf; ++k)
      x[static_cast<std::size_t>(k - 1)] = v[static_cast<std::size_t>(side.sfidx(k) - 1)];
    return x;
  }

  fint ini(std::vector<double>& x) {
    using namespace kinrx;
    const KinNet m = net();
    prepare_work('I');
    fint nerr = 0;
    KININI(Vec<freal>(x.data(), static_cast<fint>(x.size())), m, side_in(), static_cast<fint>(iwork.size()), vi(iwork),
           static_cast<fint>(rwork.size()), vr(rwork), kStd, kErr, nerr);
    return nerr;
  }
  // Gathered values at the feed with the block's start values.
  std::vector<double> start() {
    std::vector<double> x = gather(local_state());
    last_nerr = ini(x);
    return x;
  }

  std::vector<double> res(const std::vector<double>& x, fint* nerr_out = nullptr) {
    using namespace kinrx;
    const KinNet m = net();
    prepare_work('R');
    std::vector<double> f(static_cast<std::size_t>(side.nsg), -7.0);
    fint nres = side.nsg, nerr = 0;
    KINRES(Vec<const freal>(x.data(), static_cast<fint>(x.size())), m, side_in(), nres, vr(f),
           static_cast<fint>(iwork.size()), vi(iwork), static_cast<fint>(rwork.size()), vr(rwork), kStd, kErr, nerr);
    if (nerr_out) *nerr_out = nerr;
    f.resize(static_cast<std::size_t>(nres));
    return f;
  }
  std::vector<double> jac(const std::vector<double>& x, fint* nerr_out = nullptr) {
    using namespace kinrx;
    const KinNet m = net();
    prepare_work('J');
    std::vector<double> j(static_cast<std::size_t>(nnz), -7.0);
    fint n = nnz, nerr = 0;
    KINJAC(Vec<const freal>(x.data(), static_cast<fint>(x.size())), m, n, side_in(), vr(j),
           static_cast<fint>(iwork.size()), vi(iwork), static_cast<fint>(rwork.size()), vr(rwork), kStd, kErr, nerr);
    if (nerr_out) *nerr_out = nerr;
    return j;
  }

  // x with every value changed by up to `perturb` of itself (seeded).
  std::vector<double> perturbed(std::vector<double> x) const {
    std::mt19937 rng(opt.seed);
    std::uniform_real_distribution<double> u(-opt.perturb, opt.perturb);
    for (double& v : x) v *= 1.0 + u(rng);
    return x;
  }

  FdResult check(const std::vector<double>& x) {
    fint nerr = 0;
    const std::vector<double> j = jac(x, &nerr);
    if (nerr != 0) {
      FdResult r;
      r.ok = false;
      r.report = "KINJAC failed: " + out();
      return r;
    }
    FdOptions fd = opt.fd;
    fd.column_scale = column_scales(x);
    fd.row_scale = row_scales(x);
    fd.noise = 16.0;
    return check_jacobian(
        x, row, col, j, [this](const std::vector<double>& y) { return res(y); }, fd);
  }

  // Step floors of the gathered columns at x (support/fdcheck.h): the
  // equilibrium coefficient of 1/T^w acts divided by T^w and is stepped by
  // that power of T; rate and equilibrium constants span many decades and
  // are stepped relative to their own values; component values and
  // concentrations by the largest of their block (small ones are stepped
  // as the large ones are, not by 1).
  std::vector<double> column_scales(const std::vector<double>& x) const {
    using namespace kinrx;
    const KinNet m = net();
    fint koff[27];
    KINOFF(m.ncomp, m.nrxn, m.nrev, m.nextcf, m.ntexp, m.nactcl, m.cfgopt, m.kinopt, m.usrcls, Vec<fint>(koff, 27));
    const auto in = [&](fint p, int e) {
      return p >= koff[e - 1] && p < koff[e - 1] + (e == 2 || e == 14 ? m.ncomp : 0);
    };
    double top2 = 0.0, top14 = 0.0;
    for (fint k = 1; k <= side.nsf; ++k) {
      const fint p = side.sfidx(k);
      const double a = std::fabs(x[static_cast<std::size_t>(k - 1)]);
      if (in(p, 2)) top2 = std::max(top2, a);
      if (in(p, 14)) top14 = std::max(top14, a);
    }
    const double t = local_state()[1] * m.kinrpar(3) + m.kinrpar(8);
    std::vector<double> scale(static_cast<std::size_t>(side.nsf), 0.0);
    for (fint k = 1; k <= side.nsf; ++k) {
      const fint p = side.sfidx(k);
      double& s = scale[static_cast<std::size_t>(k - 1)];
      if (p >= koff[9] && p < koff[10])
        s = std::pow(t, static_cast<double>((p - koff[9]) % 4));
      else if (p >= koff[14] && p < koff[16])
        s = 1e-300;
      else if (in(p, 2))
        s = top2;
      else if (in(p, 14))
        s = top14;
    }
    return scale;
  }

  // Magnitude of the terms of each row at x: a row of the block is its
  // computed value minus its variable, so the variable's size (a user
  // equation row: its residual's).
  std::vector<double> row_scales(const std::vector<double>& x) {
    const std::vector<double> f = res(x);
    std::vector<double> scale(f.size(), 0.0);
    for (fint r = 1; r <= side.nsg && static_cast<std::size_t>(r) <= f.size(); ++r) {
      double s = std::fabs(f[static_cast<std::size_t>(r - 1)]);
      const fint p = side.sgidx(r);
      for (fint k = 1; k <= side.nsf; ++k)
        if (side.sfidx(k) == p) s = std::max(s, std::fabs(x[static_cast<std::size_t>(k - 1)]));
      scale[static_cast<std::size_t>(r - 1)] = s;
    }
    return scale;
  }

  std::string out() const { return refhost::unit_buffer(kStd); }

  kinrx::KinCfg& cfg;
  KinBlockOptions opt;
  fint nrxn = 0;
  std::vector<fint> cfgopt, kinopt, rxnrec;
  std::vector<double> kinrpar;
  // Results of 'S'.
  kinrx::KinStrResult result;
  fint nnz = 0;
  int calls = 0;
  std::vector<std::int64_t> row, col;
  std::vector<fint> sa, sb, sc, sd, se, sf, sg;
  kinrx::KinSide side;
  std::vector<fint> iwork;
  std::vector<double> rwork;
  fint last_nerr = 0;

 private:
  static kinrx::Vec<fint> vi(std::vector<fint>& v) { return {v.data(), static_cast<fint>(v.size())}; }
  static kinrx::Vec<double> vr(std::vector<double>& v) { return {v.data(), static_cast<fint>(v.size())}; }
  void prepare_work(char mode) {
    const kinrx::KinWork w = kinrx::KINWORK(net(), mode, side.sgrpw);
    if (static_cast<fint>(iwork.size()) < w.liwk) iwork.assign(static_cast<std::size_t>(w.liwk), 0);
    if (static_cast<fint>(rwork.size()) < w.lrwk) rwork.assign(static_cast<std::size_t>(w.lrwk), 0.0);
  }
};

inline std::vector<double> KinBlock::local_state() const {
  using namespace kinrx;
  KinCfg& v = cfg;
  const KinNet m = net();
  fint koff[27];
  KINOFF(m.ncomp, m.nrxn, m.nrev, m.nextcf, m.ntexp, m.nactcl, m.cfgopt, m.kinopt, m.usrcls, Vec<fint>(koff, 27));
  const auto K = [&](int e) { return koff[e - 1]; };
  std::vector<double> s(static_cast<std::size_t>(K(27) - 1), 0.0);
  const auto at = [&](fint p) -> double& { return s[static_cast<std::size_t>(p - 1)]; };
  const auto given = [](double x, double d) { return x == -9999.0 ? d : x; };
  const double F = given(v.FEEDSPEC(1), 100.0), T = given(v.FEEDSPEC(2), 700.0), P = given(v.FEEDSPEC(3), 500.0);
  const double H = given(v.FEEDSPEC(4), -1.0e4), Vm = given(v.FEEDSPEC(5), 20.0);
  at(1) = F;
  at(2) = T;
  at(3) = P;
  at(4) = H;
  at(5) = Vm;
  std::vector<double> x(static_cast<std::size_t>(m.ncomp));
  double sx = 0.0, sxm = 0.0;
  for (fint i = 1; i <= m.ncomp; ++i) {
    const double xi = std::max(0.0, given(v.FEEDSPEC(5 + i), 0.0)) + opt.comp_floor;
    x[static_cast<std::size_t>(i - 1)] = xi;
    sx += xi;
    sxm += xi * v.MWCOMP(i);
  }
  const double M = sxm / sx;
  const double C = 1.0 / Vm;
  for (fint i = 1; i <= m.ncomp; ++i) {
    double y = 0, a, b, c, d, e;
    MFBAS('R', m.cfgopt(26), v.MWCOMP(i), x[static_cast<std::size_t>(i - 1)], F, P, C, M, y, a, b, c, d, e, 0);
    at(K(2) + i - 1) = y;
  }
  if (m.cfgopt(14) == 2) at(K(3)) = T + opt.surface_dt;
  for (fint c = 0; c <= m.nactcl; ++c) at(K(4) + c) = 0.95 - 0.04 * static_cast<double>(c);
  if (m.kinopt(13) == 132) at(K(5)) = *v.TKREF;
  for (fint j = 1; j <= m.nrxn; ++j) {
    at(K(6) + j - 1) = v.RXNLNA(j);
    at(K(7) + j - 1) = v.RXNEA(j);
  }
  for (fint t = 1; t <= m.ntexp; ++t) at(K(8) + t - 1) = v.RXNTEXP(t);
  for (fint q = 1; q <= m.nrev; ++q) {
    at(K(9) + q - 1) = v.KEQMUL(q);
    for (fint w = 1; w <= 4; ++w) at(K(10) + 4 * (q - 1) + w - 1) = v.KEQCOF(w, q);
  }
  for (fint k = 1; k <= m.nextcf; ++k) at(K(11) + k - 1) = 0.8 + 0.1 * static_cast<double>(k % 5);
  at(K(12)) = M;
  at(K(13)) = C;
  for (fint p = K(19); p < K(25); ++p) at(p) = 0.6 + 0.05 * static_cast<double>(p % 7);
  if (m.cfgopt(30) == 1) {
    at(K(25)) = opt.s1;
    at(K(26)) = opt.s2;
  }
  return s;
}

// 'S', the start values, then 'J' against central differences of 'R' at
// the perturbed start.  Structure failures are reported as failed checks.
inline FdResult check_kin_block(KinBlock& b) {
  FdResult r;
  const kinrx::fint e = b.structure();
  if (e != 0) {
    r.ok = false;
    r.report = "KINSTR failed with " + std::to_string(e) + ": " + b.out();
    return r;
  }
  std::vector<double> x = b.start();
  if (b.last_nerr != 0) {
    r.ok = false;
    r.report = "KININI failed: " + b.out();
    return r;
  }
  return b.check(b.perturbed(x));
}

}  // namespace kinrx_test
