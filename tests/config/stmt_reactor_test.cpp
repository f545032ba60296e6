// Reactor and model statements, read through whole configuration passes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "config/reader.h"
#include "config/stmt_test_util.h"
#include "refhost/units.h"

using namespace kinrx;
using kinrx_test::CfgPass;
using kinrx_test::count_of;
using stmt_test::first_box;
using stmt_test::first_box_line;

namespace {

// Where a case looks: 'C' CFGOPT, 'K' KINOPT, 'H' the heterogeneous default
// of the reaction parser, 'G' DBGLVL, '-' nothing.
fint pick(KinCfg& v, char vec, int word) {
  // The word index is used only for the two option vectors; the other letters name a single value.
  // The result 0 for '-' is not compared, because the loop skips those rows.
  switch (vec) {
    case 'C': return v.CFGOPT(word);
    case 'K': return v.KINOPT(word);
    case 'H': return reader().rxndef[6];
    case 'G': return *v.DBGLVL;
    default: return 0;
  }
}

// Unlike the component tests, these configurations have no closing statement, so nerr is the plain
// count of the pass and the end-of-read processing takes part in the result.
struct Case {
  const char* cfg;
  char vec;
  int word;
  fint want;
  int nerr;
  // An empty text is checked too: it demands that the pass prints no box at all, which also
  // catches unexpected warnings.
  const char* box;  // first text line of the first box, "" for none
};

// Fixed-length host text without its padding, copied into a string so that it can be compared with
// a literal.
std::string trimmed(const FStr& f) { return std::string(ftrim(f.p, f.len)); }

}  // namespace

