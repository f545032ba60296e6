// Kinetic option and parameter statements: option words, kinetic data
// units, reference temperature, scaling radical, the hand-off of the
// user-kinetics and activity statements, and the numeric rows of the
// parameter statements, read through whole configuration passes.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "common/shared_state.h"
#include "config/reader.h"
#include "config/stmt_test_util.h"
#include "host/host.h"

using namespace kinrx;
using kinrx_test::CfgPass;
using kinrx_test::count_of;
using stmt_test::first_box;

namespace {

// Each test file ends with a statement that no handler takes, so that the
// pass stops before the end-of-read processing and counts only what the
// statements found.
constexpr const char* kStop = "ZZZZ STOP = 1\n";

int run(CfgPass& p, const std::string& text) {
  p.cfg(text + kStop);
  const auto n = p.run();
  EXPECT_NE(p.out().find("\"ZZZZ STOP = 1\""), std::string::npos) << p.out();
  return static_cast<int>(n) - 1;
}

// The first box other than the closing statement's.
std::vector<std::string> box(const std::string& out) {
  auto b = first_box(out);
  if (b.size() > 1 && b[1].find("ZZZZ") != std::string::npos) b.clear();
  return b;
}
std::string box1(const std::string& out) {
  const auto b = box(out);
  return b.empty() ? "" : b[0];
}

// The line of the closing statement, as its invalid-keywords box names it.
std::string stop_line(const std::string& out) {
  const std::string key = "Invalid keywords identified on line ";
  const auto at = out.rfind(key);
  return at == std::string::npos ? "" : out.substr(at + key.size(), 6);
}

fint unit_index(const std::string& name) {
  fint idx = 0, ierr = 0;
  QVM_EUCINDEX(name.data(), &idx, &ierr, name.size());
  EXPECT_EQ(ierr, 0) << name;
  return idx;
}

fint comp_id(const std::string& name) {
  fint id = 0, ierr = 0;
  QVM_COMPLOAD(name.data(), &id, &ierr, name.size());
  return id;
}

std::string fixture(const std::string& name) {
  std::ifstream in(std::string(KINRX_FIXTURES) + "/comp/" + name);
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_FALSE(s.str().empty()) << name;
  return s.str();
}

}  // namespace

