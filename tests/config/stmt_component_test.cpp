// Component, feed and output statements and the mechanism model statement,
// read through whole configuration passes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/shared_state.h"
#include "config/reader.h"
#include "config/stmt_test_util.h"
#include "host/host.h"
#include "refhost/faults.h"
#include "refhost/files.h"
#include "refhost/unittab.h"

using namespace kinrx;
using kinrx_test::CfgPass;
using kinrx_test::count_of;
using stmt_test::first_box;
using stmt_test::first_box_line;

namespace {

// Looks a component up in the host and returns its id, so tests compare against the host's own
// numbering instead of fixed ids. A failed lookup is reported with EXPECT because gtest's ASSERT
// macros need a void function; the test then goes on with whatever id holds, 0 if the host left it
// alone.
fint comp_id(const std::string& name) {
  fint id = 0, ierr = 0;
  QVM_COMPLOAD(name.data(), &id, &ierr, name.size());
  EXPECT_EQ(ierr, 0) << name;
  return id;
}

// Works like comp_id but for unit names. The index is asked for at run time so that the expected
// values do not depend on the order of the host's unit table.
fint unit_index(const std::string& name) {
  fint idx = 0, ierr = 0;
  QVM_EUCINDEX(name.data(), &idx, &ierr, name.size());
  EXPECT_EQ(ierr, 0) << name;
  return idx;
}

// Host text fields have a fixed width and are trimmed before comparison, so the caller must pass
// the declared length and not rely on a terminator.
std::string field(const char* p, std::size_t n) { return std::string(ftrim(p, n)); }

// Each test file ends with a statement that no handler takes, so that the
// pass stops before the end-of-read processing and counts only what the
// statements found.
constexpr const char* kStop = "ZZZZ STOP = 1\n";

// Use this together with run(). Tests that need reading to go past the last statement, or that
// count every error themselves, call p.cfg directly.
void stmts(CfgPass& p, const std::string& text) { p.cfg(text + kStop); }

// Returns the errors of the tested statements alone by taking off the one that the closing
// statement adds. A list with one bad name makes the pass return 2 and this return 1. The check
// for the quoted closing statement matters: if reading stopped early, subtracting 1 would hide a
// real error.
int run(CfgPass& p, fint imech = 1) {
  const auto n = p.run(imech);
  EXPECT_NE(p.out().find("\"ZZZZ STOP = 1\""), std::string::npos) << p.out();
  return static_cast<int>(n) - 1;
}

// The first line of the first box other than the closing statement's.
std::string box1(const std::string& out) {
  // In an error-free case the first box belongs to the closing statement and quotes it on its
  // second line, so it is turned into an empty string. The size test guards b[1] for boxes of one
  // line.
  const auto b = first_box(out);
  if (b.empty() || (b.size() > 1 && b[1].find("ZZZZ") != std::string::npos)) return "";
  return b[0];
}

const char* kComps = "REACTION COMPONENTS = CH4, H2O, CO, H2\n";
// A complete mechanism file: four components with H2 last, one kinetic option and a single
// reaction. The tests rely on these counts, KDIMS(1) = 4 and one reaction, so a change here has to
// be followed there.
const char* kMch =
    "REACTION COMPONENTS = CH4, H2O, CO, H2\n"
    "PSEUDO STEADY STATE = YES\n"
    "REACTION MECHANISM\n"
    "CH4 + H2O => CO + 3*H2\n"
    "END\n";

}  // namespace

