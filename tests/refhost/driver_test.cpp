// The reference host's driver on small synthetic systems: Newton's method
// with its failure reasons, the fixed-variable decision and its messages,
// and the variable listing.
#include "refhost/driver.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using refhost::NewtonStatus;
using refhost::NewtonSystem;
using refhost::VarRole;

// A system from a residual lambda and a Jacobian lambda over a pattern.
template <class R, class J>
NewtonSystem make(std::int64_t nvar, std::int64_t neq, std::vector<std::int64_t> irow, std::vector<std::int64_t> jcol,
                  std::vector<unsigned char> fixed, R r, J j) {
  NewtonSystem s;
  s.nvar = nvar;
  s.neq = neq;
  s.irow = std::move(irow);
  s.jcol = std::move(jcol);
  s.fixed = std::move(fixed);
  s.residuals = [r](const double* x, double* f, std::string&) {
    r(x, f);
    return true;
  };
  s.jacobian = [j](const double* x, double* v, std::string&) {
    j(x, v);
    return true;
  };
  return s;
}

// x^2 + y^2 = 4 and x = y with z fixed at 3 and y - z appearing in row 2
// through a duplicate pattern entry: (x, y) = (sqrt 2, sqrt 2).
TEST(Newton, ConvergesQuadraticallyAndHoldsFixedVariables) {
  auto s = make(
      3, 2, {1, 1, 2, 2, 2, 2}, {1, 2, 1, 2, 2, 3}, {0, 0, 1},
      [](const double* x, double* f) {
        f[0] = x[0] * x[0] + x[1] * x[1] - 4;
        f[1] = x[0] - x[1] + 0.0 * x[2];
      },
      [](const double* x, double* v) {
        v[0] = 2 * x[0];
        v[1] = 2 * x[1];
        v[2] = 1;
        v[3] = -0.5;  // the two entries of (2, 2) add up to -1
        v[4] = -0.5;
        v[5] = 0;
      });
  std::vector<double> x = {3, 1, 3};
  const auto r = refhost::newton_solve(s, x, {});
  ASSERT_EQ(r.status, NewtonStatus::Converged) << r.message;
  EXPECT_NEAR(x[0], std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(x[1], std::sqrt(2.0), 1e-12);
  EXPECT_EQ(x[2], 3.0);
  EXPECT_LE(r.iterations, 7);
  EXPECT_LE(r.norm, 1e-9);
}

TEST(Newton, LinearSystemConvergesInOneStepWithTheIterationCount) {
  // 1e6 x + y = 2e6 + 1 (a row of large terms), x - y = -1: x = 2, y = 3.
  auto s = make(
      2, 2, {1, 1, 2, 2}, {1, 2, 1, 2}, {0, 0},
      [](const double* x, double* f) {
        f[0] = 1e6 * x[0] + x[1] - (2e6 + 3);
        f[1] = x[0] - x[1] + 1;
      },
      [](const double*, double* v) {
        v[0] = 1e6;
        v[1] = 1;
        v[2] = 1;
        v[3] = -1;
      });
  std::vector<double> x = {0, 0};
  const auto r = refhost::newton_solve(s, x, {});
  ASSERT_EQ(r.status, NewtonStatus::Converged) << r.message;
  EXPECT_EQ(r.iterations, 1);
  EXPECT_EQ(r.message, "converged in 1 iteration");
  EXPECT_NEAR(x[0], 2, 1e-12);
  EXPECT_NEAR(x[1], 3, 1e-12);
}

TEST(Newton, ScaledNormDividesByTheRowsLargestTerm) {
  NewtonSystem s;
  s.nvar = 2;
  s.neq = 2;
  s.irow = {1, 1, 2};
  s.jcol = {1, 2, 2};
  // Row 1: terms 1000*4 and 2*0.5 -> scale 4000; row 2: term 0.1*0.5 -> 1.
  EXPECT_DOUBLE_EQ(refhost::scaled_norm(s, {4, 0.5}, {8, 0.25}, {1000, 2, 0.1}), 0.25);
  EXPECT_DOUBLE_EQ(refhost::scaled_norm(s, {4, 0.5}, {8, 0.001}, {1000, 2, 0.1}), 0.002);
}

// The failure reasons, one case each.
TEST(Newton, FailureReasonsNameTheRow) {
  // Two dependent rows (row 3 = row 1): the factorization names one of them.
  {
    auto s = make(
        3, 3, {1, 1, 2, 3, 3}, {1, 2, 3, 1, 2}, {0, 0, 0},
        [](const double* x, double* f) {
          f[0] = x[0] + x[1] - 1;
          f[1] = x[2] - 1;
          f[2] = x[0] + x[1] - 2;
        },
        [](const double*, double* v) {
          for (int k = 0; k < 5; ++k) v[k] = 1;
        });
    s.row_name = [](std::int64_t r) { return "row " + std::to_string(r) + " (test rows)"; };
    std::vector<double> x = {0, 0, 0};
    const auto r = refhost::newton_solve(s, x, {});
    EXPECT_EQ(r.status, NewtonStatus::Singular);
    EXPECT_TRUE(r.row == 1 || r.row == 3) << r.row;
    EXPECT_NE(r.message.find("(test rows) depends on the rows before it"), std::string::npos) << r.message;
  }
  // A row whose free entries are all zero is named exactly.
  {
    auto s = make(
        2, 2, {1, 2}, {1, 2}, {0, 0}, [](const double* x, double* f) { f[0] = x[0] - 1; f[1] = 5.0; },
        [](const double*, double* v) { v[0] = 1; v[1] = 0; });
    std::vector<double> x = {0, 0};
    const auto r = refhost::newton_solve(s, x, {});
    EXPECT_EQ(r.status, NewtonStatus::Singular);
    EXPECT_EQ(r.row, 2);
    EXPECT_EQ(r.message, "the Jacobian is singular: row 2 has no non-zero free entry");
  }
  // A residual that is not finite at the start.
  {
    auto s = make(
        1, 1, {1}, {1}, {0}, [](const double* x, double* f) { f[0] = std::sqrt(x[0]) - 2; },
        [](const double* x, double* v) { v[0] = 0.5 / std::sqrt(x[0]); });
    std::vector<double> x = {-1};
    const auto r = refhost::newton_solve(s, x, {});
    EXPECT_EQ(r.status, NewtonStatus::NonFinite);
    EXPECT_EQ(r.row, 1);
    EXPECT_EQ(r.message, "the residual of row 1 is not finite at the start values");
  }
  // Slow convergence stopped by the iteration limit.
  {
    auto s = make(
        1, 1, {1}, {1}, {0}, [](const double* x, double* f) { f[0] = std::pow(x[0], 10) - 1; },
        [](const double* x, double* v) { v[0] = 10 * std::pow(x[0], 9); });
    std::vector<double> x = {5};
    refhost::NewtonOptions o;
    o.max_iter = 3;
    const auto r = refhost::newton_solve(s, x, o);
    EXPECT_EQ(r.status, NewtonStatus::IterationLimit);
    EXPECT_EQ(r.iterations, 3);
    EXPECT_GT(r.norm, 1e-9);
    EXPECT_EQ(r.message, "no convergence within 3 iterations");
  }
  // The residual function reports a failure.
  {
    NewtonSystem s = make(
        1, 1, {1}, {1}, {0}, [](const double*, double* f) { f[0] = 0; }, [](const double*, double* v) { v[0] = 1; });
    s.residuals = [](const double*, double*, std::string& why) {
      why = "request 2 failed";
      return false;
    };
    std::vector<double> x = {0};
    const auto r = refhost::newton_solve(s, x, {});
    EXPECT_EQ(r.status, NewtonStatus::EvalFailed);
    EXPECT_NE(r.message.find("request 2 failed"), std::string::npos);
  }
  // Free columns and rows that do not match.
  {
    auto s = make(
        2, 1, {1}, {1}, {0, 0}, [](const double*, double* f) { f[0] = 0; }, [](const double*, double* v) { v[0] = 1; });
    std::vector<double> x = {0, 0};
    const auto r = refhost::newton_solve(s, x, {});
    EXPECT_EQ(r.status, NewtonStatus::BadSystem);
    EXPECT_EQ(r.message, "2 free variables for 1 equations");
  }
}

// A step into a region of non-finite residuals is halved back.
TEST(Newton, HalvesStepsWhoseResidualsAreNotFinite) {
  // log(x) = 0 from x = 5: the full Newton step lands at x < 0.
  auto s = make(
      1, 1, {1}, {1}, {0}, [](const double* x, double* f) { f[0] = std::log(x[0]); },
      [](const double* x, double* v) { v[0] = 1 / x[0]; });
  std::vector<double> x = {5};
  const auto r = refhost::newton_solve(s, x, {});
  ASSERT_EQ(r.status, NewtonStatus::Converged) << r.message;
  EXPECT_NEAR(x[0], 1.0, 1e-9);
}

// ---- fixed variables ------------------------------------------------------------

refhost::BlockNames names3() {
  refhost::BlockNames n;
  n.blocks.push_back({"feed", 1, 2, [](std::int64_t k) { return k == 1 ? "A" : "B"; }});
  n.blocks.push_back({"coefficients", 3, 3, nullptr});
  n.blocks.push_back({"duty", 6, 1, nullptr});
  n.rows.push_back({"balances", 1, 2});
  n.rows.push_back({"energy", 3, 1});
  return n;
}

TEST(FixedVariables, OptionalVariablesThatNoEquationPinsAreFixed) {
  // Rows 1, 2 on the three optional coefficients (an atom-balance pair),
  // row 3 on the duty; the feed is fixed.
  const std::vector<std::int64_t> irow = {1, 1, 1, 2, 2, 3, 3};
  const std::vector<std::int64_t> jcol = {3, 4, 5, 3, 5, 6, 1};
  const std::vector<VarRole> role = {VarRole::Fixed,    VarRole::Fixed,    VarRole::Optional,
                                     VarRole::Optional, VarRole::Optional, VarRole::Free};
  const auto r = refhost::complete_fixed(6, 3, irow, jcol, role, names3());
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.nfixed, 3);
  EXPECT_EQ(r.fixed, (std::vector<unsigned char>{1, 1, 0, 1, 0, 0}));
}

