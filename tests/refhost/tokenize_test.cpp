// The reaction-statement tokenizer: operator cutting on a table of
// statements, and QVM_PARSEEQ / QVM_GETKEYW on a real file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/host.h"
#include "refhost/tokenize.h"
#include "refhost/unittab.h"

namespace fs = std::filesystem;

namespace {

// The operator table of a reaction mechanism block, codes 1..8.
const char kOps[] = "+   ,   *   =>  <=> :   (   )   ";
// The table has fixed 4-character columns, so these lengths tell an operator from its blank
// padding. "<=>" is the fifth column, giving code 5 and length 3.
const hint kOpLens[8] = {1, 1, 1, 2, 3, 1, 1, 1};

// An operator's code is its position in this vector plus one, so the order must stay that of kOps.
// The views point into that static array and remain valid after the return.
std::vector<std::string_view> op_views() {
  std::vector<std::string_view> v;
  for (int k = 0; k < 8; ++k) v.emplace_back(kOps + 4 * k, static_cast<std::size_t>(kOpLens[k]));
  return v;
}

// "tok/code tok/code ..." of a token table.
std::string render(const std::vector<std::string_view>& toks, const std::vector<hint>& codes) {
  std::string s;
  // Codes are read with the token index, so the code vector must be at least as long as the token
  // vector.
  for (std::size_t i = 0; i < toks.size(); ++i) {
    if (i > 0) s += ' ';
    s += "[" + std::string(toks[i]) + "]" + std::to_string(codes[i]);
  }
  return s;
}

// Each token carries the code of the operator that ends it, and the last one carries 0. Adjacent
// operators leave an empty token between them, as in "=> (" giving "[]7". A statement without
// operators is split at blanks into words of code 0.
TEST(Tokenize, CutsAtLongestOperator) {
  struct Case {
    const char* stmt;
    const char* expect;
  };
  const Case cases[] = {
      {"A => B", "[A]4 [B]0"},
      {"A <=> B", "[A]5 [B]0"},  // not "A <" ended by "=>"
      {"A<=>B", "[A]5 [B]0"},
      {"a=>b<=>c", "[a]4 [b]5 [c]0"},
      {"  Ch4  +  2 * h2O  =>  co ", "[Ch4]1 [2]3 [h2O]4 [co]0"},
      {"RX1 : A, B => C : TEMP : HETE", "[RX1]6 [A]2 [B]4 [C]6 [TEMP]6 [HETE]0"},
      {"A + B =>", "[A]1 [B]4 []0"},
      {"X => (A + B) + C : EXTG", "[X]4 []7 [A]1 [B]8 []1 [C]6 [EXTG]0"},
      {"<=>", "[]5 []0"},
      {"END", "[END]0"},
      {"  REACTION   MECHANISM  ", "[REACTION]0 [MECHANISM]0"},
      {"A <= B", "[A]0 [<=]0 [B]0"},  // no operator at all: words
  };
  const auto ops = op_views();
  for (const Case& c : cases) {
    const refhost::TokenTable t = refhost::tokenize(c.stmt, ops, 600);
    EXPECT_EQ(render(t.tokens, t.codes), c.expect) << c.stmt;
    EXPECT_FALSE(t.overflow);
  }
}

// The first statement has four tokens for three places, so C gets -1 instead of the 4 its "=>"
// would give. Exactly three tokens fit without overflow.
TEST(Tokenize, DropsTokensBeyondMaximum) {
  const auto ops = op_views();
  refhost::TokenTable t = refhost::tokenize("A + B + C => D", ops, 3);
  EXPECT_TRUE(t.overflow);
  EXPECT_EQ(render(t.tokens, t.codes), "[A]1 [B]1 [C]-1");  // cut: marked for the caller
  t = refhost::tokenize("A + B => C", ops, 3);
  EXPECT_FALSE(t.overflow);
  t = refhost::tokenize("W1 W2 W3 W4", ops, 2);
  EXPECT_TRUE(t.overflow);
  EXPECT_EQ(render(t.tokens, t.codes), "[W1]0 [W2]-1");
}

class MechFile : public ::testing::Test {
 protected:
  static constexpr hint kUnit = 32;
  fs::path dir;
  hint err_unit = 0;
  // The tokens lie end to end as 40-character fields without terminators. The '#' and -7 fillings
  // differ from the blanks and zeros the tests expect, so untouched entries are noticed.
  std::vector<char> tokens = std::vector<char>(static_cast<std::size_t>(KRX_MAX_TOKENS) * 40, '#');
  std::vector<hint> codes = std::vector<hint>(static_cast<std::size_t>(KRX_MAX_TOKENS), -7);
  hint count = -1;
  // Kept between parse() calls. After each one it holds the number of the last file line consumed.
  hint line = 0;

