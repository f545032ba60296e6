// The kinetic rate block: structure, start values, Jacobian values against
// central differences of the residuals over a table of configurations.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "kinetics/kinblock.h"
#include "kinetics/kinstate.h"
#include "kinetics/rxrctx.h"
#include "support/alloc_count.h"
#include "support/cfgpass.h"
#include "refhost/dispatch.h"
#include "refhost/units.h"
#include "support/kinblock.h"
#include "tests/kinetics/ukhost.h"

using namespace kinrx;

namespace {

TEST(KinBlock, SteamReformerRoundTrip) {
  kinrx_test::CfgPass pass("reformer");
  pass.load(std::string(KINRX_SOURCE_DIR) + "/examples/steam-reformer");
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

std::string base_cfg() { return kinrx_test::CfgPass::read_file(std::string(KINRX_FIXTURES) + "/kinblock/base.cfg"); }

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
  pass.load(std::string(KINRX_SOURCE_DIR) + "/examples/steam-reformer");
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
    EXPECT_NEAR(xg[static_cast<size_t>(g - 1)], ng[i], 1e-12 * std::fabs(r[0]) + 1e-13 * std::fabs(ng[i]))
        << "component " << i + 1;
  }
  // The rates themselves.
  for (int j = 0; j < 3; ++j)
    EXPECT_NEAR(xg[static_cast<size_t>(gathered(b, k(17) + j) - 1)], r[j], 1e-13 * std::fabs(r[j]));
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
  // kmol/m3.  With pressure data the density factor is 1; a factor of its
  // own shows that a molar-concentration stream is divided by the density
  // in the same units as its values (x does not depend on it).
  if (pressure) {
    ASSERT_NEAR(b.kinrpar[0], 6.894757293168361 / 101.325, 1e-9);
    b.kinrpar[5] = 0.3;
    b.kinrpar[1] = 2.5;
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
      case 261:
        x = s;
        break;
      case 262:
        x = s / F;
        break;
      case 263:
        x = s * M / m.mwcomp(i);
        break;
      case 264:
        x = s / C;
        break;
      case 265:
        x = s / P;
        break;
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

namespace {

// ---- the structure pass's lists and capacities ----------------------------------------

// One KINSTR call with every list given exactly `cap` entries (per list),
// followed by guard words.
struct StrCall {
  static constexpr fint kGuard = -5151;
  std::vector<fint> row, col, sa, sb, sc, sd, se, sf, sg, iw;
  std::vector<double> rw;
  KinSide side;
  KinStrResult res;
  fint nnz = -1, nerr = 0;
  static std::vector<fint> room(fint n) { return std::vector<fint>(static_cast<size_t>(n) + 3, kGuard); }
  StrCall(const KinNet& m, const KinNeed& cap, fint lustd, fint luerr, bool work_code = false) {
    row = room(cap.pattern);
    col = room(cap.pattern);
    sa = room(cap.chain);
    sb = room(cap.chain);
    sc = room(cap.map);
    sd = room(cap.map);
    se = room(cap.se);
    sf = room(cap.sf);
    sg = room(cap.sg);
    iw = room(cap.liwk);
    rw.assign(static_cast<size_t>(cap.lrwk) + 3, -5151.0);
    side.saidx = {sa.data(), cap.chain};
    side.sbidx = {sb.data(), cap.chain};
    side.scidx = {sc.data(), cap.map};
    side.sdidx = {sd.data(), cap.map};
    side.seidx = {se.data(), cap.se};
    side.sfidx = {sf.data(), cap.sf};
    side.sgidx = {sg.data(), cap.sg};
    res = KINSTR(m, nnz, {row.data(), cap.pattern}, {col.data(), cap.pattern}, side, cap.liwk, {iw.data(), cap.liwk},
                 cap.lrwk, {rw.data(), cap.lrwk}, lustd, luerr, nerr, work_code);
  }
  bool guards(const KinNeed& cap) const {
    const auto g = [](const std::vector<fint>& v, fint n) {
      for (size_t k = static_cast<size_t>(n); k < v.size(); ++k)
        if (v[k] != kGuard) return false;
      return true;
    };
    return g(row, cap.pattern) && g(col, cap.pattern) && g(sa, cap.chain) && g(sb, cap.chain) && g(sc, cap.map) &&
           g(sd, cap.map) && g(se, cap.se) && g(sf, cap.sf) && g(sg, cap.sg) && g(iw, cap.liwk) &&
           rw[static_cast<size_t>(cap.lrwk)] == -5151.0;
  }
};

TEST(KinBlock, EveryListIsCheckedAndAnExactCapacityFits) {
  UserKinetics env;
  BasePass p(
      "REACTION RATE VARIABLES = NONE\nREACTION COEFFICIENT VARIABLES = NONE\n"
      "REACTION DRIVING FORCE VARIABLES = NONE\n");
  kinrx_test::KinBlock b(p.pass.v());
  ASSERT_EQ(b.structure(), 0) << b.out();
  const KinNet m = b.net();
  // What the pass needs, from a call that fitted: every list exactly.
  KinNeed need = b.result.need;
  ASSERT_TRUE(need.exact);
  EXPECT_EQ(need.pattern, b.side.sgrpw);
  EXPECT_EQ(need.chain, b.side.nch);
  EXPECT_EQ(need.map, b.side.nkeep);
  EXPECT_EQ(need.se, b.side.nse);
  EXPECT_EQ(need.sf, b.side.nsf);
  EXPECT_EQ(need.nnz, b.nnz);
  EXPECT_GT(b.side.nch, 0);
  need.sg = b.side.nsg;
  StrCall exact(m, need, b.kStd, b.kErr);
  ASSERT_EQ(exact.res.code, KIN_FITS) << b.out();
  EXPECT_EQ(exact.nerr, 0);
  EXPECT_TRUE(exact.guards(need));
  EXPECT_EQ(exact.nnz, b.nnz);
  EXPECT_EQ(std::vector<fint>(exact.row.begin(), exact.row.begin() + b.nnz), b.row);
  EXPECT_EQ(std::vector<fint>(exact.col.begin(), exact.col.begin() + b.nnz), b.col);

  // One entry less in any one list: code 20 with the exact lengths, and
  // nothing written past any list.
  fint KinNeed::*lists[] = {&KinNeed::pattern, &KinNeed::chain, &KinNeed::map,
                            &KinNeed::se,      &KinNeed::sf,    &KinNeed::sg};
  for (fint KinNeed::*l : lists) {
    KinNeed cap = need;
    cap.*l -= 1;
    StrCall s(m, cap, b.kStd, b.kErr);
    EXPECT_EQ(s.res.code, KIN_SHORT_LISTS);
    EXPECT_EQ(s.nerr, KIN_SHORT_LISTS);
    EXPECT_EQ(s.nnz, need.pattern);
    EXPECT_EQ(s.res.need.*l, need.*l);
    EXPECT_EQ(s.res.need.pattern, need.pattern);
    EXPECT_TRUE(s.guards(cap));
  }
  EXPECT_EQ(b.out(), "");
  // Integer or real work one word short: the box, error word 1.
  for (int w = 0; w < 2; ++w) {
    KinNeed cap = need;
    (w == 0 ? cap.liwk : cap.lrwk) -= 1;
    StrCall s(m, cap, b.kStd, b.kErr);
    EXPECT_EQ(s.res.code, KIN_SHORT_WORK);
    EXPECT_EQ(s.nerr, 1);
    EXPECT_TRUE(s.guards(cap));
    EXPECT_NE(b.out().find(w == 0 ? "       not enough integer workspace for sparsity calculation\n"
                                    "       LIWK has at least to be"
                                  : "       LRWK has at least to be"),
              std::string::npos)
        << b.out();
    refhost::unit_attach_buffer(b.kStd);
  }
  // Integer work one word short when the caller takes it as a code: no
  // box, error word 0, the same need, nothing written past any list.
  {
    KinNeed cap = need;
    cap.liwk -= 1;
    StrCall s(m, cap, b.kStd, b.kErr, true);
    EXPECT_EQ(s.res.code, KIN_SHORT_WORK);
    EXPECT_EQ(s.nerr, 0);
    EXPECT_EQ(s.res.need.liwk, need.liwk);
    EXPECT_EQ(s.res.need.pattern, need.pattern);
    EXPECT_TRUE(s.guards(cap));
    EXPECT_EQ(b.out(), "");
  }
}

TEST(KinBlock, PatternIsSortedRepeatableAndIndependentOfTheSwitches) {
  UserKinetics env;
  BasePass p("REACTION RATE VARIABLES = NONE\n");
  kinrx_test::KinBlock b(p.pass.v());
  ASSERT_EQ(b.structure(), 0) << b.out();
  for (size_t k = 1; k < b.row.size(); ++k)
    EXPECT_TRUE(b.row[k - 1] < b.row[k] || (b.row[k - 1] == b.row[k] && b.col[k - 1] < b.col[k])) << k;
  EXPECT_EQ(b.row.back(), b.nsg());
  const auto lists = [](const kinrx_test::KinBlock& x) {
    const KinSideIn s = x.side_in();
    const auto v = [](Vec<const fint> l) { return std::vector<fint>(l.p, l.p + l.n); };
    return std::vector<std::vector<fint>>{x.row,      x.col,      v(s.saidx), v(s.sbidx), v(s.scidx),
                                          v(s.sdidx), v(s.seidx), v(s.sfidx), v(s.sgidx), {s.sgrpw}};
  };
  const auto first = lists(b);
  ASSERT_EQ(b.structure(), 0);
  EXPECT_EQ(lists(b), first);
  kinrx_test::KinBlock on(p.pass.v());
  for (fint r = 1; r <= on.nrxn; ++r) on.rec(15, r) = 1;
  ASSERT_EQ(on.structure(), 0);
  EXPECT_EQ(lists(on), first);
  // Without a surface temperature and without scaling: no slot of either.
  kinrx_test::KinBlock plain(p.pass.v());
  plain.cfgopt[13] = 0;
  plain.cfgopt[29] = 0;
  ASSERT_EQ(plain.structure(), 0);
  EXPECT_EQ(plain.nv(), b.nv() - 3);
}

// The user rate routine gets the reverse-term switch of its reaction in the
// structure pass as in the value passes: a reversible user reaction written
// REVO sees it off in 'S', 'J' and 'R' alike.
std::vector<std::pair<char, fint>> revon_seen;
void uk_rate_seen(const char* mode, const char* mech, const fint* ncomp, const fint* irxn, const fint* iclass,
                  const fint* irev, const fint* revon, const fint* nr, const fint* ridx, const double* rcoef,
                  const fint* np, const fint* pidx, const double* pcoef, const fint* uksect, const double* v,
                  double* rate, double* drate, fint* npos, fint* ipos, const fint* lustd, const fint* luerr,
                  fint* nerr, flen l1, flen l2) {
  revon_seen.emplace_back(*mode, *revon);
  uk_rate(mode, mech, ncomp, irxn, iclass, irev, revon, nr, ridx, rcoef, np, pidx, pcoef, uksect, v, rate, drate,
          npos, ipos, lustd, luerr, nerr, l1, l2);
}

TEST(KinBlock, UserRateSeesTheReverseSwitchInEveryPass) {
  UserKinetics env;
  refhost::register_routine("USER_UKINRATE", refhost::slot_routine<&uk_rate_seen>());
  std::string cfg = base_cfg();
  const auto swap = [&cfg](const std::string& from, const std::string& to) {
    const size_t at = cfg.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    cfg.replace(at, from.size(), to);
  };
  swap("UK1 : CH4 + H2O => CO + 3*H2 : USER", "UK1 : CH4 + H2O <=> CO + 3*H2 : USER");
  // Its equilibrium constant and multiplier rows, as the fourth reversible reaction.
  swap(" 5   3     2.0   -1500.0   0.0      1.0e6\n",
       " 5   3     2.0   -1500.0   0.0      1.0e6\n 7   4     1.0   0.0   0.0   0.0\n");
  swap(" 3  95.0\n", " 3  95.0\n 4  100.0\n");
  for (const char* word : {"", " : REVO"}) {
    std::string c = cfg;
    if (*word != '\0') c.replace(c.find("3*H2 : USER"), 11, std::string("3*H2 : USER") + word);
    kinrx_test::CfgPass pass("base");
    pass.cfg(c);
    ASSERT_EQ(pass.run(), 0) << pass.out();
    kinrx_test::KinBlock b(pass.v());
    ASSERT_EQ(b.rec(15, 7), *word != '\0' ? -1 : 1);
    revon_seen.clear();
    ASSERT_EQ(b.structure(), 0) << b.out();
    const std::vector<double> x = b.start();
    const auto fd = b.check(b.perturbed(x));
    EXPECT_TRUE(fd.ok) << fd.report;
    ASSERT_FALSE(revon_seen.empty());
    std::string modes;
    for (const auto& [mode, on] : revon_seen) {
      if (modes.find(mode) == std::string::npos) modes += mode;
      EXPECT_EQ(on, *word != '\0' ? kFalse : kTrue) << "mode " << mode << word;
    }
    EXPECT_EQ(modes.substr(0, 1), "S");
    EXPECT_NE(modes.find('J'), std::string::npos);
    EXPECT_NE(modes.find('R'), std::string::npos);
  }
}

TEST(KinBlock, EveryQuantityAVariable) {
  // The steam reformer has no user kinetics and every quantity a variable:
  // one diagonal per row, nothing substituted, every position gathered.
  kinrx_test::CfgPass pass("reformer");
  pass.load(std::string(KINRX_SOURCE_DIR) + "/examples/steam-reformer");
  ASSERT_EQ(pass.run(), 0) << pass.out();
  kinrx_test::KinBlock b(pass.v());
  ASSERT_EQ(b.structure(), 0) << b.out();
  EXPECT_EQ(b.side.nse, 0);
  EXPECT_EQ(b.side.nch, 0);
  EXPECT_EQ(b.side.nsf, b.nv());
  for (fint k = 1; k <= b.side.nsf; ++k) EXPECT_EQ(b.side.sfidx(k), k);
  // Rows: 5 concentrations, 3 rate constants, 3 equilibrium constants, 3
  // rates, 5 net generation rates.
  EXPECT_EQ(b.nsg(), 19);
  fint diag = 0;
  for (size_t k = 0; k < b.row.size(); ++k) diag += b.col[k] == b.side.sgidx(b.row[k]) ? 1 : 0;
  EXPECT_EQ(diag, 19);
}

// ---- the value passes' checks and their allocations ---------------------------------

TEST(KinBlock, ValuePassesRefuseSideListsThatDoNotMatch) {
  UserKinetics env;
  BasePass p("REACTION RATE VARIABLES = NONE\nREACTION COEFFICIENT VARIABLES = NONE\n");
  kinrx_test::KinBlock b(p.pass.v());
  ASSERT_EQ(b.structure(), 0) << b.out();
  const std::vector<double> x = b.start();
  const KinNet m = b.net();
  const KinWork wj = KINWORK(m, 'J', b.side.sgrpw);
  std::vector<fint> iw(static_cast<size_t>(wj.liwk));
  std::vector<double> rw(static_cast<size_t>(wj.lrwk));
  const auto jac = [&](KinSideIn s, fint nnz, fint room) {
    std::vector<double> j(static_cast<size_t>(room) + 1, 42.0);
    fint n = nnz, nerr = 0;
    KINJAC({x.data(), static_cast<fint>(x.size())}, m, n, s, {j.data(), room}, wj.liwk, {iw.data(), wj.liwk}, wj.lrwk,
           {rw.data(), wj.lrwk}, b.kStd, b.kErr, nerr);
    EXPECT_EQ(nerr, 1);
    EXPECT_EQ(j.back(), 42.0);
    for (fint k = 0; k < room; ++k) EXPECT_EQ(j[static_cast<size_t>(k)], 0.0);
  };
  // A full list shorter than the block's values: the count is refused.
  KinSideIn s = b.side_in();
  s.sgrpw -= 10;
  jac(s, b.nnz, b.nnz);
  EXPECT_NE(b.out().find("do not match its pattern"), std::string::npos) << b.out();
  // A compaction record past the pattern.
  refhost::unit_attach_buffer(b.kStd);
  jac(b.side_in(), b.nnz - 1, b.nnz - 1);
  EXPECT_NE(b.out().find("compaction record"), std::string::npos) << b.out();
  // Residuals for fewer rows than the block has: nothing past them.
  refhost::unit_attach_buffer(b.kStd);
  const KinWork wr = KINWORK(m, 'R', 0);
  std::vector<double> f(static_cast<size_t>(b.nsg()), 42.0);
  fint nres = b.nsg() - 1, nerr = 0;
  KINRES({x.data(), static_cast<fint>(x.size())}, m, b.side_in(), nres, {f.data(), b.nsg()}, wr.liwk,
         {iw.data(), wr.liwk}, wr.lrwk, {rw.data(), wr.lrwk}, b.kStd, b.kErr, nerr);
  EXPECT_EQ(nerr, 1);
  EXPECT_EQ(nres, b.nsg() - 1);
  EXPECT_EQ(f.back(), 42.0);
  EXPECT_NE(b.out().find("The residuals have room for        0 user equations"), std::string::npos) << b.out();
  refhost::unit_attach_buffer(b.kStd);
  nres = b.nsg() + 1;
  nerr = 0;
  f.assign(static_cast<size_t>(b.nsg()) + 2, 42.0);
  KINRES({x.data(), static_cast<fint>(x.size())}, m, b.side_in(), nres, {f.data(), b.nsg() + 1}, wr.liwk,
         {iw.data(), wr.liwk}, wr.lrwk, {rw.data(), wr.lrwk}, b.kStd, b.kErr, nerr);
  EXPECT_EQ(nerr, 1);
  EXPECT_EQ(f[static_cast<size_t>(b.nsg())], 0.0);
  EXPECT_EQ(f.back(), 42.0);
  EXPECT_NE(b.out().find("do not match its rows"), std::string::npos) << b.out();
  // Too little real work.
  refhost::unit_attach_buffer(b.kStd);
  nres = b.nsg();
  nerr = 0;
  KINRES({x.data(), static_cast<fint>(x.size())}, m, b.side_in(), nres, {f.data(), b.nsg()}, wr.liwk,
         {iw.data(), wr.liwk}, wr.lrwk - 1, {rw.data(), wr.lrwk}, b.kStd, b.kErr, nerr);
  EXPECT_EQ(nerr, 1);
  EXPECT_NE(b.out().find("LRWK has at least to be"), std::string::npos) << b.out();
}

TEST(KinBlock, ValuePassesAllocateNothing) {
  BasePass p("REACTION RATE VARIABLES = NONE\nREACTION DRIVING FORCE VARIABLES = NONE\n");
  UserKinetics env;
  kinrx_test::KinBlock b(p.pass.v());
  ASSERT_EQ(b.structure(), 0) << b.out();
  std::vector<double> x = b.start();
  const KinNet m = b.net();
  const KinWork w = KINWORK(m, 'J', b.side.sgrpw);
  std::vector<fint> iw(static_cast<size_t>(w.liwk));
  std::vector<double> rw(static_cast<size_t>(w.lrwk)), jv(static_cast<size_t>(b.nnz)), f(static_cast<size_t>(b.nsg()));
  const KinSideIn s = b.side_in();
  fint nerr = 0, nnz = b.nnz, nres = b.nsg();
  const std::int64_t before = kinrx_test::allocation_count();
  KININI({x.data(), static_cast<fint>(x.size())}, m, s, w.liwk, {iw.data(), w.liwk}, w.lrwk, {rw.data(), w.lrwk},
         b.kStd, b.kErr, nerr);
  KINJAC({x.data(), static_cast<fint>(x.size())}, m, nnz, s, {jv.data(), nnz}, w.liwk, {iw.data(), w.liwk}, w.lrwk,
         {rw.data(), w.lrwk}, b.kStd, b.kErr, nerr);
  KINRES({x.data(), static_cast<fint>(x.size())}, m, s, nres, {f.data(), nres}, w.liwk, {iw.data(), w.liwk}, w.lrwk,
         {rw.data(), w.lrwk}, b.kStd, b.kErr, nerr);
  EXPECT_EQ(kinrx_test::allocation_count(), before);
  EXPECT_EQ(nerr, 0);
}

}  // namespace

namespace {

TEST(KinBlock, EachPassKeepsItsOwnPhaseFlag) {
  UserKinetics env;  // a freshly loaded library state
  BasePass p;
  kinrx_test::KinBlock b(p.pass.v());
  fint phase = 9;
  // Vapour: +1 from the structure pass.
  ASSERT_EQ(b.structure(), 0) << b.out();
  RXR_GET_PHASE(&phase);
  EXPECT_EQ(phase, 1);
  // Liquid for the start values only: -1 there; then a residual pass with
  // "vapour and liquid" (neither) keeps its own flag, still 0, and hands it
  // on.
  std::vector<double> x = b.gather(b.local_state());
  b.cfgopt[28] = 292;
  ASSERT_EQ(b.ini(x), 0) << b.out();
  RXR_GET_PHASE(&phase);
  EXPECT_EQ(phase, -1);
  b.cfgopt[28] = 293;
  b.res(x);
  RXR_GET_PHASE(&phase);
  EXPECT_EQ(phase, 0);
  ASSERT_EQ(b.structure(), 0) << b.out();
  RXR_GET_PHASE(&phase);
  EXPECT_EQ(phase, 1);
}

}  // namespace
