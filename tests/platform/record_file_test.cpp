// Record files of the POSIX file system: every channel of the process on one file sees the
// others' writes, growth and cuts at once, however the reads are served.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/posix_file_system.h"
#include "support/harness.h"

namespace kestrel::platform {
namespace {

constexpr int kLength = 8;

std::vector<uint8_t> Record(char c) {
  return std::vector<uint8_t>(kLength, static_cast<uint8_t>(c));
}

std::string Read(RecordFile& file, int64_t n, Status* status = nullptr) {
  std::vector<uint8_t> out(kLength);
  Status s = file.Read(n, out);
  if (status) *status = s;
  return std::string(out.begin(), out.end());
}

class RecordFileTest : public ::testing::Test {
 protected:
  std::unique_ptr<RecordFile> Open() {
    std::unique_ptr<RecordFile> file;
    EXPECT_TRUE(files.OpenRecordFile("DATA.001", kLength, &file).ok());
    return file;
  }
  testing::TempDir dir;
  PosixFileSystem files{dir.path(), {}};
};

TEST_F(RecordFileTest, TwoChannelsSeeEachOthersWritesGrowthAndCuts) {
  std::unique_ptr<RecordFile> a = Open();
  std::unique_ptr<RecordFile> b = Open();
  // Many records, so that reads are served from one map of the file.
  std::vector<uint8_t> block(static_cast<size_t>(5000) * kLength, 'x');
  ASSERT_TRUE(a->WriteBlock(1, 5000, block).ok());
  EXPECT_EQ(b->RecordCount(), 5000);
  EXPECT_EQ(Read(*b, 4000), "xxxxxxxx");

  // A record rewritten in place, and the file grown by one record at a time.
  ASSERT_TRUE(a->Write(4000, Record('y')).ok());
  EXPECT_EQ(Read(*b, 4000), "yyyyyyyy");
  for (int n = 5001; n <= 5100; ++n) ASSERT_TRUE(a->Write(n, Record('z')).ok());
  EXPECT_EQ(b->RecordCount(), 5100);
  EXPECT_EQ(Read(*b, 5100), "zzzzzzzz");

  // Cut through one channel: the other reads blanks and NotFound past the new end, with no
  // fault from the part of the map that is gone.
  ASSERT_TRUE(b->Truncate(10).ok());
  EXPECT_EQ(a->RecordCount(), 10);
  Status past;
  EXPECT_EQ(Read(*a, 4000, &past), "        ");
  EXPECT_TRUE(past.IsNotFound());
  EXPECT_EQ(Read(*a, 10), "xxxxxxxx");

  // Grown again past the old end: the new bytes, not what was mapped before.
  ASSERT_TRUE(a->Write(3000, Record('w')).ok());
  EXPECT_EQ(b->RecordCount(), 3000);
  EXPECT_EQ(Read(*b, 3000), "wwwwwwww");
  EXPECT_EQ(Read(*b, 2000), "        ");  // the gap reads as blanks
}

TEST_F(RecordFileTest, AFileOpenedAgainKnowsItsLengthAndAPartialRecordIsNone) {
  ASSERT_TRUE(Open()->Write(3, Record('q')).ok());
  // A partial record at the end, as a cut-off copy leaves it.
  std::FILE* f = std::fopen((dir.path() + "/DATA.001").c_str(), "ab");
  ASSERT_NE(f, nullptr);
  std::fputs("ppp", f);
  std::fclose(f);
  std::unique_ptr<RecordFile> a = Open();
  EXPECT_EQ(a->RecordCount(), 3);
  EXPECT_EQ(Read(*a, 3), "qqqqqqqq");
  Status fourth;
  EXPECT_EQ(Read(*a, 4, &fourth), "        ");
  EXPECT_TRUE(fourth.IsNotFound());
}

}  // namespace
}  // namespace kestrel::platform
