// Report, spline and interpolation statements, read through whole
// configuration passes.
#include <gtest/gtest.h>

#include "common/shared_state.h"
#include "config/reader.h"
#include "config/stmt_test_util.h"

using namespace kinrx;
using kinrx_test::CfgPass;
using stmt_test::first_box;
using stmt_test::first_box_line;

namespace {

// Drops the trailing blanks of a fixed-length field, so a comparison need not know the field
// width. Leading blanks stay, which DirectValueColumns relies on.
std::string trimmed(const char* p, flen n) { return std::string(ftrim(p, n)); }

// One row is one configuration pass with one value looked up afterwards. A setting that appears in
// two places, such as the power method in CFGOPT(32) and KINOPT(15), takes two rows with the same
// statements.
struct Case {
  const char* cfg;
  char vec;  // 'C' CFGOPT, 'K' KINOPT, 'M' incidence-matrix flag, 'G' DBGLVL, 'T' RXNDEF TYPE, 'O' TCODE, 'U' UCLASS
  // Index for the letters 'C' and 'K' only; pick ignores it for the others, and their rows hold 0.
  int word;
  fint want;
  int nerr;
  // First text line of the expected box, without the indent; empty when the pass must write none.
  const char* box;
};

// Must be called after the pass has run, because half of the letters read the state behind
// reader() and not the pass's own KinCfg. A letter without a case gives 0, so a new letter needs
// its case here before a row uses it.
fint pick(KinCfg& v, char vec, int word) {
  switch (vec) {
    case 'C': return v.CFGOPT(word);
    case 'K': return v.KINOPT(word);
    case 'M': return reader().incmat;
    case 'G': return *v.DBGLVL;
    case 'T': return reader().rxndef[1];
    case 'O': return reader().rxndef[2];
    case 'U': return reader().rxndef[3];
    default: return 0;
  }
}

}  // namespace

