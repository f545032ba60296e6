/*
 * Checks text helpers that treat strings as blank-padded fields: comparison, assignment, one-based
 * inclusive subranges, trimmed length and four characters packed into a word.
 */
#include <gtest/gtest.h>

#include "common/fstr.h"

using namespace kinrx;

TEST(FStr, ComparesAsIfPaddedWithBlanks) {
  EXPECT_TRUE(feq("ABC", "ABC   "));
  EXPECT_TRUE(feq("", "    "));
  EXPECT_FALSE(feq("ABC", "ABD"));
  EXPECT_FALSE(feq("AB", "ABC"));
  EXPECT_TRUE(feq_nocase("h2o ", "H2O"));
}

TEST(FStr, AssignPadsAndCutsWithinTheField) {
  // The # lies just past the five-character field and must survive both assignments.
  char f[6] = {'x', 'x', 'x', 'x', 'x', '#'};
  fassign(f, 5, "AB");
  EXPECT_EQ(std::string(f, 6), "AB   #");
  fassign(f, 5, "ABCDEFGH");
  EXPECT_EQ(std::string(f, 6), "ABCDE#");
}

TEST(FStr, SubrangeIsEmptyWhenReversedAndClipped) {
  EXPECT_EQ(fsub("HELLO", 2, 4), "ELL");
  EXPECT_EQ(fsub("HELLO", 4, 2), "");
  EXPECT_EQ(fsub("HELLO", 0, 99), "HELLO");
  EXPECT_EQ(flen_trim("AB  ", 4), 2u);
  EXPECT_EQ(word4("REAC"), 0x52454143u);
  EXPECT_EQ(word4("OF"), word4("OF  "));
}