TEST(FixedVariables, AFreeVariableIsPreferredToAnOptionalOne) {
  // Row 1 on an optional and a free variable: the free one serves it.
  const auto r = refhost::complete_fixed(2, 1, {1, 1}, {1, 2}, {VarRole::Optional, VarRole::Free}, {});
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.fixed, (std::vector<unsigned char>{1, 0}));
}

TEST(FixedVariables, CountsThatAreOffNameTheBlocks) {
  const auto n = names3();
  // Too many fixed: the energy row sees only the fixed feed and duty.
  {
    const std::vector<VarRole> role = {VarRole::Fixed, VarRole::Fixed, VarRole::Free,
                                       VarRole::Free,  VarRole::Fixed, VarRole::Fixed};
    const auto r = refhost::complete_fixed(6, 3, {1, 1, 2, 3, 3}, {3, 4, 4, 6, 1}, role, n);
    ASSERT_FALSE(r.ok);
    ASSERT_EQ(r.message.size(), 3u);
    EXPECT_EQ(r.message[0], " The host fixes 4 of the 6 variables; 3 equations leave 3 to fix.");
    EXPECT_EQ(r.message[1], " 1 equation(s) find no free variable: row 3 (energy).");
    EXPECT_EQ(r.message[2], " Too many fixed in: \"duty\" (1), \"feed\" (1).");
  }
  // Too few fixed: the duty is free and no equation holds it.
  {
    const std::vector<VarRole> role = {VarRole::Fixed, VarRole::Fixed, VarRole::Free,
                                       VarRole::Free,  VarRole::Free,  VarRole::Free};
    const auto r = refhost::complete_fixed(6, 3, {1, 1, 2, 3}, {3, 4, 4, 5}, role, n);
    ASSERT_FALSE(r.ok);
    ASSERT_EQ(r.message.size(), 2u);
    EXPECT_EQ(r.message[1], " No equation determines the free variables of: \"duty\" (1); too few fixed there.");
  }
  // The right count on structurally singular equations: both are said.
  {
    const std::vector<VarRole> role = {VarRole::Fixed, VarRole::Fixed, VarRole::Free,
                                       VarRole::Free,  VarRole::Fixed, VarRole::Free};
    const auto r = refhost::complete_fixed(6, 3, {1, 2, 3}, {3, 3, 4}, role, n);
    ASSERT_FALSE(r.ok);
    EXPECT_EQ(r.nfixed, 3);
    ASSERT_EQ(r.message.size(), 3u);
    EXPECT_EQ(r.message[1], " 1 equation(s) find no free variable: row 2 (balances).");
    EXPECT_EQ(r.message[2], " No equation determines the free variables of: \"duty\" (1); too few fixed there.");
  }
}

