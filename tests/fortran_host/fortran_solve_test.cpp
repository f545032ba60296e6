// A host written in Fortran (tests/fortran/host/solve_host.f90) solves a
// reactor block through the library's exports with arrays of its own: its
// solution must equal what `kinrx solve` (the C++ driver) gives for the same
// configuration, variable by variable and fixed for fixed, whether it
// passes its character arguments blank-padded or at their trimmed lengths,
// and no guard word around its arrays may change.  A configuration with
// errors reaches the Fortran host as the error count, with the messages on
// the reference host's units.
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

// One variable of a listing: fixed or free, and its value.
struct Var {
  bool fixed = false;
  double value = 0.0;
};

// kinrx solve's listing (header, then position, block, entity, status,
// value) or the Fortran host's (position, status, value): the variables
// in position order; empty when a line is out of order or malformed.
std::vector<Var> listing(const fs::path& p, bool with_names) {
  std::vector<Var> vars;
  std::istringstream in(slurp(p));
  std::string line;
  if (with_names && !std::getline(in, line)) return {};
  while (std::getline(in, line)) {
    const std::vector<std::string> f = split(line, '\t');
    const std::size_t status = with_names ? 3 : 1;
    if (f.size() != status + 2 || std::stol(f[0]) != static_cast<long>(vars.size()) + 1) return {};
    std::string st = f[status];
    st.erase(st.find_last_not_of(' ') + 1);
    vars.push_back({st == "fixed", std::strtod(f[status + 1].c_str(), nullptr)});
  }
  return vars;
}

struct Outcome {
  int rc = -1;
  std::string out;
};

Outcome run_cmd(const std::string& cmd, const fs::path& out) {
  const int st = std::system((cmd + " > '" + out.string() + "' 2>&1 </dev/null").c_str());
  return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, slurp(out)};
}

// A configuration: the files of its directory.
struct Case {
  const char* label;
  const char* example;  // a directory of examples/ to copy, or null
  const char* name;     // the configuration's name
  const char* cfg;      // NAME.cfg when there is no example
  const char* mch;      // a mechanism file of examples/ to copy beside it, or null
  bool user_lib;        // kinrx solve needs the example user-kinetics library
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
  const std::vector<Var> want = listing(at("c", ".var"), true);
  ASSERT_FALSE(want.empty());
  const std::string report = slurp(at("c", ".rpt"));
  ASSERT_NE(report.find("S U M M A R Y"), std::string::npos);

  for (const char* side : {"f", "s"}) {
    SCOPED_TRACE(side);
    const Outcome r = fortran(side);
    ASSERT_EQ(r.rc, 0) << r.out << slurp(at(side, ".err"));
    EXPECT_NE(r.out.find("NERR 0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("NEWTON 0 "), std::string::npos) << r.out;
    EXPECT_TRUE(r.out.ends_with("MESSAGE LINES 0\nGUARDS INTACT\n")) << r.out;
    // The host started the structure export with small arrays: it was
    // called again on the capacity code.
    const std::size_t sc = r.out.find("STRUCTURE CALLS ");
    ASSERT_NE(sc, std::string::npos) << r.out;
    EXPECT_GT(std::stoi(r.out.substr(sc + 16)), 1) << r.out;

    const std::vector<Var> got = listing(at(side, ".fvar"), false);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
      EXPECT_EQ(got[k].fixed, want[k].fixed) << "variable " << k + 1;
      const double a = got[k].value, b = want[k].value;
      EXPECT_LE(std::fabs(a - b), 1e-10 * std::max(std::fabs(a), std::fabs(b)))
          << "variable " << k + 1 << ": " << a << " (Fortran host) " << b << " (kinrx solve)";
    }
    EXPECT_EQ(slurp(at(side, ".rpt")), report);
    EXPECT_EQ(slurp(at(side, ".kin")), slurp(at("c", ".kin")));
  }
  // Padded or short, the Fortran host gets the same bytes.
  EXPECT_EQ(slurp(at("s", ".fvar")), slurp(at("f", ".fvar")));
}

// The esterification tank of examples/stirred-tank, and a hydrogenation
// tank whose rate is user kinetics: kinrx solve takes it from the example
// library (C), the Fortran host from its own USER_UKINRATE (Fortran), each
// found by the dispatcher by name.
INSTANTIATE_TEST_SUITE_P(
    Blocks, FortranSolves,
    ::testing::Values(Case{"StirredTank", "stirred-tank", "esterification", nullptr, nullptr, false},
                      Case{"UserKineticsTank", nullptr, "tank",
                           "TITLE = Hydrogenation tank\nREACTOR CLASS = CSTR\nREACTOR PHASE = VAPOR\n"
                           "HEAT BALANCE = ISOTHERMAL\nREACTOR VOLUME (m3) = 5\n"
                           "MECHANISM MODEL = hydrogenation\nFLOW RATE (kmol/h) = 10\nTEMPERATURE (K) = 400\n"
                           "PRESSURE (kPa) = 3000\nCOMPOSITION (MFRAC) = 0.3, 0.6, 0.1\n",
                           "user-kinetics/hydrogenation.mch", true}),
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
                           nullptr, false},
                      Case{"ModelCheck", nullptr, "mc",
                           "REACTOR CLASS = CSTR\nKINETIC PARAMETER SOURCE = DATA\n"
                           "REACTION COMPONENTS = C2H6, CO, H2, CO2\nREACTION MECHANISM\n"
                           "C2H6 => (CO + H2) + (CO + CO2) : EXTG\nEND\n",
                           nullptr, false}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.label); });

}  // namespace
