// The reference host's unit table, file services and the library's own I/O
// on host units (lines, list-directed reads, unformatted records).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/hostio.h"
#include "refhost/faults.h"
#include "refhost/files.h"
#include "refhost/unittab.h"

namespace fs = std::filesystem;
using namespace refhost;

namespace {

// Every test gets a freshly reset unit table and a directory of its own, so fixed unit numbers and
// file names can recur from test to test. The fault guard is a member and therefore lives until
// the fixture is destroyed, after TearDown has run.
struct IoTest : ::testing::Test {
  fs::path dir;
  FaultGuard faults;
  void SetUp() override {
    unit_reset_all();
    // mkdtemp overwrites the six X's in place, so it needs this writable string; afterwards tmpl
    // holds the name of the created directory.
    std::string tmpl = (fs::temp_directory_path() / "kinrx_io_XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
  }
  void TearDown() override {
    // Some tests leave units open, such as the one on /dev/full, and rely on this reset to end
    // them. It comes before the directory with their files is removed.
    unit_reset_all();
    fs::remove_all(dir);
  }
  // The closing separator lets tests build an expected path by plain concatenation, as in d() +
  // "plant.kin".
  std::string d() const { return dir.string() + "/"; }
  void touch(const std::string& leaf, const std::string& text = "x\n") { std::ofstream(dir / leaf) << text; }
  // Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
  // string, just as an empty file does.
  static std::string slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
};

// Calls QVM_OPEN the way Fortran does: the unit and the error word go by address, and the text
// lengths follow at the end in the order of the texts. The lengths include the padding, so "plant"
// arrives as ten characters and the host has to drop the blanks.
hint qopen(hint unit, const std::string& dir, const std::string& name, const std::string& ext,
           const std::string& spec) {
  // Fields padded with blanks as the library passes them.
  std::string fd = dir + std::string(8, ' '), fn = name + std::string(5, ' ');
  hint ierr = 0;
  QVM_OPEN(&unit, fd.data(), fn.data(), ext.data(), spec.data(), &ierr, fd.size(), fn.size(), ext.size(),
           spec.size());
  return ierr;
}

hint qclose(hint unit, const std::string& status) {
  hint ierr = 0;
  QVM_CLOSE(&unit, status.data(), &ierr, status.size());
  return ierr;
}

// ---- unit table ---------------------------------------------------------

TEST_F(IoTest, BufferLinesAndBytes) {
  // One text covers four line shapes: a CR LF end loses its CR, an empty line counts as a line,
  // and the last line is delivered although no newline ends it. Running out of lines is not a read
  // error.
  unit_attach_buffer(40, "first\r\nsecond\n\nlast");
  std::string line;
  std::vector<std::string> got;
  while (unit_read_line(40, line)) got.push_back(line);
  EXPECT_EQ(got, (std::vector<std::string>{"first", "second", "", "last"}));
  EXPECT_FALSE(unit_read_error(40));

  EXPECT_TRUE(unit_write_line(40, "out 1"));
  EXPECT_TRUE(unit_write_bytes(40, "\x01\x00", 2));
  // The buffer shows what was written and not the input attached above. The length is given
  // because of the zero byte: six bytes for the line with its newline plus two raw ones make 8.
  EXPECT_EQ(unit_buffer(40), std::string("out 1\n\x01\x00", 8));
  // Closing a buffer keeps what was written for inspection.
  EXPECT_EQ(unit_close(40), 0);
  EXPECT_FALSE(unit_is_open(40));
  EXPECT_EQ(unit_buffer(40), std::string("out 1\n\x01\x00", 8));
  EXPECT_FALSE(unit_write_line(40, "after close"));
}

TEST_F(IoTest, UnitTableModesAndRefusals) {
  std::string p = d() + "a.txt";
  EXPECT_NE(unit_open(20, p, OpenMode::ReadOld, false), 0);  // does not exist
  ASSERT_EQ(unit_open(20, p, OpenMode::WriteNew, false), 0);
  // The refused open must leave the unit on its first file, since the two lines written next are
  // looked for there.
  EXPECT_NE(unit_open(20, p, OpenMode::WriteUnknown, false), 0);  // unit already open
  EXPECT_TRUE(unit_write_line(20, "alpha"));
  EXPECT_TRUE(unit_write_line(20, "beta"));
  EXPECT_EQ(unit_path(20), p);
  EXPECT_EQ(unit_close(20), 0);
  EXPECT_NE(unit_close(20), 0);  // not open any more
  EXPECT_EQ(slurp(p), "alpha\nbeta\n");

  EXPECT_NE(unit_open(21, p, OpenMode::WriteNew, false), 0);  // exists
  ASSERT_EQ(unit_open(21, p, OpenMode::ReadOld, false), 0);
  // The refused write must not move the read position: the next read still returns "alpha".
  EXPECT_FALSE(unit_write_line(21, "read only"));
  std::string line;
  ASSERT_TRUE(unit_read_line(21, line));
  EXPECT_EQ(line, "alpha");
  ASSERT_TRUE(unit_read_line(21, line));
  EXPECT_FALSE(unit_read_line(21, line));
  EXPECT_FALSE(unit_read_error(21));
  // The second argument asks for the file to be deleted on close; it works on a unit opened for
  // reading too.
  EXPECT_EQ(unit_close(21, true), 0);
  EXPECT_FALSE(fs::exists(p));

  // unit_read_line returns false both at the end of the text and for a unit that was never opened.
  // unit_read_error tells the two apart: false for the first, true for the second.
  EXPECT_FALSE(unit_read_line(22, line));
  EXPECT_TRUE(unit_read_error(22));  // never opened
  EXPECT_FALSE(unit_write_line(22, "nowhere"));
}

TEST_F(IoTest, PurposeUnitsAreDistinct) {
  auto q = [](const char* s) { return QVM_INT(s, std::strlen(s)); };
  // A set drops duplicates, so a size of five proves that no two purposes share a unit.
  std::set<hint> all{q("CFG"), q("LUN1"), q("RPT"), q("STD"), q("ERR")};
  EXPECT_EQ(all.size(), 5u);
  EXPECT_EQ(q("STD "), q("STD"));
  EXPECT_EQ(q("ERR "), q("ERR"));
  EXPECT_EQ(q("XYZ"), -1);
  hint rpt = q("RPT");
  // An override lasts until the table is reset, which is why the original number is saved first
  // and compared after unit_reset_all.
  set_purpose_unit("RPT", 77);
  EXPECT_EQ(q("RPT"), 77);
  unit_reset_all();
  EXPECT_EQ(q("RPT"), rpt);
}

// ---- QVM_OPEN / QVM_CLOSE ------------------------------------------------

TEST_F(IoTest, OpenStatusRules) {
  // The steps build on each other: each open depends on whether plant.kin exists at that point and
  // on unit 30 being free. A failed open has to leave the unit closed, or the next open on 30
  // would be refused for the wrong reason.
  const std::string old_ro = "STATUS=OLD, READONLY", nw = "STATUS=NEW", unk = "STATUS=UNKNOWN";
  EXPECT_NE(qopen(30, d(), "plant", "cfg", old_ro), 0);  // missing
  EXPECT_FALSE(unit_is_open(30));

  ASSERT_EQ(qopen(30, d(), "plant", "kin", nw), 0);
  EXPECT_EQ(unit_path(30), d() + "plant.kin");
  // The unit is open: a second open is refused and the first file stays.
  EXPECT_NE(qopen(30, d(), "other", "kin", nw), 0);
  EXPECT_EQ(unit_path(30), d() + "plant.kin");
  EXPECT_FALSE(fs::exists(dir / "other.kin"));
  hint u = 30, ierr = 0;
  KRXIO_WRITE(&u, "line one", &ierr, 8);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(qclose(30, "STATUS=KEEP"), 0);
  EXPECT_EQ(slurp(dir / "plant.kin"), "line one\n");

  EXPECT_NE(qopen(30, d(), "plant", "kin", nw), 0);  // exists now
  EXPECT_FALSE(unit_is_open(30));

  ASSERT_EQ(qopen(30, d(), "plant", "kin", unk), 0);  // replaces
  EXPECT_EQ(qclose(30, "STATUS=KEEP"), 0);
  // An empty result here could also mean a missing file; the STATUS=OLD open that follows succeeds
  // only if the file exists.
  EXPECT_EQ(slurp(dir / "plant.kin"), "");

  ASSERT_EQ(qopen(30, d(), "plant", "kin", old_ro), 0);
  KRXIO_WRITE(&u, "no", &ierr, 2);
  EXPECT_NE(ierr, 0);  // read only
  EXPECT_EQ(qclose(30, "STATUS=DELETE"), 0);
  EXPECT_FALSE(fs::exists(dir / "plant.kin"));

  EXPECT_NE(qclose(30, "STATUS=KEEP"), 0);                       // not open
  EXPECT_NE(qopen(31, d(), "plant", "kin", "STATUS=SOMETIMES"), 0);  // unknown specifier
  EXPECT_NE(qopen(31, d(), "    ", "kin", unk), 0);                  // blank name
}

TEST_F(IoTest, OpenMatchesNameIgnoringCase) {
  // The directory holds two names that differ only in case, so this test needs a file system that
  // tells them apart.
  touch("Reformer.CFG", "REACTOR CLASS = PFR\n");
  touch("exact.cfg", "exact\n");
  touch("EXACT.cfg", "upper\n");
  ASSERT_EQ(qopen(11, d(), "REFORMER", "cfg", "STATUS=OLD, READONLY"), 0);
  // The unit reports the name as spelled on disk, not as it was asked for.
  EXPECT_EQ(unit_path(11), d() + "Reformer.CFG");
  std::string line;
  ASSERT_TRUE(unit_read_line(11, line));
  EXPECT_EQ(line, "REACTOR CLASS = PFR");
  EXPECT_EQ(qclose(11, "STATUS=KEEP"), 0);
  // The exact name wins over a case match.
  ASSERT_EQ(qopen(11, d(), "exact", "cfg", "STATUS=OLD, READONLY"), 0);
  ASSERT_TRUE(unit_read_line(11, line));
  EXPECT_EQ(line, "exact");
  EXPECT_EQ(qclose(11, "STATUS=KEEP"), 0);
  // A directory given without its separator still names the directory.
  ASSERT_EQ(qopen(11, dir.string(), "reformer", "cfg", "STATUS=OLD, READONLY"), 0);
  EXPECT_EQ(unit_path(11), d() + "Reformer.CFG");
  EXPECT_EQ(qclose(11, "STATUS=KEEP"), 0);
  // NEW counts a file that differs only in case as existing.
  EXPECT_NE(qopen(12, d(), "reformer", "cfg", "STATUS=NEW"), 0);
}

TEST_F(IoTest, InjectedOpenAndCloseFailures) {
  // An armed fault hits one call and is then used up, so the same open goes through on the second
  // try.
  fail_next("QVM_OPEN");
  EXPECT_NE(qopen(30, d(), "f", "kin", "STATUS=UNKNOWN"), 0);
  EXPECT_FALSE(unit_is_open(30));
  ASSERT_EQ(qopen(30, d(), "f", "kin", "STATUS=UNKNOWN"), 0);  // only the next one failed
  fail_next("QVM_CLOSE");
  EXPECT_NE(qclose(30, "STATUS=KEEP"), 0);
  EXPECT_FALSE(unit_is_open(30));  // a failed close leaves no unit behind
  EXPECT_EQ(injected_count("QVM_CLOSE"), 1);
}

// Returning at all is part of the check, because a pause that waited for input would hang the test
// here.
TEST_F(IoTest, PauseNeverBlocks) {
  reset_pause_count();
  QVM_PAUSE();
  QVM_PAUSE();
  EXPECT_EQ(pause_count(), 2);
}

// ---- lines ---------------------------------------------------------------

TEST_F(IoTest, WriteLineAndFailures) {
  // Starting from 5 shows that KRXIO_WRITE sets the error word to 0 on success and does not add to
  // it.
  hint u = 41, ierr = 5;
  unit_attach_buffer(u);
  // Leading and trailing blanks belong to the line: all seven characters reach the buffer,
  // followed by one newline.
  KRXIO_WRITE(&u, " Text  ", &ierr, 7);
  EXPECT_EQ(ierr, 0);
  fail_next("KRXIO_WRITE");
  KRXIO_WRITE(&u, "lost", &ierr, 4);
  EXPECT_NE(ierr, 0);
  EXPECT_EQ(unit_buffer(u), " Text  \n");
  hint nowhere = 99;
  KRXIO_WRITE(&nowhere, "x", &ierr, 1);
  EXPECT_NE(ierr, 0);
  hint full = 42;
  // On Linux this device can be opened, but each write to it fails for lack of space. Buffered
  // output would notice that only at a flush, so the error has to be brought out before
  // KRXIO_WRITE returns.
  ASSERT_EQ(unit_open(full, "/dev/full", OpenMode::ReadWrite, false), 0);
  ierr = 0;
  KRXIO_WRITE(&full, "no room on the device", &ierr, 21);
  EXPECT_NE(ierr, 0);
}

// ---- list-directed reads -------------------------------------------------

struct ListCase {
  const char* input;
  // Items requested. When a read fails, this is larger than the number of values in want.
  int n;
  std::vector<double> want;  // values read (or the ones read before the failure)
  // Input lines consumed, counting blank and comment lines: "! comment only", an empty line, "1,
  // 2," and "  3" make 4.
  hint lines;
  hint ierr;  // 0, -1 or 1 for "some positive code"
};

// Each case attaches its text to the same unit, reads n reals and compares the error class, the
// lines consumed and the values that came before a failure.
TEST_F(IoTest, ListDirectedReals) {
  // The table fixes the accepted number forms and separators. An exponent may lack its letter, so
  // "1.5+3" is 1500, and "3*2.5" stands for three items. A "!" ends the line, so "1 2 ! three
  // four" supplies two items and the third comes from the next line.
  const ListCase cases[] = {
      {"1.0 2.5 -3\n", 3, {1.0, 2.5, -3.0}, 1, 0},
      {"1.0,2.5 , -3\n", 3, {1.0, 2.5, -3.0}, 1, 0},
      {"1.0d0 1.5D3 1.5e3 2.5E-2 .5 -.25d+1 7.\n", 7, {1.0, 1500.0, 1500.0, 0.025, 0.5, -2.5, 7.0}, 1, 0},
      {"1.5+3 2.0-1\n", 2, {1500.0, 0.2}, 1, 0},
      {"3*2.5 1\n", 4, {2.5, 2.5, 2.5, 1.0}, 1, 0},
      {"1 2 ! three four\n3\n", 3, {1.0, 2.0, 3.0}, 2, 0},
      {"! comment only\n\n1, 2,\n  3\n", 3, {1.0, 2.0, 3.0}, 4, 0},
      {"1 2 3 4 5\n6\n", 3, {1.0, 2.0, 3.0}, 1, 0},  // rest of the line skipped
      {"\t1\t2\n", 2, {1.0, 2.0}, 1, 0},
      {"2*1 5*9\n", 3, {1.0, 1.0, 9.0}, 1, 0},  // a repeat beyond the list ends it
      {"1 2\n", 3, {1.0, 2.0}, 1, -1},          // end of file
      {"", 1, {}, 0, -1},
      {"1 abc 3\n", 3, {1.0}, 1, 1},
      {"1,,3\n", 3, {1.0}, 1, 1},  // empty item
      {",1\n", 1, {}, 1, 1},
      {"1,\n,2\n", 2, {1.0}, 2, 1},
      {"2*\n", 2, {}, 1, 1},
      {"0*1 2\n", 2, {}, 1, 1},
      {"1e999\n", 1, {}, 1, 1},
      {"nan\n", 1, {}, 1, 1},
      {"1.5kmol\n", 1, {}, 1, 1},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.input);
    // The start value -7 is none of the expected results (0, -1 or positive), so an output that
    // the call forgets to set is noticed.
    hint u = 50, n = c.n, lines = -7, ierr = -7;
    unit_attach_buffer(u, c.input);
    // One slot more than requested serves as a sentinel. For "2*1 5*9" with n = 3 the items are 1,
    // 1 and 9; the four unused repeats must not reach v[3], which stays -999.
    std::vector<double> v(static_cast<std::size_t>(c.n) + 1, -999.0);
    KRXIO_READD(&u, &n, v.data(), &lines, &ierr);
    if (c.ierr > 0) {
      EXPECT_GT(ierr, 0);
    } else {
      EXPECT_EQ(ierr, c.ierr);
    }
    EXPECT_EQ(lines, c.lines);
    for (std::size_t k = 0; k < c.want.size(); ++k) EXPECT_DOUBLE_EQ(v[k], c.want[k]) << "item " << k;
    EXPECT_EQ(v[static_cast<std::size_t>(c.n)], -999.0);  // nothing past the n items
  }
}

TEST_F(IoTest, ListDirectedIntegersAndContinuation) {
  hint u = 51, lines = 0, ierr = 0;
  unit_attach_buffer(u, "  10 -20 +30\n 4*7 ! four sevens\n9223372036854775807\n1.0\n99999999999999999999\n");
  std::vector<hint> v(8, 0);
  // Seven items span two lines: three plain numbers and then "4*7". The eighth element of v is not
  // requested and must stay 0.
  hint n = 7;
  KRXIO_READI(&u, &n, v.data(), &lines, &ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(lines, 2);
  EXPECT_EQ(v, (std::vector<hint>{10, -20, 30, 7, 7, 7, 7, 0}));
  // The next read starts on the next line.
  n = 1;
  KRXIO_READI(&u, &n, v.data(), &lines, &ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(v[0], INT64_MAX);
  // A refused item still uses up its line. This read fails on "1.0", the next one fails on the
  // number with twenty digits, and the one after that finds the end of the text with no line
  // consumed.
  KRXIO_READI(&u, &n, v.data(), &lines, &ierr);
  EXPECT_GT(ierr, 0);  // a real is not an integer
  KRXIO_READI(&u, &n, v.data(), &lines, &ierr);
  EXPECT_GT(ierr, 0);  // too large
  KRXIO_READI(&u, &n, v.data(), &lines, &ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(lines, 0);
  hint closed = 52;
  KRXIO_READI(&closed, &n, v.data(), &lines, &ierr);
  EXPECT_GT(ierr, 0);  // a unit that is not open is an error, not an end of file
}

// ---- unformatted records ---------------------------------------------------

std::string record(const std::string& payload) {
  // A record is its payload between two equal lengths of four bytes, lowest byte first. Eight
  // bytes of payload give 08 00 00 00, the payload and 08 00 00 00 again, 16 bytes in all.
  auto le = [](std::uint32_t v) {
    std::string s(4, '\0');
    for (int k = 0; k < 4; ++k) s[static_cast<std::size_t>(k)] = static_cast<char>((v >> (8 * k)) & 0xff);
    return s;
  };
  auto n = static_cast<std::uint32_t>(payload.size());
  return le(n) + payload + le(n);
}

// Runs a companion Fortran program through the shell and returns what it printed, error output
// included. The quotes keep paths with blanks whole. The status is the raw result of std::system,
// which the callers compare with 0 only.
std::string run_fortran(const std::string& prog, const std::string& arg, const fs::path& out, int* status) {
  std::string cmd = std::string(KINRX_BINARY_DIR) + "/ftn_" + prog + " '" + arg + "' > '" + out.string() + "' 2>&1";
  *status = std::system(cmd.c_str());
  std::ifstream f(out);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST_F(IoTest, RecordsWrittenHereReadByFortran) {
  hint u = 60, ierr = 0;
  ASSERT_EQ(qopen(u, d(), "net", "ksd", "STATUS=UNKNOWN, ACCESS=SEQUENTIAL, FORM=UNFORMATTED"), 0);
  EXPECT_TRUE(unit_is_unformatted(u));
  auto put = [&](const void* p, hint nb) {
    KRXIO_UWRITE(&u, p, &nb, &ierr);
    EXPECT_EQ(ierr, 0);
  };
  std::int64_t n = 3;
  put(&n, 8);
  // All three values are exact in binary, and 0x1p-15 is 3.0517578125E-005, so the printed text
  // can be compared character by character.
  double a[3] = {1.5, -2.25, 0x1p-15};
  put(a, sizeof a);
  // Twelve characters and an eight-byte integer are packed by hand, because a struct would
  // normally pad the text to 16 bytes and the record would no longer be 20 long.
  char rec3[20];
  std::memcpy(rec3, "REFORMER    ", 12);
  std::int64_t k = -42;
  std::memcpy(rec3 + 12, &k, 8);
  put(rec3, 20);
  put(nullptr, 0);  // an empty record
  put(a, 8);
  // The file has to be closed before the Fortran program reads it, so that all records are on
  // disk.
  EXPECT_EQ(qclose(u, "STATUS=KEEP"), 0);

  int st = 0;
  std::string out = run_fortran("ureadchk", (dir / "net.ksd").string(), dir / "out.txt", &st);
  EXPECT_EQ(st, 0) << out;
  EXPECT_EQ(out,
            "N 3\n"
            "A  1.5000000000000000E+000\n"
            "A -2.2500000000000000E+000\n"
            "A  3.0517578125000000E-005\n"
            "S REFORMER     -42\n"
            "R 2\n"
            "END\n");
}

TEST_F(IoTest, RecordsWrittenByFortranReadHere) {
  int st = 0;
  fs::path f = dir / "ftn.ksd";
  std::string out = run_fortran("uwritechk", f.string(), dir / "out.txt", &st);
  ASSERT_EQ(st, 0) << out;
  hint u = 61;
  // The upper-case name and extension must find ftn.ksd on disk.
  ASSERT_EQ(qopen(u, d(), "FTN", "KSD", "STATUS=OLD, ACCESS=SEQUENTIAL, FORM=UNFORMATTED"), 0);
  unsigned char buf[8000];
  hint cap = sizeof buf, nb = 0, ierr = 0;
  KRXIO_UREAD(&u, buf, &cap, &nb, &ierr);
  ASSERT_EQ(ierr, 0);
  std::int64_t n;
  ASSERT_EQ(nb, 8);
  // The bytes are copied out because buf has no alignment suited to an integer or a double.
  std::memcpy(&n, buf, 8);
  EXPECT_EQ(n, 3);
  KRXIO_UREAD(&u, buf, &cap, &nb, &ierr);
  ASSERT_EQ(ierr, 0);
  ASSERT_EQ(nb, 24);
  double a[3];
  std::memcpy(a, buf, 24);
  EXPECT_EQ(a[0], 1.5);
  EXPECT_EQ(a[1], -2.25);
  EXPECT_EQ(a[2], 1.0e300);
  KRXIO_UREAD(&u, buf, &cap, &nb, &ierr);
  ASSERT_EQ(ierr, 0);
  ASSERT_EQ(nb, 20);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 12), "ABCDEFGHIJKL");
  std::memcpy(&n, buf + 12, 8);
  EXPECT_EQ(n, 42);
  KRXIO_UREAD(&u, buf, &cap, &nb, &ierr);
  // An empty record is a success with length 0; the end of the file is reported as -1 instead.
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nb, 0);
  // A record longer than the capacity: an error, nothing stored past it,
  // and the next read still finds the end of the file.
  hint small = 16;
  std::memset(buf, 0x5a, sizeof buf);
  KRXIO_UREAD(&u, buf, &small, &nb, &ierr);
  EXPECT_GT(ierr, 0);
  EXPECT_LE(nb, small);
  // The part that fits is still delivered: bytes 8 to 15 hold the record's second integer, here 2,
  // while byte 16 keeps its fill value.
  std::memcpy(&n, buf + 8, 8);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(buf[16], 0x5a);
  KRXIO_UREAD(&u, buf, &cap, &nb, &ierr);
  EXPECT_EQ(ierr, -1);
  hint cerr = 0;
  // KRXIO_CLOSE takes the bare word, whereas QVM_CLOSE is given "STATUS=KEEP".
  KRXIO_CLOSE(&u, "KEEP", &cerr, 4);
  EXPECT_EQ(cerr, 0);
  EXPECT_TRUE(fs::exists(f));
}

TEST_F(IoTest, DamagedRecordFiles) {
  std::string good = record("ABCDEFGH");
  std::string bad_trailer = good;
  // The record is 16 bytes long, so index 12 is the lowest byte of the trailing length. It changes
  // from 8 to 9 and no longer agrees with the leading one.
  bad_trailer[bad_trailer.size() - 4] = 9;
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"markers disagree", bad_trailer},
      {"truncated payload", good.substr(0, 7)},
      {"truncated trailer", good.substr(0, good.size() - 2)},
      {"truncated header", good + std::string("\x08\x00", 2)},
      {"split record marker", std::string("\xf8\xff\xff\xff", 4) + "ABCDEFGH" + std::string("\x08\x00\x00\x00", 4)},
  };
  // Cutting to 7 bytes leaves the header and three bytes of payload. The split marker f8 ff ff ff
  // is -8 as a signed number. Each kind of damage has to give a positive code, never the -1 of a
  // regular end of file.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path p = dir / "bad.ksd";
    { std::ofstream(p, std::ios::binary) << c.bytes; }
    hint u = 62;
    ASSERT_EQ(qopen(u, d(), "bad", "ksd", "STATUS=OLD, FORM=UNFORMATTED"), 0);
    char buf[64];
    hint cap = sizeof buf, nb = 0, ierr = 0;
    KRXIO_UREAD(&u, buf, &cap, &nb, &ierr);
    if (std::string(c.what) == "truncated header") {  // the first record is whole
      EXPECT_EQ(ierr, 0);
      KRXIO_UREAD(&u, buf, &cap, &nb, &ierr);
    }
    EXPECT_GT(ierr, 0);
    EXPECT_EQ(qclose(u, "STATUS=KEEP"), 0);
  }
  // The same file read by Fortran is refused as well (independent check of
  // what counts as damaged).
  {
    std::ofstream(dir / "bad.ksd", std::ios::binary) << good.substr(0, 7);
  }
  int st = 0;
  std::string out = run_fortran("ureadchk", (dir / "bad.ksd").string(), dir / "out.txt", &st);
  EXPECT_NE(out.find("READERR"), std::string::npos) << out;
}

