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
