// Allocations outside the reference host (see alloc_origin.h): the call
// stack of each allocation, from the caller of operator new outward, past
// the frames of the runtime libraries to the first frame of either the
// test program (which holds the library's code) or the reference host's
// shared object.  The standard library's template code that the program
// exports, and that the host's code binds to, counts as runtime.
#include "support/alloc_origin.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <new>

#include "host/host.h"
#include "support/alloc_count.h"

namespace kinrx_test {

namespace {

const void* g_host_base = nullptr;
const void* g_program_base = nullptr;
int g_depth = -1;          // frames of the counting machinery below operator new's caller
std::int64_t g_outside = 0;
thread_local bool g_inside = false;

// An allocation from a known place, to find how many frames the counting
// machinery puts between the hook and the allocating function.
__attribute__((noinline)) void probe() {
  // A call of operator new itself, which the compiler may not leave out.
  void* p = ::operator new(1);
  ::operator delete(p);
}

void calibrate() {
  void* frames[16];
  const int n = backtrace(frames, 16);
  const char* lo = reinterpret_cast<const char*>(&probe);
  for (int k = 1; k < n; ++k) {
    const char* f = static_cast<const char*>(frames[k]);
    if (f >= lo && f < lo + 256) {
      g_depth = k;
      return;
    }
  }
}

bool runtime_symbol(const char* name) {
  if (name == nullptr) return false;
  for (const char* p : {"_ZNSt", "_ZNKSt", "_ZSt", "_ZN9__gnu_cxx", "_ZNK9__gnu_cxx"}) {
    std::size_t k = 0;
    while (p[k] != '\0' && name[k] == p[k]) ++k;
    if (p[k] == '\0') return true;
  }
  return false;
}

void classify() {
  if (g_inside) return;
  g_inside = true;
  void* frames[64];
  const int n = backtrace(frames, 64);
  bool host = false;
  for (int k = g_depth; k < n; ++k) {
    Dl_info info{};
    if (dladdr(frames[k], &info) == 0) continue;
    if (info.dli_fbase == g_host_base) {
      host = true;
      break;
    }
    // The standard library's templates that the program exports serve the
    // host's code as well: they belong to neither side.
    if (info.dli_fbase == g_program_base && !runtime_symbol(info.dli_sname)) break;
  }
  if (!host) ++g_outside;
  g_inside = false;
}

}  // namespace

LibraryAllocations::LibraryAllocations() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&QVM_INT), &info) != 0) g_host_base = info.dli_fbase;
  if (dladdr(reinterpret_cast<void*>(&allocation_count), &info) != 0) g_program_base = info.dli_fbase;
  // The first backtrace loads what it needs: not during the count.
  void* frames[4];
  backtrace(frames, 4);
  allocation_hook = calibrate;
  probe();
  allocation_hook = nullptr;
  g_outside = 0;
  // Without the calibration no allocation can be told apart: each counts.
  if (g_depth > 0) allocation_hook = classify;
  else g_outside = -1;
}

LibraryAllocations::~LibraryAllocations() { allocation_hook = nullptr; }

std::int64_t LibraryAllocations::count() const { return g_outside; }

}  // namespace kinrx_test
