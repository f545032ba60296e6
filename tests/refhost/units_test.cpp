// The reference host's units of measure: the table, the unit sets and the
// QVM_EUC* services.  Expected values come from the published defining
// factors (lb = 0.45359237 kg, ft = 0.3048 m, Btu(IT) = 1055.05585262 J,
// cal(th) = 4.184 J, atm = 101325 Pa, psi = 6894.757293168 Pa), written out
// here by hand rather than taken from the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "host/host.h"
#include "refhost/faults.h"
#include "refhost/units.h"
#include "refhost/unittab.h"

using namespace refhost;

namespace {

// The unit set and the armed faults are global state, so both are reset before and after each
// test. Tests that change the set need not restore it themselves.
struct UnitsOfMeasure : ::testing::Test {
  void SetUp() override {
    clear_faults();
    ASSERT_TRUE(set_unit_set("SI"));
  }
  void TearDown() override {
    clear_faults();
    set_unit_set("SI");
  }
};

// A name as a blank-padded field of `width` characters.
std::string field(const std::string& s, std::size_t width = 16) {
  std::string f = s;
  // This only pads. A name longer than the width is kept whole, never cut.
  if (f.size() < width) f.resize(width, ' ');
  return f;
}

// Returns 0 for an unknown name. Valid indices start at 1, so 0 serves as a bad index in later
// calls and as a failed lookup in the EXPECT_GT checks.
hint idx(const std::string& name) {
  hint i = -1, ierr = 0;
  QVM_EUCINDEX(name.data(), &i, &ierr, name.size());
  return ierr == 0 ? i : 0;
}

// Gives the host unit for the class that the named unit belongs to, not the named unit itself. The
// answer depends on the unit set active at the time of the call, so it must be asked again after
// set_unit_set.
hint host(const std::string& name) {
  char label[16];
  hint i = -1, ierr = 0;
  QVM_EUCDEF(name.data(), label, &i, &ierr, name.size(), sizeof label);
  return ierr == 0 ? i : 0;
}

std::string host_label(const std::string& name) {
  char label[16];
  hint i = -1, ierr = 0;
  QVM_EUCDEF(name.data(), label, &i, &ierr, name.size(), sizeof label);
  // The label is a blank-padded field with no terminator, so the string is built from its full
  // size and then trimmed.
  std::string s(label, sizeof label);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The error count is dropped here. A refused index shows up as class 0, which matches none of the
// classes the tests expect.
hint cls(hint i) {
  hint c = -1, ierr = 0;
  QVM_EUCCLASS(&i, &c, &ierr);
  return c;
}

double conv(const std::string& from, const std::string& to, double v) {
  const hint a = idx(from), b = idx(to);
  // These checks do not stop the helper. An unknown name goes on as index 0, which QVM_EUCX
  // refuses, so the failure is reported a second time with both names.
  EXPECT_GT(a, 0) << from;
  EXPECT_GT(b, 0) << to;
  double r = 0.0;
  hint ierr = 0;
  QVM_EUCX(&a, &b, &v, &r, &ierr);
  EXPECT_EQ(ierr, 0) << from << " -> " << to;
  return r;
}

// A code of +1 multiplies by the unit and -1 divides by it. Code 0 marks the unit the result is
// wanted in, so {m, 0}, {ft, 1} gives 0.3048. A lone entry with code 0 instead gives the
// conversion of that unit into its reference unit.
struct Entry {
  hint index;
  hint code;
};

// EUCCONV over a list; nerr is added to.
double euc_conv(const std::vector<Entry>& e, double* offset = nullptr, hint* nerr = nullptr, hint lustd = 0,
                hint luerr = 0) {
  // The service takes indices and codes as two parallel arrays, so the list is split while keeping
  // its order.
  std::vector<hint> ix, cd;
  for (const Entry& x : e) {
    ix.push_back(x.index);
    cd.push_back(x.code);
  }
  const hint n = static_cast<hint>(e.size());
  // The -1 values are overwritten by the service. If it left one untouched, the comparison in the
  // calling test would fail.
  double f = -1.0, o = -1.0;
  hint own = 0;
  // Without a counter from the caller, a local one is used and must stay at zero, so an unexpected
  // error fails the test. A caller that expects errors passes its own counter and checks it.
  QVM_EUCCONV(ix.data(), cd.data(), &n, &f, &o, &lustd, &luerr, nerr != nullptr ? nerr : &own);
  if (nerr == nullptr) {
    EXPECT_EQ(own, 0);
  }
  if (offset != nullptr) *offset = o;
  return f;
}

// The tolerance is relative for expected values above 1 in size and absolute below that. For
// 101325 it allows about 1e-7. For 1/3600 it allows 1e-12, which is a relative slack of about
// 3.6e-9, so small factors are checked less tightly.
bool near_rel(double a, double b, double tol = 1e-12) { return std::fabs(a - b) <= tol * std::max(1.0, std::fabs(b)); }

// All in SI units: kg, m, J, J and Pa. Expected values are built from these and not read back from
// the table under test.
constexpr double LB = 0.45359237, FT = 0.3048, BTU = 1055.05585262, CAL = 4.184, PSI = 6894.757293168;

TEST_F(UnitsOfMeasure, ConversionsBetweenUnitsOfAClass) {
  struct Case {
    const char *from, *to;
    double value, expected;
  };
  // A unit "per F" refers to a temperature difference of 5/9 K, so its value per K is 1.8 times
  // larger. That is where the 1.8 in the conductivity and film coefficient rows comes from. Gauge
  // pressures add one atmosphere: 1 barg is 100 + 101.325 = 201.325 kPa.
  const Case cases[] = {
      // temperature scales, offsets included: 0 C = 32 F = 273.15 K = 491.67 R
      {"C", "F", 0.0, 32.0},
      {"C", "K", 0.0, 273.15},
      {"C", "R", 0.0, 491.67},
      {"F", "K", 32.0, 273.15},
      {"R", "C", 491.67, 0.0},
      {"K", "F", 273.15, 32.0},
      {"C", "F", 100.0, 212.0},
      {"F", "C", -40.0, -40.0},
      {"R", "K", 180.0, 100.0},
      {"K", "R", 0.0, 0.0},
      // pressure
      {"atm", "kPa", 1.0, 101.325},
      {"atm", "psia", 1.0, 101325.0 / PSI},
      {"psia", "Pa", 1.0, PSI},
      {"bar", "kPa", 1.0, 100.0},
      {"atm", "torr", 1.0, 760.0},
      {"psig", "psia", 0.0, 14.695948775513449},
      {"barg", "kPa", 1.0, 201.325},
      {"MPa", "atm", 0.101325, 1.0},
      // flows
      {"lbmol/h", "kmol/h", 1.0, 0.45359237},
      {"kmol/s", "kmol/h", 1.0, 3600.0},
      {"gmol/s", "kmol/h", 1.0, 3.6},
      {"lb/h", "kg/h", 1.0, 0.45359237},
      {"kg/s", "lb/h", 1.0, 3600.0 / LB},
      {"CFM", "ft3/h", 1.0, 60.0},
      {"CFM", "m3/h", 1.0, 0.028316846592 * 60.0},
      {"gal/min", "L/min", 1.0, 3.785411784},
      // energy and enthalpies: Btu(IT)/lb = 2.326 kJ/kg, Btu(IT)/lb F = 4.1868 kJ/kg K
      {"Btu", "kJ", 1.0, 1.05505585262},
      {"kcal", "kJ", 1.0, 4.184},
      {"kcal/kmol", "kJ/kmol", 1.0, 4.184},
      {"Btu/lbmol", "kJ/kmol", 1.0, 2.326},
      {"Btu/lb", "kJ/kg", 1.0, 2.326},
      {"Btu/lb F", "kJ/kg K", 1.0, 4.1868},
      {"Btu/lbmol F", "kJ/kmol K", 1.0, 4.1868},
      {"cal/gmol K", "kJ/kmol K", 1.9872, 1.9872 * 4.184},
      {"kcal/h", "W", 3600.0, 4184.0},
      {"Btu/h", "kW", 1.0, BTU / 3.6e6},
      // lengths, areas, volumes, densities
      {"ft", "m", 1.0, 0.3048},
      {"in", "cm", 1.0, 2.54},
      {"ft2", "m2", 1.0, 0.09290304},
      {"ft3", "m3", 1.0, 0.028316846592},
      {"ft3", "L", 1.0, 28.316846592},
      {"lb/ft3", "kg/m3", 1.0, 0.45359237 / 0.028316846592},
      {"g/cm3", "kg/m3", 1.0, 1000.0},
      {"m3/kmol", "ft3/lbmol", 1.0, 0.45359237 / 0.028316846592},
      {"cm3/mol", "m3/kmol", 1000.0, 1.0},
      // transport properties
      {"cP", "Pa s", 1.0, 0.001},
      {"lb/ft h", "cP", 1.0, 0.45359237 / 0.3048 / 3600.0 * 1000.0},
      {"W/m K", "kcal/h m K", 1.0, 3600.0 / 4184.0},
      {"Btu/h ft F", "W/m K", 1.0, BTU / 3600.0 / FT * 1.8},
      {"kJ/s m2 K", "kcal/h m2 K", 1.0, 1000.0 * 3600.0 / 4184.0},
      {"Btu/h ft2 F", "W/m2 K", 1.0, BTU / 3600.0 / (FT * FT) * 1.8},
      {"kcal/h m2", "W/m2", 1.0, 4184.0 / 3600.0},
      // time, velocity, mass, amount
      {"h", "s", 1.0, 3600.0},
      {"min", "h", 30.0, 0.5},
      {"m/s", "ft/s", 1.0, 1.0 / 0.3048},
      {"lb", "kg", 1.0, 0.45359237},
      {"lbmol", "mol", 1.0, 453.59237},
  };
  // The streamed conv call runs only when the check fails, so it costs nothing in a passing run.
  for (const Case& c : cases)
    EXPECT_TRUE(near_rel(conv(c.from, c.to, c.value), c.expected))
        << c.value << " " << c.from << " -> " << c.to << " gave " << conv(c.from, c.to, c.value) << ", expected "
        << c.expected;
}

TEST_F(UnitsOfMeasure, EveryNameTheLibraryPassesIsKnownInItsClass) {
  struct Case {
    const char* name;
    std::int64_t cls;
  };
  // Several spellings of one unit appear because the case of the letters varies between callers.
  // "M" has to be found as a length and "S" as a time, just like their lower-case forms.
  const Case cases[] = {
      {"kmol/h", UC_MOLAR_FLOW},     {"KMOL/H", UC_MOLAR_FLOW},       {"LBMOL/H", UC_MOLAR_FLOW},
      {"kg/h", UC_MASS_FLOW},        {"LB/H", UC_MASS_FLOW},          {"M3/H", UC_VOLUME_FLOW},
      {"CFM", UC_VOLUME_FLOW},       {"F", UC_TEMPERATURE},           {"C", UC_TEMPERATURE},
      {"c", UC_TEMPERATURE},         {"K", UC_TEMPERATURE},           {"k", UC_TEMPERATURE},
      {"R", UC_TEMPERATURE},         {"Psia", UC_PRESSURE},           {"atm", UC_PRESSURE},
      {"Pa", UC_PRESSURE},           {"KPA", UC_PRESSURE},            {"Kcal/Kmol", UC_MOLAR_ENTHALPY},
      {"kcal/kmol", UC_MOLAR_ENTHALPY}, {"cal/gmol", UC_MOLAR_ENTHALPY}, {"cal/gmol K", UC_MOLAR_HEAT_CAP},
      {"m3/Kmol", UC_MOLAR_VOLUME},  {"M3/kmol", UC_MOLAR_VOLUME},     {"m3/kmol", UC_MOLAR_VOLUME},
      {"kg/m3", UC_DENSITY},         {"LB/FT3", UC_DENSITY},           {"g/cm3", UC_DENSITY},
      {"m", UC_LENGTH},              {"M", UC_LENGTH},                 {"FT", UC_LENGTH},
      {"cm", UC_LENGTH},             {"m2", UC_AREA},                  {"FT3", UC_VOLUME},
      {"S", UC_TIME},                {"s", UC_TIME},                   {"h", UC_TIME},
      {"kcal/h", UC_HEAT_FLOW},      {"kJ/s m2 K", UC_HEAT_TRANSFER},  {"kcal/h m2 k", UC_HEAT_TRANSFER},
      {"kcal/h m2 K", UC_HEAT_TRANSFER}, {"W/m K", UC_CONDUCTIVITY},   {"kcal/h m K", UC_CONDUCTIVITY},
      {"kj/kg k", UC_MASS_HEAT_CAP}, {"cp", UC_VISCOSITY},             {"kg", UC_MASS},
      {"kmol", UC_AMOUNT},           {"m/s", UC_VELOCITY},             {"M/S", UC_VELOCITY},
      // composition units are lower-cased with a capital first letter
      {"Kmol/h", UC_MOLAR_FLOW},     {"Lb/h", UC_MASS_FLOW},           {"Cfm", UC_VOLUME_FLOW},
  };
  for (const Case& c : cases) {
    const hint i = idx(c.name);
    EXPECT_GT(i, 0) << c.name;
    // A positive index alone would not notice a name that resolves to a unit of another quantity.
    EXPECT_EQ(cls(i), c.cls) << c.name;
  }
}

TEST_F(UnitsOfMeasure, NamesMatchIgnoringCaseAndBlanks) {
  const hint k = idx("kJ/s m2 K");
  ASSERT_GT(k, 0);
  // Leading blanks, repeated inner blanks and the padding out to 40 characters must not change the
  // index found.
  for (const char* s : {"KJ/S M2 K", "kj/s m2 k", "  kJ/s m2 K", "kJ/s  m2   K"}) EXPECT_EQ(idx(field(s, 40)), k) << s;
  EXPECT_EQ(idx(field("  KMOL/H", 16)), idx("kmol/h"));
  // a C string whose length counts its terminating NUL
  EXPECT_EQ(idx(std::string("psia\0", 5)), idx("PSIA"));
  // every name in the table finds itself, so no two names clash ignoring case
  for (std::int64_t i = 1; i <= unit_count(); ++i) {
    // Copied into a string so that it can be changed to capitals below without touching the
    // table's own name.
    const std::string name(unit_name(i));
    EXPECT_EQ(unit_index(name), i) << name;
    std::string up = name;
    // The cast to unsigned char is needed because toupper is undefined for negative character
    // values.
    for (char& ch : up) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(unit_index(up), i) << up;
  }
}

TEST_F(UnitsOfMeasure, UnknownNamesAndIndicesAreCountedErrors) {
  // Amount-per-volume units are rearranged by the library, composition
  // words read by it: the host knows neither.
  for (const char* s : {"kmol/m3", "KMOL/M3", "mol/L", "lbmol/ft3", "Mfrac", "Molpct", "Wfrac", "Wtpct", "Vfrac",
                        "Volpct", "", "                ", "furlong", "kmol/", "/h"}) {
    // Padding turns the empty name into 40 blanks, so it is tested as a blank field and not as a
    // zero-length one.
    const std::string f = field(s, 40);
    // The index must be set to 0 and the count must go from 3 to 4. Starting from values other
    // than zero shows that the index is really written and that the count is added to, not
    // overwritten.
    hint i = -7, ierr = 3;
    QVM_EUCINDEX(f.data(), &i, &ierr, f.size());
    EXPECT_EQ(i, 0) << s;
    EXPECT_EQ(ierr, 4) << s;

    char label[16];
    // The filling proves that a failed lookup blanks all 16 characters of the label, so a caller
    // cannot print what was there before.
    std::memset(label, 'x', sizeof label);
    i = -7;
    ierr = 3;
    QVM_EUCDEF(f.data(), label, &i, &ierr, f.size(), sizeof label);
    EXPECT_EQ(i, 0) << s;
    EXPECT_EQ(ierr, 4) << s;
    EXPECT_EQ(std::string(label, sizeof label), std::string(16, ' ')) << s;
  }
  // Indices run from 1 to unit_count(), so these values lie just outside both ends, plus one
  // negative.
  for (hint bad : {hint{0}, hint{-1}, unit_count() + 1}) {
    hint c = -7, ierr = 2;
    QVM_EUCCLASS(&bad, &c, &ierr);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(ierr, 3);
  }
}

TEST_F(UnitsOfMeasure, SuccessLeavesTheErrorCountAlone) {
  // Callers pass their running error count as the error word.
  hint ierr = 5, i = 0, c = 0;
  // The calls share i: QVM_EUCINDEX sets it, QVM_EUCCLASS reads it, and QVM_EUCDEF replaces it
  // with the host unit, which QVM_EUCX then takes as its target. One count runs through all five
  // services and must still be 5 at the end.
  QVM_EUCINDEX("atm", &i, &ierr, 3);
  QVM_EUCCLASS(&i, &c, &ierr);
  char label[16];
  QVM_EUCDEF("atm", label, &i, &ierr, 3, sizeof label);
  const double v = 1.0;
  double r = 0.0;
  const hint a = idx("atm");
  QVM_EUCX(&a, &i, &v, &r, &ierr);
  const hint n = 1, code = 0, lu = 0;
  double f = 0.0, o = 0.0;
  QVM_EUCCONV(&a, &code, &n, &f, &o, &lu, &lu, &ierr);
  EXPECT_EQ(ierr, 5);
}

TEST_F(UnitsOfMeasure, HostUnitsOfEachSet) {
  struct Case {
    const char* ref;
    const char *si, *english, *reference;
  };
  // The first column only selects a class, and the others name the host unit of that class in each
  // set. CFM, for example, gives m3/h, ft3/h and m3/h. Time is in hours in all three sets, even
  // when asked for through "S".
  const Case cases[] = {
      {"LBMOL/H", "kmol/h", "lbmol/h", "kmol/h"},       {"F", "K", "F", "K"},
      {"Psia", "kPa", "psia", "atm"},                   {"Kcal/Kmol", "kJ/kmol", "Btu/lbmol", "kcal/kmol"},
      {"m3/Kmol", "m3/kmol", "ft3/lbmol", "m3/kmol"},   {"LB/H", "kg/h", "lb/h", "kg/h"},
      {"CFM", "m3/h", "ft3/h", "m3/h"},                 {"LB/FT3", "kg/m3", "lb/ft3", "kg/m3"},
      {"FT", "m", "ft", "m"},                           {"FT3", "m3", "ft3", "m3"},
      {"S", "h", "h", "h"},                             {"kcal/h", "kJ/h", "Btu/h", "kcal/h"},
      {"kcal/h m2 K", "kJ/h m2 K", "Btu/h ft2 F", "kcal/h m2 K"},
      {"W/m K", "kJ/h m K", "Btu/h ft F", "kcal/h m K"},
      {"kj/kg k", "kJ/kg K", "Btu/lb F", "kcal/kg K"},  {"cp", "cP", "cP", "cP"},
      {"kg", "kg", "lb", "kg"},                         {"kmol", "kmol", "lbmol", "kmol"},
      {"m/s", "m/s", "ft/s", "m/s"},                    {"m2", "m2", "ft2", "m2"},
  };
  for (const char* set : {"SI", "ENGLISH", "REFERENCE"}) {
    ASSERT_TRUE(set_unit_set(set));
    EXPECT_EQ(unit_set(), set);
    for (const Case& c : cases) {
      // The first letter is enough to pick the column because the three set names begin with
      // different letters.
      const std::string want = set[0] == 'S' ? c.si : set[0] == 'E' ? c.english : c.reference;
      EXPECT_EQ(host_label(c.ref), want) << set << " " << c.ref;
      // The label and the index come from the same service and must agree, so the index is
      // compared with a separate lookup of the expected name.
      EXPECT_EQ(host(c.ref), idx(want)) << set << " " << c.ref;
    }
    // the host unit of every class is of that class
    for (std::int64_t k = UC_MOLAR_FLOW; k < UC_COUNT_; ++k) EXPECT_EQ(unit_class(host_unit(k)), k) << set;
  }
}

TEST_F(UnitsOfMeasure, ReferenceTemperatureOfTheReader) {
  // 0 C in the host temperature unit, as the reader's entry presets ask.
  const struct {
    const char* set;
    double expected;
  } cases[] = {{"SI", 273.15}, {"ENGLISH", 32.0}, {"REFERENCE", 273.15}};
  for (const auto& c : cases) {
    ASSERT_TRUE(set_unit_set(c.set));
    // "F" stands only for the temperature class here. The host unit is fetched after the set has
    // changed, giving F under ENGLISH and K under the other two.
    const hint from = idx("C"), to = host("F");
    const double zero = 0.0;
    double t = -1.0;
    hint ierr = 0;
    QVM_EUCX(&from, &to, &zero, &t, &ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(t, c.expected, 1e-12) << c.set;
  }
}

// Names match without regard to case or surrounding blanks, but only as a whole, so "SIX" is not
// taken for "SI". A refused name leaves the current set in place: ENGLISH survives the failed
// "SIX".
TEST_F(UnitsOfMeasure, UnitSetNames) {
  EXPECT_FALSE(set_unit_set("METRIC"));
  EXPECT_FALSE(set_unit_set(""));
  EXPECT_EQ(unit_set(), "SI");
  EXPECT_TRUE(set_unit_set(" english "));
  EXPECT_EQ(unit_set(), "ENGLISH");
  EXPECT_FALSE(set_unit_set("SIX"));
  EXPECT_EQ(unit_set(), "ENGLISH");
  EXPECT_TRUE(set_unit_set("Reference"));
  EXPECT_EQ(unit_set(), "REFERENCE");
}

TEST_F(UnitsOfMeasure, OneEntryGivesFactorAndOffsetToTheReferenceUnit) {
  struct Case {
    const char* name;
    double factor, offset;
  };
  // The reference units can be read from the factors: K, Pa and s have factor 1, and kmol/h has
  // 1/3600 because its reference counts per second. For F the offset is 459.67 * 5/9, about
  // 255.372, so 32 F gives 17.778 + 255.372 = 273.15 K.
  const Case cases[] = {
      {"K", 1.0, 0.0},          {"C", 1.0, 273.15},     {"F", 5.0 / 9.0, 459.67 * 5.0 / 9.0},
      {"R", 5.0 / 9.0, 0.0},    {"kPa", 1000.0, 0.0},   {"psig", PSI, 101325.0},
      {"kmol/h", 1.0 / 3600.0, 0.0}, {"h", 3600.0, 0.0}, {"m3/kmol", 1.0, 0.0},
  };
  for (const Case& c : cases) {
    double o = -1.0;
    const double f = euc_conv({{idx(c.name), 0}}, &o);
    EXPECT_TRUE(near_rel(f, c.factor)) << c.name;
    EXPECT_TRUE(near_rel(o, c.offset)) << c.name;
    // v * f + o is the value in the reference unit: 0 C, 32 F, 491.67 R are all 273.15 K
  }
  double o = 0.0;
  double f = euc_conv({{idx("F"), 0}}, &o);
  EXPECT_NEAR(32.0 * f + o, 273.15, 1e-12);
  f = euc_conv({{idx("R"), 0}}, &o);
  EXPECT_NEAR(491.67 * f + o, 273.15, 1e-12);
}

TEST_F(UnitsOfMeasure, CompoundFactors) {
  struct Case {
    std::vector<Entry> entries;
    double expected;
    const char* what;
  };
  // The factors of the +1 entries are multiplied, then divided by those of the -1 and 0 entries.
  // For cm times g/cm3 into m times kg/m3 this is 0.01 * 1000 / (1 * 1) = 10.
  const Case cases[] = {
      // amount per volume assembled from its parts (into kmol/m3)
      {{{idx("kmol"), 1}, {idx("m3"), -1}}, 1.0, "kmol/m3"},
      {{{idx("gmol"), 1}, {idx("L"), -1}}, 1.0, "mol/L = kmol/m3"},
      {{{idx("lbmol"), 1}, {idx("ft3"), -1}}, LB / 0.028316846592, "lbmol/ft3"},
      // a heat flow in kcal/h into kmol/h times kJ/kmol
      {{{idx("kmol/h"), 0}, {idx("kJ/kmol"), -1}, {idx("kcal/h"), 1}}, 4.184, "kcal/h into kmol/h kJ/kmol"},
      // a value in kcal per kmol into kJ per kmol, written as a compound
      {{{idx("kJ/kmol"), 0}, {idx("kcal"), 1}, {idx("kmol"), -1}}, 4.184, "kcal/(kmol)"},
      // density times squared velocity into pressure
      {{{idx("kPa"), 0}, {idx("kg/m3"), 1}, {idx("m/s"), 1}, {idx("m/s"), 1}}, 0.001, "kg/m3 (m/s)2 in kPa"},
      {{{idx("psia"), 0}, {idx("lb/ft3"), 1}, {idx("ft/s"), 1}, {idx("ft/s"), 1}},
       LB / (FT * FT * FT) * FT * FT / PSI, "lb/ft3 (ft/s)2 in psia"},
      // square metres into square feet
      {{{idx("m"), 1}, {idx("m"), 1}, {idx("ft"), -1}, {idx("ft"), -1}}, 1.0 / (FT * FT), "m2 in ft2"},
      // a heat flux per degree F into kcal/h m2 K: the F counts as a 5/9 K difference
      {{{idx("kcal/h m2 K"), 0}, {idx("Btu/h"), 1}, {idx("ft"), -1}, {idx("ft"), -1}, {idx("F"), -1}},
       BTU / (FT * FT) * 1.8 / (1000.0 * CAL), "Btu/h ft2 F in kcal/h m2 K"},
      // cm g/cm3 into m kg/m3
      {{{idx("m"), -1}, {idx("kg/m3"), -1}, {idx("cm"), 1}, {idx("g/cm3"), 1}}, 10.0, "cm g/cm3"},
  };
  for (const Case& c : cases) {
    double o = -1.0;
    const double f = euc_conv(c.entries, &o);
    EXPECT_TRUE(near_rel(f, c.expected)) << c.what << ": " << f << " vs " << c.expected;
    // In a compound a temperature counts only as a difference, so the offset must be exactly zero,
    // even for the list that contains F.
    EXPECT_EQ(o, 0.0) << c.what;
  }
}

// With one target entry and one +1 entry of the same class, the list is a plain conversion and the
// offset matters. For C into F the factor is 1 / (5/9) = 1.8 and the offset is (273.15 - 255.372)
// * 1.8 = 32.
TEST_F(UnitsOfMeasure, TwoEntryConversionBetweenUnitsOfOneClassKeepsTheOffset) {
  double o = 0.0;
  // a value in C into F: v * 1.8 + 32
  double f = euc_conv({{idx("F"), 0}, {idx("C"), 1}}, &o);
  EXPECT_NEAR(100.0 * f + o, 212.0, 1e-12);
  // K into C
  f = euc_conv({{idx("C"), 0}, {idx("K"), 1}}, &o);
  EXPECT_NEAR(300.0 * f + o, 26.85, 1e-12);
  // a linear class: no offset
  f = euc_conv({{idx("m"), 0}, {idx("ft"), 1}}, &o);
  EXPECT_DOUBLE_EQ(f, 0.3048);
  EXPECT_EQ(o, 0.0);
}

// A set is coherent when its host units combine without a numeric constant, so each list must give
// a factor of 1. A new host unit that breaks one of these relations fails here, even if its own
// conversions are right.
TEST_F(UnitsOfMeasure, EachSetIsCoherent) {
  struct Case {
    std::vector<std::pair<const char*, hint>> entries;  // host unit of the class of the name, code
    const char* what;
  };
  const Case cases[] = {
      {{{"kcal/h", 0}, {"kcal/h m2", 1}, {"m2", 1}}, "heat flux times area is heat flow"},
      {{{"kj/kg k", 0}, {"cal/gmol K", 1}, {"kmol", 1}, {"kg", -1}}, "molar heat capacity over MW is mass heat capacity"},
      {{{"kJ/kg", 0}, {"kcal/kmol", 1}, {"kmol", 1}, {"kg", -1}}, "molar enthalpy over MW is mass enthalpy"},
      {{{"kcal/h", 0}, {"kmol/h", 1}, {"kcal/kmol", 1}}, "molar flow times molar enthalpy is heat flow"},
      {{{"M3/H", 0}, {"kmol/h", 1}, {"m3/kmol", 1}}, "molar flow times molar volume is volume flow"},
      {{{"kg/h", 0}, {"kmol/h", 1}, {"kg", 1}, {"kmol", -1}}, "molar flow times MW is mass flow"},
      {{{"kg/m3", 0}, {"kg", 1}, {"kmol", -1}, {"m3/kmol", -1}}, "MW over molar volume is density"},
      {{{"kg/m3", 0}, {"kg", 1}, {"m3", -1}}, "mass over volume is density"},
      {{{"m2", 0}, {"m", 1}, {"m", 1}}, "area is length squared"},
      {{{"m3", 0}, {"m", 1}, {"m", 1}, {"m", 1}}, "volume is length cubed"},
      {{{"kcal/h", 0}, {"kcal", 1}, {"h", -1}}, "energy per time is heat flow"},
      {{{"kcal/h m2 K", 0}, {"kcal/h m2", 1}, {"K", -1}}, "heat flux per temperature is the film coefficient"},
      {{{"W/m K", 0}, {"kcal/h", 1}, {"m", -1}, {"K", -1}}, "heat flow per length and temperature is conductivity"},
      {{{"W/m K", 0}, {"m", 1}, {"kJ/s m2 K", 1}}, "film coefficient times length is conductivity"},
      {{{"kmol/h", 0}, {"kmol", -1}, {"kg/h", 1}, {"kg", 1}}, "the feed mass-flow list of the end-of-read step"},
      {{{"M3/H", 1}, {"M3/kmol", -1}, {"KMOL/H", 0}}, "the feed volume-flow list of the end-of-read step"},
  };
  for (const char* set : {"SI", "ENGLISH", "REFERENCE"}) {
    ASSERT_TRUE(set_unit_set(set));
    for (const Case& c : cases) {
      std::vector<Entry> e;
      // Each name is replaced by the host unit of its class in the current set, so this must be
      // done inside the loop over sets. Under ENGLISH the list for volume flow becomes lbmol/h
      // times ft3/lbmol into ft3/h.
      for (const auto& [name, code] : c.entries) e.push_back({host(name), code});
      EXPECT_TRUE(near_rel(euc_conv(e), 1.0)) << set << ": " << c.what << " gives " << euc_conv(e);
    }
  }
}

TEST_F(UnitsOfMeasure, BadEntriesAreCountedAndReported) {
  // These two units receive the messages, passed below as the two output units of QVM_EUCCONV.
  // Buffers let the test read the text back.
  unit_attach_buffer(91);
  unit_attach_buffer(92);
  struct Case {
    std::vector<Entry> entries;
    hint errors;
  };
  // Each bad entry adds one error, so the list with two bad indices gives 2 although its third
  // entry is valid. A code other than 0, +1 or -1 is an error, and so is an empty list.
  const Case cases[] = {
      {{{idx("m"), 0}, {0, 1}}, 1},
      {{{unit_count() + 1, 0}, {-3, 1}, {idx("m"), -1}}, 2},
      {{{idx("m"), 0}, {idx("ft"), 2}}, 1},
      {{}, 1},
  };
  for (const Case& c : cases) {
    hint nerr = 4;
    double o = -1.0;
    const double f = euc_conv(c.entries, &o, &nerr, 91, 92);
    EXPECT_EQ(nerr, 4 + c.errors);
    // One bad entry spoils the whole list. The result is then factor 1 and offset 0, which leaves
    // a value unchanged if the caller applies it.
    EXPECT_EQ(f, 1.0);
    EXPECT_EQ(o, 0.0);
  }
  // Read after the loop because the buffers hold the messages of all the cases together, and each
  // message searched for comes from a different kind of error.
  const std::string out = unit_buffer(91), err = unit_buffer(92);
  EXPECT_NE(out.find("is not a unit index"), std::string::npos) << out;
  EXPECT_NE(out.find("codes are 0, +1 and -1"), std::string::npos) << out;
  EXPECT_NE(out.find("no units to combine"), std::string::npos) << out;
  EXPECT_EQ(out, err);
  // The fixture resets only the faults and the unit set, so the test has to close these units
  // itself.
  unit_close(91);
  unit_close(92);
}

TEST_F(UnitsOfMeasure, ConversionBetweenClassesIsRefused) {
  struct Case {
    hint from, to;
  };
  // The last two pairs hold an index below and one above the valid range. They are refused in the
  // same way as units of different classes.
  const Case cases[] = {{idx("C"), idx("kPa")}, {idx("m"), idx("m2")}, {0, idx("m")}, {idx("m"), unit_count() + 5}};
  for (const Case& c : cases) {
    const double v = 12.5;
    double r = 0.0;
    hint ierr = 1;
    QVM_EUCX(&c.from, &c.to, &v, &r, &ierr);
    EXPECT_EQ(ierr, 2);
    // A refused conversion hands the input value back unchanged, so only the raised count tells
    // the caller that nothing was converted.
    EXPECT_EQ(r, 12.5);
  }
  // a unit into itself is the value exactly, and value and result may be one word
  double v = 0.1;
  hint ierr = 0;
  const hint f = idx("F");
  QVM_EUCX(&f, &f, &v, &v, &ierr);
  // The comparison is exact because going through the reference unit and back could change the
  // last digits.
  EXPECT_EQ(v, 0.1);
  const hint c = idx("C");
  // The value must be read before the result is stored, since both are the same word. It starts at
  // 0.1 C, and 0.1 * 1.8 + 32 gives 32.18.
  QVM_EUCX(&c, &f, &v, &v, &ierr);
  EXPECT_NEAR(v, 32.18, 1e-12);
  EXPECT_EQ(ierr, 0);
}

TEST_F(UnitsOfMeasure, InjectedFaults) {
  // Looked up before any fault is armed. idx calls QVM_EUCINDEX, which is itself one of the
  // routines under test, so a lookup inside the loop could use up the fault meant for the probe.
  const hint m = idx("m"), ft = idx("ft");
  const hint lu = 0;
  // The probes are lambdas stored as plain function pointers, which is possible only without
  // captures. That is why the unit indices and the output unit are passed as arguments.
  struct Probe {
    const char* routine;
    // runs the routine once; returns true when it reported success
    bool (*call)(hint m, hint ft, hint lu);
  };
  const Probe probes[] = {
      {"QVM_EUCINDEX",
       [](hint, hint, hint) {
         hint i = -1, e = 0;
         QVM_EUCINDEX("m", &i, &e, 1);
         return e == 0 && i > 0;
       }},
      {"QVM_EUCDEF",
       [](hint, hint, hint) {
         char label[16];
         hint i = -1, e = 0;
         QVM_EUCDEF("m", label, &i, &e, 1, sizeof label);
         return e == 0 && i > 0;
       }},
      {"QVM_EUCCLASS",
       [](hint mm, hint, hint) {
         hint c = -1, e = 0;
         QVM_EUCCLASS(&mm, &c, &e);
         return e == 0 && c == UC_LENGTH;
       }},
      {"QVM_EUCCONV",
       [](hint mm, hint, hint u) {
         const hint n = 1, code = 0;
         double f = 0.0, o = 0.0;
         hint e = 0;
         QVM_EUCCONV(&mm, &code, &n, &f, &o, &u, &u, &e);
         return e == 0;
       }},
      {"QVM_EUCX",
       [](hint mm, hint ff, hint) {
         const double v = 1.0;
         double r = 0.0;
         hint e = 0;
         QVM_EUCX(&ff, &mm, &v, &r, &e);
         // Besides the error count, the value is checked: 1 ft must come out as exactly 0.3048 m.
         // A call that reported no error but did not convert would not count as a success.
         return e == 0 && r == 0.3048;
       }},
  };
  for (const Probe& p : probes) {
    // The fault is meant for one call only. The first call below uses it up and must fail, the
    // second must work normally, and the counter must then show a single injected failure.
    fail_next(p.routine);
    EXPECT_FALSE(p.call(m, ft, lu)) << p.routine;
    EXPECT_TRUE(p.call(m, ft, lu)) << p.routine << " after the fault";
    EXPECT_EQ(injected_count(p.routine), 1) << p.routine;
  }
}

}  // namespace
