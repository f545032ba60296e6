// The kinetic rate block: structure, start values, Jacobian values against
// central differences of the residuals over a table of configurations.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kinetics/kinblock.h"
#include "kinetics/kinstate.h"
#include "support/alloc_count.h"
#include "support/cfgpass.h"
#include "refhost/dispatch.h"
#include "refhost/units.h"
#include "support/kinblock.h"
#include "tests/kinetics/ukhost.h"

using namespace kinrx;

namespace {

std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST(KinBlock, SteamReformerRoundTrip) {
  kinrx_test::CfgPass pass("reformer");
  const std::string dir = std::string(KINRX_SOURCE_DIR) + "/examples/steam-reformer/";
  pass.cfg(slurp(dir + "reformer.cfg"));
  pass.write("reformer.mch", slurp(dir + "reformer.mch"));
  ASSERT_EQ(pass.run(), 0) << pass.out();
  kinrx_test::KinBlock b(pass.v());
  ASSERT_EQ(b.structure(), 0) << b.out();
  std::vector<double> x = b.start();
  ASSERT_EQ(b.last_nerr, 0) << b.out();
  const std::vector<double> f = b.res(x);
  ASSERT_EQ(static_cast<fint>(f.size()), b.nsg());
  for (size_t r = 0; r < f.size(); ++r) EXPECT_NEAR(f[r], 0.0, 1e-9 * 1) << "row " << r + 1;
  const auto fd = b.check(b.perturbed(x));
  EXPECT_TRUE(fd.ok) << fd.report;
}

}  // namespace

