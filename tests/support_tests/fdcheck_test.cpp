// The central-difference checker finds wrong values, missing pattern entries
// and duplicates, and accepts a correct Jacobian.
#include <gtest/gtest.h>

#include <cmath>

#include "support/fdcheck.h"

namespace {

using kinrx_test::check_jacobian;

// Two residuals in three variables with a known Jacobian, which the test passes to the checker
// first intact and then with one defect at a time, matching the report text.
std::vector<double> f(const std::vector<double>& x) {
  return {x[0] * x[1] - 3.0, std::exp(x[1]) + x[2] * x[2]};
}

TEST(FdCheck, AcceptsExactJacobianAndNamesEachFault) {
  const std::vector<double> x = {2.0, 0.5, -1.5};
  // Positions count from 1; (1,3) and (2,1) are left out because those derivatives are identically
  // zero.
  const std::vector<std::int64_t> rows = {1, 1, 2, 2}, cols = {1, 2, 2, 3};
  const std::vector<double> jac = {x[1], x[0], std::exp(x[1]), 2 * x[2]};
  EXPECT_TRUE(check_jacobian(x, rows, cols, jac, f).ok);

  auto wrong = jac;
  // The true value is 2 * -1.5 = -3.
  wrong[3] = 1.0;
  auto r = check_jacobian(x, rows, cols, wrong, f);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.report.find("mismatch at row 2, column 3"), std::string::npos) << r.report;

  r = check_jacobian(x, {1, 1, 2}, {1, 2, 2}, {x[1], x[0], std::exp(x[1])}, f);
  EXPECT_NE(r.report.find("missing pattern entry at row 2, column 3"), std::string::npos) << r.report;

  // The halves add up to the correct 2.0, leaving the repeated position as the only defect.
  r = check_jacobian(x, {1, 1, 1, 2, 2}, {1, 2, 2, 2, 3}, {x[1], x[0] / 2, x[0] / 2, std::exp(x[1]), 2 * x[2]}, f);
  EXPECT_NE(r.report.find("duplicate pattern entry (row 1, column 2)"), std::string::npos) << r.report;
}

}  // namespace
