// The bubbling bed's mole-balance, pressure, energy and height groups:
// pattern counts, Jacobian values against central differences over the
// element in two unit sets, and the unit factors against hand values.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "reactors/bfb/bfbgroups.h"
#include "reactors/bfb/bfb_harness.h"
#include "refhost/units.h"

using namespace bfbtest;
using namespace kinrx::bfb;

namespace {

// Local vectors of sensible magnitudes.
std::vector<freal> ene_base() {
  return {120.0, 650.0, 210.0, -8.0e4, 25.0,     // feed
          118.0, 655.0, 205.0, -7.9e4, 26.0,     // mixture
          80.0,  654.0, 204.0, -7.8e4, 26.5,     // bubble
          38.0,  653.0, 203.0, -7.7e4, 26.2,     // emulsion
          650.0, 1.2e3, 4.0e5, 3.5,    2.0, 5.0};  // Tbed, q, Q, H, A, Pw
}
std::vector<freal> prs_base() {
  return {118.0, 655.0, 205.0, -7.9e4, 26.0, 80.0, 654.0, 204.0, -7.8e4, 26.5,
          38.0,  653.0, 203.0, -7.7e4, 26.2, 3.5,  2500.0, 0.55, 1.1};
}
std::vector<freal> hgt_base() {
  return {0.4, 0.35, 0.002, 1.6, 118.0, 655.0, 205.0, -7.9e4, 26.0, 3.5, 2.0, 0.55, 900.0, 2500.0};
}
std::vector<freal> mas_base(fint n) {
  std::vector<freal> x;
  auto scal = [&](freal f) {
    for (freal v : {f, 650.0, 205.0, -7.9e4, 26.0}) x.push_back(v);
  };
  auto comp = [&](freal shift) {
    for (fint i = 1; i <= n; ++i) x.push_back(0.9 / static_cast<double>(n) + shift * static_cast<double>(i));
  };
  scal(118.0);
  comp(0.01);
  x.push_back(24.0);
  x.push_back(0.038);
  scal(80.0);
  comp(0.02);
  x.push_back(23.0);
  x.push_back(0.037);
  for (fint i = 1; i <= n; ++i) x.push_back(0.3 * static_cast<double>(i) - 0.5);  // Rb
  scal(38.0);
  comp(-0.01);
  x.push_back(25.0);
  x.push_back(0.039);
  for (fint i = 1; i <= n; ++i) x.push_back(-0.2 * static_cast<double>(i) + 0.45);  // Re
  for (freal v : {0.3, 800.0, 3.5, 2.0}) x.push_back(v);                          // delta, Kbe, H, A
  return x;
}

struct GroupCaseDef {
  const char* name;
  TubeGroupFn fn;
  fint nloc;
  fint ncomp;
  std::vector<freal> base;
};

std::vector<GroupCaseDef> group_cases() {
  return {{"BFBENE", BFBENE, BFBENE_NLOC, 0, ene_base()},
          {"BFBPRS", BFBPRS, BFBPRS_NLOC, 0, prs_base()},
          {"BFBHGT", BFBHGT, BFBHGT_NLOC, 0, hgt_base()},
          {"BFBMAS", BFBMAS, BFBMAS_NLOC(3), 3, mas_base(3)}};
}

ElementCase make(const GroupCaseDef& d, fint ncp, fint j, bool first) {
  ElementCase e;
  e.fn = d.fn;
  e.nloc = d.nloc;
  e.ncomp = d.ncomp;
  e.ncp = ncp;
  e.j = j;
  e.first = first;
  e.cfgopt[25] = 261;
  e.z = 0.37;
  e.ptcol = ptcol_of(ncp);
  e.elem = element_of(d.base, ncp);
  return e;
}

}  // namespace

