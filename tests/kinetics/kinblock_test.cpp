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
