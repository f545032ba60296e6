// Tubes solved by the reference host's driver against closed forms, in the
// host's SI units: first-order isomerisation along an isothermal empty
// tube, a tube without reaction, the outlet temperature of an adiabatic
// reacting tube against the host's own enthalpies, and the isothermal
// Ergun pressure profile of an ideal gas.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "frame/colloc.h"
#include "frame/rxr_family.h"
#include "host/host.h"
#include "reactors/tube/tubelayout.h"
#include "refhost/driver.h"
#include "refhost/driver_tube.h"
#include "support/cfgpass.h"
#include "support/props.h"
#include "tests/reactors/tube/tube_driver.h"

namespace {

using namespace kinrx_test;
using kinrx::fint;

// An empty tube of n-butane isomerising to isobutane, first order in
// molar concentration, homogeneous, rate constant k (1/h).
std::string isomeriser(double k, fint ne, const char* heat = "ISOTHERMAL", double flow = 2.0) {
  std::string s =
      "REACTOR CLASS = OPEN TUBE\n"
      "DEFAULT REACTION TYPE = HOMOGENEOUS\n"
      "HEAT BALANCE = " + std::string(heat) + "\n"
      "REACTOR LENGTH (m) = 5\n"
      "REACTOR DIAMETER (m) = 0.05\n"
      "FLOW RATE (kmol/h) = " + std::to_string(flow) + "\n"
      "TEMPERATURE (K) = 450\n"
      "PRESSURE (kPa) = 300\n"
      "REPORT FORMAT = FULL\n"
      "REPORT INTERVAL = 5\n"
      "REACTION COMPONENTS = NC4H10, IC4H10\n"
      "REPORT PROFILE COMPONENTS = NC4H10, IC4H10\n"
      "COMPOSITION (MFRAC) = 0.9, 0.1\n"
      "REACTION MECHANISM\n"
      "ISO : NC4H10 => IC4H10\n"
      "END\n"
      "KINETIC PARAMETER DATA\n"
      " rxn  ln A  E\n"
      " 1    " + std::to_string(k > 0 ? std::log(k) : -700.0) + "  0.0\n"
      " end\n"
      "NUMBER OF SPLINES = " + std::to_string(ne) + "\n";
  for (fint e = 1; e <= ne; ++e)
    s += "SPLINE POINT LOCATION (" + std::to_string(e) + ") = " + std::to_string(double(e) / double(ne)) + "\n";
  s += "SPLINE POLYNOMIAL ORDER = 2\n";
  return s;
}

// The small tube, its report written next to the configuration.
struct Solved : SolvedBlock<refhost::TubeFamily> {
  Solved() : SolvedBlock("tube") {
    run.report_path = (pass.dir() / "tube.rpt").string();
    run.modttl = "Isomeriser";
    run.moddesc = "Small tube";
  }
};

class TubeSolve : public PropsFixture {
 protected:
  kinrx::RxrFamilyGuard guard;
};

TEST_F(TubeSolve, FirstOrderIsothermalTubeFollowsTheExponentialAndImprovesWithElements) {
  const double k = 30.0;
  double last = 1.0;
  for (fint ne : {1, 2, 4}) {
    Solved s;
    s.fam.dp_multiplier = 0.0;
    ASSERT_TRUE(s.solve(isomeriser(k, ne)));
    const double F = s.at(kinrx::TE_FEED), L = s.at(kinrx::TE_LEN);
    const double c = s.at(kinrx::TE_PTRHO, 1, 1), A = s.at(kinrx::TE_AREA, 1, 1);
    const double rate = k * c * A * L / F;
    // x_A(z) = x_A0 exp(-k c A L z / F) at every point and at the report
    // positions, interpolated as the report interpolates.
    double err = 0.0;
    for (fint p = 1; p <= s.npts(); ++p) {
      const double z = s.at(kinrx::TE_Z, 1, p);
      err = std::max(err, std::fabs(s.at(kinrx::TE_PTX, 1, p) - 0.9 * std::exp(-rate * z)));
      EXPECT_NEAR(s.at(kinrx::TE_PT, 2, p), 450.0, 1e-9);
      EXPECT_NEAR(s.at(kinrx::TE_PTRHO, 1, p), c, 1e-12 * c);
    }
    const fint idx = s.run.vidxtab[kinrx::TE_PTX - 1] - s.run.nglb;
    for (int q = 0; q <= 10; ++q) {
      const double z = 0.1 * q;
      double v = 0.0;
      kinrx::DUINTP(1, &idx, z, &v, s.run.nvpt, s.run.x.data() + s.run.nglb, s.run.dutab.data(), s.run.duwrk.data());
      err = std::max(err, std::fabs(v - 0.9 * std::exp(-rate * z)));
    }
    EXPECT_LT(err, 5e-3) << ne << " elements";
    EXPECT_LT(err, 0.5 * last) << ne << " elements";
    last = err;
    EXPECT_NEAR(s.at(kinrx::TE_PRODX, 1), s.at(kinrx::TE_PTX, 1, s.npts()), 1e-12);
  }
}

TEST_F(TubeSolve, WithoutReactionTheProductIsTheFeed) {
  Solved s;
  s.fam.dp_multiplier = 0.0;
  ASSERT_TRUE(s.solve(isomeriser(0.0, 2)));
  for (fint w = 1; w <= 5; ++w)
    EXPECT_NEAR(s.at(kinrx::TE_PROD, w), s.at(kinrx::TE_FEED, w), 1e-9 * std::fabs(s.at(kinrx::TE_FEED, w))) << w;
  EXPECT_NEAR(s.at(kinrx::TE_PRODX, 1), 0.9, 1e-12);
  EXPECT_NEAR(s.at(kinrx::TE_PRODX, 2), 0.1, 1e-12);
}

// The host's molar enthalpy of a vapour at t, p, x.
double host_enthalpy(const std::vector<hint>& ids, const std::vector<double>& x, double t, double p) {
  std::vector<hint> thermo(75, -1);
  thermo[1] = 2;
  const std::vector<double> v = thermo_outputs(thermo.data(), 1, ids, x, x, t, p);
  return v[20 + 2];
}

TEST_F(TubeSolve, AdiabaticOutletTemperatureMatchesTheHostsEnthalpyBalance) {
  Solved s;
  s.fam.dp_multiplier = 0.0;
  ASSERT_TRUE(s.solve(isomeriser(2.0e4, 4, "ADIABATIC")));
  const std::vector<hint> ids = {load_component("NC4H10"), load_component("IC4H10")};
  const double fin = s.at(kinrx::TE_FEED), hin = s.at(kinrx::TE_FEED, 4);
  const double fout = s.at(kinrx::TE_PROD), pout = s.at(kinrx::TE_PROD, 3);
  const std::vector<double> xout = {s.at(kinrx::TE_PRODX, 1), s.at(kinrx::TE_PRODX, 2)};
  ASSERT_LT(xout[0], 0.5);  // the reaction went far
  // The temperature at which the product carries the feed's enthalpy flow,
  // by bisection on the host's enthalpy.
  double lo = 300.0, hi = 700.0;
  for (int it = 0; it < 200; ++it) {
    const double mid = 0.5 * (lo + hi);
    (fout * host_enthalpy(ids, xout, mid, pout) > fin * hin ? hi : lo) = mid;
  }
  EXPECT_NEAR(s.at(kinrx::TE_PROD, 2), 0.5 * (lo + hi), 1e-6);
  EXPECT_GT(s.at(kinrx::TE_PROD, 2), 450.0);  // the isomerisation releases heat
}

TEST_F(TubeSolve, IsothermalPackedTubeFollowsErgunsIdealGasProfile) {
  // No reaction; unit Ergun multipliers; -dP/dl = K / P with K from the
  // Ergun constants 150 and 1.75 and the ideal gas P v = R T.
  Solved s;
  const std::string cfg = isomeriser(0.0, 2, "ISOTHERMAL", 0.25) +
                          "REACTOR CLASS = PACKED BED\n"
                          "CALCULATE CATALYST SURFACE TEMPERATURE = NO\n"
                          "VOID FRACTION = 0.4\n"
                          "EFFECTIVE CATALYST DIAMETER (m) = 0.003\n"
                          "CATALYST PARTICLE DENSITY (kg/m3) = 1500\n";
  ASSERT_TRUE(s.solve(cfg));
  const double eps = 0.4, dp = 0.003, D = 0.05;
  const double F = s.at(kinrx::TE_FEED), pin = s.at(kinrx::TE_FEED, 3) * 1e3, v = s.at(kinrx::TE_FEED, 5);
  const double M = s.at(kinrx::TE_FEEDMW);
  const double mu = s.at(55, 1, 2) * 1e-3;  // the host's viscosity (cP) in Pa s
  const double A = 0.7853999733924866 * D * D;
  const double G = F * M / A / 3600.0;        // kg/m2 s
  const double rt_m = pin * v / M;            // R T / M, m2/s2
  const double k = (150.0 * mu * (1 - eps) * (1 - eps) * G / (eps * eps * eps * dp * dp) +
                    1.75 * (1 - eps) * G * G / (eps * eps * eps * dp)) *
                   rt_m;
  for (fint p = 1; p <= s.npts(); ++p) {
    const double l = s.at(kinrx::TE_LCOORD, 1, p), P = s.at(kinrx::TE_PT, 3, p) * 1e3;
    EXPECT_NEAR(P * P, pin * pin - 2.0 * k * l, 1e-3 * (pin * pin - P * P) + 1.0) << "point " << p;
  }
  EXPECT_LT(s.at(kinrx::TE_PROD, 3), 0.95 * s.at(kinrx::TE_FEED, 3));  // a real pressure drop
}

// The report of one small solved tube against its golden text.
TEST_F(TubeSolve, ReportOfASmallTube) {
  Solved s;
  s.fam.dp_multiplier = 0.0;
  ASSERT_TRUE(s.solve(isomeriser(30.0, 2)));
  const std::string got = CfgPass::read_file(s.run.report_path);
  const std::string golden = std::string(KINRX_FIXTURES) + "/tube/isomeriser.rpt";
  if (std::getenv("KINRX_REGOLD")) std::ofstream(golden, std::ios::binary) << got;
  EXPECT_EQ(got, CfgPass::read_file(golden));
}

}  // namespace