// A leading * gives word 1 the value 2, while + and no prefix give 1; word 8 is 1 only for a name
// without a prefix. The prefix is dropped from the stored name, and full names such as METHANE are
// replaced by the host's abbreviation, here CH4.
TEST(ComponentStatements, PrefixesAndHostAbbreviations) {
  CfgPass p;
  stmts(p, "REACTION COMPONENTS = *OH, +N2, METHANE, WATER\n");
  ASSERT_EQ(run(p), 0) << p.out();
  auto& v = p.v();
  ASSERT_EQ(v.KDIMS(1), 4);
  // name -> COMPTAB words 1 and 8
  const struct { const char* abbr; fint w1, w8; } want[] = {{"OH", 2, 0}, {"N2", 1, 0}, {"CH4", 1, 1}, {"H2O", 1, 1}};
  // The shared arrays count from 1 and the table of expected rows from 0, hence the i - 1.
  for (fint i = 1; i <= 4; ++i) {
    const auto& w = want[i - 1];
    EXPECT_EQ(field(v.COMPNAM(i), v.COMPNAM.len), w.abbr) << i;
    EXPECT_EQ(v.KCOMPID(i), comp_id(w.abbr)) << i;
    EXPECT_EQ(v.COMPTAB(1, i), w.w1) << i;
    EXPECT_EQ(v.COMPTAB(8, i), w.w8) << i;
  }
  // Only the two names without a prefix are counted and listed, in statement order. CH4 is the
  // third component but the first entry of PLAINIDS.
  EXPECT_EQ(v.KDIMS(6), 2);
  EXPECT_EQ(v.PLAINIDS(1), comp_id("CH4"));
  EXPECT_EQ(v.PLAINIDS(2), comp_id("H2O"));
  EXPECT_EQ(v.SPCPOS(1), 4);
}

// Duplicates are found after the host has resolved the names, so METHANE clashes with CH4 and the
// box shows the abbreviation. The expected counts exclude the closing statement.
TEST(ComponentStatements, ListErrors) {
  struct Case {
    const char* cfg;
    int nerr;
    const char* box;
  } const cases[] = {
      // The same host component under its name and its abbreviation.
      {"REACTION COMPONENTS = CH4, H2O, METHANE\n", 1, "  Component \"CH4\" specified more than once "},
      // The host's atom counts and abbreviations count the unknown one too.
      {"REACTION COMPONENTS = CH4, UNOBTAINIUM\n", 3, "  Invalid component name \"UNOBTAINIUM\" specified."},
      {"INTERPOLATED COMPONENTS = CH4, METHANE\n", 1, "  Component \"CH4\" specified more than once "},
      {"INTERPOLATED COMPONENTS = XX\n", 1, "  Invalid component name \"XX\" specified."},
      // No duplicate search for the report-profile components.
      {"REPORT PROFILE COMPONENTS = CH4, METHANE\n", 0, ""},
      {"REPORT PROFILE COMPONENTS = H2, XX\n", 1, "  Invalid component name \"XX\" specified."},
  };
  for (const Case& c : cases) {
    // Each case gets its own pass object, so lists filled by one case cannot cause duplicates in
    // the next.
    CfgPass p;
    stmts(p, c.cfg);
    EXPECT_EQ(run(p), c.nerr) << c.cfg << p.out();
    EXPECT_EQ(box1(p.out()), c.box) << c.cfg;
  }
  CfgPass p;
  stmts(p, "REACTION COMPONENTS = CH4, H2O, METHANE\n");
  run(p);
  // The box gives positions in the list: CH4 is first and METHANE third. Using at() makes a
  // missing line throw instead of reading past the end of the vector.
  EXPECT_EQ(first_box(p.out()).at(1), "  as components  1 and  3.");
}

TEST(ComponentStatements, InterpolatedAndProfileLists) {
  CfgPass p;
  stmts(p, "INTERPOLATED COMPONENTS = CH4, H2O,\n  CO\nREPORT PROFILE COMPONENTS = H2\n");
  ASSERT_EQ(run(p), 0) << p.out();
  auto& v = p.v();
  ASSERT_EQ(v.NINTC(1), 3);
  EXPECT_EQ(v.INTCID(1), comp_id("CH4"));
  EXPECT_EQ(v.INTCID(3), comp_id("CO"));
  EXPECT_EQ(field(v.INTCNAM(2), v.INTCNAM.len), "H2O");
  ASSERT_EQ(v.NINTC(2), 1);
  EXPECT_EQ(v.PROFCID(1), comp_id("H2"));
}

