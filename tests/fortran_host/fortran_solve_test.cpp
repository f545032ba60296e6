// A host written in Fortran (tests/fortran/host/solve_host.f90) solves a
// reactor block through the library's exports with arrays of its own: its
// solution must equal what `kinrx solve` (the C++ driver) gives for the same
// configuration, fixed for fixed and value for value to 1e-10 (the two
// hosts' linear solvers round differently, so values are compared as
// tests/alike.awk compares two runs: relative to the larger value and to
// the same quantity's largest, with what vanishes in exact arithmetic
// counted as zero), its report alike, whether it passes its character
// arguments blank-padded or at their trimmed lengths; no guard word around
// its arrays may change.  A configuration with errors reaches the Fortran
// host as the error count, with the messages on the reference host's
// units.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> split(const std::string& line, char sep) {
  std::vector<std::string> out;
  std::string cur;
  std::istringstream in(line);
  while (std::getline(in, cur, sep)) out.push_back(cur);
  return out;
}

std::string trimmed(std::string s) {
  s.erase(0, s.find_first_not_of(' '));
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// The Fortran host's listing (position, status, value) in the form of
// kinrx solve's (a header, then position, block, entity, status, value),
// the blocks and entities taken from kinrx solve's listing `names`: false
// when the positions do not match line for line.
bool named_listing(const fs::path& fvar, const fs::path& names, const fs::path& out) {
  std::istringstream f(slurp(fvar)), n(slurp(names));
  std::ofstream o(out, std::ios::binary);
  std::string lf, ln;
  if (!std::getline(n, ln)) return false;
  o << ln << "\n";
  while (std::getline(n, ln)) {
    if (!std::getline(f, lf)) return false;
    const std::vector<std::string> a = split(lf, '\t'), b = split(ln, '\t');
    if (a.size() != 3 || b.size() != 5 || trimmed(a[0]) != b[0]) return false;
    o << b[0] << "\t" << b[1] << "\t" << b[2] << "\t" << trimmed(a[1]) << "\t" << trimmed(a[2]) << "\n";
  }
  return !std::getline(f, lf);
}

struct Outcome {
  int rc = -1;
  std::string out;
};

Outcome run_cmd(const std::string& cmd, const fs::path& out) {
  const int st = std::system((cmd + " > '" + out.string() + "' 2>&1 </dev/null").c_str());
  return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, slurp(out)};
}

// tests/alike.awk on two files ("var" or "text"): "" when they are alike,
// else what it says.
std::string alike(const char* kind, const fs::path& a, const fs::path& b, const fs::path& out) {
  const Outcome r = run_cmd(std::string("awk -v kind=") + kind + " -f '" KINRX_SOURCE_DIR "/tests/alike.awk' '" +
                                a.string() + "' '" + b.string() + "'",
                            out);
  return r.rc == 0 ? std::string() : r.out + " (exit " + std::to_string(r.rc) + ")";
}

// A configuration: the files of its directory.
struct Case {
  const char* label;
  const char* example;  // a directory of examples/ to copy, or null
  const char* name;     // the configuration's name
  const char* cfg;      // NAME.cfg when there is no example
  const char* mch;      // a mechanism file of examples/ to copy beside it, or null
  bool user_lib;        // kinrx solve needs the example user-kinetics library
  const char* codes;    // the capacity codes the structure export answers the Fortran host with
  const char* append = nullptr;  // statements appended to the example's NAME.cfg
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.label; }

class FortranSolve : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    static int seq = 0;
    root_ = fs::temp_directory_path() / ("kinrx-fsolve-" + std::to_string(::getpid()) + "-" + std::to_string(++seq));
    const Case& c = GetParam();
    for (const char* side : {"c", "f", "s"}) {
      const fs::path d = root_ / side;
      fs::create_directories(d);
      if (c.example != nullptr)
        fs::copy(fs::path(KINRX_SOURCE_DIR) / "examples" / c.example, d, fs::copy_options::recursive);
      else
        std::ofstream(d / (std::string(c.name) + ".cfg"), std::ios::binary) << c.cfg;
      if (c.mch != nullptr) fs::copy(fs::path(KINRX_SOURCE_DIR) / "examples" / c.mch, d);
      if (c.append != nullptr)
        std::ofstream(d / (std::string(c.name) + ".cfg"), std::ios::binary | std::ios::app) << c.append;
    }
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  fs::path at(const char* side, const char* ext) const { return root_ / side / (std::string(GetParam().name) + ext); }

  // kinrx solve in c/.
  Outcome cxx() const {
    std::string cmd = std::string("'") + KINRX_CLI + "' solve ";
    if (GetParam().user_lib) cmd += "--user-lib '" KINRX_USERKIN_LIB "' ";
    return run_cmd(cmd + "'" + (root_ / "c" / GetParam().name).string() + "'", root_ / "c.out");
  }
  // The Fortran host in f/ (padded) or s/ (short).
  Outcome fortran(const char* side) const {
    const std::string mode = std::string(side) == "s" ? "short" : "padded";
    return run_cmd(std::string("'") + KINRX_BINARY_DIR + "/fhost_solve' '" + (root_ / side).string() + "/' '" +
                   GetParam().name + "' " + mode,
               root_ / (std::string(side) + ".out"));
  }

  fs::path root_;
};

class FortranSolves : public FortranSolve {};

