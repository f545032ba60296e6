/*
 * Checks the text that the message box writers put on host units, by comparing whole unit buffers.
 * Most cases attach in-memory buffers to units 6 and 7, write a box through msgbox or the
 * single-line writers, and read the buffers back. The unit table is shared between tests, so the
 * fixture resets it before and after each one. The last test needs no unit and looks only at the
 * header constants.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/fmt.h"
#include "common/msgbox.h"
#include "refhost/faults.h"
#include "refhost/unittab.h"

using namespace kinrx;

namespace {

// A file that can't be opened gives an empty string, not an error, so the caller has to check for
// that.
std::string slurp(const std::string& path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

struct MsgBox : ::testing::Test {
  void SetUp() override {
    refhost::unit_reset_all();
    refhost::unit_attach_buffer(6);
    refhost::unit_attach_buffer(7);
  }
  void TearDown() override { refhost::unit_reset_all(); }
};

}  // namespace

TEST_F(MsgBox, ErrorBoxMatchesTheGoldenTextOnBothUnits) {
  FLine l1;
  l1.a("  Invalid keywords identified on line ").i(12, 6);
  BoxSpec spec;
  spec.reading = "  Reading \"plant\" configuration file.";
  msgbox(6, 7, spec, {l1.view(), "  in field \"REACTOR XYZ\""});
  const std::string golden = slurp(KINRX_FIXTURES "/common/box_error.txt");
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(refhost::unit_buffer(6), golden);
  EXPECT_EQ(refhost::unit_buffer(7), golden);
}

TEST_F(MsgBox, LayoutVariants) {
  // The writer puts five blanks before each box line. A text passed as "  text" therefore shows up
  // with seven.
  const std::string H = "     " + std::string(BOX_WARNING);
  const std::string R = "     " + std::string(BOX_RULE);
  const std::string Rd = "       Reading \"f\" configuration file.";
  const std::string T = "       text";
  // A blank-line flag counts only if its part is written: without a rule no blank trails the text,
  // and without a Reading line blank_after_reading adds nothing.
  struct Case {
    const char* what;
    bool reading, rule, blank_after_reading, blank_after_header, blank_before_rule;
    std::vector<std::string> lines;
  } cases[] = {
      {"no Reading line", false, true, true, true, true, {"", H, "", T, "", R}},
      {"no closing: ends with the text", true, false, true, true, true, {"", H, "", Rd, "", T}},
      {"text right after the Reading line", true, true, false, true, true, {"", H, "", Rd, T, "", R}},
      {"header, text and rule only", false, true, true, false, false, {"", H, T, R}},
  };
  for (const Case& c : cases) {
    refhost::unit_reset_all();
    refhost::unit_attach_buffer(6);
    BoxSpec spec;
    spec.header = BOX_WARNING;
    if (c.reading) spec.reading = "  Reading \"f\" configuration file.";
    spec.rule = c.rule;
    spec.blank_after_reading = c.blank_after_reading;
    spec.blank_after_header = c.blank_after_header;
    spec.blank_before_rule = c.blank_before_rule;
    msgbox(6, 6, spec, {"  text"});
    // The same unit twice gets the box twice.
    EXPECT_EQ(refhost::unit_buffer(6), joined(c.lines) + joined(c.lines)) << c.what;
  }
  refhost::unit_reset_all();
  refhost::unit_attach_buffer(6);
  put_box_line(6, "  alone");
  msgbox_close(6);
  EXPECT_EQ(refhost::unit_buffer(6), joined({"       alone", "", R}));
}

TEST_F(MsgBox, AFailedWriteLosesNothingOnTheOtherUnit) {
  refhost::FaultGuard guard;
  refhost::fail_next("KRXIO_WRITE", 3);
  BoxSpec spec;
  msgbox(6, 7, spec, {"  one", "  two"});
  // Only unit 7 is compared: it must hold the complete box, whatever unit 6 lost.
  EXPECT_EQ(refhost::unit_buffer(7),
            joined({"", "     " + std::string(BOX_ERROR), "", "       one", "       two", "",
                    "     " + std::string(BOX_RULE)}));
}

TEST_F(MsgBox, LongLinesAreCutAtTheWriterBuffer) {
  const std::string big(2000, 'x');
  BoxSpec spec;
  msgbox(6, 7, spec, {big});
  std::istringstream in(refhost::unit_buffer(6));
  std::string line;
  size_t longest = 0;
  while (std::getline(in, line)) longest = std::max(longest, line.size());
  // The limit includes the five-blank indent but not the newline, so fewer than 512 x's remain in
  // the box, while put_line keeps 512.
  EXPECT_EQ(longest, 512u);
  refhost::unit_attach_buffer(6);
  put_line(6, big);
  EXPECT_EQ(refhost::unit_buffer(6), std::string(512, 'x') + "\n");
}

TEST(BoxHeaders, WidthsAndWords) {
  struct {
    std::string_view h;
    size_t len;
    std::string_view word;
  } hs[] = {{BOX_ERROR, 52, " ERROR "},       {BOX_ERROR56, 56, " ERROR "},     {BOX_WARNING, 53, " Warning "},
            {BOX_WARNING52, 52, " WARNING "}, {BOX_WARNING52B, 52, " WARNING "}, {BOX_WARNING54, 54, " WARNING "},
            {BOX_RULE, 52, ""}};
  for (const auto& c : hs) {
    EXPECT_EQ(c.h.size(), c.len) << c.h;
    EXPECT_EQ(c.h.front(), '+');
    EXPECT_EQ(c.h.back(), '+');
    // The rule carries no word, and searching for an empty one would succeed on any string.
    if (!c.word.empty()) {
      EXPECT_NE(c.h.find(c.word), std::string_view::npos) << c.h;
    }
  }
}
