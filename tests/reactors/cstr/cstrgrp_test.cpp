// The stirred tank's equation groups: the numbers worked by hand, every
// group's Jacobian values against central differences of its residuals,
// the start values, and the energy balance's units failure.
#include "reactors/cstr/cstrgrp.h"

#include <gtest/gtest.h>

#include <vector>

#include "refhost/faults.h"
#include "support/alloc_origin.h"
#include "refhost/unittab.h"
#include "refhost/units.h"
#include "reactors/cstr/cstrvidx.h"
#include "support/fdcheck.h"

namespace {

using kinrx::CstrGroup;
using kinrx::CstrGroupArgs;
using kinrx::fint;

constexpr fint kStd = 61, kErr = 62;

// A sparse Jacobian as parallel lists; the indices in row and col count from 1.
struct GroupRun {
  std::vector<fint> row, col;
  std::vector<double> jac;
  fint nrow = 0;
};

// 'S' then 'J' of a group at v; residuals through 'R'.
GroupRun pattern_and_values(CstrGroup g, fint n, std::vector<double> v) {
  GroupRun out;
  fint nrow = 0, nval = 0, nerr = 0;
  std::vector<fint> row(400), col(400);
  std::vector<double> jac(400);
  CstrGroupArgs a;
  a.ncomp = n;
  a.v = v.data();
  a.nrow = &nrow;
  a.nval = &nval;
  a.row = row.data();
  a.col = col.data();
  a.jac = jac.data();
  a.lustd = kStd;
  a.luerr = kErr;
  a.nerr = &nerr;
  a.mode = 'S';
  g(a);
  out.nrow = nrow;
  out.row.assign(row.begin(), row.begin() + nval);
  out.col.assign(col.begin(), col.begin() + nval);
  // The values from 'J' carry no indices of their own. They pair by position with the rows and
  // columns from 'S', so both modes must walk the entries in the same order.
  a.mode = 'J';
  g(a);
  out.jac.assign(jac.begin(), jac.begin() + nval);
  return out;
}

// Takes v by value, so repeated calls from check_jacobian leave the caller's point alone.
std::vector<double> residuals(CstrGroup g, fint n, std::vector<double> v) {
  fint nrow = 0, nval = 0, nerr = 0;
  std::vector<double> r(200);
  CstrGroupArgs a;
  a.mode = 'R';
  a.ncomp = n;
  a.v = v.data();
  a.nrow = &nrow;
  a.nval = &nval;
  a.res = r.data();
  a.lustd = kStd;
  a.luerr = kErr;
  a.nerr = &nerr;
  g(a);
  r.resize(static_cast<std::size_t>(nrow));
  return r;
}

// Gives each test SI units and attached message buffers, and drops leftover faults afterwards, so
// that one armed but not used up cannot fail a later test.
class CstrGroups : public ::testing::Test {
 protected:
  void SetUp() override {
    refhost::set_unit_set("SI");
    refhost::unit_attach_buffer(kStd);
    refhost::unit_attach_buffer(kErr);
  }
  void TearDown() override { refhost::clear_faults(); }
};

TEST_F(CstrGroups, NumbersWorkedByHand) {
  // Energy balance with c = 7: F1 h1 - F2 h2 + c Q = 154 - 304 + 147.
  {
    // Counting from 1, F1 = v(1) = 11, h1 = v(4) = 14, F2 = v(6) = 16, h2 = v(9) = 19 and Q =
    // v(11) = 21. The terms 11*14, 16*19 and 7*21 leave -3.
    std::vector<double> v = {11, 0, 0, 14, 0, 16, 0, 0, 19, 0, 21};
    fint nrow = 0;
    double r = 0;
    CstrGroupArgs a;
    a.mode = 'R';
    a.v = v.data();
    a.nrow = &nrow;
    a.res = &r;
    // Passing the factor directly lets the test use 7; with 1, as in SI, a factor left out would
    // go unnoticed.
    kinrx::cstr_energy(a, 7.0);
    EXPECT_DOUBLE_EQ(r, -3.0);
    // 'I' solves the same balance for Q and stores it in v(11): (304 - 154) / 7.
    a.mode = 'I';
    kinrx::cstr_energy(a, 7.0);
    EXPECT_DOUBLE_EQ(v[10], 150.0 / 7.0);
  }
  // Mole balances, n = 2.
  {
    const std::vector<double> v = {11, 0, 0, 0, 0, 16, 17, 18, 0, 0, 0, 0, 23, 24, 25, 26, 27};
    // With F1 = 11, F2 = 18 and V = 27, row 1 is the total balance 11 - 18 + 27*(25 + 26) = 1370.
    // Row 2 is 11*16 - 18*23 + 27*25 = 437 for component 1, and row 3 is 11*17 - 18*24 + 27*26 =
    // 457 for component 2.
    EXPECT_EQ(residuals(kinrx::CSTRMAS, 2, v), (std::vector<double>{1370, 437, 457}));
    const GroupRun g = pattern_and_values(kinrx::CSTRMAS, 2, v);
    EXPECT_EQ(g.nrow, 3);
    // Row 1 has n + 3 entries: both flows, the n rates and V. A component row has six: F1, feed
    // fraction, F2, product fraction, rate, V. For n = 2 that is 5 + 2*6 = 17, and the comparison
    // fixes their order too.
    EXPECT_EQ(g.row, (std::vector<fint>{1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3}));
    EXPECT_EQ(g.col, (std::vector<fint>{1, 8, 15, 16, 17, 1, 6, 8, 13, 15, 17, 1, 7, 8, 14, 16, 17}));
  }
}

// Every group's 'J' against central differences of its 'R', with the
// pattern checked for missing and duplicate entries.
TEST_F(CstrGroups, JacobianValuesMatchCentralDifferences) {
  const fint n = 3;
  struct Case {
    const char* name;
    CstrGroup g;
    fint group, len;
  };
  const Case cases[] = {{"mole balances", kinrx::CSTRMAS, 4, 3 * n + 11},
                        {"energy balance", kinrx::CSTRENE, 5, 11},
                        {"pressure relation", kinrx::CSTRDP, 6, 11},
                        {"volume relation", kinrx::CSTRVOL, 7, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kinrx::cstr_group_len(c.group, n), c.len);
    std::vector<double> v(static_cast<std::size_t>(c.len));
    // 7 and 11 share no factor, so the first eleven values all differ: 0.3, 5.2, 2.4 and so on, up
    // to 7.3. None is zero, so the volume relation has a flow to divide by.
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = 0.3 + 0.7 * static_cast<double>((i * 7) % 11);
    const GroupRun g = pattern_and_values(c.g, n, v);
    const auto r = kinrx_test::check_jacobian(v, g.row, g.col, g.jac,
                                              [&](const std::vector<double>& x) { return residuals(c.g, n, x); });
    EXPECT_TRUE(r.ok) << r.report;
  }
}

TEST_F(CstrGroups, StartValues) {
  const fint n = 2;
  // Mole balances: the product stream takes the feed's scalars and mole
  // fractions.
  std::vector<double> v(3 * n + 11, 0.0);
  // The feed block gets 7 distinct values, 1.5 to 7.5, and the rest stays 0, so a product entry
  // left alone or copied from the wrong place shows.
  for (fint k = 0; k < n + 5; ++k) v[static_cast<std::size_t>(k)] = 1.5 + static_cast<double>(k);
  CstrGroupArgs a;
  a.mode = 'I';
  a.ncomp = n;
  a.v = v.data();
  kinrx::CSTRMAS(a);
  for (fint k = 0; k < n + 5; ++k) EXPECT_EQ(v[static_cast<std::size_t>(n + 5 + k)], 1.5 + static_cast<double>(k));
  // Pressure drop and residence time.
  std::vector<double> d = {0, 0, 300, 0, 0, 0, 0, 280, 0, 0, 99};
  a.v = d.data();
  kinrx::CSTRDP(a);
  EXPECT_EQ(d[10], 20.0);
  std::vector<double> t = {40, 0, 0, 0, 0.05, 5, 0};
  a.v = t.data();
  kinrx::CSTRVOL(a);
  EXPECT_DOUBLE_EQ(t[6], 5.0 / (40 * 0.05));
  // No product flow: the residence time keeps its value.
  t = {0, 0, 0, 0, 0.05, 5, 1.25};
  // A flow of 0 would make this a division by zero. a.v still points at t, as seven values replace
  // seven within the existing capacity; a longer list could move the storage.
  kinrx::CSTRVOL(a);
  EXPECT_EQ(t[6], 1.25);
}

TEST_F(CstrGroups, EnergyBalanceReportsAUnitsServiceFailure) {
  for (const char* service : {"QVM_EUCDEF", "QVM_EUCCONV"}) {
    SCOPED_TRACE(service);
    refhost::unit_attach_buffer(kStd);
    refhost::unit_attach_buffer(kErr);
    refhost::fail_next(service);
    std::vector<double> v(11, 1.0);
    // Nonzero counts and the -5 fill are markers: the zeros expected below must come from the
    // call, and a -5 left in row[0] shows that no pattern was started.
    fint nrow = 7, nval = 7, nerr = 0;
    std::vector<fint> row(8, -5), col(8, -5);
    CstrGroupArgs a;
    a.mode = 'S';
    a.v = v.data();
    a.nrow = &nrow;
    a.nval = &nval;
    a.row = row.data();
    a.col = col.data();
    a.lustd = kStd;
    a.luerr = kErr;
    a.nerr = &nerr;
    {
      // Its message is written without a heap allocation (it may come in
      // request 7).
      kinrx_test::LibraryAllocations lib;
      kinrx::CSTRENE(a);
      if (lib.count() >= 0) {
        EXPECT_EQ(lib.count(), 0);
      }
    }
    EXPECT_EQ(nerr, 1);
    EXPECT_EQ(nrow, 0);
    EXPECT_EQ(nval, 0);
    EXPECT_EQ(row[0], -5);
    const std::string out = refhost::unit_buffer(kStd);
    EXPECT_NE(out.find("Stirred-tank energy balance: the units service"), std::string::npos) << out;
    if (std::string(service) == "QVM_EUCDEF") {
      EXPECT_NE(out.find("  the class of \"kmol/h\"."), std::string::npos) << out;
    }
    EXPECT_EQ(refhost::unit_buffer(kErr), out);
  }
  // With the service working the factor is 1 in a coherent unit set.
  double c = 0;
  // c starts at 0, so the 1 has to come from this call.
  EXPECT_TRUE(kinrx::cstr_duty_factor(c, kStd, kErr));
  EXPECT_DOUBLE_EQ(c, 1.0);
}

// ---- stream relations -------------------------------------------------------

struct StmFixture {
  fint n;
  std::vector<fint> cfgopt = std::vector<fint>(40, 0), kinopt = std::vector<fint>(15, 0);
  std::vector<fint> vidx = std::vector<fint>(37, 0);
  std::vector<double> mw;
  fint nvar = 0;
  // Lays out a tank without reactions. The options must be set before cstr_vidxtab runs, since it
  // fills vidx and nvar from them, and the tests size x from nvar.
  explicit StmFixture(fint ncomp, fint basis, std::vector<double> mws) : n(ncomp), mw(std::move(mws)) {
    cfgopt[25] = basis;
    // Word 9 = 0, word 10 = 71 and word 13 = 132 would each change the number of variables; these
    // values avoid those cases.
    kinopt[8] = 1;
    kinopt[9] = 73;
    kinopt[12] = 131;
    std::vector<fint> rxnrec(24, 0), usrcls(410, 0);
    kinrx::CstrLayoutIn in;
    in.ncomp = n;
    in.cfgopt = kinrx::Vec<const fint>(cfgopt.data(), 40);
    in.kinopt = kinrx::Vec<const fint>(kinopt.data(), 15);
    in.rxnrec = kinrx::Mat<const fint>(rxnrec.data(), 24, 0);
    in.usrcls = kinrx::Mat<const fint>(usrcls.data(), 10, 41, 1, 0);
    kinrx::cstr_vidxtab(in, kinrx::Vec<fint>(vidx.data(), 37), nvar);
  }
  // The result refers to the fixture's arrays and to x, so both must outlive the call it is passed
  // to. x is not const because 'I' writes start values into it.
  kinrx::CstrStmArgs args(char mode, std::vector<double>& x, fint* nrow, double* res, double* jac, fint* nval,
                          fint* row, fint* col) {
    kinrx::CstrStmArgs a;
    a.mode = mode;
    a.cfgopt = kinrx::Vec<const fint>(cfgopt.data(), 40);
    a.ncomp = n;
    a.mwcomp = kinrx::Vec<const double>(mw.data(), n);
    a.vidxtab = kinrx::Vec<const fint>(vidx.data(), 37);
    a.x = kinrx::Vec<double>(x.data(), static_cast<fint>(x.size()));
    a.nrow = nrow;
    a.res = res;
    a.jac = jac;
    a.nval = nval;
    a.row = row;
    a.col = col;
    return a;
  }
  GroupRun pattern(std::vector<double>& x) {
    GroupRun g;
    fint nrow = 0, nval = 0;
    std::vector<fint> row(400), col(400);
    std::vector<double> jac(400);
    kinrx::CSTRSTM(args('S', x, &nrow, nullptr, jac.data(), &nval, row.data(), col.data()));
    g.nrow = nrow;
    g.row.assign(row.begin(), row.begin() + nval);
    g.col.assign(col.begin(), col.begin() + nval);
    kinrx::CSTRSTM(args('J', x, &nrow, nullptr, jac.data(), &nval, row.data(), col.data()));
    g.jac.assign(jac.begin(), jac.begin() + nval);
    return g;
  }
  std::vector<double> res(std::vector<double> x) {
    fint nrow = 0, nval = 0;
    std::vector<double> r(200);
    kinrx::CSTRSTM(args('R', x, &nrow, r.data(), nullptr, &nval, nullptr, nullptr));
    r.resize(static_cast<std::size_t>(nrow));
    return r;
  }
  // Gives a position counted from 1, hence the - 1 wherever it indexes x. If a block starts at 6,
  // at(block, 3) is 8, which is x[7].
  fint at(fint block, fint k = 1) const { return vidx[static_cast<std::size_t>(block - 1)] + k - 1; }
};

TEST_F(CstrGroups, StreamRelationsRowOneAndTheMassFractionRow) {
  StmFixture s(2, 263, {16, 44});
  std::vector<double> x(static_cast<std::size_t>(s.nvar), 0.0);
  x[static_cast<std::size_t>(s.at(kinrx::CB_FEEDX, 1) - 1)] = 0.25;
  x[static_cast<std::size_t>(s.at(kinrx::CB_FEEDX, 2) - 1)] = 0.75;
  x[static_cast<std::size_t>(s.at(kinrx::CB_FEEDMW) - 1)] = 37;
  const GroupRun g = s.pattern(x);
  EXPECT_EQ(g.nrow, 2 * 2 + 4);
  // Rows 1 to 4 take 2*(n + 3) entries and the 2n component rows six each: 10 + 24 = 34. ASSERT
  // stops the test on a mismatch because the checks below index into these lists.
  ASSERT_EQ(g.row.size(), 14u * 2 + 6);
  // The first pairs: row 1 on M1, x1_1, x1_2; row 2 on vm1, c1.
  EXPECT_EQ(std::vector<fint>(g.col.begin(), g.col.begin() + 5),
            (std::vector<fint>{s.at(kinrx::CB_FEEDMW), s.at(kinrx::CB_FEEDX, 1), s.at(kinrx::CB_FEEDX, 2),
                               s.at(kinrx::CB_FEED, 5), s.at(kinrx::CB_FEEDRHO)}));
  // The derivative on M1 is the sum of the fractions, 1. On each fraction it is M - MW: 37 - 16 =
  // 21 and 37 - 44 = -7.
  EXPECT_EQ(std::vector<double>(g.jac.begin(), g.jac.begin() + 3), (std::vector<double>{1, 21, -7}));
  // Row 5 (feed component 1) in mass fractions: MW/M, 0, 0, 0, -x MW/M^2, -1.
  const std::size_t k5 = 2 * (1 + 2 + 2);
  EXPECT_EQ(g.row[k5], 5);
  EXPECT_DOUBLE_EQ(g.jac[k5], 16.0 / 37);
  EXPECT_EQ(g.jac[k5 + 1], 0.0);
  EXPECT_EQ(g.jac[k5 + 2], 0.0);
  EXPECT_EQ(g.jac[k5 + 3], 0.0);
  // The derivative of x MW/M with respect to M. The three zeros before it still take their places
  // in the pattern.
  EXPECT_DOUBLE_EQ(g.jac[k5 + 4], -0.25 * 16 / (37.0 * 37.0));
  EXPECT_EQ(g.jac[k5 + 5], -1.0);
}

TEST_F(CstrGroups, StreamRelationsInEveryBasisMatchCentralDifferencesAndStartValues) {
  for (fint basis : {261, 262, 263, 264, 265}) {
    SCOPED_TRACE(basis);
    StmFixture s(3, basis, {16, 44, 28});
    std::vector<double> x(static_cast<std::size_t>(s.nvar));
    // Values run from 0.2 to 0.8. Three neighbours add up to at least 1.2, so the mole fractions
    // are not normalised and the start values must satisfy the relations without a sum of 1.
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = 0.2 + 0.1 * static_cast<double>((i * 5) % 7);
    const GroupRun g = s.pattern(x);
    const auto r = kinrx_test::check_jacobian(x, g.row, g.col, g.jac, [&](const std::vector<double>& v) { return s.res(v); });
    EXPECT_TRUE(r.ok) << r.report;
    // 'I' satisfies rows 1 to 4 and the feed rows; the product rows hold
    // once the product equals the feed.
    for (fint k = 1; k <= 5; ++k)
      x[static_cast<std::size_t>(s.at(kinrx::CB_PROD, k) - 1)] = x[static_cast<std::size_t>(s.at(kinrx::CB_FEED, k) - 1)];
    for (fint i = 1; i <= 3; ++i)
      x[static_cast<std::size_t>(s.at(kinrx::CB_PRODX, i) - 1)] = x[static_cast<std::size_t>(s.at(kinrx::CB_FEEDX, i) - 1)];
    fint nrow = 0, nval = 0;
    // Must follow the copies above: changing the product afterwards would upset the product
    // relations that 'I' has just satisfied.
    kinrx::CSTRSTM(s.args('I', x, &nrow, nullptr, nullptr, &nval, nullptr, nullptr));
    for (double f : s.res(x)) EXPECT_NEAR(f, 0.0, 1e-14);
  }
}

}  // namespace
