// The allocation attribution of the test support: an allocation of the
// test program counts, one inside a reference-host service does not.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "host/host.h"
#include "host/host_dispatch.h"
#include "refhost/dispatch.h"
#include "support/alloc_count.h"
#include "support/alloc_origin.h"

// External, so that its frame carries its name.
std::unique_ptr<double[]> alloc_origin_held;
void alloc_origin_allocates(void* const*, std::size_t) { alloc_origin_held = std::make_unique<double[]>(16); }

namespace {

TEST(AllocOrigin, CountsAllocationsOutsideTheReferenceHostOnly) {
  hint ierr = 0, id = 0;
  QVM_VRNINIT(&ierr);
  QVM_COMPLOAD("CH4", &id, &ierr, 3);
  std::vector<hint> thermo(75, -1);
  thermo[1] = 2;
  double x = 1.0, t = 500.0, p = 100.0, pl[20], pv[20], w1[2], w2[2], w3[2], w4 = 0.0;
  const hint phase = 1, n = 1;
  kinrx_test::LibraryAllocations lib;
  const std::int64_t before = kinrx_test::allocation_count();
  // The property service keeps its component list in a vector of its own.
  QVM_THERMO(thermo.data(), &phase, &n, &id, &x, &x, &t, &p, pl, pv, w1, w2, w3, &w4, &ierr);
  EXPECT_GT(kinrx_test::allocation_count(), before);
  EXPECT_EQ(lib.count(), 0);
  auto q = std::make_unique<double[]>(64);
  q[0] = 1.0;
  EXPECT_EQ(lib.count(), 1);
}

// A routine of the program that the host calls back, as the interface's
// callers are called by a host: what it allocates counts, although the
// host's frames lie further out.

TEST(AllocOrigin, CountsAllocationsOfTheProgramCalledBackByTheHost) {
  refhost::reset_dispatcher();
  refhost::register_routine("ALLOCATES", alloc_origin_allocates);
  hint handle = 0;
  QVS_FPFNDC(&handle, "ALLOCATES", 9);
  ASSERT_NE(handle, 0);
  void* z = nullptr;
  kinrx_test::LibraryAllocations lib;
  QVS_DOCALL_20(&handle, z, z, z, z, z, z, z, z, z, z, z, z, z, z, z, z, z, z, 0, 0);
  EXPECT_EQ(lib.count(), 1);
  refhost::reset_dispatcher();
  alloc_origin_held.reset();
}

}  // namespace
