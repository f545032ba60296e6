// Options the bubbling bed runs on: the phase flag of its property blocks
// and the refusals of the structure and start exports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reactors/bfb/bfbgroups.h"
#include "refhost/unittab.h"

using namespace kinrx;
using namespace kinrx::bfb;

namespace {

// The words are numbered from 1 in the messages and comments but indexed from 0 here, so word 29,
// the phase code, is cfg[28]. The stream basis code is cfg[25], and kin[8] switches the net
// generation rates on.
struct BfbOptions : ::testing::Test {
  std::vector<fint> cfg = std::vector<fint>(40, 0);
  std::vector<fint> kin = std::vector<fint>(15, 0);
  void SetUp() override {
    // Tests compare the whole text of units 6 and 7, so each one has to start with empty buffers.
    refhost::unit_reset_all();
    refhost::unit_attach_buffer(6);
    refhost::unit_attach_buffer(7);
    // These three values pass every check; a test then changes just the words it wants refused.
    cfg[25] = 261;
    cfg[28] = 291;
    kin[8] = 1;
  }
  void TearDown() override { refhost::unit_reset_all(); }
};

}  // namespace

// The flag follows word 29 on every call, whatever it was before.
TEST_F(BfbOptions, PhaseFlagFromWord29) {
  // 291 and 292 come round again after 293 and 0, so a flag kept from an earlier call would show
  // up as a mismatch.
  for (auto [w, flag] : {std::pair<fint, fint>{291, 1}, {292, -1}, {293, 0}, {291, 1}, {0, 0}, {292, -1}}) {
    cfg[28] = w;
    EXPECT_EQ(bfb_phase_flag(cfg.data()), flag) << w;
  }
}

TEST_F(BfbOptions, AcceptedOptionsWriteNothing) {
  fint nerr = 0;
  for (fint phase : {291, 292}) {
    cfg[28] = phase;
    EXPECT_TRUE(bfb_check_options(cfg.data(), kin.data(), 6, 7, &nerr));
  }
  // Read after both calls, so an error word set by either phase fails here.
  EXPECT_EQ(nerr, 0);
  EXPECT_EQ(refhost::unit_buffer(6), "");
}

// Each refusal has its own box on both units and sets the error word.
TEST_F(BfbOptions, RefusalsBoxed) {
  // All three words are bad at once: the checks must carry on after the first refusal, and nerr
  // still ends at 1, not 3, because it is a flag and not a count.
  cfg[28] = 293;
  cfg[25] = 262;
  kin[8] = 0;
  fint nerr = 0;
  EXPECT_FALSE(bfb_check_options(cfg.data(), kin.data(), 6, 7, &nerr));
  EXPECT_EQ(nerr, 1);
  const std::string box = "     +---------------------- ERROR ---------------------+\n";
  const std::string rule = "     +--------------------------------------------------+\n";
  // The match is exact, so box order (phase, basis, net generation), blank lines and indentation
  // all count.
  const std::string want = "\n" + box + "\n" +
                           "       The bubbling fluidized bed reacts in one phase:\n"
                           "       REACTOR PHASE must be VAPOR or LIQUID.\n"
                           "       The configuration gives the phase code 293.\n\n" +
                           rule + "\n" + box + "\n" +
                           "       The bubbling fluidized bed balances mole\n"
                           "       fractions: STREAM CONCENTRATION TYPE must be\n"
                           "       MFRAC.\n"
                           "       The configuration gives the basis code 262.\n\n" +
                           rule + "\n" + box + "\n" +
                           "       The bubbling fluidized bed needs the net\n"
                           "       generation rates as variables of the equation\n"
                           "       system; the kinetic options have them off.\n\n" +
                           rule;
  EXPECT_EQ(refhost::unit_buffer(6), want);
  EXPECT_EQ(refhost::unit_buffer(7), want);
}

TEST_F(BfbOptions, EachCheckAlone) {
  fint nerr = 0;
  cfg[28] = 0;
  // The phase check runs first on purpose: the two accepted checks that follow share nerr and must
  // leave its 1 standing.
  EXPECT_FALSE(bfb_check_phase(cfg.data(), 6, 7, &nerr));
  EXPECT_TRUE(bfb_check_basis(cfg.data(), 6, 7, &nerr));
  EXPECT_TRUE(bfb_check_netgen(kin.data(), 6, 7, &nerr));
  EXPECT_EQ(nerr, 1);
  EXPECT_NE(refhost::unit_buffer(6).find("phase code 0."), std::string::npos);
}
