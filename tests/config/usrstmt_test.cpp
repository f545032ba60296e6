// User-kinetics statements: class count, per-class and global counts,
// names and initial values, with their boxes and limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "config/post_util.h"

using namespace kinrx;
using namespace post_test;

namespace {

// Runs single statements through USRSTMT on a host of its own, without a whole configuration pass.
// Counts, names and ierr build up over successive run calls, so a test can prepare its state with
// earlier statements.
struct Usr {
  Host host;
  // Refers into the host member above, which must stay declared first so that it exists when this
  // is bound. A copied Usr would still refer to the host of the original.
  KinCfg& v = host.v;
  fint ierr = 0;
  Usr() {
    plain_options(v);  // clears USRCLS
    *v.USRCNT1 = *v.USRCNT2 = *v.USRCNT3 = *v.USRCNT4 = *v.USRCNT5 = *v.USRCNT6 = 0;
    // A marker in the first class name: it survives only if no statement writes that name.
    fassign(v.USRNAM1(1), 18, "UNSET");
  }
  fint run(const std::string& line) {
    Stmt st = make_stmt(line);
    // Preset to true, so a false result can only come from USRSTMT turning the statement down as
    // not its own.
    fint accepted = kTrue;
    USRSTMT(v, reader(), st, accepted, ierr);
    return accepted;
  }
  // Column n of a list's key array. The three entries are the kind (1 global, 2 class, 3
  // reaction), the class number, which is 0 for globals, and the index given in the statement.
  std::vector<fint> key(const Mat<fint>& k, fint n) const { return {k(1, n), k(2, n), k(3, n)}; }
  // Needs the whole line to match, with its leading blanks, but does not look at its position in
  // the box.
  bool has_line(const std::string& l) const {
    const auto b = box_lines(host.out());
    return std::find(b.begin(), b.end(), l) != b.end();
  }
};

// Keeps all 18 characters, so the NUL and the padding inside a class name can be compared too.
std::string name18(const char* p) { return std::string(p, 18); }

}  // namespace

