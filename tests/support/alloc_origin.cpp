// Allocations outside the reference host (see alloc_origin.h), from the
// call stack of each allocation, outward: a frame of the reference host's
// shared object makes it the host's, unless RXR_INTERFACE or a named frame
// of the program comes first (the standard library's template code and the
// program's unnamed frames, among them the library's hidden code, decide
// nothing).  The program's symbols are in its dynamic table
// (CMakeLists.txt).
#include "support/alloc_origin.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <new>

#include "frame/rxr_interface.h"
#include "host/host.h"
#include "support/alloc_count.h"

namespace kinrx_test {

namespace {

const void* g_host_base = nullptr;
const void* g_program_base = nullptr;
const void* g_interface = nullptr;  // RXR_INTERFACE
int g_depth = -1;          // frames of the counting machinery below operator new's caller
std::int64_t g_outside = 0;
thread_local bool g_inside = false;

// An allocation from a known place, to find how many frames the counting
// machinery puts between the hook and the allocating function.
// The allocation's stack holds, outward: the counting machinery, probe's
// frame, then the frame that probe returns to; the depth is the index of
// probe's frame.
const void* g_probe_return = nullptr;

__attribute__((noinline)) void probe() {
  g_probe_return = __builtin_return_address(0);
  // A call of operator new itself, which the compiler may not leave out.
  void* p = ::operator new(1);
  ::operator delete(p);
}

void calibrate() {
  void* frames[32];
  const int n = backtrace(frames, 32);
  for (int k = 2; k < n; ++k)
    if (frames[k] == g_probe_return) {
      g_depth = k - 1;
      return;
    }
}

bool runtime_symbol(const char* name) {
  if (name == nullptr) return false;
  // Exported instantiations and the inline allocator steps.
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
  void* frames[32];
  const int n = backtrace(frames, 32);
  // Outward from the allocation: a frame of the host first makes it the
  // host's; RXR_INTERFACE, or a named frame of the program that is not
  // the standard library's, first makes it the library's (or the test's).
  bool host = false;
  for (int k = g_depth; k < n; ++k) {
    Dl_info info{};
    if (dladdr(frames[k], &info) == 0) continue;
    if (info.dli_fbase == g_host_base) {
      host = true;
      break;
    }
    if (info.dli_fbase != g_program_base) continue;
    if (info.dli_saddr == g_interface) break;
    if (info.dli_sname != nullptr && !runtime_symbol(info.dli_sname)) break;
  }
  if (!host) ++g_outside;
  g_inside = false;
}

}  // namespace

LibraryAllocations::LibraryAllocations() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&QVM_INT), &info) != 0) g_host_base = info.dli_fbase;
  if (dladdr(reinterpret_cast<void*>(&allocation_count), &info) != 0) g_program_base = info.dli_fbase;
  g_interface = reinterpret_cast<const void*>(&RXR_INTERFACE);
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