// Many rows give a statement twice. The first moves the word off its starting value, so that the
// second is seen to write its own code even when that code equals the default. Rows with a refused
// argument show what the word holds afterwards.
TEST(ReactorStatements, EveryStatementAndCode) {
  // Most choice codes are the word number followed by the choice, so CFGOPT(4) takes 41 to 43 and
  // CFGOPT(26) takes 261 to 264. The scale factor is limited to 0 to 8: 12 becomes 8 and -3
  // becomes 0. A reactor class also sets other words, so it has several rows; TRICKLE BED, for
  // instance, replaces an earlier WFRAC with 261 and sets the phase to 293.
  const Case cases[] = {
      {"MODEL TYPE = kinetic\n", '-', 0, 0, 0, ""},
      {"MODEL TYPE = EORXR model\n", '-', 0, 0, 0, ""},
      {"MODEL TYPE = steady\n", '-', 0, 0, 1, "  The model type is specified as \"STEADY\" "},
      {"MODEL SUPPLIED DERIVATIVES = no\n", 'C', 8, 0, 0, ""},
      {"MODEL SUPPLIED DERIVATIVES = no\nMODEL SUPPLIED DERIVATIVES = Yes\n", 'C', 8, 1, 0, ""},
      {"MODEL SUPPLIED DERIVATIVES = maybe\n", 'C', 8, 1, 1, "  Invalid option on line      1"},
      {"REACTOR GEOMETRY = variable\n", 'C', 2, 22, 0, ""},
      {"REACTOR GEOMETRY = VARIABLE\nREACTOR GEOMETRY = SIMPLE\n", 'C', 2, 21, 0, ""},
      {"REACTOR GEOMETRY = ROUND\n", 'C', 2, 21, 1, "  Unrecognized REACTOR GEOMETRY statement on line      1"},
      {"SCALING OPTION = STIFF\n", 'K', 6, 6, 0, ""},
      {"SCALING OPTION = STIFF\nSCALING OPTION = NONSTIFF\n", 'K', 6, 0, 0, ""},
      {"SCALING OPTION = STIFF\nSCALING OPTION = DEFAULT\n", 'K', 6, 0, 0, ""},
      {"SCALING OPTION = STIFF\nSCALING OPTION = LOG\n", 'K', 6, 6, 1,
       "  Unrecognized SCALING OPTION statement on line      2"},
      {"CONCENTRATION SCALE FACTOR = 5\n", 'K', 6, 5, 0, ""},
      {"CONCENTRATION SCALE FACTOR = 12\n", 'K', 6, 8, 0, ""},
      {"CONCENTRATION SCALE FACTOR = -3\n", 'K', 6, 0, 0, ""},
      {"CONCENTRATION SCALE FACTOR = 8\n", 'K', 6, 8, 0, ""},
      {"HEAT BALANCE = ISOTHERMAL\nHEAT BALANCE = NONADIABATIC\n", 'C', 4, 41, 0, ""},
      {"HEAT BALANCE = ISOTHERMAL\nHEAT BALANCE = ADIABATIC\n", 'C', 4, 41, 0, ""},
      {"HEAT BALANCE = ISOTHERMAL\nHEAT BALANCE = FLUX DRIVEN\n", 'C', 4, 41, 0, ""},
      {"HEAT BALANCE = isothermal\n", 'C', 4, 42, 0, ""},
      {"HEAT BALANCE = NONISOTHERMAL\n", 'C', 4, 42, 0, ""},
      {"HEAT BALANCE = TEMPERATURE DRIVEN\n", 'C', 4, 42, 0, ""},
      {"HEAT BALANCE = RADIANT\n", 'C', 4, 43, 0, ""},
      {"HEAT BALANCE = BOILING\n", 'C', 4, 41, 1, "  Unrecognized HEAT BALANCE statement on line      1"},
      {"CALCULATE EFFECTIVE TEMPERATURE = YES\n", 'C', 14, 1, 0, ""},
      {"CALCULATE EFFECTIVE TEMPERATURE = NO\n", 'C', 14, 0, 0, ""},
      {"CALCULATE EFFECTIVE TEMPERATURE = SOMETIMES\n", 'C', 14, -1, 1,
       "  Unrecognized CALCULATE EFFECTIVE TEMPERATURE"},
      {"CALCULATE CATALYST SURFACE TEMPERATURE = Y\n", 'C', 14, 1, 0, ""},
      {"CALCULATE CATALYST SURFACE TEMPERATURE = N\n", 'C', 14, 0, 0, ""},
      {"CALCULATE CATALYST SURFACE TEMPERATURE = X\n", 'C', 14, -1, 1,
       "  Unrecognized CALCULATE EFFECTIVE TEMPERATURE"},
      {"HEAT OF REACTION CALCULATION = YES\n", 'C', 15, 1, 0, ""},
      {"HEAT OF REACTION CALCULATION = YES\nHEAT OF REACTION CALCULATION = NO\n", 'C', 15, 0, 0, ""},
      {"HEAT OF REACTION CALCULATION = 1\n", 'C', 15, 0, 1, "  Unrecognized HEAT OF REACTION CALCULATION"},
      {"HEAT TRANSFER COEFFICIENT PARAMETERS = YES\n", 'C', 17, 1, 0, ""},
      {"HEAT TRANSFER COEFFICIENT PARAMETERS = YES\nHEAT TRANSFER COEFFICIENT PARAMETERS = NO\n", 'C', 17, 0, 0, ""},
      {"HEAT TRANSFER COEFFICIENT PARAMETERS = ON\n", 'C', 17, 0, 1,
       "  Unrecognized HEAT TRANSFER COEFFICIENT PARAMETERS"},
      {"CATALYST SHAPE = CYLINDRICAL\n", 'C', 16, 162, 0, ""},
      {"CATALYST SHAPE = RASCHIG RINGS\n", 'C', 16, 163, 0, ""},
      {"CATALYST SHAPE = USERDEFINED\n", 'C', 16, -160, 0, ""},
      {"CATALYST SHAPE = RASCHIG\nCATALYST SHAPE = SPHERICAL\n", 'C', 16, 161, 0, ""},
      {"CATALYST SHAPE = CUBE\n", 'C', 16, 161, 1, "  Unrecognized CATALYST SHAPE statement on line      1"},
      {"COKE EFFECT = HEATONLY\n", 'C', 33, 331, 0, ""},
      {"COKE EFFECT = ALL\n", 'C', 33, 332, 0, ""},
      {"COKE EFFECT = ALL\nCOKE EFFECT = NONE\n", 'C', 33, 332, 1, "  Unrecognized COKE EFFECT"},
      {"REACTOR CLASS = OPEN TUBE\n", 'C', 5, 51, 0, ""},
      {"REACTOR CLASS = PACKED\nREACTOR CLASS = OPEN TUBE\n", 'C', 30, 0, 0, ""},
      {"REACTOR CLASS = PACKED\nREACTOR CLASS = OPEN TUBE\n", 'H', 0, 0, 0, ""},
      {"REACTOR CLASS = PACKED BED\n", 'C', 5, 52, 0, ""},
      {"REACTOR CLASS = PACKED BED\n", 'C', 30, 1, 0, ""},
      {"REACTOR CLASS = PACKED BED\n", 'H', 0, 1, 0, ""},
      {"REACTOR CLASS = DENSE FLUIDIZED BED\n", 'C', 5, 56, 0, ""},
      {"REACTOR CLASS = DENSE FLUIDIZED BED\n", 'C', 30, 1, 0, ""},
      {"STREAM CONCENTRATION TYPE = MOLES\nREACTOR CLASS = BUBBLING FLUIDIZED BED\n", 'C', 5, 58, 0, ""},
      {"STREAM CONCENTRATION TYPE = MOLES\nREACTOR CLASS = BUBBLING FLUIDIZED BED\n", 'C', 26, 261, 0, ""},
      {"REACTOR CLASS = BUBBLING FLUIDIZED BED\n", 'H', 0, 1, 0, ""},
      {"REACTOR CLASS = PACKED\nREACTOR CLASS = CSTR\n", 'C', 5, 54, 0, ""},
      {"REACTOR CLASS = PACKED\nREACTOR CLASS = CSTR\n", 'C', 29, 292, 0, ""},
      {"REACTOR CLASS = PACKED\nREACTOR CLASS = CSTR\n", 'C', 30, 0, 0, ""},
      {"REACTOR CLASS = PACKED\nREACTOR CLASS = CSTR\n", 'H', 0, 0, 0, ""},
      {"REACTOR CLASS = CSTR\n", 'K', 12, 2, 0, ""},
      {"STREAM CONCENTRATION TYPE = WFRAC\nREACTOR CLASS = TRICKLE BED\n", 'C', 5, 57, 0, ""},
      {"STREAM CONCENTRATION TYPE = WFRAC\nREACTOR CLASS = TRICKLE BED\n", 'C', 26, 261, 0, ""},
      {"STREAM CONCENTRATION TYPE = WFRAC\nREACTOR CLASS = TRICKLE BED\n", 'C', 29, 293, 0, ""},
      {"REACTOR CLASS = TRICKLE BED\n", 'C', 30, 1, 0, ""},
      {"STREAM CONCENTRATION TYPE = WFRAC\nREACTOR CLASS = PACKED\n", 'C', 26, 263, 0, ""},
      {"REACTOR CLASS = PLUG FLOW\n", 'C', 5, 51, 1, "  Unrecognized REACTOR CLASS statement on line      1"},
      {"REACTOR PHASE = LIQUID\nREACTOR PHASE = GASEOUS\n", 'C', 29, 291, 0, ""},
      {"REACTOR PHASE = LIQUID\nREACTOR PHASE = VAPOR\n", 'C', 29, 291, 0, ""},
      {"REACTOR PHASE = LIQUID\n", 'C', 29, 292, 0, ""},
      {"REACTOR PHASE = VL\n", 'C', 29, 293, 0, ""},
      {"REACTOR PHASE = SOLID\n", 'C', 29, 291, 1, "  Unrecognized REACTOR PHASE statement on line      1"},
      {"REACTOR CLASS = PACKED\nDEFAULT REACTION TYPE = HOMOGENEOUS\n", 'C', 30, 0, 0, ""},
      {"REACTOR CLASS = PACKED\nDEFAULT REACTION TYPE = HOMOGENEOUS\n", 'H', 0, 0, 0, ""},
      {"REACTOR CLASS = CSTR\nDEFAULT REACTION TYPE = HETEROGENEOUS\n", 'C', 30, 1, 0, ""},
      {"REACTOR CLASS = CSTR\nDEFAULT REACTION TYPE = HETEROGENEOUS\n", 'H', 0, 1, 0, ""},
      {"REACTOR CLASS = PACKED\nDEFAULT REACTION TYPE = MIXED\n", 'C', 30, 1, 1,
       "  Unrecognized DEFAULT REACTION TYPE statement on line      2"},
      {"KINETIC PARAMETER SOURCE = DATA\n", 'C', 6, 62, 0, ""},
      {"KINETIC PARAMETER SOURCE = DATA\nKINETIC PARAMETER SOURCE = MODEL\n", 'C', 6, 61, 0, ""},
      {"KINETIC PARAMETER SOURCE = FILE\n", 'C', 6, 61, 1, "  Unrecognized KINECTIC PARAMETER SOURCE statement"},
      {"STREAM CONCENTRATION TYPE = MOLES\n", 'C', 26, 262, 0, ""},
      {"STREAM CONCENTRATION TYPE = WFRAC\n", 'C', 26, 263, 0, ""},
      {"STREAM CONCENTRATION TYPE = MCONC\n", 'C', 26, 264, 0, ""},
      {"STREAM CONCENTRATION TYPE = MCONC\nSTREAM CONCENTRATION TYPE = MFRAC\n", 'C', 26, 261, 0, ""},
      {"STREAM CONCENTRATION TYPE = PPM\n", 'C', 26, 261, 1, "  Unrecognized STREAM CONCENTRATION TYPE statement"},
      {"CONCENTRATION VARIABLE TYPE = MOLES\n", 'C', 26, 262, 0, ""},
      {"CONCENTRATION VARIABLE TYPE = MCONC\n", 'C', 26, 264, 0, ""},
      {"CONCENTRATION VARIABLE TYPE = PPM\n", 'C', 26, 261, 1, "  Unrecognized STREAM CONCENTRATION TYPE statement"},
      {"DEBUG LEVEL = 3\n", 'G', 0, 3, 0, ""},
      {"ENFORCE ATOM BALANCE = NO\n", 'C', 1, -1, 0, ""},
      {"ENFORCE ATOM BALANCE = n\n", 'C', 1, -1, 0, ""},
      {"ENFORCE ATOM BALANCE = YES\n", 'C', 1, 5, 0, ""},
      {"ENFORCE ATOM BALANCE = ALWAYS\n", 'C', 1, 5, 0, ""},
      {"LMTD METHOD = APPROXIMATE\n", 'C', 7, -1, 0, ""},
      {"LMTD METHOD = RIGOROUS\n", 'C', 7, 0, 0, ""},
      {"LMTD METHOD = EXACT\n", 'C', 7, 1, 1, "  Invalid LMTD METHOD specified on line      1"},
  };
  for (const Case& c : cases) {
    CfgPass p;
    p.cfg(c.cfg);
    const fint nerr = p.run(1);
    // The trace names the configuration in each failure below, which a table of this size needs to
    // tell its rows apart.
    SCOPED_TRACE(c.cfg);
    EXPECT_EQ(nerr, c.nerr) << p.out();
    if (c.vec != '-') {
      EXPECT_EQ(pick(p.v(), c.vec, c.word), c.want) << c.vec << c.word;
    }
    EXPECT_EQ(first_box_line(p.out()), c.box);
    // Every box also reaches the second message unit.
    EXPECT_EQ(first_box_line(p.err()), c.box);
    // The guards catch a statement that writes outside its array, which the check of a single word
    // would miss.
    EXPECT_TRUE(p.host().guards_intact());
  }
}

