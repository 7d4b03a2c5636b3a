// Record files of the POSIX file system: every channel of the process on one file sees the
// others' writes, growth and cuts at once, however the reads are served.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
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

TEST_F(RecordFileTest, AWriteFarPastTheEndIsRefusedAndANearOneFillsItsGapWithBlanks) {
  std::unique_ptr<RecordFile> a = Open();
  ASSERT_TRUE(a->Write(1, Record('a')).ok());
  // A damaged record number: the write is refused before the file changes at all.
  const int64_t far = kMostGapBytes / kLength + 3;
  Status s = a->Write(far, Record('f'));
  EXPECT_EQ(s.code(), Status::Code::kCorrupt) << s.ToString();
  s = a->WriteBlock(far, 1, Record('f'));
  EXPECT_EQ(s.code(), Status::Code::kCorrupt) << s.ToString();
  EXPECT_EQ(a->Length(), kLength);
  // The largest gap allowed, written in pieces, reads as blank records; the file knows its end.
  const int64_t near = kMostGapBytes / kLength + 2;
  ASSERT_TRUE(a->Write(near, Record('n')).ok());
  EXPECT_EQ(a->RecordCount(), near);
  EXPECT_EQ(Read(*a, 2), "        ");
  EXPECT_EQ(Read(*a, near - 1), "        ");
  EXPECT_EQ(Read(*a, near), "nnnnnnnn");
  struct stat st;
  ASSERT_EQ(::stat((dir.path() + "/DATA.001").c_str(), &st), 0);
  EXPECT_EQ(st.st_size, near * kLength);
}

TEST_F(RecordFileTest, ANameThatIsNoFileIsRefusedAsARecordFileAndAsText) {
  ASSERT_EQ(::mkdir((dir.path() + "/FOLDER.001").c_str(), 0755), 0);
  ASSERT_EQ(::symlink("/dev/zero", (dir.path() + "/ZERO.001").c_str()), 0);
  for (const char* name : {"FOLDER.001", "ZERO.001"}) {
    std::unique_ptr<RecordFile> file;
    EXPECT_FALSE(files.OpenRecordFile(name, kLength, &file).ok()) << name;
    std::vector<std::string> lines;
    EXPECT_FALSE(files.ReadLines(name, &lines).ok()) << name;
  }
}

TEST_F(RecordFileTest, TextIsReadUpToItsLimitAndALineCutByItIsLeftOut) {
  {
    std::ofstream out(dir.path() + "/TEXT.001", std::ios::binary);
    out << "one\r\ntwo\r\nthree\r\n";
    out << std::string(5000, 'x');
  }
  struct Case {
    int64_t most;
    std::vector<std::string> lines;
    bool cut;
  };
  const Case cases[] = {
      {7, {"one"}, true},                   // "two" is cut by the limit
      {10, {"one", "two"}, true},           // the limit falls right after a line end
      {17, {"one", "two", "three"}, true},  // the long last line is left out
      {1 << 20, {"one", "two", "three", std::string(5000, 'x')}, false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines{"stale"};
    bool cut = !c.cut;
    ASSERT_TRUE(files.ReadLines("TEXT.001", c.most, &lines, &cut).ok()) << c.most;
    EXPECT_EQ(lines, c.lines) << c.most;
    EXPECT_EQ(cut, c.cut) << c.most;
  }
  // Without a limit of its own a text file is read whole or not at all.
  std::vector<std::string> lines;
  EXPECT_TRUE(files.ReadLines("TEXT.001", &lines).ok());
  EXPECT_EQ(lines.size(), 4u);
}

}  // namespace
}  // namespace kestrel::platform