TEST(FeedStatements, UnitsAndConversions) {
  // SI host: K, kPa, kmol/h.  Temperatures and pressures are converted at
  // once (hand-calculated values); the flow rate is stored as given.
  struct Case {
    const char* cfg;
    // Index into FEEDSPEC: 1 is the flow rate, 2 the temperature and 3 the pressure.
    int word;
    double want;
    // A temperature or pressure unit of the wrong class counts two errors and leaves the number as
    // given, while an unknown temperature unit counts one and leaves -9999 in the word. A bad flow
    // unit of either kind counts one, and the number is still stored.
    int nerr;
    const char* box;
  } const cases[] = {
      {"FLOW RATE = 100\n", 1, 100.0, 0, ""},
      {"FLOW RATE (lb/h) = 7.5\n", 1, 7.5, 0, ""},
      {"FLOW RATE (m3/h) = 2\n", 1, 2.0, 0, ""},
      {"FLOW RATE (K) = 5\n", 1, 5.0, 1, "  Invalid flow rate units on line      1"},
      {"FLOW RATE (furlong) = 5\n", 1, 5.0, 1, "  Invalid flow rate units on line      1"},
      {"TEMPERATURE = 300\n", 2, 300.0, 0, ""},
      {"TEMPERATURE (C) = 100\n", 2, 373.15, 0, ""},
      {"TEMPERATURE (F) = 212\n", 2, 373.15, 0, ""},
      {"TEMPERATURE (R) = 540\n", 2, 300.0, 0, ""},
      {"\nTEMPERATURE (kPa) = 1\n", 2, 1.0, 2, "  Invalid temperature units on line      2"},
      {"TEMPERATURE (xyz) = 1\n", 2, -9999.0, 1, "  Invalid temperature units on line      1"},
      {"PRESSURE = 250\n", 3, 250.0, 0, ""},
      {"PRESSURE (bar) = 2\n", 3, 200.0, 0, ""},
      {"PRESSURE (psia) = 14.6959487755\n", 3, 101.325, 0, ""},
      {"PRESSURE (m) = 2\n", 3, 2.0, 2, "  Invalid pressure units on line      1"},
  };
  for (const Case& c : cases) {
    CfgPass p;
    stmts(p, c.cfg);
    EXPECT_EQ(run(p), c.nerr) << c.cfg << p.out();
    // The tolerance is relative, about 3.7e-7 for 373.15. The absolute value keeps it positive for
    // the expected -9999.
    EXPECT_NEAR(p.v().FEEDSPEC(c.word), c.want, 1e-9 * std::abs(c.want)) << c.cfg;
    EXPECT_EQ(box1(p.out()), c.box) << c.cfg;
  }
}

// Because the flow rate is stored unconverted, its unit has to be kept in the reader for later
// use. A statement without a unit records kmol/h, not 0.
TEST(FeedStatements, FlowUnitOfTheReader) {
  const struct { const char* cfg; const char* unit; } cases[] = {
      {"FLOW RATE = 1\n", "kmol/h"}, {"FLOW RATE (lb/h) = 1\n", "lb/h"}, {"FLOW RATE (CFM) = 1\n", "CFM"}};
  for (const auto& c : cases) {
    CfgPass p;
    stmts(p, c.cfg);
    ASSERT_EQ(run(p), 0) << p.out();
    EXPECT_EQ(reader().flowunit, unit_index(c.unit)) << c.cfg;
  }
}

