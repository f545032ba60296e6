#include <gtest/gtest.h>

#include "refhost/kincfg_host.h"

TEST(KinCfgHost, ArgumentTableBindsEveryArgument) {
  refhost::KinCfgHost h(20, 2);
  auto& v = h.v();
  EXPECT_EQ(v.RXNREC.ni, 24);
  EXPECT_EQ(v.USRCLS.jlo, 0);
  EXPECT_EQ(v.SPLORD.n, 21);
  EXPECT_EQ(v.SPLORD.lo, 0);
  EXPECT_EQ(*v.MAXSPL, 20);
  EXPECT_EQ(static_cast<void*>(v.NERR), h.arg(138));
  EXPECT_TRUE(h.guards_intact());
  v.RXNREC(24, 900) = 7;
  EXPECT_TRUE(h.guards_intact());
  v.RXNREC.p[24 * 900] = 1;  // one word past the array
  std::string which;
  EXPECT_FALSE(h.guards_intact(&which));
  EXPECT_EQ(which, "RXNREC");
}

#include "support/cfgpass.h"

// A host that keeps the loaded mechanism in its slot hands the slot's
// dimension vector and identifiers to the pass, so the interpolated
// components are found among the components the same pass names.
TEST(KinCfgHost, KeptSlotHoldsTheComponentsOfThePass) {
  const char* cfg =
      "REACTION COMPONENTS = CH4, H2O, CO\n"
      "INTERPOLATION POINT 1 LOCATION = 0.5\n"
      "INTERPOLATED COMPONENTS = CO\n";
  {
    kinrx_test::CfgPass p;
    p.host().keep_slots = true;
    p.cfg(cfg);
    ASSERT_EQ(p.run(1), 0) << p.out();
    EXPECT_EQ(p.v().INTCID(1), 3);
    EXPECT_EQ(p.v().SLOTDIMS(1, 1), 3);
    EXPECT_GT(p.v().SLOTCID(3, 1), 0);  // the host identifier of CO
    EXPECT_TRUE(p.host().guards_intact());
  }
  {
    // Without it the slot's list is whatever the host left there (empty).
    kinrx_test::CfgPass p;
    p.cfg(cfg);
    EXPECT_EQ(p.run(1), 1);
  }
}
