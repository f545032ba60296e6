// The whole trickle bed with the kinetic rate block, prepared and solved
// by the reference host's driver from a configuration: request 7 against
// central differences of request 2 through the pattern over heat
// balances, reaction types and collocation shapes, with the fixed count
// of every configuration; no allocation in requests 2 and 7; a bed
// without reaction, whose every point is the flash of the feed at the
// point's temperature and pressure; and an all-liquid isothermal bed with
// a first-order reaction against the closed form, heterogeneous and
// homogeneous.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "frame/rxr_family.h"
#include "reactors/trickle/tricklelayout.h"
#include "refhost/driver_trickle.h"
#include "refhost/flash_point.h"
#include "support/alloc_origin.h"
#include "support/props.h"
#include "tests/reactors/tube/tube_cases.h"
#include "tests/reactors/tube/tube_driver.h"

namespace {

using namespace kinrx_test;
using namespace kinrx;
using DriverTrickle = DriverBlock<refhost::TrickleFamily>;

std::string example() {
  return CfgPass::read_file(std::string(KINRX_SOURCE_DIR) + "/examples/trickle-bed/styrene.cfg");
}

// Splines: n elements of equal length, one polynomial order.
std::string splines(fint n, fint order) {
  std::string s = "NUMBER OF SPLINES = " + std::to_string(n) + "\n";
  for (fint e = 1; e <= n; ++e)
    s += "SPLINE POINT LOCATION (" + std::to_string(e) + ") = " + std::to_string(double(e) / double(n)) + "\n";
  return s + "SPLINE POLYNOMIAL ORDER = " + std::to_string(order) + "\n";
}

// The example's text with one statement replaced (the first line that
// starts with `key`), or with lines appended.
std::string edited(std::string cfg, const std::string& key, const std::string& line) {
  const std::size_t at = cfg.find("\n" + key);
  if (at == std::string::npos) return cfg + line + "\n";
  const std::size_t end = cfg.find('\n', at + 1);
  return cfg.replace(at + 1, end - at - 1, line);
}

struct Case {
  const char* name;
  std::string cfg;
  bool radiant = false;
  fint ncp = 0;  // a collocation order set in the arrays (0: the statements')
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::vector<Case> cases() {
  const std::string ex = example();
  std::vector<Case> c;
  c.push_back({"example", ex});
  c.push_back({"adiabatic_two_elements", edited(ex, "HEAT BALANCE", "HEAT BALANCE = ADIABATIC") + splines(2, 2)});
  c.push_back({"homogeneous_one_point",
               edited(ex, "HYD :", "HYD : C8H8 + H2 => C8H10 : HOMO") + splines(3, 1)});
  c.push_back({"radiant", edited(ex, "HEAT BALANCE", "HEAT BALANCE = RADIANT") + splines(2, 2), true});
  c.push_back({"ten_points", ex + splines(1, 3), false, 10});
  return c;
}

class TrickleWhole : public PropsFixture, public ::testing::WithParamInterface<Case> {
 protected:
  RxrFamilyGuard guard;
};

TEST_P(TrickleWhole, ValuesMatchCentralDifferencesAndTheFixedCountMatches) {
  const Case k = GetParam();
  DriverTrickle t("styrene");
  t.pass.cfg(k.cfg);
  t.fam.htc = 2000.0;
  t.edit_config = [&](KinCfg& v) {
    if (k.ncp != 0)
      for (fint e = 0; e < *v.NSPL; ++e) v.SPLORD(e) = k.ncp;
  };
  t.edit_start = [&](DriverTrickle& d) {
    if (!k.radiant) return;
    const std::vector<double> w = wall_values([](double v) { return v; }, 0.002);
    for (fint i = 1; i <= 16; ++i) d.at(TB_RADPAR, i) = w[static_cast<std::size_t>(9 + i)];
    for (fint p = 1; p <= d.npts(); ++p) d.at(TB_RADPT, 10, p) = 0.002;
  };
  std::string why;
  ASSERT_TRUE(t.prepare(why)) << why;
  EXPECT_EQ(t.run.nvar - t.run.neq, t.fixed_count());
  // Away from the start state (the vapour fraction stays well inside the
  // two-phase range).
  const FdResult r = t.check_perturbed();
  EXPECT_TRUE(r.ok) << r.report;
  if (k.ncp != 0) {
    EXPECT_EQ(t.fam.ncp, k.ncp);
  }
}

INSTANTIATE_TEST_SUITE_P(Configurations, TrickleWhole, ::testing::ValuesIn(cases()),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(PropsFixture, RequestsTwoAndSevenOfATrickleBedAllocateNothingInTheLibrary) {
  RxrFamilyGuard guard;
  DriverTrickle t("styrene");
  t.pass.cfg(example());
  std::string why;
  ASSERT_TRUE(t.prepare(why)) << why;
  EXPECT_EQ(t.request_allocations(), 0);
}

// A bed of the configuration solved by the driver.
struct Solved : SolvedBlock<refhost::TrickleFamily> {
  Solved() : SolvedBlock("bed") {}
};

class TrickleSolve : public PropsFixture {
 protected:
  RxrFamilyGuard guard;
};

TEST_F(TrickleSolve, WithoutReactionEveryPointIsTheFlashOfTheFeedAtItsConditions) {
  // The example with the rate constant at 0, adiabatic, the pressure
  // falling by 200 kPa along the bed.
  Solved s;
  s.fam.pressure_drop = 200.0;
  std::string cfg = edited(example(), "HEAT BALANCE", "HEAT BALANCE = ADIABATIC");
  cfg = edited(cfg, " 1     9.8", " 1     -700.0   0.0");
  ASSERT_TRUE(s.solve(cfg + splines(2, 3)));
  const std::vector<double> z = {0.3, 0.6, 0.1};
  const flash_test::HostFlash host({"C8H8", "H2", "C8H10"});
  for (fint p = 1; p <= s.npts(); ++p) {
    const double t = s.at(TB_MIX, 2, p), pr = s.at(TB_MIX, 3, p);
    EXPECT_NEAR(pr, 2000.0 - 200.0 * s.at(TB_Z, 1, p), 1e-6) << p;
    const std::vector<double> u = host.ini(100.0, t, pr, z);
    EXPECT_NEAR(s.at(TB_MIX, 1, p), 100.0, 1e-9) << p;  // the total flow
    for (fint w : {host.L.beta(), host.L.FV(), host.L.FL()}) {
      const double want = u[static_cast<std::size_t>(w - 1)];
      EXPECT_NEAR(s.at(TB_MIX, w, p), want, 1e-6 * std::max(1.0, std::fabs(want))) << p << " " << w;
    }
    for (fint i = 1; i <= 3; ++i) {
      EXPECT_NEAR(s.at(TB_MIXX, i, p), z[static_cast<std::size_t>(i - 1)], 1e-6) << p;
      EXPECT_NEAR(s.at(TB_VAPY, i, p), u[static_cast<std::size_t>(host.L.y(i) - 1)], 1e-6) << p;
      EXPECT_NEAR(s.at(TB_LIQX, i, p), u[static_cast<std::size_t>(host.L.x(i) - 1)], 1e-6) << p;
    }
  }
  EXPECT_NEAR(s.at(TB_PROD, 1), 100.0, 1e-9);
  EXPECT_LT(s.at(TB_PROD, 2), 380.0);  // the drop flashes liquid off and cools the stream
}

// x(z) of dx/dz = slope(x) from x(0) = x0, by 200 steps of RK4 (the
// closed forms of the beds taken step by step).
template <class F>
double integrate(const F& slope, double x0, double z) {
  const int steps = 200;
  const double h = z / steps;
  double x = x0;
  for (int q = 0; q < steps; ++q) {
    const double k1 = slope(x), k2 = slope(x + 0.5 * h * k1), k3 = slope(x + 0.5 * h * k2), k4 = slope(x + h * k3);
    x += h * (k1 + 2.0 * k2 + 2.0 * k3 + k4) / 6.0;
  }
  return x;
}

// n-butane isomerising to isobutane in an all-liquid isothermal bed, first
// order in the liquid's molar concentration, rate constant k (m3 per unit
// of the holdup factor and hour); the reaction heterogeneous (the class's
// default) or homogeneous.
std::string isomeriser(double k, fint ne, bool homogeneous) {
  return "REACTOR CLASS = TRICKLE BED\n"
         "HEAT BALANCE = ISOTHERMAL\n"
         "REACTOR LENGTH (m) = 6\n"
         "REACTOR DIAMETER (m) = 0.5\n"
         "VOID FRACTION = 0.4\n"
         "EFFECTIVE CATALYST DIAMETER (m) = 0.003\n"
         "CATALYST PARTICLE DENSITY (kg/m3) = 1500\n"
         "FLOW RATE (kmol/h) = 50\n"
         "TEMPERATURE (K) = 300\n"
         "PRESSURE (kPa) = 3000\n"
         "REACTION COMPONENTS = NC4H10, IC4H10\n"
         "COMPOSITION (MFRAC) = 0.9, 0.1\n"
         "REACTION MECHANISM\n"
         "ISO : NC4H10 => IC4H10" +
         std::string(homogeneous ? " : HOMO" : "") +
         "\nEND\n"
         "REACTION DRIVING FORCE UNITS = KMOL/M3\n"
         "ACTIVATION ENERGY TEMPERATURE UNITS = K\n"
         "RATE CONSTANT TIME SCALE = H\n"
         "KINETIC PARAMETER DATA\n"
         " rxn  ln A  E\n"
         " 1    " +
         std::to_string(std::log(k)) + "  0.0\n end\n" + splines(ne, 3);
}

TEST_F(TrickleSolve, AllLiquidIsothermalBedFollowsTheClosedFormWithTheClassHoldup) {
  const std::vector<hint> ids = {load_component("NC4H10"), load_component("IC4H10")};
  std::vector<hint> thermo(75, -1);
  thermo[1] = 2;
  const auto conc = [&](double xa) {
    return 1.0 / thermo_outputs(thermo.data(), -1, ids, {xa, 1.0 - xa}, {xa, 1.0 - xa}, 300.0, 3000.0)[1];
  };
  // h: (1 - eps) rho_s for a heterogeneous reaction, eps for a homogeneous one.
  for (bool homo : {false, true}) {
    const double h = homo ? 0.4 : 0.6 * 1500.0, k = 1.0 / (h * 0.25);
    double last = 1e-2;
    for (fint ne : {1, 2, 4}) {
      Solved s;
      ASSERT_TRUE(s.solve(isomeriser(k, ne, homo))) << homo << " " << ne;
      const double F = s.at(TB_FEED), L = s.at(TB_LEN), A = s.at(TB_AREA, 1, 1);
      // x_A(z) = x_A0 exp(-k c_L h A L z / F), taken step by step with the
      // liquid's concentration at its composition (RK4).
      const auto slope = [&](double xa) { return -k * h * conc(xa) * A * L * xa / F; };
      double err = 0.0;
      for (fint p = 1; p <= s.npts(); ++p) {
        const double zp = s.at(TB_Z, 1, p);
        const double xa = integrate(slope, 0.9, zp);
        err = std::max(err, std::fabs(s.at(TB_LIQX, 1, p) - xa));
        const double c = s.at(TB_LIQRHO, 1, p);
        EXPECT_NEAR(s.at(TB_LIQX, 1, p), 0.9 * std::exp(-k * c * h * A * L * zp / F), 0.02) << p;
        EXPECT_LT(s.at(TB_BETA, 1, p), 0.0) << p;
        EXPECT_NEAR(s.at(TB_VAP, 1, p), 0.0, 1e-20) << p;
        EXPECT_NEAR(s.at(TB_MIX, 2, p), 300.0, 1e-9) << p;
      }
      EXPECT_LT(err, 2e-3) << homo << " " << ne;
      EXPECT_LT(err, last / 4.0) << homo << " " << ne;
      last = err;
      EXPECT_LT(s.at(TB_PRODX, 1), 0.5);  // the reaction went far
    }
  }
}

}  // namespace