// Bases 1 to 6 alternate between fraction and percent for mole, weight and volume, and 7 to 9 are
// molar, mass and volume flows. The unit words are matched without regard to case.
TEST(FeedStatements, CompositionBases) {
  struct Case {
    const char* stmt;
    fint basis;       // COMPBAS after the statement
    int flow;         // COMPUNIT word set (-1 none)
    const char* unit;
    int nerr;
  } const cases[] = {
      {"COMPOSITION = 0.5, 0.3, 0.1, 0.1\n", 1, -1, "", 0},
      {"COMPOSITION (MFRAC) = 0.5, 0.3, 0.1, 0.1\n", 1, -1, "", 0},
      {"COMPOSITION (mfrac) = 0.5, 0.3, 0.1, 0.1\n", 1, -1, "", 0},
      {"COMPOSITION (Molpct) = 50, 30, 10, 10\n", 2, -1, "", 0},
      {"COMPOSITION (WFRAC) = 0.5, 0.3, 0.1, 0.1\n", 3, -1, "", 0},
      {"COMPOSITION (WTPCT) = 50, 30, 10, 10\n", 4, -1, "", 0},
      {"COMPOSITION (vfrac) = 0.5, 0.3, 0.1, 0.1\n", 5, -1, "", 0},
      {"COMPOSITION (VOLPCT) = 50, 30, 10, 10\n", 6, -1, "", 0},
      {"COMPOSITION (kmol/h) = 5, 3, 1, 1\n", 7, 0, "kmol/h", 0},
      {"COMPOSITION (LB/H) = 5, 3, 1, 1\n", 8, 1, "lb/h", 0},
      {"COMPOSITION (m3/h) = 5, 3, 1, 1\n", 9, 2, "m3/h", 0},
      // A unit the host knows of another class, a percent sign, a word.
      {"COMPOSITION (K) = 5, 3, 1, 1\n", 0, -1, "", 1},
      {"COMPOSITION (%) = 5, 3, 1, 1\n", 0, -1, "", 1},
      {"COMPOSITION (MOLES) = 5, 3, 1, 1\n", 0, -1, "", 1},
  };
  for (const Case& c : cases) {
    CfgPass p;
    stmts(p, std::string(kComps) + c.stmt);
    EXPECT_EQ(run(p), c.nerr) << c.stmt << p.out();
    const Reader& r = reader();
    EXPECT_EQ(r.compbas, c.basis) << c.stmt;
    // At most one of the three unit words is set, and the other two must stay 0. A flow of -1
    // matches no k, so then all three are expected to be 0.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(r.compunit[k], k == c.flow ? unit_index(c.unit) : 0) << c.stmt << k;
    // The first value is kept as written, without normalizing or dividing percentages by 100. Flow
    // bases and refused units use the lists that start with 5, even bases those with 50, and the
    // remaining odd ones those with 0.5. Basis 4, for example, expects 50.
    EXPECT_EQ(p.v().FEEDSPEC(6), c.basis >= 7 || c.basis == 0 ? 5.0 : (c.basis % 2 == 0 ? 50.0 : 0.5)) << c.stmt;
    if (c.nerr) {
      EXPECT_EQ(box1(p.out()), "  Invalid COMPOSITION UNITS specified on line      2") << c.stmt;
    }
  }
  // A bad unit keeps the basis of an earlier statement.
  CfgPass p;
  // The first statement sets basis 4 and the second is refused, so a result of 4 shows that the
  // refusal did not reset it to 0.
  stmts(p, std::string(kComps) + "COMPOSITION (WTPCT) = 1\nCOMPOSITION (%) = 1\n");
  EXPECT_EQ(run(p), 1);
  EXPECT_EQ(reader().compbas, 4);
  EXPECT_EQ(first_box(p.out()).at(3), "  Valid units are WTPCT, WFRAC, VOLPCT, VFRAC,");
}