// Many rows give the same statement twice with different values. The first value moves the setting
// off its default, so the second must really write it: EXT1 sets TCODE 411, and only a working
// STANDARD brings it to 101. Rows with a bad second value show the opposite, that 411 survives the
// refused ODD.
TEST(ReportStatements, EveryStatementAndCode) {
  const Case cases[] = {
      {"REPORT INTERVAL = 5\n", 'C', 9, 5, 0, ""},
      {"REPORT FORMAT = FULL\n", 'C', 10, 3, 0, ""},
      {"REPORT FORMAT = FULL\nREPORT FORMAT = summary\n", 'C', 10, 2, 0, ""},
      {"REPORT FORMAT = NONE\n", 'C', 10, 0, 0, ""},
      {"REPORT FORMAT = DETAILED\n", 'C', 10, 2, 0, ""},
      {"RECONFIGURATION SPLINE PLACEMENT = YES\n", 'C', 11, 1, 0, ""},
      {"RECONFIGURATION SPLINE PLACEMENT = YES\nRECONFIGURATION SPLINE PLACEMENT = no\n", 'C', 11, 0, 0, ""},
      {"RECONFIGURATION SPLINE PLACEMENT = 1\n", 'C', 11, 0, 1, "  Invalid option on line      1"},
      {"POWER FUNCTION APPROXIMATION METHOD = ADVANCED\n", 'C', 32, 322, 0, ""},
      {"POWER FUNCTION APPROXIMATION METHOD = ADVANCED\n", 'K', 15, 322, 0, ""},
      {"POWER FUNCTION APPROXIMATION METHOD = ADVANCED\nPOWER FUNCTION APPROXIMATION METHOD = STANDARD\n", 'C', 32,
       321, 0, ""},
      {"POWER FUNCTION APPROXIMATION METHOD = ADVANCED\nPOWER FUNCTION APPROXIMATION METHOD = STANDARD\n", 'K', 15,
       321, 0, ""},
      {"POWER FUNCTION APPROXIMATION METHOD = EXACT\n", 'C', 32, 321, 1,
       "  Unrecognized POWER FUNCTION APPROX METHOD statement"},
      {"TRACE LEVEL = 4\n", 'G', 0, 4, 0, ""},
      {"DEBUG LEVEL = 2\nTRACE LEVEL = 9\n", 'G', 0, 9, 0, ""},
      {"REACTION INCIDENCE MATRIX = 1\n", 'M', 0, -1, 0, ""},
      {"REACTION INCIDENCE MATRIX = 3\nREACTION INCIDENCE MATRIX = 0\n", 'M', 0, 0, 0, ""},
      {"REACTION CHECK LEVEL = 2\n", 'C', 1, 2, 0, ""},
      {"REACTION CHECK LEVEL = 0\n", 'C', 1, 0, 0, ""},
      // Default reaction class: TYPE, TCODE and user class.
      {"DEFAULT REACTION CLASS = EXT1\nDEFAULT REACTION CLASS = STANDARD\n", 'T', 0, 1, 0, ""},
      {"DEFAULT REACTION CLASS = EXT1\nDEFAULT REACTION CLASS = STANDARD\n", 'O', 0, 101, 0, ""},
      {"DEFAULT REACTION CLASS = EXTG\nDEFAULT REACTION CLASS = DEFAULT\n", 'O', 0, 101, 0, ""},
      {"DEFAULT REACTION CLASS = EXT1\n", 'T', 0, 2, 0, ""},
      {"DEFAULT REACTION CLASS = EXT1\n", 'O', 0, 411, 0, ""},
      {"DEFAULT REACTION CLASS = EXT2\n", 'O', 0, 421, 0, ""},
      {"DEFAULT REACTION CLASS = EXTG\n", 'O', 0, 601, 0, ""},
      {"DEFAULT REACTION CLASS = EXTG\n", 'T', 0, 2, 0, ""},
      {"DEFAULT REACTION CLASS = USER\n", 'T', 0, 3, 0, ""},
      {"DEFAULT REACTION CLASS = USER\n", 'U', 0, 1, 0, ""},
      {"DEFAULT REACTION CLASS = user4\n", 'U', 0, 4, 0, ""},
      {"DEFAULT REACTION CLASS = USER12\n", 'U', 0, 1, 0, ""},
      {"DEFAULT REACTION CLASS = EXT2\nDEFAULT REACTION CLASS = USER\n", 'O', 0, 421, 0, ""},
      {"DEFAULT REACTION CLASS = USER7\nDEFAULT REACTION CLASS = EXT1\n", 'U', 0, 7, 0, ""},
      {"DEFAULT REACTION CLASS = EXT1\nDEFAULT REACTION CLASS = ODD\n", 'O', 0, 411, 1,
       "  Invalid DEFAULT REACTION CLASS specified "},
  };
  // A new pass for each row keeps the error count and the unit texts of one row out of the next.
  for (const Case& c : cases) {
    CfgPass p;
    p.cfg(c.cfg);
    SCOPED_TRACE(c.cfg);
    EXPECT_EQ(p.run(1), c.nerr) << p.out();
    EXPECT_EQ(pick(p.v(), c.vec, c.word), c.want);
    // Without a box first_box_line returns an empty string, so the rows with an empty box also
    // check that no box text was written. Both units must carry the same first line.
    EXPECT_EQ(first_box_line(p.out()), c.box);
    EXPECT_EQ(first_box_line(p.err()), c.box);
  }
}

// Values are taken in upper case and without the blanks after the equals sign: "=  next model"
// becomes "NEXT MODEL". The second pass gives no name and gets one derived from the model name,
// "ABC" followed by a lower-case n.
TEST(ReportStatements, ReportFormatTextAndNames) {
  CfgPass p("ABC");
  p.cfg("REPORT FORMAT = detailed listing\nRECONFIGURATION MODEL NAME =  next model\n");
  ASSERT_EQ(p.run(1), 0) << p.out();
  // Built from exactly eight characters, so the check needs no terminator in the field; "detailed
  // listing" is cut to its first word by that width.
  EXPECT_EQ(std::string(reader().rptfmtx, 8), "DETAILED");
  EXPECT_EQ(p.v().CFGOPT(10), 2);
  EXPECT_EQ(trimmed(p.v().RCFGNAME.p, p.v().RCFGNAME.len), "NEXT MODEL");
  CfgPass q("ABC");
  q.cfg("");
  ASSERT_EQ(q.run(1), 0);
  EXPECT_EQ(trimmed(q.v().RCFGNAME.p, q.v().RCFGNAME.len), "ABCn");
}