TEST(KineticStatements, OptionWordsAndUnits) {
  // Where a case looks: 'K' KINOPT, 'U' KINUNIT, 'S' the scaling radical.
  struct Case {
    const char* cfg;
    char vec;
    int word;
    fint want;         // or, with `unit`, the host index of that unit
    const char* unit;
    int nerr;
    const char* box;   // first line of the first box, "" for none
  } const cases[] = {
      {"PSEUDO STEADY STATE = YES\n", 'K', 2, 21, nullptr, 0, ""},
      {"PSEUDO STEADY STATE = YES\nPSEUDO STEADY STATE = no\n", 'K', 2, 20, nullptr, 0, ""},
      {"PSEUDO STEADY STATE = YES\nDYNAMIC EQUILIBRIUM = NO\n", 'K', 2, 21, nullptr, 0, ""},
      {"DYNAMIC EQUILIBRIUM = yes\n", 'K', 2, 22, nullptr, 0, ""},
      {"DYNAMIC EQUILIBRIUM = YES\nDYNAMIC EQUILIBRIUM = NO\n", 'K', 2, 20, nullptr, 0, ""},
      {"PSEUDO STEADY STATE = 1\n", 'K', 2, 20, nullptr, 1, "  Invalid PSEUDO STEADY STATE option on line      1"},
      {"\nDYNAMIC EQUILIBRIUM =\n", 'K', 2, 20, nullptr, 1, "  Invalid option on line      2"},
      {"MICROSCOPIC REVERSIBILITY = NO\n", 'K', 1, 0, nullptr, 0, ""},
      {"MICROSCOPIC REVERSIBILITY = perhaps\n", 'K', 1, 1, nullptr, 1, "  Invalid option on line      1"},
      {"RATE CONSTANT CALCULATION METHOD = REFERENCE\n", 'K', 13, 132, nullptr, 0, ""},
      {"RATE CONSTANT CALCULATION METHOD = REFERENCE\nRATE CONSTANT CALCULATION METHOD = standard\n", 'K', 13,
       131, nullptr, 0, ""},
      {"RATE CONSTANT CALCULATION METHOD = ARRHENIUS\n", 'K', 13, 131, nullptr, 1, "  Invalid option on line      1"},
      {"REACTION RATE VARIABLES = NONE\n", 'K', 7, 71, nullptr, 0, ""},
      {"REACTION RATE VARIABLES = some of them\n", 'K', 7, 72, nullptr, 0, ""},
      {"REACTION RATE VARIABLES = NONE\nREACTION RATE VARIABLES = ALL\n", 'K', 7, 73, nullptr, 0, ""},
      {"REACTION RATE VARIABLES = ALLOWED\n", 'K', 7, 73, nullptr, 1, "  Unrecognized REACTION RATE VARIABLES or"},
      {"REACTION COEFFICIENT VARIABLES = none\n", 'K', 8, 71, nullptr, 0, ""},
      {"REACTION COEFFICIENT VARIABLES = SOME\n", 'K', 8, 72, nullptr, 0, ""},
      {"REACTION DRIVING FORCE VARIABLES = NONE\n", 'K', 10, 71, nullptr, 0, ""},
      {"REACTION DRIVING FORCE VARIABLES = NONE\nREACTION DRIVING FORCE VARIABLES = ALLOWED\n", 'K', 10, 73,
       nullptr, 0, ""},
      {"REACTION DRIVING FORCE VARIABLES = SOME\n", 'K', 10, 73, nullptr, 1,
       "  Unrecognized REACTION RATE VARIABLES or"},
      {"NET GENERATION VARIABLES = NO\n", 'K', 9, 1, nullptr, 0,
       "  Net Generation Variable option is NOT currently supported"},
      // Driving forces: a pressure unit; a concentration as amount per
      // volume, kept as the index of its inverse.
      {"REACTION DRIVING FORCE UNIT = PSIA\n", 'U', 1, 0, "psia", 0, ""},
      {"REACTION DRIVING FORCE UNIT = PSIA\n", 'K', 14, 265, nullptr, 0, ""},
      {"REACTION DRIVING FORCE UNIT = KMOL/M3\n", 'U', 2, 0, "m3/kmol", 0, ""},
      {"REACTION DRIVING FORCE UNIT = PSIA\nREACTION DRIVING FORCE UNIT = kmol/m3\n", 'K', 14, 264, nullptr, 0, ""},
      {"REACTION DRIVING FORCE UNIT = mol/L\n", 'U', 2, 0, "L/mol", 0, ""},
      {"REACTION DRIVING FORCE UNIT = LBMOL/FT3\n", 'U', 2, 0, "ft3/lbmol", 0, ""},
      {"REACTION DRIVING FORCE UNIT = M3/KMOL\n", 'U', 2, 0, "m3/kmol", 1,
       "  Invalid Reaction Driving Force unit on line      1"},
      {"REACTION DRIVING FORCE UNIT = KG/M3\n", 'K', 14, 264, nullptr, 1,
       "  Invalid Reaction Driving Force unit on line      1"},
      {"ACTIVATION ENERGY TEMPERATURE UNIT = R\n", 'U', 3, 0, "R", 0, ""},
      {"ACTIVATION ENERGY TEMPERATURE UNIT = R\nACTIVATION ENERGY TEMPERATURE UNIT = k\n", 'U', 3, 0, "K", 0, ""},
      {"ACTIVATION ENERGY TEMPERATURE UNIT = C\n", 'U', 3, 0, "K", 1,
       "  Invalid Activation Energy Temperature unit on line      1"},
      {"RATE CONSTANT TIME SCALE = MIN\n", 'U', 4, 0, "min", 0, ""},
      {"RATE CONSTANT TIME SCALE = kPa\n", 'U', 4, 0, "h", 1, "  Invalid Rate Constant Time Scale on line      1"},
      {"SCALING RADICAL = CH3\n", 'S', 0, 0, nullptr, 0, ""},
      {"SCALING RADICAL = CH3, OH\n", 'S', 0, 0, nullptr, 1, "  Only one component name permitted in scaling"},
      {"SCALING RADICAL = XYZZY\n", 'S', 0, -1, nullptr, 1, "  Invalid component name \"XYZZY\" specified."},
  };
  for (const Case& c : cases) {
    CfgPass p;
    EXPECT_EQ(run(p, c.cfg), c.nerr) << c.cfg << p.out();
    auto& v = p.v();
    fint got = 0, want = c.unit ? unit_index(c.unit) : c.want;
    switch (c.vec) {
      case 'K': got = v.KINOPT(c.word); break;
      case 'U': got = v.KINUNIT(c.word); break;
      case 'S':
        got = reader().scalrad;
        if (c.want == 0) want = comp_id("CH3");
        break;
    }
    if (c.want >= 0) {
      EXPECT_EQ(got, want) << c.cfg;
    }
    EXPECT_EQ(box1(p.out()), c.box) << c.cfg << p.out();
    EXPECT_EQ(p.err(), p.out()) << c.cfg;
  }
}