TEST(FeedStatements, CompositionListLengths) {
  // Fewer values than components: the rest keeps what the host held.
  {
    CfgPass p;
    stmts(p, std::string(kComps) + "COMPOSITION = 0.25, 0.75\n");
    // Component i has its composition in FEEDSPEC(5 + i), so words 8 and 9 belong to CO and H2.
    // The markers are set before the pass to show that a list of two values does not clear them.
    p.v().FEEDSPEC(8) = 42.0;
    p.v().FEEDSPEC(9) = 43.0;
    ASSERT_EQ(run(p), 0) << p.out();
    EXPECT_EQ(p.v().FEEDSPEC(6), 0.25);
    EXPECT_EQ(p.v().FEEDSPEC(7), 0.75);
    EXPECT_EQ(p.v().FEEDSPEC(8), 42.0);
    EXPECT_EQ(p.v().FEEDSPEC(9), 43.0);
  }
  // More values than components, or a composition before the components:
  // a warning that counts nothing; the words past the components keep
  // their values.
  const struct { const char* cfg; fint k; int line; } longer[] = {
      {"REACTION COMPONENTS = CH4, H2O\nCOMPOSITION = 0.1, 0.2,\n 0.7\n", 2, 3},
      {"COMPOSITION = 0.5, 0.5\n", 0, 1},
  };
  for (const auto& c : longer) {
    CfgPass p;
    stmts(p, c.cfg);
    // Word 8 is where the third value, 0.7, would land if the list were not cut at the two known
    // components.
    p.v().FEEDSPEC(8) = 42.0;
    EXPECT_EQ(run(p), 0) << p.out();
    EXPECT_EQ(p.v().FEEDSPEC(8), 42.0);
    const auto box = first_box(p.out());
    ASSERT_EQ(box.size(), 3u) << p.out();
    char want[80];
    std::snprintf(want, sizeof want, "  Inconsistent COMPOSITION specified on line %6d", c.line);
    EXPECT_EQ(box[0], want);
    std::snprintf(want, sizeof want, "  exceeds the number of components%6d", static_cast<int>(c.k));
    EXPECT_EQ(box[2], want);
    EXPECT_EQ(count_of(p.out(), "+---------------------- WARNING ---------------------+"), 1);
  }
  CfgPass p;
  stmts(p, "REACTION COMPONENTS = CH4, H2O\nCOMPOSITION = 0.1, 0.2, 0.7\n");
  run(p);
  // The values that do have a component are still stored; only the surplus 0.7 is dropped.
  EXPECT_EQ(p.v().FEEDSPEC(6), 0.1);
  EXPECT_EQ(p.v().FEEDSPEC(7), 0.2);
}

// The reader object outlives a pass, so values of one configuration could leak into the next. The
// first pass sets the fields and checks that they are set, since otherwise the checks after the
// second pass would prove nothing.
TEST(FeedStatements, ReaderStateIsResetOnEveryPass) {
  CfgPass p;
  stmts(p, std::string(kComps) + "FLOW RATE = 1\nCOMPOSITION (kg/h) = 1, 2, 3, 4\nMECHANISM SUMMARY = YES\n"
                              "CREATE BINARY SYSTEM = YES\nSYSTEM IDENTIFIER = ABC\n");
  ASSERT_EQ(run(p), 0) << p.out();
  Reader& r = reader();
  EXPECT_NE(r.flowunit, 0);
  EXPECT_EQ(r.compbas, 8);
  EXPECT_TRUE(r.sumreq);
  EXPECT_TRUE(r.ksdreq);
  // This configuration holds only the closing statement, so whatever the reader contains
  // afterwards comes from the reset. The reference r still refers to the same object.
  stmts(p, "");
  ASSERT_EQ(run(p), 0) << p.out();
  EXPECT_EQ(r.flowunit, 0);
  EXPECT_EQ(r.compbas, 0);
  for (fint u : r.compunit) EXPECT_EQ(u, 0);
  EXPECT_FALSE(r.sumreq);
  EXPECT_FALSE(r.ksdreq);
  EXPECT_FALSE(r.mechfile);
  EXPECT_EQ(field(r.sysid, sizeof r.sysid), "NONE");
}

