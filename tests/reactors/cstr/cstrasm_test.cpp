// The stirred tank's own assembly, with stand-in blocks for the phase
// closure and the kinetic rate block (the real blocks are proven through
// the reference host's driver, tests/refhost/driver_tank_test.cpp): the
// whole tank's Jacobian against central differences, start values, and the
// refusals (capacity, work area, net generation).
#include <gtest/gtest.h>

#include <cmath>

#include "reactors/cstr/cstr.h"
#include "reactors/cstr/cstrvidx.h"
#include "refhost/unittab.h"
#include "support/fdcheck.h"
#include "tankrig.h"

namespace {

using kinrx::fint;
using kinrx_test::TankRig;

std::vector<double> feed_of(double f, double t, double p, std::vector<double> x) {
  std::vector<double> feed = {f, t, p, kinrx_test::kRigCp * (t - 298.15), kinrx_test::kRigR * t / p};
  feed.insert(feed.end(), x.begin(), x.end());
  return feed;
}

class CstrAssembly : public ::testing::Test {
 protected:
  void SetUp() override {
    refhost::unit_attach_buffer(61);
    refhost::unit_attach_buffer(62);
  }
  std::string messages() const { return refhost::unit_buffer(61); }
};

TEST_F(CstrAssembly, WholeTankJacobianMatchesCentralDifferences) {
  for (fint n : {2, 3}) {
    SCOPED_TRACE(n);
    TankRig t(n);
    t.structure();
    ASSERT_EQ(t.nerr, 0) << messages();
    EXPECT_EQ(t.neq, 4 * n + 10);
    std::vector<double> feed = feed_of(10, 400, 200, n == 2 ? std::vector<double>{0.8, 0.2} : std::vector<double>{0.5, 0.3, 0.2});
    std::vector<double> x = t.start(feed, 5.0, std::log(20.0));
    ASSERT_EQ(t.nerr, 0) << messages();
    for (std::size_t i = 0; i < x.size(); ++i) x[i] *= 1.0 + 0.01 * static_cast<double>(i % 5);
    fint count = 0;
    const std::vector<double> jac = t.jacobian(x, &count);
    ASSERT_EQ(t.nerr, 0) << messages();
    EXPECT_EQ(count, t.nnz);
    const std::vector<fint> rows(t.irow.begin(), t.irow.begin() + t.nnz), cols(t.jcol.begin(), t.jcol.begin() + t.nnz);
    kinrx_test::FdOptions o;
    o.rtol = 1e-5;
    const auto r = kinrx_test::check_jacobian(x, rows, cols, std::vector<double>(jac.begin(), jac.begin() + t.nnz),
                                              [&](const std::vector<double>& v) { return t.residuals(v); }, o);
    EXPECT_TRUE(r.ok) << r.report;
    // The pattern's bookkeeping: group g's pairs follow the stream relations.
    EXPECT_EQ(t.gnzptr[0], 1);
    EXPECT_EQ(t.gnzptr[7] - 1 + 14 * n + 6, t.nnz);
    EXPECT_EQ(t.gnzptr[1], t.gnzptr[0]);  // no extended reactions
    EXPECT_EQ(t.sgptr[7] - 1, t.neq - (2 * n + 4));
  }
}

TEST_F(CstrAssembly, StartValuesFreshAndRecomputed) {
  TankRig t(2);
  t.structure();
  const std::vector<double> feed = feed_of(10, 400, 200, {0.8, 0.2});
  std::vector<double> x(static_cast<std::size_t>(t.nvar), -1.0);
  const double spec[7] = {0, 0, 0, 5.0, 0, 0, 0}, tref = 0, lnk = 3.0, ea = 0, none = 0;
  kinrx::CstrStartIn s;
  s.FEED = feed.data(), s.SPEC = spec, s.TREF = &tref, s.RXNLNA = &lnk, s.RXNEA = &ea;
  s.KEQCOF = &none, s.KEQMUL = &none, s.RXNTEXP = &none, s.USRINI1 = &none, s.USRINI2 = &none;
  s.NVAR = t.nvar, s.SFPTR = t.sfptr.data(), s.SFIDX = t.sfidx.data();
  kinrx::cstr_start('B', x.data(), t.m, s);
  auto X = [&](fint b, fint k = 1) { return x[static_cast<std::size_t>(t.at(b, k) - 1)]; };
  EXPECT_EQ(X(kinrx::CB_FEED, 1), 10.0);
  EXPECT_EQ(X(kinrx::CB_FEEDX, 2), 0.2);
  EXPECT_EQ(X(kinrx::CB_VOL), 5.0);
  EXPECT_EQ(X(kinrx::CB_ACT), 1.0);
  EXPECT_EQ(X(kinrx::CB_LNA), 3.0);
  EXPECT_EQ(X(kinrx::CB_TAU), 0.0);
  EXPECT_EQ(X(kinrx::CB_DUTY), 0.0);
  EXPECT_EQ(X(kinrx::CB_PROD, 1), 0.0);
  kinrx::cstr_start('I', x.data(), t.m, s);
  ASSERT_EQ(t.nerr, 0) << messages();
  for (fint k = 1; k <= 5; ++k) EXPECT_EQ(X(kinrx::CB_PROD, k), X(kinrx::CB_FEED, k));
  EXPECT_NEAR(X(kinrx::CB_DUTY), 0.0, 1e-9);
  EXPECT_DOUBLE_EQ(X(kinrx::CB_TAU), 5.0 / (10 * feed[4]));
  EXPECT_DOUBLE_EQ(X(kinrx::CB_PRODMW), 0.8 * 20 + 0.2 * 30);
  EXPECT_DOUBLE_EQ(X(kinrx::CB_NETGEN, 1), -std::exp(3.0) / feed[4] * 0.8);
}

TEST_F(CstrAssembly, RefusalsWriteNothingPastTheArrays) {
  // A capacity one short of the whole pattern: code 20 with the need.
  {
    TankRig t(2);
    t.structure();
    const fint need = t.nnz;
    TankRig u(2, 400);
    u.nnz = need - 1;
    u.structure();
    EXPECT_EQ(u.nerr, 20);
    EXPECT_EQ(u.nnz, need);
    for (std::size_t k = static_cast<std::size_t>(need - 1); k < u.irow.size(); ++k) ASSERT_EQ(u.irow[k], -7) << k;
    // Exactly the need passes.
    u.nnz = need;
    u.structure();
    EXPECT_EQ(u.nerr, 0);
    EXPECT_EQ(u.nnz, need);
    // A capacity smaller than the stream relations.
    u.nnz = 3;
    u.structure();
    EXPECT_EQ(u.nerr, 20);
    EXPECT_EQ(u.nnz, 14 * 2 + 6);
  }
  // A block that checks its own lists: its shortfall comes back as the
  // tank's code 20 with the whole need.
  {
    TankRig t(2);
    t.structure();
    const fint need = t.nnz;
    TankRig u(2, 400);
    kinrx::CSTR_BLOCKS.kin.sizes = nullptr;
    kinrx::CSTR_BLOCKS.kin.run = [](kinrx::CstrBlockCall& c) {
      if (c.room_pairs < 4 * c.m->ncomp) {
        c.need.pairs = 4 * c.m->ncomp;
        *c.m->NERR = 20;
        return;
      }
      kinrx_test::rig_kinetics(c);
    };
    const fint before_kin = 14 * 2 + 6 + 5;  // stream relations and phase closure
    u.nnz = before_kin + 3;
    u.structure();
    EXPECT_EQ(u.nerr, 20);
    EXPECT_EQ(u.nnz, before_kin + 8);
    u.nnz = need;
    u.structure();
    EXPECT_EQ(u.nerr, 0);
    EXPECT_EQ(u.nnz, need);
  }
  // No net generation rates as variables: every routine refuses.
  {
    TankRig t(2);
    t.kinopt[8] = 0;
    t.layout();
    t.structure();
    EXPECT_EQ(t.nerr, 1);
    EXPECT_NE(messages().find("needs the net generation rates"), std::string::npos) << messages();
    std::vector<double> x(static_cast<std::size_t>(t.nvar), 1.0);
    t.residuals(x);
    EXPECT_EQ(t.nerr, 1);
    t.jacobian(x);
    EXPECT_EQ(t.nerr, 1);
  }
  // A real work area that is too short.
  {
    TankRig t(2);
    t.structure();
    std::vector<double> x = t.start(feed_of(10, 400, 200, {0.8, 0.2}), 5.0, 1.0);
    const fint need = kinrx::cstr_rwork_need(t.m);
    EXPECT_EQ(need, 2 * (2 * 2 + 10) + 3);  // the kinetic group: values, zeros and its work
    t.m.LRWK = need - 1;
    refhost::unit_attach_buffer(61);
    t.residuals(x);
    EXPECT_EQ(t.nerr, 1);
    EXPECT_NE(messages().find("LRWK has at least to be"), std::string::npos);
    t.m.LRWK = need;
    t.residuals(x);
    EXPECT_EQ(t.nerr, 0);
  }
}

}  // namespace
