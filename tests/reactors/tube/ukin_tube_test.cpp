// The packed tube of examples/user-kinetics, whose rate comes from the
// example's user-kinetics library: the reference host's block at its start
// point has the Jacobian of central differences, so the model is sound
// where Newton's method starts.
#include <gtest/gtest.h>

#include "refhost/dispatch.h"
#include "tests/reactors/tube/tube_driver.h"

TEST(UserKineticsTube, TheExampleBlockHasTheJacobianOfItsResidualsAtTheStart) {
  std::string why;
  ASSERT_TRUE(refhost::load_user_library(KINRX_USERKIN_LIB, &why)) << why;
  kinrx_test::DriverTube t("hydrogenation");
  t.pass.host().keep_slots = true;
  t.pass.load(std::string(KINRX_SOURCE_DIR) + "/examples/user-kinetics");
  ASSERT_TRUE(t.prepare(why)) << why;
  const kinrx_test::FdResult r = t.check(t.run.x);
  EXPECT_TRUE(r.ok) << r.report;
  const kinrx_test::FdResult p = t.check_perturbed();
  EXPECT_TRUE(p.ok) << p.report;
}
