// Extended-reaction equations: pattern, start values, Jacobian against
// central differences of the residuals, capacities and the atom-balance
// start-value error.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "kinetics/exr.h"
#include "refhost/unittab.h"
#include "support/cfgpass.h"
#include "support/fdcheck.h"
#include "support/kinnet.h"

using namespace kinrx;

namespace {

// An atom-balanced reaction, a two-group and a three-group reaction with an
// EXT2 reaction between them.
constexpr const char* kNetwork = R"(REACTION COMPONENTS = CH4, H2O, CO, H2, CO2, C2H6
REACTION MECHANISM
SMR : CH4 + H2O => CO + 3*H2 : EXT1
CRK : C2H6 => (CO + H2) + (CO + CO2) : EXTG
ST2 : CH4 => CO + H2 : EXT2
CR3 : C2H6 + H2O => (CO + H2) + (CH4) + (2*CO + CO2) : EXTG
END
)";

struct Exr {
  kinrx_test::CfgPass pass{"X"};
  ExrNet m;
  fint nvar = 0, nrow = 0, nnz = 0;
  std::vector<fint> row, col;

  explicit Exr(const char* text) {
    pass.cfg(text);
    EXPECT_EQ(pass.run(1), 0) << pass.out();
    m = kinrx_test::exr_net_of(pass.v());
    row.assign(200, 0);
    col.assign(200, 0);
    EXPECT_TRUE(EXRSTR(m, nvar, nrow, nnz, {row.data(), 200}, {col.data(), 200}));
    row.resize(static_cast<size_t>(nnz));
    col.resize(static_cast<size_t>(nnz));
  }
  std::vector<double> res(const std::vector<double>& x) const {
    std::vector<double> f(static_cast<size_t>(nrow) + 1, 0.0);
    fint n = -1;
    EXPECT_TRUE(EXRRES({x.data(), nvar}, m, n, {f.data(), nrow}));
    EXPECT_EQ(n, nrow);
    f.resize(static_cast<size_t>(nrow));
    return f;
  }
  std::vector<double> jac() const {
    std::vector<double> j(static_cast<size_t>(nnz));
    fint n = -1;
    EXPECT_TRUE(EXRJAC(m, n, {j.data(), nnz}));
    EXPECT_EQ(n, nnz);
    return j;
  }
  // The coefficient ordinal of the product entry of component `comp` in
  // reaction r.
  fint pcoef(fint r, fint comp) const {
    for (fint j = m.intpptr(r); j < m.intpptr(r + 1); ++j)
      if (m.intpidx(j) == comp) return static_cast<fint>(m.intpcoef(j));
    return 0;
  }
};

TEST(Exr, RowsColumnsAndValuesOfEveryKind) {
  Exr e(kNetwork);
  ASSERT_EQ(e.m.next, 4);
  ASSERT_EQ(e.m.nextcf, 14);
  ASSERT_EQ(e.m.nexgrp, 5);
  EXPECT_EQ(e.nvar, 19);
  // SMR: C, H, O balanced (no N, no S); CRK 1 + 3; ST2 nothing; CR3 1 + 4.
  EXPECT_EQ(e.nrow, 3 + 4 + 5);
  // SMR rows list the two reactant and two product coefficients.
  EXPECT_EQ(e.nnz, 3 * 4 + (2 + 3 + 2 + 2) + (3 + 3 + 2 + 2 + 2));
  const std::vector<fint> smr_cols = {1, 2, 4, 5};
  for (fint r = 1; r <= 3; ++r)
    for (size_t k = 0; k < 4; ++k) {
      EXPECT_EQ(e.row[static_cast<size_t>((r - 1) * 4) + k], r);
      EXPECT_EQ(e.col[static_cast<size_t>((r - 1) * 4) + k], smr_cols[k]);
    }
  const std::vector<double> jv = e.jac();
  // Hydrogen row: +4 (CH4), +2 (H2O), 0 (CO), -2 (H2) with the product
  // coefficient variable of H2 carrying the 3.
  EXPECT_EQ((std::vector<double>(jv.begin() + 4, jv.begin() + 8)), (std::vector<double>{4, 2, -0.0, -2}));
  // CR3 (reaction 4): its fraction row at row 8 covers NEXTCF + 3 .. + 5,
  // the second reaction's groups after the first one's two.
  size_t k = 0;
  while (k < e.row.size() && e.row[k] != 8) ++k;
  ASSERT_LT(k + 2, e.row.size());
  EXPECT_EQ((std::vector<fint>{e.col[k], e.col[k + 1], e.col[k + 2]}), (std::vector<fint>{17, 18, 19}));
  EXPECT_EQ((std::vector<double>{jv[k], jv[k + 1], jv[k + 2]}), (std::vector<double>{-1, -1, -1}));
  // Its CO row: the coefficient, group 1 with multiplicity 1, group 3 with 2.
  const fint co = e.pcoef(4, 3);
  while (k < e.row.size() && e.col[k] != co) ++k;
  ASSERT_LT(k + 2, e.row.size());
  EXPECT_EQ((std::vector<fint>{e.col[k], e.col[k + 1], e.col[k + 2]}), (std::vector<fint>{co, 17, 19}));
  EXPECT_EQ((std::vector<double>{jv[k], jv[k + 1], jv[k + 2]}), (std::vector<double>{1, -1, -2}));

  // Every value against central differences of the residuals.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(0.2, 3.0);
  std::vector<double> x(static_cast<size_t>(e.nvar));
  for (double& v : x) v = u(rng);
  const auto fd =
      kinrx_test::check_jacobian(x, e.row, e.col, jv, [&](const std::vector<double>& y) { return e.res(y); });
  EXPECT_TRUE(fd.ok) << fd.report;
}

