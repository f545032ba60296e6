// The test program's operator new and delete: malloc and free, counting
// every allocation (see alloc_count.h).
#include "support/alloc_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Constant-initialized, so allocations made by static constructors in other files are counted too.
std::atomic<std::int64_t> g_allocations{0};

void* counted(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  // Runs inside operator new, so a hook that allocates re-enters here and needs its own guard, as
  // classify has in g_inside.
  if (kinrx_test::allocation_hook != nullptr) kinrx_test::allocation_hook();
  // malloc(0) may return null, which would look like exhaustion and throw.
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
}  // namespace

namespace kinrx_test {
void (*allocation_hook)() = nullptr;
std::int64_t allocation_count() { return g_allocations.load(std::memory_order_relaxed); }
}  // namespace kinrx_test

void* operator new(std::size_t n) { return counted(n); }
void* operator new[](std::size_t n) { return counted(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
// The size is ignored, since free needs only the pointer.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