// Compares whole boxes, where the table test above looks at first lines only. The echoed field
// keeps the case in which the statement was written, although its value is matched without regard
// to case.
TEST(ReportStatements, BoxTextsAsWritten) {
  struct Box {
    const char* cfg;
    std::vector<std::string> lines;
  };
  // The limits are part of the expected texts. 21 is the smallest spline count above the maximum
  // of 20, and 2 the smallest interpolation index above the maximum of 1, so a host with other
  // dimensions would need other rows.
  const Box boxes[] = {
      {"DEFAULT REACTION CLASS = odd\n",
       {"  Invalid DEFAULT REACTION CLASS specified ", "  on line      1 in field \"DEFAULT REACTION CLASS = odd\"", "",
        "  See documentation for valid classes."}},
      {"POWER FUNCTION APPROXIMATION METHOD = exact\n",
       {"  Unrecognized POWER FUNCTION APPROX METHOD statement", "  on line      1",
        "  \"POWER FUNCTION APPROXIMATION METHOD = exact\"", "  Valid arguments are \"STANDARD\", \"ADVANCED\"."}},
      {"RECONFIGURATION SPLINE PLACEMENT = 1\n",
       {"  Invalid option on line      1", "  in field \"RECONFIGURATION SPLINE PLACEMENT = 1\".",
        "  Valid options are YES or NO."}},
      {"NUMBER OF SPLINES = 25\n", {"  NUMBER OF SPLINES for build:  25", "  exceeds maximum allowed:  20."}},
      {"NUMBER OF RECONFIGURATION SPLINES = 21\n",
       {"  NUMBER OF SPLINES for reconfig:  21", "  exceeds maximum allowed:  20."}},
      {"INTERPOLATION POINT 2 LOCATION = 0.5\n",
       {"  Invalid interpolation point index on line      1",
        "  in field \"INTERPOLATION POINT 2 LOCATION = 0.5\"", "  The max number of interpolation points is   1."}},
  };
  for (const Box& b : boxes) {
    CfgPass p;
    p.cfg(b.cfg);
    EXPECT_EQ(p.run(1), 1) << b.cfg;
    // Vector equality also fails on a missing, extra or reordered line, and the empty line inside
    // a box counts as a line.
    EXPECT_EQ(first_box(p.out()), b.lines) << b.cfg << p.out();
  }
}

TEST(ReportStatements, DefaultsGiveFourCubicSplinesOnBothGrids) {
  CfgPass p;
  p.cfg("");
  ASSERT_EQ(p.run(1), 0);
  auto& v = p.v();
  // Four splines have five end points, entries 0 to 4. The values are compared exactly because
  // they are stored, not computed.
  const double loc[] = {0.0, 0.02, 0.1, 0.55, 1.0};
  EXPECT_EQ(*v.NSPL, 4);
  EXPECT_EQ(*v.NRSPL, 4);
  for (int i = 0; i <= 4; ++i) {
    EXPECT_EQ(v.SPLLOC(i), loc[i]);
    EXPECT_EQ(v.RSPLLOC(i), loc[i]);
  }
  // The orders are preset over the whole array and not just for the four splines in use. A later,
  // larger NUMBER OF SPLINES therefore finds cubic order in the entries it adds.
  for (int i = 0; i <= 20; ++i) {
    EXPECT_EQ(v.SPLORD(i), 3);
    EXPECT_EQ(v.RSPLORD(i), 3);
  }
}

