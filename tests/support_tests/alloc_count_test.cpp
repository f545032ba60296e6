// The allocation counter counts what the program allocates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/alloc_count.h"

TEST(AllocCount, CountsEveryAllocation) {
  const std::int64_t before = kinrx_test::allocation_count();
  std::vector<int> v(100, 1);
  std::string s(200, 'x');
  EXPECT_EQ(v[99] + static_cast<int>(s.size()), 201);
  EXPECT_EQ(kinrx_test::allocation_count(), before + 2);
}
