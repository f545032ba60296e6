// The configuration pass frame: entry presets, statement recognition,
// fallbacks, the invalid-keywords box and the end of the file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/shared_state.h"
#include "config/reader.h"
#include "refhost/faults.h"
#include "refhost/hostcfg.h"
#include "refhost/units.h"
#include "support/cfgpass.h"

using namespace kinrx;
using kinrx_test::CfgPass;
using kinrx_test::count_of;

namespace {

// The text comes without its trailing blanks, so a blank-padded field can be compared with a plain
// literal.
std::string trimmed(const FStr& f) { return std::string(ftrim(f.p, f.len)); }

}  // namespace

// A file with no statements is a complete, error-free pass, whether it has no lines at all or only
// blank and comment lines. The reader state is shared between passes, so the flag is checked right
// after each run, before another pass can change it.
TEST(Frame, EmptyFileReachesEndOfRead) {
  CfgPass p;
  p.cfg("");
  ASSERT_EQ(p.run(1), 0) << p.out();
  EXPECT_TRUE(reader().end_of_read);
  CfgPass q;
  q.cfg("\n! nothing but a comment\n\n");
  ASSERT_EQ(q.run(1), 0) << q.out();
  EXPECT_TRUE(reader().end_of_read);
}

TEST(Frame, EntryValues) {
  // A pass with one error stops before the end-of-read processing, so the
  // arrays hold exactly what the entry set.
  CfgPass p;
  p.cfg("NOT A STATEMENT\n");
  // Every byte of the host's arrays is 0x5A before the pass, so a word the entry leaves alone
  // reads 0x5A5A5A5A5A5A5A5A and cannot be mistaken for a preset.
  p.host().fill(0x5A);
  ASSERT_EQ(p.run(1), 1) << p.out();
  EXPECT_FALSE(reader().end_of_read);
  auto& v = p.v();
  // word -> entry value of the configuration options
  const std::pair<int, fint> cfgopt[] = {{1, 5},    {2, 21},   {4, 41},  {5, 51},  {6, 61},  {7, 1},    {8, 1},
                                         {9, 20},   {10, 2},   {11, 0},  {12, 0},  {13, 0},  {14, -1},  {15, 0},
                                         {16, 161}, {17, 0},   {18, 1},  {19, 195}, {20, 201}, {21, 1}, {22, 0},
                                         {23, 0},   {24, 0},   {25, -1}, {26, 261}, {28, 1}, {29, 291}, {32, 321}};
  for (auto [w, val] : cfgopt) EXPECT_EQ(v.CFGOPT(w), val) << "CFGOPT word " << w;
  // These presets depend on the slot: this pass runs with slot 1, while a pass with slot 0 leaves
  // all fifteen words as the host had them.
  const std::pair<int, fint> kinopt[] = {{1, 1}, {2, 20}, {3, 0}, {4, 0},   {5, 0},   {6, 0},   {7, 73},
                                         {8, 73}, {9, 1}, {10, 73}, {12, 2}, {13, 131}, {14, 264}, {15, 321}};
  for (auto [w, val] : kinopt) EXPECT_EQ(v.KINOPT(w), val) << "KINOPT word " << w;
  // Words the entry does not set keep the host's value.
  const fint pattern = 0x5A5A5A5A5A5A5A5A;
  for (int w : {3, 27, 30, 31, 33, 40}) EXPECT_EQ(v.CFGOPT(w), pattern) << "CFGOPT word " << w;
  EXPECT_EQ(v.KINOPT(11), pattern);
  EXPECT_EQ(v.THERMO(1), -1);
  EXPECT_EQ(v.THERMO(2), 2);
  EXPECT_EQ(v.THERMO(75), -1);
  EXPECT_EQ(v.GENOPT(6), 0);
  EXPECT_EQ(v.FEEDSPEC(1), -9999.0);
  EXPECT_EQ(v.FEEDSPEC(6), -9999.0);
  EXPECT_EQ(v.RCTPAR(5), 1000.0);
  EXPECT_EQ(*v.NSPL, 4);
  EXPECT_EQ(v.SPLLOC(3), 0.55);
  EXPECT_EQ(v.SPLORD(20), 3);
  EXPECT_EQ(v.INTPLOC(1), -1.0);
  EXPECT_EQ(v.KEQCOF(2, 900), 1000.0);
  EXPECT_EQ(v.KEQCOFE(4), 1.0e9);
  EXPECT_EQ(v.KEQMUL(1), 100.0);
  EXPECT_EQ(v.USRCLS(1, 0), 0);
  EXPECT_EQ(v.USRCLS(10, 40), 0);
  EXPECT_EQ(trimmed(v.TITLE), "Kinetic Model");
  // EPSPOW and KINSTAMP are not reached through the host's argument view; the entry sets them in
  // shared state as well as filling the arrays.
  EXPECT_EQ(EPSPOW, 1.0e-4);
  EXPECT_EQ(KINSTAMP[0], KINSTAMP_1);
  EXPECT_EQ(KINSTAMP[1], KINSTAMP_2);
  EXPECT_EQ(v.UNITCNV(5, 1), 1.0);
  EXPECT_EQ(v.UNITCNV(5, 2), 0.0);
  // The presets reach far into the arrays, for example KEQCOF(2, 900) and USRCLS(10, 40). Intact
  // guard words show that filling them wrote nothing outside.
  EXPECT_TRUE(p.host().guards_intact());
}