// Where two statements are given, the first moves the word off its starting value, so the result
// shows whether the second changed it. A refused word generally leaves the earlier choice, as with
// DWFRAC followed by MASS. MECHANISM SUMMARY differs: maybe switches it off without an error.
TEST(OutputStatements, OptionWords) {
  struct Case {
    const char* cfg;
    // MODEL BUILD LEVEL drives two words, CFGOPT(19) and GENOPT(1). NONE sets GENOPT(1) to 1 and a
    // following ALL puts it back to 0, so both are checked with separate rows.
    int word;  // CFGOPT word (0: GENOPT(1))
    fint want;
    int nerr;
    const char* box;
  } const cases[] = {
      {"COMPONENT PROFILE = WMFRAC\n", 20, 201, 0, ""},
      {"COMPONENT PROFILE = dmfrac\n", 20, 202, 0, ""},
      {"COMPONENT PROFILE = WW\n", 20, 203, 0, ""},
      {"COMPONENT PROFILE = DWFRAC\n", 20, 204, 0, ""},
      {"COMPONENT PROFILE = DWFRAC\nCOMPONENT PROFILE = MASS\n", 20, 204, 1,
       "  Invalid COMPONENT PROFILE option on line      2"},
      {"FILTER COMPONENT PROFILE = no\n", 21, 0, 0, ""},
      {"FILTER COMPONENT PROFILE = maybe\n", 21, 1, 1, "  Invalid option on line      1"},
      {"GENERATE SPREADSHEET PROFILE = Yes\n", 22, 1, 0, ""},
      {"GENERATE ASCII KSD = YES\nGENERATE ASCII KSD = N\n", 23, 0, 0, ""},
      {"GENERATE ASCII KSD = 1\n", 23, 0, 1, "  Invalid option on line      1"},
      {"FLOW FACTOR OUTLET = Y\n", 24, 1, 0, ""},
      {"MECHANISM SUMMARY = yes\n", 13, 1, 0, ""},
      {"MECHANISM SUMMARY = yes\nMECHANISM SUMMARY = maybe\n", 13, 0, 0, ""},
      {"COMPONENT NAMES IN SUMMARY = NAMES\n", 18, 0, 0, ""},
      {"COMPONENT NAMES IN SUMMARY = NAMES\nCOMPONENT NAMES IN SUMMARY = ABBREVIATIONS\n", 18, 1, 0, ""},
      {"COMPONENT NAMES IN SUMMARY = FORMULA\n", 18, 1, 1, "  Unrecognized COMPONENT NAMES IN SUMMARY option"},
      {"MODEL BUILD LEVEL = NONE\n", 19, 191, 0, ""},
      {"MODEL BUILD LEVEL = NONE\n", 0, 1, 0, ""},
      {"MODEL BUILD LEVEL = COUNTONLY\n", 19, 192, 0, ""},
      // Other levels are read by the host's general handler.
      {"MODEL BUILD LEVEL = NONE\nMODEL BUILD LEVEL = ALL\n", 19, 195, 0, ""},
      {"MODEL BUILD LEVEL = NONE\nMODEL BUILD LEVEL = ALL\n", 0, 0, 0, ""},
      {"MODEL BUILD LEVEL = 1\n", 19, 192, 0, ""},
      {"MODEL BUILD LEVEL = 2\n", 19, 193, 0, ""},
      {"MODEL BUILD LEVEL = 3\n", 19, 193, 0, ""},
      {"MODEL BUILD LEVEL = 4\n", 19, 194, 0, ""},
      {"MODEL BUILD LEVEL = NONE\nMODEL BUILD LEVEL = HIGH\n", 19, 191, 1, ""},
  };
  for (const Case& c : cases) {
    CfgPass p;
    stmts(p, c.cfg);
    EXPECT_EQ(run(p), c.nerr) << c.cfg << p.out();
    EXPECT_EQ(c.word ? p.v().CFGOPT(c.word) : p.v().GENOPT(1), c.want) << c.cfg;
    // An empty box here means that the text is not checked, not that there is none: the level HIGH
    // counts an error but has no expected text.
    if (*c.box) {
      EXPECT_EQ(box1(p.out()), c.box) << c.cfg;
    }
  }
}

// The identifier is put in upper case and cut to ten characters, so abcdefghijklmnop becomes
// ABCDEFGHIJ, while a blank inside it stays. For the binary system request the last statement
// decides.
TEST(OutputStatements, SystemIdentifierAndRequests) {
  const struct { const char* cfg; const char* sysid; bool ksd; } cases[] = {
      {"SYSTEM IDENTIFIER = steam01\n", "STEAM01", false},
      {"SYSTEM IDENTIFIER = abcdefghijklmnop\n", "ABCDEFGHIJ", false},
      {"SYSTEM IDENTIFIER = ab cd\nCREATE BINARY SYSTEM = yes\n", "AB CD", true},
      {"CREATE BINARY SYSTEM = yes\nCREATE BINARY SYSTEM = no\n", "NONE", false},
  };
  for (const auto& c : cases) {
    CfgPass p;
    stmts(p, c.cfg);
    ASSERT_EQ(run(p), 0) << p.out();
    EXPECT_EQ(field(reader().sysid, LEN_SYSID), c.sysid) << c.cfg;
    EXPECT_EQ(reader().ksdreq, c.ksd) << c.cfg;
  }
}

