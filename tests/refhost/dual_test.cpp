// The dual numbers' derivative allocator: blocks come back from its free
// lists only for a list of the same length and element size.
#include <gtest/gtest.h>

#include <cstring>

#include "refhost/dual.h"

namespace {

struct Wide {
  double a[4];
};

TEST(DualAllocTest, BlocksAreReusedPerLengthAndElementSize) {
  refhost::DerivAlloc<double> small;
  double* p = small.allocate(4);
  small.deallocate(p, 4);
  // The same length of the same type gets the kept block back.
  double* q = small.allocate(4);
  EXPECT_EQ(q, p);
  small.deallocate(q, 4);

  // Four wide entries need four times the kept block: they must get a
  // block of their own (under AddressSanitizer, filling a reused double
  // block overflows it).
  refhost::DerivAlloc<Wide> wide;
  Wide* w = wide.allocate(4);
  EXPECT_NE(static_cast<void*>(w), static_cast<void*>(p));
  std::memset(w, 0, 4 * sizeof(Wide));
  wide.deallocate(w, 4);
  double* r = small.allocate(4);
  EXPECT_EQ(r, p);
  small.deallocate(r, 4);
}

}  // namespace
