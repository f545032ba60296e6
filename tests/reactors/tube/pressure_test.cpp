// The pressure-drop group with the Ergun friction factor against Ergun's
// equation worked by hand, and the dense bed's hydrostatic head.
#include <gtest/gtest.h>

#include <vector>

#include "reactors/tube/tube.h"
#include "reactors/tube/tube_cases.h"
#include "reactors/tube/tube_harness.h"

namespace {

using namespace kinrx_test;

double pressure_gradient(const Cfg& cfg, std::vector<double> x) {
  std::vector<double> xd(x.size(), 0.0), c = test_ptcol(1), r(1, 0.0);
  TubeGroup g;
  g.mode = 'R';
  g.cfgopt = cfg.view();
  g.ncp = 1;
  g.j = 2;
  g.p = 2;
  g.x = kinrx::Vec<double>(x.data(), static_cast<fint>(x.size()));
  g.xd = kinrx::Vec<const double>(xd.data(), static_cast<fint>(xd.size()));
  g.ptcol = kinrx::Vec<const double>(c.data(), 2);
  g.res = kinrx::Vec<double>(r.data(), 1);
  kinrx::PFRPRS(g);
  EXPECT_EQ(g.rows, 1);
  // With dP/dz = 0 the residual is minus the gradient the group imposes.
  return -r[0];
}

TEST(TubePressure, PackedBedGivesErgunsConstants) {
  // A bed worked by hand in SI: particles of 3 mm, voidage 0.4, gas of
  // 5 kg/m3 and 2e-5 Pa s at a superficial velocity of 1.5 m/s, 2 m long.
  const double dp = 0.003, eps = 0.4, rho = 5.0, mu = 2e-5, u = 1.5, L = 2.0;
  const double ergun = 150.0 * mu * (1 - eps) * (1 - eps) * u / (eps * eps * eps * dp * dp) +
                       1.75 * rho * u * u * (1 - eps) / (eps * eps * eps * dp);  // Pa/m
  // The groups' inputs in the host's SI units (kPa, cP): the particle
  // Reynolds number, the dynamic pressure and the Ergun factor with unit
  // multipliers.
  const double rep = dp * u * rho / mu;
  double f = 0.0, res = 0.0, vals[5];
  fint n = 0;
  kinrx::FRERGUN('I', f, rep, eps, 1.0, 1.0, res, n, kinrx::Vec<double>(vals, 5));
  kinrx::FRERGUN('R', f, rep, eps, 1.0, 1.0, res, n, kinrx::Vec<double>(vals, 5));
  EXPECT_EQ(res, 0.0);
  std::vector<double> x = prs_values(52);
  x[5] = L;
  x[8] = 1.0;            // pressure-drop multiplier
  x[9] = 0.5 * rho * u * u;  // dynamic pressure
  x[10] = f;
  x[12] = dp;
  x[13] = eps;
  EXPECT_NEAR(pressure_gradient(Cfg(41, 52), x), -ergun * L / 1000.0, 1e-12 * ergun * L / 1000.0);
}

TEST(TubePressure, DenseBedCarriesTheSolidsHead) {
  // rho_s (1 - eps) g L with g = 9.8, in kPa and in psia per unit of z.
  for (const char* units : {"SI", "ENGLISH"}) {
    UnitSetGuard guard(units);
    const bool si = std::string(units) == "SI";
    const double lb_ft3 = 0.45359237 / (0.3048 * 0.3048 * 0.3048), psi = 6894.757293168;
    std::vector<double> x = prs_values(56);
    const double rho_si = 1800.0, L_si = 12.0, eps = 0.55;
    x[5] = si ? L_si : L_si / 0.3048;
    x[8] = 0.9;
    x[9] = si ? rho_si : rho_si / lb_ft3;
    x[11] = eps;
    const double pa = 0.9 * rho_si * (1 - eps) * 9.8 * L_si;
    const double expect = si ? pa / 1000.0 : pa / psi;
    EXPECT_NEAR(pressure_gradient(Cfg(41, 56), x), -expect, 1e-12 * expect) << units;
  }
}

}  // namespace

#include "refhost/faults.h"
#include "refhost/unittab.h"

namespace {

TEST(TubePressure, UnitFailuresReachTheErrorWordAndTheFirstPointAsksNothing) {
  refhost::FaultGuard faults;
  refhost::fail_always("QVM_EUCDEF", true);
  const Cfg cfg(41, 52);
  std::vector<double> x = prs_values(52), xd(x.size(), 0.0), c = test_ptcol(1), r(1, 7.0);
  TubeGroup g;
  g.mode = 'R';
  g.cfgopt = cfg.view();
  g.ncp = 1;
  g.p = 1;
  g.x = kinrx::Vec<double>(x.data(), 14);
  g.xd = kinrx::Vec<const double>(xd.data(), 14);
  g.res = kinrx::Vec<double>(r.data(), 1);
  fint nerr = 0;
  g.nerr = &nerr;
  g.rows = 5;
  refhost::unit_attach_buffer(71);
  refhost::unit_attach_buffer(72);
  g.lustd = 71;
  g.luerr = 72;
  kinrx::PFRPRS(g);
  EXPECT_EQ(g.rows, 0);
  EXPECT_EQ(nerr, 0);
  EXPECT_EQ(refhost::injected_count("QVM_EUCDEF"), 0);
  g.p = 2;
  g.j = 2;
  kinrx::PFRPRS(g);
  EXPECT_EQ(g.rows, 1);
  EXPECT_GT(nerr, 0);
  EXPECT_NE(r[0], 7.0);
  EXPECT_NE(refhost::unit_buffer(71).find("Unit conversion"), std::string::npos);
}

}  // namespace