// With slot 0 the entry must not touch the kinetic options or the reaction arrays sampled here, so
// what the host had in them survives the pass. The same input with slot 1 presets KINOPT and
// USRCLS.
TEST(Frame, SlotZeroKeepsTheKineticOptions) {
  CfgPass p;
  p.cfg("NOT A STATEMENT\n");
  p.host().fill(0x11);
  ASSERT_EQ(p.run(0), 1);
  const fint pattern = 0x1111111111111111;
  for (fint w = 1; w <= 15; ++w) EXPECT_EQ(p.v().KINOPT(w), pattern) << "KINOPT word " << w;
  EXPECT_EQ(*p.v().NRXN, pattern);
  EXPECT_EQ(p.v().USRCLS(1, 0), pattern);
  double d;
  // RXNLNA holds doubles, so the expected value is made from the same eight 0x11 bytes. That bit
  // pattern is a finite number, not a NaN, so comparing by value works.
  std::memcpy(&d, &pattern, sizeof d);
  EXPECT_EQ(p.v().RXNLNA(1), d);
}

// The bad statement makes the pass fail with one error, yet the names derived from "ABC" are in
// place: the reconfiguration name with an n appended and the file name with .cfg appended.
TEST(Frame, NamesFollowTheConfigurationName) {
  CfgPass p("ABC");
  p.cfg("NO SUCH STATEMENT = 1\n");
  EXPECT_EQ(p.run(), 1);
  EXPECT_EQ(trimmed(p.v().RCFGNAME), "ABCn");
  EXPECT_EQ(std::string(ftrim(reader().cfgfile, 40)), "ABC.cfg");
  EXPECT_NE(p.out().find("  Reading \"ABC\" configuration file."), std::string::npos) << p.out();
}

TEST(Frame, ReconfigurationNameIsCutToItsField) {
  CfgPass p("ABCDEFGH");
  // The length must be set before the run, since it is handed over with the call. Eight characters
  // and the appended n do not fit in four, so "ABCD" remains and the n is lost too.
  p.host().rcfgname_len = 4;
  p.cfg("");
  ASSERT_EQ(p.run(), 0);
  EXPECT_EQ(std::string(p.v().RCFGNAME.p, 4), "ABCD");
  EXPECT_TRUE(p.host().guards_intact());
}

