// Activity-class statements: class names, methods and the assignment of
// classes to reactions, with every error box.
#include <gtest/gtest.h>

#include <algorithm>

#include "config/actpairs.h"
#include "config/post_util.h"

using namespace kinrx;
using namespace post_test;

namespace {

// One configuration with its own host storage and error count. host must stay declared before v,
// because v is bound to a member of it. ierr is never cleared between statements, so it adds up
// over a test.
struct Act {
  Host host;
  KinCfg& v = host.v;
  fint ierr = 0;

  // Reaction names of the integrated store.
  explicit Act(std::vector<std::string> names = {"A1", "B2", "C3", "D4", "RXA", "E6", "RXB"}) {
    *v.NACTCL = 0;
    *v.NRXN = static_cast<fint>(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) fassign(v.RXNNAM(static_cast<fint>(i + 1)), 12, names[i]);
    for (fint c = 1; c <= 100; ++c) v.ACTTAB(1, c) = 0;
    act_pairs().count = 0;
  }
  // Runs one statement; returns the taken flag.
  fint run(const std::string& line, fint lineno = 7) {
    Stmt st = make_stmt(line, lineno);
    // Starts as taken, so a kFalse result can only have been set by ACTSTMT.
    fint accepted = kTrue;
    ACTSTMT(v, reader(), st, accepted, ierr);
    return accepted;
  }
  // Copies the pairs as (reaction, class) in stored order. Both indices count from 1.
  std::vector<std::pair<fint, fint>> pairs() const {
    std::vector<std::pair<fint, fint>> out;
    for (fint k = 1; k <= act_pairs().count; ++k) out.emplace_back(act_pairs().rxn(k), act_pairs().cls(k));
    return out;
  }
  std::string name(fint c) const { return std::string(ftrim(v.ACTNAM(c), 20)); }
};

using P = std::vector<std::pair<fint, fint>>;

}  // namespace

TEST(ActivityStatements, ItemsInOrderTimesClassesInOrder) {
  Act t;
  EXPECT_EQ(t.run("ACTIVITY CLASS NAME = K1, K2"), kTrue);
  EXPECT_EQ(*t.v.NACTCL, 2);
  EXPECT_EQ(t.name(1), "K1");
  EXPECT_EQ(t.run("ACTIVITY (3, RX*) = K1, K2"), kTrue);
  EXPECT_EQ(t.ierr, 0) << t.host.out();
  // The reaction items form the outer loop and the classes the inner one: 3 gives (3,1), (3,2),
  // then RX* gives 5 and 7 with both classes each.
  EXPECT_EQ(t.pairs(), (P{{3, 1}, {3, 2}, {5, 1}, {5, 2}, {7, 1}, {7, 2}}));
  // Classes listed in the other order give pairs in that order; "*" takes
  // every reaction; duplicates stay.
  t.run("ACTIVITY (*) = k2");
  // Leading zeros don't matter: 0005 is reaction 5.
  t.run("ACTIVITY (0005) = K2, K1");
  EXPECT_EQ(t.ierr, 0) << t.host.out();
  const P all = t.pairs();
  ASSERT_EQ(all.size(), 6u + 7u + 2u);
  // The first statement left six pairs at 0 to 5, so reaction r of the "*" statement sits at 5 +
  // r, that is 6 to 12. The last statement fills 13 and 14.
  for (fint r = 1; r <= 7; ++r) EXPECT_EQ(all[static_cast<std::size_t>(5 + r)], std::make_pair(r, fint{2}));
  EXPECT_EQ(all[13], std::make_pair(fint{5}, fint{2}));
  EXPECT_EQ(all[14], std::make_pair(fint{5}, fint{1}));
}

TEST(ActivityStatements, PlainNameSelectsBySuffix) {
  // The first three names end in RXN1. RXN12 has it at the front and XRXN1X in the middle, so
  // reactions 4 and 5 must stay out. The statement also differs in case from both the reaction and
  // the class name.
  Act t({"RXN1", "F-RXN1", "R-RXN1", "RXN12", "XRXN1X"});
  t.run("ACTIVITY CLASS NAME = Coke");
  t.run("ACTIVITY (rxn1) = COKE");
  EXPECT_EQ(t.ierr, 0) << t.host.out();
  EXPECT_EQ(t.pairs(), (P{{1, 1}, {2, 1}, {3, 1}}));
}

