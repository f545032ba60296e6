// The trickle bed's flash group: its pattern, values and residuals through
// the shared central-difference harness in each phase state and across
// the phase switch, start values, the component ranges of THERMO that
// choose the Jacobian routine, and its failures: always the pattern's
// count (zeros when the evaluation fails), the error counted, a failure
// of an earlier point not stopping a later one.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "common/shared_state.h"
#include "reactors/trickle/flash.h"
#include "refhost/faults.h"
#include "refhost/flash_point.h"
#include "refhost/unittab.h"

namespace {

constexpr double kAtm = 101.325;

struct Tbrfls {
  flash_test::Layout L;
  std::vector<hint> ids;
  std::array<hint, 75> thermo{};
  std::array<hint, 100> genopt{};
  std::vector<double> scratch;
  hint nerr = 0;

  explicit Tbrfls(std::vector<const char*> names) {
    for (const char* c : names) ids.push_back(kinrx_test::load_component(c));
    L.n = static_cast<hint>(ids.size());
    thermo.fill(-1);
    thermo[1] = 2;
    scratch.assign(static_cast<std::size_t>(5 * L.n + 20), 0.0);
  }
  kinrx::FlashGroup group(char mode, std::vector<double>& u) {
    kinrx::FlashGroup g;
    g.mode = mode;
    g.thermo = thermo.data();
    g.genopt = genopt.data();
    g.ncomp = L.n;
    g.ids = ids.data();
    g.x = u.data();
    g.scratch = scratch.data();
    g.nerr = &nerr;
    return g;
  }
  void pattern(std::vector<std::int64_t>& rows, std::vector<std::int64_t>& cols, hint& nrow) {
    rows.assign(static_cast<std::size_t>(L.values()), 0);
    cols = rows;
    std::vector<double> none;
    kinrx::FlashGroup g = group('S', none);
    g.x = nullptr;
    g.irow = rows.data();
    g.jcol = cols.data();
    kinrx::TBRFLS(g);
    nrow = g.rows;
    rows.resize(static_cast<std::size_t>(g.nnz));
    cols.resize(rows.size());
  }
  std::vector<double> residuals(std::vector<double> u, hint* count = nullptr, hint want = 0) {
    std::vector<double> res(static_cast<std::size_t>(L.rows()), -99.0);
    kinrx::FlashGroup g = group('R', u);
    g.rows = want > 0 ? want : L.rows();
    g.res = res.data();
    kinrx::TBRFLS(g);
    if (count) *count = g.rows;
    return res;
  }
  std::vector<double> jacobian(std::vector<double> u, hint* count = nullptr, hint want = 0) {
    std::vector<double> val(static_cast<std::size_t>(L.values()), -99.0);
    kinrx::FlashGroup g = group('J', u);
    g.nnz = want > 0 ? want : L.values();
    g.val = val.data();
    kinrx::TBRFLS(g);
    if (count) *count = g.nnz;
    return val;
  }
  std::vector<double> start(double f, double t, double p, const std::vector<double>& z) {
    std::vector<double> u(static_cast<std::size_t>(L.size()), std::nan(""));
    u[0] = f;
    u[1] = t;
    u[2] = p;
    for (hint i = 1; i <= L.n; ++i) u[static_cast<std::size_t>(L.z(i) - 1)] = z[static_cast<std::size_t>(i - 1)];
    kinrx::FlashGroup g = group('I', u);
    kinrx::TBRFLS(g);
    return u;
  }
};

class TbrflsTest : public flash_test::StampedProps {
 protected:
  static std::string out() { return std_text(); }
};

// Pattern, values and residuals of the group agree at two-phase,
// all-liquid and all-vapour points and on both sides of the bubble and the
// dew point; the start values solve every relation.
TEST_F(TbrflsTest, JacobianMatchesCentralDifferencesInEveryPhaseState) {
  Tbrfls fl({"C6H6", "C7H8", "C8H10"});
  std::vector<std::int64_t> rows, cols;
  hint nrow = 0;
  fl.pattern(rows, cols, nrow);
  EXPECT_EQ(nrow, 27);
  EXPECT_EQ(rows.size(), 118u);
  const std::size_t be = static_cast<std::size_t>(fl.L.beta() - 1);
  struct Point {
    double t, beta;  // NaN: as the start values leave it
  } points[] = {{365.0, std::nan("")}, {340.0, std::nan("")}, {420.0, std::nan("")}, {340.0, -1e-3},
                {340.0, 1e-3},         {420.0, 1.0 - 1e-3},   {420.0, 1.0 + 1e-3}};
  for (const Point& pt : points) {
    std::vector<double> u = fl.start(6.0, pt.t, kAtm, {0.3, 0.3, 0.4});
    for (std::size_t k = 0; k < u.size(); ++k) ASSERT_TRUE(std::isfinite(u[k])) << "start value " << k + 1;
    if (!std::isfinite(pt.beta)) {
      const std::vector<double> r = fl.residuals(u);
      for (std::size_t k = 0; k < r.size(); ++k) EXPECT_NEAR(r[k], 0.0, 1e-8) << pt.t << " K, row " << k + 1;
    } else {
      u[be] = pt.beta;
    }
    const auto res = kinrx_test::check_jacobian(u, rows, cols, fl.jacobian(u),
                                                [&](const std::vector<double>& w) { return fl.residuals(w); },
                                                flash_test::flash_fd());
    EXPECT_TRUE(res.ok) << pt.t << " K, vapour fraction " << u[be] << "\n" << res.report;
  }
  EXPECT_EQ(fl.nerr, 0);
  EXPECT_EQ(out(), "");
}

// THERMO words 11 to 14 are normalised in place; the second range decides
// between FLWATVF (which, without the configuration stamp, writes nothing
// and reports) and the host's flash Jacobian.  Word 29 is set to 1, word 2
// restored.
TEST_F(TbrflsTest, ComponentRangesChooseTheJacobianRoutine) {
  struct Case {
    hint w11, w12, w13, w14;
    hint n11, n12, n13, n14;
    bool flwatvf;
  } cases[] = {{0, 9, 0, 9, 1, 3, 1, 3, true}, {1, 3, 2, 3, 1, 3, 2, 3, false}, {2, 3, 2, 3, 2, 3, 1, 3, true},
               {3, 1, 5, 4, 1, 3, 1, 3, true}};
  kinrx::KINSTAMP[0] = 0;  // FLWATVF shows itself by its refusal
  for (const Case& c : cases) {
    Tbrfls fl({"C6H6", "C7H8", "C8H10"});
    std::vector<double> u = fl.start(6.0, 365.0, kAtm, {0.3, 0.3, 0.4});
    fl.thermo[10] = c.w11;
    fl.thermo[11] = c.w12;
    fl.thermo[12] = c.w13;
    fl.thermo[13] = c.w14;
    fl.thermo[28] = 7;
    hint count = 0;
    const std::vector<double> jac = fl.jacobian(u, &count);
    const std::string what = std::to_string(c.w11) + " " + std::to_string(c.w12) + " " + std::to_string(c.w13) + " " +
                             std::to_string(c.w14);
    EXPECT_EQ(fl.thermo[10], c.n11) << what;
    EXPECT_EQ(fl.thermo[11], c.n12) << what;
    EXPECT_EQ(fl.thermo[12], c.n13) << what;
    EXPECT_EQ(fl.thermo[13], c.n14) << what;
    EXPECT_EQ(fl.thermo[28], 1);
    EXPECT_EQ(fl.thermo[1], 2);
    EXPECT_EQ(count, 118) << what;
    EXPECT_EQ(fl.nerr, c.flwatvf ? 1 : 0) << what;
    EXPECT_EQ(jac[0], c.flwatvf ? 0.0 : 1.0) << what;
  }
  EXPECT_EQ(out(),
                       " flash Jacobian not evaluated: no configuration has been read\n"
                       " flash Jacobian not evaluated: no configuration has been read\n"
                       " flash Jacobian not evaluated: no configuration has been read\n");
}

// Every failure hands back the pattern's count as zeros, says so on the
// default output unit and adds 1 to the error word; an error word already
// set by an earlier point does not stop the evaluation.
TEST_F(TbrflsTest, FailuresKeepThePatternsCountAndAreCounted) {
  Tbrfls fl({"C6H6", "C7H8"});
  const std::vector<double> u = fl.start(3.0, 368.0, kAtm, {0.5, 0.5});
  const std::vector<double> good_r = fl.residuals(u), good_j = fl.jacobian(u);
  struct Case {
    const char* fault;  // "" for the configuration stamp
    char mode;
    const char* line;
    std::int64_t pauses;
  } cases[] = {{"QVM_THERMO", 'R', " BAD THERMO\n", 0},
               {"QVM_FLASH", 'R', " bad flash\n", 1},
               {"G_QVM_THERMO", 'J', " BAD THERMO\n", 0},
               {"", 'J', " flash Jacobian not evaluated: no configuration has been read\n", 0},
               {"QVM_FLASHINI", 'I', " BAD THERMO\n", 0}};
  for (const Case& c : cases) {
    refhost::unit_attach_buffer(QVM_INT("STD", 3));
    const std::int64_t pauses = refhost::pause_count();
    fl.nerr = 4;  // an earlier failure of the request
    if (*c.fault)
      refhost::fail_next(c.fault);
    else
      kinrx::KINSTAMP[1] = 0;
    hint count = -1;
    const std::string what = std::string(c.fault) + " in '" + c.mode + "'";
    if (c.mode == 'R') {
      EXPECT_EQ(fl.residuals(u, &count), std::vector<double>(good_r.size(), 0.0)) << what;
      EXPECT_EQ(count, 4 * 2 + 15) << what;
    } else if (c.mode == 'J') {
      EXPECT_EQ(fl.jacobian(u, &count), std::vector<double>(good_j.size(), 0.0)) << what;
      EXPECT_EQ(count, 88) << what;
    } else {
      fl.start(3.0, 368.0, kAtm, {0.5, 0.5});
    }
    EXPECT_EQ(fl.nerr, 5) << what;
    EXPECT_EQ(out(), c.line) << what;
    EXPECT_EQ(refhost::pause_count() - pauses, c.pauses) << what;
    kinrx::KINSTAMP[1] = kinrx::KINSTAMP_2;
    // The next point evaluates although the error word is set.
    EXPECT_EQ(fl.residuals(u), good_r) << what;
    EXPECT_EQ(fl.jacobian(u), good_j) << what;
    EXPECT_EQ(fl.nerr, 5) << what;
  }
}

// A host that writes another number of rows or values than the pattern
// holds (here: a pattern count one short) is a failure too: the pattern's
// count of zeros and the line saying so.
TEST_F(TbrflsTest, CountsOtherThanThePatternsAreFailures) {
  Tbrfls fl({"C6H6", "C7H8"});
  const std::vector<double> u = fl.start(3.0, 368.0, kAtm, {0.5, 0.5});
  hint count = 0;
  std::vector<double> r = fl.residuals(u, &count, 22);
  EXPECT_EQ(count, 22);
  EXPECT_EQ(std::vector<double>(r.begin(), r.begin() + 22), std::vector<double>(22, 0.0));
  std::vector<double> j = fl.jacobian(u, &count, 87);
  EXPECT_EQ(count, 87);
  EXPECT_EQ(std::vector<double>(j.begin(), j.begin() + 87), std::vector<double>(87, 0.0));
  EXPECT_EQ(fl.nerr, 2);
  EXPECT_EQ(out(),
            " flash: the host wrote 23 residuals, the pattern has 22\n"
            " flash: the host wrote 88 values, the pattern has 87\n");
}

}  // namespace
