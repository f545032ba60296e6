// The trickle bed's point and port groups: 'J' against central differences
// of 'R' at the reactor's first point and at interior points, their row
// and nonzero counts and column lists, the constants they state, and the
// options the bed refuses.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "reactors/trickle/trickle.h"
#include "reactors/tube/tube_cases.h"
#include "reactors/tube/tube_harness.h"
#include "refhost/unittab.h"

namespace {

using namespace kinrx_test;

const double kMw[] = {78.11, 92.14, 2.016, 106.17};

// TBRMAS with n components: F..v, z, V..v_V, y, M_V, c_V, L..v_L, x, M_L,
// c_L, N, a, R, L, A (every word different, flows and fractions positive).
std::vector<double> mas_values(fint n) {
  std::vector<double> v = {100.0, 500.0, 2000.0, -3.0e4, 1.5};
  auto comp = [&](double base) {
    for (fint i = 1; i <= n; ++i) v.push_back(base + 0.07 * static_cast<double>(i));
  };
  comp(0.2);
  v.insert(v.end(), {40.0, 500.0, 2000.0, 1.0e4, 2.1});
  comp(0.1);
  v.insert(v.end(), {12.0, 0.5});
  v.insert(v.end(), {60.0, 500.0, 2000.0, -5.0e4, 0.11});
  comp(0.25);
  v.insert(v.end(), {85.0, 8.5});
  for (fint i = 1; i <= n; ++i) v.push_back(0.4 - 0.3 * static_cast<double>(i));  // N
  v.push_back(1.7);                                                               // a
  for (fint i = 1; i <= n; ++i) v.push_back(0.2 * static_cast<double>(i) - 0.5);  // R
  v.insert(v.end(), {8.0, 0.6});
  return v;
}

// TBRPRS: F..v, L, D, A, dP, then the three carried words.
std::vector<double> prs_values() { return {100.0, 500.0, 2000.0, -3.0e4, 1.5, 8.0, 0.9, 0.6, 35.0, 900.0, 3e-3, 0.4}; }

// TBRGEO: l0, z, tau, l, F..v, L, g, D, Do, A.
std::vector<double> geo_values() {
  return {1.0, 0.3, 2.0, 3.0, 100.0, 500.0, 2000.0, -3.0e4, 1.5, 8.0, 1.0e-3, 0.9, 0.95, 0.6};
}

GroupAtPoint at_point(TubeGroupFn fn, const Cfg& cfg, fint n, fint nloc) {
  GroupAtPoint gp;
  gp.fn = fn;
  gp.proto.cfgopt = cfg.view();
  gp.proto.ncomp = n;
  gp.proto.mwcomp = kinrx::Vec<const double>(kMw, 4);
  gp.proto.z = 0.3;
  gp.nloc = nloc;
  return gp;
}

TEST(TrickleGroups, JacobianMatchesCentralDifferences) {
  struct Case {
    std::string name;
    TubeGroupFn fn;
    Cfg cfg;
    fint n;
    std::vector<double> values;
  };
  std::vector<Case> cases;
  for (fint n : {1, 2, 4}) cases.push_back({"TBRMAS n " + std::to_string(n), kinrx::TBRMAS, Cfg(41, 57), n, mas_values(n)});
  cases.push_back({"TBRPRS", kinrx::TBRPRS, Cfg(41, 57), 0, prs_values()});
  cases.push_back({"TBRGEO", kinrx::TBRGEO, Cfg(43, 57, 0, 261, 332), 0, geo_values()});
  for (fint heat : {41, 42, 43}) {
    // TBRENE's vector is PFRENE's: feed F..v, point F..v, q, Q, L, Do, A.
    cases.push_back({"TBRENE heat " + std::to_string(heat), kinrx::TBRENE, Cfg(heat, 57), 0,
                     {100.0, 500.0, 2000.0, -3.0e4, 1.5, 98.0, 520.0, 1900.0, -2.9e4, 1.6, 2.0e3, 5.0e4, 8.0, 0.95, 0.6}});
  }
  struct Where {
    fint ncp, j, p;
  } where[] = {{2, 1, 1}, {1, 2, 2}, {3, 1, 4}, {3, 3, 7}, {3, 4, 8}};
  for (const char* units : {"SI", "ENGLISH"}) {
    UnitSetGuard guard(units);
    for (const Case& c : cases) {
      for (const Where& w : where) {
        GroupAtPoint gp = at_point(c.fn, c.cfg, c.n, static_cast<fint>(c.values.size()));
        gp.ncp = w.ncp;
        gp.j = w.j;
        gp.p = w.p;
        const std::string r = gp.check(element_of(c.values, w.ncp));
        EXPECT_EQ(r, "") << c.name << " " << units << ", NCP " << w.ncp << " point " << w.j << " of element, " << w.p
                         << " of reactor:\n"
                         << r;
      }
    }
  }
}

// The mole balances' column lists at the first and at another point (two
// components, NCP 2), their counts, and no rows on another basis.
TEST(TrickleGroups, MoleBalanceColumnsAndCounts) {
  const fint n = 2;
  const Cfg cfg(41, 57);
  GroupAtPoint gp = at_point(kinrx::TBRMAS, cfg, n, 5 * n + 22);
  gp.ncp = 2;
  gp.p = 1;
  Pattern pt = gp.pattern();
  EXPECT_EQ(pt.rows, 2);
  EXPECT_EQ(pt.nloc, 32);
  EXPECT_EQ(pt.jcol, (std::vector<fint>{32, 31, 28, 26, 29, 22, -22, -22, 17, -17, -17,  //
                                        32, 31, 28, 27, 30, 23, -23, -23, 17, -17, -17}));
  gp.p = 2;
  pt = gp.pattern();
  EXPECT_EQ(pt.rows, 5);
  EXPECT_EQ(pt.nnz, 49);
  EXPECT_EQ(std::vector<fint>(pt.jcol.begin(), pt.jcol.begin() + 17),
            (std::vector<fint>{32, 31, 29, 30, 1, -1, -1, 32, 31, 28, 26, 13, -13, -13, 8, -8, -8}));
  for (fint ncp : {1, 3, 10}) {
    for (fint nn : {1, 3}) {
      GroupAtPoint g2 = at_point(kinrx::TBRMAS, cfg, nn, 5 * nn + 22);
      g2.ncp = ncp;
      g2.p = 1;
      EXPECT_EQ(g2.pattern().nnz, nn * (7 + 2 * ncp));
      g2.p = 2;
      const Pattern p2 = g2.pattern();
      EXPECT_EQ(p2.rows, 2 * nn + 1);
      EXPECT_EQ(p2.nnz, (nn + 3 + ncp) + nn * (6 + 2 * ncp) + nn * (7 + 2 * ncp));
    }
  }
  for (fint basis : {262, 263, 264, 265}) {
    const Cfg other(41, 57, 0, basis);
    GroupAtPoint g3 = at_point(kinrx::TBRMAS, other, n, 5 * n + 22);
    g3.ncp = 2;
    g3.p = 2;
    const Pattern p3 = g3.pattern();
    EXPECT_EQ(p3.rows, 0) << basis;
    EXPECT_EQ(p3.nnz, 0) << basis;
    fint nr = -1, nj = -1;
    g3.residuals(element_of(mas_values(n), 2), 1, &nr);
    g3.values(element_of(mas_values(n), 2), 1, &nj);
    EXPECT_EQ(nr, 0);
    EXPECT_EQ(nj, 0);
  }
}

// TBRPRS: one row at other points, P' + dP; TBRGEO's area with the
// single-precision pi/4; the counts of both.
TEST(TrickleGroups, PressureProfileAndGeometryConstants) {
  const Cfg cfg(41, 57), coke(43, 57, 0, 261, 332);
  for (fint ncp : {1, 4}) {
    GroupAtPoint gp = at_point(kinrx::TBRPRS, cfg, 0, 12);
    gp.ncp = ncp;
    gp.p = 1;
    Pattern pt = gp.pattern();
    EXPECT_EQ(pt.rows, 0);
    EXPECT_EQ(pt.nnz, 0);
    EXPECT_EQ(pt.nloc, 12);
    gp.p = 2;
    gp.j = 2;
    pt = gp.pattern();
    EXPECT_EQ(pt.rows, 1);
    EXPECT_EQ(pt.nnz, 2 + ncp);
    // With no drop the pressure is held: the residual is P' itself.
    std::vector<double> v = prs_values();
    v[8] = 0.0;
    const std::vector<double> e = element_of(v, ncp);
    std::vector<double> x, xd;
    gp.point(e, x, xd);
    EXPECT_DOUBLE_EQ(gp.residuals(e, 1)[0], xd[2]);
  }
  GroupAtPoint gg = at_point(kinrx::TBRGEO, coke, 0, 14);
  gg.ncp = 2;
  gg.p = 1;
  Pattern pt = gg.pattern();
  EXPECT_EQ(pt.rows, 3);
  EXPECT_EQ(pt.nnz, 7);
  EXPECT_EQ(pt.nloc, 14);
  const std::vector<double> e = element_of(geo_values(), 2);
  const std::vector<double> r = gg.residuals(e, 3), jv = gg.values(e, 7);
  EXPECT_DOUBLE_EQ(r[2], e[13] - 0.78539812564849854 * e[11] * e[11]);
  EXPECT_DOUBLE_EQ(jv[6], -1.57079625129699707 * e[11]);
  gg.p = 2;
  pt = gg.pattern();
  EXPECT_EQ(pt.rows, 6);
  EXPECT_EQ(pt.nnz, 18 + 3 * 2);
}

// A trickle-bed position table: the blocks the port groups read at their
// lengths, every other block one word.
struct TrickleLayout {
  std::array<fint, 92> vidx{};
  fint nvl = 0;
  TrickleLayout(fint n, bool radiant) {
    fint pos = 1;
    for (fint k = 1; k <= 91; ++k) {
      vidx[k - 1] = pos;
      fint len = 1;
      if (k == 1 || k == 5 || k == 47 || k == 50 || k == 54) len = 5;
      if (k == 2 || k == 6 || k == 48 || k == 51 || k == 55) len = n;
      if (k == 29) len = radiant ? 0 : 7;
      if (k == 30) len = radiant ? 16 : 0;
      if (k == 86) len = radiant ? 13 : 0;
      if ((k >= 27 && k <= 28) || (k >= 62 && k <= 68) || (k >= 71 && k <= 77)) len = 0;
      pos += len;
    }
    vidx[91] = pos;
    nvl = pos - 1;
  }
  kinrx::Vec<const fint> view() const { return kinrx::Vec<const fint>(vidx.data(), 92); }
};

std::vector<double> point_vector(fint nvl) {
  std::vector<double> v;
  for (fint i = 1; i <= nvl; ++i) v.push_back(0.35 + 0.173 * static_cast<double>(i % 11) + 0.01 * static_cast<double>(i));
  return v;
}

TEST(TrickleGroups, PortsJacobiansCountsAndDensities) {
  for (const char* units : {"SI", "ENGLISH"}) {
    UnitSetGuard guard(units);
    for (fint heat : {41, 42, 43}) {
      for (fint n : {1, 3}) {
        const TrickleLayout lay(n, heat == 43);
        const Cfg cfg(heat, 57);
        for (int out = 0; out < 2; ++out) {
          GroupAtPoint gp = at_point(out ? kinrx::TBROUT : kinrx::TBRINL, cfg, n, lay.nvl);
          gp.proto.vidxtab = lay.view();
          gp.ncp = 0;
          const std::string where = std::string(out ? "TBROUT" : "TBRINL") + " heat " + std::to_string(heat) + " n " +
                                    std::to_string(n) + " " + units;
          const std::vector<double> pv = point_vector(lay.nvl);
          const std::string r = gp.check(pv);
          EXPECT_EQ(r, "") << where << ":\n" << r;
          const Pattern pt = gp.pattern();
          const fint extra = heat == 43 ? 1 : 0, less = heat == 42 && !out ? 1 : 0;
          EXPECT_EQ(pt.rows, (out ? n + 14 : n + 10 - less) + extra) << where;
          EXPECT_EQ(pt.nnz, (out ? 7 * n + 30 + 3 * extra : 7 * n + 22 - 2 * less + extra)) << where;
          // The port's molar density is the reciprocal of its own molar
          // volume, whatever the point's: inlet row r+n+5, outlet row n+7.
          const std::vector<double> res = gp.residuals(pv, pt.rows);
          auto at = [&](fint k, fint w) { return pv[static_cast<std::size_t>(lay.vidx[k - 1] + w - 2)]; };
          const fint row = out ? n + 7 : (heat == 42 ? 1 : 2) + n + 5;
          const fint port = out ? 5 : 1, dens = out ? 8 : 4;
          EXPECT_DOUBLE_EQ(res[static_cast<std::size_t>(row - 1)], at(port, 5) * at(dens, 1) - 1.0) << where;
        }
      }
    }
  }
}

TEST(TrickleGroups, BasisOtherThanMoleFractionsAndMissingNetRatesAreRefused) {
  refhost::unit_attach_buffer(6);
  refhost::unit_attach_buffer(7);
  std::array<fint, 15> kin{};
  kin[8] = 1;
  const kinrx::Vec<const fint> kinv(kin.data(), 15);
  fint nerr = 0;
  const Cfg good(41, 57), b262(41, 57, 0, 262), b264(41, 57, 0, 264);
  EXPECT_FALSE(kinrx::trickle_options_refused(good.view(), kinv, 6, 7, nerr));
  EXPECT_EQ(nerr, 0);
  EXPECT_EQ(refhost::unit_buffer(6), "");
  EXPECT_TRUE(kinrx::trickle_options_refused(b262.view(), kinv, 6, 7, nerr));
  EXPECT_EQ(nerr, 1);
  const std::string box =
      "\n"
      "     +---------------------- ERROR ---------------------+\n"
      "      The trickle-bed reactor model works on mole\n"
      "      fractions: the stream concentration type must\n"
      "      be MFRAC; its code is 262.\n"
      "\n"
      "     +--------------------------------------------------+\n";
  EXPECT_EQ(refhost::unit_buffer(6), box);
  EXPECT_EQ(refhost::unit_buffer(7), box);
  // Both at once: two boxes, the basis first.
  refhost::unit_attach_buffer(6);
  kin[8] = 0;
  nerr = 0;
  EXPECT_TRUE(kinrx::trickle_options_refused(b264.view(), kinv, 6, 7, nerr));
  EXPECT_EQ(nerr, 1);
  const std::string both = refhost::unit_buffer(6);
  EXPECT_NE(both.find("its code is 264."), std::string::npos);
  EXPECT_GT(both.find("kinetic option word 9 is 0."), both.find("its code is 264."));
  refhost::unit_reset_all();
}

}  // namespace