TEST_F(IoTest, RecordWriteFailures) {
  hint u = 63, nb = 8, ierr = 0;
  double x = 1.0;
  unit_attach_buffer(u);
  // The injected failure must leave no partial record, so the buffer is still empty and the
  // repeated write yields exactly one framed record.
  fail_next("KRXIO_UWRITE");
  KRXIO_UWRITE(&u, &x, &nb, &ierr);
  EXPECT_NE(ierr, 0);
  EXPECT_EQ(unit_buffer(u), "");
  KRXIO_UWRITE(&u, &x, &nb, &ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(unit_buffer(u), record(std::string(reinterpret_cast<char*>(&x), 8)));
  hint neg = -1;
  KRXIO_UWRITE(&u, &x, &neg, &ierr);
  EXPECT_NE(ierr, 0);

  hint full = 64;
  ASSERT_EQ(unit_open(full, "/dev/full", OpenMode::ReadWrite, true), 0);
  ierr = 0;
  KRXIO_UWRITE(&full, &x, &nb, &ierr);
  EXPECT_NE(ierr, 0);

  // Attaching again replaces the written buffer with fresh input on the same unit.
  unit_attach_buffer(u, record("12345678"));
  fail_next("KRXIO_UREAD");
  char buf[8];
  hint cap = 8;
  KRXIO_UREAD(&u, buf, &cap, &nb, &ierr);
  EXPECT_GT(ierr, 0);
  KRXIO_UREAD(&u, buf, &cap, &nb, &ierr);
  EXPECT_EQ(ierr, 0);  // the injected failure consumed nothing
  EXPECT_EQ(std::string(buf, 8), "12345678");
}

}  // namespace
