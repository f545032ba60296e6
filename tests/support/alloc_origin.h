// Test support: allocations made outside the reference host.  The host's
// services (units, properties, flash) may allocate as a real host's
// libraries do; the library must not.  While a LibraryAllocations object
// lives, every allocation whose call stack holds no frame of the
// reference host's shared library is counted.
#pragma once

#include <cstdint>

namespace kinrx_test {

class LibraryAllocations {
 public:
  LibraryAllocations();
  ~LibraryAllocations();
  LibraryAllocations(const LibraryAllocations&) = delete;
  LibraryAllocations& operator=(const LibraryAllocations&) = delete;
  // Allocations outside the reference host since construction.
  std::int64_t count() const;
};

}  // namespace kinrx_test