// Rows and pairs at the first and at a later point, as the groups are
// specified, for NCP 1 and 3.
TEST(BfbProfileGroups, PatternCounts) {
  struct Want {
    const char* name;
    fint ncp;
    bool first;
    fint rows, nnz, nloc;
  };
  const fint n = 3;
  const Want want[] = {
      {"BFBENE", 1, true, 1, 7, 26},   {"BFBENE", 3, false, 5, 20, 26}, {"BFBPRS", 1, true, 0, 0, 0},
      {"BFBPRS", 3, false, 3, 12, 19}, {"BFBHGT", 1, true, 2, 5, 14},  {"BFBHGT", 3, false, 4, 21, 14},
      // n (10 + 2 NCP) and 17 + 28 n + 2 NCP + 4 n NCP
      {"BFBMAS", 1, true, n, n * 12, 0}, {"BFBMAS", 3, false, 3 * n + 3, 17 + 28 * n + 6 + 12 * n, 0},
  };
  for (const Want& w : want) {
    for (const GroupCaseDef& d : group_cases()) {
      if (std::string(d.name) != w.name) continue;
      ElementCase e = make(d, w.ncp, 1, w.first);
      const GroupRun s = e.run('S', e.elem);
      SCOPED_TRACE(std::string(w.name) + (w.first ? " first point" : " later point") + " NCP " +
                   std::to_string(w.ncp));
      EXPECT_EQ(s.nrow, w.rows);
      EXPECT_EQ(s.nnz, w.nnz);
      EXPECT_EQ(s.nloc, w.nloc);
      EXPECT_EQ(e.run('R', e.elem).nrow, w.rows);
      EXPECT_EQ(e.run('J', e.elem).nnz, w.nnz);
      // Every negative column comes in runs of NCP entries.
      fint run = 0;
      for (fint c : s.jcol) {
        if (c < 0) {
          ++run;
        } else {
          EXPECT_TRUE(run == 0 || run % w.ncp == 0) << "run of " << run;
          run = 0;
        }
      }
      EXPECT_TRUE(run == 0 || run % w.ncp == 0);
      // Rows ascend from 1 and are all used.
      fint last = 0;
      for (fint r : s.irow) {
        EXPECT_TRUE(r == last || r == last + 1);
        last = r;
      }
      EXPECT_EQ(last, w.rows);
      const GroupSize sz = w.name == std::string("BFBENE")   ? bfbene_size(w.first, w.ncp)
                           : w.name == std::string("BFBPRS") ? bfbprs_size(w.first, w.ncp)
                           : w.name == std::string("BFBHGT") ? bfbhgt_size(w.first, w.ncp)
                                                              : bfbmas_size(w.first, n, w.ncp);
      EXPECT_EQ(sz.rows, w.rows);
      EXPECT_EQ(sz.nnz, w.nnz);
    }
  }
}

// 'J' is the derivative of 'R' over the whole element, at the first and at
// a later point, at each place in the element, in SI and ENGLISH hosts.
TEST(BfbProfileGroups, JacobianMatchesCentralDifferences) {
  for (const char* set : {"SI", "ENGLISH"}) {
    UnitSet units(set);
    for (const GroupCaseDef& d : group_cases()) {
      for (fint ncp : {1, 3}) {
        for (fint j = 1; j <= ncp + 1; ++j) {
          for (bool first : {true, false}) {
            if (first && j != 1) continue;
            ElementCase e = make(d, ncp, j, first);
            SCOPED_TRACE(std::string(d.name) + " " + set + " NCP " + std::to_string(ncp) + " j " +
                         std::to_string(j) + (first ? " first point" : ""));
            const auto r = e.check();
            EXPECT_TRUE(r.ok) << r.report;
          }
        }
      }
    }
  }
}

// Any letter but S, J and R writes nothing.
TEST(BfbProfileGroups, OtherLettersWriteNothing) {
  for (const GroupCaseDef& d : group_cases()) {
    ElementCase e = make(d, 2, 2, false);
    for (char m : {'I', 'X', 's'}) {
      const GroupRun g = e.run(m, e.elem);
      EXPECT_EQ(g.nrow, 0) << d.name << " " << m;
      EXPECT_EQ(g.nnz, 0) << d.name << " " << m;
    }
  }
}

