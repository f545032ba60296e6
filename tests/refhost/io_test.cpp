// The reference host's unit table: buffers, files, lines and raw bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>

#include "refhost/unittab.h"

namespace fs = std::filesystem;
using namespace refhost;

namespace {

struct UnitTab : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    unit_reset_all();
    dir = fs::temp_directory_path() / ("kinrx_unittab_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    unit_reset_all();
    fs::remove_all(dir);
  }
};

TEST_F(UnitTab, BufferLinesAndBytes) {
  unit_attach_buffer(40, "first\r\nsecond\n\nlast");
  std::string line;
  ASSERT_TRUE(unit_read_line(40, line));
  EXPECT_EQ(line, "first");
  ASSERT_TRUE(unit_read_line(40, line));
  EXPECT_EQ(line, "second");
  ASSERT_TRUE(unit_read_line(40, line));
  EXPECT_EQ(line, "");
  ASSERT_TRUE(unit_read_line(40, line));
  EXPECT_EQ(line, "last");
  EXPECT_FALSE(unit_read_line(40, line));
  EXPECT_FALSE(unit_read_error(40));

  EXPECT_TRUE(unit_write_line(40, "out 1"));
  EXPECT_TRUE(unit_write_bytes(40, "\x01\x00", 2));
  EXPECT_EQ(unit_buffer(40), std::string("out 1\n\x01\x00", 8));
  // Closing a buffer keeps what was written for inspection.
  EXPECT_EQ(unit_close(40), 0);
  EXPECT_FALSE(unit_is_open(40));
  EXPECT_EQ(unit_buffer(40), std::string("out 1\n\x01\x00", 8));
  EXPECT_FALSE(unit_write_line(40, "after close"));
}

TEST_F(UnitTab, FileModesAndRefusals) {
  std::string p = (dir / "a.txt").string();
  EXPECT_NE(unit_open(20, p, OpenMode::ReadOld, false), 0);  // does not exist
  ASSERT_EQ(unit_open(20, p, OpenMode::WriteNew, false), 0);
  EXPECT_NE(unit_open(20, p, OpenMode::WriteUnknown, false), 0);  // unit already open
  EXPECT_TRUE(unit_write_line(20, "alpha"));
  EXPECT_TRUE(unit_write_line(20, "beta"));
  EXPECT_EQ(unit_path(20), p);
  EXPECT_EQ(unit_close(20), 0);
  EXPECT_NE(unit_close(20), 0);  // not open any more

  EXPECT_NE(unit_open(21, p, OpenMode::WriteNew, false), 0);  // exists
  ASSERT_EQ(unit_open(21, p, OpenMode::ReadOld, false), 0);
  EXPECT_FALSE(unit_write_line(21, "read only"));
  std::string line;
  ASSERT_TRUE(unit_read_line(21, line));
  EXPECT_EQ(line, "alpha");
  ASSERT_TRUE(unit_read_line(21, line));
  EXPECT_EQ(line, "beta");
  EXPECT_FALSE(unit_read_line(21, line));
  EXPECT_FALSE(unit_read_error(21));
  EXPECT_EQ(unit_close(21, true), 0);
  EXPECT_FALSE(fs::exists(p));

  EXPECT_FALSE(unit_read_line(22, line));
  EXPECT_TRUE(unit_read_error(22));  // never opened
  EXPECT_FALSE(unit_write_line(22, "nowhere"));
}

TEST_F(UnitTab, PurposesAreDistinctAndIgnoreTrailingBlanks) {
  std::int64_t cfg = unit_for_purpose("CFG"), lun1 = unit_for_purpose("LUN1"), rpt = unit_for_purpose("RPT"),
               std_ = unit_for_purpose("STD"), err = unit_for_purpose("ERR");
  std::set<std::int64_t> all{cfg, lun1, rpt, std_, err};
  EXPECT_EQ(all.size(), 5u);
  EXPECT_EQ(unit_for_purpose("STD "), std_);
  EXPECT_EQ(unit_for_purpose("err "), err);
  EXPECT_EQ(unit_for_purpose("XYZ"), -1);
  set_purpose_unit("RPT", 77);
  EXPECT_EQ(unit_for_purpose("RPT"), 77);
  unit_reset_all();
  EXPECT_EQ(unit_for_purpose("RPT"), rpt);
}

TEST_F(UnitTab, FullDiskWriteFails) {
  ASSERT_EQ(unit_open(23, "/dev/full", OpenMode::ReadWrite, true), 0);
  EXPECT_FALSE(unit_write_line(23, "no room"));
  EXPECT_FALSE(unit_write_bytes(23, "abcd", 4));
  unit_close(23);
}

}  // namespace