// The messages are compared character for character, with spelling, padding and empty lines, so
// any change to a box text must be made here as well. Most boxes quote the statement in the case
// it was typed, while the MODEL TYPE box shows its argument in upper case.
TEST(ReactorStatements, BoxTextsAsWritten) {
  struct Box {
    const char* cfg;
    std::vector<std::string> lines;
  };
  // Continued argument lists are aligned with leading blanks, and these are part of the expected
  // text. Line numbers are right-aligned in six columns.
  const Box boxes[] = {
      {"HEAT BALANCE = boiling\n",
       {"  Unrecognized HEAT BALANCE statement on line      1", "  \"HEAT BALANCE = boiling\"",
        "  Valid arguments are \"NONADIABATIC\", \"ADIABATIC\", ",
        "                      \"NONISOTHERMAL\", \"ISOTHERMAL\",",
        "                      \"FLUX DRIVEN\", \"TEMPERATURE DEIVEN\"", "                      \"RADIENT\"."}},
      {"REACTOR CLASS = tube\n",
       {"  Unrecognized REACTOR CLASS statement on line      1", "  \"REACTOR CLASS = tube\"",
        "  Valid arguments are \"CSTR\", \"OPEN TUBE\", \"PACKED BED\",",
        "  \"DENSE FLUIDIZED BED\", \"BUBBLING FLUIDIZED BED\",", "  and \"TRICKLE BED\"."}},
      {"COKE EFFECT = some\n",
       {"  Unrecognized COKE EFFECT", "  statement on line      1", "  \"COKE EFFECT = some\"",
        "  Valid arguments are \"HEATONLY\" or \"ALL\"."}},
      {"KINETIC PARAMETER SOURCE = X\n",
       {"  Unrecognized KINECTIC PARAMETER SOURCE statement", "  on line      1", "  \"KINETIC PARAMETER SOURCE = X\"",
        "  Valid arguments are \"MODE\" or \"DATA\"."}},
      {"CATALYST SHAPE = cube\n",
       {"  Unrecognized CATALYST SHAPE statement on line      1", "  \"CATALYST SHAPE = cube\"",
        "  Valid arguments are \"SPHERICAL\", \"CYLINDRICAL\"", "                      \"RASCHIG\", \"USERDEFINED\""}},
      {"LMTD METHOD = exact\n",
       {"  Invalid LMTD METHOD specified on line      1", "  in field \"LMTD METHOD = exact\"", "",
        "  Valid methods are RIGOROUS or APPROXIMATE."}},
      {"MODEL SUPPLIED DERIVATIVES = maybe\n",
       {"  Invalid option on line      1", "  in field \"MODEL SUPPLIED DERIVATIVES = maybe\".",
        "  Valid options are YES or NO."}},
      {"REACTOR PHASE = solid\n",
       {"  Unrecognized REACTOR PHASE statement on line      1", "  \"REACTOR PHASE = solid\"",
        "  Valid arguments are \"LIQUID\", \"VAPOR\" or \"VL\"."}},
      {"HEAT TRANSFER COEFFICIENT PARAMETERS = on\n",
       {"  Unrecognized HEAT TRANSFER COEFFICIENT PARAMETERS", "  statement on line      1",
        "  \"HEAT TRANSFER COEFFICIENT PARAMETERS = on\"", "  Valid arguments are \"YES\" or \"NO\"."}},
      {"DEFAULT REACTION TYPE = both\n",
       {"  Unrecognized DEFAULT REACTION TYPE statement on line      1", "  \"DEFAULT REACTION TYPE = both\"",
        "  Valid arguments are \"HOMOGENEOUS\" or \"HETEROGENEOUS\"."}},
      {"STREAM CONCENTRATION TYPE = ppm\n",
       {"  Unrecognized STREAM CONCENTRATION TYPE statement", "  on line      1",
        "  \"STREAM CONCENTRATION TYPE = ppm\"", "  Valid arguments are \"MFRAC\", \"MOLES\", \"WFRAC\", \"MCONC\"."}},
      {"REACTOR GEOMETRY = round\n",
       {"  Unrecognized REACTOR GEOMETRY statement on line      1", "  \"REACTOR GEOMETRY = round\"",
        "  Valid arguments are \"SIMPLE\" or \"VARIABLE\"."}},
      {"SCALING OPTION = log\n",
       {"  Unrecognized SCALING OPTION statement on line      1", "  \"SCALING OPTION = log\"",
        "  Valid arguments are \"DEFAULT\"."}},
      {"HEAT OF REACTION CALCULATION = 2\n",
       {"  Unrecognized HEAT OF REACTION CALCULATION", "  statement on line      1",
        "  \"HEAT OF REACTION CALCULATION = 2\"", "  Valid arguments are \"YES\" or \"NO\"."}},
      {"CALCULATE EFFECTIVE TEMPERATURE = 2\n",
       {"  Unrecognized CALCULATE EFFECTIVE TEMPERATURE", "  statement on line      1",
        "  \"CALCULATE EFFECTIVE TEMPERATURE = 2\"", "  Valid arguments are \"YES\" or \"NO\"."}},
      {"MODEL TYPE = steady state\n",
       {"  The model type is specified as \"STEADY STATE\" ", "  but an EORXR model was called."}},
  };
  for (const Box& b : boxes) {
    CfgPass p;
    p.cfg(b.cfg);
    EXPECT_EQ(p.run(1), 1) << b.cfg;
    // Comparing the whole vector also catches lines that are missing, added or in another order,
    // which the first-line check of the previous test does not see.
    EXPECT_EQ(first_box(p.out()), b.lines) << b.cfg << p.out();
    // The frame and the line naming the configuration are not among the lines that first_box
    // returns, so they are looked for in the full output.
    EXPECT_NE(p.out().find("+---------------------- ERROR ---------------------+"), std::string::npos);
    EXPECT_NE(p.out().find("  Reading \"T\" configuration file."), std::string::npos);
  }
}