// The pressure gradient carries g = 9.8 and the host's units: with a flat
// pressure profile the first residual is cp 9.8 rho_p (1 - eps) H in the
// host's pressure unit per unit of z.
TEST(BfbProfileGroups, PressureGradientUnits) {
  struct Case {
    const char* set;
    double to_pa;       // host pressure unit in Pa
    double rho_to_si;   // host density unit in kg/m3
    double len_to_si;   // host length unit in m
  };
  const double lb = 0.45359237, ft = 0.3048, psi = 6894.757293168;
  for (const Case& k : {Case{"SI", 1000.0, 1.0, 1.0}, Case{"ENGLISH", psi, lb / (ft * ft * ft), ft},
                        Case{"REFERENCE", 101325.0, 1.0, 1.0}}) {
    UnitSet units(k.set);
    ElementCase e = make(group_cases()[1], 2, 2, false);
    for (fint p = 0; p < 3; ++p) e.elem[static_cast<std::size_t>(p * e.nloc + 2)] = 205.0;  // flat P
    const GroupRun r = e.run('R', e.elem);
    std::vector<freal> x, xd;
    e.point(e.elem, x, xd);
    const double H = x[15], rhop = x[16], eps = x[17], cp = x[18];
    const double want = cp * 9.8 * rhop * k.rho_to_si * H * k.len_to_si * (1.0 - eps) / k.to_pa;
    EXPECT_NEAR(r.f[0], want, 1e-12 * want) << k.set;
    EXPECT_DOUBLE_EQ(r.f[1], x[2] - x[7]);
    EXPECT_DOUBLE_EQ(r.f[2], x[2] - x[12]);
  }
}

// The heat-load and inventory factors turn host heat rates and masses
// into the host's units also where the host's units are not coherent.
TEST(BfbProfileGroups, HeatAndInventoryFactors) {
  UnitSet units("SI");
  // Heat flow in kW against kJ/kmol and kmol/h: Kq = 3600; mass in t
  // against kg/m3 and m: Kw = 1e-3.
  ASSERT_TRUE(refhost::set_host_unit(refhost::UC_HEAT_FLOW, "kW"));
  ASSERT_TRUE(refhost::set_host_unit(refhost::UC_MASS, "t"));
  ElementCase ene = make(group_cases()[0], 2, 2, false);
  std::vector<freal> x, xd;
  ene.point(ene.elem, x, xd);
  GroupRun r = ene.run('R', ene.elem);
  EXPECT_NEAR(r.f[0], x[0] * x[3] + 3600.0 * x[22] - x[5] * x[8], 1e-9 * std::fabs(x[0] * x[3]));
  ElementCase first = make(group_cases()[0], 2, 1, true);
  first.point(first.elem, x, xd);
  r = first.run('R', first.elem);
  const double want = x[8] * xd[5] + x[5] * xd[8] - 3600.0 * x[21] * x[23] * x[25];
  EXPECT_NEAR(r.f[0], want, 1e-9 * std::fabs(3600.0 * x[21] * x[23] * x[25]));
  ElementCase hgt = make(group_cases()[2], 2, 3, false);
  hgt.point(hgt.elem, x, xd);
  r = hgt.run('R', hgt.elem);
  EXPECT_NEAR(r.f[3], xd[12] - (1.0 - x[11]) * 1e-3 * x[13] * x[9] * x[10], 1e-12);
  refhost::clear_host_units();
}

// The height group ties the coordinate to the point's position and the
// height to the bottom height plus z H; the first point has no profiles.
TEST(BfbProfileGroups, HeightRowsAtTheFirstPoint) {
  ElementCase e = make(group_cases()[2], 2, 1, true);
  std::vector<freal> x, xd;
  e.point(e.elem, x, xd);
  const GroupRun r = e.run('R', e.elem);
  ASSERT_EQ(r.nrow, 2);
  EXPECT_DOUBLE_EQ(r.f[0], x[1] - 0.37);
  EXPECT_DOUBLE_EQ(r.f[1], x[3] - x[0] - x[1] * x[9]);
}

