// `kinrx solve` as a user runs it: its help text, a reactor class it does
// not solve, and the outputs of an earlier run that it replaces.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Outcome {
  int rc = -1;
  std::string out;
};

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class SolveCli : public ::testing::Test {
 protected:
  fs::path scratch;
  void SetUp() override {
    static int seq = 0;
    scratch = fs::temp_directory_path() / ("kinrx-solve-" + std::to_string(::getpid()) + "-" + std::to_string(++seq));
    fs::create_directories(scratch);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(scratch, ec);
  }
  Outcome kinrx(const std::string& args) const {
    const fs::path o = scratch / "out.txt";
    const std::string cmd = "'" KINRX_CLI "' " + args + " >'" + o.string() + "' 2>&1 </dev/null";
    const int st = std::system(cmd.c_str());
    Outcome r;
    r.rc = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    r.out = slurp(o);
    fs::remove(o);
    return r;
  }
};

TEST_F(SolveCli, HelpListsTheCommandItsOutputsAndExitCodes) {
  const Outcome r = kinrx("--help");
  EXPECT_EQ(r.rc, 0);
  EXPECT_NE(r.out.find("  solve   read PATH/NAME.cfg as check does"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("replaces PATH/NAME.kin PATH/NAME.rpt PATH/NAME.var of an earlier run"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("exit 0 converged, 1 configuration errors, 2 no convergence"), std::string::npos) << r.out;
}

TEST_F(SolveCli, AClassItDoesNotSolveIsAConfigurationErrorAndOldOutputsAreReplaced) {
  fs::copy(fs::path(KINRX_SOURCE_DIR) / "examples" / "steam-reformer", scratch / "sr");
  // The reformer as a trickle bed, a class kinrx does not solve yet.
  {
    std::string cfg = slurp(scratch / "sr" / "reformer.cfg");
    const std::string tube = "REACTOR CLASS = PACKED BED";
    cfg.replace(cfg.find(tube), tube.size(), "REACTOR CLASS = TRICKLE BED");
    std::ofstream(scratch / "sr" / "reformer.cfg") << cfg;
  }
  std::ofstream(scratch / "sr" / "reformer.rpt") << "old\n";
  std::ofstream(scratch / "sr" / "reformer.var") << "old\n";
  const Outcome r = kinrx("solve " + (scratch / "sr" / "reformer").string());
  EXPECT_EQ(r.rc, 1) << r.out;
  EXPECT_NE(r.out.find("reactor class 57 cannot be solved yet"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Replacing the outputs of the previous run:"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(scratch / "sr" / "reformer.rpt"));
  EXPECT_FALSE(fs::exists(scratch / "sr" / "reformer.var"));
  EXPECT_NE(slurp(scratch / "sr" / "reformer.his").find("cannot be solved yet"), std::string::npos);
}

TEST_F(SolveCli, ConfigurationErrorsEndTheRunBeforeTheBlock) {
  fs::create_directories(scratch / "bad");
  std::ofstream(scratch / "bad" / "t.cfg") << "REACTOR CLASS = CSTR\nNO SUCH STATEMENT = 1\n";
  const Outcome r = kinrx("solve " + (scratch / "bad" / "t").string());
  EXPECT_EQ(r.rc, 1) << r.out;
  EXPECT_NE(r.out.find(" t: 1 error"), std::string::npos) << r.out;
}

// The fluidized-bed example solves, and its report shows what its README
// says: 12.13 mol % ethanol left in the product.
TEST_F(SolveCli, TheFluidizedBedExampleSolves) {
  fs::copy(fs::path(KINRX_SOURCE_DIR) / "examples" / "fluidized-bed", scratch / "fb");
  const Outcome r = kinrx("solve " + (scratch / "fb" / "dehydration").string());
  EXPECT_EQ(r.rc, 0) << r.out;
  const std::string rpt = slurp(scratch / "fb" / "dehydration.rpt");
  EXPECT_NE(rpt.find("B U B B L I N G    B E D    C H A R A C T E R I S T I C S"), std::string::npos) << rpt;
  EXPECT_NE(rpt.find("  C2H5OH                    62.19    50.00         20.18    12.13"), std::string::npos) << rpt;
}

}  // namespace
