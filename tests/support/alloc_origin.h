// Test support: allocations made outside the reference host.  The host's
// services (units, properties, flash) may allocate as a real host's
// libraries do; the library must not.  While a LibraryAllocations object
// lives, every allocation is counted that the reference host's code did
// not make: one with no frame of the host between it and RXR_INTERFACE or
// the innermost named frame of the program.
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
