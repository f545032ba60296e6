// Phase property closures: the side lists of the structure pass (which
// catch a permuting sort), Jacobian values against central differences of
// the residuals for every concentration basis and both phases, start
// values, the THERMO word restored, and the refusal of a phase that is not
// one of vapour and liquid.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "frame/propblock.h"
#include "host/host.h"
#include "refhost/components.h"
#include "refhost/faults.h"
#include "refhost/units.h"
#include "refhost/unittab.h"
#include "support/fdcheck.h"
#include "support/propblock.h"
#include "support/props.h"

namespace {

using kinrx::fint;
using kinrx::freal;

using kinrx_test::load_component;
hint load(const char* name) { return load_component(name); }

// One block with its side lists held the way a caller keeps them.
using Blk = kinrx_test::PropBlockRun;

using PhaseClosures = kinrx_test::PropsFixture;

TEST_F(PhaseClosures, ThermSideListsForTwoComponents) {
  Blk b(kinrx::PHTHERM, kinrx::phtherm_sizes, {1, 2}, {2.0, 28.0});
  b.thermo[1] = 7;
  b.structure();
  ASSERT_EQ(b.nerr, 0);
  EXPECT_EQ(b.thermo[1], 7);  // 'S' never touches THERMO
  EXPECT_EQ(b.nse, 2);
  EXPECT_EQ(Blk::head(b.se, 2), (std::vector<fint>{8, 9}));
  EXPECT_EQ(b.nsf, 9);
  EXPECT_EQ(Blk::head(b.sf, 9), (std::vector<fint>{1, 2, 3, 4, 5, 6, 7, 10, 11}));
  EXPECT_EQ(b.nsg, 2);
  EXPECT_EQ(Blk::head(b.sg, 2), (std::vector<fint>{4, 5}));
  // Ten pairs created by the chain rule (two chain entries each), 17n+6 values.
  EXPECT_EQ(b.nsa, 40);
  EXPECT_EQ(b.nval, 40);
  std::vector<fint> sa_want, sb_want;
  for (fint q : {14, 19, 15, 20}) {  // (H, y1), (v, y1), then (H, y2), (v, y2)
    const fint first = q == 14 || q == 19 ? 1 : 6;
    for (fint p = first; p < first + 5; ++p) {
      const fint created = 21 + static_cast<fint>(sb_want.size() / 2);
      sa_want.insert(sa_want.end(), {q, p});
      sb_want.insert(sb_want.end(), {created, created});
    }
  }
  EXPECT_EQ(Blk::head(b.sa, 40), sa_want);
  EXPECT_EQ(Blk::head(b.sb, 40), sb_want);
  // Pattern: row 1 (enthalpy) columns 1, 2, 3, 4, 6..9; row 2 (volume) 1, 2, 3, 5, 6..9.
  EXPECT_EQ(b.nz, 16);
  EXPECT_EQ(Blk::head(b.row, 16), (std::vector<fint>{1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2}));
  EXPECT_EQ(Blk::head(b.col, 16), (std::vector<fint>{1, 2, 3, 4, 6, 7, 8, 9, 1, 2, 3, 5, 6, 7, 8, 9}));
  // Compaction: (enthalpy, flow) sums raw values 22 and 32, (enthalpy,
  // pressure) 13, 23 and 33.
  std::set<fint> to1, to3;
  for (fint k = 0; k < b.nsc; ++k) {
    if (b.sd[static_cast<std::size_t>(k)] == 1) to1.insert(b.sc[static_cast<std::size_t>(k)]);
    if (b.sd[static_cast<std::size_t>(k)] == 3) to3.insert(b.sc[static_cast<std::size_t>(k)]);
  }
  EXPECT_EQ(to1, (std::set<fint>{22, 32}));
  EXPECT_EQ(to3, (std::set<fint>{13, 23, 33}));
  // Every compaction target in pattern order, every source once.
  EXPECT_EQ(b.nsc, 10 * 2 + 6);
  for (fint k = 1; k < b.nsc; ++k) EXPECT_LE(b.sd[static_cast<std::size_t>(k - 1)], b.sd[static_cast<std::size_t>(k)]);
}

TEST_F(PhaseClosures, AverageSideListsAndPattern) {
  for (fint n : {1, 3}) {
    std::vector<fint> comp(static_cast<std::size_t>(n), 1);
    Blk b(kinrx::PHSAVG, kinrx::phsavg_sizes, comp, std::vector<double>(static_cast<std::size_t>(n), 2.0));
    b.structure();
    ASSERT_EQ(b.nerr, 0);
    EXPECT_EQ(b.nz, n + 3);
    EXPECT_EQ(b.nsa, 0);
    EXPECT_EQ(b.nval, 6 * n + 3);
    std::vector<fint> rows, cols;
    for (fint c = 6; c <= n + 6; ++c) {
      rows.push_back(1);
      cols.push_back(c);
    }
    rows.insert(rows.end(), {2, 2});
    cols.insert(cols.end(), {5, n + 7});
    EXPECT_EQ(Blk::head(b.row, b.nz), rows);
    EXPECT_EQ(Blk::head(b.col, b.nz), cols);
  }
}

// V: flow, T, P, H, v, composition in the basis, mean molecular weight, density.
std::vector<double> local_vector(const std::vector<double>& comp, double h, double v) {
  std::vector<double> x = {2.5, 350.0, 150.0, h, v};
  x.insert(x.end(), comp.begin(), comp.end());
  x.push_back(24.0);
  x.push_back(0.06);
  return x;
}

void fd_check(Blk& b, std::vector<double> v, fint phase, const std::string& what) {
  b.run('J', v, phase);
  ASSERT_EQ(b.nerr, 0) << what << ": " << refhost::props_last_error();
  const std::vector<double> jac = Blk::head(b.j, b.nz);
  EXPECT_EQ(b.j[static_cast<std::size_t>(b.nz)], -9.0) << what << ": written past NZ";
  const std::vector<std::int64_t> rows(b.row.begin(), b.row.begin() + b.nz), cols(b.col.begin(), b.col.begin() + b.nz);
  auto res = [&](const std::vector<double>& x) {
    std::vector<double> xx = x;
    b.run('R', xx, phase);
    return std::vector<double>(b.r.begin(), b.r.begin() + 2);
  };
  kinrx_test::FdOptions opt;
  opt.atol = 1e-5;  // rounding of enthalpies near 1e5 in the differences
  const auto r = kinrx_test::check_jacobian(v, rows, cols, jac, res, opt);
  EXPECT_TRUE(r.ok) << what << "\n" << r.report;
}

TEST_F(PhaseClosures, JacobianMatchesCentralDifferencesForEveryBasis) {
  struct Phase { fint phase; std::vector<const char*> comps; } phases[] = {
      {1, {"N2", "CH4", "H2O"}}, {-1, {"H2O", "CH3OH", "C2H5OH"}}};
  for (const auto& ph : phases) {
    std::vector<fint> ids;
    for (const char* c : ph.comps) ids.push_back(load(c));
    for (fint basis : {261, 262, 263, 264, 265}) {
      const std::string what = "basis " + std::to_string(basis) + " phase " + std::to_string(ph.phase);
      Blk t(kinrx::PHTHERM, kinrx::phtherm_sizes, ids, {28.0, 16.0, 18.0});
      t.cfgopt[25] = basis;
      t.structure();
      ASSERT_EQ(t.nerr, 0);
      fd_check(t, local_vector({0.3, 0.5, 0.2}, -1.0e5, 0.02), ph.phase, "PHTHERM " + what);
      EXPECT_EQ(t.thermo[1], 4) << "THERMO word 2 restored";
      Blk s(kinrx::PHSAVG, kinrx::phsavg_sizes, ids, {28.0, 16.0, 18.0});
      s.cfgopt[25] = basis;
      s.structure();
      fd_check(s, local_vector({0.3, 0.5, 0.2}, -1.0e5, 0.02), ph.phase, "PHSAVG " + what);
      if (basis == 261) {
        // Mole fractions: the flow, mean-weight and density columns carry 0.
        for (fint k = 0; k < t.nz; ++k) {
          const fint c = t.col[static_cast<std::size_t>(k)];
          if (c == 1 || c == 9 || c == 10) {
            EXPECT_EQ(t.j[static_cast<std::size_t>(k)], 0.0) << "column " << c;
          }
        }
      }
    }
  }
}

TEST_F(PhaseClosures, StartValuesCloseTheResiduals) {
  std::vector<fint> ids = {load("N2"), load("CH4")};
  Blk t(kinrx::PHTHERM, kinrx::phtherm_sizes, ids, {28.0, 16.0});
  t.cfgopt[25] = 264;
  t.structure();
  std::vector<double> v = local_vector({0.02, 0.03}, 0.0, 0.0);
  const std::vector<double> before = v;
  t.run('I', v, 1);
  ASSERT_EQ(t.nerr, 0);
  EXPECT_EQ(t.thermo[1], 4);
  for (std::size_t k : {0u, 1u, 2u, 5u, 6u, 7u, 8u}) EXPECT_EQ(v[k], before[k]) << k;
  EXPECT_NE(v[3], 0.0);
  EXPECT_NEAR(v[4], 8.314462618 * 350.0 / 150.0, 1e-9);  // ideal gas
  t.r.assign(4, -9.0);
  t.nsg = 0;
  t.run('R', v, 1);
  EXPECT_EQ(t.nsg, 2);
  EXPECT_NEAR(t.r[0], 0.0, 1e-9);
  EXPECT_NEAR(t.r[1], 0.0, 1e-12);
  EXPECT_EQ(t.r[2], -9.0);

  Blk s(kinrx::PHSAVG, kinrx::phsavg_sizes, ids, {28.0, 16.0});
  s.cfgopt[25] = 261;
  s.structure();
  std::vector<double> u = local_vector({0.25, 0.75}, 0.0, 0.05);
  s.run('I', u, 1);
  EXPECT_NEAR(u[7], 0.25 * 28.0 + 0.75 * 16.0, 1e-12);
  EXPECT_NEAR(u[8], 20.0, 1e-12);
  s.run('R', u, 1);
  EXPECT_NEAR(s.r[0], 0.0, 1e-12);
  EXPECT_NEAR(s.r[1], 0.0, 1e-12);
}

TEST_F(PhaseClosures, APhaseOtherThanVapourOrLiquidIsRefused) {
  const fint n = 150;  // the derivative blocks of both phases would not fit
  std::vector<fint> ids(static_cast<std::size_t>(n), load("N2"));
  Blk t(kinrx::PHTHERM, kinrx::phtherm_sizes, ids, std::vector<double>(static_cast<std::size_t>(n), 28.0));
  t.cfgopt[25] = 261;
  t.structure();
  ASSERT_EQ(t.nerr, 0);
  std::vector<double> v = local_vector(std::vector<double>(static_cast<std::size_t>(n), 1.0 / n), 1.0, 1.0);
  for (char mode : {'R', 'J', 'I'}) {
    t.nerr = 0;
    t.nsg = 0;
    t.r.assign(4, -9.0);
    std::fill(t.j.begin(), t.j.end(), -9.0);
    const std::vector<double> before = v;
    refhost::unit_attach_buffer(QVM_INT("ERR", 3));
    t.run(mode, v, 0);
    EXPECT_EQ(t.nerr, 1) << mode;
    EXPECT_EQ(t.thermo[1], 4);
    EXPECT_EQ(v, before);
    EXPECT_NE(refhost::unit_buffer(QVM_INT("ERR", 3)).find("needs one reacting phase"), std::string::npos);
    if (mode == 'R') {
      EXPECT_EQ(t.nsg, 2);  // the same two rows as the structure pass
      EXPECT_EQ(t.r[0], 0.0);
      EXPECT_EQ(t.r[1], 0.0);
    }
    if (mode == 'J') {
      for (fint k = 0; k < t.nz; ++k) EXPECT_EQ(t.j[static_cast<std::size_t>(k)], 0.0);
      EXPECT_EQ(t.j[static_cast<std::size_t>(t.nz)], -9.0);
    }
  }
}

TEST_F(PhaseClosures, TooLittleIntegerWorkspaceStopsTheStructurePass) {
  Blk t(kinrx::PHTHERM, kinrx::phtherm_sizes, {1, 2}, {2.0, 28.0});
  t.iwork.assign(10, 0);
  t.nsg = -3;
  t.structure();
  EXPECT_EQ(t.nerr, 1);
  EXPECT_EQ(t.nsg, -3);
  EXPECT_NE(refhost::unit_buffer(QVM_INT("ERR", 3)).find("not enough integer workspace"), std::string::npos);
}

}  // namespace