  void SetUp() override {
    static int seq = 0;
    // The process id separates test programs running at the same time, and the counter separates
    // tests within one process.
    dir = fs::temp_directory_path() / ("kinrx-mech-" + std::to_string(::getpid()) + "-" + std::to_string(++seq));
    fs::create_directories(dir);
    err_unit = refhost::unit_for_purpose("ERR");
    refhost::unit_attach_buffer(err_unit);
  }
  void TearDown() override {
    // The units are reset first, so the test file is let go before its directory is removed.
    refhost::unit_reset_all();
    fs::remove_all(dir);
  }
  void open(const std::string& content) {
    const fs::path p = dir / "case.mch";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the unit opens the file. Binary mode keeps the line ends as written.
    std::ofstream(p, std::ios::binary) << content;
    // A failed ASSERT leaves only this helper, and the calling test continues.
    ASSERT_EQ(refhost::unit_open(kUnit, p.string(), refhost::OpenMode::ReadOld, false), 0);
  }
  void parse() {
    const hint unit = kUnit, nops = 8;
    // The closing 4 and 40 are the widths of one operator column and one token field.
    QVM_PARSEEQ(&unit, &line, &nops, kOps, kOpLens, codes.data(), tokens.data(), &count, 4, 40);
  }
  // Tokens are numbered from 1, so token 2 starts at offset 40.
  std::string tok(hint i) const { return std::string(tokens.data() + (i - 1) * 40, 40); }
  std::string rendered() const {
    std::string s;
    for (hint i = 1; i <= count; ++i) {
      std::string t = tok(i);
      while (!t.empty() && t.back() == ' ') t.pop_back();
      s += (i > 1 ? " [" : "[") + t + "]" + std::to_string(codes[i - 1]);
    }
    return s;
  }
};

TEST_F(MechFile, StatementsOfABlock) {
  const std::string longname(45, 'Q');
  open("! mechanism\n"
       "\n"
       "A + B => C &\n"
       "   ! a comment between continuation lines\n"
       "   + D        ! continued\n"
       "R2 : X <=> Y\n" +
       longname + " => B\n" +
       "END\n");
  struct Step {
    hint line;
    std::string expect;
  };
  const Step steps[] = {
      {5, "[A]1 [B]4 [C]1 [D]0"},
      {6, "[R2]6 [X]5 [Y]0"},
      {7, "[" + longname.substr(0, 40) + "]4 [B]0"},  // cut to 40
      {8, "[END]0"},
  };
  for (const Step& s : steps) {
    parse();
    EXPECT_EQ(line, s.line);
    EXPECT_EQ(rendered(), s.expect);
    // One blank token with code 0 follows the last one.
    EXPECT_EQ(tok(count + 1), std::string(40, ' '));
    EXPECT_EQ(codes[static_cast<std::size_t>(count)], 0);
  }
  // The caller's view of the ending statement: its first two words.
  hint idx = 1;
  char word[40];
  // Each call moves idx on by one, so two calls take it from 1 to 3.
  QVM_GETKEYW(word, 40, tokens.data(), &idx, 40);
  EXPECT_EQ(std::string(word, 4), "END ");
  QVM_GETKEYW(word, 40, tokens.data(), &idx, 40);
  EXPECT_EQ(std::string(word, 40), std::string(40, ' '));  // not a token of an earlier statement
  EXPECT_EQ(idx, 3);

  // At the end of the file the count is zero, the first code is cleared and the line number stays
  // at 8.
  parse();
  EXPECT_EQ(count, 0);
  EXPECT_EQ(codes[0], 0);
  EXPECT_EQ(line, 8);
}

TEST_F(MechFile, EndOfFileInsideContinuationAndMissingUnit) {
  // The statement asks for a continuation but only a blank line follows. What was gathered is
  // still returned, and the next call reports the end.
  open("A => B &\n\n");
  parse();
  EXPECT_EQ(rendered(), "[A]4 [B]0");
  EXPECT_EQ(line, 2);
  parse();
  EXPECT_EQ(count, 0);
  refhost::unit_close(kUnit);
  parse();
  EXPECT_EQ(count, 0);
  EXPECT_NE(refhost::unit_buffer(err_unit).find("not open"), std::string::npos);
}

// A statement of more tokens than the table holds: the table is filled, the
// last token ends the statement, the rest of the statement (its
// continuation lines included) is consumed, and a message is written.
TEST_F(MechFile, MoreTokensThanTheTable) {
  std::string text;
  for (int l = 0; l < 10; ++l) {
    for (int k = 0; k < 80; ++k) text += "S" + std::to_string(l * 80 + k) + " + ";
    text += "&\n";
  }
  text += "Z => P\nEND\n";
  open(text);
  parse();
  ASSERT_EQ(count, KRX_MAX_TOKENS);
  EXPECT_EQ(tok(1).substr(0, 3), "S0 ");
  EXPECT_EQ(tok(KRX_MAX_TOKENS).substr(0, 5), "S599 ");
  EXPECT_EQ(codes[KRX_MAX_TOKENS - 2], 1);
  EXPECT_EQ(codes[KRX_MAX_TOKENS - 1], -1);  // the cut statement is marked
  EXPECT_EQ(line, 11);
  EXPECT_NE(refhost::unit_buffer(err_unit).find("600"), std::string::npos);
  // Reading END here proves that the dropped tokens were consumed and not returned as a new
  // statement.
  parse();
  EXPECT_EQ(rendered(), "[END]0");
}

TEST(GetKeyw, IndexOutsideTheTable) {
  std::vector<char> tokens(static_cast<std::size_t>(KRX_MAX_TOKENS) * 40, 'x');
  char word[8];
  // Valid indices run from 1 to KRX_MAX_TOKENS. Outside them the word is blank, yet the index
  // still advances by one.
  for (hint start : {hint{0}, hint{-3}, KRX_MAX_TOKENS + 1}) {
    hint idx = start;
    QVM_GETKEYW(word, 8, tokens.data(), &idx, 40);
    EXPECT_EQ(std::string(word, 8), "        ");
    EXPECT_EQ(idx, start + 1);
  }
  hint idx = KRX_MAX_TOKENS;
  QVM_GETKEYW(word, 8, tokens.data(), &idx, 40);
  EXPECT_EQ(std::string(word, 8), "xxxxxxxx");
}

}  // namespace