// The order statements fill as many entries as the number of splines in
// force when they are read.
TEST(ReportStatements, SplineStatementsInBothOrders) {
  {
    CfgPass p;
    // With six splines in force the order statement fills entries 0 to 5 on both grids, and entry
    // 6 keeps its preset 3.
    p.cfg("NUMBER OF SPLINES = 6\nSPLINE POLYNOMIAL ORDER = QUADRATIC\n");
    ASSERT_EQ(p.run(1), 0) << p.out();
    auto& v = p.v();
    EXPECT_EQ(*v.NSPL, 6);
    EXPECT_EQ(*v.NRSPL, 6);
    for (int i = 0; i <= 5; ++i) {
      EXPECT_EQ(v.SPLORD(i), 2) << i;
      EXPECT_EQ(v.RSPLORD(i), 2) << i;
    }
    EXPECT_EQ(v.SPLORD(6), 3);
    EXPECT_EQ(v.RSPLORD(6), 3);
  }
  {
    CfgPass p;
    // Here the order is read while the four preset splines are in force, so entries 0 to 3 become
    // 2. Raising the count to 6 afterwards does not repeat the order for entries 4 and 5.
    p.cfg("SPLINE POLYNOMIAL ORDER = QUADRATIC\nNUMBER OF SPLINES = 6\n");
    ASSERT_EQ(p.run(1), 0) << p.out();
    auto& v = p.v();
    for (int i = 0; i <= 3; ++i) EXPECT_EQ(v.SPLORD(i), 2) << i;
    for (int i = 4; i <= 5; ++i) EXPECT_EQ(v.SPLORD(i), 3) << i;
  }
  {
    // The number of splines sets the reconfiguration number too; the
    // reconfiguration order follows its own number.
    CfgPass p;
    // The statement order matters twice. The counts become 5 and 2, order 2 then fills entries 0
    // to 4 on both grids, and the last statement puts 4 over entries 0 and 1 of the second grid
    // only.
    p.cfg("NUMBER OF SPLINES = 5\nNUMBER OF RECONFIGURATION SPLINES = 2\n"
          "SPLINE POLYNOMIAL ORDER = 2\nRECONFIGURATION SPLINE POLYNOMIAL ORDER = 4\n");
    ASSERT_EQ(p.run(1), 0) << p.out();
    auto& v = p.v();
    EXPECT_EQ(*v.NSPL, 5);
    EXPECT_EQ(*v.NRSPL, 2);
    // The model-build order statement also sets the reconfiguration orders
    // over the build's number.
    for (int i = 0; i <= 4; ++i) EXPECT_EQ(v.SPLORD(i), 2) << i;
    for (int i = 0; i <= 1; ++i) EXPECT_EQ(v.RSPLORD(i), 4) << i;
    for (int i = 2; i <= 4; ++i) EXPECT_EQ(v.RSPLORD(i), 2) << i;
    // Entry 5 lies past both counts, so neither order statement reached it.
    EXPECT_EQ(v.RSPLORD(5), 3);
  }
  {
    CfgPass p;
    // The same two counts in the other order: the later NUMBER OF SPLINES replaces the 2 with 5.
    // The reconfiguration order then covers entries 0 to 4 and leaves the build orders cubic.
    p.cfg("NUMBER OF RECONFIGURATION SPLINES = 2\nNUMBER OF SPLINES = 5\n"
          "RECONFIGURATION SPLINE POLYNOMIAL ORDER = 1\n");
    ASSERT_EQ(p.run(1), 0) << p.out();
    auto& v = p.v();
    EXPECT_EQ(*v.NRSPL, 5);
    for (int i = 0; i <= 4; ++i) EXPECT_EQ(v.RSPLORD(i), 1) << i;
    for (int i = 0; i <= 4; ++i) EXPECT_EQ(v.SPLORD(i), 3) << i;
  }
  {
    // A point location sets both grids; a reconfiguration location after it
    // changes only the second.
    CfgPass p;
    p.cfg("SPLINE POINT LOCATION (2) = 0.25\nRECONFIGURATION SPLINE POINT LOCATION (2) = 0.3\n"
          "SPLINE POINT LOCATION (6) = 0.9\n");
    ASSERT_EQ(p.run(1), 0) << p.out();
    auto& v = p.v();
    EXPECT_EQ(v.SPLLOC(2), 0.25);
    EXPECT_EQ(v.RSPLLOC(2), 0.3);
    // Point 6 lies beyond the four splines in force and is stored all the same. A location is
    // limited by the array size, not by the current count.
    EXPECT_EQ(v.SPLLOC(6), 0.9);
    EXPECT_EQ(v.RSPLLOC(6), 0.9);
  }
  {
    // An order that names none keeps the orders.
    CfgPass p;
    p.cfg("SPLINE POLYNOMIAL ORDER = QUINTIC\n");
    EXPECT_EQ(p.run(1), 1);
    EXPECT_EQ(first_box_line(p.out()), "  Invalid SPLINE POLYNOMIAL ORDER on line      1");
    EXPECT_EQ(p.v().SPLORD(0), 3);
  }
}

