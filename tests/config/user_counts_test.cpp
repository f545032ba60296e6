// User-kinetics counts are stored as given; totals that do not fit in a
// word are refused with one box per class instead of overflowing.
#include <gtest/gtest.h>

#include <string>

#include "support/cfgpass.h"

using kinrx_test::CfgPass;
using kinrx_test::count_of;

TEST(UserCounts, TotalsBeyondTheWordAreRefused) {
  const std::string head =
      "REACTION COMPONENTS = CH4, H2O, CO, H2\n"
      "REACTION MECHANISM\n"
      "CH4 + H2O => CO + 3*H2 : USER\n"
      "CO + 3*H2 => CH4 + H2O : USER\n"
      "END\n"
      "USER KINETIC CLASSES = 2\n";
  struct Case {
    const char* stmts;
    int boxes;
  } cases[] = {
      {"USER 1 DISCRETIZED REACTION VARIABLES = 9000000000000000000\n", 1},    // times 2 reactions
      {"USER 2 DISCRETIZED CLASS VARIABLES = 9223372036854775807\n"
       "USER 1 DISCRETIZED CLASS VARIABLES = 1\n", 1},                          // total of the classes
      {"USER 1 NONDISCRETIZED CLASS VARIABLES = 9223372036854775807\n", 1},    // next class's position
      {"USER 1 DISCRETIZED REACTION VARIABLES = 4000000000000000000\n", 0},    // fits
  };
  for (const Case& c : cases) {
    CfgPass p;
    p.cfg(head + c.stmts);
    p.run();
    EXPECT_EQ(count_of(p.out(), "Numbers of variables and equations too large."), c.boxes) << c.stmts << p.out();
    if (c.boxes > 0) {
      EXPECT_GE(p.host().nerr(), 1) << c.stmts;
    }
  }
}