// The heat balance and stream basis checks look at the class recorded when
// they are read; the class statement itself checks nothing.
TEST(ReactorStatements, ClassDependentWarningsFollowTheStatementOrder) {
  struct W {
    const char* cfg;
    int word;
    fint want;
    // A warning counts nothing. A replaced argument therefore gives 0, and the one row with 1 owes
    // it to the error box that comes before its warning.
    int nerr;
    std::vector<std::string> warning;  // empty: no warning box
  };
  // A dense bed rejects only RADIANT: the code 43 becomes 42. ADIABATIC passes unchanged as 41.
  const std::vector<std::string> dense_radiant = {
      "  \"RADIANT\" is NOT allowed in HEAT BALANCE", "  for Dense Fluized Bed Reactor", "  on line      2",
      "  \"HEAT BALANCE = RADIANT\"", "", "  It has been changed to \"ISOTHERMAL\" to continue."};
  // A bubbling bed is stricter and turns everything but the isothermal code 42 into 42, with this
  // warning.
  const std::vector<std::string> bubbling_flux = {
      "  Only \"ISOTHERMAL\" is allowed in HEAT BALANCE", "  for Bubbling Fluized Bed Reactor", "  on line      2",
      "  \"HEAT BALANCE = FLUX\"", "", "  It has been changed to \"ISOTHERMAL\" to continue."};
  // An unknown argument first gets the ordinary error box and leaves the word at 41. Since 41 is
  // not the isothermal code, the class check then warns as well and sets 42.
  const std::vector<std::string> bubbling_bad = {
      "  Only \"ISOTHERMAL\" is allowed in HEAT BALANCE", "  for Bubbling Fluized Bed Reactor", "  on line      2",
      "  \"HEAT BALANCE = BOIL\"", "", "  It has been changed to \"ISOTHERMAL\" to continue."};
  // This box ends in "and continue" where the bubbling bed's ends in "to continue", so the two
  // texts cannot be built from one pattern with only the reactor name exchanged.
  const std::vector<std::string> trickle_moles = {
      "  Only \"MFRAC\" is allowed in STREAM CONCENTRATION TYPE", "  for Trickled Bed Reactor", "  on line      2",
      "  \"STREAM CONCENTRATION TYPE = MOLES\"", "", "  It has been changed to \"MFRAC\" and continue."};
  const std::vector<std::string> bubbling_moles = {
      "  Only \"MFRAC\" is allowed in STREAM CONCENTRATION TYPE", "  for Bubbling Fluized Bed Reactor",
      "  on line      2", "  \"STREAM CONCENTRATION TYPE = MOLES\"", "",
      "  It has been changed to \"MFRAC\" to continue."};
  // The reversed rows hold the order rule: RADIANT read before DENSE stays 43 without a warning.
  // The CONCENTRATION VARIABLE TYPE rows show that this spelling writes the same word but skips
  // the class check, so MOLES stays 262 under a bubbling bed.
  const W cases[] = {
      {"REACTOR CLASS = DENSE\nHEAT BALANCE = RADIANT\n", 4, 42, 0, dense_radiant},
      {"HEAT BALANCE = RADIANT\nREACTOR CLASS = DENSE\n", 4, 43, 0, {}},
      {"REACTOR CLASS = DENSE\nHEAT BALANCE = ADIABATIC\n", 4, 41, 0, {}},
      {"REACTOR CLASS = PACKED\nHEAT BALANCE = RADIANT\n", 4, 43, 0, {}},
      {"REACTOR CLASS = BUBBLING\nHEAT BALANCE = FLUX\n", 4, 42, 0, bubbling_flux},
      {"REACTOR CLASS = BUBBLING\nHEAT BALANCE = ISOTHERMAL\n", 4, 42, 0, {}},
      // The check runs after the error box too: the word was 41 from entry.
      {"REACTOR CLASS = BUBBLING\nHEAT BALANCE = BOIL\n", 4, 42, 1, bubbling_bad},
      {"HEAT BALANCE = RADIANT\nREACTOR CLASS = BUBBLING\n", 4, 43, 0, {}},
      {"REACTOR CLASS = TRICKLE\nSTREAM CONCENTRATION TYPE = MOLES\n", 26, 261, 0, trickle_moles},
      {"REACTOR CLASS = BUBBLING\nSTREAM CONCENTRATION TYPE = MOLES\n", 26, 261, 0, bubbling_moles},
      {"REACTOR CLASS = BUBBLING\nSTREAM CONCENTRATION TYPE = MFRAC\n", 26, 261, 0, {}},
      {"REACTOR CLASS = BUBBLING\nCONCENTRATION VARIABLE TYPE = MOLES\n", 26, 262, 0, {}},
      {"REACTOR CLASS = TRICKLE\nCONCENTRATION VARIABLE TYPE = WFRAC\n", 26, 263, 0, {}},
      {"REACTOR CLASS = CSTR\nSTREAM CONCENTRATION TYPE = MOLES\n", 26, 262, 0, {}},
  };
  // The capitals matter: this header is written "Warning", while the composition warnings use
  // "WARNING", and the search is case-sensitive.
  const std::string warn_header = "+--------------------- Warning ---------------------+";
  for (const W& c : cases) {
    CfgPass p;
    p.cfg(c.cfg);
    SCOPED_TRACE(c.cfg);
    EXPECT_EQ(p.run(1), c.nerr) << p.out();
    EXPECT_EQ(p.v().CFGOPT(c.word), c.want);
    const std::size_t w = p.out().find(warn_header);
    if (c.warning.empty()) {
      EXPECT_EQ(w, std::string::npos) << p.out();
      continue;
    }
    // This must stop the test case, because substr with npos would throw.
    ASSERT_NE(w, std::string::npos) << p.out();
    // The search starts at the warning header, since the BOIL row prints an error box first and
    // first_box on the whole output would return that one.
    EXPECT_EQ(first_box(p.out().substr(w)), c.warning) << p.out();
    EXPECT_EQ(count_of(p.err(), warn_header), 1);
  }
}