// Indices and counts that would reach past the spline arrays or before the
// interpolation array are refused and write nothing.
TEST(ReportStatements, RefusedIndicesWriteNothing) {
  {
    // The second argument sets the size of the host's spline arrays, here with 6 as the last valid
    // index. That puts 7 just past the end and -1 just before the start.
    CfgPass p("T", 6);
    p.cfg("SPLINE POINT LOCATION (7) = 0.5\nSPLINE POINT LOCATION (-1) = 0.5\n"
          "RECONFIGURATION SPLINE POINT LOCATION (7) = 0.5\nSPLINE POINT LOCATION (6) = 0.75\n");
    // Three of the four statements are refused, and reading goes on after each, so the valid point
    // 6 at the end is still stored.
    EXPECT_EQ(p.run(1), 3) << p.out();
    EXPECT_EQ(first_box_line(p.out()), "  Invalid spline point number on line      1");
    EXPECT_EQ(p.v().SPLLOC(6), 0.75);
    EXPECT_TRUE(p.host().guards_intact());
  }
  {
    // A count above MAXSPL keeps the counts, so the order statement after it
    // stays inside the arrays.
    CfgPass p("T", 6);
    p.cfg("NUMBER OF SPLINES = 9\nNUMBER OF RECONFIGURATION SPLINES = 7\nSPLINE POLYNOMIAL ORDER = 2\n"
          "RECONFIGURATION SPLINE POLYNOMIAL ORDER = 1\n");
    EXPECT_EQ(p.run(1), 2) << p.out();
    EXPECT_EQ(*p.v().NSPL, 4);
    EXPECT_EQ(*p.v().NRSPL, 4);
    // Both 9 and 7 exceed 6, so four splines stay in force and the order statements fill entries 0
    // to 3. Entry 4 keeping its 3 shows that the refused counts were not used.
    EXPECT_EQ(p.v().SPLORD(3), 2);
    EXPECT_EQ(p.v().SPLORD(4), 3);
    EXPECT_EQ(p.v().RSPLORD(3), 1);
    EXPECT_EQ(p.v().RSPLORD(4), 3);
    EXPECT_TRUE(p.host().guards_intact());
  }
  {
    // A host with fewer spline entries than the four preset splines.
    CfgPass p("T", 2);
    p.cfg("SPLINE POLYNOMIAL ORDER = 2\nRECONFIGURATION SPLINE POLYNOMIAL ORDER = 2\n");
    // The four preset splines would need entries 0 to 3, but the arrays end at 2. The fill stops
    // at the array end without an error, so zero errors are expected here.
    EXPECT_EQ(p.run(1), 0) << p.out();
    EXPECT_EQ(p.v().SPLORD(2), 2);
    EXPECT_TRUE(p.host().guards_intact());
  }
  {
    CfgPass p;
    p.cfg("INTERPOLATION POINT 0 LOCATION = 0.5\n");
    EXPECT_EQ(p.run(1), 1);
    EXPECT_EQ(first_box_line(p.out()), "  Invalid interpolation point index on line      1");
    EXPECT_EQ(*p.v().NINTP, 0);
    // -1.0 is what a location holds while no statement has set it.
    EXPECT_EQ(p.v().INTPLOC(1), -1.0);
    EXPECT_TRUE(p.host().guards_intact());
  }
}

