// The trickle bed's assembly on the axial engine (trickle_bed.h: its own
// groups, the reference host's flash, a stand-in rate group): request 7
// against central differences of request 2 through the pattern over heat
// balances and collocation shapes; the layout's counts against the host's
// fixed variables; the start values; a bed without reaction, whose every
// point is the flash of the feed at the point's temperature and pressure;
// an all-liquid isothermal bed against the closed form; short lists, the
// library's allocations and the refused options.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/alloc_origin.h"
#include "support/fdcheck.h"
#include "tests/reactors/trickle/trickle_bed.h"

namespace {

using namespace trickle_test;

using TrickleAssembly = TrickleBed;

// Request 7 against central differences of request 2, each row scaled by
// the size of its largest term (enthalpy flows reach 1e7).
FdResult block_fd(TubeBlock& t, const std::vector<double>& x, const std::vector<double>& jv) {
  std::vector<double> scale(static_cast<std::size_t>(t.neq), 1.0);
  const std::vector<fint> rows = t.rows(), cols = t.cols();
  for (std::size_t k = 0; k < jv.size(); ++k) {
    const std::size_t i = static_cast<std::size_t>(rows[k] - 1);
    scale[i] = std::max(scale[i], std::fabs(jv[k]) * std::max(1.0, std::fabs(x[static_cast<std::size_t>(cols[k] - 1)])));
  }
  std::vector<double> sj(jv.size());
  for (std::size_t k = 0; k < jv.size(); ++k) sj[k] = jv[k] / scale[static_cast<std::size_t>(rows[k] - 1)];
  FdOptions o;
  o.rel_step = 1e-6;
  o.rtol = 2e-4;
  o.atol = 1e-7;
  return check_jacobian(x, rows, cols, sj, [&](const std::vector<double>& v) {
    std::vector<double> f = t.residuals(v);
    for (std::size_t i = 0; i < f.size(); ++i) f[i] /= scale[i];
    return f;
  }, o);
}

class TrickleAssemblyCases : public TrickleAssembly, public ::testing::WithParamInterface<Case> {};

TEST_P(TrickleAssemblyCases, ValuesMatchCentralDifferencesAndTheFixedCountMatches) {
  const Case k = GetParam();
  build(k, two_phase(), 0.3);
  // Variables minus equations is the host's fixed count.
  fint nfix = 0;
  for (unsigned char v : b.fixed()) nfix += v;
  EXPECT_EQ(b.nvar - b.neq, nfix) << k.name();
  // Away from the start state, so that no derivative is zero by symmetry
  // (the vapour fraction stays well inside the two-phase range).
  std::vector<double> x = b.x;
  for (std::size_t i = 0; i < x.size(); ++i) x[i] *= 1.0 + 0.01 * std::sin(0.37 * static_cast<double>(i));
  const std::vector<double> jv = b.jacobian(x);
  ASSERT_EQ(b.c.nerr, 0) << k.name() << std_text();
  const FdResult r = block_fd(b, x, jv);
  EXPECT_TRUE(r.ok) << k.name() << "\n" << r.report;
}

INSTANTIATE_TEST_SUITE_P(Configurations, TrickleAssemblyCases,
                         ::testing::Values(Case{41, 1, 1}, Case{42, 3, 2}, Case{43, 2, 2}, Case{41, 2, 3},
                                           Case{42, 1, 10}),
                         [](const auto& i) { return "case" + std::to_string(i.index); });

TEST_F(TrickleAssembly, StartValuesFlashTheFeedIntoEveryPoint) {
  const Bed bed = two_phase();
  build(Case{41, 2, 2}, bed, 0.0);
  const flash_test::HostFlash host(bed.names);
  const std::vector<double> u = host.ini(bed.f, bed.t, bed.p, bed.z);
  // The feed's molar enthalpy and volume are the flash's.
  EXPECT_DOUBLE_EQ(b.x[b.at(TB_FEED, 4)], u[3]);
  EXPECT_DOUBLE_EQ(b.x[b.at(TB_FEED, 5)], u[4]);
  EXPECT_DOUBLE_EQ(b.x[b.at(TB_FEEDRHO)], 1.0 / u[4]);
  EXPECT_DOUBLE_EQ(b.x[b.at(TB_AREA)], 0.7853999733924866 * 0.25);
  EXPECT_GT(u[static_cast<std::size_t>(host.L.beta() - 1)], 0.1);
  for (fint p = 1; p <= b.npts(); ++p) {
    EXPECT_EQ(b.x[b.at(TB_XFAC, 1, p)], 1.0) << p;
    for (fint w = 1; w <= host.L.size(); ++w)
      EXPECT_DOUBLE_EQ(b.x[b.at(TB_MIX, w, p)], u[static_cast<std::size_t>(w - 1)]) << p << " " << w;
    // The phase averages of both streams.
    EXPECT_NEAR(b.x[b.at(TB_VAPRHO, 1, p)] * u[static_cast<std::size_t>(host.L.FV() + 3)], 1.0, 1e-12);
    EXPECT_NEAR(b.x[b.at(TB_LIQRHO, 1, p)] * u[static_cast<std::size_t>(host.L.FL() + 3)], 1.0, 1e-12);
  }
}

TEST_F(TrickleAssembly, WithoutReactionEveryPointIsTheFlashOfTheFeedAtItsConditions) {
  const Bed bed = two_phase();
  build(Case{41, 2, 2}, bed, 0.0);
  b.x[b.at(TB_DPZ)] = 300.0;  // the pressure falls by 300 kPa along the bed; adiabatic
  ASSERT_LT(newton(b), 1e-8) << std_text();
  const flash_test::HostFlash host(bed.names);
  for (fint p = 1; p <= b.npts(); ++p) {
    const double t = b.x[b.at(TB_MIX, 2, p)], pr = b.x[b.at(TB_MIX, 3, p)];
    const double zp = b.x[b.at(TB_Z, 1, p)];
    EXPECT_NEAR(pr, bed.p - 300.0 * zp, 1e-6) << p;
    const std::vector<double> u = host.ini(bed.f, t, pr, bed.z);
    // Total flow, composition and the split are those of the feed's flash.
    EXPECT_NEAR(b.x[b.at(TB_MIX, 1, p)], bed.f, 1e-9 * bed.f) << p;
    for (fint w : {host.L.beta(), host.L.FV(), host.L.FL()}) {
      const double want = u[static_cast<std::size_t>(w - 1)];
      EXPECT_NEAR(b.x[b.at(TB_MIX, w, p)], want, 1e-6 * std::max(1.0, std::fabs(want))) << p << " " << w;
    }
    for (fint i = 1; i <= host.L.n; ++i) {
      // The balances hold the product rule at the collocation points, the
      // flows of each component to the accuracy of the collocation.
      EXPECT_NEAR(b.x[b.at(TB_MIX, host.L.z(i), p)], bed.z[static_cast<std::size_t>(i - 1)], 1e-6) << p;
      EXPECT_NEAR(b.x[b.at(TB_MIX, host.L.y(i), p)], u[static_cast<std::size_t>(host.L.y(i) - 1)], 1e-6) << p;
      EXPECT_NEAR(b.x[b.at(TB_MIX, host.L.x(i), p)], u[static_cast<std::size_t>(host.L.x(i) - 1)], 1e-6) << p;
    }
  }
  // Adiabatic: the enthalpy flow of the feed leaves with the product.
  EXPECT_NEAR(b.x[b.at(TB_PROD, 1)], bed.f, 1e-8);
  EXPECT_NEAR(b.x[b.at(TB_PROD, 4)], b.x[b.at(TB_FEED, 4)], 1e-6 * std::fabs(b.x[b.at(TB_FEED, 4)]));
  EXPECT_LT(b.x[b.at(TB_PROD, 2)], bed.t);  // the drop flashes liquid off and cools the stream
}

// The liquid's molar concentration at (T, P, x) from the host.
double liquid_conc(const TubeBlock& t, double temp, double pres, std::vector<double> x) {
  const std::vector<double> q = thermo_outputs(t.thermo.data(), -1, t.ids, x, x, temp, pres);
  return 1.0 / q[1];
}

TEST_F(TrickleAssembly, AllLiquidIsothermalBedFollowsTheClosedForm) {
  const double k = 5.0;
  double last = 8e-3;
  for (fint ne : {1, 2, 4}) {
    build(Case{42, ne, 3}, all_liquid(), k);
    ASSERT_LT(newton(b), 1e-8) << std_text();
    // x_A(z) = x_A0 exp(-k c_L A L z / F), no vapour.  The liquid's
    // concentration changes a little with its composition, so the closed
    // form is taken step by step: dx_A/dz = -k c_L(x) A L x_A / F (RK4).
    const double F = b.x[b.at(TB_FEED)], L = b.x[b.at(TB_LEN)], A = b.x[b.at(TB_AREA, 1, 1)];
    const double T = 330.0, P = 2000.0;
    const auto slope = [&](double xa) { return -k * liquid_conc(b, T, P, {xa, 1.0 - xa}) * A * L * xa / F; };
    double err = 0.0;
    for (fint p = 1; p <= b.npts(); ++p) {
      const double zp = b.x[b.at(TB_Z, 1, p)];
      double xa = 0.9;
      const int steps = 200;
      const double h = zp / steps;
      for (int s = 0; s < steps; ++s) {
        const double k1 = slope(xa), k2 = slope(xa + 0.5 * h * k1), k3 = slope(xa + 0.5 * h * k2),
                     k4 = slope(xa + h * k3);
        xa += h * (k1 + 2.0 * k2 + 2.0 * k3 + k4) / 6.0;
      }
      err = std::max(err, std::fabs(b.x[b.at(TB_LIQX, 1, p)] - xa));
      // Near the closed form with the point's own concentration.
      const double c = b.x[b.at(TB_LIQRHO, 1, p)];
      EXPECT_NEAR(b.x[b.at(TB_LIQX, 1, p)], 0.9 * std::exp(-k * c * A * L * zp / F), 0.01) << p;
      EXPECT_LT(b.x[b.at(TB_BETA, 1, p)], 0.0) << p;
      EXPECT_NEAR(b.x[b.at(TB_VAP, 1, p)], 0.0, 1e-20) << p;
      EXPECT_NEAR(b.x[b.at(TB_MIX, 2, p)], T, 1e-9) << p;
      EXPECT_NEAR(b.x[b.at(TB_LIQ, 1, p)], F, 1e-9 * F) << p;
    }
    // Third-order collocation: the error falls well below a quarter with
    // every halving of the elements.
    EXPECT_LT(err, 2e-3) << ne;
    EXPECT_LT(err, last / 4.0) << ne;
    last = err;
    EXPECT_NEAR(b.x[b.at(TB_PRODX, 1)], b.x[b.at(TB_MIXX, 1, b.npts())], 1e-12);
  }
}

TEST_F(TrickleAssembly, ShortListsReturnTheNeedWithoutWritingPastThemAndRequestsAllocateNothing) {
  build(Case{43, 3, 2}, two_phase(), 0.3);
  const fint need = b.nnz;
  for (fint cap : {need, need - 1, fint{1000}, fint{0}}) {
    TubeBlock t = b;
    t.nnz = cap;
    std::vector<fint> ir(static_cast<std::size_t>(std::max<fint>(cap, 1)) + 8, -5), jc = ir;
    std::vector<std::vector<fint>> side(7, ir);
    t.nerr = 0;
    axial_asdr(*t.fam, &t.n, &t.nrxn, &t.nrev, &t.next, &t.nextcf, &t.nexgrp, &t.ntexp, &t.nactcl, t.thermo.data(),
               t.genopt.data(), t.cfgopt.data(), t.kinopt.data(), t.rxnrec.data(), t.intrptr.data(),
               t.intpptr.data(), t.intridx.data(), t.intpidx.data(), t.intrcoef.data(), t.intpcoef.data(),
               t.sprptr.data(), t.sprrxn.data(), t.sprpos.data(), t.sppptr.data(), t.spprxn.data(), t.spppos.data(),
               t.ordptr.data(), t.ordidx.data(), t.ordexp.data(), t.extrxn.data(), t.extngr.data(), t.exgptr.data(),
               t.exgidx.data(), t.actptr.data(), t.actlst.data(), t.usrcls.data(), t.comptab.data() + 14 * t.n,
               t.atomcnt.data(), &t.nvpt, &t.nglb, &t.nvar, &t.neq, t.vidx.data(), t.gptr.data(), t.gidx.data(),
               &t.nnz, t.gnzptr.data(), ir.data(), jc.data(), t.sgrpw.data(), t.saptr.data(), side[0].data(),
               side[1].data(), t.scptr.data(), side[2].data(), side[3].data(), t.septr.data(), side[4].data(),
               t.sfptr.data(), side[5].data(), t.sgptr.data(), side[6].data(), t.dutab.data(), &t.liwk,
               t.iwork.data(), &t.lrwk, t.rwork.data(), &t.c.lustd, &t.c.luerr, &t.nerr);
    EXPECT_EQ(t.nerr, cap >= need ? 0 : 20) << cap << std_text();
    if (cap < need) {
      EXPECT_GE(t.nnz, need) << cap;
    }
    for (std::size_t k = static_cast<std::size_t>(cap); k < ir.size(); ++k) {
      ASSERT_EQ(ir[k], -5) << cap;
      ASSERT_EQ(jc[k], -5) << cap;
    }
  }
  b.c.call(2);
  b.c.call(7);
  LibraryAllocations lib;
  b.c.call(2);
  b.c.call(7);
  EXPECT_EQ(lib.count(), 0);
  EXPECT_EQ(b.c.nerr, 0);
}

TEST_F(TrickleAssembly, OptionsTheBedCannotEvaluateAreRefusedBeforeAnythingIsWritten) {
  build(Case{41, 1, 2}, two_phase(), 0.3);
  for (int which : {0, 1}) {
    TubeBlock t = b;
    if (which == 0) t.cfgopt[25] = 262;
    else t.kinopt[8] = 0;
    refhost::unit_reset_all();
    refhost::unit_attach_buffer(t.c.lustd);
    refhost::unit_attach_buffer(t.c.luerr);
    t.structure();
    EXPECT_EQ(t.nerr, 1) << which;
    t.nvar = b.nvar;
    EXPECT_NE(std_text().find(which == 0 ? "fractions: the stream concentration type must" : "kinetic option word 9 is 0"),
              std::string::npos) << std_text();
    std::vector<double> x = t.x;
    t.start('B');
    EXPECT_EQ(t.nerr, 1) << which;
    EXPECT_EQ(t.x, x) << which;
  }
}

}  // namespace
