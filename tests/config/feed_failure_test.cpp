// A feed whose properties the host cannot calculate (a pressure of zero)
// counts the host's error once and says so in a box on both units.
#include <gtest/gtest.h>

#include "support/cfgpass.h"

using kinrx_test::CfgPass;
using kinrx_test::count_of;

TEST(FeedFailure, HostPropertyFailureIsToldOnce) {
  struct Case {
    const char* pressure;
    std::int64_t nerr;
  } cases[] = {{"0", 1}, {"-5", 1}, {"2500", 0}};
  for (const Case& c : cases) {
    CfgPass p;
    p.cfg(std::string("REACTION COMPONENTS = N2\nCOMPOSITION = 1\nTEMPERATURE = 420\nPRESSURE = ") + c.pressure + "\n");
    EXPECT_EQ(p.run(), c.nerr) << c.pressure;
    const int boxes = c.nerr == 0 ? 0 : 1;
    EXPECT_EQ(count_of(p.out(), "Feed molar enthalpy and volume could not be"), boxes) << c.pressure << p.out();
    EXPECT_EQ(count_of(p.err(), "Feed molar enthalpy and volume could not be"), boxes) << c.pressure;
  }
}
