// The derivative-capable property routine of the reference host against
// central differences of the plain one along every seeded direction, its
// direction limit, the phase code of "Mixed", report paging and the unit
// numbers of the message purposes.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/host_props.h"
#include "host/host_report.h"
#include "refhost/components.h"
#include "refhost/faults.h"
#include "refhost/groups.h"
#include "refhost/paging.h"
#include "refhost/propvec.h"
#include "refhost/units.h"
#include "refhost/unittab.h"
#include "support/props.h"

namespace {

using kinrx_test::load_component;

// Inputs and outputs of one property call; the seeds of g directions.
struct Call {
  std::array<hint, 75> thermo{};
  std::vector<hint> ids;
  std::vector<double> xl, xv;
  double t = 330.0, p = 150.0;
  hint n = 0, g = 0, ld = 0;
  std::vector<double> sxl, sxv, st, sp;  // seeds, item k of direction d at (k-1)*ld + d
  // Outputs.
  std::array<double, 20> pl{}, pv{};
  std::vector<double> w1, w2, w3, dpl, dpv, dw1, dw2, dw3;
  double w4 = 0.0;
  hint ierr = 0;

  Call(std::vector<const char*> names, hint dirs, hint lead) : g(dirs), ld(lead) {
    thermo.fill(-1);
    thermo[1] = 4;
    thermo[30] = thermo[55] = thermo[56] = 1;
    for (const char* c : names) ids.push_back(load_component(c));
    n = static_cast<hint>(ids.size());
    const std::size_t un = ids.size(), ul = static_cast<std::size_t>(ld);
    xl.assign(un, 0.0);
    xv.assign(un, 0.0);
    sxl.assign(un * ul, 0.0);
    sxv.assign(un * ul, 0.0);
    st.assign(ul, 0.0);
    sp.assign(ul, 0.0);
    w1.assign(un, -7.0);
    w2 = w3 = w1;
    dpl.assign(20 * ul, -7.0);
    dpv = dpl;
    dw1.assign(un * ul, -7.0);
    dw2 = dw3 = dw1;
  }
  double& seed(std::vector<double>& s, hint item, hint d) { return s[static_cast<std::size_t>((item - 1) * ld + d - 1)]; }
  void derivs(hint phase) {
    G_QVM_THERMO(&g, thermo.data(), &phase, &n, ids.data(), xl.data(), sxl.data(), &ld, xv.data(), sxv.data(), &ld,
                 &t, st.data(), &ld, &p, sp.data(), &ld, pl.data(), dpl.data(), &ld, pv.data(), dpv.data(), &ld,
                 w1.data(), dw1.data(), &ld, w2.data(), dw2.data(), &ld, w3.data(), dw3.data(), &ld, &w4, &ierr);
  }
  // The plain call at the inputs moved by h along direction d; all outputs in one list.
  std::vector<double> values(hint phase, hint d, double h) {
    std::vector<double> l = xl, v = xv;
    for (hint i = 1; i <= n; ++i) {
      l[static_cast<std::size_t>(i - 1)] += h * seed(sxl, i, d);
      v[static_cast<std::size_t>(i - 1)] += h * seed(sxv, i, d);
    }
    return kinrx_test::thermo_outputs(thermo.data(), phase, ids, l, v, t + h * seed(st, 1, d), p + h * seed(sp, 1, d));
  }
  // The derivative outputs of direction d in the order of values().
  std::vector<double> derivative(hint d) {
    std::vector<double> out;
    auto take = [&](const std::vector<double>& arr, hint items) {
      for (hint k = 1; k <= items; ++k) out.push_back(arr[static_cast<std::size_t>((k - 1) * ld + d - 1)]);
    };
    take(dpl, 20);
    take(dpv, 20);
    take(dw1, n);
    take(dw2, n);
    take(dw3, n);
    return out;
  }
};

using GThermo = kinrx_test::PropsFixture;

// Four directions: temperature, pressure, one composition entry of each
// phase, and a mixture of all inputs.  Every word of both property vectors
// and of the three per-component arrays is checked along each of them.
TEST_F(GThermo, DerivativesAlongSeededDirectionsMatchCentralDifferences) {
  for (hint phase : {1, -1, 0}) {
    Call c({"H2O", "CH3OH", "C6H6", "C2H5OH"}, 4, 6);
    c.xl = {0.4, 0.3, 0.2, 0.1};
    c.xv = {0.1, 0.5, 0.15, 0.25};
    c.seed(c.st, 1, 1) = 1.0;
    c.seed(c.sp, 1, 2) = 1.0;
    c.seed(c.sxv, 2, 3) = 1.0;
    c.seed(c.sxl, 3, 3) = 1.0;
    for (hint i = 1; i <= 4; ++i) {
      c.seed(c.sxl, i, 4) = 0.1 * static_cast<double>(i);
      c.seed(c.sxv, i, 4) = -0.05 * static_cast<double>(i);
    }
    c.seed(c.st, 1, 4) = 3.0;
    c.seed(c.sp, 1, 4) = -2.0;
    c.derivs(phase);
    ASSERT_EQ(c.ierr, 0) << refhost::props_last_error();
    const std::vector<double> at = c.values(phase, 1, 0.0);
    for (hint d = 1; d <= 4; ++d) {
      const double h = 1e-5;
      std::vector<double> up = c.values(phase, d, h), dn = c.values(phase, d, -h), der = c.derivative(d);
      for (std::size_t k = 0; k < up.size(); ++k) {
        const bool liquid_word = k < 20, vapour_word = k >= 20 && k < 40;
        if ((liquid_word && phase == 1) || (vapour_word && phase == -1)) {
          EXPECT_EQ(der[k], -7.0) << "phase " << phase << ": the other phase's derivatives are not written";
          continue;
        }
        const double fd = (up[k] - dn[k]) / (2 * h);
        EXPECT_NEAR(der[k], fd, 1e-6 * (std::fabs(fd) + std::fabs(at[k])) + 1e-12)
            << "phase " << phase << ", direction " << d << ", output " << k + 1;
      }
    }
  }
}

TEST_F(GThermo, DepthBelowFourLeavesThePerComponentDerivatives) {
  Call c({"N2", "CH4"}, 2, 2);
  c.thermo[1] = 2;
  c.xv = {0.5, 0.5};
  c.seed(c.st, 1, 1) = 1.0;
  c.seed(c.sxv, 1, 2) = 1.0;
  c.derivs(1);
  ASSERT_EQ(c.ierr, 0);
  EXPECT_EQ(c.dw1, std::vector<double>(4, -7.0));
  EXPECT_EQ(c.w1, std::vector<double>(2, -7.0));
  // Ideal gas: dv/dT = R/P (m3/kmol per K with P in kPa), and v does not
  // depend on the composition.
  EXPECT_NEAR(c.dpv[static_cast<std::size_t>((refhost::pv::kVolume - 1) * 2)], 8.314462618 / 150.0, 1e-12);
  EXPECT_NEAR(c.dpv[static_cast<std::size_t>((refhost::pv::kVolume - 1) * 2 + 1)], 0.0, 1e-15);
}

TEST_F(GThermo, DirectionCountsOutsideTheLimitAndShortLeadingDimensionsAreRefused) {
  EXPECT_EQ(QVM_MAXGROUP(), refhost::kDefaultMaxGroup);
  refhost::set_max_group(3);
  EXPECT_EQ(QVM_MAXGROUP(), 3);
  struct Case { hint g, ld; bool ok; } cases[] = {{3, 3, true}, {4, 4, false}, {0, 3, false}, {3, 2, false}};
  for (const auto& k : cases) {
    Call c({"N2"}, k.g, k.ld > 0 ? k.ld : 1);
    c.ld = k.ld;
    c.xv = {1.0};
    c.ierr = 5;
    c.derivs(1);
    EXPECT_EQ(c.ierr, k.ok ? 5 : 6) << k.g << " " << k.ld;
  }
  EXPECT_EQ(refhost::gthermo_calls(), (std::vector<std::int64_t>{3, 4, 0, 3}));
  refhost::fail_next("G_QVM_THERMO");
  Call c({"N2"}, 1, 1);
  c.xv = {1.0};
  c.derivs(1);
  EXPECT_EQ(c.ierr, 1);
  EXPECT_EQ(c.pv[1], 0.0);
}

TEST(HostServices, MixedPhaseCode) {
  for (const char* name : {"Mixed", "MIXED", "mixed"}) {
    hint code = 9, ierr = 0;
    QVM_GETPHASE(name, &code, &ierr, 5);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(code, 0);
  }
  hint code = 9, ierr = 0;
  QVM_GETPHASE("Vapor", &code, &ierr, 5);
  EXPECT_NE(ierr, 0);
  EXPECT_EQ(code, 9);
  refhost::FaultGuard guard;
  refhost::fail_next("QVM_GETPHASE");
  ierr = 0;
  QVM_GETPHASE("Mixed", &code, &ierr, 5);
  EXPECT_NE(ierr, 0);
}

TEST(HostServices, PagesAndMessageUnits) {
  refhost::unit_reset_all();
  const hint rpt = QVM_INT("RPT", 3);
  refhost::unit_attach_buffer(rpt);
  refhost::reset_page_counts();
  QVM_PAGE(&rpt);
  QVM_PAGE(&rpt);
  EXPECT_EQ(refhost::page_count(rpt), 2);
  EXPECT_EQ(refhost::unit_buffer(rpt), "\f\n\f\n");
  // The four-character purposes with a trailing blank name the same units.
  EXPECT_EQ(QVM_INT("STD ", 4), QVM_INT("STD", 3));
  EXPECT_EQ(QVM_INT("ERR ", 4), QVM_INT("ERR", 3));
  EXPECT_NE(QVM_INT("STD", 3), QVM_INT("ERR", 3));
  refhost::unit_reset_all();
}

}  // namespace