TEST(ActivityStatements, MethodsAndRepeatedNames) {
  Act t;
  t.run("ACTIVITY CLASS NAME = K1, Coke, K1");
  EXPECT_EQ(*t.v.NACTCL, 3);  // repeated names are accepted
  t.run("ACTIVITY CLASS METHOD (coke) = quadratic");
  t.run("ACTIVITY CLASS METHOD (K1) = EXPONENTIAL");
  EXPECT_EQ(t.ierr, 0) << t.host.out();
  EXPECT_EQ(t.v.ACTTAB(1, 2), 2);
  EXPECT_EQ(t.v.ACTTAB(1, 1), 3);  // the first of the repeated names
  EXPECT_EQ(t.v.ACTTAB(1, 3), 0);
  // These two begin like activity statements but are left untaken, which the caller sees as
  // kFalse.
  EXPECT_EQ(t.run("ACTIVITY CLASS LIST = K1"), kFalse);
  EXPECT_EQ(t.run("ACTIVITY ENERGY = 1"), kFalse);
}

TEST(ActivityStatements, FirstClassOfAConfigurationStartsAnEmptyPairList) {
  Act t;
  // NACTCL is still 0 here, so the next class name counts as the first and must drop these five
  // entries.
  act_pairs().count = 5;  // left by an earlier configuration
  t.run("ACTIVITY CLASS NAME = K1");
  t.run("ACTIVITY (2) = K1");
  EXPECT_EQ(t.pairs(), (P{{2, 1}}));
  t.run("ACTIVITY CLASS NAME = K2");  // a later class keeps the pairs
  EXPECT_EQ(act_pairs().count, 1);
}

// Every error: its phrase and detail line, what stays stored.
TEST(ActivityStatements, ErrorBoxes) {
  // One failing statement after a clean setup. The expected pairs and method show how much of it
  // took effect before the error.
  struct Case {
    std::vector<std::string> setup;
    std::string stmt;
    std::string phrase;   // after "  On line     7"
    std::string detail;   // empty: none
    P pairs;              // pairs after the statement
    fint method1;         // ACTTAB word 1 of class 1 afterwards
  };
  const std::string assigning = " in assigning activity class to reactions";
  const std::string method = " in specifying activity class method";
  // Names on the right, and class names in a METHOD list, are resolved before anything is stored:
  // with an unknown kx or k9, nothing changes. Reaction items are stored as they are reached, so
  // (2, 8, 3) keeps the pair of 2, stops at 8 and never gets to 3. Likewise METHOD (K1, K2) sets
  // K1 to 2 before K2 is refused. An unknown method word is shown cut to 12 characters.
  const std::vector<Case> cases = {
      {{}, "ACTIVITY CLASS METHOD (K1) = SCALAR", method, "  No activity class name has been defined yet ", {}, 0},
      {{"ACTIVITY CLASS NAME = K1, K2", "ACTIVITY CLASS METHOD (K2) = SCAL"}, "ACTIVITY CLASS METHOD (K1, K2) = QUAD",
       method, "  Activity class \"K2\" has already been assigned a method", {}, 2},
      {{"ACTIVITY CLASS NAME = K1"}, "ACTIVITY CLASS METHOD (K1, k9) = SCALAR", method,
       "  Activity class name \"K9\" has not been defined yet ", {}, 0},
      {{"ACTIVITY CLASS NAME = K1"}, "ACTIVITY CLASS METHOD (K1) = linearisedxyz", method,
       "  Invalid calculation method \"LINEARISEDXY\"", {}, 0},
      {{"ACTIVITY CLASS NAME = K1"}, "ACTIVITY CLASS METHOD = SCALAR", " in reading activity class method", "", {}, 0},
      {{"ACTIVITY CLASS NAME = K1"}, "ACTIVITY (1) = K1, kx", assigning,
       "  Activity class name \"KX\" has not been defined yet ", {}, 0},
      {{"ACTIVITY CLASS NAME = K1"}, "ACTIVITY = K1", assigning, "", {}, 0},
      {{"ACTIVITY CLASS NAME = K1"}, "ACTIVITY (2, 8, 3) = K1", assigning,
       "  Reaction index    8 exceeds total number of integrated reaction    7", {{2, 1}}, 0},
      {{"ACTIVITY CLASS NAME = K1"}, "ACTIVITY (2, 0) = K1", assigning,
       "  Reaction index    0 is not a reaction number (at least 1)", {{2, 1}}, 0},
      {{"ACTIVITY CLASS NAME = K1"}, "ACTIVITY (-3) = K1", assigning,
       "  Reaction index   -3 is not a reaction number (at least 1)", {}, 0},
      {{"ACTIVITY CLASS NAME = K1"}, "ACTIVITY (RXA, ZZ) = K1", assigning,
       "  Reaction name \"ZZ\" has not been defined yet ", {{5, 1}}, 0},
      {{"ACTIVITY CLASS NAME = K1"}, "ACTIVITY (R*X*) = K1", assigning,
       "  Reaction name \"R*X*\" has not been defined yet ", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stmt);
    Act t;
    for (const auto& s : c.setup) t.run(s);
    // The setup must be free of errors, or the count of 1 below could not be pinned on the
    // statement under test.
    ASSERT_EQ(t.ierr, 0);
    // A refused statement still counts as taken; the error is reported through ierr alone.
    EXPECT_EQ(t.run(c.stmt), kTrue);
    EXPECT_EQ(t.ierr, 1);
    const auto box = box_lines(t.host.out());
    // The line number is right-aligned in six columns, and 7 is the default of run().
    const std::string head = "  On line     7" + c.phrase;
    ASSERT_NE(std::find(box.begin(), box.end(), head), box.end()) << t.host.out();
    if (!c.detail.empty()) {
      EXPECT_NE(std::find(box.begin(), box.end(), c.detail), box.end()) << t.host.out();
    }
    EXPECT_EQ(t.pairs(), c.pairs);
    EXPECT_EQ(t.v.ACTTAB(1, 1), c.method1);
    // The header's longest run of dashes is 22, so 30 in a row could only come from a closing
    // rule.
    EXPECT_EQ(t.host.out().find(std::string(30, '-')), std::string::npos) << "no closing rule";
  }
}