// The heterogeneous default is the reader's and is not set on entry: a
// default reaction type that names neither form copies it into CFGOPT(30).
TEST(ReactorStatements, UnknownDefaultReactionTypeTakesTheReadersDefault) {
  {
    // This pass exists only to leave the heterogeneous default in the reader. Its host data go out
    // of scope with the block, but the reader is shared and carries the value into the next pass.
    CfgPass p;
    p.cfg("DEFAULT REACTION TYPE = HETEROGENEOUS\n");
    ASSERT_EQ(p.run(1), 0);
  }
  CfgPass p;
  p.cfg("DEFAULT REACTION TYPE = SOMETHING\n");
  // A marker that is neither 0 nor 1, so the 1 found afterwards must have been written during the
  // pass and is not the value left here.
  p.v().CFGOPT(30) = 7;
  EXPECT_EQ(p.run(1), 1);
  EXPECT_EQ(p.v().CFGOPT(30), 1);
  EXPECT_EQ(reader().rxndef[6], 1);
}

// Dimensions: no unit, the host's unit, another unit of the class, a unit
// of the wrong class and a name the host does not know.  The host unit set
// is SI (metre, cubic metre, kg/m3); the factors are the exact definitions
// of the foot, inch and pound.
TEST(ReactorStatements, DimensionsAreConvertedIntoTheHostUnits) {
  // The expected numbers hold only for an SI host, so another unit set ends the test here instead
  // of failing every converted row.
  ASSERT_EQ(refhost::unit_set(), "SI");
  const double ft = 0.3048, inch = 0.0254, lb = 0.45359237;
  struct D {
    const char* cfg;
    // Index into RCTPAR. REACTOR DIAMETER fills words 2 and 3 together, while the inside diameter
    // writes only word 2 and the outside diameter only word 3; the extra rows check that the other
    // word keeps 0.1.
    int word;
    double want;
    int nerr;
    const char* box;
  };
  // Unit names are matched without regard to case, so 250 CM gives 2.5 m. A density of 100 lb/ft3
  // becomes 100 * 0.45359237 / 0.3048^3, about 1601.85 kg/m3. The void fraction has no dimension,
  // and a unit given with it is ignored without an error.
  const D cases[] = {
      {"REACTOR LENGTH = 12.5\n", 1, 12.5, 0, ""},
      {"REACTOR LENGTH (m) = 12.5\n", 1, 12.5, 0, ""},
      {"REACTOR LENGTH (ft) = 10\n", 1, 10 * ft, 0, ""},
      {"REACTOR LENGTH (CM) = 250\n", 1, 2.5, 0, ""},
      {"REACTOR LENGTH (cubits) = 3\n", 1, 0.001, 1, "  Invalid length units on line      1"},
      {"REACTOR DIAMETER (in) = 2\n", 2, 2 * inch, 0, ""},
      {"REACTOR DIAMETER (in) = 2\n", 3, 2 * inch, 0, ""},
      {"REACTOR INSIDE DIAMETER (in) = 3\n", 2, 3 * inch, 0, ""},
      {"REACTOR INSIDE DIAMETER (in) = 3\n", 3, 0.1, 0, ""},
      {"REACTOR OUTSIDE DIAMETER (in) = 4\n", 3, 4 * inch, 0, ""},
      {"REACTOR OUTSIDE DIAMETER (in) = 4\n", 2, 0.1, 0, ""},
      {"REACTOR VOLUME (ft3) = 2\n", 4, 2 * ft * ft * ft, 0, ""},
      {"REACTOR VOLUME = 2\n", 4, 2.0, 0, ""},
      {"REACTOR VOLUME (ft) = 2\n", 4, 1.0, 1, "  Invalid volumn units on line      1"},
      {"CATALYST PARTICLE DENSITY (lb/ft3) = 100\n", 5, 100 * lb / (ft * ft * ft), 0, ""},
      {"CATALYST PARTICLE DENSITY = 1500\n", 5, 1500.0, 0, ""},
      {"CATALYST PARTICLE DENSITY (m3) = 1500\n", 5, 1000.0, 1, "  Invalid density units on line      1"},
      {"VOID FRACTION = 0.4\n", 6, 0.4, 0, ""},
      {"VOID FRACTION (ft) = 0.4\n", 6, 0.4, 0, ""},
      {"EFFECTIVE CATALYST DIAMETER (mm) = 3\n", 7, 0.003, 0, ""},
      {"EFFECTIVE CATALYST DIAMETER (kg) = 3\n", 7, 0.001, 1, "  Invalid length units on line      1"},
  };
  for (const D& c : cases) {
    CfgPass p;
    p.cfg(c.cfg);
    SCOPED_TRACE(c.cfg);
    const fint nerr = p.run(1);
    if (c.nerr == 0) {
      EXPECT_EQ(nerr, 0) << p.out();
    } else {
      EXPECT_GE(nerr, 1) << p.out();  // the conversion from a wrong-class unit may count as well
    }
    EXPECT_EQ(first_box_line(p.out()), c.box);
    // After a wrong-class unit the stored number is left unchecked, so the expected values in
    // those rows have no effect. The unknown unit is checked: the word must hold 0.001 and not the
    // given 3.
    if (c.nerr == 0 || std::string(c.cfg).find("cubits") != std::string::npos) {
      // The tolerance is relative, 1.25e-11 for a length of 12.5. It needs no absolute value
      // because the expected numbers in the table are positive.
      EXPECT_NEAR(p.v().RCTPAR(c.word), c.want, 1e-12 * c.want) << p.out();
    }
  }
  // A wrong-class box names the statement.
  CfgPass p;
  // The table looks only at the first line of a box; this compares a complete one, including the
  // quoted statement.
  p.cfg("REACTOR VOLUME (ft) = 2\n");
  p.run(1);
  const std::vector<std::string> box = {"  Invalid volumn units on line      1",
                                        "  in field \"REACTOR VOLUME (ft) = 2\".",
                                        "  Check the QVM manual for valid units."};
  EXPECT_EQ(first_box(p.out()), box);
}