TEST(UserStatements, EdgeCases) {
  struct Case {
    const char* what;
    std::vector<std::string> setup;
    std::string stmt;
    // Tells whether USRSTMT took the statement, not whether its value was valid: 41 classes are
    // accepted and still give a box.
    fint accepted;
    std::vector<std::string> box;  // lines expected in the box; empty: no box
    // Looks at the stored values after the statement; rows that need no such check pass nullptr.
    std::function<void(Usr&)> check;
  };
  // The explicit length 5 keeps the NUL after the digit, which a plain literal would lose. Four
  // characters, the NUL and 13 blanks make up the 18 of the field.
  const std::string usr1 = std::string("USR1\0", 5) + std::string(13, ' ');
  const std::vector<Case> cases = {
      {"three classes", {}, "USER KINETIC CLASSES = 3", kTrue, {},
       [&](Usr& t) {
         EXPECT_EQ(*t.v.USRCNT1, 3);
         EXPECT_EQ(t.v.USRCLS(1, 0), 3);
         EXPECT_EQ(name18(t.v.USRNAM1(1)), usr1);
         EXPECT_EQ(name18(t.v.USRNAM1(3)).substr(0, 5), std::string("USR3\0", 5));
       }},
      {"no classes", {}, "USER KINETIC CLASSES = 0", kTrue, {},
       [](Usr& t) {
         EXPECT_EQ(*t.v.USRCNT1, 0);
         EXPECT_EQ(std::string(ftrim(t.v.USRNAM1(1), 18)), "UNSET");  // no name written
       }},
      {"41 classes", {}, "USER KINETIC CLASSES = 41", kTrue,
       {"  On line     7 in specifying number of user class.", "  Exceeded maximum number of     40"},
       [](Usr& t) {
         // The refused 41 stays in USRCNT1 while USRCLS(1, 0) remains 0. A later row starts from
         // this state and finds class 41 refused although it does not exceed the count printed in
         // its box.
         EXPECT_EQ(*t.v.USRCNT1, 41);
         EXPECT_EQ(t.v.USRCLS(1, 0), 0);
       }},
      {"class count by number", {"USER KINETIC CLASSES = 2"}, "USER 2 DISCRETIZED REACTION VARIABLES = 4", kTrue, {},
       [](Usr& t) { EXPECT_EQ(t.v.USRCLS(3, 2), 4); }},
      {"every class count word", {"USER KINETIC CLASSES = 1"}, "USER 1 NONDISCRETIZED CLASS VARIABLES = -3", kTrue, {},
       [](Usr& t) { EXPECT_EQ(t.v.USRCLS(7, 1), -3); }},
      {"class number above the classes", {"USER KINETIC CLASSES = 1"}, "USER 2 DISCRETIZED REACTION VARIABLES = 4",
       kTrue,
       {"  On line     7 in declaring user kinetic variables", "",
        "  user class number    2 exceeds number of user classes    1"},
       [](Usr& t) { EXPECT_EQ(t.v.USRCLS(3, 2), 0); }},
      {"class number 0", {"USER KINETIC CLASSES = 1"}, "USER 0 DISCRETIZED CLASS EQUATIONS = 4", kTrue,
       {"  user class number    0 exceeds number of user classes    1"},
       [](Usr& t) { EXPECT_EQ(t.v.USRCLS(8, 0), 0); }},
      {"class 41 after a refused count", {"USER KINETIC CLASSES = 41"}, "USER 41 DISCRETIZED REACTION VARIABLES = 4",
       kTrue, {"  user class number   41 exceeds number of user classes   41"}, nullptr},
      {"no class number", {}, "USER DISCRETIZED REACTION VARIABLES = 4", kTrue,
       {"  On line     7 in declaring user kinetic variables", "",
        "  user class name \"USER\" has not been defined yet "},
       nullptr},
      {"global count", {}, "USER NONDISCRETIZED GLOBAL VARIABLES = 3", kTrue, {},
       [](Usr& t) { EXPECT_EQ(t.v.USRCLS(5, 0), 3); }},
      {"reaction variable name",
       {"USER KINETIC CLASSES = 2", "USER 2 DISCRETIZED REACTION VARIABLES = 2"}, "USER 2 DRV NAME (2) =  rate_b",
       kTrue, {},
       [](Usr& t) {
         EXPECT_EQ(*t.v.USRCNT2, 1);
         // Kind 3 for a reaction variable, class 2, index 2. The key is in column 1 because this
         // is the first name given, whatever its index.
         EXPECT_EQ(t.key(t.v.USRKEY1, 1), (std::vector<fint>{3, 2, 2}));
         EXPECT_EQ(std::string(ftrim(t.v.USRNAM2(1), 18)), "RATE_B");
       }},
      {"name index above the count",
       {"USER KINETIC CLASSES = 2", "USER 2 DISCRETIZED REACTION VARIABLES = 2"}, "USER 2 DRV NAME (3) = rate_c",
       kTrue,
       {"  On line     7 in specifying variable/equation name", "",
        "  variable index    3 exceeds declared number    2"},
       [](Usr& t) { EXPECT_EQ(*t.v.USRCNT2, 0); }},
      {"global variable name", {"USER DISCRETIZED GLOBAL VARIABLES = 1"}, "USER DGV NAME (1) = g1", kTrue, {},
       [](Usr& t) { EXPECT_EQ(t.key(t.v.USRKEY1, 1), (std::vector<fint>{1, 0, 1})); }},
      {"global equation limited by the global equations", {"USER DISCRETIZED GLOBAL VARIABLES = 5"},
       "USER DGE NAME (1) = e1", kTrue, {"  variable index    1 exceeds declared number    0"}, nullptr},
      {"global equation name", {"USER DISCRETIZED GLOBAL EQUATIONS = 1"}, "USER DGE NAME (1) = e1", kTrue, {},
       [](Usr& t) {
         // Equation names have a list of their own, with USRCNT4 and USRKEY3 where variable names
         // use USRCNT2 and USRKEY1. The kind numbers are the same in both, so the list alone tells
         // a variable from an equation.
         EXPECT_EQ(*t.v.USRCNT4, 1);
         EXPECT_EQ(t.key(t.v.USRKEY3, 1), (std::vector<fint>{1, 0, 1}));
       }},
      {"three letters compared", {"USER KINETIC CLASSES = 1", "USER 1 DISCRETIZED REACTION VARIABLES = 1"},
       "USER 1 DRVX NAME (1) = r", kTrue, {}, [](Usr& t) { EXPECT_EQ(*t.v.USRCNT2, 1); }},
      {"class variable value",
       {"USER KINETIC CLASSES = 1", "USER 1 NONDISCRETIZED CLASS VARIABLES = 2"}, "USER 1 NDCV VALUE (2) = 2.5",
       kTrue, {},
       [](Usr& t) {
         // Values of nondiscretized variables go to USRCNT6, USRKEY5 and USRVAL2; those of
         // discretized ones are counted in USRCNT5 and stored in USRVAL.
         EXPECT_EQ(*t.v.USRCNT6, 1);
         EXPECT_EQ(t.key(t.v.USRKEY5, 1), (std::vector<fint>{2, 1, 2}));
         EXPECT_EQ(t.v.USRVAL2(1), 2.5);
       }},
      {"value index above the count", {"USER KINETIC CLASSES = 1"}, "USER 1 DCV VALUE (1) = 1.0", kTrue,
       {"  On line     7 in setting user variable initial value", "",
        "  variable index    1 exceeds declared number    0"},
       nullptr},
      {"index below 1 passes", {"USER DISCRETIZED GLOBAL VARIABLES = 1"}, "USER DGV VALUE (0) = 7", kTrue, {},
       [](Usr& t) {
         // The value goes to the next list entry, here the first, and not to a place chosen by the
         // index in the statement.
         EXPECT_EQ(*t.v.USRCNT5, 1);
         EXPECT_EQ(t.v.USRVAL(1), 7.0);
       }},
      {"value on a class kind before the classes", {}, "USER 1 DRV VALUE (1) = 1", kTrue,
       {"  user class number    1 exceeds number of user classes    0"}, nullptr},
      {"equations take no values", {"USER KINETIC CLASSES = 1"}, "USER 1 DRE VALUE (1) = 1", kFalse, {}, nullptr},
      {"other statement", {}, "USER ROUTINE NAME = X", kFalse, {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Usr t;
    for (const auto& s : c.setup) t.run(s);
    // Taken after the setup statements, because some rows prepare their state with a statement
    // that is itself refused, such as the 41 classes.
    const fint before = t.ierr;
    const std::string out_before = t.host.out();
    EXPECT_EQ(t.run(c.stmt), c.accepted);
    if (c.box.empty()) {
      EXPECT_EQ(t.ierr, before);
      EXPECT_EQ(t.host.out(), out_before);
    } else {
      // A refused statement counts as exactly one error, however many lines its box has.
      EXPECT_EQ(t.ierr, before + 1);
      for (const auto& l : c.box) EXPECT_TRUE(t.has_line(l)) << l << "\n" << t.host.out();
      // Boxes go to both units with the same text, those of the setup statements included.
      EXPECT_EQ(t.host.err(), t.host.out());
      EXPECT_EQ(t.host.out().find("+---------------------------"), std::string::npos)
          << "no closing rule";
    }
    if (c.check) c.check(t);
  }
}

TEST(UserStatements, ListsAreBoundedByTheirArrays) {
  Usr t;
  // Declares one variable so that index 1 is within its limit; otherwise the loop would fail on
  // the index and never reach the end of the list.
  t.run("USER DISCRETIZED GLOBAL VARIABLES = 1");
  const fint cap = t.v.USRKEY1.nj;
  // Repeating the same name adds an entry each time, as duplicates are not merged. That fills the
  // list to its last column with a single statement text.
  for (fint k = 1; k <= cap; ++k) t.run("USER DGV NAME (1) = n");
  EXPECT_EQ(t.ierr, 0);
  EXPECT_EQ(*t.v.USRCNT2, cap);
  // One entry more than the array holds: it is refused with an error, and the count stays at the
  // capacity.
  t.run("USER DGV NAME (1) = n");
  EXPECT_EQ(t.ierr, 1);
  EXPECT_EQ(*t.v.USRCNT2, cap);
  // The limit is printed in the box, so this text holds only while the host's list has 300
  // columns, even though the loop takes its length from the array.
  EXPECT_TRUE(t.has_line("  Exceeded maximum number of user list entries    300")) << t.host.out();
  EXPECT_TRUE(t.host.h.guards_intact());
}
