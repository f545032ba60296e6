// The free-water flash Jacobian: the same values as the host's flash
// Jacobian in every phase state, central differences of the host's flash
// residuals on both sides of the phase switch, the phase states of the
// Newton test, the counts, and the configuration check.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/shared_state.h"
#include "reactors/trickle/flash.h"
#include "refhost/faults.h"
#include "refhost/flash_point.h"
#include "refhost/unittab.h"

namespace {

using flash_test::HostFlash;

constexpr double kAtm = 101.325;

using Flwatvf = flash_test::StampedProps;

// Inputs of one call with the equilibrium ratios given directly (liquid
// values K, vapour values 1) and derivative blocks of made-up numbers.
struct Direct {
  hint n;
  std::vector<double> z, y, a, x, b, wl, wv, dvl, dvv, dhl, dhv, dwl, dwv;
  double f = 3.0, t = 400.0, p = 200.0, h = -1e4, v = 2.0, beta, fv = 1.0, tv = 400.0, pv = 200.0, hv = 5e3,
         vv = 16.0, sv = 0.01, fl = 2.0, tl = 400.0, pl = 200.0, hl = -3e4, vl = 0.1, sl = -0.02;
  Direct(std::vector<double> zz, std::vector<double> k, double bb) : n(static_cast<hint>(zz.size())), z(zz), beta(bb) {
    const std::size_t nn = z.size(), g = nn + 2;
    wl = k;
    wv.assign(nn, 1.0);
    for (std::size_t i = 0; i < nn; ++i) {
      y.push_back(0.3 + 0.1 * static_cast<double>(i));
      x.push_back(0.2 + 0.05 * static_cast<double>(i));
      a.push_back(1.0 + 0.01 * static_cast<double>(i));
      b.push_back(k[i] * (1.0 + 0.02 * static_cast<double>(i)));
    }
    auto blocks = [&](std::size_t count, double seed) {
      std::vector<double> d(count * g);
      for (std::size_t k2 = 0; k2 < d.size(); ++k2) d[k2] = seed * std::sin(1.0 + static_cast<double>(k2));
      return d;
    };
    dvl = blocks(1, 0.1);
    dvv = blocks(1, 0.2);
    dhl = blocks(1, 30.0);
    dhv = blocks(1, 40.0);
    dwl = blocks(nn, 0.5);
    dwv = blocks(nn, 0.6);
  }
  // Calls fn with the trickle bed's counters; returns the values.
  std::vector<double> call(HostFlash::JacFn fn, hint& nval, hint& nrow, hint& ierr) {
    std::vector<double> jac(static_cast<std::size_t>(2 * n * n + 20 * n + 40), -99.0);
    const hint rowh = 1, rowv = 2, offh = 0, offv = 4, t1 = -1;
    hint s0 = 0;
    double s = 0.0, c = 1.0;
    nval = 8;
    nrow = 3;
    ierr = 0;
    fn(&n, &s0, &n, &s0, &rowh, &offh, &rowv, &offv, &nrow, &t1, &t1, &s0, jac.data(), &s0, &nval, &f, &t, &p, &h, &v,
       z.data(), &beta, &fv, &tv, &pv, &hv, &vv, y.data(), &sv, a.data(), &fl, &tl, &pl, &hl, &vl, x.data(), &sl,
       b.data(), &s, &s, &s, &s, &s, &s, &s, &s, &s, &vl, dvl.data(), &vv, dvv.data(), &hl, dhl.data(), &hv,
       dhv.data(), wl.data(), dwl.data(), wv.data(), dwv.data(), &s, &s, &s, &s, &s, &s, &s0, &s0, &c, &c, &s0,
       &ierr);
    return jac;
  }
};

// Values of the vapour-phase word row (1, d/dbeta, then -1 per component):
// after the 8 mixing values, 13 + 2n of the vapour stream rows and 4n of
// the equilibrium rows.
std::vector<double> vapour_word(const std::vector<double>& jac, hint n) {
  const std::size_t k = static_cast<std::size_t>(8 + 13 + 6 * n);
  return std::vector<double>(jac.begin() + static_cast<std::ptrdiff_t>(k),
                             jac.begin() + static_cast<std::ptrdiff_t>(k + static_cast<std::size_t>(n) + 2));
}

TEST_F(Flwatvf, PhaseStatesOfTheNewtonTestAndCounts) {
  struct Case {
    std::vector<double> z, k;
    double beta;
    double be, phi;  // expected effective fraction and factor
    double dword;    // vapour-word value of beta
  } cases[] = {
      {{0.2, 0.3, 0.5}, {2.0, 0.5, 0.9}, -0.03, 0.0, 0.0, 1.0},  // all liquid
      {{0.2, 0.3, 0.5}, {2.0, 3.0, 1.5}, 1.02, 1.0, 0.0, 0.0},   // all vapour
      {{0.2, 0.3, 0.5}, {2.0, 3.0, 1.5}, 0.4, 0.4, 1.0, 0.0},    // two-phase, beta' not above 1
      {{0.2, 0.3, 0.5}, {2.0, 3.0, 1.5}, -0.5, -0.5, 1.0, 0.0},  // two-phase below 0
      {{0.6, 0.4}, {2.0, 0.3}, 0.5, 0.5, 1.0, 0.0},
  };
  for (const Case& c : cases) {
    Direct d(c.z, c.k, c.beta);
    hint nval = 0, nrow = 0, ierr = 0;
    const std::vector<double> jac = d.call(&kinrx::FLWATVF, nval, nrow, ierr);
    const std::string what = "beta " + std::to_string(c.beta) + ", " + std::to_string(d.n) + " components";
    EXPECT_EQ(ierr, 0) << what;
    EXPECT_EQ(nval, d.n == 3 ? 118 : 88) << what;
    EXPECT_EQ(nrow, 3 + 4 * d.n + 12) << what;
    EXPECT_EQ(jac[0], 1.0);
    EXPECT_NEAR(jac[1], c.phi * (d.hl - d.hv), 1e-9) << what;
    EXPECT_EQ(jac[2], -c.be) << what;
    EXPECT_EQ(jac[3], c.be - 1.0) << what;
    std::vector<double> word = {1.0, c.dword};
    word.insert(word.end(), static_cast<std::size_t>(d.n), -1.0);
    EXPECT_EQ(vapour_word(jac, d.n), word) << what;
    // The host's flash Jacobian writes the same values.
    hint hval = 0, hrow = 0, herr = 0;
    EXPECT_EQ(d.call(&QVM_FLASHJAC, hval, hrow, herr), jac) << what;
    EXPECT_EQ(hval, nval);
  }
}

// At flash points of the host in each state, and on both sides of the
// bubble and the dew point, the values match central differences of the
// host's flash residuals and equal the host's own Jacobian values.
TEST_F(Flwatvf, MatchesTheHostsResidualsAcrossThePhaseSwitch) {
  HostFlash fl({"C6H6", "C7H8", "C8H10"});
  const std::size_t be = static_cast<std::size_t>(fl.L.beta() - 1);
  struct Point {
    double t, beta;  // beta NaN: as the start values leave it
  } points[] = {{365.0, std::nan("")}, {340.0, std::nan("")}, {420.0, std::nan("")},
                {340.0, -1e-3},        {340.0, 1e-3},         {420.0, 1.0 - 1e-3}, {420.0, 1.0 + 1e-3}};
  for (const Point& pt : points) {
    std::vector<double> u = fl.ini(4.0, pt.t, kAtm, {0.3, 0.3, 0.4});
    if (std::isfinite(pt.beta)) u[be] = pt.beta;
    const std::string what = std::to_string(pt.t) + " K, vapour fraction " + std::to_string(u[be]);
    fl.jacfn = &kinrx::FLWATVF;
    const auto res = fl.fd(u);
    EXPECT_TRUE(res.ok) << what << "\n" << res.report;
    const std::vector<double> jac = fl.jacobian(u);
    fl.jacfn = &QVM_FLASHJAC;
    EXPECT_EQ(fl.jacobian(u), jac) << what;
  }
}

TEST_F(Flwatvf, WithoutTheConfigurationStampWritesNothingAndSaysSo) {
  kinrx::KINSTAMP[1] = 0;
  Direct d({0.5, 0.5}, {2.0, 0.5}, 0.5);
  hint nval = 0, nrow = 0, ierr = 0;
  const std::vector<double> jac = d.call(&kinrx::FLWATVF, nval, nrow, ierr);
  EXPECT_EQ(jac, std::vector<double>(jac.size(), -99.0));
  EXPECT_EQ(nval, 8);
  EXPECT_EQ(nrow, 3);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(std_text(), " flash Jacobian not evaluated: no configuration has been read\n");
}

}  // namespace
