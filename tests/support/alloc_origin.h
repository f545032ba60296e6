// Test support: allocations made outside the reference host.  The host's
// services (units, properties, flash) may allocate as a real host's
// libraries do; the library must not.  While a LibraryAllocations object
// lives, every allocation is counted whose innermost frame outside the
// runtime libraries lies in the test program (where the library's code
// is), not in the reference host's shared library.
#pragma once

#include <cstdint>

namespace kinrx_test {

class LibraryAllocations {
 public:
  LibraryAllocations();
  ~LibraryAllocations();
  LibraryAllocations(const LibraryAllocations&) = delete;
  LibraryAllocations& operator=(const LibraryAllocations&) = delete;
  // Allocations outside the reference host since construction (-1 when
  // the call stack of an allocation cannot be read on this platform).
  std::int64_t count() const;
};

}  // namespace kinrx_test
