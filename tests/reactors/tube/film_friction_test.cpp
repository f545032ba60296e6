// The pellet film and the Colebrook friction factor against independent
// values, and their Jacobians against central differences.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/shared_state.h"
#include "reactors/tube/tube.h"
#include "reactors/tube/tube_cases.h"
#include "reactors/tube/tube_harness.h"

namespace {

using namespace kinrx_test;

// PFRFLM: F, T, P, h, v, T_s, eps, d_p, Re, Pr, phi, Nu, lambda, h_F, Q_R,
// q_F, L, A.
std::vector<double> film_values(double re, double pr) {
  return {98.0, 640.0, 290.0, -4.7e4, 21.0, 630.0, 0.42, 5.0e-3, re, pr, 1.1, 30.0, 0.15, 2.0e3, 1.0e4, 3.0e6, 12.0,
          7.8e-3};
}

TEST(TubeFilm, JacobianAgainstDifferences) {
  for (const char* units : {"SI", "ENGLISH"}) {
    UnitSetGuard guard(units);
    // Ordinary numbers, and Re and Pr inside the smoothing threshold.
    for (const auto& rp : {std::pair{120.0, 0.7}, std::pair{4e-5, 6e-5}, std::pair{-3e-5, 0.9}}) {
      for (fint p : {1, 3}) {
        GroupAtPoint gp;
        gp.fn = kinrx::PFRFLM;
        const Cfg cfg(41, 52, 2);
        gp.proto.cfgopt = cfg.view();
        gp.nloc = 18;
        gp.ncp = 2;
        gp.j = p == 1 ? 1 : 3;
        gp.p = p;
        FdOptions o = group_fd();
        o.step_floor = 1e-2;
        const std::string r = gp.check(element_of(film_values(rp.first, rp.second), 2), o);
        EXPECT_EQ(r, "") << units << " Re " << rp.first << " Pr " << rp.second << " point " << p << ":\n" << r;
      }
    }
  }
}

TEST(TubeFilm, StartValuesFollowTheFilmCorrelation) {
  // h_F = lambda·Nu/d_p with Nu = phi·(2 + 1.1·Re^0.6·Pr^0.3333), in SI host
  // units (kJ/h m2 K, kJ/h m K): 'I' gives it, and 'R' is zero there.
  std::vector<double> x = film_values(120.0, 0.7);
  const Cfg cfg(41, 52, 2);
  TubeGroup g;
  g.mode = 'I';
  g.cfgopt = cfg.view();
  g.x = kinrx::Vec<double>(x.data(), 18);
  kinrx::PFRFLM(g);
  const double nu = 1.1 * (2.0 + 1.1 * std::pow(120.0, 0.6) * std::pow(0.7, 0.3333));
  EXPECT_NEAR(x[11], nu, 1e-12 * nu);
  EXPECT_NEAR(x[13], 0.15 * nu / 5.0e-3, 1e-12 * x[13]);
  EXPECT_EQ(x[15], 0.0);
  EXPECT_EQ(x[5], x[1]);
  std::vector<double> xd(18, 0.0), c = test_ptcol(1), r(4, 1.0);
  xd[14] = 0.0;  // Q_R' = L·A·q_F = 0
  g.mode = 'R';
  g.ncp = 1;
  g.xd = kinrx::Vec<const double>(xd.data(), 18);
  g.res = kinrx::Vec<double>(r.data(), 4);
  kinrx::PFRFLM(g);
  for (double v : r) EXPECT_NEAR(v, 0.0, 1e-9);
}

// The root of the Colebrook residual by Newton's method on 'R' and 'J'.
double colebrook_root(double re, double rough) {
  double f = 0.0, res = 0.0, vals[4];
  fint n = 0;
  kinrx::FRCOLEBR('I', f, re, 1.0, rough, res, n, kinrx::Vec<double>(vals, 4));
  for (int it = 0; it < 50; ++it) {
    kinrx::FRCOLEBR('R', f, re, 1.0, rough, res, n, kinrx::Vec<double>(vals, 4));
    kinrx::FRCOLEBR('J', f, re, 1.0, rough, res, n, kinrx::Vec<double>(vals, 4));
    f -= res / vals[0];
  }
  return f;
}

TEST(TubeFriction, ColebrookFanningFactor) {
  // 0.004629 with the relation's constants at Re = 1e5, e/D = 1e-4 (the
  // exact Colebrook value is 0.004628), 0.004498 for a smooth pipe.
  EXPECT_NEAR(colebrook_root(1e5, 1e-4), 0.004629, 5e-7);
  EXPECT_NEAR(colebrook_root(1e5, 1e-4), 0.004628, 1e-3 * 0.004628);
  EXPECT_NEAR(colebrook_root(1e5, 0.0), 0.004498, 5e-7);
}

TEST(TubeFriction, ColebrookPartialsAlsoBelowTheLogarithmFloor) {
  // f, Re, D, e: rough and smooth pipes at moderate Reynolds numbers, and
  // smooth pipes above Re = 1.2e6 where the logarithm is smoothed.
  const std::vector<std::vector<double>> points = {
      {0.0046, 1e5, 0.1, 1e-5}, {0.0045, 1e5, 0.05, 0.0}, {0.0026, 2e6, 0.1, 0.0}, {0.0022, 5e6, 0.2, 1e-8}};
  for (const std::vector<double>& x : points) {
    auto res = [](const std::vector<double>& v) {
      double f = v[0], r = 0.0, vals[4];
      fint n = 0;
      kinrx::FRCOLEBR('R', f, v[1], v[2], v[3], r, n, kinrx::Vec<double>(vals, 4));
      return std::vector<double>{r};
    };
    double f = x[0], r = 0.0;
    std::vector<double> vals(4);
    fint n = 0;
    kinrx::FRCOLEBR('J', f, x[1], x[2], x[3], r, n, kinrx::Vec<double>(vals.data(), 4));
    EXPECT_EQ(n, 4);
    FdOptions o;
    o.step_floor = 1e-4;
    const FdResult fd = check_jacobian(x, {1, 1, 1, 1}, {1, 2, 3, 4}, vals, res, o);
    EXPECT_TRUE(fd.ok) << "Re " << x[1] << ":\n" << fd.report;
  }
}

}  // namespace