TEST(Frame, MissingFileGivesTheOpeningBoxOnBothUnits) {
  // No configuration text is given here, so the open fails. The error counts once although its box
  // goes to both units, and the message about reading never appears.
  CfgPass p("NOFILE");
  EXPECT_EQ(p.run(), 1);
  for (const std::string* u : {&p.out(), &p.err()}) {
    EXPECT_EQ(count_of(*u, "  Opening \"NOFILE\" configuration file."), 1) << *u;
    EXPECT_EQ(count_of(*u, "Reading"), 0);
    EXPECT_EQ(count_of(*u, "ERROR"), 1);
  }
  EXPECT_FALSE(reader().end_of_read);
}

TEST(Frame, UnknownStatementsGiveTheInvalidKeywordsBox) {
  const char* lines[] = {"NO SUCH STATEMENT = 1", "REACTOR NONSENSE = 3"};
  for (const char* line : lines) {
    CfgPass p;
    p.cfg(std::string("! comment\n\n") + line + "\n");
    // The pause count runs on from earlier passes, so only its increase by one is checked.
    const auto pauses = refhost::pause_count();
    EXPECT_EQ(p.run(), 1) << line;
    EXPECT_EQ(refhost::pause_count(), pauses + 1);
    EXPECT_FALSE(reader().end_of_read);
    EXPECT_NE(p.out().find("  Invalid keywords identified on line      3"), std::string::npos) << p.out();
    EXPECT_NE(p.out().find(std::string("  in field \"") + line + "\""), std::string::npos) << p.out();
    EXPECT_NE(p.err().find("  Check the QVM manual for valid keywords."), std::string::npos);
  }
}

// A rejected statement does not end the reading: the second bad line is still read, reported under
// its own number and added to the count.
TEST(Frame, ErrorsAreCountedAndReadingGoesOn) {
  CfgPass p;
  p.cfg("BAD ONE\nBAD TWO\n");
  EXPECT_EQ(p.run(), 2);
  EXPECT_NE(p.out().find("line      1"), std::string::npos);
  EXPECT_NE(p.out().find("line      2"), std::string::npos);
}

TEST(Frame, FileIsClosedSoTheNextPassCanOpenIt) {
  CfgPass p;
  p.cfg("");
  ASSERT_EQ(p.run(), 0);
  ASSERT_EQ(p.run(), 0);
  refhost::FaultGuard g;
  // The failure is armed only after two clean passes, so it hits the close of the third. A close
  // that fails counts as one error even though the file itself had none.
  refhost::fail_next("QVM_CLOSE");
  EXPECT_EQ(p.run(), 1);
  EXPECT_NE(p.out().find("  Closing \"T\" configuration file."), std::string::npos) << p.out();
}

TEST(Frame, PropertyLibraryFailureEndsThePassSilently) {
  CfgPass p;
  // This statement would give an invalid-keywords box if it were reached. The empty output
  // therefore shows that the pass ended before reporting on it, with the nonzero count as the only
  // sign of failure.
  p.cfg("BAD\n");
  refhost::FaultGuard g;
  refhost::fail_next("QVM_VRNINIT");
  EXPECT_NE(p.run(), 0);
  EXPECT_EQ(p.out(), "");
}

namespace {

struct HookLog {
  std::vector<std::string> calls;
};

}  // namespace