// ---- mechanism model ------------------------------------------------------

TEST(MechanismModel, LoadsTheFileAndResumesTheConfiguration) {
  CfgPass p;
  p.write("mech1.mch", kMch);
  // The unknown keyword is a probe. Its box can only appear if reading returned to the
  // configuration, and its line number 2 shows that the five lines of the mechanism file were not
  // added to the count.
  p.cfg("MECHANISM MODEL = mech1\nFOO BAR = 1\n");
  EXPECT_EQ(p.run(), 1) << p.out();
  auto& v = p.v();
  EXPECT_EQ(field(v.MECHNAM(1), v.MECHNAM.len), "MECH1");
  EXPECT_EQ(v.KDIMS(1), 4);
  EXPECT_EQ(v.KCOMPID(4), comp_id("H2"));
  EXPECT_EQ(*v.NRXN, 1);
  EXPECT_EQ(v.KINOPT(2), 21);  // a kinetic statement of the mechanism file
  EXPECT_TRUE(reader().mechfile);
  // The line numbers and file name are the configuration file's again.
  EXPECT_EQ(first_box_line(p.out()), "  Invalid keywords identified on line      2");
  EXPECT_EQ(field(reader().cfgfile, 40), "T.cfg");
  EXPECT_FALSE(refhost::unit_is_open(refhost::unit_for_purpose("LUN1")));
}

// When slot 1 already carries the name, the data come from the slot's tables and no file is
// opened, so the missing file is no error. The outcome is the same for each starting value of
// IMECH, which ends up as 1.
TEST(MechanismModel, SlotOneAlreadyHoldsIt) {
  for (fint imech : {0, 1, 2}) {
    CfgPass p;
    stmts(p, "MECHANISM MODEL = Mech1\n");  // there is no file
    auto& v = p.v();
    *v.IMECH = imech;
    fassign(v.MECHNAM(1), v.MECHNAM.len, "MECH1");
    // Each word gets its own value, so word 10 reading 100 shows that the dimensions were copied
    // word for word. Word 1 is then set to 3 to agree with the three component ids filed below.
    for (fint w = 1; w <= KDIMS_WORDS; ++w) v.SLOTDIMS(w, 1) = 10 * w;
    v.SLOTDIMS(1, 1) = 3;
    for (fint i = 1; i <= 3; ++i) v.SLOTCID(i, 1) = 100 + i;
    // A marker just past the three components: only as many ids as the slot's count says may be
    // copied.
    v.KCOMPID(4) = 77;
    EXPECT_EQ(run(p, imech), 0) << p.out();
    EXPECT_EQ(*v.IMECH, 1);
    EXPECT_EQ(v.KDIMS(1), 3);
    EXPECT_EQ(v.KDIMS(10), 100);
    EXPECT_EQ(v.KCOMPID(3), 103);
    EXPECT_EQ(v.KCOMPID(4), 77);
    EXPECT_FALSE(reader().mechfile);
  }
}

// Slot 1 is taken by another mechanism and IMECH is 0, so there is nowhere to load the file even
// though it exists. The slot's name must survive the refusal.
TEST(MechanismModel, NoSlotWithImechZero) {
  CfgPass p;
  p.write("mech2.mch", kMch);
  p.cfg("MECHANISM MODEL = mech2\nFOO BAR = 1\n");
  fassign(p.v().MECHNAM(1), p.v().MECHNAM.len, "MECH1");
  EXPECT_EQ(p.run(0), 1) << p.out();
  const auto box = first_box(p.err());
  ASSERT_EQ(box.size(), 3u) << p.err();
  EXPECT_EQ(box[0], "  Cannot load mechanism data set: \"MECH2\"");
  EXPECT_EQ(box[2], "  Increase MAX_MECH parameter to  2");
  // The reading stopped: the next statement was not read.
  EXPECT_EQ(count_of(p.out(), "Invalid keywords"), 0);
  EXPECT_EQ(field(p.v().MECHNAM(1), p.v().MECHNAM.len), "MECH1");
}

