// Fault injection: a failure planned after some calls that pass.
#include <gtest/gtest.h>

#include "refhost/faults.h"

namespace {

TEST(Faults, FailAfterPassesCallsThenFailsThem) {
  refhost::FaultGuard guard;
  refhost::fail_after("QVM_THERMO", 2, 2);
  const bool want[] = {false, false, true, true, false};
  for (bool w : want) EXPECT_EQ(refhost::should_fail("QVM_THERMO"), w);
  EXPECT_EQ(refhost::injected_count("QVM_THERMO"), 2);
  // fail_next after fail_after starts at once.
  refhost::fail_after("QVM_EUCDEF", 5, 1);
  refhost::fail_next("QVM_EUCDEF");
  EXPECT_TRUE(refhost::should_fail("QVM_EUCDEF"));
  EXPECT_FALSE(refhost::should_fail("QVM_EUCDEF"));
}

}  // namespace