// A whole reactor description in English units, checked against hand
// conversions.
TEST(ReactorStatements, PackedBedFixture) {
  std::ifstream in(std::string(KINRX_FIXTURES) + "/reactor/packed_bed.cfg");
  // Without this a wrong fixture path would give an empty configuration and a long list of
  // misleading failures further down.
  ASSERT_TRUE(in.good());
  std::stringstream text;
  text << in.rdbuf();
  // The pass gets its own configuration name here instead of the default T that the other tests
  // see in their messages.
  CfgPass p("PACKED");
  p.cfg(text.str());
  ASSERT_EQ(p.run(1), 0) << p.out();
  auto& v = p.v();
  const double ft = 0.3048, inch = 0.0254;
  // The title keeps its upper and lower case, unlike identifiers and data set names, which are
  // stored in capitals.
  EXPECT_EQ(trimmed(v.TITLE), "Ethylene oxide reactor, tube 7");
  // The codes are those of the statement table above: 52 is a packed bed, 42 the isothermal group,
  // 22 variable geometry, 162 cylindrical pellets, 264 MCONC and 291 the vapor phase. CFGOPT(30) =
  // 1 is the heterogeneous default that a packed bed brings with it.
  EXPECT_EQ(v.CFGOPT(5), 52);
  EXPECT_EQ(v.CFGOPT(30), 1);
  EXPECT_EQ(v.CFGOPT(4), 42);
  EXPECT_EQ(v.CFGOPT(2), 22);
  EXPECT_EQ(v.CFGOPT(16), 162);
  EXPECT_EQ(v.CFGOPT(26), 264);
  EXPECT_EQ(v.CFGOPT(29), 291);
  // A packed bed that calculates the catalyst surface temperature gets the
  // pellet film and the heat of reaction at the end of the read.
  EXPECT_EQ(v.CFGOPT(14), 2);
  EXPECT_EQ(v.CFGOPT(15), 1);
  // The value -1 stands for the approximate LMTD method; the rigorous one is 0.
  EXPECT_EQ(v.CFGOPT(7), -1);
  EXPECT_EQ(v.KINOPT(6), 8);
  // EXPECT_DOUBLE_EQ allows only four units in the last place, so the conversion factors must be
  // the exact definitions. In SI units, 40 ft is 12.192 m, 1.5 inch is 0.0381 m and 0.125 inch is
  // 0.003175 m.
  EXPECT_DOUBLE_EQ(v.RCTPAR(1), 40 * ft);
  EXPECT_DOUBLE_EQ(v.RCTPAR(2), 1.5 * inch);
  EXPECT_DOUBLE_EQ(v.RCTPAR(3), 1.75 * inch);
  EXPECT_DOUBLE_EQ(v.RCTPAR(4), 0.5 * ft * ft * ft);
  EXPECT_DOUBLE_EQ(v.RCTPAR(5), 1200.0);
  EXPECT_DOUBLE_EQ(v.RCTPAR(6), 0.42);
  EXPECT_DOUBLE_EQ(v.RCTPAR(7), 0.125 * inch);
  EXPECT_EQ(*v.DBGLVL, 2);
  EXPECT_TRUE(p.host().guards_intact());
}

