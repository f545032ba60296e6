// Test support: the number of C++ heap allocations the test program has
// made so far (the program's operator new counts them), so a test can
// check that a piece of work allocates nothing.
#pragma once

#include <cstdint>

namespace kinrx_test {

std::int64_t allocation_count();

// Called on every counted allocation when set (support/alloc_origin.h).
extern void (*allocation_hook)();

}  // namespace kinrx_test