TEST(KineticStatements, BoxFieldsAndFrame) {
  const struct { const char* cfg; std::vector<std::string> lines; } cases[] = {
      // A unit the host knows but of another kind shows the whole field.
      {"REACTION DRIVING FORCE UNIT = M3/KMOL\n",
       {"  Invalid Reaction Driving Force unit on line      1",
        "  in field \"M3/KMOL                                 \".", "  Check the QVM manual for valid units."}},
      {"REACTION DRIVING FORCE UNIT = FURLONG\n",
       {"  Invalid Reaction Driving Force unit on line      1", "  in field \"FURLONG\".",
        "  Check the QVM manual for valid units."}},
      // Rearranged and still unknown: the unit as written.
      {"REACTION DRIVING FORCE UNIT = kmol/furlong\n",
       {"  Invalid Reaction Driving Force unit on line      1", "  in field \"KMOL/FURLONG\".",
        "  Check the QVM manual for valid units."}},
      {"REACTION RATE VARIABLES = ALLOWED\n",
       {"  Unrecognized REACTION RATE VARIABLES or", "   REACTION COEFFICIENT VARIABLES statement", "  on line      1",
        "  \"REACTION RATE VARIABLES = ALLOWED\"", "  Valid arguments are \"ALL\" or \"NONE\"."}},
      {"SCALING RADICAL = CH3, OH\n", {"  Only one component name permitted in scaling", "  radical statement."}},
      {"NET GENERATION VARIABLES = YES\n",
       {"  Net Generation Variable option is NOT currently supported", "  It is ignored."}},
  };
  for (const auto& c : cases) {
    CfgPass p;
    run(p, c.cfg);
    EXPECT_EQ(box(p.out()), c.lines) << c.cfg << p.out();
    // The kinetic statements name the file they were read from.
    EXPECT_NE(p.out().find("       Reading \"T.cfg\" configuration file."), std::string::npos) << c.cfg;
  }
}

TEST(KineticStatements, ReferenceTemperature) {
  // SI host: kelvin.  Hand-converted values.
  const struct { const char* cfg; double want; int nerr; } cases[] = {
      {"", 273.15, 0},  // the entry value, 0 degrees Celsius
      {"RATE CONSTANT REFERENCE TEMPERATURE = 400\n", 400.0, 0},
      {"RATE CONSTANT REFERENCE TEMPERATURE (C) = 100\n", 373.15, 0},
      {"RATE CONSTANT REFERENCE TEMPERATURE (F) = 32\n", 273.15, 0},
      {"RATE CONSTANT REFERENCE TEMPERATURE (R) = 900\n", 500.0, 0},
      // A unit of another kind: its box and the failed conversion are one
      // error of the statement.
      {"RATE CONSTANT REFERENCE TEMPERATURE (kPa) = 5\n", 5.0, 1},
      {"RATE CONSTANT REFERENCE TEMPERATURE (furlong) = 5\n", 273.15, 1},
  };
  for (const auto& c : cases) {
    CfgPass p;
    EXPECT_EQ(run(p, c.cfg), c.nerr) << c.cfg << p.out();
    EXPECT_NEAR(*p.v().TKREF, c.want, 1e-9) << c.cfg;
    if (c.nerr) {
      EXPECT_EQ(box1(p.out()), "  Invalid temperature units on line      1") << c.cfg;
    }
  }
}

