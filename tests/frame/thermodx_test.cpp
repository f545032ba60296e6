// Thermodynamic derivatives against central differences of the plain
// property call, for every phase code, every depth of THERMO word 2 and
// host direction limits that exercise every partition; the grouping of a
// long component list; the workspace and limit failures.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "frame/frame_state.h"
#include "frame/thermodx.h"
#include "host/host.h"
#include "host/host_props.h"
#include "refhost/components.h"
#include "refhost/faults.h"
#include "refhost/groups.h"
#include "refhost/units.h"
#include "refhost/unittab.h"
#include "support/props.h"

namespace {

using kinrx::fint;


using ThermoDx = kinrx_test::PropsFixture;

// A mixture at one state, from which the plain property call can be repeated with a single input
// moved. The thermo words start at -1, and each test then sets the ones it asks for.
struct Point {
  std::array<fint, 75> thermo{};
  std::vector<fint> ids;
  std::vector<double> xl, xv;
  double t = 340.0, p = 180.0;
  fint n = 0;
  explicit Point(std::vector<const char*> names) {
    thermo.fill(-1);
    for (const char* c : names) ids.push_back(kinrx_test::load_component(c));
    n = static_cast<fint>(ids.size());
  }
  // All outputs of the plain call, moved by h along direction d with the
  // seeding of the phase: the liquid vector, the vapour vector, the three
  // per-component arrays.
  std::vector<double> values(fint phase, fint d, double h) {
    // Directions count from 1: the n compositions, then temperature, then pressure. A composition
    // step is not renormalised, so the difference is a derivative with the other amounts held
    // fixed.
    std::vector<double> l = xl, v = xv;
    double tt = t, pp = p;
    if (d <= n) {
      // Phase 1 moves the vapour vector and -1 the liquid one. Phases 0 and -2 move both, although
      // -2 yields liquid blocks alone.
      if (phase <= 0) l[static_cast<std::size_t>(d - 1)] += h;
      if (phase >= 0 || phase == -2) v[static_cast<std::size_t>(d - 1)] += h;
    } else if (d == n + 1) {
      tt += h;
    } else {
      pp += h;
    }
    return kinrx_test::thermo_outputs(thermo.data(), phase, ids, l, v, tt, pp);
  }
};

// Index into values() of each block in DERIV order, as thermodx.h lays it
// out: rows of (vapour, liquid) blocks.
std::vector<std::size_t> block_sources(bool transport, const std::array<fint, 75>& th, fint phase, fint n) {
  // In the list from values() the liquid properties occupy 0 to 19, the vapour ones 20 to 39, and
  // the per-component arrays start at 40 with n liquid entries followed by n vapour ones. For four
  // components, phase 0 and depth 4, the sources are 21, 1, 22, 2, 44 to 47 and 40 to 43, which
  // makes 12 blocks.
  std::vector<std::size_t> src;
  const bool vap = phase >= 0, liq = phase <= 0;
  auto row = [&](bool on, std::size_t word) {
    if (!on) return;
    if (vap) src.push_back(20 + word - 1);
    if (liq) src.push_back(word - 1);
  };
  if (!transport) {
    row(true, 2);
    row(th[1] >= 2, 3);
    // Depth 3 adds nothing to depth 2; the n blocks per phase appear from depth 4 on.
    if (th[1] >= 4) {
      for (fint i = 0; vap && i < n; ++i) src.push_back(40 + static_cast<std::size_t>(n + i));
      for (fint i = 0; liq && i < n; ++i) src.push_back(40 + static_cast<std::size_t>(i));
    }
  } else {
    // The order of the rows is fixed and a row not asked for takes no space, so a later block
    // moves forward when an earlier one is off.
    row(th[55] == 1, 10);
    row(th[56] == 1, 11);
    row(th[30] == 1, 7);
  }
  return src;
}

void check_against_differences(Point& pt, bool transport, fint phase, const std::vector<double>& deriv,
                               const std::string& what) {
  const fint nd = pt.n + 2;
  const auto src = block_sources(transport, pt.thermo, phase, pt.n);
  // Each block holds one value per direction. The four extra words are guards behind the block
  // data and must keep their -7.
  ASSERT_EQ(deriv.size(), src.size() * static_cast<std::size_t>(nd) + 4) << what;
  for (std::size_t k = deriv.size() - 4; k < deriv.size(); ++k) EXPECT_EQ(deriv[k], -7.0) << what << ": past DERIV";
  // A step of zero gives the unmoved properties, which set the scale of the tolerance below.
  const std::vector<double> at = pt.values(phase, 1, 0.0);
  for (fint d = 1; d <= nd; ++d) {
    const double h = 1e-5;
    const std::vector<double> up = pt.values(phase, d, h), dn = pt.values(phase, d, -h);
    for (std::size_t b = 0; b < src.size(); ++b) {
      const double fd = (up[src[b]] - dn[src[b]]) / (2 * h);
      const double got = deriv[b * static_cast<std::size_t>(nd) + static_cast<std::size_t>(d - 1)];
      // The allowance grows with the property as well as with the derivative, since rounding in
      // the two property values is divided by the small step. The 1e-12 covers derivatives that
      // are zero.
      EXPECT_NEAR(got, fd, 1e-6 * (std::fabs(fd) + std::fabs(at[src[b]])) + 1e-12)
          << what << ", block " << b + 1 << ", direction " << d;
    }
  }
}

TEST_F(ThermoDx, DerivativesForEveryPhaseDepthAndPartition) {
  Point pt({"H2O", "CH3OH", "C6H6", "C2H5OH"});
  pt.xl = {0.4, 0.3, 0.2, 0.1};
  pt.xv = {0.1, 0.5, 0.15, 0.25};
  // 6 directions: limit 1 gives six groups, 3 two, 7 and the default one.
  struct Limit { fint limit; std::vector<std::int64_t> calls; } limits[] = {
      {1, {1, 1, 1, 1, 1, 1}}, {3, {3, 3}}, {4, {3, 3}}, {7, {6}}, {refhost::kDefaultMaxGroup, {6}}};
  // The groups are balanced rather than filled up: with 6 directions a limit of 4 gives 3 and 3,
  // not 4 and 2. The derivatives must agree with the differences however the directions are
  // divided.
  for (const auto& lim : limits) {
    refhost::set_max_group(lim.limit);
    for (fint phase : {1, -1, 0, -2}) {
      for (fint depth : {1, 2, 3, 4}) {
        pt.thermo[1] = depth;
        std::vector<double> pl(20), pv(20), w1(4), w2(4), w3(4);
        // Sized by the same function a caller would use, plus the four guard words, so a wrong
        // size formula shows up as a size mismatch or an overwritten guard.
        std::vector<double> deriv(static_cast<std::size_t>(kinrx::rthermodx_words(pt.thermo.data(), phase, 4)) + 4,
                                  -7.0);
        fint ierr = 0;
        refhost::clear_gthermo_calls();
        QVM_RTHERMODX(pt.thermo.data(), &phase, &pt.n, pt.ids.data(), pt.xl.data(), pt.xv.data(), &pt.t, &pt.p,
                      pl.data(), pv.data(), w1.data(), w2.data(), w3.data(), deriv.data(), &ierr);
        ASSERT_EQ(ierr, 0) << refhost::props_last_error();
        EXPECT_EQ(refhost::gthermo_calls(), lim.calls) << lim.limit;
        const std::string what = "limit " + std::to_string(lim.limit) + ", phase " + std::to_string(phase) +
                                 ", depth " + std::to_string(depth);
        check_against_differences(pt, false, phase, deriv, what);
      }
    }
  }
  // Depth 3 behaves as 2; depth 1 gives one block per phase.
  pt.thermo[1] = 3;
  // Two rows for two phases make 4 blocks of 6 directions, 24 words.
  EXPECT_EQ(kinrx::rthermodx_words(pt.thermo.data(), 0, 4), 4 * 6);
  pt.thermo[1] = 1;
  EXPECT_EQ(kinrx::rthermodx_words(pt.thermo.data(), 1, 4), 6);
  pt.thermo[1] = 4;
  // Four property blocks and 4 per-component blocks for each of the two phases make 12 blocks, 72
  // words. Phase -2 counts the liquid side alone: (2 + 4) * 6 = 36.
  EXPECT_EQ(kinrx::rthermodx_words(pt.thermo.data(), 0, 4), (4 + 2 * 4) * 6);
  EXPECT_EQ(kinrx::rthermodx_words(pt.thermo.data(), -2, 4), (2 + 4) * 6);
}

TEST_F(ThermoDx, TransportBlocksAndTheThermoBlockLeftAsItWas) {
  Point pt({"H2O", "CH3OH", "C6H6"});
  pt.xl = {0.5, 0.3, 0.2};
  pt.xv = {0.2, 0.5, 0.3};
  refhost::set_max_group(2);
  struct Want { fint cp, mu, k; } wants[] = {{1, 1, 1}, {0, 1, 0}, {1, 0, 0}, {0, 0, 0}};
  for (const auto& w : wants) {
    for (fint phase : {1, -1, 0}) {
      // The block is filled again on each pass so that no flag from the previous combination stays
      // on.
      pt.thermo.fill(-1);
      pt.thermo[1] = 2;
      pt.thermo[30] = w.cp;
      pt.thermo[55] = w.mu;
      pt.thermo[56] = w.k;
      // The request flags are the caller's data, so the whole block is compared with this copy
      // after the call.
      const auto before = pt.thermo;
      std::vector<double> pl(20), pv(20), w1(3), w2(3), w3(3), work(2000, -1.0);
      // With mu alone and phase 0 this is 2 blocks of 5 directions, 10 words, plus the guards.
      // With no flag set the guards are all that remains.
      std::vector<double> deriv(static_cast<std::size_t>(kinrx::rthermodxw_words(pt.thermo.data(), phase, 3)) + 4,
                                -7.0);
      fint ierr = 0;
      refhost::clear_gthermo_calls();
      kinrx::RTHERMODXW(pt.thermo.data(), phase, 3, pt.ids.data(), pt.xl.data(), pt.xv.data(), pt.t, pt.p, pl.data(),
                        pv.data(), w1.data(), w2.data(), w3.data(), deriv.data(), 2000, work.data(), &ierr);
      ASSERT_EQ(ierr, 0) << refhost::props_last_error();
      EXPECT_EQ(pt.thermo, before);
      // Five directions in groups of at most 2: 2, 2, 1; the host is
      // called also when no block is asked for.
      EXPECT_EQ(refhost::gthermo_calls(), (std::vector<std::int64_t>{2, 2, 1}));
      check_against_differences(pt, true, phase, deriv,
                                "cp " + std::to_string(w.cp) + " mu " + std::to_string(w.mu) + " k " +
                                    std::to_string(w.k) + " phase " + std::to_string(phase));
    }
  }
}

TEST_F(ThermoDx, GroupingOfLongComponentLists) {
  // 200 components (one identifier repeated): one group of 202 or two of
  // 101 need more than the 100000 words; three groups fit: 68, 68, 66.
  std::vector<const char*> names(200, "N2");
  Point pt(names);
  pt.xv.assign(200, 0.005);
  pt.xl = pt.xv;
  pt.thermo[1] = 1;
  // The number of groups comes first and the directions are then spread over it, rounded up: 202
  // directions at a limit of 50 need 5 groups, so 41 each and 38 in the last. At 5 * 200 + 42 =
  // 1042 words per direction, 100000 words hold at most 95 directions at once, which explains the
  // three groups of the first case.
  struct Case { fint limit, n; std::vector<std::int64_t> calls; } cases[] = {
      {refhost::kDefaultMaxGroup, 200, {68, 68, 66}},
      {3, 8, {3, 3, 3, 1}},  // 10 directions, at most 3 per call
      {1, 4, {1, 1, 1, 1, 1, 1}},
      {50, 200, {41, 41, 41, 41, 38}},  // balanced groups within the limit
  };
  for (const auto& c : cases) {
    refhost::set_max_group(c.limit);
    refhost::clear_gthermo_calls();
    fint phase = 1, ierr = 0;
    // Depth 1 and phase 1 give a single block, so n + 2 words are enough for deriv. The same w
    // serves for the three per-component outputs, which are not examined here.
    std::vector<double> pl(20), pv(20), w(static_cast<std::size_t>(c.n)), deriv(static_cast<std::size_t>(c.n) + 2);
    QVM_RTHERMODX(pt.thermo.data(), &phase, &c.n, pt.ids.data(), pt.xl.data(), pt.xv.data(), &pt.t, &pt.p, pl.data(),
                  pv.data(), w.data(), w.data(), w.data(), deriv.data(), &ierr);
    ASSERT_EQ(ierr, 0) << refhost::props_last_error();
    EXPECT_EQ(refhost::gthermo_calls(), c.calls) << c.limit << " " << c.n;
    // Ideal gas: dv/dT = R/P, dv/dP = -v/P, no composition dependence.
    EXPECT_NEAR(deriv[static_cast<std::size_t>(c.n)], 8.314462618 / pt.p, 1e-12);
    // Word 2 of the vapour properties is the volume v. The temperature derivative sits at index n
    // and the pressure derivative at n + 1, after the compositions.
    EXPECT_NEAR(deriv[static_cast<std::size_t>(c.n) + 1], -pv[1] / pt.p, 1e-12);
    EXPECT_EQ(deriv[0], 0.0);
  }
}

TEST_F(ThermoDx, WorkspaceBelowOneDirectionIsRefusedWithABox) {
  Point pt({"N2", "CH4", "CO2"});
  pt.xv = pt.xl = {0.3, 0.3, 0.4};
  pt.thermo[1] = 2;
  pt.thermo[55] = 1;
  // Distinct markers in the outputs and the workspace, so the checks after the refusal can show
  // that none of them was touched.
  std::vector<double> pl(20, -3.0), pv(20, -3.0), w(3, -3.0), deriv(10, -7.0), work(100, -1.0);
  fint ierr = 2;
  const auto before = pt.thermo;
  // 5n + 42 = 57 words per direction.
  kinrx::RTHERMODXW(pt.thermo.data(), 1, 3, pt.ids.data(), pt.xl.data(), pt.xv.data(), pt.t, pt.p, pl.data(),
                    pv.data(), w.data(), w.data(), w.data(), deriv.data(), 56, work.data(), &ierr);
  // The error word started at 2 and comes back as 3: a failure adds one to it instead of setting
  // it to 1. The second refusal below raises it to 4.
  EXPECT_EQ(ierr, 3);
  EXPECT_TRUE(refhost::gthermo_calls().empty());
  EXPECT_EQ(pt.thermo, before);
  EXPECT_EQ(deriv, std::vector<double>(10, -7.0));
  EXPECT_EQ(pv, std::vector<double>(20, -3.0));
  EXPECT_EQ(work, std::vector<double>(100, -1.0));
  // The optimum is the room for all five directions in one call, 5 * 57 = 285. Once the host's
  // limit is 3 it drops to 3 * 57 = 171.
  const std::string box =
      "\n"
      "     +---------------------- ERROR ---------------------+\n"
      "      Error in model \"QVM_THERMODX\".\n"
      "\n"
      "      The analytical derivative workspace is too small.\n"
      "               Available:         56\n"
      "                 Minimum:         57\n"
      "                 Optimum:        285\n"
      "\n"
      "      Increase the MAX_AWORK parameter\n"
      "\n"
      "     +--------------------------------------------------+\n";
  EXPECT_EQ(std_text(), box);
  EXPECT_EQ(err_text(), box);
  // With the host's limit of 3 the optimum is three directions at once.
  refhost::set_max_group(3);
  refhost::unit_attach_buffer(QVM_INT("STD", 3));
  kinrx::RTHERMODXW(pt.thermo.data(), 1, 3, pt.ids.data(), pt.xl.data(), pt.xv.data(), pt.t, pt.p, pl.data(),
                    pv.data(), w.data(), w.data(), w.data(), deriv.data(), 0, work.data(), &ierr);
  EXPECT_EQ(ierr, 4);
  EXPECT_NE(std_text().find("Available:          0\n"), std::string::npos);
  EXPECT_NE(std_text().find("Optimum:        171\n"), std::string::npos);
}

TEST_F(ThermoDx, HostLimitBelowOneAndHostFailures) {
  Point pt({"N2", "CH4"});
  pt.xv = pt.xl = {0.5, 0.5};
  pt.thermo[1] = 2;
  // Two vapour blocks of 4 directions (two compositions, temperature and pressure) fill exactly 8
  // words.
  std::vector<double> pl(20), pv(20), w(2), deriv(8, -7.0);
  // Neither a zero nor a negative limit leaves a usable group size, so the call must be refused
  // before the host is asked for any property.
  for (fint limit : {0, -3}) {
    refhost::set_max_group(limit);
    refhost::unit_attach_buffer(QVM_INT("STD", 3));
    fint phase = 1, ierr = 0;
    QVM_RTHERMODX(pt.thermo.data(), &phase, &pt.n, pt.ids.data(), pt.xl.data(), pt.xv.data(), &pt.t, &pt.p, pl.data(),
                  pv.data(), w.data(), w.data(), w.data(), deriv.data(), &ierr);
    EXPECT_EQ(ierr, 1);
    EXPECT_TRUE(refhost::gthermo_calls().empty());
    EXPECT_NE(std_text().find("The host allows no derivative direction per property call."), std::string::npos);
    EXPECT_EQ(deriv, std::vector<double>(8, -7.0));
  }
  // A property failure in the first group: the error word comes back set
  // and no block is written.
  refhost::set_max_group(2);
  // At 2 directions per call the 4 directions would need two groups. The single recorded call
  // shows that the work stops after the failed one.
  refhost::fail_next("G_QVM_THERMO");
  fint phase = 1, ierr = 0;
  QVM_RTHERMODX(pt.thermo.data(), &phase, &pt.n, pt.ids.data(), pt.xl.data(), pt.xv.data(), &pt.t, &pt.p, pl.data(),
                pv.data(), w.data(), w.data(), w.data(), deriv.data(), &ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(refhost::gthermo_calls().size(), 1u);
  EXPECT_EQ(deriv, std::vector<double>(8, -7.0));
}

}  // namespace
