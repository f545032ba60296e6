// The tube wall against independent values: the heat-flux polynomial's
// profile, the radiant wall's temperature drop against the series
// resistances of wall, coke and inside film, and the radiant wall's start
// values as a consistent state.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "reactors/tube/tube.h"
#include "reactors/tube/tube_cases.h"
#include "reactors/tube/tube_harness.h"

namespace {

using namespace kinrx_test;

std::vector<double> residuals_of(TubeGroupFn fn, const Cfg& cfg, std::vector<double>& x, fint p = 1,
                                 std::vector<double> xd = {}) {
  std::vector<double> r(16, 0.0), c = test_ptcol(1);
  if (xd.empty()) xd.assign(x.size(), 0.0);
  TubeGroup g;
  g.mode = 'R';
  g.cfgopt = cfg.view();
  g.ncp = 1;
  g.j = 2;
  g.p = p;
  g.x = kinrx::Vec<double>(x.data(), static_cast<fint>(x.size()));
  g.xd = kinrx::Vec<const double>(xd.data(), static_cast<fint>(xd.size()));
  g.ptcol = kinrx::Vec<const double>(c.data(), 2);
  g.res = kinrx::Vec<double>(r.data(), 16);
  fn(g);
  r.resize(static_cast<std::size_t>(g.rows));
  return r;
}

TEST(TubeWall, PolynomialReproducesItsProfile) {
  const double c[7] = {80.0, 0.1, 30.0, 1.5, -0.7, 0.4, -0.2};
  for (fint heat : {41, 42}) {
    for (double z : {0.0, 0.3, 1.0}) {
      std::vector<double> x = poly_values();
      x[0] = z;
      for (int k = 0; k < 7; ++k) x[12 + k] = c[k];
      const double u = z + c[1];
      const double prof = c[2] + c[0] * u * (c[3] + c[4] * u + c[5] * u * u + c[6] * u * u * u);
      if (heat == 41)
        x[11] = prof;  // the flux
      else
        x[7] = x[2] + prof;  // the temperature rise over the feed
      const std::vector<double> r = residuals_of(kinrx::TUBPOLY, Cfg(heat, 52), x);
      ASSERT_EQ(r.size(), 1u);
      EXPECT_NEAR(r[0], 0.0, 1e-12 * std::fabs(prof)) << "heat " << heat << " z " << z;
    }
  }
}

// The root of a residual that is linear in one variable.
template <class F>
double linear_root(F f, double x0) {
  const double x1 = x0 + 1.0;
  const double f0 = f(x0), f1 = f(x1);
  return x0 - f0 / (f1 - f0);
}

TEST(TubeWall, RadiantWallDropIsTheSeriesResistance) {
  struct Setting {
    const char* units;
    double (*tk)(double);
  };
  const Setting settings[] = {{"SI", [](double t) { return t; }},
                              {"ENGLISH", [](double t) { return t * 1.8 - 459.67; }}};
  for (const Setting& s : settings) {
    UnitSetGuard guard(s.units);
    for (double delta : {0.0, 0.004}) {
      std::vector<double> x = wall_values(s.tk, delta);
      const double Do = x[1], D = x[2], T = x[4], q = x[8], hi = x[9], kw = x[24], kc = x[25];
      const Cfg cfg(43, 51);
      // T_cs from row 12, T_wi from row 11, T_wo from row 10.
      auto row = [&](int k, int pos) {
        return [&, k, pos](double t) {
          x[pos] = t;
          return residuals_of(kinrx::RADWALL, cfg, x)[k - 1];
        };
      };
      x[38] = linear_root(row(12, 38), T);
      x[37] = linear_root(row(11, 37), x[38]);
      x[36] = linear_root(row(10, 36), x[37]);
      const double Dc = D - 2.0 * delta;
      const double drop =
          q * Do * (std::log(Do / D) / (2.0 * kw) + std::log(D / Dc) / (2.0 * kc) + 1.0 / (hi * Dc));
      EXPECT_NEAR(x[36] - T, drop, 1e-10 * drop) << s.units << " coke " << delta;
    }
  }
}

TEST(TubeWall, RadiantStartValuesAreAConsistentState) {
  for (const char* units : {"SI", "ENGLISH"}) {
    UnitSetGuard guard(units);
    std::vector<double> x = wall_values([](double t) { return t; }, 0.003);
    x.push_back(0.0);  // the group reports 40 positions
    TubeGroup g;
    g.mode = 'I';
    const Cfg cfg(43, 52);
    g.cfgopt = cfg.view();
    g.x = kinrx::Vec<double>(x.data(), 40);
    kinrx::RADWALL(g);
    const double T = x[4];
    for (int pos : {26, 36, 37, 38}) EXPECT_DOUBLE_EQ(x[pos], T) << units << " position " << pos + 1;
    for (int pos : {8, 33, 34}) EXPECT_NEAR(x[pos], 0.0, 1e-9) << units << " position " << pos + 1;
    EXPECT_DOUBLE_EQ(x[35], 0.003);  // the coke thickness keeps its value
    const double ft = std::string(units) == "ENGLISH" ? 0.3048 : 1.0;
    EXPECT_NEAR(x[19], 0.25 / ft, 1e-12);
    for (double r : residuals_of(kinrx::RADWALL, cfg, x)) EXPECT_NEAR(r, 0.0, 1e-9) << units;
  }
}

}  // namespace

namespace {

TEST(TubeWall, RadiantExchangeIsStatedInKcal) {
  // Row 8 in SI host units (kJ/h m2): pi·Do·q_r/4.184 against
  // 4.8783·e1·e2·s·((T_g/100)^4 - (T_ff/100)^4), the constant in kcal/h m2 K4.
  std::vector<double> x = wall_values([](double t) { return t; }, 0.0);
  const double r8 = residuals_of(kinrx::RADWALL, Cfg(43, 52), x)[7];
  const double Do = x[1], qr = x[33], e1 = x[17], e2 = x[18], s = x[19];
  const double expect = 3.1415926 * Do * qr / 4.184 - 4.8783 * e1 * e2 * s * (x[28] - x[32]);
  EXPECT_NEAR(r8, expect, 1e-12 * std::fabs(3.1415926 * Do * qr / 4.184));
}

}  // namespace
