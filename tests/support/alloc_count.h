// Test support: counts the heap allocations made through operator new
// (every standard container and string) while a counter is alive.
//
//   kinrx_test::AllocCount a;
//   ... calls that must not allocate ...
//   EXPECT_EQ(a.count(), 0);
#pragma once

#include <cstdint>

namespace kinrx_test {

// Allocations since the test binary started.
std::int64_t allocations_so_far();

class AllocCount {
 public:
  AllocCount() : start_(allocations_so_far()) {}
  std::int64_t count() const { return allocations_so_far() - start_; }

 private:
  std::int64_t start_;
};

}  // namespace kinrx_test
