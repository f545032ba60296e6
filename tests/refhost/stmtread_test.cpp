// The statement reader: keyword statements, list continuation, units in
// parentheses.  Columns in the tables are counted by hand.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/host.h"
#include "refhost/faults.h"
#include "refhost/stmtread.h"
#include "refhost/unittab.h"

namespace fs = std::filesystem;

namespace {

// The helpers open() and keyword() and the direct reader calls all use this one unit, so a test
// that reopens a file has to close the unit first.
constexpr hint kUnit = 31;

// A statement file in a fresh temporary directory, open on kUnit; the
// host's message units are buffers so that messages can be read back.
class StmtFile : public ::testing::Test {
 protected:
  fs::path dir;
  hint err_unit = 0, std_unit = 0;
  void SetUp() override {
    static int seq = 0;
    // The process id keeps concurrent test runs apart, and the counter gives each test within one
    // process its own directory.
    dir = fs::temp_directory_path() / ("kinrx-stmt-" + std::to_string(::getpid()) + "-" + std::to_string(++seq));
    fs::create_directories(dir);
    err_unit = refhost::unit_for_purpose("ERR");
    std_unit = refhost::unit_for_purpose("STD");
    refhost::unit_attach_buffer(err_unit);
    refhost::unit_attach_buffer(std_unit);
  }
  void TearDown() override {
    // Every message of the reader is on the terminal unit as well as in the
    // history.
    EXPECT_EQ(refhost::unit_buffer(std_unit), refhost::unit_buffer(err_unit));
    refhost::unit_reset_all();
    refhost::clear_faults();
    fs::remove_all(dir);
  }
  // Binary mode passes tabs, "\r\n" and a missing last newline through unchanged. The temporary
  // stream is destroyed at the end of its statement, so the file is written and closed before
  // unit_open reads it. A failing ASSERT returns only from this helper, not from the calling test.
  void open(const std::string& content) {
    const fs::path p = dir / "case.cfg";
    std::ofstream(p, std::ios::binary) << content;
    ASSERT_EQ(refhost::unit_open(kUnit, p.string(), refhost::OpenMode::ReadOld, false), 0);
  }
  std::string messages() { return refhost::unit_buffer(err_unit); }
};

// Receives the output of one QVM_KEYWORD call. The character arrays are blank-padded without a
// terminating NUL, so they are only read with an explicit length. a..b and c..d are 1-based
// inclusive columns of the value and of the text in parentheses; an empty field has its end one
// below its start, such as 8..7.
struct Kw {
  char words[5][4];
  char text[80];
  hint eof = 0, a = 0, b = 0, c = 0, d = 0, h1 = 0, h2 = 0, len = 0;
  std::string word(int i) const { return std::string(words[i], 4); }
  std::string txt() const { return std::string(text, static_cast<std::size_t>(len)); }
  // Passes all 80 columns rather than len, because an empty value starts one past the end of the
  // text.
  std::string value() const { return std::string(refhost::stmt_field({text, 80}, a, b)); }
};

// Reads the next statement. line and nerr belong to the caller and carry over from call to call,
// while the Kw is new each time; its words and text start uninitialised, so whatever the tests
// compare was filled in by the call. The trailing 4 and 80 are the lengths of one word and of the
// text, passed by value after the pointers.
Kw keyword(hint* line, hint* nerr) {
  Kw k;
  const hint unit = kUnit, nw = 5;
  QVM_KEYWORD(&unit, &nw, &k.words[0][0], &k.eof, k.text, &k.a, &k.b, &k.c, &k.d, &k.h1, &k.h2, &k.len, line, nerr, 4,
              80);
  return k;
}

TEST(StmtParse, WordsColumnsAndFields) {
  // Words are cut or blank-padded to four characters and upper-cased. Without parentheses c..d is
  // 1..0; with only blanks inside, as in "ABC ( ) = 1", it is 6..5, so both read as empty but
  // remain distinguishable.
  struct Case {
    const char* line;
    const char* w[5];
    hint a, b, c, d;
    const char* value;
    const char* index;
  };
  const Case cases[] = {
      {"REACTOR CLASS = PFR", {"REAC", "CLAS", "    ", "    ", "    "}, 17, 19, 1, 0, "PFR", ""},
      {"FLOW RATE (kmol/h) = 25", {"FLOW", "RATE", "    ", "    ", "    "}, 22, 23, 12, 17, "25", "kmol/h"},
      {"SPLINE POINT LOCATION (2) = 0.1", {"SPLI", "POIN", "LOCA", "    ", "    "}, 29, 31, 24, 24, "0.1", "2"},
      // Six words: five delivered; no "=" gives an empty value after the text.
      {"one two three four five six", {"ONE ", "TWO ", "THRE", "FOUR", "FIVE"}, 28, 27, 1, 0, "", ""},
      {"TITLE =", {"TITL", "    ", "    ", "    ", "    "}, 8, 7, 1, 0, "", ""},
      // A "(" after the "=" belongs to the value; values keep their case.
      {"X = f(a) = Mixed", {"X   ", "    ", "    ", "    ", "    "}, 5, 16, 1, 0, "f(a) = Mixed", ""},
      {"ABC ( ) = 1", {"ABC ", "    ", "    ", "    ", "    "}, 11, 11, 6, 5, "1", ""},
      {"  lead  Blanks(  m3/h )=5", {"LEAD", "BLAN", "    ", "    ", "    "}, 25, 25, 18, 21, "5", "m3/h"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.line);
    // Columns count from the start of the original line: in the "lead Blanks" row the two leading
    // blanks stay, which puts the value at column 25.
    const refhost::Statement st = refhost::stmt_parse(refhost::stmt_strip(k.line));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(st.words[i], k.w[i]) << i;
    EXPECT_EQ(st.a, k.a);
    EXPECT_EQ(st.b, k.b);
    EXPECT_EQ(st.c, k.c);
    EXPECT_EQ(st.d, k.d);
    EXPECT_EQ(refhost::stmt_field(st.text, st.a, st.b), k.value);
    EXPECT_EQ(refhost::stmt_field(st.text, st.c, st.d), k.index);
    EXPECT_FALSE(st.unclosed);
  }
  // With no ")" the field ends before the "=", trailing blank excluded: MFRAC is columns 14 to 18,
  // and the value is still found at 22.
  const refhost::Statement open = refhost::stmt_parse("COMPOSITION (MFRAC = 1");
  EXPECT_TRUE(open.unclosed);
  EXPECT_EQ(open.c, 14);
  EXPECT_EQ(open.d, 18);
  EXPECT_EQ(open.a, 22);
}

TEST(StmtParse, NumbersAsListItems) {
  struct Case {
    const char* s;
    bool ok;
    double v;
  };
  // A "D" exponent counts like "E", so 1.5D3 is 1500, and blanks around the number are allowed.
  // The whole item has to be a decimal number: "1e" and "1.2.3" fail despite a valid start, and
  // "inf" and "0x10" fail although strtod would take them.
  const Case cases[] = {{"1", true, 1.0},      {"-2.5", true, -2.5}, {".5", true, 0.5},    {"5.", true, 5.0},
                        {"1.5D3", true, 1500}, {"1e+2", true, 100},  {" 7 ", true, 7.0},   {"abc", false, 0},
                        {"1.2.3", false, 0},   {"e5", false, 0},     {"1e", false, 0},     {"", false, 0},
                        {"+", false, 0},       {"inf", false, 0},    {"0x10", false, 0},   {".", false, 0}};
  for (const Case& k : cases) {
    double v = -99;
    EXPECT_EQ(refhost::stmt_parse_real(k.s, v), k.ok) << k.s;
    if (k.ok) {
      EXPECT_DOUBLE_EQ(v, k.v) << k.s;
    }
  }
  hint rep = 0;
  double v = 0;
  // An item n*value stands for n copies of the value. A count of zero, a count that is no number
  // and a missing value are each refused.
  ASSERT_TRUE(refhost::stmt_real_item("3*0.25", rep, v));
  EXPECT_EQ(rep, 3);
  EXPECT_DOUBLE_EQ(v, 0.25);
  EXPECT_FALSE(refhost::stmt_real_item("0*1", rep, v));
  EXPECT_FALSE(refhost::stmt_real_item("x*1", rep, v));
  EXPECT_FALSE(refhost::stmt_real_item("2*", rep, v));
}

// Comments, blank lines, a tab, line numbers, the 80-character limit, a
// list read over a continuation line, end of file.
TEST_F(StmtFile, KeywordSequence) {
  // 7 + 80 = 87 characters, seven over the limit, so the value is cut to columns 8 to 80.
  const std::string longline = "LONG = " + std::string(80, 'v');
  open("! header comment\n"
       "REACTOR CLASS = PFR   ! trailing comment\n"
       "\n"
       "\tFLOW rate (kmol/h) = 25\r\n"
       "   ! only a comment\n" +
       longline + "\n" +
       "COMPONENTS = H2, n2,\n"
       "   NH3\n"
       "LAST = x");
  hint line = 0, nerr = 0;

  Kw k = keyword(&line, &nerr);
  EXPECT_EQ(k.eof, 0);
  // line counts physical lines, including skipped comments and blank lines, so the first statement
  // is reported at 2.
  EXPECT_EQ(line, 2);
  EXPECT_EQ(k.word(0) + k.word(1) + k.word(2), "REACCLAS    ");
  EXPECT_EQ(k.txt(), "REACTOR CLASS = PFR");
  EXPECT_EQ(std::string(k.text + k.len, 80 - k.len), std::string(80 - 19, ' '));
  EXPECT_EQ(k.value(), "PFR");
  // h2 is the column of the "=".
  EXPECT_EQ(k.h2, 15);

  k = keyword(&line, &nerr);
  EXPECT_EQ(line, 4);
  EXPECT_EQ(k.word(0) + k.word(1), "FLOWRATE");
  EXPECT_EQ(k.c, 13);  // the leading tab is a blank
  EXPECT_EQ(k.d, 18);
  // The line ends in "\r\n"; the carriage return must not become part of the value.
  EXPECT_EQ(k.value(), "25");
  EXPECT_EQ(nerr, 0);

  k = keyword(&line, &nerr);
  EXPECT_EQ(line, 6);
  EXPECT_EQ(k.len, 80);
  EXPECT_EQ(k.txt(), longline.substr(0, 80));
  EXPECT_EQ(k.a, 8);
  EXPECT_EQ(k.b, 80);
  // An overlong line counts as one error, but its statement is still delivered and reading goes
  // on.
  EXPECT_EQ(nerr, 1);
  EXPECT_NE(messages().find("line      6"), std::string::npos) << messages();

  k = keyword(&line, &nerr);
  EXPECT_EQ(line, 7);
  char names[4][32];
  // The '#' fill shows which entries the call wrote: the fourth must still hold it after three
  // names.
  std::memset(names, '#', sizeof names);
  hint count = 0, maxn = 4, ierr = 0;
  const hint unit = kUnit;
  QVM_READNAME(&unit, k.text, &k.len, &line, &k.a, &k.b, &names[0][0], &count, &maxn, &ierr, 80, 32);
  EXPECT_EQ(ierr, 0);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(line, 8);
  EXPECT_EQ(std::string(names[0], 32), "H2" + std::string(30, ' '));
  EXPECT_EQ(std::string(names[1], 3), "n2 ");  // case kept
  EXPECT_EQ(std::string(names[2], 4), "NH3 ");
  EXPECT_EQ(names[3][0], '#');

  k = keyword(&line, &nerr);
  EXPECT_EQ(line, 9);
  EXPECT_EQ(k.word(0), "LAST");
  // The last line has no newline and still arrives as a normal statement; end of file is reported
  // only by the following call, with blank words and line unchanged.
  EXPECT_EQ(k.eof, 0);

  k = keyword(&line, &nerr);
  EXPECT_EQ(k.eof, -1);
  EXPECT_EQ(line, 9);
  EXPECT_EQ(k.len, 0);
  EXPECT_EQ(k.word(0) + k.word(4), "        ");
  EXPECT_EQ(nerr, 1);
}

// More names than the maximum: only the maximum stored, IERR set, the
// rest of the list (over blank and comment lines) still consumed; names
// are cut to the caller's length, empty items are no names.
TEST_F(StmtFile, NameListOverLines) {
  const std::string file =
      "COMP = A, B,\n"
      "\n"
      "  ! comment inside the list\n"
      "  C,, D , A_NAME_LONGER_THAN_EIGHT\n"
      "NEXT = 1\n";
  // The list holds five names, so 3 overflows and 5 fits exactly, which is no error.
  for (hint maxn : {3, 5}) {
    SCOPED_TRACE(maxn);
    refhost::unit_close(kUnit);
    open(file);
    hint line = 0, nerr = 0, count = 0, ierr = 0;
    Kw k = keyword(&line, &nerr);
    char names[6][8];
    std::memset(names, '#', sizeof names);
    const hint unit = kUnit;
    QVM_READNAME(&unit, k.text, &k.len, &line, &k.a, &k.b, &names[0][0], &count, &maxn, &ierr, 80, 8);
    EXPECT_EQ(line, 4);
    EXPECT_EQ(count, std::min<hint>(maxn, 5));
    EXPECT_EQ(ierr, maxn == 3 ? 1 : 0);
    EXPECT_EQ(std::string(names[2], 8), "C       ");
    if (maxn == 3) {
      EXPECT_EQ(names[3][0], '#');
    }
    if (maxn == 5) {
      EXPECT_EQ(std::string(names[3], 8), "D       ");
      EXPECT_EQ(std::string(names[4], 8), "A_NAME_L");
      EXPECT_EQ(names[5][0], '#');
    }
    const Kw next = keyword(&line, &nerr);
    EXPECT_EQ(next.word(0), "NEXT");
    EXPECT_EQ(line, 5);
    // Too many names are reported through ierr alone; QVM_READNAME is not given nerr, whereas
    // QVM_READDBLE adds to it.
    EXPECT_EQ(nerr, 0);
  }
}

TEST_F(StmtFile, RealListOverLines) {
  struct Case {
    hint maxn;
    hint count;
    hint nerr;
  };
  // Blanks separate items as well as commas, and 3*0.5 expands to three values, which makes seven
  // in all. A maximum of 4 stops inside that repeat after 1, 2, 0.5, 0.5 and counts one error.
  const std::string file = "FEED = 1.0, 2D0, 3*0.5,\n   4e-1 5 ! five and six\nNEXT = 1\n";
  const double expect[] = {1.0, 2.0, 0.5, 0.5, 0.5, 0.4, 5.0};
  for (const Case& c : {Case{7, 7, 0}, Case{4, 4, 1}, Case{10, 7, 0}}) {
    SCOPED_TRACE(c.maxn);
    refhost::unit_close(kUnit);
    open(file);
    hint line = 0, nerr = 0, count = -1;
    Kw k = keyword(&line, &nerr);
    // One element more than the largest maximum of 10, so a write just past the limit would show.
    double v[11];
    for (double& x : v) x = -1.0;
    const hint unit = kUnit;
    QVM_READDBLE(&unit, k.text, &k.len, &line, &k.a, &k.b, v, &count, &c.maxn, &nerr, 80);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(nerr, c.nerr);
    EXPECT_EQ(line, 2);
    for (hint i = 0; i < c.count; ++i) EXPECT_DOUBLE_EQ(v[i], expect[i]) << i;
    for (hint i = c.count; i < 11; ++i) EXPECT_EQ(v[i], -1.0) << i;  // nothing past the list or the maximum
    EXPECT_EQ(keyword(&line, &nerr).word(0), "NEXT");
  }
}

TEST_F(StmtFile, RealListWithBadItem) {
  open("FEED = 1, abc, 3\n");
  hint line = 0, nerr = 0, count = 0, maxn = 5;
  Kw k = keyword(&line, &nerr);
  double v[5] = {9, 9, 9, 9, 9};
  const hint unit = kUnit;
  QVM_READDBLE(&unit, k.text, &k.len, &line, &k.a, &k.b, v, &count, &maxn, &nerr, 80);
  EXPECT_EQ(nerr, 1);
  ASSERT_EQ(count, 3);
  // A bad item keeps its place as 0.0, so later values do not shift; the prefilled 9 proves that
  // the zero was stored.
  EXPECT_EQ(v[1], 0.0);
  EXPECT_EQ(v[2], 3.0);
  EXPECT_NE(messages().find("\"abc\""), std::string::npos);
}

TEST_F(StmtFile, UnitInParentheses) {
  struct Case {
    const char* line;
    const char* unit;
    hint nerr;
  };
  // Missing and empty parentheses both give a blank unit without an error. The last unit has 17
  // letters for a 16-character result, so it is cut and counted as one error.
  const Case cases[] = {{"FLOW RATE (  kmol/h  ) = 25", "kmol/h", 0},
                        {"FLOW RATE = 25", "", 0},
                        {"FLOW RATE () = 25", "", 0},
                        {"X (abcdefghijklmnopq) = 1", "abcdefghijklmnop", 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.line);
    const refhost::Statement st = refhost::stmt_parse(k.line);
    char text[80];
    std::memset(text, ' ', 80);
    std::memcpy(text, st.text.data(), st.text.size());
    char unit[16];
    std::memset(unit, '#', 16);
    hint nerr = 0;
    const hint line = 3, one = 1;
    QVM_RDPAREN(text, &line, &st.c, &st.d, unit, &one, &nerr, 80, 16);
    // Pads the expected unit with blanks to exactly 16 characters, so leftover '#' fill would fail
    // the comparison.
    EXPECT_EQ(std::string(unit, 16), (k.unit + std::string(16, ' ')).substr(0, 16));
    EXPECT_EQ(nerr, k.nerr);
  }
}

// A unit that is not open, and an injected fault: end of file with one
// error each.
TEST_F(StmtFile, FailuresEndTheFile) {
  hint line = 0, nerr = 0;
  Kw k = keyword(&line, &nerr);
  EXPECT_EQ(k.eof, -1);
  EXPECT_EQ(nerr, 1);
  open("A = 1\n");
  // The fault hits one call only and consumes no input: the keyword() after it still delivers the
  // first statement of the file. nerr goes from 1 to 2 because the unopened unit was already
  // counted.
  refhost::fail_next("QVM_KEYWORD");
  k = keyword(&line, &nerr);
  EXPECT_EQ(k.eof, -1);
  EXPECT_EQ(nerr, 2);
  k = keyword(&line, &nerr);
  EXPECT_EQ(k.eof, 0);
  EXPECT_EQ(k.word(0), "A   ");
}

}  // namespace