TEST(Exr, StartValuesSolveTheGroupRows) {
  Exr e(kNetwork);
  std::vector<double> x(static_cast<size_t>(e.nvar), -7.0);
  fint nerr = 5;
  EXRINI({x.data(), e.nvar}, e.m, kinrx_test::kStd, kinrx_test::kErr, nerr);
  EXPECT_EQ(nerr, 0);
  for (fint j = 1; j <= 5; ++j) EXPECT_EQ(x[static_cast<size_t>(j - 1)], j <= 2 ? 1.0 : (j == 3 ? -7.0 : 1.0));
  EXPECT_DOUBLE_EQ(x[15], 0.5);
  EXPECT_DOUBLE_EQ(x[18], 1.0 / 3.0);
  const std::vector<double> f = e.res(x);
  // SMR with unit coefficients: C and O balance, H is 4 + 2 - 2 = 4.
  EXPECT_EQ((std::vector<double>(f.begin(), f.begin() + 3)), (std::vector<double>{0, 4, 0}));
  for (size_t r = 3; r < f.size(); ++r) EXPECT_NEAR(f[r], 0.0, 1e-15) << "row " << r + 1;
  // CO of CR3: 1/3 + 2/3.
  EXPECT_DOUBLE_EQ(x[static_cast<size_t>(e.pcoef(4, 3) - 1)], 1.0);
}

TEST(Exr, ShortListsGiveTheNeededCountAndWriteNothingPast) {
  Exr e(kNetwork);
  constexpr fint kGuard = -99;
  for (fint cap : {fint{0}, e.nnz - 1, e.nnz}) {
    std::vector<fint> r(static_cast<size_t>(cap) + 2, kGuard), c = r;
    fint nvar = 0, nrow = 0, nnz = 0;
    EXPECT_EQ(EXRSTR(e.m, nvar, nrow, nnz, {r.data(), cap}, {c.data(), cap}), cap == e.nnz);
    EXPECT_EQ(nnz, e.nnz);
    EXPECT_EQ(nrow, e.nrow);
    EXPECT_EQ(r[static_cast<size_t>(cap)], kGuard);
    EXPECT_EQ(c[static_cast<size_t>(cap)], kGuard);
    std::vector<double> v(static_cast<size_t>(cap) + 1, 42.0);
    fint nval = 0;
    EXPECT_EQ(EXRJAC(e.m, nval, {v.data(), cap}), cap == e.nnz);
    EXPECT_EQ(nval, e.nnz);
    EXPECT_EQ(v[static_cast<size_t>(cap)], 42.0);
  }
  std::vector<double> x(static_cast<size_t>(e.nvar), 1.0), f(static_cast<size_t>(e.nrow), 42.0);
  fint nres = 0;
  EXPECT_FALSE(EXRRES({x.data(), e.nvar}, e.m, nres, {f.data(), e.nrow - 1}));
  EXPECT_EQ(nres, e.nrow);
  EXPECT_EQ(f.back(), 42.0);
}

