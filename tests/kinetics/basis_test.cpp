// Concentration-basis conversions and the mixture mean.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kinetics/basis.h"

using namespace kinrx;

namespace {

// Stream quantities all different from 1, so a missing factor shows.
constexpr double MW = 44.01, Fq = 3.7, Pq = 2.3, Cq = 0.41, Mq = 27.3;

using ConvFn = void (*)(char, fint, freal, freal, freal, freal, freal, freal, freal&, freal&, freal&, freal&,
                        freal&, freal&);

void mfbas14(char m, fint b, freal mw, freal v, freal f, freal p, freal c, freal mm, freal& y, freal& d1, freal& d2,
             freal& d3, freal& d4, freal& d5) {
  MFBAS(m, b, mw, v, f, p, c, mm, y, d1, d2, d3, d4, d5, 0);
}

struct Conv {
  const char* name;
  ConvFn fn;
};
const Conv kConvs[] = {{"MFBAS", mfbas14}, {"BASMF", BASMF}, {"RLCMC", RLCMC}, {"RLCPP", RLCPP}};

struct Res {
  double y = -1, d[5] = {-1, -1, -1, -1, -1};
};

Res run(const Conv& c, char mode, fint basis, double v, const double q[4]) {
  Res r;
  c.fn(mode, basis, MW, v, q[0], q[1], q[2], q[3], r.y, r.d[0], r.d[1], r.d[2], r.d[3], r.d[4]);
  return r;
}

}  // namespace

// Every cell of the conversion table against its formula written out.
TEST(BasisConversion, ValuesOfEveryCell) {
  const double v = 0.37;
  const double q[4] = {Fq, Pq, Cq, Mq};
  const double expect[4][5] = {
      {v, v * Fq, v * MW / Mq, v * Cq, v * Pq},
      {v, v / Fq, v * Mq / MW, v / Cq, v / Pq},
      {Cq * v, Cq * v / Fq, Cq * v * Mq / MW, v, Cq * v / Pq},
      {Pq * v, Pq * v / Fq, Pq * v * Mq / MW, Pq * v / Cq, v},
  };
  for (int i = 0; i < 4; ++i)
    for (fint b = 261; b <= 265; ++b) {
      SCOPED_TRACE(std::string(kConvs[i].name) + " basis " + std::to_string(b));
      const Res r = run(kConvs[i], 'R', b, v, q);
      EXPECT_NEAR(r.y, expect[i][b - 261], 1e-15 * std::fabs(expect[i][b - 261]));
      for (double d : r.d) EXPECT_EQ(d, -1.0);  // 'R' writes the value only
    }
}

// Mode 'J' partials against central differences by V, F, P, C and M, and
// exact zeros for the quantities a cell does not contain.
TEST(BasisConversion, PartialsMatchCentralDifferences) {
  const double v0 = 0.37;
  for (const Conv& c : kConvs)
    for (fint b = 261; b <= 265; ++b) {
      SCOPED_TRACE(std::string(c.name) + " basis " + std::to_string(b));
      const double q0[4] = {Fq, Pq, Cq, Mq};
      const Res r = run(c, 'J', b, v0, q0);
      EXPECT_EQ(r.y, run(c, 'R', b, v0, q0).y);
      for (int k = 0; k < 5; ++k) {
        double v = v0, q[4] = {Fq, Pq, Cq, Mq};
        double& x = k == 0 ? v : q[k - 1];
        const double h = 1e-6 * x;
        const double x0 = x;
        x = x0 + h;
        const double yp = run(c, 'R', b, v, q).y;
        x = x0 - h;
        const double ym = run(c, 'R', b, v, q).y;
        const double fd = (yp - ym) / (2 * h);
        if (fd == 0.0)
          EXPECT_EQ(r.d[k], 0.0) << "partial " << k;
        else
          EXPECT_NEAR(r.d[k], fd, 1e-8 * std::fabs(fd)) << "partial " << k;
      }
    }
}

// A partial by a multiplied quantity stays exact where that quantity is 0.
TEST(BasisConversion, PartialByAZeroFactor) {
  const double q[4] = {0.0, 0.0, 0.0, Mq};
  Res r = run(kConvs[0], 'J', 262, 0.37, q);  // MFBAS x F at F = 0
  EXPECT_EQ(r.y, 0.0);
  EXPECT_DOUBLE_EQ(r.d[1], 0.37);
  r = run(kConvs[2], 'J', 261, 0.37, q);  // RLCMC C x at C = 0
  EXPECT_DOUBLE_EQ(r.d[3], 0.37);
}