// Each failure has to count exactly one error, print one box to both message units and leave
// neither file open. The unknown keyword added after each statement would raise the count if
// reading went on.
TEST(MechanismModel, FailuresEndThePassAndCloseBothFiles) {
  struct Case {
    const char* cfg;
    const char* mch;  // nullptr: no file
    const char* box;  // a line that the output holds
  } const cases[] = {
      {"MECHANISM MODEL = missing\n", nullptr, "      Opening \"missing.mch\" mechanism data file."},
      // A directory in the name is used instead of the configuration's.
      {"MECHANISM MODEL = /nonexistent/mech1\n", kMch, "      Opening \"mech1.mch\" mechanism data file."},
      {"MECHANISM MODEL = mech1\n", "FOO BAR = 1\n", "      Invalid keywords identified on line      1"},
      // Components already named by the configuration.
      {"REACTION COMPONENTS = CH4, H2O\nMECHANISM MODEL = mech1\n", kMch,
       "      Reactor Components Already Specified in \"T\" configuration file."},
  };
  for (const Case& c : cases) {
    CfgPass p;
    if (c.mch) p.write("mech1.mch", c.mch);
    p.cfg(std::string(c.cfg) + "FOO BAR = 1\n");
    // The counter is sampled before the pass because it runs on across tests; only a change during
    // this pass matters.
    const auto pauses = refhost::pause_count();
    EXPECT_EQ(p.run(), 1) << c.cfg << p.out();
    EXPECT_NE(p.out().find(c.box), std::string::npos) << c.cfg << p.out();
    EXPECT_EQ(p.err(), p.out()) << c.cfg;
    EXPECT_EQ(refhost::pause_count(), pauses) << c.cfg;
    EXPECT_EQ(count_of(p.out(), "+---------------------- ERROR ---------------------+"), 1) << c.cfg << p.out();
    EXPECT_FALSE(refhost::unit_is_open(refhost::unit_for_purpose("LUN1"))) << c.cfg;
    EXPECT_FALSE(refhost::unit_is_open(refhost::unit_for_purpose("CFG"))) << c.cfg;
    EXPECT_FALSE(reader().end_of_read);
    // The next pass opens both units again.
    p.write("mech1.mch", kMch);
    // The same pass object is used again, with a valid mechanism file in place of the missing or
    // faulty one. A unit left open or a leftover stop state would show up as an error here.
    stmts(p, "MECHANISM MODEL = mech1\n");
    EXPECT_EQ(run(p), 0) << c.cfg << p.out();
  }
}

TEST(MechanismModel, FailedCloseOfTheMechanismFile) {
  CfgPass p;
  p.write("mech1.mch", kMch);
  p.cfg("MECHANISM MODEL = mech1\n");
  // The fault hits the next close call. The mechanism file is closed before the configuration
  // file, so that is the one that fails, after its components were stored.
  refhost::fail_next("QVM_CLOSE");
  EXPECT_EQ(p.run(), 1) << p.out();
  // Disarms a fault that was not used up, so it cannot fail a close in a later test.
  refhost::clear_faults();
  EXPECT_NE(p.out().find("      Closing \"mech1.mch\" configuration file."), std::string::npos) << p.out();
  EXPECT_EQ(p.v().KDIMS(1), 4);
}

// Replacing the component list now would change the numbering that the loaded reaction relies on.
// The statement therefore ends the pass, and the unknown keyword after it is not reached.
TEST(MechanismModel, ComponentStatementAfterwardsIsRefused) {
  CfgPass p;
  p.write("mech1.mch", kMch);
  p.cfg("MECHANISM MODEL = mech1\nREACTION COMPONENTS = H2, CO\nFOO BAR = 1\n");
  EXPECT_EQ(p.run(), 1) << p.out();
  EXPECT_EQ(first_box_line(p.out()), "  Reactor Components Already Specified in \"T\" configuration file.");
  // The filed reaction keeps its components.
  EXPECT_EQ(p.v().KDIMS(1), 4);
  EXPECT_EQ(p.v().KCOMPID(1), comp_id("CH4"));
  EXPECT_EQ(count_of(p.out(), "Invalid keywords"), 0);
}
