// A host written in Fortran (tests/fortran/host/kincfg_host.f90) reads a
// configuration through QVX_KINCFG with arrays of its own: every argument
// it gets back, its message files and the files the pass writes must equal
// what the same pass gives the C++ host, whether it passes the directory
// and the name blank-padded or at their trimmed lengths, and no guard word
// around its arrays may change.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/kincfg_args.h"
#include "refhost/kincfg_host.h"
#include "refhost/unittab.h"

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The arguments of one pass: argument k's bytes at index k-1.
using Args = std::vector<std::string>;

Args read_dump(const fs::path& p) {
  const std::string d = slurp(p);
  Args a;
  std::size_t at = 0;
  while (at + 16 <= d.size()) {
    std::int64_t k = 0, n = 0;
    std::memcpy(&k, d.data() + at, 8);
    std::memcpy(&n, d.data() + at + 8, 8);
    at += 16;
    if (k != static_cast<std::int64_t>(a.size()) + 1 || n < 0 || at + static_cast<std::size_t>(n) > d.size()) break;
    a.push_back(d.substr(at, static_cast<std::size_t>(n)));
    at += static_cast<std::size_t>(n);
  }
  return a;
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

struct Case {
  const char* label;
  const char* example;  // directory under examples/, or null
  const char* name;
  const char* cfg;      // configuration text when there is no example
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.label; }

class FortranHost : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    refhost::unit_reset_all();
    static int seq = 0;
    root_ = fs::temp_directory_path() / ("kinrx-fhost-" + std::to_string(::getpid()) + "-" + std::to_string(++seq));
    for (const char* side : {"c", "f", "s"}) {
      const fs::path d = root_ / side;
      fs::create_directories(d);
      const Case& c = GetParam();
      if (c.example != nullptr)
        fs::copy(fs::path(KINRX_SOURCE_DIR) / "examples" / c.example, d, fs::copy_options::recursive);
      else
        std::ofstream(d / (std::string(c.name) + ".cfg"), std::ios::binary) << c.cfg;
    }
  }
  void TearDown() override {
    refhost::unit_reset_all();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // The pass of the C++ host in directory c/ on the host's message units:
  // the arguments as the Fortran host dumps them, and the messages.
  void cxx_pass(Args& args, std::string& out, std::string& err, std::int64_t& nerr) {
    const std::int64_t kStd = refhost::unit_for_purpose("STD"), kErr = refhost::unit_for_purpose("ERR");
    refhost::KinCfgHost h(20, 4);
    h.set_dir((root_ / "c").string() + "/", 80);
    h.set_name(GetParam().name, 32);
    refhost::unit_attach_buffer(kStd);
    refhost::unit_attach_buffer(kErr);
    h.call(1, kStd, kErr);
    out = refhost::unit_buffer(kStd);
    err = refhost::unit_buffer(kErr);
    nerr = h.nerr();
    std::string which;
    EXPECT_TRUE(h.guards_intact(&which)) << which;
    const std::size_t lens[5] = {80, 32, h.title_len, h.rcfgname_len, h.mechnam_len};
    for (int k = 1; k <= kinrx::KINCFG_NARGS; ++k) {
      const auto& s = kinrx::kKinCfgArgSpecs[k - 1];
      std::size_t bytes = static_cast<std::size_t>(s.spline ? 21 : s.count) * (s.passed_len ? lens[k - 1] : s.elem);
      args.emplace_back(static_cast<const char*>(h.arg(k)), bytes);
    }
  }

  // Runs the Fortran host in directory side/ ("padded" or "short").
  std::string fortran_pass(const char* side, const char* mode, int* status) {
    const fs::path d = root_ / side;
    const std::string cmd = std::string(KINRX_BINARY_DIR) + "/fhost_kincfg '" + d.string() + "/' '" +
                            GetParam().name + "' '" + (d / "dump").string() + "' " + mode + " > '" +
                            (d / "out.txt").string() + "' 2>&1";
    *status = std::system(cmd.c_str());
    return slurp(d / "out.txt");
  }

  fs::path root_;
};

TEST_P(FortranHost, GetsWhatTheCxxHostGets) {
  Args want;
  std::string out, err;
  std::int64_t nerr = -1;
  cxx_pass(want, out, err, nerr);
  const std::string name = GetParam().name;

  for (const auto& [side, mode] : {std::pair{"f", "padded"}, std::pair{"s", "short"}}) {
    SCOPED_TRACE(mode);
    int st = -1;
    const std::string said = fortran_pass(side, mode, &st);
    EXPECT_EQ(st, 0) << said;
    EXPECT_EQ(said, "NERR " + std::to_string(nerr) + "\nMESSAGE LINES " +
                        std::to_string(std::count(err.begin(), err.end(), '\n')) + "\nGUARDS INTACT\n");
    const Args got = read_dump(root_ / side / "dump");
    ASSERT_EQ(got.size(), want.size());
    // The directory is the caller's own; the name at either length reads
    // the same.
    EXPECT_EQ(trimmed(got[0]), (root_ / side).string() + "/");
    EXPECT_EQ(trimmed(got[1]), trimmed(want[1]));
    for (std::size_t k = 3; k <= got.size(); ++k)
      EXPECT_EQ(got[k - 1], want[k - 1]) << "argument " << k << " " << kinrx::kKinCfgArgSpecs[k - 1].name;
    EXPECT_EQ(slurp(root_ / side / (name + ".std")), out);
    EXPECT_EQ(slurp(root_ / side / (name + ".err")), err);
    for (const char* ext : {".kin", ".ksd"}) {
      const fs::path c = root_ / "c" / (name + ext), f = root_ / side / (name + ext);
      EXPECT_EQ(fs::exists(f), fs::exists(c)) << ext;
      if (fs::exists(c)) {
        EXPECT_EQ(slurp(f), slurp(c)) << ext;
      }
    }
  }
  if (GetParam().example != nullptr) {
    EXPECT_EQ(nerr, 0) << err;
    EXPECT_TRUE(fs::exists(root_ / "c" / (name + ".kin")));
  } else {
    EXPECT_GT(nerr, 0);
    EXPECT_FALSE(err.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Configurations, FortranHost,
    ::testing::Values(Case{"SteamReformer", "steam-reformer", "reformer", nullptr},
                      Case{"StirredTank", "stirred-tank", "esterification", nullptr},
                      Case{"Errors", nullptr, "bad",
                           "REACTOR CLASS = CSTR\n"
                           "REACTION COMPONENTS = CH4, H2O, NOSUCHGAS\n"
                           "NO SUCH STATEMENT = 1\n"}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.label); });

}  // namespace
