// The reference host's text and number services.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "host/host.h"
#include "refhost/text.h"

namespace {

// Filling the result with '#' makes any position the routine leaves unwritten show up in the
// comparison. The result length is chosen apart from the input length, so one helper covers both
// blank padding and cutting.
std::string call3(void (*f)(char*, hlen, const char*, hlen), const std::string& in, std::size_t lres) {
  std::string res(lres, '#');
  f(res.data(), res.size(), in.data(), in.size());
  return res;
}

TEST(RefhostText, CaseTrimAndLength) {
  EXPECT_EQ(call3(QVM_UPPER, "Flow rate (kmol/h)", 20), "FLOW RATE (KMOL/H)  ");
  EXPECT_EQ(call3(QVM_LOWER, "REFORMER", 5), "refor");  // cut to the result
  EXPECT_EQ(call3(QVM_LTRIM, "   PFR  ", 6), "PFR   ");
  EXPECT_EQ(call3(QVM_LTRIM, "      ", 3), "   ");
  // The result may be the argument itself.
  std::string same = "  ab";
  // Source and destination overlap here: "ab" is read from positions 2 and 3 while positions 0 and
  // 1 are written, so the shift must not overwrite characters it still has to read.
  QVM_LTRIM(same.data(), same.size(), same.data(), same.size());
  EXPECT_EQ(same, "ab  ");
  QVM_UPPER(same.data(), same.size(), same.data(), same.size());
  EXPECT_EQ(same, "AB  ");

  EXPECT_EQ(QVM_STRLEN("abc   ", 6), 3);
  EXPECT_EQ(QVM_STRLEN("      ", 6), 0);
  EXPECT_EQ(QVM_STRLEN("", 0), 0);
  // Only trailing blanks are left out of the length. Leading and inner ones count, so " a b "
  // gives 4.
  EXPECT_EQ(QVM_STRLEN(" a b ", 5), 4);
  EXPECT_EQ(QVM_STRLEN("42\0       ", 10), 2);  // an integer text ends with a NUL
  // Unlike QVM_STRLEN, this one gives 1 for an all-blank text, so its result cannot be used to
  // detect one.
  EXPECT_EQ(QVM_STRLENB("   ", 3), 1);
  EXPECT_EQ(QVM_STRLENB("  ab  ", 6), 4);

  // True is -1 rather than 1, so callers must compare the result with zero.
  EXPECT_EQ(QVM_ISDIGIT("7", 1), -1);
  EXPECT_EQ(QVM_ISDIGIT("a", 1), 0);
  EXPECT_EQ(QVM_ISDIGIT(".", 1), 0);
  EXPECT_EQ(QVM_ISDIGIT("", 0), 0);
}

TEST(RefhostText, Numbers) {
  // Reading stops at the first character that cannot continue the integer, so "12.7" gives 12 and
  // "7 kmol" gives 7. Text without a leading number gives 0, and a value too large is held at
  // INT64_MAX.
  struct I {
    const char* text;
    hint want;
  } ints[] = {{"42", 42},      {"  -17  ", -17}, {"+3", 3},   {"0010042   ", 10042}, {"", 0},   {"abc", 0},
              {"12.7", 12},    {"7 kmol", 7},    {"-9223372036854775808", INT64_MIN},
              {"99999999999999999999", INT64_MAX}};
  for (const I& c : ints) EXPECT_EQ(QVM_ATOI(c.text, std::strlen(c.text)), c.want) << c.text;
  // The length is given by hand because strlen would stop at the NUL and hide the characters after
  // it.
  EXPECT_EQ(QVM_ATOI("42\0  ", 5), 42);

  // D, E and Q in either case can introduce the exponent, and a bare sign does too: "1.5+3" is
  // 1500. An exponent letter without digits is ignored. "inf" is not read as a number, and "0x10"
  // stops after its first zero.
  struct D {
    const char* text;
    double want;
  } reals[] = {{"25", 25.0},        {"  1.5D3 ", 1500.0}, {"1.0d0", 1.0},    {"-2.5e-3", -0.0025},
               {".5", 0.5},         {"7.", 7.0},          {"1.5+3", 1500.0}, {"3.0E", 3.0},
               {"2.0 kmol/h", 2.0}, {"", 0.0},            {"abc", 0.0},      {"1.5q2", 150.0},
               {"-", 0.0},          {"inf", 0.0},         {"0x10", 0.0}};
  for (const D& c : reals) EXPECT_DOUBLE_EQ(QVM_ATOD(c.text, std::strlen(c.text)), c.want) << c.text;

  double x = 0.5;
  EXPECT_DOUBLE_EQ(QVM_DEXP(&x), std::exp(0.5));
}

TEST(RefhostText, Centring) {
  // The width is first limited to the result length, then half the spare columns, rounded down, go
  // left. For "ab" in 5 there are 3 spare: 1 left, 2 right. For "ab" in 20 with a 6-character
  // result, the width becomes 6, with 2 on each side.
  struct C {
    const char* text;
    hint width;
    std::size_t lres;
    const char* want;
  } cases[] = {
      {"ab", 6, 10, "  ab      "},      // two spare columns each side
      {"ab", 5, 8, " ab     "},         // the odd spare column goes right
      {"  ab  ", 6, 6, "  ab  "},       // text trimmed before centring
      {"abcdef", 4, 8, "abcd    "},     // cut to the width
      {"ab", 20, 6, "  ab  "},          // the width is at most the result
      {"ab", 0, 4, "    "},
      {"", 6, 6, "      "},
  };
  for (const C& c : cases) {
    std::string res(c.lres, '#');
    QVM_STRCENT(res.data(), c.text, &c.width, res.size(), std::strlen(c.text));
    EXPECT_EQ(res, c.want) << c.text << " in " << c.width;
  }
  // What QVM_STRLENB gives for a centred line is where its text ends.
  std::string line(80, '#');
  hint w = 80;
  QVM_STRCENT(line.data(), "[ H2O ]", &w, line.size(), 7);
  // The 7-character text leaves 73 spare columns in 80, of which 36 go left, so the text ends at
  // 43.
  EXPECT_EQ(QVM_STRLENB(line.data(), line.size()), 36 + 7);
}

TEST(RefhostText, ExtractSplitsSpecification) {
  // The directory keeps its final separator, and only the last dot of the name starts the
  // extension, so "c.d.e" gives "c.d". A part that does not fit its field is cut and adds one
  // error.
  struct E {
    const char* spec;
    std::size_t ldir, lname;
    const char* dir;
    const char* name;
    hint errs;
  } cases[] = {
      {"/data/mech/STEAM.MCH", 16, 8, "/data/mech/     ", "STEAM   ", 0},
      {"STEAM.MCH", 4, 8, "    ", "STEAM   ", 0},
      {"  sub/ab", 6, 4, "sub/  ", "ab  ", 0},
      {"a.b/c.d.e", 6, 4, "a.b/  ", "c.d ", 0},
      {"/very/long/directory/x.mch", 8, 4, "/very/lo", "x   ", 1},
      {"/d/averylongname.mch", 4, 5, "/d/ ", "avery", 1},
  };
  for (const E& c : cases) {
    // The trailing blanks are counted in spec.size(), so the routine has to drop them itself.
    std::string spec = std::string(c.spec) + "   ";
    std::string dir(c.ldir, '#'), name(c.lname, '#');
    hint nerr = 2;  // the error word is added to, never cleared
    QVM_EXTRACT(spec.data(), dir.data(), name.data(), &nerr, spec.size(), dir.size(), name.size());
    EXPECT_EQ(dir, c.dir) << c.spec;
    EXPECT_EQ(name, c.name) << c.spec;
    EXPECT_EQ(nerr, 2 + c.errs) << c.spec;
  }
}

// A backslash separates directories in a Windows host's paths and is a
// character of a name elsewhere; the forward slash separates on both.
TEST(RefhostText, ExtractTakesTheBackslashAsASeparatorOnlyInWindowsPaths) {
  // A dot that begins the name is not an extension, hence ".HIDDEN" stays whole. Without Windows
  // rules "a.b\c" is a single name whose extension is "b\c", which leaves "a".
  struct E {
    const char* spec;
    bool windows;
    const char* dir;
    const char* name;
  } cases[] = {
      {"examples\\fluidized-bed\\BED.MCH", true, "examples\\fluidized-bed\\", "BED"},
      {"examples\\fluidized-bed\\BED.MCH", false, "", "examples\\fluidized-bed\\BED"},
      {"C:\\data/mech\\STEAM.MCH", true, "C:\\data/mech\\", "STEAM"},
      {"C:\\data/mech\\STEAM.MCH", false, "C:\\data/", "mech\\STEAM"},
      {"sub\\.HIDDEN", true, "sub\\", ".HIDDEN"},
      {"a.b\\c", false, "", "a"},
      {"/data/STEAM.MCH", true, "/data/", "STEAM"},
  };
  for (const E& c : cases) {
    std::string dir(30, '#'), name(30, '#');
    std::int64_t nerr = 0;
    // Passing the rule as an argument lets both variants run on either platform, which QVM_EXTRACT
    // alone could not do.
    refhost::extract_path(c.spec, dir.data(), name.data(), &nerr, std::strlen(c.spec), dir.size(), name.size(),
                          c.windows);
    EXPECT_EQ(dir, std::string(c.dir) + std::string(30 - std::strlen(c.dir), ' ')) << c.spec << " " << c.windows;
    EXPECT_EQ(name, std::string(c.name) + std::string(30 - std::strlen(c.name), ' ')) << c.spec << " " << c.windows;
    EXPECT_EQ(nerr, 0) << c.spec;
    // path_leaf gives the offset where the name begins, which equals the length of the directory
    // part with its separator.
    EXPECT_EQ(refhost::path_leaf(c.spec, c.windows), std::strlen(c.dir)) << c.spec << " " << c.windows;
  }
  // QVM_EXTRACT follows the platform's rule.
  const std::string spec = "sub\\MECH.MCH";
  std::string dir(8, '#'), name(12, '#');
  hint nerr = 0;
  QVM_EXTRACT(spec.data(), dir.data(), name.data(), &nerr, spec.size(), dir.size(), name.size());
  EXPECT_EQ(dir, refhost::kBackslashPaths ? "sub\\    " : "        ");
  EXPECT_EQ(name, refhost::kBackslashPaths ? "MECH        " : "sub\\MECH    ");
}

}  // namespace
