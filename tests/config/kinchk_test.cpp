// The model check: which option combinations give which boxes, their order
// and text, the error count, and CFGOPT word 25 taken from KINOPT word 9;
// and the check as the reference host runs it after a configuration pass.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/kinchk.h"
#include "refhost/kinchk_host.h"
#include "refhost/unittab.h"
#include "support/cfgpass.h"

namespace {

using kinrx::fint;
using kinrx_test::count_of;

constexpr fint kUnit = 71;
constexpr fint kOther = 72;

// Each text is found in one kind of box only, which is what lets boxes_of tell them apart.
const char* const kBox1 = "Kinetic parameters may not be declared data";
const char* const kBox2 = "NET GENERATION variables must be in X domain";
const char* const kBox3 = "Model parameters specified as data, but none";

// The arrays have one element more than the words used, so index 6 is word 6 and element 0 is
// spare; run passes the address of element 1. Everything starts at zero, and a test sets only the
// words that matter to it.
struct Check {
  fint cfgopt[41] = {};
  fint kinopt[16] = {};
  fint next = 0, nerr = 0;
  // Runs the export with both message units on one buffer; returns what
  // was written.
  std::string run(std::string model = "MODEL-A   ", std::string set = "SET-B  ", fint lustd = kUnit,
                  fint luerr = kUnit) {
    // Both buffers are attached again for each run, so the text returned belongs to that run
    // alone. With the default arguments both message units are kUnit and every box appears there
    // twice; text sent to kOther has to be read by the test itself.
    refhost::unit_attach_buffer(kUnit);
    refhost::unit_attach_buffer(kOther);
    // All arguments that the tests do not vary share this one zero word.
    fint unread = 0;
    void* const u = &unread;
    // The strings have no terminator the check could rely on; their lengths follow as the last two
    // arguments and include the padding blanks, 10 and 7 for the defaults.
    QVX_KINCHK(model.data(), u, u, u, u, u, u, u, u, u, u, u, u, u, u, u, u, u, u, set.data(), cfgopt + 1, kinopt + 1,
               u, u, u, u, u, u, u, u, u, &next, u, u, &lustd, &luerr, &nerr, model.size(), set.size());
    return refhost::unit_buffer(kUnit);
  }
};

// The boxes in the order they were written, told apart by their first
// line after the set's name.
std::vector<int> boxes_of(const std::string& out) {
  std::vector<int> seen;
  const char* const texts[3] = {kBox1, kBox2, kBox3};
  const std::string set = "Using mechanism set";
  // Each piece runs from one set line to the next, so it holds the body of one box and the head of
  // the following one, which contains none of the three texts. The last piece runs to the end of
  // the output, and next is then npos, which ends the loop.
  for (std::size_t p = out.find(set); p != std::string::npos;) {
    const std::size_t next = out.find(set, p + 1);
    const std::string box = out.substr(p, next == std::string::npos ? std::string::npos : next - p);
    // A box with none of the known texts is kept as 0, so it makes the comparison fail instead of
    // going unnoticed.
    int which = 0;
    for (int b = 0; b < 3; ++b)
      if (box.find(texts[b]) != std::string::npos) which = b + 1;
    seen.push_back(which);
    p = next;
  }
  return seen;
}

TEST(ModelCheck, CombinationsGiveTheirBoxesInOrder) {
  struct Case {
    const char* what;
    fint parsrc, ngenvar, dyneq, loaded, kinopt9, next;
    std::vector<int> boxes;  // each box appears twice: once per unit
    // In these rows box 1 comes with source 62 and at least one extended reaction, box 2 with
    // KINOPT word 2 at 22 and a final word 25 of 0, and box 3 with source 62 and nothing loaded.
    // Word 25 is replaced by KINOPT word 9 only when it is -1. In the last row -1 becomes 0, so
    // box 2 joins the other two.
    fint word25;
  } cases[] = {
      {"nothing unsupported", 61, 1, 20, 1, 1, 3, {}, 1},
      {"word 25 from KINOPT 9 = 0, dynamic equilibrium", 61, -1, 22, 1, 0, 0, {2, 2}, 0},
      {"word 25 from KINOPT 9 = 1, dynamic equilibrium", 61, -1, 22, 1, 1, 0, {}, 1},
      {"word 25 = 0 without dynamic equilibrium", 61, 0, 20, 1, 1, 0, {}, 0},
      {"word 25 kept when not -1", 61, 0, 22, 1, 1, 0, {2, 2}, 0},
      {"data with extended reactions, none loaded", 62, 1, 20, 0, 1, 2, {1, 1, 3, 3}, 1},
      {"data with one extended reaction, loaded", 62, 1, 20, 1, 1, 1, {1, 1}, 1},
      {"data without extended reactions, loaded", 62, 1, 20, 1, 1, 0, {}, 1},
      {"all three", 62, -1, 22, 0, 0, 5, {1, 1, 2, 2, 3, 3}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Check k;
    k.cfgopt[6] = c.parsrc;
    k.cfgopt[25] = c.ngenvar;
    k.kinopt[2] = c.dyneq;
    k.kinopt[5] = c.loaded;
    k.kinopt[9] = c.kinopt9;
    k.next = c.next;
    // Starting from 4 shows that the check adds to the caller's count and does not reset it.
    k.nerr = 4;
    const std::string out = k.run();
    EXPECT_EQ(boxes_of(out), c.boxes) << out;
    // A box written to both units is one error, so half the boxes seen are added: six boxes in the
    // last row give 4 + 3 = 7.
    EXPECT_EQ(k.nerr, 4 + static_cast<fint>(c.boxes.size()) / 2);
    EXPECT_EQ(k.cfgopt[25], c.word25);
  }
}

TEST(ModelCheck, BoxTextsNameTheModelAndTheSet) {
  Check k;
  k.cfgopt[6] = 62;
  k.cfgopt[25] = 0;
  k.kinopt[2] = 22;
  // KINOPT word 5 is left at zero, meaning nothing loaded, so together with this count all three
  // boxes are due.
  k.next = 1;
  // Trailing blanks are cut from both names but leading ones are kept, so the model is quoted as "
  // Tube 7" with its two blanks.
  const std::string out = k.run("  Tube 7    ", "REFORMER        ", kOther, kUnit);
  const std::string head =
      "\n"
      "     +---------------------- ERROR ---------------------+\n"
      "\n"
      "       Kinetic model \"  Tube 7\".\n"
      "       Using mechanism set \"REFORMER\".\n";
  const std::string rule = "\n     +--------------------------------------------------+\n";
  const std::string box1 = head +
                           "       Kinetic parameters may not be declared data\n"
                           "       when EXTENDED REACTIONS exist in the mechanism.\n"
                           "       (current restriction only).\n" +
                           rule;
  const std::string box2 = head +
                           "       NET GENERATION variables must be in X domain\n"
                           "       of a mechanism with Dynamic Equilibrium active.\n"
                           "       (current restriction only).\n" +
                           rule;
  // Unlike the other two, this box has an empty line between the set's name and its text.
  const std::string box3 = head +
                           "\n"
                           "       Model parameters specified as data, but none\n"
                           "       were loaded by Kinetic Parameter Data statement\n"
                           "       in the specified mechanism.\n" +
                           rule;
  // LUERR is kUnit here, LUSTD the other unit: both get the same boxes.
  EXPECT_EQ(out, box1 + box2 + box3);
  EXPECT_EQ(refhost::unit_buffer(kOther), box1 + box2 + box3);
  EXPECT_EQ(k.nerr, 3);
}

TEST(ModelCheck, HostRunsItAfterThePassAgainstSlotOne) {
  // Kinetic parameters declared data with a group-extended reaction and no
  // parameter data: the pass is clean, the check adds boxes 1 and 3 to the
  // pass's count and names the configuration and its mechanism set.
  kinrx_test::CfgPass p("CRACKER");
  p.cfg("KINETIC PARAMETER SOURCE = DATA\n"
        "REACTION COMPONENTS = C2H6, CO, H2, CO2\n"
        "REACTION MECHANISM\n"
        "C2H6 => (CO + H2) + (CO + CO2) : EXTG\n"
        "END\n");
  ASSERT_EQ(p.run(), 0) << p.out();
  // The pass leaves word 25 at -1, and it is the check that replaces it with KINOPT word 9.
  EXPECT_EQ(p.v().CFGOPT(25), -1);
  // Fresh buffers keep the messages of the pass out of the boxes counted below.
  refhost::unit_attach_buffer(kinrx_test::kStd);
  refhost::unit_attach_buffer(kinrx_test::kErr);
  // The clean pass left a count of zero, so the 2 returned here comes from the check alone.
  EXPECT_EQ(refhost::call_kinchk(p.host(), "cracker", kinrx_test::kStd, kinrx_test::kErr), 2);
  EXPECT_EQ(p.host().nerr(), 2);
  EXPECT_EQ(p.v().CFGOPT(25), p.v().KINOPT(9));
  for (fint u : {kinrx_test::kStd, kinrx_test::kErr}) {
    const std::string out = refhost::unit_buffer(u);
    // The two units have separate buffers here, so each box is seen once per unit and not doubled
    // as in the table test.
    EXPECT_EQ(boxes_of(out), (std::vector<int>{1, 3})) << out;
    // The model name is the lower-case text given to the call, while the set name is the
    // upper-case configuration name; the different case shows which one each line quotes.
    EXPECT_EQ(count_of(out, "Kinetic model \"cracker\"."), 2);
    EXPECT_EQ(count_of(out, "Using mechanism set \"CRACKER\"."), 2) << out;
  }
}

TEST(ModelCheck, KinrxCheckRunsItAfterACleanPassOnly) {
  namespace fs = std::filesystem;
  // The process number keeps test processes that run at the same time out of each other's
  // directory.
  const fs::path dir = fs::temp_directory_path() / ("kinrx-kinchk-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string mechanism =
      "REACTION COMPONENTS = C2H6, CO, H2, CO2\n"
      "REACTION MECHANISM\n"
      "C2H6 => (CO + H2) + (CO + CO2) : EXTG\n"
      "END\n";
  struct Case {
    const char* name;
    std::string cfg;
    int rc;
    int model_boxes;  // boxes of the check on the terminal
    const char* summary;
  } cases[] = {
      {"clean", "KINETIC PARAMETER SOURCE = DATA\n" + mechanism, 1, 2, " clean: 2 errors"},
      {"failed", "KINETIC PARAMETER SOURCE = DATA\nNO SUCH STATEMENT = 1\n" + mechanism, 1, 0, " failed: 1 error"},
      {"fine", mechanism, 0, 0, " fine: 0 errors"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the command reads it.
    std::ofstream(dir / (std::string(c.name) + ".cfg")) << c.cfg;
    const fs::path out = dir / "out.txt";
    // Input comes from /dev/null, so a read from the keyboard would meet end of file at once and
    // could not hang the test.
    const std::string cmd = std::string("'" KINRX_CLI "' check '") + (dir / c.name).string() + "' >'" +
                            out.string() + "' 2>&1 </dev/null";
    const int st = std::system(cmd.c_str());
    // std::system returns a wait status, and the exit code may be taken from it only if the
    // process ended normally.
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), c.rc);
    std::ifstream f(out);
    std::stringstream text;
    text << f.rdbuf();
    EXPECT_EQ(count_of(text.str(), "Kinetic model \""), c.model_boxes) << text.str();
    EXPECT_NE(text.str().find(c.summary), std::string::npos) << text.str();
  }
  std::error_code ec;
  // With an error code the removal does not throw, so a failed cleanup does not fail the test.
  fs::remove_all(dir, ec);
}

}  // namespace