// The pressure group has no equations at the bed's first point in any mode
// and leaves the local length unset there.
TEST(BfbProfileGroups, PressureGroupEmptyAtTheFirstPoint) {
  ElementCase e = make(group_cases()[1], 2, 1, true);
  for (char m : {'S', 'J', 'R'}) {
    const GroupRun g = e.run(m, e.elem);
    EXPECT_EQ(g.nrow, 0);
    EXPECT_EQ(g.nnz, 0);
    EXPECT_EQ(g.nloc, 0);
  }
}

// Mole balances: nothing for a stream basis other than mole fractions, a
// refusal for a vector without the net generation rates, and the
// balances' limiting forms.
TEST(BfbMoleBalances, BasisAndShortVector) {
  const GroupCaseDef d = group_cases()[3];
  for (fint basis : {262, 263, 264, 265}) {
    ElementCase e = make(d, 2, 2, false);
    e.cfgopt[25] = basis;
    for (char m : {'S', 'J', 'R'}) {
      const GroupRun g = e.run(m, e.elem);
      EXPECT_EQ(g.nrow, 0);
      EXPECT_EQ(g.nnz, 0);
      EXPECT_EQ(g.nerr, 0);
    }
  }
  ElementCase e = make(d, 2, 2, false);
  e.nloc = BFBMAS_NLOC(3) - 6;  // the layout without net generation rates
  e.elem.resize(static_cast<std::size_t>(3 * e.nloc));
  const GroupRun g = e.run('R', e.elem);
  EXPECT_EQ(g.nrow, 0);
  EXPECT_EQ(g.nerr, 1);
}

TEST(BfbMoleBalances, NoExchangeAndNoReaction) {
  const fint n = 3;
  ElementCase e = make(group_cases()[3], 2, 2, false);
  std::vector<freal> x, xd;
  // Kbe = 0: the bubble total balance is Fb' - Sb delta H A.
  for (fint p = 0; p < 3; ++p) e.elem[static_cast<std::size_t>(p * e.nloc + 5 * n + 22)] = 0.0;
  e.point(e.elem, x, xd);
  GroupRun r = e.run('R', e.elem);
  const double dl = x[5 * n + 21], H = x[5 * n + 23], A = x[5 * n + 24];
  double sb = 0.0, se = 0.0;
  for (fint i = 1; i <= n; ++i) {
    sb += x[2 * n + 13 + i];
    se += x[4 * n + 20 + i];
  }
  EXPECT_NEAR(r.f[1], xd[n + 7] - sb * dl * H * A, 1e-12);
  EXPECT_NEAR(r.f[2], xd[3 * n + 14] - se * (1.0 - dl) * H * A, 1e-12);
  // No reaction and equal molar densities: the totals are the flow
  // derivatives alone.
  e = make(group_cases()[3], 2, 2, false);
  for (fint p = 0; p < 3; ++p) {
    for (fint i = 1; i <= n; ++i) {
      e.elem[static_cast<std::size_t>(p * e.nloc + 2 * n + 13 + i)] = 0.0;
      e.elem[static_cast<std::size_t>(p * e.nloc + 4 * n + 20 + i)] = 0.0;
    }
    e.elem[static_cast<std::size_t>(p * e.nloc + 4 * n + 20)] = e.elem[static_cast<std::size_t>(p * e.nloc + 2 * n + 13)];
  }
  e.point(e.elem, x, xd);
  r = e.run('R', e.elem);
  EXPECT_NEAR(r.f[1], xd[n + 7], 1e-12);
  EXPECT_NEAR(r.f[2], xd[3 * n + 14], 1e-12);
}
