// The formatter against gfortran: a Fortran program writes the same items
// under the same descriptors, and every line must agree character for
// character.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/fmt.h"

using namespace kinrx;

namespace {

const double kInf = std::numeric_limits<double>::infinity();

// These cover the edges of rounding and of field width: ties such as 0.125 at two decimals, signed
// zeros, carries into a new digit (9.99996 under f(x, 10, 3) becomes 10.000), three-digit
// exponents, subnormals, infinities and NaN.
const std::vector<double> kReals = {
    0.5,      -0.5,       0.0,       -0.0,     0.125,   0.375,   2.675,    -0.001,  0.05,     0.15,
    0.25,     0.1,        0.01,      1.0 / 3,  -2.0 / 3, 9.99996, 0.09996,  0.0999,  0.9999996, 1.0,
    123.456,  -123.456,   1234.5678, 99999.5,  999.6,   1e5,     -1e5,     1e-5,    12345678.9, 1e16,
    1e17,     9.99999999999999999e16, 1e20, 1e100, -1e-200, 9.99996e99, 1e300,  5e-324,  -1.5e-310, 3.3,
    kInf,     -kInf,      std::nan(""),
};

// The digit counts straddle the widths used in int_lines: 1234567 has seven digits, one more than
// i(n, 6) can hold.
const std::vector<fint> kInts = {
    0, 5, -5, 7, -7, 9, -9, 99, 100, -99, -100, 999, 1000, -1000, 9999, 123456, -12345, 1234567,
    std::numeric_limits<fint>::max(), std::numeric_limits<fint>::min(),
};

// The lines the Fortran program writes for one real.
void real_lines(double x, std::vector<std::string>& out) {
  // Each real yields five lines, and the reference program must write the same five, in this
  // order, for every R record.
  FLine l;
  // The narrow fields force the hard cases: in F3.2 the value 0.5 fits only as .50, without its
  // leading zero, and -0.5 overflows to asterisks.
  l.f(x, 10, 3).a("|").f(x, 5, 2).a("|").f(x, 4, 2).a("|").f(x, 3, 2).a("|").f(x, 6, 0).a("|").f(x, 2, 0)
      .a("|").f(x, 8, 5).a("|").f(x, 0, 3);
  out.emplace_back(l.view());
  l.clear();
  l.e(x, 12, 4).a("|").e(x, 10, 4).a("|").e(x, 9, 4).a("|").e(x, 15, 7).a("|").pe(x, 12, 4).a("|")
      .pe(x, 10, 3).a("|").pe(x, 15, 7);
  out.emplace_back(l.view());
  l.clear();
  l.g(x, 12, 4).a("|").g(x, 10, 3).a("|").g(x, 8, 3);
  out.emplace_back(l.view());
  l.clear();
  l.ld(x);
  out.emplace_back(l.view());
  l.clear();
  // Numbers stand between texts here because the blanks between items can depend on the kind of
  // the neighbour.
  l.ld("x =").ld(x).ld(" n").ld(x);
  out.emplace_back(l.view());
}

void int_lines(fint n, std::vector<std::string>& out) {
  FLine l;
  l.i(n, 6).a("|").i(n, 3).a("|").i(n, 1).a("|").iw0(n, 6, 4).a("|").iw0(n, 3, 0).a("|").i(n, 20).a("|").i(n, 0);
  out.emplace_back(l.view());
  l.clear();
  l.ld(n);
  out.emplace_back(l.view());
  l.clear();
  l.ld("n=").ld(n).ld("a").ld("b").ld(n);
  out.emplace_back(l.view());
}

void layout_lines(std::vector<std::string>& out) {
  FLine l;
  // Moving back overwrites and moving ahead fills with blanks, which gives "aQXYef   end".
  l.a("abcdef").t(3).a("XY").t(10).a("end").t(2).a("Q");
  out.emplace_back(l.view());
  l.clear();
  l.a("ab").x(3).a("c").x(2);
  out.emplace_back(l.view());
  l.clear();
  l.t(5).i(7, 3).t(1).a("z");
  out.emplace_back(l.view());
  l.clear();
  l.aw("ab", 6).a("|").ar("abc", 4).a("|").ar("abc", 8).a("|").ar("abc", 2).a("|");
  out.emplace_back(l.view());
  l.clear();
  // The F field covers columns 3 to 8 and leaves the final 2 of 12 in column 9: "La  3.142
  // -0.250E-02".
  l.a("Label").i(12, 4).t(3).f(3.14159, 6, 2).x(2).e(-2.5e-3, 10, 3);
  out.emplace_back(l.view());
  l.clear();
  l.ld("Interpolating ").ld(fint{3}).ld(" Data Points");
  out.emplace_back(l.view());
  l.clear();
  l.ld("     ").ld(fint{0}).ld(1.5).ld(fint{2});
  out.emplace_back(l.view());
  l.clear();
  l.ld("a").ld("b").ld(1.0).ld(2.0).ld("c");
  out.emplace_back(l.view());
}

std::vector<std::string> run_reference(const std::string& input) {
  // mkdtemp replaces the six X's in place, so the name has to be a writable array.
  char dir[] = "/tmp/kinrx_fmt_XXXXXX";
  if (mkdtemp(dir) == nullptr) return {};
  const std::string in = std::string(dir) + "/in.txt";
  {
    // The inner scope closes the stream, so the input is on disk before the program reads it.
    std::ofstream f(in);
    f << input;
  }
  const std::string cmd = std::string(KINRX_BINARY_DIR) + "/ftn_fmtref < " + in;
  std::vector<std::string> lines;
  // If the directory or the pipe cannot be made, the result is empty and the caller's size
  // assertion fails.
  if (FILE* p = popen(cmd.c_str(), "r")) {
    std::string cur;
    int c;
    while ((c = std::fgetc(p)) != EOF) {
      // A line counts only once its newline arrives; an unfinished last line is dropped.
      if (c == '\n') {
        lines.push_back(cur);
        cur.clear();
      } else {
        cur.push_back(static_cast<char>(c));
      }
    }
    pclose(p);
  }
  std::remove(in.c_str());
  rmdir(dir);
  return lines;
}

}  // namespace