TEST(Frame, FallbacksAreOfferedInOrderAndTheFirstThatAcceptsEndsTheStep) {
  struct Case {
    bool gen, therm;
    std::vector<std::string> calls;
    fint nerr;
  };
  // If GEN accepts, THERM is not asked; if GEN refuses, THERM decides. Only when both refuse does
  // the statement become an error, with one box on the output unit.
  const Case cases[] = {
      {true, true, {"GEN"}, 0},
      {false, true, {"GEN", "THERM"}, 0},
      {false, false, {"GEN", "THERM"}, 1},
  };
  for (const Case& c : cases) {
    HookLog log;
    refhost::set_gencfg_hook([&](const refhost::HostStatement& s) {
      log.calls.push_back("GEN");
      // The hook sees the first word of XYZZY cut to four characters.
      EXPECT_EQ(s.words[0], "XYZZ");
      return c.gen;
    });
    refhost::set_thermcfg_hook([&](const refhost::HostStatement&) {
      log.calls.push_back("THERM");
      return c.therm;
    });
    CfgPass p;
    p.cfg("XYZZY PLUGH = 1\n");
    EXPECT_EQ(p.run(), c.nerr);
    EXPECT_EQ(log.calls, c.calls);
    EXPECT_EQ(count_of(p.out(), "Invalid keywords"), static_cast<int>(c.nerr));
    // The hooks capture log and c by reference and stay installed globally, so they must be
    // removed before this iteration's variables go away. The checks above are EXPECTs, which do
    // not return early and skip this.
    refhost::set_gencfg_hook({});
    refhost::set_thermcfg_hook({});
  }
}

TEST(Frame, ThermodynamicWordsAreCopiedOnlyWhenPositive) {
  {
    CfgPass p;
    p.cfg("THERMO COMPONENT RANGE = 3, 5\nTHERMODYNAMIC METHOD = IDEAL\n");
    ASSERT_EQ(p.run(), 0) << p.out();
    EXPECT_EQ(p.v().THERMO(13), 3);
    EXPECT_EQ(p.v().THERMO(14), 5);
  }
  {
    CfgPass p;
    p.cfg("THERMODYNAMIC METHOD = IDEAL\n");
    ASSERT_EQ(p.run(), 0) << p.out();
    // Without a range statement both words still hold -1 after a complete pass; in the block above
    // the range 3, 5 replaced them.
    EXPECT_EQ(p.v().THERMO(13), -1);
    EXPECT_EQ(p.v().THERMO(14), -1);
  }
}

TEST(Frame, ReferenceTemperatureAndKineticTemperatureUnitFollowTheHost) {
  struct Case {
    const char* set;
    double tkref;
    const char* kin_t;
  };
  // The reference is the ice point on the host's temperature scale: 273.15 in kelvin, 32 in
  // Fahrenheit. The kinetic temperature unit is the absolute one that goes with it, K or R.
  const Case cases[] = {{"SI", 273.15, "K"}, {"ENGLISH", 32.0, "R"}, {"REFERENCE", 273.15, "K"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(refhost::set_unit_set(c.set));
    CfgPass p;
    p.cfg("");
    ASSERT_EQ(p.run(), 0);
    EXPECT_NEAR(*p.v().TKREF, c.tkref, 1e-9) << c.set;
    EXPECT_EQ(p.v().KINUNIT(3), refhost::unit_index(c.kin_t)) << c.set;
    EXPECT_EQ(refhost::unit_class(p.v().KINUNIT(1)), refhost::UC_PRESSURE);
    EXPECT_EQ(refhost::unit_class(p.v().KINUNIT(4)), refhost::UC_TIME);
  }
  // The unit set is global and the loop leaves it at REFERENCE, so SI is restored before the
  // Celsius case and for later tests.
  refhost::set_unit_set("SI");
  // A host on the Celsius scale states kinetic temperatures in kelvin.
  ASSERT_TRUE(refhost::set_host_unit(refhost::UC_TEMPERATURE, "C"));
  CfgPass p;
  p.cfg("");
  ASSERT_EQ(p.run(), 0);
  // The override is dropped before the values are checked, because they are already in the host's
  // arrays and other tests must not inherit the Celsius scale. On that scale the ice point is 0.
  refhost::clear_host_units();
  EXPECT_NEAR(*p.v().TKREF, 0.0, 1e-12);
  EXPECT_EQ(p.v().KINUNIT(3), refhost::unit_index("K"));
}