namespace {

// ---- user kinetics of the base network ----------------------------------------

// Rate of UK1: r = k cA cB / (1 + KA cA)^2 * Trx / 800, A and B its two
// reactants, KA the first nondiscretized class variable, Trx the reaction
// temperature.
void uk_rate(const char* mode, const char*, const fint*, const fint*, const fint*, const fint*, const fint*,
             const fint* nr, const fint* ridx, const double*, const fint*, const fint*, const double*,
             const fint* uksect, const double* v, double* rate, double* drate, fint* npos, fint* ipos, const fint*,
             const fint*, fint* nerr, flen, flen) {
  if (*nr < 2) {
    *nerr += 1;
    return;
  }
  const fint pk = uksect[4], pa = uksect[2] + ridx[0] - 1, pb = uksect[2] + ridx[1] - 1, pka = uksect[9],
             pt = uksect[3];
  if (*mode == 'S') {
    *npos = 5;
    const fint p[5] = {pk, pa, pb, pka, pt};
    for (int i = 0; i < 5; ++i) ipos[i] = p[i];
    return;
  }
  const double k = v[pk - 1], ca = v[pa - 1], cb = v[pb - 1], ka = v[pka - 1], g = v[pt - 1] / 800.0;
  const double d = 1.0 + ka * ca;
  const double base = ca * cb / (d * d);
  if (*mode == 'R') {
    *rate = k * base * g;
  } else if (*mode == 'J') {
    *npos = 5;
    drate[0] = base * g;
    drate[1] = k * g * (cb / (d * d) - 2.0 * ca * cb * ka / (d * d * d));
    drate[2] = k * g * ca / (d * d);
    drate[3] = -2.0 * k * g * ca * ca * cb / (d * d * d);
    drate[4] = k * base / 800.0;
  }
}

// The class equation: R = D - N1 c1 T / 1000, D the discretized and N1 the
// first nondiscretized class variable, c1 the first concentration; 'I'
// sets N1 = 2, N2 = 0.5 and D so that R = 0.
void uk_class(const char* mode, const char*, const fint*, const fint*, const fint* uksect, double* v, const fint*,
              double* res, double* jac, fint* nout, fint* irow, fint* icol, const fint*, const fint*, fint*, flen,
              flen) {
  const fint pd = uksect[8], pn = uksect[9], pc = uksect[2], pt = uksect[0];
  switch (*mode) {
    case 'S': {
      *nout = 4;
      const fint c[4] = {pd, pn, pc, pt};
      for (int i = 0; i < 4; ++i) {
        irow[i] = 1;
        icol[i] = c[i];
      }
      break;
    }
    case 'I':
      v[pn - 1] = 2.0;
      v[pn] = 0.5;
      v[pd - 1] = 2.0 * v[pc - 1] * v[pt - 1] / 1000.0;
      break;
    case 'J':
      *nout = 4;
      jac[0] = 1.0;
      jac[1] = -v[pc - 1] * v[pt - 1] / 1000.0;
      jac[2] = -v[pn - 1] * v[pt - 1] / 1000.0;
      jac[3] = -v[pn - 1] * v[pc - 1] / 1000.0;
      break;
    case 'R':
      res[0] = v[pd - 1] - v[pn - 1] * v[pc - 1] * v[pt - 1] / 1000.0;
      break;
  }
}

struct UserKinetics : kinrx_test::UkEnv {
  UserKinetics() {
    refhost::register_routine("USER_UKINRATE", refhost::slot_routine<&uk_rate>());
    refhost::register_routine("USER_UKINCEQN", refhost::slot_routine<&uk_class>());
  }
};

// ---- the table of configurations ------------------------------------------------

struct Variant {
  const char* name;
  const char* statements;  // added after the base configuration
  const char* units;       // host unit set
  void (*change)(kinrx_test::KinBlock&);
};

void none(kinrx_test::KinBlock&) {}

const Variant kVariants[] = {
    {"base", "", "SI", none},
    {"no_driving_forces", "REACTION DRIVING FORCE VARIABLES = NONE\n", "SI", none},
    {"rates_constants_substituted", "REACTION RATE VARIABLES = NONE\nREACTION COEFFICIENT VARIABLES = NONE\n", "SI",
     none},
    {"all_substituted",
     "REACTION RATE VARIABLES = NONE\nREACTION COEFFICIENT VARIABLES = NONE\nREACTION DRIVING FORCE VARIABLES = NONE\n",
     "SI", [](kinrx_test::KinBlock& b) { b.kinopt[8] = 0; }},
    {"net_generation_substituted", "", "SI", [](kinrx_test::KinBlock& b) { b.kinopt[8] = 0; }},
    {"some_variables", "", "SI",
     [](kinrx_test::KinBlock& b) {
       for (fint r = 1; r <= b.nrxn; ++r) {
         if (r % 2 == 0) b.rec(8, r) = 0;
         if (r % 3 != 1) b.rec(10, r) = 0;
       }
     }},
    {"reference_temperature",
     "RATE CONSTANT CALCULATION METHOD = REFERENCE\nRATE CONSTANT REFERENCE TEMPERATURE (K) = 750\n", "SI", none},
    {"partial_pressures", "REACTION DRIVING FORCE UNIT = ATM\n", "SI", none},
    {"advanced_powers", "POWER FUNCTION APPROX METHOD = ADVANCED\nREACTION DRIVING FORCE VARIABLES = NONE\n", "SI",
     none},
    {"moles_basis", "", "SI", [](kinrx_test::KinBlock& b) { b.cfgopt[25] = 262; }},
    {"mass_fraction_basis", "REACTION DRIVING FORCE VARIABLES = NONE\n", "SI",
     [](kinrx_test::KinBlock& b) { b.cfgopt[25] = 263; }},
    {"molar_basis_partial_pressures", "REACTION DRIVING FORCE UNIT = ATM\n", "SI",
     [](kinrx_test::KinBlock& b) { b.cfgopt[25] = 264; }},
    {"homogeneous_no_surface", "", "SI",
     [](kinrx_test::KinBlock& b) {
       b.cfgopt[13] = 0;
       b.cfgopt[29] = 0;
     }},
    {"english_host",
     "REACTION DRIVING FORCE UNIT = KMOL/M3\nACTIVATION ENERGY TEMPERATURE UNIT = K\nRATE CONSTANT TIME SCALE = S\n",
     "ENGLISH", [](kinrx_test::KinBlock& b) { b.cfgopt[25] = 264; }},
    {"english_host_partial_pressures",
     "REACTION DRIVING FORCE UNIT = ATM\nACTIVATION ENERGY TEMPERATURE UNIT = K\nRATE CONSTANT TIME SCALE = S\n"
     "REACTION RATE VARIABLES = NONE\nREACTION DRIVING FORCE VARIABLES = NONE\n",
     "ENGLISH",
     [](kinrx_test::KinBlock& b) {
       b.cfgopt[25] = 265;
       b.kinrpar[5] = 0.3;  // a pressure offset, as a gauge unit has
     }},
    {"user_reaction_switched_off", "REACTION RATE VARIABLES = NONE\nREACTION COEFFICIENT VARIABLES = NONE\n", "SI",
     [](kinrx_test::KinBlock& b) { b.rec(15, 7) = 0; }},
};

class KinBlockTable : public ::testing::TestWithParam<Variant> {
 protected:
  UserKinetics env;
  void TearDown() override { refhost::set_unit_set("SI"); }
};

std::string base_cfg() { return slurp(std::string(KINRX_FIXTURES) + "/kinblock/base.cfg"); }

TEST_P(KinBlockTable, JacobianMatchesResidualsAndStartValuesSolveTheBlock) {
  const Variant& c = GetParam();
  ASSERT_TRUE(refhost::set_unit_set(c.units));
  kinrx_test::CfgPass pass("base");
  pass.cfg(base_cfg() + c.statements);
  ASSERT_EQ(pass.run(), 0) << pass.out();
  kinrx_test::KinBlock b(pass.v());
  c.change(b);
  ASSERT_EQ(b.structure(), 0) << b.out();
  // Start values solve every row but the user equation's (which the user
  // routine's start values solve as well here).
  std::vector<double> x = b.start();
  ASSERT_EQ(b.last_nerr, 0) << b.out();
  fint nerr = 0;
  const std::vector<double> f = b.res(x, &nerr);
  ASSERT_EQ(nerr, 0) << b.out();
  ASSERT_EQ(static_cast<fint>(f.size()), b.nsg());
  for (size_t r = 0; r < f.size(); ++r) EXPECT_NEAR(f[r], 0.0, 1e-12) << "row " << r + 1;
  // 'J' against central differences of 'R' away from the start.
  const auto fd = b.check(b.perturbed(x));
  EXPECT_TRUE(fd.ok) << fd.report;
  EXPECT_EQ(b.out(), "");
}

INSTANTIATE_TEST_SUITE_P(Configurations, KinBlockTable, ::testing::ValuesIn(kVariants),
                         [](const ::testing::TestParamInfo<Variant>& i) { return std::string(i.param.name); });

}  // namespace