// The system data set statement: the slot logic up to the data set read.
TEST(ReactorStatements, SystemDataSetSlots) {
  // Reads the name of slot 1 without padding, so each block can tell whether the statement stored,
  // kept or replaced it.
  auto slot1 = [](CfgPass& p) { return std::string(ftrim(p.v().MECHNAM(1), p.v().MECHNAM.len)); };
  {
    // Slot 1 already holds the set: no read, the data-set options are set
    // and the pass goes on.  Names compare on their first eight letters.
    CfgPass p;
    // The slot name is filled in before the pass, as if an earlier call had loaded the set. The
    // statement's ethylene_oxide is cut to ETHYLENE and so matches it.
    fassign(p.v().MECHNAM(1), p.v().MECHNAM.len, "ETHYLENE");
    p.cfg("SYSTEM DATA SET = ethylene_oxide\nREPORT INTERVAL = 7\n");
    // The pass starts with IMECH 0 and still succeeds, because a match in slot 1 needs no free
    // slot; IMECH is then set to 1.
    EXPECT_EQ(p.run(0), 0) << p.out();
    EXPECT_EQ(*p.v().IMECH, 1);
    EXPECT_EQ(p.v().CFGOPT(6), 62);
    EXPECT_EQ(p.v().CFGOPT(12), 1);
    EXPECT_EQ(p.v().KINOPT(5), 1);
    // The report interval is a probe for whether reading went on: 7 means that the next statement
    // was read, and 20 that it was not.
    EXPECT_EQ(p.v().CFGOPT(9), 7);
    EXPECT_TRUE(reader().dsloaded);
    EXPECT_TRUE(reader().dsflag2);
    EXPECT_EQ(slot1(p), "ETHYLENE");
  }
  {
    // No slot to load into: the box goes to LUERR first, reading stops.
    CfgPass p;
    // A different name occupies slot 1, and with IMECH 0 there is no other slot to use. Everything
    // the load would have set must keep its starting value, the slot's name included.
    fassign(p.v().MECHNAM(1), p.v().MECHNAM.len, "OTHER");
    p.cfg("SYSTEM DATA SET = ethylene\nREPORT INTERVAL = 7\n");
    EXPECT_EQ(p.run(0), 1);
    const std::vector<std::string> box = {"  Cannot load mechanism data set: \"ETHYLENE\"",
                                          "  insufficient mechanism data slots.",
                                          "  Increase MAX_MECH parameter to   1"};
    EXPECT_EQ(first_box(p.err()), box);
    // The same box also has to appear in the normal output, so a user who looks at only one of the
    // two units still sees why the pass ended.
    EXPECT_EQ(first_box(p.out()), box);
    EXPECT_EQ(p.v().CFGOPT(9), 20);  // the statement after it was not read
    EXPECT_EQ(p.v().CFGOPT(6), 61);
    EXPECT_EQ(*p.v().IMECH, 0);
    EXPECT_FALSE(reader().dsloaded);
    EXPECT_EQ(slot1(p), "OTHER");
  }
  {
    // A slot to load into: the name is stored and the data set read; a
    // failed read ends the pass at once with the reader's count.
    CfgPass p;
    // The name has nine letters and is stored as eight, NOSUCHSE. It goes into the slot before the
    // read and is still there after the failure, so a filled name alone does not prove that the
    // data were loaded.
    p.cfg("SYSTEM DATA SET = NOSUCHSET\nREPORT INTERVAL = 7\n");
    // The number of errors depends on the data set reader, so only a lower limit is checked.
    EXPECT_GE(p.run(1), 1) << p.out();
    EXPECT_EQ(slot1(p), "NOSUCHSE");
    EXPECT_EQ(p.v().CFGOPT(9), 20);
    // The data-set options are set only once a load has succeeded, so after the failed read the
    // source is still 61, the model, and KINOPT(5) is still 0.
    EXPECT_EQ(p.v().CFGOPT(6), 61);
    EXPECT_EQ(p.v().KINOPT(5), 0);
    EXPECT_FALSE(reader().dsloaded);
    // The failure leaves the pass before its end-of-read processing, which this flag records.
    EXPECT_FALSE(reader().end_of_read);
  }
  {
    // A blank name would pass for the empty slot 1: refused.
    CfgPass p;
    // Slot 1 is left blank here, so an empty name would compare equal and be taken for a loaded
    // set. Unlike the other refusals this one does not stop the pass: the report interval after it
    // is still read as 7.
    p.cfg("SYSTEM DATA SET =\nREPORT INTERVAL = 7\n");
    EXPECT_EQ(p.run(0), 1);
    EXPECT_EQ(first_box_line(p.out()), "  No SYSTEM DATA SET name given on line      1");
    EXPECT_EQ(p.v().CFGOPT(12), 0);
    EXPECT_EQ(*p.v().IMECH, 0);
    EXPECT_EQ(p.v().CFGOPT(9), 7);
  }
  {
    // A slot the host does not have is never written.
    CfgPass p;
    p.cfg("SYSTEM DATA SET = ETHYLENE\n");
    // One past the last slot is the smallest index out of range. The statement must refuse it with
    // the same box as for a missing slot, and the guards show that nothing was written behind the
    // slot arrays.
    EXPECT_EQ(p.run(MAX_MECH + 1), 1);
    EXPECT_EQ(first_box_line(p.err()), "  Cannot load mechanism data set: \"ETHYLENE\"");
    EXPECT_TRUE(p.host().guards_intact());
  }
}