TEST(Fmt, AgreesWithGfortranOnATableOfValues) {
  std::string input;
  std::vector<std::string> expect_from;  // the item each line is about
  std::vector<std::string> ours;
  char num[64];
  for (double x : kReals) {
    // Seventeen significant digits read back as the same double, so both sides format an identical
    // value.
    std::snprintf(num, sizeof num, "%.17g", x);
    input += std::string("R ") + num + "\n";
    real_lines(x, ours);
    // resize labels only the lines just added; earlier labels stay as they are.
    expect_from.resize(ours.size(), std::string("real ") + num);
  }
  for (fint n : kInts) {
    input += "I " + std::to_string(n) + "\n";
    int_lines(n, ours);
    expect_from.resize(ours.size(), "integer " + std::to_string(n));
  }
  input += "L\n";
  layout_lines(ours);
  expect_from.resize(ours.size(), "layout");

  const std::vector<std::string> ref = run_reference(input);
  ASSERT_EQ(ref.size(), ours.size()) << "the reference program did not write the expected lines";
  for (size_t k = 0; k < ref.size(); ++k)
    EXPECT_EQ(ours[k], ref[k]) << expect_from[k] << ", line " << k + 1;
}

TEST(Fmt, NothingIsWrittenPastTheLine) {
  FLine l;
  for (int k = 0; k < 100; ++k) l.a("0123456789");
  EXPECT_EQ(l.size(), FLine::kCap);
  // Three columns remain, so only the start of the ten-character field lands.
  l.t(static_cast<int>(FLine::kCap) - 2).f(1.5, 10, 3);
  EXPECT_EQ(l.size(), FLine::kCap);
  EXPECT_EQ(l.view().substr(FLine::kCap - 3), "   ");  // the first three columns of "     1.500"
  l.t(100000).a("x").x(1 << 30).i(5, 3);
  EXPECT_EQ(l.size(), FLine::kCap);
  // Fields wider than the line are cut, not overrun.
  FLine w;
  w.t(500).f(-2.5, 400, 2).aw("abc", 1 << 20).i(1, 1 << 20);
  EXPECT_EQ(w.size(), FLine::kCap);
  char small[4];
  // The eight-column field "  123.25" is cut to the buffer's four characters, while the next value
  // cannot fit three columns and becomes asterisks.
  EXPECT_EQ(fmt_f(small, sizeof small, 123.25, 8, 2), "  12");
  EXPECT_EQ(fmt_e(small, sizeof small, 123.25, 3, 2, 0), "***");
}