namespace {

// ---- targeted cases ----------------------------------------------------------------

struct BasePass {
  kinrx_test::CfgPass pass{"base"};
  explicit BasePass(const std::string& extra = "", const char* units = "SI") {
    EXPECT_TRUE(refhost::set_unit_set(units));
    pass.cfg(base_cfg() + extra);
    EXPECT_EQ(pass.run(), 0) << pass.out();
  }
  ~BasePass() { refhost::set_unit_set("SI"); }
};

// Position p of the local vector in the gathered values (0: not gathered).
fint gathered(const kinrx_test::KinBlock& b, fint p) {
  for (fint k = 1; k <= b.side.nsf; ++k)
    if (b.side.sfidx(k) == p) return k;
  return 0;
}

std::vector<fint> koff_of(const kinrx_test::KinBlock& b) {
  const KinNet m = b.net();
  std::vector<fint> k(27);
  KINOFF(m.ncomp, m.nrxn, m.nrev, m.nextcf, m.ntexp, m.nactcl, m.cfgopt, m.kinopt, m.usrcls, Vec<fint>(k.data(), 27));
  return k;
}

TEST(KinBlock, SteamReformerNetGenerationByHand) {
  kinrx_test::CfgPass pass("reformer");
  const std::string dir = std::string(KINRX_SOURCE_DIR) + "/examples/steam-reformer/";
  pass.cfg(slurp(dir + "reformer.cfg"));
  pass.write("reformer.mch", slurp(dir + "reformer.mch"));
  ASSERT_EQ(pass.run(), 0) << pass.out();
  kinrx_test::KinBlock b(pass.v());
  ASSERT_EQ(b.nrxn, 3);
  ASSERT_EQ(*pass.v().NREV, 3);
  ASSERT_EQ(b.structure(), 0) << b.out();
  const std::vector<fint> K = koff_of(b);
  const auto k = [&](int e) { return K[static_cast<size_t>(e - 1)]; };
  ASSERT_EQ(b.cfgopt[13], 2);  // surface temperature
  ASSERT_EQ(b.cfgopt[29], 1);  // scaled: heterogeneous rates times (1 - s2) s1

  // One state, chosen here: mole fractions, molar density, surface
  // temperature, parameters, activity, scaling.
  std::vector<double> v = b.local_state();
  const auto at = [&](fint p) -> double& { return v[static_cast<size_t>(p - 1)]; };
  const double x[5] = {0.2, 0.55, 0.05, 0.15, 0.05};  // CH4, H2O, CO, H2, CO2
  const double C = 0.4, Ts = 850.0, act = 0.9, s1 = 0.6, s2 = 0.25;
  const double lna[3] = {12.0, 8.0, 11.0}, ea[3] = {9.0, 5.0, 10.0};
  const double kc[3][4] = {{28.0, -26000.0, 2.0e5, -1.0e7}, {-3.5, 4200.0, 1.0e4, 0.0}, {25.0, -22000.0, 0.0, 5.0e6}};
  const double mul[3] = {100.0, 90.0, 110.0};
  for (int i = 0; i < 5; ++i) at(k(2) + i) = x[i];
  at(k(13)) = C;
  at(k(3)) = Ts;
  at(k(4)) = act;
  at(k(25)) = s1;
  at(k(26)) = s2;
  for (int j = 0; j < 3; ++j) {
    at(k(6) + j) = lna[j];
    at(k(7) + j) = ea[j];
    at(k(9) + j) = mul[j];
    for (int w = 0; w < 4; ++w) at(k(10) + 4 * j + w) = kc[j][w];
  }
  std::vector<double> xg = b.gather(v);
  ASSERT_EQ(b.ini(xg), 0) << b.out();

  // By hand: c = x C; k = exp(lnA - 1000 E / Ts); K = exp(0.01 mul (a + b/T
  // + c/T^2 + d/T^3)); r = k (forward - products / K) (1 - s2) s1 act.
  double c[5];
  for (int i = 0; i < 5; ++i) c[i] = x[i] * C;
  double r[3];
  const double fwd[3] = {c[0] * c[1], c[2] * c[1], c[0] * c[1] * c[1]};
  const double bwd[3] = {c[2] * c[3] * c[3] * c[3], c[4] * c[3], c[4] * c[3] * c[3] * c[3] * c[3]};
  for (int j = 0; j < 3; ++j) {
    const double kj = std::exp(lna[j] - 1000.0 * ea[j] / Ts);
    const double s = kc[j][0] + kc[j][1] / Ts + kc[j][2] / (Ts * Ts) + kc[j][3] / (Ts * Ts * Ts);
    const double keq = std::exp(0.01 * mul[j] * s);
    r[j] = kj * (fwd[j] - bwd[j] / keq) * (1.0 - s2) * s1 * act;
  }
  const double ng[5] = {-r[0] - r[2], -r[0] - r[1] - 2.0 * r[2], r[0] - r[1], 3.0 * r[0] + r[1] + 4.0 * r[2],
                        r[1] + r[2]};
  for (int i = 0; i < 5; ++i) {
    const fint g = gathered(b, k(18) + i);
    ASSERT_GT(g, 0);
    EXPECT_NEAR(xg[static_cast<size_t>(g - 1)], ng[i], 1e-12 * std::fabs(r[0]) + 1e-13 * std::fabs(ng[i])) << "component " << i + 1;
  }
  // The rates themselves.
  for (int j = 0; j < 3; ++j) EXPECT_NEAR(xg[static_cast<size_t>(gathered(b, k(17) + j) - 1)], r[j], 1e-13 * std::fabs(r[j]));
}

// The concentrations handed to the rate laws are x C' (molar) or x P'
// (partial pressures) whatever the stream basis, C' and P' the molar
// density and pressure in the units of the kinetic data.
struct BasisCase {
  const char* unit;
  fint basis;
};
class KinBlockBasis : public ::testing::TestWithParam<BasisCase> {};

TEST_P(KinBlockBasis, ConcentrationsAreTheFractionTimesTheKineticDensityOrPressure) {
  const BasisCase bc = GetParam();
  const bool pressure = std::string(bc.unit) == "ATM";
  BasePass p(std::string("REACTION DRIVING FORCE UNIT = ") + bc.unit +
                 "\nACTIVATION ENERGY TEMPERATURE UNIT = K\nRATE CONSTANT TIME SCALE = S\n",
             "ENGLISH");
  UserKinetics env;
  kinrx_test::KinBlock b(p.pass.v());
  // psia to atm (with an offset, as a gauge unit has), or lbmol/ft3 to
  // kmol/m3.
  if (pressure) {
    ASSERT_NEAR(b.kinrpar[0], 6.894757293168361 / 101.325, 1e-9);
    b.kinrpar[5] = 0.3;
  } else {
    ASSERT_NEAR(b.kinrpar[1], 0.45359237 / 0.028316846592, 1e-9);
  }
  ASSERT_EQ(b.kinopt[13], pressure ? 265 : 264);
  b.cfgopt[25] = bc.basis;
  ASSERT_EQ(b.structure(), 0) << b.out();
  const std::vector<fint> K = koff_of(b);
  std::vector<double> v = b.local_state();
  const double F = v[0], P = v[2], C = v[static_cast<size_t>(K[12] - 1)], M = v[static_cast<size_t>(K[11] - 1)];
  std::vector<double> xg = b.gather(v);
  ASSERT_EQ(b.ini(xg), 0) << b.out();
  const KinNet m = b.net();
  for (fint i = 1; i <= m.ncomp; ++i) {
    // The mole fraction back from the stream value, computed here.
    const double s = v[static_cast<size_t>(K[1] + i - 2)];
    double x = 0.0;
    switch (bc.basis) {
      case 261: x = s; break;
      case 262: x = s / F; break;
      case 263: x = s * M / m.mwcomp(i); break;
      case 264: x = s / C; break;
      case 265: x = s / P; break;
    }
    const double expect = pressure ? x * (b.kinrpar[0] * P + b.kinrpar[5]) : x * b.kinrpar[1] * C;
    const fint g = gathered(b, K[13] + i - 1);
    ASSERT_GT(g, 0);
    EXPECT_NEAR(xg[static_cast<size_t>(g - 1)], expect, 1e-13 * std::fabs(expect)) << "component " << i;
  }
  const auto fd = b.check(b.perturbed(xg));
  EXPECT_TRUE(fd.ok) << fd.report;
}

const BasisCase kBases[] = {{"KMOL/M3", 261}, {"KMOL/M3", 262}, {"KMOL/M3", 263}, {"KMOL/M3", 264}, {"KMOL/M3", 265},
                            {"ATM", 261},     {"ATM", 262},     {"ATM", 263},     {"ATM", 264},     {"ATM", 265}};
INSTANTIATE_TEST_SUITE_P(EnglishHost, KinBlockBasis, ::testing::ValuesIn(kBases),
                         [](const ::testing::TestParamInfo<BasisCase>& i) {
                           return std::string(std::string(i.param.unit) == "ATM" ? "pressure_" : "molar_") +
                                  std::to_string(i.param.basis);
                         });

}  // namespace
