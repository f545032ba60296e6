// The reference host's flash: pattern counts and column lists, start
// values that satisfy every relation in each phase state, Jacobian values
// against central differences of the residuals on both sides of the phase
// switch, continuity at the bubble and dew points, and benzene-toluene at
// 1 atm against Raoult's law worked out here from the data file's
// vapour-pressure coefficients.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "reactors/trickle/flphase.h"
#include "refhost/faults.h"
#include "refhost/flash_point.h"

namespace {

using flash_test::HostFlash;
using flash_test::Layout;

constexpr double kAtm = 101.325;  // kPa, the SI set's pressure unit

// DIPPR 101 vapour pressure (Pa) of a row of components.tsv, read here
// from the file itself.
struct Psat {
  double c[5] = {0, 0, 0, 0, 0};
  double operator()(double t) const { return std::exp(c[0] + c[1] / t + c[2] * std::log(t) + c[3] * std::pow(t, c[4])); }
};

Psat psat_of(const std::string& abbr) {
  std::ifstream in(refhost::data_dir() + "/components.tsv");
  std::string line;
  std::getline(in, line);
  auto split = [](const std::string& s) {
    std::vector<std::string> out;
    std::stringstream ss(s);
    std::string f;
    while (std::getline(ss, f, '\t')) out.push_back(f);
    return out;
  };
  const std::vector<std::string> head = split(line);
  std::map<std::string, std::size_t> col;
  for (std::size_t k = 0; k < head.size(); ++k) col[head[k]] = k;
  Psat p;
  while (std::getline(in, line)) {
    const std::vector<std::string> f = split(line);
    if (f.empty() || f[0] != abbr) continue;
    const char* names[5] = {"psat_a", "psat_b", "psat_c", "psat_d", "psat_e"};
    for (int k = 0; k < 5; ++k) {
      const std::string& s = f[col.at(names[k])];
      p.c[k] = s.empty() ? 0.0 : std::stod(s);
    }
    return p;
  }
  ADD_FAILURE() << "no row " << abbr;
  return p;
}

// Root of a rising function on [lo, hi] by bisection.
template <class Fn>
double bisect(Fn fn, double lo, double hi) {
  for (int it = 0; it < 200; ++it) {
    const double mid = 0.5 * (lo + hi);
    (fn(mid) < 0.0 ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

class RefFlash : public kinrx_test::PropsFixture {
 protected:
  // Every residual of u is zero to rounding of its row's terms.
  static void expect_solved(const HostFlash& fl, const std::vector<double>& u, const std::string& what) {
    for (std::size_t k = 0; k < u.size(); ++k) ASSERT_TRUE(std::isfinite(u[k])) << what << ": word " << k + 1;
    const std::vector<double> r = fl.residuals(u);
    double scale = 0.0;
    for (double v : u) scale = std::max(scale, std::fabs(v));
    for (std::size_t k = 0; k < r.size(); ++k) EXPECT_NEAR(r[k], 0.0, 1e-12 * scale) << what << ": row " << k + 1;
  }
  static void expect_fd(const HostFlash& fl, const std::vector<double>& u, const std::string& what) {
    const auto res = fl.fd(u);
    EXPECT_TRUE(res.ok) << what << "\n" << res.report;
  }
  static kinrx::FlashPhase phase(const HostFlash& fl, const std::vector<double>& u) {
    HostFlash::Props pr = fl.props(u, false);
    return kinrx::flash_phase(fl.L.n, &u[5], pr.wl.data(), pr.wv.data(), u[static_cast<std::size_t>(fl.L.beta() - 1)],
                              true);
  }
};

TEST_F(RefFlash, PatternHasTheContractsRowsCountsAndColumnLists) {
  for (const auto& names : {std::vector<const char*>{"C6H6", "C7H8"}, std::vector<const char*>{"C6H6", "C7H8", "H2"}}) {
    HostFlash fl(names);
    const Layout& L = fl.L;
    const hint n = L.n;
    std::vector<std::int64_t> rows, cols;
    hint nrow = 0, nval = 0, ierr = 0;
    fl.pattern(rows, cols, nrow, nval, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(nrow, 4 * n + 15);
    EXPECT_EQ(nval, 2 * n * n + 20 * n + 40);  // 88 for two components, 118 for three
    // Column lists of each row in order.
    std::map<std::int64_t, std::vector<std::int64_t>> by_row;
    for (std::size_t k = 0; k < rows.size(); ++k) by_row[rows[k]].push_back(cols[k]);
    EXPECT_EQ(static_cast<hint>(by_row.size()), nrow);
    const hint fv = L.FV(), fl_ = L.FL();
    auto seq = [&](hint first, hint count) {
      std::vector<std::int64_t> s;
      for (hint k = 0; k < count; ++k) s.push_back(first + k);
      return s;
    };
    auto cat = [](std::vector<std::int64_t> a, const std::vector<std::int64_t>& b) {
      a.insert(a.end(), b.begin(), b.end());
      return a;
    };
    std::vector<std::vector<std::int64_t>> want = {
        {4, L.beta(), fv + 3, fl_ + 3}, {5, L.beta(), fv + 4, fl_ + 4}, {fv, L.beta(), 1}, {fv + 1, 2}, {fv + 2, 3},
        cat({fv + 3, 2, 3}, seq(L.y(1), n)), cat({fv + 4, 2, 3}, seq(L.y(1), n))};
    for (hint i = 1; i <= n; ++i) want.push_back({L.y(i), L.a(i), L.x(i), L.b(i)});
    want.push_back(cat({L.sV(), L.beta()}, seq(L.y(1), n)));
    for (hint i = 1; i <= n; ++i) want.push_back(cat({L.a(i), 2, 3}, seq(L.y(1), n)));
    want.push_back({fv, fl_, 1});
    want.push_back({fl_ + 1, 2});
    want.push_back({fl_ + 2, 3});
    want.push_back(cat({fl_ + 3, 2, 3}, seq(L.x(1), n)));
    want.push_back(cat({fl_ + 4, 2, 3}, seq(L.x(1), n)));
    for (hint i = 1; i <= n; ++i) want.push_back({L.z(i), L.beta(), L.y(i), L.x(i)});
    want.push_back(cat({L.sL(), L.beta()}, seq(L.x(1), n)));
    for (hint i = 1; i <= n; ++i) want.push_back(cat({L.b(i), 2, 3}, seq(L.x(1), n)));
    want.push_back({L.sV(), L.sL()});
    ASSERT_EQ(static_cast<hint>(want.size()), nrow);
    for (std::size_t r = 0; r < want.size(); ++r)
      EXPECT_EQ(by_row[static_cast<std::int64_t>(r + 1)], want[r]) << "row " << r + 1;
    // The eight mixing pairs come first, and rows appear in order after them.
    EXPECT_EQ(std::vector<std::int64_t>(rows.begin(), rows.begin() + 8), (std::vector<std::int64_t>{1, 1, 1, 1, 2, 2, 2, 2}));
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));
  }
}

// Benzene-toluene at 1 atm: bubble and dew temperatures of an equimolar
// feed from Raoult's law with the file's vapour pressures, and a
// Rachford-Rice split between them.
TEST_F(RefFlash, BenzeneTolueneBubbleDewAndSplitFollowRaoultsLaw) {
  HostFlash fl({"C6H6", "C7H8"});
  const Psat pb = psat_of("C6H6"), pt = psat_of("C7H8");
  const double p_pa = 101325.0;
  const std::vector<double> z = {0.5, 0.5};
  const double tbub = bisect([&](double t) { return 0.5 * (pb(t) + pt(t)) / p_pa - 1.0; }, 300.0, 420.0);
  const double tdew = bisect([&](double t) { return 1.0 - 0.5 * p_pa * (1.0 / pb(t) + 1.0 / pt(t)); }, 300.0, 420.0);
  // Published equimolar values: about 92 and 98 degrees C.
  EXPECT_NEAR(tbub, 365.2, 1.0);
  EXPECT_NEAR(tdew, 371.4, 1.0);
  const hint be = fl.L.beta() - 1;
  EXPECT_NEAR(fl.ini(10.0, tbub, kAtm, z)[static_cast<std::size_t>(be)], 0.0, 1e-8);
  EXPECT_NEAR(fl.ini(10.0, tdew, kAtm, z)[static_cast<std::size_t>(be)], 1.0, 1e-8);
  EXPECT_LT(fl.ini(10.0, tbub - 0.5, kAtm, z)[static_cast<std::size_t>(be)], 0.0);
  EXPECT_GT(fl.ini(10.0, tbub + 0.5, kAtm, z)[static_cast<std::size_t>(be)], 0.0);
  EXPECT_LT(fl.ini(10.0, tdew - 0.5, kAtm, z)[static_cast<std::size_t>(be)], 1.0);
  EXPECT_GT(fl.ini(10.0, tdew + 0.5, kAtm, z)[static_cast<std::size_t>(be)], 1.0);

  // One split: z = (0.4, 0.6) at 371.5 K.
  const std::vector<double> z2 = {0.4, 0.6};
  const double t = 371.5, kb = pb(t) / p_pa, kt = pt(t) / p_pa;
  const double beta = bisect(
      [&](double b) { return -(z2[0] * (kb - 1) / (1 + b * (kb - 1)) + z2[1] * (kt - 1) / (1 + b * (kt - 1))); }, 0.0,
      1.0);
  const double xb = z2[0] / (1 + beta * (kb - 1)), xt = z2[1] / (1 + beta * (kt - 1));
  const std::vector<double> u = fl.ini(20.0, t, kAtm, z2);
  const Layout& L = fl.L;
  auto w = [&](hint k) { return u[static_cast<std::size_t>(k - 1)]; };
  EXPECT_NEAR(w(L.beta()), beta, 1e-6);
  EXPECT_NEAR(w(L.x(1)), xb, 1e-6);
  EXPECT_NEAR(w(L.x(2)), xt, 1e-6);
  EXPECT_NEAR(w(L.y(1)), kb * xb, 1e-6);
  EXPECT_NEAR(w(L.y(2)), kt * xt, 1e-6);
  EXPECT_NEAR(w(L.FV()), 20.0 * beta, 1e-5);
  EXPECT_NEAR(w(L.FL()), 20.0 * (1 - beta), 1e-5);
  EXPECT_GT(beta, 0.1);
  EXPECT_LT(beta, 0.9);
}

// Start values at two-phase, all-liquid and all-vapour points (with a
// light gas, and with fractions that do not sum to one) satisfy every
// relation, and the Jacobian there and at points moved off the solution
// matches central differences of the residuals.
TEST_F(RefFlash, StartValuesSolveTheRelationsAndJacobianMatchesDifferences) {
  struct Case {
    std::vector<const char*> names;
    std::vector<double> z;
    double t;
    kinrx::FlashState state;
  } cases[] = {
      {{"C6H6", "C7H8"}, {0.4, 0.6}, 371.5, kinrx::FlashState::TwoPhase},
      {{"C6H6", "C7H8"}, {0.4, 0.6}, 350.0, kinrx::FlashState::AllLiquid},
      {{"C6H6", "C7H8"}, {0.4, 0.6}, 390.0, kinrx::FlashState::AllVapour},
      {{"C6H6", "C7H8", "H2"}, {0.3, 0.5, 0.2}, 360.0, kinrx::FlashState::TwoPhase},
      {{"C6H6", "C7H8", "C8H10"}, {0.3, 0.3, 0.38}, 340.0, kinrx::FlashState::AllLiquid},
      {{"C6H6", "C7H8", "C8H10"}, {0.3, 0.3, 0.38}, 420.0, kinrx::FlashState::AllVapour},
  };
  for (const Case& c : cases) {
    HostFlash fl(c.names);
    hint ierr = 0;
    std::vector<double> u = fl.ini(12.0, c.t, kAtm, c.z, &ierr);
    ASSERT_EQ(ierr, 0) << refhost::props_last_error();
    const std::string what = std::to_string(c.names.size()) + " components at " + std::to_string(c.t) + " K";
    EXPECT_EQ(phase(fl, u).state, c.state) << what;
    expect_solved(fl, u, what);
    expect_fd(fl, u, what + ", start values");
    // Off the solution: every word moved a little, the state kept.
    for (std::size_t k = 3; k < u.size(); ++k) u[k] *= 1.0 + 0.003 * std::sin(static_cast<double>(k));
    ASSERT_EQ(phase(fl, u).state, c.state) << what;
    expect_fd(fl, u, what + ", moved");
  }
}

// Across the bubble and the dew point the Newton test switches between
// single-phase and two-phase: residuals and Jacobian values agree on both
// sides, and the residuals are continuous through the switch.
TEST_F(RefFlash, PhaseSwitchAtBubbleAndDewPoints) {
  struct Side {
    double t, b0;
    kinrx::FlashState below, above;
  } sides[] = {{350.0, 0.0, kinrx::FlashState::AllLiquid, kinrx::FlashState::TwoPhase},
               {395.0, 1.0, kinrx::FlashState::TwoPhase, kinrx::FlashState::AllVapour}};
  HostFlash fl({"C6H6", "C7H8"});
  const std::size_t be = static_cast<std::size_t>(fl.L.beta() - 1);
  for (const Side& s : sides) {
    const std::string what = "at " + std::to_string(s.t) + " K";
    std::vector<double> u = fl.ini(5.0, s.t, kAtm, {0.4, 0.6});
    ASSERT_EQ(phase(fl, u).state, s.b0 == 0.0 ? s.below : s.above) << what;
    for (double d : {-1e-3, 1e-3}) {
      u[be] = s.b0 + d;
      EXPECT_EQ(phase(fl, u).state, d < 0 ? s.below : s.above) << what;
      expect_fd(fl, u, what + ", vapour fraction " + std::to_string(u[be]));
    }
    std::vector<double> lo = u, hi = u;
    lo[be] = s.b0 - 1e-9;
    hi[be] = s.b0 + 1e-9;
    ASSERT_EQ(phase(fl, lo).state, s.below) << what;
    ASSERT_EQ(phase(fl, hi).state, s.above) << what;
    // The two sides differ by the step of 2e-9 in beta times a row's terms.
    double scale = 0.0;
    for (double w : u) scale = std::max(scale, std::fabs(w));
    const std::vector<double> rl = fl.residuals(lo), rh = fl.residuals(hi);
    for (std::size_t k = 0; k < rl.size(); ++k)
      EXPECT_NEAR(rl[k], rh[k], 1e-8 * scale) << what << ", row " << k + 1;
  }
}

TEST_F(RefFlash, CountersRowNumbersAndFailures) {
  HostFlash fl({"C6H6", "C7H8"});
  const std::vector<double> u = fl.ini(1.0, 368.0, kAtm, {0.5, 0.5});
  hint nrow = 0, nval = 0, ierr = 0;
  fl.residuals(u, &nrow, &ierr);
  EXPECT_EQ(nrow, 4 * 2 + 15);
  EXPECT_EQ(ierr, 0);
  fl.jacobian(u, &nval, &nrow, &ierr);
  EXPECT_EQ(nval, 88);
  EXPECT_EQ(nrow, 3 + 4 * 2 + 12);
  for (const char* name : {"QVM_FLASH", "QVM_FLASHJAC", "QVM_FLASHINI", "QVM_FLASHAS"}) {
    refhost::fail_next(name);
    ierr = 0;
    const std::string n(name);
    if (n == "QVM_FLASH") fl.residuals(u, nullptr, &ierr);
    if (n == "QVM_FLASHJAC") fl.jacobian(u, nullptr, nullptr, &ierr);
    if (n == "QVM_FLASHINI") fl.ini(1.0, 368.0, kAtm, {0.5, 0.5}, &ierr);
    if (n == "QVM_FLASHAS") {
      std::vector<std::int64_t> r, c;
      fl.pattern(r, c, nrow, nval, ierr);
      EXPECT_EQ(nval, 0);
    }
    EXPECT_EQ(ierr, 1) << name;
  }
  // A feed whose fractions sum to zero has no start values.
  ierr = 0;
  const std::vector<double> bad = fl.ini(1.0, 368.0, kAtm, {0.0, 0.0}, &ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_TRUE(std::isnan(bad[static_cast<std::size_t>(fl.L.beta() - 1)]));
}

}  // namespace