// ---- the variable listing ---------------------------------------------------------

TEST(VarListing, OneTabSeparatedLinePerVariableWithRoundTripValues) {
  const auto path = std::filesystem::temp_directory_path() / ("kinrx-var-" + std::to_string(::getpid()) + ".var");
  const std::vector<double> x = {0.1, 1.0 / 3.0, -2.5e-300, 0.0, 1e21, 7, 123456.789};
  std::vector<unsigned char> fixed = {1, 1, 0, 0, 0, 1, 0};
  ASSERT_TRUE(refhost::write_var_listing(path.string(), x, fixed, names3()));
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "position\tblock\tentity\tstatus\tvalue");
  std::vector<std::string> lines;
  while (std::getline(in, line)) lines.push_back(line);
  std::filesystem::remove(path);
  ASSERT_EQ(lines.size(), x.size());
  EXPECT_EQ(lines[0], "1\tfeed\tA\tfixed\t0.1");
  EXPECT_EQ(lines[1], "2\tfeed\tB\tfixed\t0.3333333333333333");
  EXPECT_EQ(lines[2], "3\tcoefficients\t\tfree\t-2.5e-300");
  EXPECT_EQ(lines[5], "6\tduty\t\tfixed\t7");
  EXPECT_EQ(lines[6], "7\t\t\tfree\t123456.789");
  for (std::size_t i = 0; i < x.size(); ++i) {
    const std::string v = lines[i].substr(lines[i].rfind('\t') + 1);
    EXPECT_EQ(std::strtod(v.c_str(), nullptr), x[i]) << v;
  }
}

TEST(VarListing, AnUnwritablePathIsReported) {
  EXPECT_FALSE(refhost::write_var_listing("/nonexistent-dir/x.var", {1.0}, {0}, {}));
}

}  // namespace
