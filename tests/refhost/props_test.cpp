// Component data, properties and the host's own statements of the
// reference host, checked against published values (NIST-JANAF, CODATA)
// and against central differences.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/ftypes.h"
#include "host/host.h"
#include "refhost/components.h"
#include "refhost/faults.h"
#include "refhost/hostcfg.h"
#include "refhost/propvec.h"
#include "refhost/units.h"
#include "refhost/unittab.h"

namespace {

// Returns the identifier of a component by name. The data must have been loaded by QVM_VRNINIT,
// which the Props fixture does before each test. A failed lookup is reported but does not stop the
// test, and the caller then gets the start value -7.
hint load(const char* name) {
  hint id = -7, ierr = 0;
  QVM_COMPLOAD(name, &id, &ierr, std::strlen(name));
  EXPECT_EQ(ierr, 0) << name;
  return id;
}

// A value in the named unit converted into the host's unit of its class.
double host_value(const char* unit, double v) {
  // Three steps: find the index of the named unit, ask for the host's unit of the same class,
  // convert between the two. One error word passes through all three calls and is checked at the
  // end.
  hint ref = 0, host = 0, ierr = 0;
  char label[16];
  QVM_EUCINDEX(unit, &ref, &ierr, std::strlen(unit));
  QVM_EUCDEF(unit, label, &host, &ierr, std::strlen(unit), 16);
  double r = 0.0;
  QVM_EUCX(&ref, &host, &v, &r, &ierr);
  EXPECT_EQ(ierr, 0) << unit;
  return r;
}

// Host texts have a fixed width, are filled with blanks and carry no terminator, so the width has
// to be given. Only trailing blanks are cut; an all-blank field becomes the empty string.
std::string field(const char* p, std::size_t n) {
  std::string s(p, n);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// A QVM_THERMO call with its arguments held in vectors.
struct Thermo {
  // The option words count from 1 in the host and from 0 here, so word 3 is thermo[2]. An entry of
  // -1 leaves an option unset.
  std::array<hint, 75> thermo{};
  std::vector<hint> ids;
  std::vector<double> xl, xv, w1, w2, w3;
  // Start value that no call may change; the depth test checks it.
  double w4 = -5.0;
  std::array<double, 20> pl{}, pv{};
  // run() does not clear this word and the host adds to it, so failures of successive runs on one
  // object accumulate.
  hint ierr = 0;

  // Each component starts with an amount of 1.0 in both phases. The host normalises compositions,
  // so this is an equimolar mixture. The value -3.0 marks per-component results that have not been
  // written.
  explicit Thermo(std::vector<const char*> names) {
    thermo.fill(-1);
    thermo[1] = 2;
    for (const char* n : names) ids.push_back(load(n));
    xl.assign(ids.size(), 1.0);
    xv.assign(ids.size(), 1.0);
    w1.assign(ids.size(), -3.0);
    w2 = w3 = w1;
  }
  // Requests the properties that depth alone does not deliver. Index 30 asks for heat capacity;
  // index 55 alone fills word 10 and leaves words 7 and 11 at zero, as the depth test shows.
  void want_all() { thermo[30] = thermo[55] = thermo[56] = 1; }
  // Phase 1 computes the vapour, -1 the liquid and 0 both. The outputs stay in the object, so a
  // phase that is not computed keeps what it held before.
  void run(hint phase, double t, double p) {
    hint n = static_cast<hint>(ids.size());
    QVM_THERMO(thermo.data(), &phase, &n, ids.data(), xl.data(), xv.data(), &t, &p, pl.data(), pv.data(), w1.data(),
               w2.data(), w3.data(), &w4, &ierr);
  }
  // Takes the host's word number, which counts from 1: v(7) reads pv[6].
  double v(int word) const { return pv[static_cast<std::size_t>(word - 1)]; }
  double l(int word) const { return pl[static_cast<std::size_t>(word - 1)]; }
};

class Props : public ::testing::Test {
 protected:
  void SetUp() override {
    refhost::set_unit_set("SI");
    hint ierr = 0;
    QVM_VRNINIT(&ierr);
    ASSERT_EQ(ierr, 0) << refhost::props_last_error();
  }
  // Faults and the unit set are state of the host and not of the fixture, so they would carry over
  // into the next test if they were not put back.
  void TearDown() override {
    refhost::clear_faults();
    refhost::set_unit_set("SI");
  }
};

// Every component the host must know, by abbreviation and by name.
TEST_F(Props, LookupByAbbreviationAndNameIgnoringCaseAndBlanks) {
  const char* abbrs[] = {"H2",     "N2",   "O2",   "AR",    "HE",     "H2O",    "CO",     "CO2",    "CH4",
                         "C2H6",   "C2H4", "C2H2", "C3H8",  "C3H6",   "NC4H10", "IC4H10", "C4H8",   "C6H6",
                         "C7H8",   "C8H10", "C8H8", "CH3OH", "C2H5OH", "NH3",    "H2S",    "SO2",    "C3H6O",
                         "C3H8O2", "C4H8O2", "C2H4O2", "CH3", "H",    "OH",    "C2H5"};
  for (const char* a : abbrs) {
    // A round trip: the abbreviation gives an identifier, the identifier gives both texts, and the
    // full name has to lead back to the same identifier.
    hint id = load(a);
    ASSERT_GT(id, 0) << a;
    char abbr[32], name[32];
    hint n = 1, ierr = 0;
    QVM_COMPABBR(&n, &id, abbr, &ierr, 32);
    QVM_COMPNAME(&n, &id, name, &ierr, 32);
    EXPECT_EQ(field(abbr, 32), a);
    EXPECT_EQ(load(field(name, 32).c_str()), id) << "name " << field(name, 32);
  }
  struct Case { const char* text; const char* abbr; } cases[] = {
      {"  h2o  ", "H2O"}, {"Water", "H2O"}, {"ethyl acetate", "C4H8O2"}, {"1-BUTENE", "C4H8"},
      {"propylene oxide", "C3H6O"}, {"ic4h10", "IC4H10"}, {"Toluene", "C7H8"}, {"hydrogen", "H2"},
      {"h", "H"}, {"CH2S", "CH2S"}};
  // Both texts of a pair must resolve to one identifier, whatever their case and outer blanks.
  for (const auto& c : cases) EXPECT_EQ(load(c.text), load(c.abbr)) << c.text;
  // Identifiers are stable row numbers.
  EXPECT_EQ(load("H2"), 1);
  EXPECT_EQ(load("N2"), 2);
}

TEST_F(Props, UnknownNamesAndIdentifiersAddToTheErrorWord) {
  for (const char* bad : {"UNOBTAINIUM", "", "   ", "H2 O", "WATERS"}) {
    // The error word starts at 2 and must end at 3, which shows that a failure adds one and does
    // not overwrite earlier counts. "H2 O" shows that inner blanks are kept, "WATERS" that a
    // longer word does not match by its beginning.
    hint id = -7, ierr = 2;
    QVM_COMPLOAD(bad, &id, &ierr, std::strlen(bad));
    EXPECT_EQ(ierr, 3) << '"' << bad << '"';
    EXPECT_EQ(id, -7);
  }
  // One unknown identifier among good ones: counted, the others filled.
  std::vector<hint> ids = {load("H2O"), 99999, load("C2H5OH")};
  hint n = 3, ierr = 0;
  std::vector<double> mw(3, -1.0), atoms(15, -1.0);
  QVM_COMPMW(&n, ids.data(), mw.data(), &ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_NEAR(mw[0], 18.015, 1e-9);
  // The slot of the unknown identifier is set to zero and does not keep its -1, so the slots after
  // it stay in step.
  EXPECT_EQ(mw[1], 0.0);
  EXPECT_NEAR(mw[2], 46.069, 1e-3);
  QVM_GETCHONS(&n, ids.data(), atoms.data(), &ierr);
  EXPECT_EQ(ierr, 2);
  // Each component has five counts in the order C, H, O, N, S. The third one starts at index 10,
  // and ethanol gives 2, 6, 1, 0, 0.
  EXPECT_EQ(std::vector<double>(atoms.begin() + 10, atoms.end()), (std::vector<double>{2, 6, 1, 0, 0}));
  EXPECT_EQ(std::vector<double>(atoms.begin() + 5, atoms.begin() + 10), (std::vector<double>(5, 0.0)));
  char names[3 * 12];
  QVM_COMPNAME(&n, ids.data(), names, &ierr, 12);
  EXPECT_EQ(ierr, 3);
  // Three fields of 12 characters without terminators: WATER padded to 12, twelve blanks for the
  // unknown component, then ETHANOL padded to 12.
  EXPECT_EQ(std::string(names, 36), "WATER                   ETHANOL     ");
}

TEST_F(Props, SpecificGravityAndAtomCounts) {
  std::vector<hint> ids = {load("H2O"), load("C6H6"), load("NH3"), load("H2S"), load("CH3")};
  hint n = 5, ierr = 0;
  std::vector<double> sg(5), atoms(25);
  QVM_COMPSPGR(&n, ids.data(), sg.data(), &ierr);
  QVM_GETCHONS(&n, ids.data(), atoms.data(), &ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(sg[0], 1.0);
  EXPECT_NEAR(sg[1], 0.884, 0.005);  // benzene 60F/60F (API data book 0.8845)
  EXPECT_EQ(sg[4], 0.0);             // a radical has no liquid: 0, not an error
  EXPECT_EQ(std::vector<double>(atoms.begin() + 10, atoms.begin() + 15), (std::vector<double>{0, 3, 0, 1, 0}));
  EXPECT_EQ(std::vector<double>(atoms.begin() + 15, atoms.begin() + 20), (std::vector<double>{0, 2, 0, 0, 1}));
}

TEST_F(Props, SpeciesAndIdentifierPositions) {
  std::vector<hint> ids = {load("CH4"), load("OH"), load("H2O"), load("CO"), load("H2"), load("CO2")};
  // Positions count from 1, and 0 means not found. A formula must match as a whole: "H2" has to
  // pass over H2O in place 3 and give 5.
  hint n = 6, pos = -1;
  struct Case { const char* formula; hint pos; } cases[] = {{"H2O", 3}, {"CO", 4}, {"H2", 5}, {"H2O ", 3}};
  for (const auto& c : cases) {
    QVM_SPCIDX(&n, ids.data(), c.formula, &pos, std::strlen(c.formula));
    EXPECT_EQ(pos, c.pos) << c.formula;
  }
  hint four = 4;  // H2 is not among the first four
  QVM_SPCIDX(&four, ids.data(), "H2", &pos, 2);
  EXPECT_EQ(pos, 0);
  // This search goes by identifier, while QVM_SPCIDX above goes by formula.
  QVM_RCTIDX(&n, ids.data(), &ids[5], &pos);
  EXPECT_EQ(pos, 6);
  hint other = load("N2");
  QVM_RCTIDX(&n, ids.data(), &other, &pos);
  EXPECT_EQ(pos, 0);
  hint zero = 0;
  QVM_RCTIDX(&zero, ids.data(), &ids[0], &pos);
  EXPECT_EQ(pos, 0);
}

// Ideal-gas Cp against NIST-JANAF (J/(mol K) = kJ/(kmol K), the SI host unit).
TEST_F(Props, HeatCapacityAgainstJanaf) {
  struct Case { const char* comp; double t, cp; } cases[] = {
      {"N2", 300, 29.125},  {"N2", 1000, 32.696}, {"CH4", 300, 35.765}, {"CH4", 400, 40.63},
      {"H2O", 300, 33.596}, {"H2O", 1000, 41.268}, {"CO2", 300, 37.220}, {"CO2", 1000, 54.308},
      {"AR", 500, 20.786},  {"H2", 1000, 30.205}};
  for (const auto& c : cases) {
    Thermo th({c.comp});
    th.want_all();
    th.run(1, c.t, 101.325);
    ASSERT_EQ(th.ierr, 0) << refhost::props_last_error();
    // The tolerance is 0.4 % of the reference value, for instance 0.117 for nitrogen at 300 K.
    EXPECT_NEAR(th.v(refhost::pv::kHeatCapacity), c.cp, 0.004 * c.cp) << c.comp << " " << c.t;
  }
  // The GRI-Mech methane polynomial runs 2.5 % above JANAF (71.795) at 1000 K.
  Thermo ch4({"CH4"});
  ch4.want_all();
  ch4.run(1, 1000.0, 101.325);
  EXPECT_NEAR(ch4.v(refhost::pv::kHeatCapacity), 71.795, 0.03 * 71.795);
}

TEST_F(Props, HeatsOfFormationAndOfReaction) {
  Thermo th({"H2O", "CO2", "CH4", "CO", "H2", "N2"});
  // The per-component arrays are filled at depth 4, and w3 is read below.
  th.thermo[1] = 4;
  th.run(1, 298.15, 101.325);
  ASSERT_EQ(th.ierr, 0);
  // Per-component ideal-gas enthalpies (kJ/kmol): JANAF -241.826 and -393.522 kJ/mol.
  EXPECT_NEAR(th.w3[0], -241826.0, 300.0);
  EXPECT_NEAR(th.w3[1], -393522.0, 300.0);
  // Nitrogen is an element in its reference state, so its enthalpy at 298.15 K is zero by
  // convention.
  EXPECT_NEAR(th.w3[5], 0.0, 5.0);
  // CH4 + H2O -> CO + 3 H2: +206 kJ/mol.
  double dh = th.w3[3] + 3 * th.w3[4] - th.w3[2] - th.w3[0];
  EXPECT_NEAR(dh, 206000.0, 500.0);
  // The mixture value is the mole-fraction mean.
  double mean = 0.0;
  // Six components with equal amounts have a mole fraction of 1/6 each.
  for (double h : th.w3) mean += h / 6.0;
  EXPECT_NEAR(th.v(refhost::pv::kEnthalpy), mean, 1e-6 * std::fabs(mean));
}

TEST_F(Props, IdealGasVolumeAndUnnormalisedCompositions) {
  Thermo th({"N2", "O2"});
  th.xv = {0.79, 0.21};
  th.run(1, 273.15, 101.325);
  ASSERT_EQ(th.ierr, 0);
  // The ideal-gas law gives 8.314462618 * 273.15 / 101.325 = 22.414.
  EXPECT_NEAR(th.v(refhost::pv::kVolume), 22.414, 0.001);  // m3/kmol at 0 C, 1 atm
  EXPECT_NEAR(th.v(refhost::pv::kZ), 1.0, 1e-12);
  EXPECT_NEAR(th.v(refhost::pv::kMolWeight), 0.79 * 28.014 + 0.21 * 31.998, 1e-9);
  auto normalised = th.pv;
  th.xv = {7.9, 2.1};  // the same composition, ten times over
  th.run(1, 273.15, 101.325);
  // The added 1 keeps the tolerance above zero for words whose value is 0.
  for (std::size_t k = 0; k < 20; ++k) EXPECT_NEAR(th.pv[k], normalised[k], 1e-9 * (1 + std::fabs(normalised[k])));
  th.xv = {0.0, 0.0};
  th.run(1, 273.15, 101.325);
  // Amounts that sum to zero cannot be normalised; the failure is the first one counted after two
  // good runs.
  EXPECT_EQ(th.ierr, 1);
}

TEST_F(Props, HostUnitsFollowTheUnitSetAndTheThermoWords) {
  ASSERT_TRUE(refhost::set_unit_set("ENGLISH"));
  Thermo th({"CH4"});
  // 32 F and 14.6959 psia are the same state as the 273.15 K and 101.325 kPa of the SI run below.
  th.run(1, 32.0, 14.6959);  // F, psia
  ASSERT_EQ(th.ierr, 0) << refhost::props_last_error();
  EXPECT_NEAR(th.v(refhost::pv::kVolume), 359.04, 0.05);  // ft3/lbmol at 32 F, 1 atm
  // -74.6 kJ/mol in Btu/lbmol (1 kJ/kmol = 0.42992 Btu/lbmol) at 32 F.
  Thermo si({"CH4"});
  refhost::set_unit_set("SI");
  si.run(1, 273.15, 101.325);
  EXPECT_NEAR(th.v(refhost::pv::kEnthalpy), si.v(refhost::pv::kEnthalpy) * 0.429923, 0.5);

  // THERMO words 3 to 7 name the units of a private block.
  hint ierr = 0, k = 0, atm = 0, cal = 0, calk = 0;
  QVM_EUCINDEX("K", &k, &ierr, 1);
  QVM_EUCINDEX("atm", &atm, &ierr, 3);
  QVM_EUCINDEX("cal/gmol", &cal, &ierr, 8);
  QVM_EUCINDEX("cal/gmol K", &calk, &ierr, 10);
  ASSERT_EQ(ierr, 0);
  th.thermo[2] = k;
  th.thermo[3] = atm;
  th.thermo[4] = cal;
  th.thermo[5] = calk;
  // Both objects have to request heat capacity, or the comparison further down would find no
  // value.
  th.thermo[30] = si.thermo[30] = 1;
  si.run(1, 1000.0, 101.325);
  // The host goes back to ENGLISH after the SI reference run. The second run is given 1000 K and 1
  // atm, so it can agree only if the private unit words override the set for temperature and
  // pressure.
  refhost::set_unit_set("ENGLISH");
  th.run(1, 1000.0, 1.0);
  ASSERT_EQ(th.ierr, 0);
  // One kJ/kmol equals one J/mol, so dividing by 4.184 gives calories per gram mole.
  EXPECT_NEAR(th.v(refhost::pv::kHeatCapacity), si.v(refhost::pv::kHeatCapacity) / 4.184, 1e-9);
  EXPECT_NEAR(th.v(refhost::pv::kEnthalpy), si.v(refhost::pv::kEnthalpy) / 4.184, 1e-6);
  // The words set above name no volume unit, so the volume follows the ENGLISH set: 82.06 m3/kmol
  // times 35.3147 / 2.20462 is about 1314.4 ft3/lbmol.
  EXPECT_NEAR(th.v(refhost::pv::kVolume), 8.314462618 * 1000.0 / 101.325 * 35.3147 / 2.20462, 0.05);
}

// Transport properties at 300 K against reference data (Poling et al.;
// air from the NIST tables).
TEST_F(Props, GasViscosityAndConductivity) {
  // dmu and dk are relative tolerances: 0.35 on the steam conductivity of 0.0271 allows a
  // deviation of about 0.0095.
  struct Case { std::vector<const char*> comps; std::vector<double> y; double t, mu, dmu, k, dk; } cases[] = {
      {{"N2"}, {1}, 300, 17.9e-6, 0.03, 0.0260, 0.04},
      {{"AR"}, {1}, 300, 22.7e-6, 0.03, 0.0177, 0.04},
      {{"CH4"}, {1}, 300, 11.2e-6, 0.04, 0.0343, 0.10},
      {{"N2", "O2"}, {0.79, 0.21}, 300, 18.5e-6, 0.03, 0.0263, 0.06},
      // Steam: the dipole term of the viscosity matters (without it +30 %);
      // the conductivity of a polar gas is known to come out high.
      {{"H2O"}, {1}, 400, 13.3e-6, 0.10, 0.0271, 0.35},
  };
  for (const auto& c : cases) {
    Thermo th(c.comps);
    th.xv = c.y;
    th.want_all();
    th.run(1, c.t, 101.325);
    ASSERT_EQ(th.ierr, 0);
    // Reference value and tolerance are both converted, so the check does not depend on which
    // viscosity unit the host uses.
    EXPECT_NEAR(th.v(refhost::pv::kViscosity), host_value("Pa s", c.mu), c.dmu * host_value("Pa s", c.mu))
        << c.comps[0];
    EXPECT_NEAR(th.v(refhost::pv::kConductivity), host_value("W/m K", c.k), c.dk * host_value("W/m K", c.k))
        << c.comps[0];
  }
}

TEST_F(Props, LiquidWater) {
  Thermo th({"H2O"});
  th.want_all();
  th.thermo[1] = 4;
  th.run(-1, 298.15, 101.325);
  ASSERT_EQ(th.ierr, 0) << refhost::props_last_error();
  // Molar mass over density: 18.015 / 997.05 is about 0.01807 m3/kmol.
  EXPECT_NEAR(th.l(refhost::pv::kVolume), 18.015 / 997.05, 2e-5);
  EXPECT_NEAR(th.l(refhost::pv::kEnthalpy), -285830.0, 600.0);  // liquid heat of formation
  EXPECT_NEAR(th.l(refhost::pv::kViscosity), host_value("cP", 0.890), host_value("cP", 0.05));
  EXPECT_NEAR(th.l(refhost::pv::kConductivity), host_value("W/m K", 0.607), host_value("W/m K", 0.03));
  // For an ideal mixture the first per-component array holds vapour pressure over total pressure,
  // here 3.17 / 101.325 = 0.031. It reaches 1 at the normal boiling point, which the second run
  // checks.
  EXPECT_NEAR(th.w1[0], 3.17 / 101.325, 0.001);  // psat / P
  EXPECT_EQ(th.w2[0], 1.0);
  th.run(-1, 373.15, 101.325);
  EXPECT_NEAR(th.w1[0], 1.0, 0.01);  // boils at 1 atm
  EXPECT_EQ(th.pv, (std::array<double, 20>{}));  // the vapour vector is not written
}

// Cp is the temperature derivative of H in both phases, for NASA7 rows
// on both sides of the common temperature and for a POLY4 row.
TEST_F(Props, HeatCapacityIsTheDerivativeOfEnthalpy) {
  Thermo th({"H2O", "C6H6", "C3H8O2", "C4H8O2", "N2"});
  th.xl = th.xv = {0.3, 0.2, 0.1, 0.3, 0.1};
  th.want_all();
  // 999 and 1001 lie on either side of the common temperature of 1000 K. With dt = 1e-3 the three
  // runs around each of them stay on one side, so no difference is taken across the join.
  for (double t : {320.0, 500.0, 999.0, 1001.0, 1400.0}) {
    const double dt = 1e-3;
    th.run(0, t + dt, 200.0);
    double hv1 = th.v(3), hl1 = th.l(3);
    th.run(0, t - dt, 200.0);
    double hv0 = th.v(3), hl0 = th.l(3);
    // The last run is at t itself, because the checks read the heat capacities from the stored
    // vectors.
    th.run(0, t, 200.0);
    ASSERT_EQ(th.ierr, 0);
    EXPECT_NEAR(th.v(7), (hv1 - hv0) / (2 * dt), 1e-4 * th.v(7)) << t;
    // Only 320 K passes this condition, since 500 is not below 500; the liquid is not compared at
    // the higher temperatures.
    if (t < 500.0) {
      EXPECT_NEAR(th.l(7), (hl1 - hl0) / (2 * dt), 1e-4 * th.l(7)) << t;
    }
  }
}

TEST_F(Props, DepthAndRequestWordsSelectWhatIsWritten) {
  Thermo th({"N2", "CH4"});
  // The fill value 9 tells three outcomes apart: a computed word, a word cleared to zero and a
  // word left alone.
  th.pv.fill(9.0);
  th.pl.fill(9.0);
  th.thermo[1] = 1;
  th.run(1, 400.0, 101.325);
  ASSERT_EQ(th.ierr, 0);
  EXPECT_GT(th.v(2), 0.0);
  // Properties beyond the requested depth come back as zero and not as the old 9, so the vector of
  // the computed phase is cleared as a whole. The liquid vector, not asked for, keeps its nines.
  for (int w : {3, 4, 7, 10, 11}) EXPECT_EQ(th.v(w), 0.0) << w;
  EXPECT_EQ(th.pl, (std::array<double, 20>{9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}));
  EXPECT_EQ(th.w1, (std::vector<double>{-3.0, -3.0}));  // per-component arrays only at depth 4
  th.thermo[1] = 2;
  // Depth 2 adds enthalpy, and this single request adds word 10. Words 7 and 11 stay zero because
  // each property has a request of its own.
  th.thermo[55] = 1;
  th.run(1, 400.0, 101.325);
  EXPECT_NE(th.v(3), 0.0);
  EXPECT_GT(th.v(10), 0.0);
  EXPECT_EQ(th.v(7), 0.0);
  EXPECT_EQ(th.v(11), 0.0);
  EXPECT_EQ(th.w4, -5.0);  // the fourth work item is never touched
  // Phase +1 never reads the liquid composition.
  th.xl = {std::nan(""), std::nan("")};
  th.thermo[1] = 4;
  // A NaN spreads through any sum it enters, so a clean error word and finite results show that
  // the liquid composition took no part.
  th.run(1, 400.0, 101.325);
  EXPECT_EQ(th.ierr, 0);
  EXPECT_EQ(th.w2, (std::vector<double>{1.0, 1.0}));
}

TEST_F(Props, PropertyFailuresAreCounted) {
  Thermo th({"N2"});
  // The count starts at 4, and every refused run on this object adds one: a negative temperature,
  // a zero pressure, an unknown identifier and, at the end, an unknown method code take it to 8.
  th.ierr = 4;
  th.run(1, -10.0, 101.325);
  EXPECT_EQ(th.ierr, 5);
  th.run(1, 300.0, 0.0);
  EXPECT_EQ(th.ierr, 6);
  th.ids[0] = 0;
  th.run(1, 300.0, 101.325);
  EXPECT_EQ(th.ierr, 7);
  // A gas-only row has no liquid density: a liquid with it fails, a
  // liquid where its fraction is zero does not.
  Thermo gl({"H2O", "CH3"});
  gl.xl = {1.0, 0.5};
  gl.run(-1, 300.0, 101.325);
  EXPECT_EQ(gl.ierr, 1);
  gl.xl = {1.0, 0.0};
  gl.run(-1, 300.0, 101.325);
  EXPECT_EQ(gl.ierr, 1);
  // An unknown method code.
  th.ids[0] = load("N2");
  // The first option word holds the method code; the runs above leave it at -1.
  th.thermo[0] = 7;
  th.run(1, 300.0, 101.325);
  EXPECT_EQ(th.ierr, 8);
}

TEST_F(Props, MethodNames) {
  std::array<hint, 75> thermo;
  thermo.fill(-1);
  struct Case { hint code; const char* name; } cases[] = {
      {16, "IDEAL GAS"}, {18, "IDEAL GAS"}, {24, "IDEAL GAS"}, {15, "IDEAL LIQUID"}, {23, "IDEAL LIQUID (RAOULT)"},
      {17, "IDEAL GAS LESS HEAT OF VAPORIZATION"}, {99, ""}};
  char blank[80];
  std::memset(blank, ' ', 80);
  hint one = 1, ierr = 0, expect = 0;
  for (const auto& c : cases) {
    char method[80];
    // Filling with "x" shows that the host pads the name over the full width, because any
    // character left over would remain in the compared text.
    std::memset(method, 'x', 80);
    QVM_THERMOP("KIN", &one, blank, &c.code, method, thermo.data(), &ierr, 3, 80, 80);
    // The unknown code adds one to the shared error word and gives a blank name. The known codes
    // must leave the word as it is.
    if (c.code == 99) ++expect;
    EXPECT_EQ(ierr, expect) << c.code;
    EXPECT_EQ(field(method, 80), c.name);
  }
}

TEST_F(Props, EveryServiceCanBeMadeToFail) {
  const char* routines[] = {"QVM_VRNINIT", "QVM_COMPLOAD", "QVM_COMPNAME", "QVM_COMPABBR",
                            "QVM_COMPMW",  "QVM_COMPSPGR", "QVM_GETCHONS", "QVM_THERMO", "QVM_THERMOP"};
  hint id = load("N2");
  // Each round arms one routine, calls just that routine and expects exactly one error and one
  // injected failure. Arguments are valid, such as method code 16, so the injected fault is the
  // only cause.
  for (const char* r : routines) {
    refhost::fail_next(r);
    hint ierr = 0, n = 1, one = 1, code = 16;
    char text[80];
    double vals[5];
    std::string rt(r);
    if (rt == "QVM_VRNINIT") QVM_VRNINIT(&ierr);
    if (rt == "QVM_COMPLOAD") QVM_COMPLOAD("N2", &n, &ierr, 2);
    if (rt == "QVM_COMPNAME") QVM_COMPNAME(&n, &id, text, &ierr, 32);
    if (rt == "QVM_COMPABBR") QVM_COMPABBR(&n, &id, text, &ierr, 32);
    if (rt == "QVM_COMPMW") QVM_COMPMW(&n, &id, vals, &ierr);
    if (rt == "QVM_COMPSPGR") QVM_COMPSPGR(&n, &id, vals, &ierr);
    if (rt == "QVM_GETCHONS") QVM_GETCHONS(&n, &id, vals, &ierr);
    if (rt == "QVM_THERMOP") {
      std::array<hint, 75> th{};
      QVM_THERMOP("K", &one, text, &code, text, th.data(), &ierr, 1, 80, 80);
    }
    if (rt == "QVM_THERMO") {
      // The constructor looks up N2 through QVM_COMPLOAD, which does not use up the fault armed
      // for QVM_THERMO; that one is left for run().
      Thermo th({"N2"});
      th.run(1, 300.0, 100.0);
      ierr = th.ierr;
    }
    EXPECT_EQ(ierr, 1) << r;
    EXPECT_EQ(refhost::injected_count(r), 1) << r;
  }
  refhost::clear_faults();
  hint ierr = 0;
  QVM_VRNINIT(&ierr);  // works again
  EXPECT_EQ(ierr, 0);
}

TEST_F(Props, MissingOrCorruptDataFile) {
  namespace fs = std::filesystem;
  // The process number in the name keeps test processes running at the same time out of each
  // other's directory.
  fs::path dir = fs::path(KINRX_BINARY_DIR) / ("props_data_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The data directory is saved before it is changed, because the shipped file is read from it
  // below and it has to be restored at the end.
  std::string keep = refhost::data_dir();
  hint ierr = 0;
  refhost::set_data_dir((dir / "nowhere").string());
  // The reason is told on both of the host's message units.
  const hint lstd = refhost::unit_for_purpose("STD"), lerr = refhost::unit_for_purpose("ERR");
  // Both message units become buffers so that the text can be compared; this is done before the
  // load that writes to them, and the reset follows only after the comparison.
  refhost::unit_attach_buffer(lstd);
  refhost::unit_attach_buffer(lerr);
  QVM_VRNINIT(&ierr);
  const std::string told = "  Component data not loaded: component data file " + (dir / "nowhere").string() +
                           "/components.tsv cannot be opened\n";
  EXPECT_EQ(refhost::unit_buffer(lstd), told);
  EXPECT_EQ(refhost::unit_buffer(lerr), told);
  refhost::unit_reset_all();
  EXPECT_EQ(ierr, 1);
  EXPECT_NE(refhost::props_last_error().find("cannot be opened"), std::string::npos);
  hint id = 0;
  QVM_COMPLOAD("N2", &id, &ierr, 2);
  // After a failed load there are no components to find, so the lookup adds a second error to the
  // first.
  EXPECT_EQ(ierr, 2);

  // The shipped file with one number spoiled, then with one field cut.
  std::ifstream in(keep + "/components.tsv");
  std::string head, row;
  std::getline(in, head);
  std::getline(in, row);
  // The first case needs a first data row with 2.016 between tabs; the 7 skips those five
  // characters and both tabs. The second case drops the last field, and the third repeats the row
  // so that two components share their names.
  struct Case { std::string row; const char* why; } cases[] = {
      {row.substr(0, row.find("\t2.016\t")) + "\t2.0x6\t" + row.substr(row.find("\t2.016\t") + 7), "not a number"},
      {row.substr(0, row.rfind('\t')), "fields"},
      {row + "\n" + row, "names two components"}};
  refhost::set_data_dir(dir.string());
  for (const auto& c : cases) {
    std::ofstream(dir / "components.tsv") << head << "\n" << c.row << "\n";
    ierr = 0;
    QVM_VRNINIT(&ierr);
    EXPECT_EQ(ierr, 1) << c.why;
    EXPECT_NE(refhost::props_last_error().find(c.why), std::string::npos) << refhost::props_last_error();
  }
  std::ofstream(dir / "components.tsv") << head << "\n" << row << "\n";
  ierr = 0;
  QVM_VRNINIT(&ierr);
  EXPECT_EQ(ierr, 0);
  // A file with a single good row is complete in itself, so neither a minimum number of components
  // nor any particular set is required.
  EXPECT_EQ(refhost::component_count(), 1);
  // The host still holds the table with one row at this point. The next test of this fixture loads
  // the full file again in SetUp.
  refhost::set_data_dir(keep);
  fs::remove_all(dir);
}

// ---- the host's own statements ---------------------------------------------

struct Stmt {
  // Only four letters of each word are kept, in upper case and without separators: "Model Build
  // Level" becomes "MODEBUILLEVE" followed by eight blanks. Missing words are blank, and a sixth
  // word is ignored.
  std::string words;  // five 4-character words
  char text[80];
  // a and b are the first and last column of the value, counted from 1.
  hint len, a, b, c = 1, d = 0, line = 12;
  explicit Stmt(const std::string& line_text) {
    std::memset(text, ' ', 80);
    // The text has no terminator, and the line must not be longer than 80 characters.
    std::memcpy(text, line_text.data(), line_text.size());
    len = static_cast<hint>(line_text.size());
    std::size_t eq = line_text.find('=');
    std::string head = line_text.substr(0, eq);
    // eq counts from 0, so the column after the sign is eq + 2: for "TITLE = x" eq is 6, a is 8
    // and b is 9. Without a sign, a = 1 and b = 0 describe an empty value.
    a = eq == std::string::npos ? 1 : static_cast<hint>(eq) + 2;
    b = eq == std::string::npos ? 0 : len;
    std::size_t p = 0;
    for (int k = 0; k < 5; ++k) {
      while (p < head.size() && head[p] == ' ') ++p;
      std::string w;
      while (p < head.size() && head[p] != ' ') w += static_cast<char>(std::toupper(head[p++]));
      w.resize(4, ' ');
      words += w.substr(0, 4);
    }
  }
};

class HostCfg : public ::testing::Test {
 protected:
  static constexpr hint kStd = 71, kErr = 72;
  std::array<hint, 100> genopt{};
  std::array<hint, 75> thermo{};
  hint v1 = 0, v2 = 0;
  void SetUp() override {
    refhost::unit_attach_buffer(kStd);
    refhost::unit_attach_buffer(kErr);
    hint n = 100;
    // Values other than zero beforehand let the test see that QVM_GENINIT clears all 100 options.
    genopt.fill(5);
    char title[40], fmt[8];
    QVM_GENINIT(title, fmt, genopt.data(), &n, 40, 8);
    thermo.fill(-1);
  }
  // A hook may refer to local variables of the test that set it, so it must not stay installed
  // once that test has ended.
  void TearDown() override {
    refhost::set_gencfg_hook({});
    refhost::set_thermcfg_hook({});
    refhost::clear_faults();
  }
  // Both handlers, as the configuration reader offers a statement.
  std::pair<bool, bool> offer(const std::string& line, hint& nerr) {
    // Both handlers see every statement, even one that the first has already taken, and both add
    // to the same nerr. The result tells whether the general handler accepted it, then whether the
    // thermodynamic one did.
    Stmt s(line);
    hint acc_g = 0, acc_t = 0, lcfg = 4, lstd = kStd, lerr = kErr;
    char title[40], fmt[8], work[80];
    QVM_GENCFG("TEST", &lcfg, &acc_g, s.text, &s.len, &s.line, &s.c, &s.d, &s.a, &s.b, s.words.data(), title, fmt,
               genopt.data(), &lstd, &lerr, &nerr, 4, 80, 4, 40, 8);
    // This handler takes the first three words as separate arguments, hence the offsets of 4 and 8
    // characters.
    QVM_THERMCFG("TEST", &acc_t, s.text, &s.len, &s.line, &s.c, &s.d, &s.a, &s.b, s.words.data(), s.words.data() + 4,
                 s.words.data() + 8, thermo.data(), &v1, &v2, work, &lstd, &lerr, &nerr, 4, 80, 4, 4, 4, 80);
    return {kinrx::ftest(acc_g), kinrx::ftest(acc_t)};
  }
};

TEST_F(HostCfg, GeneralOptionsAndBuildLevel) {
  EXPECT_EQ(genopt, (std::array<hint, 100>{}));
  hint nerr = 0;
  struct Case { const char* line; hint level; } cases[] = {
      {"MODEL BUILD LEVEL = 3", 3}, {"MODEL BUILD LEVEL = all", 0}, {"Model Build Level = COUNTONLY", 1},
      {"MODEL BUILD LEVEL = 4", 4}};
  for (const auto& c : cases) {
    EXPECT_EQ(offer(c.line, nerr), std::make_pair(true, false)) << c.line;
    EXPECT_EQ(genopt[0], c.level) << c.line;
  }
  EXPECT_EQ(nerr, 0);
  // Accepting a statement and finding it valid are separate: the handler takes the line as its
  // own, counts an error and keeps the old level. The message goes to both units, with the line
  // number 12 that Stmt supplies.
  EXPECT_EQ(offer("MODEL BUILD LEVEL = SOME", nerr), std::make_pair(true, false));
  EXPECT_EQ(nerr, 1);
  EXPECT_EQ(genopt[0], 4);  // unchanged
  EXPECT_NE(refhost::unit_buffer(kStd).find("Invalid model build level \"SOME\""), std::string::npos);
  EXPECT_NE(refhost::unit_buffer(kErr).find("line 12 of \"TEST\""), std::string::npos);
}

TEST_F(HostCfg, ThermodynamicStatements) {
  hint nerr = 0;
  EXPECT_EQ(offer("THERMODYNAMIC METHOD = Ideal Gas", nerr), std::make_pair(false, true));
  EXPECT_EQ(thermo[0], 1);
  EXPECT_EQ(offer("THERMO COMPONENT RANGE = 2, 5", nerr), std::make_pair(false, true));
  EXPECT_EQ(std::make_pair(v1, v2), std::make_pair(hint{2}, hint{5}));
  EXPECT_EQ(nerr, 0);
  // The statements are recognised but their values are not usable: an unknown method, a reversed
  // range, and one or three numbers where two are needed. Each is accepted, counts one error and
  // leaves the range 2 to 5 in place.
  for (const char* bad : {"THERMODYNAMIC METHOD = PENG-ROBINSON", "THERMO COMPONENT RANGE = 5, 2",
                          "THERMO COMPONENT RANGE = 3", "THERMO COMPONENT RANGE = 1, 2, 3"}) {
    hint before = nerr;
    EXPECT_EQ(offer(bad, nerr), std::make_pair(false, true)) << bad;
    EXPECT_EQ(nerr, before + 1) << bad;
  }
  EXPECT_EQ(std::make_pair(v1, v2), std::make_pair(hint{2}, hint{5}));
}

// Neither handler takes a statement of the configuration reader, of the
// kinetic statements or a stray one; a test hook can make them accept.
TEST_F(HostCfg, LibraryStatementsAreNeverTaken) {
  // Several lines come close to the host's own once words are cut to four letters. "THERMO METHOD
  // RANGE" and "THERMODYNAMIC METHOD" both begin with THER and METH, so only the third word
  // separates them.
  const char* lines[] = {"TITLE = Kinetic Model", "REACTOR CLASS = 51", "TEMPERATURE (K) = 500",
                         "COMPOSITION (MFRAC) = 1, 2", "MODEL TYPE = PLUG", "REPORT FORMAT = 1",
                         "MECHANISM MODEL = abc", "RATE CONSTANT UNITS = kmol", "THERMAL CONDUCTIVITY = 1",
                         "THERMO METHOD RANGE = 1", "END", "KINETIC PARAMETER SOURCE = CFG"};
  hint nerr = 0;
  for (const char* l : lines) EXPECT_EQ(offer(l, nerr), std::make_pair(false, false)) << l;
  EXPECT_EQ(nerr, 0);
  EXPECT_EQ(refhost::unit_buffer(kStd), "");

  std::vector<std::string> seen;
  // The hook receives the shortened words and the value without outer blanks. It is asked about
  // statements it then refuses too, which is why "TITL|x" is in the list.
  refhost::set_gencfg_hook([&](const refhost::HostStatement& s) {
    seen.push_back(s.words[0] + "|" + s.value);
    return s.words[0] == "HOST";
  });
  refhost::set_thermcfg_hook([](const refhost::HostStatement& s) { return s.words[1] == "PROP"; });
  EXPECT_EQ(offer("HOST OPTION = yes ", nerr), std::make_pair(true, false));
  EXPECT_EQ(offer("HOST PROPERTY = 1", nerr), std::make_pair(true, true));
  EXPECT_EQ(offer("TITLE = x", nerr), std::make_pair(false, false));
  EXPECT_EQ(seen, (std::vector<std::string>{"HOST|yes", "HOST|1", "TITL|x"}));

  // Each handler has its own armed fault. A failing handler counts an error but does not accept,
  // so even a statement the general handler would normally take comes back as not taken, with two
  // errors in all.
  refhost::fail_next("QVM_GENCFG");
  refhost::fail_next("QVM_THERMCFG");
  EXPECT_EQ(offer("MODEL BUILD LEVEL = ALL", nerr), std::make_pair(false, false));
  EXPECT_EQ(nerr, 2);
}

}  // namespace
