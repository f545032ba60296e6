// Real to integer word: truncation toward zero inside the range, the ends
// of the range beyond it, 0 for NaN.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/fconv.h"

using kinrx::fint;
using kinrx::fint_trunc;

TEST(Fconv, TruncatesTowardZeroAndSaturates) {
  constexpr fint kMax = std::numeric_limits<fint>::max();
  constexpr fint kMin = std::numeric_limits<fint>::min();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double v;
    fint want;
  } cases[] = {
      {0.0, 0},          {-0.0, 0},          {2.9, 2},           {-2.9, -2},
      {1.0e18, 1000000000000000000}, {9223372036854774784.0, 9223372036854774784},  // largest double below 2^63
      {9223372036854775808.0, kMax}, {1.0e300, kMax}, {inf, kMax},
      {-9223372036854775808.0, kMin}, {-1.0e300, kMin}, {-inf, kMin},
      {std::nan(""), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(fint_trunc(c.v), c.want) << c.v;
  // Inside the range it is the truncation of the standard library.
  for (double v = -1.0e6; v <= 1.0e6; v += 1234.567)
    EXPECT_EQ(fint_trunc(v), static_cast<fint>(std::trunc(v))) << v;
}