TEST(KineticStatements, HandOffToUserAndActivityStatements) {
  {
    CfgPass p;
    EXPECT_EQ(run(p, "ACTIVITY CLASS NAME = K1, K2\nACTIVATION ENERGY TEMPERATURE UNIT = R\n"), 0) << p.out();
    EXPECT_EQ(*p.v().NACTCL, 2);
    EXPECT_EQ(p.v().KINUNIT(3), unit_index("R"));
  }
  {
    // The activity handler's error is one error of the pass.
    CfgPass p;
    EXPECT_EQ(run(p, "ACTIVITY CLASS NAME = K1\nACTIVITY CLASS METHOD (K1) = CUBIC\n"), 1) << p.out();
  }
  {
    // A statement neither handler knows is nobody's.
    CfgPass p;
    EXPECT_EQ(run(p, "USER FRIENDLY MODE = YES\nACTIVATED CARBON = 5\nREACTION FOO BAR = 1\n"), 3) << p.out();
    EXPECT_EQ(count_of(p.out(), "Invalid keywords identified on line"), 4);
  }
  {
    CfgPass p;
    EXPECT_EQ(run(p, "USER KINETIC CLASSES = 3\n"), 0) << p.out();
  }
}

TEST(KineticStatements, PowerFunctionStatementsFromAMechanismFile) {
  const struct { const char* mch; fint method; double eps; int nerr; } cases[] = {
      {"POWER FUNCTION APPROXIMATION METHOD = ADVANCED\nPOWER FUNCTION APPROXIMATION THRESHOLD = 0.01\n", 322, 0.01, 0},
      {"POWER FUNCTION APPROXIMATION THRESHOLD (-) = 2.5E-3\n", 321, 2.5e-3, 0},
      {"POWER FUNCTION APPROXIMATION METHOD = EXACT\n", 321, 1e-4, 1},
      // The smoothed powers divide by the threshold.
      {"POWER FUNCTION APPROXIMATION THRESHOLD = 0\n", 321, 1e-4, 1},
      {"POWER FUNCTION APPROXIMATION THRESHOLD = 0.01\nPOWER FUNCTION APPROXIMATION THRESHOLD = -1\n", 321, 0.01, 1},
  };
  for (const auto& c : cases) {
    CfgPass p;
    p.write("pf.mch", c.mch);
    if (c.nerr == 0) {
      EXPECT_EQ(run(p, "MECHANISM MODEL = pf\n"), 0) << c.mch << p.out();
    } else {
      // An error in a mechanism file ends the pass.
      p.cfg("MECHANISM MODEL = pf\n");
      EXPECT_EQ(p.run(), c.nerr) << c.mch << p.out();
    }
    EXPECT_EQ(p.v().KINOPT(15), c.method) << c.mch;
    EXPECT_EQ(p.v().CFGOPT(32), 321) << c.mch;  // the reader's own word is not touched
    EXPECT_EQ(EPSPOW, c.eps) << c.mch;
  }
}

// ---- numeric rows ----------------------------------------------------------

TEST(KineticParameterRows, NoReactionsReadsTwoLines) {
  CfgPass p;
  EXPECT_EQ(run(p, fixture("kpd_none.cfg")), 0) << p.out();
  EXPECT_EQ(p.v().KINOPT(5), 1);
  EXPECT_EQ(stop_line(p.out()), "     4");
}