TEST(BasisConversion, RoundTripAndIdentities) {
  const double q[4] = {Fq, Pq, Cq, Mq};
  for (fint b = 261; b <= 265; ++b)
    for (double x : {0.0, 1e-9, 0.123456789, 0.9}) {
      const Res v = run(kConvs[0], 'R', b, x, q);
      const Res back = run(kConvs[1], 'R', b, v.y, q);
      EXPECT_NEAR(back.y, x, 1e-14 * std::max(1e-300, x)) << "basis " << b;
      // The molar concentration and partial pressure of a mole fraction.
      EXPECT_NEAR(run(kConvs[2], 'R', b, v.y, q).y, x * Cq, 1e-14 * x * Cq + 1e-300);
      EXPECT_NEAR(run(kConvs[3], 'R', b, v.y, q).y, x * Pq, 1e-14 * x * Pq + 1e-300);
    }
  // RLCMC of MCONC and RLCPP of PRESSURE are the value itself.
  const Res a = run(kConvs[2], 'J', 264, 0.7, q), p = run(kConvs[3], 'J', 265, 0.7, q);
  for (const Res& r : {a, p}) {
    EXPECT_EQ(r.y, 0.7);
    EXPECT_EQ(r.d[0], 1.0);
    for (int k = 1; k < 5; ++k) EXPECT_EQ(r.d[k], 0.0);
  }
}

TEST(BasisConversion, OtherLettersAndCodesWriteNothing) {
  const double q[4] = {Fq, Pq, Cq, Mq};
  for (const Conv& c : kConvs) {
    for (char m : {'S', 'I', 'r', ' '}) EXPECT_EQ(run(c, m, 261, 0.5, q).y, -1.0);
    for (fint b : {0, 260, 266}) {
      const Res r = run(c, 'J', b, 0.5, q);
      EXPECT_EQ(r.y, -1.0);
      EXPECT_EQ(r.d[0], -1.0);
    }
  }
}

TEST(MixtureMean, LinearAndHarmonicWithPartials) {
  // Two components of equal mass fraction, molecular weights 2 and 18.
  {
    std::vector<double> w = {0.5, 0.5}, mw = {2.0, 18.0}, d(2, -1.0);
    double y = -1;
    MWMIX('R', 263, 2, {w.data(), 2}, {mw.data(), 2}, y, {d.data(), 2});
    EXPECT_DOUBLE_EQ(y, 3.6);
    EXPECT_EQ(d[0], -1.0);
  }
  // Unnormalised compositions, every basis, partials by central differences.
  const std::vector<double> x0 = {0.2, 1.3, 0.05, 0.7}, prop = {2.016, 28.01, 44.01, 16.04};
  for (fint b = 261; b <= 265; ++b) {
    SCOPED_TRACE("basis " + std::to_string(b));
    std::vector<double> x = x0, d(4, -1.0);
    double y = -1.0;
    MWMIX('J', b, 4, {x.data(), 4}, {prop.data(), 4}, y, {d.data(), 4});
    // The mean is written in every 'J' (its callers read it).
    double sx = 0, sp = 0, sh = 0;
    for (int i = 0; i < 4; ++i) {
      sx += x0[i];
      sp += x0[i] * prop[i];
      sh += x0[i] / prop[i];
    }
    EXPECT_NEAR(y, b == 263 ? sx / sh : sp / sx, 1e-14 * y);
    for (int i = 0; i < 4; ++i) {
      const double h = 1e-6 * x0[i];
      double yp, ym, dd[4];
      x = x0;
      x[i] += h;
      MWMIX('R', b, 4, {x.data(), 4}, {prop.data(), 4}, yp, {dd, 4});
      x = x0;
      x[i] -= h;
      MWMIX('R', b, 4, {x.data(), 4}, {prop.data(), 4}, ym, {dd, 4});
      EXPECT_NEAR(d[i], (yp - ym) / (2 * h), 1e-7 * std::fabs(d[i]) + 1e-9);
    }
  }
  // Other letters and codes write nothing.
  std::vector<double> x = {1.0}, p = {5.0}, d = {-1.0};
  double y = -1.0;
  MWMIX('S', 261, 1, {x.data(), 1}, {p.data(), 1}, y, {d.data(), 1});
  MWMIX('J', 266, 1, {x.data(), 1}, {p.data(), 1}, y, {d.data(), 1});
  EXPECT_EQ(y, -1.0);
  EXPECT_EQ(d[0], -1.0);
}
