// The end of a configuration pass: conversion words of the kinetic data,
// the feed in mole fractions and molar flow, the lists and names checked,
// and which work follows for options only, mechanism data or a data set.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "config/reader.h"
#include "config/stmt_test_util.h"
#include "host/host.h"
#include "refhost/units.h"
#include "support/cfgpass.h"

using namespace kinrx;
using kinrx_test::CfgPass;
using kinrx_test::count_of;
using stmt_test::first_box;

namespace {

// Exact defining values of the units, independent of the host's table.
constexpr double kFt = 0.3048, kLb = 0.45359237, kPsi = 6894.757293168, kAtm = 101325.0, kHour = 3600.0;

std::string fixture(const std::string& name) {
  std::ifstream in(std::string(KINRX_FIXTURES) + "/eor/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string trimmed(const char* p, std::size_t n) { return std::string(ftrim(p, n)); }

fint unit_index(const std::string& name) {
  fint idx = 0, ierr = 0;
  QVM_EUCINDEX(name.data(), &idx, &ierr, name.size());
  EXPECT_EQ(ierr, 0) << name;
  return idx;
}

fint comp_id(const std::string& name) {
  fint id = 0, ierr = 0;
  QVM_COMPLOAD(name.data(), &id, &ierr, name.size());
  EXPECT_EQ(ierr, 0) << name;
  return id;
}

// The host unit set and unit overrides of one test, restored afterwards.
struct HostUnits {
  explicit HostUnits(const char* set) { EXPECT_TRUE(refhost::set_unit_set(set)); }
  ~HostUnits() {
    refhost::clear_host_units();
    refhost::set_unit_set("SI");
  }
};

}  // namespace

// Host values in an ENGLISH host (psia, ft3/lbmol, F, h, ft3, lbmol/h)
// into kinetic data in atm, kmol/m3, K and s, worked by hand.
TEST(EndOfRead, KineticDataConversionForAnEnglishHost) {
  HostUnits units("ENGLISH");
  CfgPass p;
  p.cfg(fixture("kinunits.cfg"));
  ASSERT_EQ(p.run(), 0) << p.out();
  const auto& v = p.v();
  const double ft3 = kFt * kFt * kFt;
  const double expect[10] = {
      kPsi / kAtm,                     // pressure
      kLb / ft3,                       // concentration: kmol/m3 per lbmol/ft3
      5.0 / 9.0,                       // temperature
      kHour,                           // time
      ft3 / (kLb / kHour),             // kmol/(m3 s) into lbmol/(ft3 h)
      0.0,                             // pressure offset
      0.0,
      459.67 * 5.0 / 9.0,              // 0 F is 255.37 K
      0.0,
      0.0,
  };
  for (int w = 1; w <= 10; ++w) EXPECT_NEAR(v.KINRPAR(w), expect[w - 1], 1e-12 * std::fabs(expect[w - 1])) << w;
  // The freezing point of water: 32 F is 273.15 K.
  EXPECT_NEAR(v.KINRPAR(3) * 32.0 + v.KINRPAR(8), 273.15, 1e-9);
  // One atmosphere is 14.6959 psia.
  EXPECT_NEAR(v.KINRPAR(1) * (kAtm / kPsi) + v.KINRPAR(6), 1.0, 1e-12);
}

TEST(EndOfRead, HandsBackThresholdNamesAndIdentifiers) {
  CfgPass p;
  p.cfg("REACTION COMPONENTS = CH4, H2O, CO\nPOWER FUNCTION APPROXIMATION THRESHOLD = 1.0E-6\n");
  auto& v = p.v();
  v.SLOTDIMS(1, 1) = 3;  // the host's list of the slot
  ASSERT_EQ(p.run(), 0) << p.out();
  EXPECT_EQ(*v.EPSOUT, 1.0e-6);
  EXPECT_EQ(v.COMPNLEN(2), static_cast<fint>(trimmed(v.COMPNAM(2), 32).size()));
  EXPECT_EQ(v.COMPTAB(15, 3), comp_id("CO"));
  EXPECT_DOUBLE_EQ(v.MWCOMP(1), 16.043);
  // No profile list: every component of the slot is a profile component.
  EXPECT_EQ(v.NINTC(2), 3);
  for (fint k = 1; k <= 3; ++k) {
    EXPECT_EQ(v.PROFCID(k), k);
    EXPECT_EQ(v.COMPTAB(16, k), 1);
  }
}

// Feed conversions in an SI host (kmol/h, kg/h, m3/h), against molecular
// weights and specific gravities of the host's data file: H2O 18.015 and
// 1, CH3OH 32.042 and 0.7994, C7H8 92.141 and 0.8734.
TEST(EndOfRead, FeedConversions) {
  const double mw[3] = {18.015, 32.042, 92.141}, sg[3] = {1.0, 0.7994, 0.8734};
  struct Case {
    const char* what;
    const char* stmts;
    double x[3];
    double flow;
  };
  const double w = 0.5 / mw[0] + 0.3 / mw[1] + 0.2 / mw[2];  // kmol per kg of the mass-fraction feed
  const double vol = 0.6 * sg[0] / mw[0] + 0.4 * sg[2] / mw[2];  // kmol per litre of the volume feed
  const Case cases[] = {
      {"percent", "COMPOSITION (Molpct) = 1, 1, 2\nFLOW RATE = 10\n", {0.25, 0.25, 0.5}, 10.0},
      {"molar flow without a flow rate", "COMPOSITION (kmol/h) = 1, 2, 5\n", {0.125, 0.25, 0.625}, 8.0},
      {"flow rate in lbmol/h", "COMPOSITION = 1, 0, 0\nFLOW RATE (lbmol/h) = 2\n", {1, 0, 0}, 2 * kLb},
      {"mass fractions", "COMPOSITION (WFRAC) = 0.5, 0.3, 0.2\nFLOW RATE (kg/h) = 100\n",
       {0.5 / mw[0] / w, 0.3 / mw[1] / w, 0.2 / mw[2] / w}, 100.0 * w},
      {"mass flow without a flow rate", "COMPOSITION (kg/h) = 36.03, 32.042, 0\n", {2.0 / 3, 1.0 / 3, 0}, 3.0},
      {"mass flow in lb/h", "COMPOSITION (lb/h) = 18.015, 0, 0\n", {1, 0, 0}, kLb},
      // One cubic metre of water an hour is 1000 kg/h.
      {"volume flow of water", "COMPOSITION (Vfrac) = 1, 0, 0\nFLOW RATE (m3/h) = 1\n", {1, 0, 0}, 1000.0 / mw[0]},
      {"volume fractions", "COMPOSITION (Volpct) = 60, 0, 40\nFLOW RATE (m3/h) = 2\n",
       {0.6 * sg[0] / mw[0] / vol, 0, 0.4 * sg[2] / mw[2] / vol}, 2000.0 * vol},
      // Signs are kept; the sum of the absolute values normalises.
      {"negative values", "COMPOSITION = 2, -1, 1\nFLOW RATE = 4\n", {0.5, -0.25, 0.25}, 4.0},
  };
  for (const Case& c : cases) {
    CfgPass p;
    p.cfg(std::string("REACTION COMPONENTS = H2O, CH3OH, C7H8\n") + c.stmts);
    ASSERT_EQ(p.run(), 0) << c.what << p.out();
    const auto& v = p.v();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(v.FEEDSPEC(6 + i), c.x[i], 1e-12) << c.what << " x" << i + 1;
    EXPECT_NEAR(v.FEEDSPEC(1), c.flow, 1e-10 * c.flow) << c.what;
  }
}

// A host whose mass units are English and molar units SI: a mass flow over
// a molecular weight in kg/kmol, and a volume flow over a molar volume in
// L/kmol, into kmol/h.
TEST(EndOfRead, FeedFlowsAcrossUnitSystems) {
  HostUnits units("SI");
  ASSERT_TRUE(refhost::set_host_unit(refhost::UC_MASS_FLOW, "lb/h"));
  ASSERT_TRUE(refhost::set_host_unit(refhost::UC_MASS, "lb"));
  ASSERT_TRUE(refhost::set_host_unit(refhost::UC_VOLUME_FLOW, "ft3/h"));
  const double mw_h2o = 18.015;
  struct Case {
    const char* stmts;
    double flow;  // kmol/h
  } const cases[] = {
      // 18.015 lb/h of water is one lbmol/h.
      {"COMPOSITION (lb/h) = 18.015\n", kLb},
      {"COMPOSITION = 1\nFLOW RATE (kg/h) = 18.015\n", 1.0},
      // One ft3/h of water weighs 28.3 kg/h.
      {"COMPOSITION (ft3/h) = 1\n", kFt * kFt * kFt * 1000.0 / mw_h2o},
  };
  for (const Case& c : cases) {
    CfgPass p;
    p.cfg(std::string("REACTION COMPONENTS = H2O\n") + c.stmts);
    ASSERT_EQ(p.run(), 0) << c.stmts << p.out();
    EXPECT_NEAR(p.v().FEEDSPEC(1), c.flow, 1e-10 * c.flow) << c.stmts;
  }
}

TEST(EndOfRead, FeedWithoutComposition) {
  struct Case {
    const char* stmts;
    fint nerr;
    double flow;
  } const cases[] = {
      {"", 0, -9999.0},
      {"FLOW RATE (lbmol/h) = 1\n", 0, kLb},
      {"FLOW RATE (kg/h) = 1\n", 1, 1.0},
      {"FLOW RATE (m3/h) = 1\n", 1, 1.0},
  };
  for (const Case& c : cases) {
    CfgPass p;
    p.cfg(std::string("REACTION COMPONENTS = H2O, CH4\n") + c.stmts);
    EXPECT_EQ(p.run(), c.nerr) << c.stmts << p.out();
    EXPECT_NEAR(p.v().FEEDSPEC(1), c.flow, 1e-12) << c.stmts;
    EXPECT_EQ(p.v().FEEDSPEC(6), 0.0);
    if (c.nerr != 0) {
      const auto b = first_box(p.out());
      ASSERT_EQ(b.size(), 3u) << p.out();
      EXPECT_EQ(b[0], "  Invalid flow unit ");
      EXPECT_EQ(b[2], "  when composition is not specified.");
    }
  }
}

// Compositions that cannot be turned into mole fractions or a molar flow:
// a box and an error, and no division by zero.  The feed is set on the
// arguments of a pass and the processing run again over them.
TEST(EndOfRead, FeedThatCannotBeConverted) {
  struct Case {
    const char* what;
    fint basis;
    const char* flowunit;
    double x1, x2;
    const char* box;
  } const cases[] = {
      {"all zero", 1, "kmol/h", 0.0, 0.0, "  Feed composition values are all zero:"},
      {"mass fractions cancelling", 3, "kg/h", 0.5, -0.5, "  Feed composition sums to zero in moles:"},
      {"mean molecular weight zero", 1, "kg/h", 0.5, -0.5, "  Mean molecular weight of the feed is zero:"},
      {"mean liquid volume zero", 1, "m3/h", 0.5, -0.5, "  Mean liquid molar volume of the feed is zero:"},
  };
  for (const Case& c : cases) {
    CfgPass p;
    p.cfg("REACTION COMPONENTS = H2O, CH4\n");
    ASSERT_EQ(p.run(), 0) << p.out();
    KinCfg& v = p.v();
    Reader& r = reader();
    // The same component twice, in opposite amounts.
    v.KCOMPID(2) = v.KCOMPID(1);
    v.FEEDSPEC(1) = 10.0;
    v.FEEDSPEC(6) = c.x1;
    v.FEEDSPEC(7) = c.x2;
    r.compbas = c.basis;
    r.flowunit = unit_index(c.flowunit);
    *v.NERR = 0;
    refhost::unit_attach_buffer(kinrx_test::kStd);
    refhost::unit_attach_buffer(kinrx_test::kErr);
    kincfg_end_of_read(v, r);
    const std::string out = refhost::unit_buffer(kinrx_test::kStd);
    EXPECT_EQ(*v.NERR, 1) << c.what << out;
    const auto b = first_box(out);
    ASSERT_FALSE(b.empty()) << c.what;
    EXPECT_EQ(b[0], c.box) << c.what;
    for (fint w = 1; w <= 7; ++w) EXPECT_TRUE(std::isfinite(v.FEEDSPEC(w))) << c.what << " word " << w;
  }
}

TEST(EndOfRead, FeedConditionsGiveEnthalpyAndVolume) {
  CfgPass p;
  p.cfg("REACTION COMPONENTS = N2\nCOMPOSITION = 1\nTEMPERATURE = 400\nPRESSURE = 100\n");
  ASSERT_EQ(p.run(), 0) << p.out();
  const auto& v = p.v();
  // Ideal gas: v = R T / P in m3/kmol with P in kPa.
  EXPECT_NEAR(v.FEEDSPEC(5), 8.314462618 * 400.0 / 100.0, 1e-6);
  EXPECT_NE(v.FEEDSPEC(4), -9999.0);
  EXPECT_EQ(v.THERMO(3), unit_index("K"));
  EXPECT_EQ(v.THERMO(4), unit_index("kPa"));
  EXPECT_EQ(v.THERMO(7), unit_index("m3/kmol"));
  // Without the pressure nothing is evaluated.
  CfgPass q;
  q.cfg("REACTION COMPONENTS = N2\nCOMPOSITION = 1\nTEMPERATURE = 400\n");
  ASSERT_EQ(q.run(), 0) << q.out();
  EXPECT_EQ(q.v().FEEDSPEC(5), -9999.0);
  EXPECT_EQ(q.v().THERMO(3), -1);
}

TEST(EndOfRead, InterpolationAndProfileLists) {
  struct Case {
    const char* stmts;
    std::vector<std::string> boxes;  // first line of each box, in order
  } const cases[] = {
      {"INTERPOLATION POINT 1 LOCATION = 1.0\nINTERPOLATED COMPONENTS = CO\n", {}},
      {"INTERPOLATION POINT 1 LOCATION = 0.0\n",
       {"  Interpolation must specify BOTH the"}},
      {"INTERPOLATION POINT 1 LOCATION = 1.5\nINTERPOLATED COMPONENTS = CO\n",
       {"  Invalid or missing interpolation point location"}},
      {"INTERPOLATION POINT 1 LOCATION = 0.5\nINTERPOLATED COMPONENTS = CO2\n",
       {"  Intrpolated or Profile Component \"CO2\""}},
      {"REPORT PROFILE COMPONENTS = H2, CO2\n", {"  Intrpolated or Profile Component \"CO2\""}},
  };
  for (const Case& c : cases) {
    CfgPass p;
    p.cfg(std::string("REACTION COMPONENTS = CH4, CO, H2\n") + c.stmts);
    auto& v = p.v();
    // The host's list of the slot: the configuration's components.
    v.SLOTDIMS(1, 1) = 3;
    v.SLOTCID(1, 1) = comp_id("CH4");
    v.SLOTCID(2, 1) = comp_id("CO");
    v.SLOTCID(3, 1) = comp_id("H2");
    EXPECT_EQ(p.run(), static_cast<fint>(c.boxes.size())) << c.stmts << p.out();
    for (const std::string& b : c.boxes) EXPECT_EQ(count_of(p.out(), b), 1) << c.stmts << p.out();
  }
  // A listed profile component is found at its position in the slot.
  CfgPass p;
  p.cfg("REACTION COMPONENTS = CH4, CO, H2\nREPORT PROFILE COMPONENTS = H2\n");
  p.v().SLOTDIMS(1, 1) = 3;
  for (fint i = 1; i <= 3; ++i) p.v().SLOTCID(i, 1) = comp_id(i == 1 ? "CH4" : (i == 2 ? "CO" : "H2"));
  ASSERT_EQ(p.run(), 0) << p.out();
  EXPECT_EQ(p.v().PROFCID(1), 3);
  EXPECT_EQ(p.v().COMPTAB(16, 3), 1);
  EXPECT_EQ(p.v().COMPTAB(16, 1), 0);
}

// A pass that loads no slot touches no slot: its lists are looked up in
// its own components, and no slot takes the configuration's name.
TEST(EndOfRead, NoSlotWithImechZero) {
  CfgPass p;
  p.cfg("REACTION COMPONENTS = CH4, CO, H2\nREPORT PROFILE COMPONENTS = CO\n");
  auto& v = p.v();
  fassign(v.MECHNAM(1), v.MECHNAM.len, "");
  fassign(v.MECHNAM(2), v.MECHNAM.len, "");
  ASSERT_EQ(p.run(0), 0) << p.out();
  EXPECT_EQ(v.PROFCID(1), 2);
  EXPECT_EQ(v.COMPTAB(16, 2), 1);
  EXPECT_EQ(trimmed(v.MECHNAM(1), v.MECHNAM.len), "");
  EXPECT_EQ(trimmed(v.MECHNAM(2), v.MECHNAM.len), "");
  EXPECT_TRUE(p.host().guards_intact());
}

TEST(EndOfRead, SurfaceTemperatureResolved) {
  struct Case {
    const char* stmts;
    fint surft, hrxn;
  } const cases[] = {
      {"", 1, 0},
      {"REACTOR CLASS = PACKED BED\n", 0, 0},
      {"REACTOR CLASS = PACKED BED\nCALCULATE EFFECTIVE TEMPERATURE = YES\n", 2, 1},
  };
  for (const Case& c : cases) {
    CfgPass p;
    p.cfg(c.stmts);
    ASSERT_EQ(p.run(), 0) << c.stmts << p.out();
    EXPECT_EQ(p.v().CFGOPT(14), c.surft) << c.stmts;
    EXPECT_EQ(p.v().CFGOPT(15), c.hrxn) << c.stmts;
  }
}

// Which work follows the checks of every pass.
TEST(EndOfRead, PathSelection) {
  namespace fs = std::filesystem;
  {
    // Options only: nothing written although asked for.
    CfgPass p("DS1");
    p.cfg(fixture("nothing.cfg"));
    ASSERT_EQ(p.run(), 0) << p.out();
    EXPECT_FALSE(fs::exists(p.dir() / "DS1.kin"));
    EXPECT_FALSE(fs::exists(p.dir() / "DS1.ksd"));
    EXPECT_EQ(p.v().CFGOPT(1), 5);
    EXPECT_EQ(p.v().CFGOPT(12), 0);
  }
  std::string ksd;
  {
    // Mechanism data of the configuration file: summary and data set, the
    // slot named after the configuration.
    CfgPass p("DS1");
    p.cfg(fixture("write.cfg"));
    ASSERT_EQ(p.run(), 0) << p.out() << p.err();
    EXPECT_TRUE(fs::exists(p.dir() / "DS1.kin"));
    ASSERT_TRUE(fs::exists(p.dir() / "DS1.ksd"));
    EXPECT_EQ(trimmed(p.v().MECHNAM(1), p.v().MECHNAM.len), "DS1");
    EXPECT_EQ(p.v().CFGOPT(1), -1);
    EXPECT_EQ(p.v().CFGOPT(12), 1);
    EXPECT_EQ(p.v().CFGOPT(6), 61);
    std::ifstream in(p.dir() / "DS1.ksd", std::ios::binary);
    ksd.assign(std::istreambuf_iterator<char>(in), {});
  }
  {
    // A data set loaded: the summary is written, the data set refused.
    CfgPass p("LOAD");
    p.write("DS1.ksd", ksd);
    p.cfg(fixture("load.cfg"));
    EXPECT_EQ(p.run(), 1) << p.out();
    EXPECT_TRUE(fs::exists(p.dir() / "LOAD.kin"));
    const auto b = first_box(p.err());
    ASSERT_EQ(b.size(), 4u) << p.err();
    EXPECT_EQ(b[0], "  Attempt to overwrite encrypted system");
    EXPECT_EQ(b[1], "  data set (KSD file) - \"DS1\".");
    EXPECT_EQ(b[3], "  Remove any \"Create Binary System\" statements.");
    EXPECT_EQ(p.v().CFGOPT(1), 5);  // no data set written
  }
}

TEST(EndOfRead, MechanismDataInTheConfigurationFile) {
  {
    // A mechanism file alone is checked and post-processed.
    CfgPass p;
    p.write("mech1.mch", fixture("mech1.mch"));
    p.cfg(fixture("mechfile.cfg"));
    ASSERT_EQ(p.run(), 0) << p.out();
    EXPECT_NE(p.v().KINRPAR(1), 0.0);
  }
  {
    // With a kinetic statement as well: box R2, before the conversions.
    CfgPass p;
    p.write("mech1.mch", fixture("mech1.mch"));
    p.cfg(fixture("overwrite.cfg"));
    p.v().KINRPAR(1) = 42.0;
    EXPECT_EQ(p.run(), 1) << p.out();
    const auto b = first_box(p.err());
    ASSERT_EQ(b.size(), 3u) << p.err();
    EXPECT_EQ(b[1], "  level has overwritten the specified mechanism");
    EXPECT_EQ(b[2], "  data set - \"MECH1\".");
    EXPECT_EQ(p.v().KINRPAR(1), 42.0);
  }
  {
    // No slot to load into: box R1.
    CfgPass p;
    p.cfg("MICROSCOPIC REVERSIBILITY = YES\n");
    p.v().KDIMS(1) = 0;
    EXPECT_EQ(p.run(0), 1) << p.out();
    const auto b = first_box(p.err());
    ASSERT_EQ(b.size(), 3u) << p.err();
    EXPECT_EQ(b[2], "  data set. Caused by MAX_MECH being too small.");
  }
}

TEST(EndOfRead, ReactionNamesAndChecks) {
  {
    CfgPass p;
    p.cfg(fixture("names.cfg"));
    EXPECT_EQ(p.run(), 1) << p.out();
    const auto b = first_box(p.out());
    ASSERT_EQ(b.size(), 2u) << p.out();
    EXPECT_EQ(b[0], "  Reaction name \"SMR\" used more than once ");
    EXPECT_EQ(b[1], "  in reactions  1 and  3.");
    EXPECT_EQ(count_of(p.err(), "NOT in atom/MW balance"), 0);  // no checks after an error
  }
  {
    CfgPass p;
    p.cfg(fixture("unbalanced.cfg"));
    EXPECT_EQ(p.run(), 0) << p.out();
    EXPECT_EQ(count_of(p.err(), "Reaction check ! - Integrated reaction #      2"), 1) << p.err();
    EXPECT_EQ(count_of(p.err(), "Reaction check ! - Integrated reaction #      1"), 0);
    // A check level of zero or below runs no checks.
    CfgPass q;
    q.cfg(fixture("unbalanced.cfg") + "REACTION CHECK LEVEL = 0\n");
    EXPECT_EQ(q.run(), 0) << q.out();
    EXPECT_EQ(count_of(q.err(), "NOT in atom/MW balance"), 0);
  }
}

// A component count outside the arrays is refused; nothing is looked up.
TEST(EndOfRead, ComponentCountOutsideTheArrays) {
  for (const fint n : {fint{-1}, MAX_COMPONENTS + 1}) {
    CfgPass p;
    p.cfg("");
    p.v().KDIMS(1) = n;
    EXPECT_EQ(p.run(0), 1) << p.out();
    EXPECT_EQ(first_box(p.out()).at(1), "  the range 0 to 200.");
    EXPECT_TRUE(p.host().guards_intact());
  }
}