TEST(KineticParameterRows, AllSections) {
  CfgPass p;
  EXPECT_EQ(run(p, fixture("kpd_full.cfg")), 0) << p.out();
  auto& v = p.v();
  ASSERT_EQ(*v.NRXN, 3);
  ASSERT_EQ(*v.NEQL, 1);
  const double lna[3] = {11.5, 21.5, 31.5}, ea[3] = {8000.0, 9000.0, 7000.0};
  for (fint i = 1; i <= 3; ++i) {
    EXPECT_EQ(v.RXNLNA(i), lna[i - 1]) << i;
    EXPECT_EQ(v.RXNEA(i), ea[i - 1]) << i;
  }
  // The two reversible reactions (1 and 3) in reaction order.
  const double keq[2][4] = {{1.5, -2.5, 3.5, -4.5}, {5.5, -6.5, 7.5, -8.5}};
  for (fint j = 1; j <= 2; ++j)
    for (fint w = 1; w <= 4; ++w) EXPECT_EQ(v.KEQCOF(w, j), keq[j - 1][w - 1]) << j << " " << w;
  EXPECT_EQ(v.KEQMUL(1), 10.0);
  EXPECT_EQ(v.KEQMUL(2), 30.0);
  EXPECT_EQ(v.KEQCOF(1, 3), 1.0);  // no third reversible reaction: the entry value
  EXPECT_EQ(v.KEQMUL(3), 100.0);
  const double keqe[4] = {0.25, 0.5, 0.75, 1.25};
  for (fint w = 1; w <= 4; ++w) EXPECT_EQ(v.KEQCOFE(w), keqe[w - 1]) << w;
  EXPECT_EQ(*v.KEQMULE, 2.5);
  // Temperature exponents of reactions 2 and 3, in their own order.
  EXPECT_EQ(v.RXNTEXP(1), 1.5);
  EXPECT_EQ(v.RXNTEXP(2), -0.5);
  EXPECT_EQ(v.KINOPT(5), 1);
  EXPECT_EQ(stop_line(p.out()), "    30");
}

TEST(KineticParameterRows, EquilibriumCoefficients) {
  CfgPass p;
  EXPECT_EQ(run(p, fixture("ekc.cfg")), 0) << p.out();
  auto& v = p.v();
  const double keq[4] = {1.5, -2.5, 3.5, -4.5}, keqe[4] = {0.25, 0.5, 0.75, 1.25};
  for (fint w = 1; w <= 4; ++w) {
    EXPECT_EQ(v.KEQCOF(w, 1), keq[w - 1]) << w;
    EXPECT_EQ(v.KEQCOFE(w), keqe[w - 1]) << w;
  }
  EXPECT_EQ(v.RXNTEXP(1), 1.5);
  EXPECT_EQ(v.KEQMUL(1), 100.0);  // no multipliers here
  EXPECT_EQ(v.KINOPT(5), 0);      // nor the parameter-data flag
  EXPECT_EQ(stop_line(p.out()), "    16");
}

TEST(KineticParameterRows, RowContinuedOnTheNextLine) {
  CfgPass p;
  EXPECT_EQ(run(p, fixture("kpd_continued.cfg")), 0) << p.out();
  EXPECT_EQ(p.v().RXNLNA(1), 11.5);
  EXPECT_EQ(p.v().RXNEA(1), 8000.0);
  EXPECT_EQ(p.v().KINOPT(5), 1);
  EXPECT_EQ(stop_line(p.out()), "    10");
}

TEST(KineticParameterRows, EndOfFileAfterTheFirstRow) {
  CfgPass p;
  p.cfg(fixture("kpd_eof.cfg"));
  EXPECT_EQ(p.run(), 1) << p.out();
  auto& v = p.v();
  EXPECT_EQ(v.RXNLNA(1), 11.5);
  EXPECT_EQ(v.RXNEA(1), 8000.0);
  EXPECT_EQ(v.RXNLNA(2), 0.0);
  EXPECT_EQ(v.KINOPT(5), 0);
  // The box has no "Reading" line.
  const std::string want =
      "\n     +---------------------- ERROR ---------------------+\n\n"
      "       Unexpected end of file while\n"
      "       reading kinetic parameters from\n"
      "       \"T.cfg\" configuration file, line      8\n\n"
      "     +--------------------------------------------------+\n";
  EXPECT_NE(p.out().find(want), std::string::npos) << p.out();
}

TEST(KineticParameterRows, BadRows) {
  const char* head =
      "REACTION COMPONENTS = CH4, H2O, CO, H2\nREACTION MECHANISM\nCH4 + H2O => CO + 3*H2\nEND\n"
      "KINETIC PARAMETER DATA\n heading\n";
  // A leading field that is not an integer, an item that is not a number.
  for (const char* row : {" 1.5  11.5  8000.0\n", " 1  11.5  eight\n", " 1, , 11.5, 8000\n"}) {
    CfgPass p;
    EXPECT_EQ(run(p, std::string(head) + row), 1) << row << p.out();
    EXPECT_NE(p.out().find("       Reading kinetic parameters from\n       \"T.cfg\" configuration file, line      6\n"),
              std::string::npos)
        << row << p.out();
    EXPECT_EQ(p.v().KINOPT(5), 0) << row;
  }
}
