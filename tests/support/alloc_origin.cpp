// Allocations outside the reference host (see alloc_origin.h): the call
// stack of each allocation, frame by frame, against the shared object that
// holds the reference host.
#include "support/alloc_origin.h"

#include <dlfcn.h>
#include <execinfo.h>

#include "host/host.h"
#include "support/alloc_count.h"

namespace kinrx_test {

namespace {

const void* g_host_base = nullptr;
std::int64_t g_outside = 0;
thread_local bool g_inside = false;

void classify() {
  if (g_inside) return;
  g_inside = true;
  void* frames[64];
  const int n = backtrace(frames, 64);
  bool host = false;
  for (int k = 1; k < n && !host; ++k) {
    Dl_info info{};
    if (dladdr(frames[k], &info) != 0 && info.dli_fbase == g_host_base) host = true;
  }
  if (!host) ++g_outside;
  g_inside = false;
}

}  // namespace

LibraryAllocations::LibraryAllocations() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&QVM_INT), &info) != 0) g_host_base = info.dli_fbase;
  // The first backtrace loads what it needs: not during the count.
  void* frames[4];
  backtrace(frames, 4);
  g_outside = 0;
  allocation_hook = classify;
}

LibraryAllocations::~LibraryAllocations() { allocation_hook = nullptr; }

std::int64_t LibraryAllocations::count() const { return g_outside; }

}  // namespace kinrx_test