TEST(ActivityStatements, BoxLayoutOnBothUnits) {
  Act t;
  t.run("ACTIVITY CLASS NAME = K1");
  t.run("ACTIVITY (9) = K1", 12);
  const std::string expect =
      "\n"
      "     +---------------------- ERROR ---------------------+\n"
      "\n"
      "       Reading \"T.cfg\" configuration file.\n"
      "\n"
      "       On line    12 in assigning activity class to reactions\n"
      "\n"
      "       Reaction index    9 exceeds total number of integrated reaction    7\n";
  // The box ends with the detail line, with neither a blank nor a rule after it, and both units
  // get the same text.
  EXPECT_EQ(t.host.out(), expect);
  EXPECT_EQ(t.host.err(), expect);
}

TEST(ActivityStatements, ClassLimitAndPairLimit) {
  Act t;
  // Fills the class table to its limit, one statement per class.
  for (int k = 1; k <= 100; ++k) t.run("ACTIVITY CLASS NAME = N" + std::to_string(k));
  EXPECT_EQ(*t.v.NACTCL, 100);
  EXPECT_EQ(t.ierr, 0);
  t.run("ACTIVITY CLASS NAME = X1, X2");
  EXPECT_EQ(*t.v.NACTCL, 100);
  // Two names too many give one error, not two.
  EXPECT_EQ(t.ierr, 1);
  const auto box = box_lines(t.host.out());
  const auto at = std::find(box.begin(), box.end(), "  On line     7 in defining activity class.");
  ASSERT_NE(at, box.end()) << t.host.out();
  // Makes sure a line follows the phrase before it is dereferenced.
  ASSERT_NE(at + 1, box.end());
  EXPECT_EQ(*(at + 1), "  Exceeded maximum number of    100");
  EXPECT_EQ(t.name(100), "N100");

  // The pair list holds 90000 pairs; the next one is refused with a box.
  act_pairs().count = MAX_ACT_ASSIGN - 1;
  // With one place left, (4, N1) takes it and N2 is refused. ierr goes to 2 because the class
  // error above is still counted.
  t.run("ACTIVITY (4) = N1, N2");
  EXPECT_EQ(t.ierr, 2);
  EXPECT_EQ(act_pairs().count, MAX_ACT_ASSIGN);
  EXPECT_EQ(act_pairs().rxn(MAX_ACT_ASSIGN), 4);
  EXPECT_EQ(act_pairs().cls(MAX_ACT_ASSIGN), 1);
  EXPECT_NE(t.host.out().find("  Exceeded maximum number of activity assignments  90000"), std::string::npos);
}