TEST(ReportStatements, InterpolationPoint) {
  // The end-of-read processing wants a component list with the point; a
  // statement nobody takes stops each pass before it.
  {
    CfgPass p;
    p.cfg("INTERPOLATION POINT 1 LOCATION = 0.35\nNOT A STATEMENT\n");
    // The single error belongs to the unknown statement; the interpolation statement itself must
    // add none.
    ASSERT_EQ(p.run(1), 1) << p.out();
    EXPECT_EQ(*p.v().NINTP, 1);
    EXPECT_EQ(p.v().INTPLOC(1), 0.35);
  }
  {
    // Once point 1 is there, a point number 0 stores at point 1.
    CfgPass p;
    p.cfg("INTERPOLATION POINT 1 LOCATION = 0.35\nINTERPOLATION POINT 0 LOCATION = 0.6\nNOT A STATEMENT\n");
    // Again only the unknown statement counts as an error. The same index 0 is refused in
    // RefusedIndicesWriteNothing, where no point had been given before it.
    ASSERT_EQ(p.run(1), 1) << p.out();
    EXPECT_EQ(*p.v().NINTP, 1);
    EXPECT_EQ(p.v().INTPLOC(1), 0.6);
  }
  {
    CfgPass p;
    p.cfg("INTERPOLATION POINT 2 LOCATION = 0.5\n");
    EXPECT_EQ(p.run(1), 1);
    EXPECT_EQ(*p.v().NINTP, 2);
    EXPECT_EQ(p.v().INTPLOC(1), -1.0);
    EXPECT_TRUE(p.host().guards_intact());
  }
}

TEST(ReportStatements, SmoothingThreshold) {
  {
    CfgPass p;
    // Text between the statement name and the equals sign, here a unit, does not disturb the
    // value.
    p.cfg("POWER FUNCTION APPROXIMATION THRESHOLD (kmol/m3) = 2.5e-3\n");
    ASSERT_EQ(p.run(1), 0) << p.out();
    EXPECT_EQ(EPSPOW, 2.5e-3);
  }
  for (const char* bad : {"0", "-1e-4", "none"}) {
    CfgPass p;
    p.cfg(std::string("POWER FUNCTION APPROXIMATION THRESHOLD = 5e-3\nPOWER FUNCTION APPROXIMATION THRESHOLD = ") +
          bad + "\n");
    SCOPED_TRACE(bad);
    EXPECT_EQ(p.run(1), 1) << p.out();
    EXPECT_EQ(EPSPOW, 5e-3);
    EXPECT_EQ(first_box_line(p.out()), "  Invalid POWER FUNCTION APPROX THRESHOLD on line      2");
  }
}

TEST(ReportStatements, FourRealValues) {
  CfgPass p;
  // The spellings cover a fraction, a signed integer and an exponent, 3e2 being 300. All four
  // values are exact in binary, so plain equality is enough.
  p.cfg("REAL R1 = 1.5\nREAL R2 = -2\nREAL R3 = 3e2\nREAL R4 = 0.25\n");
  ASSERT_EQ(p.run(1), 0) << p.out();
  EXPECT_EQ(*p.v().REALR1, 1.5);
  EXPECT_EQ(*p.v().REALR2, -2.0);
  EXPECT_EQ(*p.v().REALR3, 300.0);
  EXPECT_EQ(*p.v().REALR4, 0.25);
}

// Handlers called directly on a statement whose value columns keep leading
// blanks and lower case, as another statement reader may deliver them.
TEST(ReportStatements, DirectValueColumns) {
  refhost::KinCfgHost h;
  KinCfg& a = h.v();
  fint nerr = 0;
  // The error count is kept in a local variable here, since no pass supplies one. It must outlive
  // both handler calls.
  a.NERR = &nerr;
  Stmt st;
  fblank(st.text, sizeof st.text);
  const std::string text = "TITLE =   my Model";
  fassign(st.text, sizeof st.text, text);
  st.len = static_cast<fint>(text.size());
  // Columns count from 1. "TITLE =" fills columns 1 to 7, so the value runs from 8 to 18,
  // including its three leading blanks.
  st.a = 8;
  st.b = st.len;
  EXPECT_EQ(stmt::title(a, reader(), st), Next::Read);
  // The title is copied column by column, so blanks and lower case survive; the handler does no
  // trimming or case change of its own.
  EXPECT_EQ(std::string(ftrim(a.TITLE.p, a.TITLE.len)), "   my Model");
  const std::string r1 = "REAL R1 =   7.5";
  fassign(st.text, sizeof st.text, r1);
  st.len = static_cast<fint>(r1.size());
  // "REAL R1 =" takes nine columns, so the value starts at 10 with three blanks, which the number
  // conversion has to skip.
  st.a = 10;
  st.b = st.len;
  stmt::real_r1(a, reader(), st);
  EXPECT_EQ(*a.REALR1, 7.5);
  EXPECT_EQ(nerr, 0);
}