TEST_P(FortranSolves, AsTheCxxDriverDoes) {
  const Outcome c = cxx();
  ASSERT_EQ(c.rc, 0) << c.out << slurp(at("c", ".his"));
  ASSERT_NE(slurp(at("c", ".rpt")).find("S U M M A R Y"), std::string::npos);

  for (const char* side : {"f", "s"}) {
    SCOPED_TRACE(side);
    const Outcome r = fortran(side);
    ASSERT_EQ(r.rc, 0) << r.out << slurp(at(side, ".err"));
    EXPECT_NE(r.out.find("NERR 0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("NEWTON 0 "), std::string::npos) << r.out;
    EXPECT_TRUE(r.out.ends_with("MESSAGE LINES 0\nGUARDS INTACT\n")) << r.out;
    // The host started the structure export with small arrays: it was
    // called again on the capacity codes.
    EXPECT_NE(r.out.find(std::string("CAPACITY CODES ") + GetParam().codes + "\n"), std::string::npos) << r.out;
    const fs::path named = root_ / (std::string(side) + ".var");
    ASSERT_TRUE(named_listing(at(side, ".fvar"), at("c", ".var"), named));
    EXPECT_EQ(alike("var", at("c", ".var"), named, root_ / "alike.out"), "");
    EXPECT_EQ(alike("text", at("c", ".rpt"), at(side, ".rpt"), root_ / "alike.out"), "");
    EXPECT_EQ(slurp(at(side, ".kin")), slurp(at("c", ".kin")));
  }
  // Padded or short, the Fortran host gets the same bytes.
  EXPECT_EQ(slurp(at("s", ".fvar")), slurp(at("f", ".fvar")));
  EXPECT_EQ(slurp(at("s", ".rpt")), slurp(at("f", ".rpt")));
}

// The examples' stirred tank, steam-reformer tube (also with a radiant
// wall), trickle bed and bubbling bed, and a
// hydrogenation tank whose rate is user kinetics: kinrx solve takes it
// from the example library (C), the Fortran host from its own
// USER_UKINRATE (Fortran), each found by the dispatcher by name.
INSTANTIATE_TEST_SUITE_P(
    Blocks, FortranSolves,
    ::testing::Values(Case{"StirredTank", "stirred-tank", "esterification", nullptr, nullptr, false, "20"},
                      Case{"SteamReformer", "steam-reformer", "reformer", nullptr, nullptr, false, "20 10"},
                      Case{"RadiantTube", "steam-reformer", "reformer", nullptr, nullptr, false, "20 10",
                           "HEAT BALANCE = RADIANT\nCALCULATE CATALYST SURFACE TEMPERATURE = NO\n"},
                      Case{"TrickleBed", "trickle-bed", "styrene", nullptr, nullptr, false, "20 10"},
                      Case{"BubblingBed", "fluidized-bed", "dehydration", nullptr, nullptr, false, "20 10"},
                      Case{"UserKineticsTank", nullptr, "tank",
                           "TITLE = Hydrogenation tank\nREACTOR CLASS = CSTR\nREACTOR PHASE = VAPOR\n"
                           "HEAT BALANCE = ISOTHERMAL\nREACTOR VOLUME (m3) = 5\n"
                           "MECHANISM MODEL = hydrogenation\nFLOW RATE (kmol/h) = 10\nTEMPERATURE (K) = 400\n"
                           "PRESSURE (kPa) = 3000\nCOMPOSITION (MFRAC) = 0.3, 0.6, 0.1\n",
                           "user-kinetics/hydrogenation.mch", true, "20"}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.label); });

class FortranErrors : public FortranSolve {};

// The error count comes back to the Fortran host, which stops before the
// block; its message file holds what kinrx solve's history holds, and no
// guard word changed.
TEST_P(FortranErrors, AreCountedAndOnTheUnits) {
  const Outcome c = cxx();
  ASSERT_EQ(c.rc, 1) << c.out;
  const std::string tail = std::string(" ") + GetParam().name + ": ";
  const std::size_t at_count = c.out.find(tail);
  ASSERT_NE(at_count, std::string::npos) << c.out;
  const int nerr = std::stoi(c.out.substr(at_count + tail.size()));
  ASSERT_GT(nerr, 0);
  const std::string history = slurp(at("c", ".his"));
  for (const char* side : {"f", "s"}) {
    SCOPED_TRACE(side);
    const Outcome r = fortran(side);
    EXPECT_EQ(r.rc, 1) << r.out;
    EXPECT_EQ(r.out, "NERR " + std::to_string(nerr) + "\nMESSAGE LINES " +
                         std::to_string(std::count(history.begin(), history.end(), '\n')) + "\nGUARDS INTACT\n");
    EXPECT_EQ(slurp(at(side, ".err")), history);
    EXPECT_FALSE(fs::exists(at(side, ".fvar")));
    EXPECT_FALSE(fs::exists(at(side, ".rpt")));
  }
}

// Errors of the configuration pass, and of the model check after a clean
// pass.
INSTANTIATE_TEST_SUITE_P(
    Configurations, FortranErrors,
    ::testing::Values(Case{"ConfigurationPass", nullptr, "bad",
                           "REACTOR CLASS = CSTR\nREACTION COMPONENTS = CH4, H2O, NOSUCHGAS\n"
                           "NO SUCH STATEMENT = 1\n",
                           nullptr, false, ""},
                      Case{"ModelCheck", nullptr, "mc",
                           "REACTOR CLASS = CSTR\nKINETIC PARAMETER SOURCE = DATA\n"
                           "REACTION COMPONENTS = C2H6, CO, H2, CO2\nREACTION MECHANISM\n"
                           "C2H6 => (CO + H2) + (CO + CO2) : EXTG\nEND\n",
                           nullptr, false, ""}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.label); });

}  // namespace
