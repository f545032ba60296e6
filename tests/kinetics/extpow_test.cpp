// Smoothed power and logarithm exports.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "kinetics/extpow.h"

using namespace kinrx;

namespace {

constexpr fint T = kTrue;
constexpr fint F = kFalse;
constexpr double E = 1.0e-4;

enum Fn { STD, ADV, STD1, ADV1 };

struct Out {
  double y = -111.0, dydx = -222.0, dyda = -333.0;
};

Out call(Fn fn, double x, double a, double eps = E, fint ld = T) {
  Out o;
  switch (fn) {
    case STD: QVX_EXTPOW(&x, &a, &o.y, &o.dydx, &o.dyda, &eps, &ld); break;
    case ADV: QVX_EXTPOWA(&x, &a, &o.y, &o.dydx, &o.dyda, &eps, &ld); break;
    case STD1: QVX_EXTPOW1(&x, &a, &o.y, &o.dydx, &eps, &ld); break;
    case ADV1: QVX_EXTPOW1A(&x, &a, &o.y, &o.dydx, &eps, &ld); break;
  }
  return o;
}

bool near(double a, double b, double rel = 1e-12) { return std::fabs(a - b) <= rel * std::max(1.0, std::fabs(b)); }

}  // namespace

// The edge cases of the functions' definition, each against a hand value.
TEST(SmoothedPower, EdgeCasesAgainstHandValues) {
  const double l3 = std::log(3.0);
  const double nan = std::nan("");
  struct Case {
    const char* what;
    Fn fn;
    double x, a;
    double y, dydx, dyda;  // NaN: not checked
  } cases[] = {
      {"odd extension, A = 2", STD, -3.0, 2.0, -9.0, 6.0, -9.0 * l3},
      {"odd extension, advanced", ADV, -3.0, 2.0, -9.0, 6.0, -9.0 * l3},
      {"X = 0, A = 1", STD, 0.0, 1.0, 0.0, 1.0, 0.0},
      {"X = 0, A = 2", STD, 0.0, 2.0, 0.0, 0.0, 0.0},
      {"X = 0, A = 1.5 (slope 0 by definition)", STD, 0.0, 1.5, 0.0, 0.0, 0.0},
      {"X = 0, A = 0.5: c1", STD, 0.0, 0.5, 0.0, 150.0, 0.0},
      {"X = 0, A = 0.5 advanced: c1", ADV, 0.0, 0.5, 0.0, 150.0, 0.0},
      {"X = E, A = 0.5 takes the patch", STD, E, 0.5, std::sqrt(E), 0.5 / std::sqrt(E), std::sqrt(E) * std::log(E)},
      {"X = -E, A = 0.5", STD, -E, 0.5, -std::sqrt(E), 0.5 / std::sqrt(E), -std::sqrt(E) * std::log(E)},
      {"inside the patch: dy/da = y ln E", STD, 0.5 * E, 0.5, 0.5 * E * ((-0.5 / E / std::sqrt(E)) * 0.5 * E + 1.5 / std::sqrt(E)),
       nan, 0.5 * E * ((-0.5 / E / std::sqrt(E)) * 0.5 * E + 1.5 / std::sqrt(E)) * std::log(E)},
      {"A = -1, X = 0 advanced: linear extension", ADV, 0.0, -1.0, 2.0 / E, -1.0 / (E * E),
       (1.0 / (E * E) + (-1.0 / (E * E)) * std::log(E)) * (0.0 - E) + std::log(E) / E},
      {"A = -1, X = 0 standard: odd patch", STD, 0.0, -1.0, 0.0, nan, 0.0},
      {"A = 0 standard below -E", STD, -1.0, 0.0, -1.0, 0.0, 0.0},
      {"A = 0 advanced below E", ADV, -1.0, 0.0, 1.0, 0.0, -(1.0 + E) / E + std::log(E)},
      {"A = 0.5, X = 4", STD, 4.0, 0.5, 2.0, 0.25, 2.0 * std::log(4.0)},
      {"A = 0.5, X = -4", ADV, -4.0, 0.5, -2.0, 0.25, -2.0 * std::log(4.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Out o = call(c.fn, c.x, c.a);
    EXPECT_TRUE(near(o.y, c.y)) << o.y << " vs " << c.y;
    if (!std::isnan(c.dydx)) {
      EXPECT_TRUE(near(o.dydx, c.dydx)) << o.dydx << " vs " << c.dydx;
    }
    if (!std::isnan(c.dyda)) {
      EXPECT_TRUE(near(o.dyda, c.dyda)) << o.dyda << " vs " << c.dyda;
    }
    // The variants without the exponent derivative give the same Y and DYDX.
    const Out o1 = call(c.fn == STD ? STD1 : ADV1, c.x, c.a);
    EXPECT_EQ(o1.y, o.y);
    EXPECT_EQ(o1.dydx, o.dydx);
    EXPECT_EQ(o1.dyda, -333.0);
  }
  // The standard and advanced forms agree for every positive exponent.
  for (double a : {0.3, 0.5, 1.0, 1.5, 2.0})
    for (double x : {-1.0, -E, -0.3 * E, 0.0, 0.7 * E, E, 2.0}) {
      const Out s = call(STD, x, a), v = call(ADV, x, a);
      EXPECT_EQ(s.y, v.y);
      EXPECT_EQ(s.dydx, v.dydx);
      EXPECT_EQ(s.dyda, v.dyda);
    }
}

TEST(SmoothedPower, DerivativeFlagFalseWritesOnlyY) {
  for (Fn fn : {STD, ADV, STD1, ADV1}) {
    const Out o = call(fn, 2.0, 0.5, E, F);
    EXPECT_DOUBLE_EQ(o.y, std::sqrt(2.0));
    EXPECT_EQ(o.dydx, -222.0);
    EXPECT_EQ(o.dyda, -333.0);
    // Only the lowest bit counts: 2 is false, 3 true.
    EXPECT_EQ(call(fn, 2.0, 0.5, E, 2).dydx, -222.0);
    EXPECT_NE(call(fn, 2.0, 0.5, E, 3).dydx, -222.0);
  }
}

// dy/dx against central differences wherever the function is smooth, and
// dy/da outside the patch (inside it the text defines dy/da = y ln E).
TEST(SmoothedPower, SlopesMatchCentralDifferences) {
  for (Fn fn : {STD, ADV})
    for (double a : {-1.5, -1.0, -0.5, 0.0, 0.3, 0.5, 0.999, 1.0, 1.5, 2.0, 3.0})
      for (double x : {-2.0, -3.0 * E, -0.5 * E, 0.0, 0.25 * E, 0.9 * E, 1.5 * E, 0.7, 3.0}) {
        if (x == 0.0 && a > 1.0 && a < 2.0) continue;  // the slope is 0 by definition there
        SCOPED_TRACE(std::string(fn == STD ? "standard" : "advanced") + " a=" + std::to_string(a) +
                     " x=" + std::to_string(x));
        const Out o = call(fn, x, a);
        const double h = 1e-6 * std::max(std::fabs(x), 1e-3 * E);
        const double fd = (call(fn, x + h, a).y - call(fn, x - h, a).y) / (2 * h);
        EXPECT_NEAR(o.dydx, fd, 1e-6 * std::max(1.0, std::fabs(fd)));
        const bool patch = (std::fabs(x) <= E && a < 1.0 && !(fn == ADV && a <= 0.0));
        if (patch || x == 0.0) continue;
        const double ha = 1e-6;
        const double fda = (call(fn, x, a + ha).y - call(fn, x, a - ha).y) / (2 * ha);
        // Exponent steps must not cross a branch (a = 1 or a = 0).
        if ((a - ha < 1.0 && a + ha >= 1.0) || (a - ha <= 0.0 && a + ha > 0.0)) continue;
        EXPECT_NEAR(o.dyda, fda, 1e-6 * std::max(1.0, std::fabs(fda)));
      }
}

TEST(SmoothedPower, ValueAndSlopeContinuousAtThreshold) {
  for (Fn fn : {STD, ADV})
    for (double a : {-1.0, 0.0, 0.25, 0.5, 0.9})
      for (double s : {-1.0, 1.0}) {
        if (fn == ADV && a <= 0.0 && s < 0.0) continue;  // not odd: no threshold at -E
        const double x = s * E;
        const double d = 1e-9 * E;
        const Out in = call(fn, x - s * d, a), at = call(fn, x, a), out = call(fn, x + s * d, a);
        EXPECT_NEAR(in.y, at.y, 1e-6 * std::fabs(at.y) + 1e-12);
        EXPECT_NEAR(out.y, at.y, 1e-6 * std::fabs(at.y) + 1e-12);
        const double scale = std::fabs(at.dydx) + std::pow(E, a - 1.0);
        EXPECT_NEAR(in.dydx, out.dydx, 1e-6 * scale);
        EXPECT_NEAR(at.y, s * std::pow(E, a), 1e-9 * std::pow(E, a));
        EXPECT_NEAR(at.dydx, a * std::pow(E, a - 1.0), 1e-9 * std::fabs(a * std::pow(E, a - 1.0)) + 1e-12);
      }
}

TEST(SmoothedLog, FloorBranchAndModes) {
  const char* R = "R";
  const char* J = "J";
  double a = 0.0, y = -1.0, d = -1.0, m = 1e-5;
  EXTLOG(J, &a, &y, &d, &m, 1);
  EXPECT_DOUBLE_EQ(m, 2e-5);
  EXPECT_DOUBLE_EQ(y, 2.0 * std::log(2e-5) - std::log(4e-5));
  EXPECT_DOUBLE_EQ(d, 25000.0);
  // Above the floor: the plain logarithm; 'R' leaves DYDA.
  a = 3.0;
  m = 1e-5;
  d = -1.0;
  EXTLOG(R, &a, &y, &d, &m, 1);
  EXPECT_DOUBLE_EQ(y, std::log(3.0));
  EXPECT_EQ(d, -1.0);
  EXTLOG(J, &a, &y, &d, &m, 1);
  EXPECT_DOUBLE_EQ(m, 3e-5);
  EXPECT_DOUBLE_EQ(d, 1.0 / 3.0);
  // Any other letter only raises the floor; so does a zero length.
  y = d = -7.0;
  EXTLOG("S", &a, &y, &d, &m, 1);
  EXTLOG(J, &a, &y, &d, &m, 0);
  EXPECT_EQ(y, -7.0);
  EXPECT_EQ(d, -7.0);
  EXPECT_NEAR(m, 5e-5, 1e-18);
  // The floor branch meets ln A at A = XMIN in value and slope, and stays
  // finite below, negative A included.
  const double fl = 1e-3;
  for (double aa : {fl * (1 - 1e-9), fl, -5.0}) {
    double mm = fl - 1e-5, yy, dd;
    EXTLOG(J, &aa, &yy, &dd, &mm, 1);
    EXPECT_TRUE(std::isfinite(yy) && std::isfinite(dd));
    if (aa > 0) {
      EXPECT_NEAR(yy, std::log(fl), 1e-8);
      EXPECT_NEAR(dd, 1.0 / fl, 1e-4);
    }
  }
  // Slope of the floor branch against a central difference.
  double aa = -0.5, h = 1e-6, yp, ym, dd, mm;
  double ap = aa + h, am = aa - h;
  mm = 0.1;
  EXTLOG(J, &aa, &y, &dd, &mm, 1);
  mm = 0.1;
  EXTLOG(R, &ap, &yp, &d, &mm, 1);
  mm = 0.1;
  EXTLOG(R, &am, &ym, &d, &mm, 1);
  EXPECT_NEAR(dd, (yp - ym) / (2 * h), 1e-8);
}
