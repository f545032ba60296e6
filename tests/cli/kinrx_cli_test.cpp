// The kinrx command as a user runs it: the built program on copies of the
// examples and on small configurations in a scratch directory, with its
// exit code, terminal output and history file read back.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// rc stays -1 when the program was ended by a signal, so such a run matches none of the exit codes
// the tests expect.
struct Outcome {
  int rc = -1;
  std::string out, err;
};

// Reads in binary mode so that comparisons are byte for byte. A file that cannot be opened gives
// an empty string and no exception, so a missing output shows up as a failed text comparison.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
int count_of(const std::string& hay, const std::string& needle) {
  int n = 0;
  for (std::size_t p = hay.find(needle); p != std::string::npos; p = hay.find(needle, p + 1)) ++n;
  return n;
}

class Cli : public ::testing::Test {
 protected:
  fs::path scratch;
  void SetUp() override {
    // The counter separates the tests of one process and the process id separates test processes
    // running at once: the second test of process 1234 gets kinrx-cli-1234-2.
    static int seq = 0;
    scratch = fs::temp_directory_path() / ("kinrx-cli-" + std::to_string(::getpid()) + "-" + std::to_string(++seq));
    fs::create_directories(scratch);
  }
  void TearDown() override {
    std::error_code ec;
    // One test leaves "ro" without write permission, and an ordinary user could not delete its
    // entries. In the other tests the directory does not exist; the error then goes to ec and is
    // ignored.
    fs::permissions(scratch / "ro", fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(scratch, ec);
  }
  // Runs kinrx with the arguments (no quoting needed in them); `prefix` is a
  // command placed before the program.
  Outcome kinrx(const std::string& args, const std::string& prefix = "") const {
    // The captures lie in the scratch directory itself, not in the subdirectories the tests list,
    // so they do not appear in those listings.
    const fs::path o = scratch / "stdout.txt", e = scratch / "stderr.txt";
    const std::string cmd =
        prefix + "'" KINRX_CLI "' " + args + " >'" + o.string() + "' 2>'" + e.string() + "' </dev/null";
    // The shell splits args into words, so a path with characters special to it must come quoted
    // by the caller. Input from /dev/null keeps a run from waiting for the terminal.
    const int st = std::system(cmd.c_str());
    Outcome r;
    // std::system returns a wait status, not the exit code, so the code has to be extracted.
    r.rc = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    r.out = slurp(o);
    r.err = slurp(e);
    fs::remove(o);
    fs::remove(e);
    return r;
  }
  fs::path dir(const std::string& name) const {
    fs::create_directories(scratch / name);
    return scratch / name;
  }
};

// Directory iteration has no defined order, hence the sort; lists compared with this one must be
// sorted the same way, with capitals before small letters.
std::vector<std::string> files_of(const fs::path& d) {
  std::vector<std::string> v;
  for (const auto& e : fs::directory_iterator(d)) v.push_back(e.path().filename().string());
  std::sort(v.begin(), v.end());
  return v;
}

TEST_F(Cli, CheckingAnExampleAgainReplacesItsSummaryAndNothingElse) {
  struct Case {
    const char* example;
    const char* name;
  } cases[] = {{"steam-reformer", "reformer"}, {"stirred-tank", "esterification"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.example);
    const fs::path d = dir(c.example);
    fs::copy(fs::path(KINRX_SOURCE_DIR) / "examples" / c.example, d);
    // A data set beside the configuration is never an output, whatever the
    // configuration does with it.
    std::ofstream(d / (std::string(c.name) + ".ksd")) << "kept\n";
    // Taken before the first run and after the .ksd file is written, so the final comparison
    // covers that file as well.
    std::vector<std::pair<std::string, std::string>> inputs;
    for (const auto& f : files_of(d)) inputs.emplace_back(f, slurp(d / f));
    const std::string target = (d / c.name).string();
    const std::string kin = (d / (std::string(c.name) + ".kin")).string();

    const Outcome first = kinrx("check " + target);
    EXPECT_EQ(first.rc, 0) << first.out << first.err;
    EXPECT_EQ(first.out.find("Replacing"), std::string::npos) << first.out;
    const std::string summary = slurp(kin);
    EXPECT_FALSE(summary.empty());

    const Outcome second = kinrx("check " + target);
    EXPECT_EQ(second.rc, 0) << second.out << second.err;
    EXPECT_EQ(second.err, "");
    // The replacement note ends one of the two lines, which leaves room for just one other line.
    EXPECT_EQ(count_of(second.out, "\n"), 2) << second.out;
    EXPECT_NE(second.out.find(" Replacing the outputs of the previous run: " + kin + ".\n"), std::string::npos)
        << second.out;
    // Unchanged input must give the same bytes, so a summary containing the time of its run would
    // fail here.
    EXPECT_EQ(slurp(kin), summary);
    // The history of the second run holds its note too.
    EXPECT_NE(slurp(d / (std::string(c.name) + ".his")).find("Replacing"), std::string::npos);

    std::vector<std::string> want;
    for (const auto& [f, text] : inputs) {
      want.push_back(f);
      EXPECT_EQ(slurp(d / f), text) << f;
    }
    want.push_back(std::string(c.name) + ".his");
    want.push_back(std::string(c.name) + ".kin");
    std::sort(want.begin(), want.end());
    EXPECT_EQ(files_of(d), want);
  }
}

TEST_F(Cli, ASummaryNamedInOtherCaseIsReplacedAsTheLibraryWouldFindIt) {
  const fs::path d = dir("case");
  fs::copy(fs::path(KINRX_SOURCE_DIR) / "examples/stirred-tank/esterification.cfg", d);
  std::ofstream(d / "ESTERIFICATION.KIN") << "old\n";
  const Outcome r = kinrx("check " + (d / "esterification").string());
  EXPECT_EQ(r.rc, 0) << r.out;
  EXPECT_NE(r.out.find((d / "ESTERIFICATION.KIN").string()), std::string::npos) << r.out;
  // The capitalised file must be gone: left beside the new summary it would be a fourth entry,
  // sorted first.
  EXPECT_EQ(files_of(d), (std::vector<std::string>{"esterification.cfg", "esterification.his", "esterification.kin"}));
}

// On this platform a backslash is a character of a name, not a separator
// (a Windows host's paths take it as one: text.h).
TEST_F(Cli, ABackslashIsPartOfTheConfigurationsName) {
  const fs::path d = dir("back");
  fs::copy(fs::path(KINRX_SOURCE_DIR) / "examples/steam-reformer", d);
  fs::rename(d / "reformer.cfg", d / "odd\\reformer.cfg");
  // The single quotes keep the backslash from the shell, which would otherwise drop it and pass on
  // a name ending in oddreformer.
  const Outcome r = kinrx("check '" + (d / "odd\\reformer").string() + "'");
  EXPECT_EQ(r.rc, 0) << r.out << r.err;
  // The mechanism file is found beside the configuration; the outputs are
  // named after the whole name.
  EXPECT_TRUE(fs::exists(d / "odd\\reformer.kin")) << r.out;
  EXPECT_TRUE(fs::exists(d / "odd\\reformer.his"));
  // Fails if the program cuts the name at the backslash and keeps only the part after it.
  EXPECT_FALSE(fs::exists(d / "reformer.kin"));
}

TEST_F(Cli, AStatementTooLongIsToldOnTheTerminalAndInTheHistory) {
  // The stirred-tank example with its title line (line 3) made too long.
  const fs::path d = dir("long");
  std::string cfg = slurp(fs::path(KINRX_SOURCE_DIR) / "examples/stirred-tank/esterification.cfg");
  const std::size_t title = cfg.find("TITLE = ");
  ASSERT_NE(title, std::string::npos);
  // The 90 characters go in just before the line end, so the statement passes the limit of 80
  // however short the title is, and the numbers of the lines stay the same.
  cfg.insert(cfg.find('\n', title), std::string(90, 'x'));
  std::ofstream(d / "t.cfg") << cfg;
  const Outcome r = kinrx("check " + (d / "t").string());
  EXPECT_EQ(r.rc, 1);
  const std::string msg = "Statement reader, line      3: statement longer than 80 characters";
  EXPECT_EQ(count_of(r.out, msg), 1) << r.out;
  EXPECT_EQ(count_of(slurp(d / "t.his"), msg), 1);
  EXPECT_NE(r.out.find(" t: 1 error\n"), std::string::npos) << r.out;
}

TEST_F(Cli, DirectoryProblemsAreSaidFirstAndAMissingFileKeepsTheLibrarysBox) {
  const fs::path ok = dir("ok");
  // An ordinary file used as a directory below: the path exists, yet the message must be the same
  // as for a missing one.
  std::ofstream(ok / "file") << "x\n";
  const Outcome missing = kinrx("check " + (scratch / "nowhere/deeper/x").string());
  EXPECT_EQ(missing.rc, 1);
  // The message names the full parent directory of the configuration, not "nowhere", the first
  // part that is missing.
  EXPECT_EQ(missing.err, "kinrx: " + (scratch / "nowhere/deeper").string() + ": no such directory\n");
  EXPECT_EQ(missing.out, "");

  const Outcome file = kinrx("check " + (ok / "file/x").string());
  EXPECT_EQ(file.rc, 1);
  EXPECT_EQ(file.err, "kinrx: " + (ok / "file").string() + ": no such directory\n");

  // A missing configuration in a directory that exists: the library's box.
  const Outcome nocfg = kinrx("check " + (ok / "absent").string());
  EXPECT_EQ(nocfg.rc, 1);
  EXPECT_EQ(nocfg.err, "");
  EXPECT_NE(nocfg.out.find("Opening \"absent\" configuration file."), std::string::npos) << nocfg.out;
  // A history is written even without a configuration, because its directory exists.
  EXPECT_NE(slurp(ok / "absent.his").find("Opening \"absent\" configuration file."), std::string::npos);
}

TEST_F(Cli, ADirectoryThatCannotBeWrittenIsSaidFirstAndLeftAlone) {
  // A privileged user writes anywhere: the program then runs without that
  // privilege.
  std::string prefix;
  if (::geteuid() == 0) {
    if (std::system("command -v setpriv >/dev/null 2>&1") != 0) GTEST_SKIP() << "running as root without setpriv";
    // Root passes the permission bits by these two capabilities; taken out of the bounding set,
    // they are not regained when the program is started. The closing "-- " ends setpriv's own
    // options.
    prefix = "setpriv --bounding-set=-dac_override,-dac_read_search -- ";
  }
  const fs::path ro = dir("ro");
  fs::copy(fs::path(KINRX_SOURCE_DIR) / "examples/stirred-tank/esterification.cfg", ro);
  std::ofstream(ro / "esterification.kin") << "old\n";
  // Write permission goes last, since the two files above could not be created afterwards.
  fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                          fs::perms::others_read | fs::perms::others_exec);
  const Outcome r = kinrx("check " + (ro / "esterification").string(), prefix);
  EXPECT_EQ(r.rc, 1);
  // rfind from position 0 tests only the beginning, so the reason after the bracket may vary.
  EXPECT_EQ(r.err.rfind("kinrx: " + ro.string() + ": cannot write in this directory (", 0), 0u) << r.err;
  EXPECT_EQ(r.out, "");
  // No history file may appear, and the old summary must survive.
  EXPECT_EQ(files_of(ro), (std::vector<std::string>{"esterification.cfg", "esterification.kin"}));
  EXPECT_EQ(slurp(ro / "esterification.kin"), "old\n");
}

TEST_F(Cli, HelpListsEveryCommandWithItsExitCodes) {
  const Outcome help = kinrx("--help");
  EXPECT_EQ(help.rc, 0);
  EXPECT_NE(help.out.find("\n  check   "), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("exit 0 no error counted, 1 errors counted"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("replaces PATH/NAME.kin"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("2 without a command"), std::string::npos) << help.out;
  const Outcome bare = kinrx("");
  EXPECT_EQ(bare.rc, 2);
  // The same text as --help, but on the error stream and with exit code 2, so a script can tell
  // the two apart.
  EXPECT_EQ(bare.err, help.out);
  const Outcome unknown = kinrx("chek x");
  EXPECT_EQ(unknown.rc, 2);
  EXPECT_EQ(unknown.err.rfind("kinrx: unknown command 'chek'\n", 0), 0u) << unknown.err;
}

}  // namespace