// Hand-made networks for what a configuration cannot produce: atom totals
// at the threshold, more balanced atoms than species, no groups.
struct HandNet {
  std::vector<double> atoms;  // 5 per component
  std::vector<fint> rec = std::vector<fint>(24 * 3, 0);
  std::vector<fint> rptr, pptr, ridx, pidx, extrxn, extngr, exgptr, exgidx;
  std::vector<double> rcoef, pcoef, exgmul;
  ExrNet net() const {
    ExrNet m;
    const auto vi = [](const std::vector<fint>& v) { return Vec<const fint>(v.data(), static_cast<fint>(v.size())); };
    const auto vr = [](const std::vector<double>& v) {
      return Vec<const freal>(v.data(), static_cast<fint>(v.size()));
    };
    m.atomcnt = Mat<const freal>(atoms.data(), 5, static_cast<fint>(atoms.size() / 5));
    m.rxnrec = Mat<const fint>(rec.data(), 24, 3);
    m.intrptr = vi(rptr);
    m.intpptr = vi(pptr);
    m.intridx = vi(ridx);
    m.intpidx = vi(pidx);
    m.intrcoef = vr(rcoef);
    m.intpcoef = vr(pcoef);
    m.extrxn = vi(extrxn);
    m.extngr = vi(extngr);
    m.exgptr = vi(exgptr);
    m.exgidx = vi(exgidx);
    m.exgmul = vr(exgmul);
    return m;
  }
};

TEST(Exr, AtomThresholdTooManyBalancesAndEmptyGroups) {
  HandNet h;
  // Component 1: carbon exactly 1e-10, hydrogen 2, oxygen 1, nitrogen 3;
  // component 2 has nothing.  Reaction 1 (411): 1 => 2, two species and
  // three balanced atoms.  Reaction 2 (601) without groups, one product.
  h.atoms = {1e-10, 2, 1, 3, 0, 0, 0, 0, 0, 0};
  h.rec[1] = 411;
  h.rec[24 + 1] = 601;
  h.rptr = {1, 2, 3};
  h.ridx = {1, 1};
  h.rcoef = {1, 1};
  h.pptr = {1, 2, 3};
  h.pidx = {2, 2};
  h.pcoef = {2, 3};
  h.extrxn = {1, 2};
  h.extngr = {0, 0};
  h.exgptr = {1, 1};
  ExrNet m = h.net();
  m.next = 2;
  m.nextcf = 3;
  m.nexgrp = 0;
  std::vector<fint> r(20), c(20);
  fint nvar = 0, nrow = 0, nnz = 0;
  ASSERT_TRUE(EXRSTR(m, nvar, nrow, nnz, {r.data(), 20}, {c.data(), 20}));
  EXPECT_EQ(nvar, 3);
  // H, O, N rows of two entries each; the fraction row has no entries; the
  // product row its coefficient.
  EXPECT_EQ(nrow, 3 + 1 + 1);
  EXPECT_EQ(nnz, 3 * 2 + 0 + 1);
  std::vector<double> x = {9, 9, 9}, f(5);
  fint nres = 0;
  ASSERT_TRUE(EXRRES({x.data(), 3}, m, nres, {f.data(), 5}));
  EXPECT_EQ(f[3], 1.0);  // no fractions: 1 - 0
  EXPECT_EQ(f[4], 9.0);  // no memberships

  refhost::unit_attach_buffer(kinrx_test::kStd);
  refhost::unit_attach_buffer(kinrx_test::kErr);
  fint nerr = 0;
  EXRINI({x.data(), 3}, m, kinrx_test::kStd, kinrx_test::kErr, nerr);
  EXPECT_EQ(nerr, 1);
  EXPECT_EQ(x, (std::vector<double>{1, 1, 0}));
  const std::string out = refhost::unit_buffer(kinrx_test::kStd);
  EXPECT_EQ(out, refhost::unit_buffer(kinrx_test::kErr));
  EXPECT_NE(out.find("       Initializing atom balances for reaction     1\n\n"
                     "       Number of species in the reaction is less than \n\n"
                     "       the Number of atom balances\n"),
            std::string::npos)
      << out;

  // No extended reactions: nothing at all.
  m.next = 0;
  ASSERT_TRUE(EXRSTR(m, nvar, nrow, nnz, {r.data(), 0}, {c.data(), 0}));
  EXPECT_EQ((std::vector<fint>{nvar, nrow, nnz}), (std::vector<fint>{3, 0, 0}));
  nerr = 7;
  EXRINI({x.data(), 3}, m, kinrx_test::kStd, kinrx_test::kErr, nerr);
  EXPECT_EQ(nerr, 0);
}

}  // namespace
