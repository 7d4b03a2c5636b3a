// Replacing a text file as a whole: a file that already holds the lines is not rewritten, no
// temporary file is left behind, and processes that write and read one file at the same time
// only ever see one writer's complete version.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/posix_file_system.h"
#include "support/harness.h"

namespace kestrel::platform {
namespace {

// Eighty equal lines that name their writer and round, so a reader can detect a mixture by
// comparing each line with the first: Version(2, 1) is "writer 2 round 1" eighty times.
std::vector<std::string> Version(int writer, int round) {
  std::vector<std::string> lines(80);
  for (size_t i = 0; i < lines.size(); ++i)
    lines[i] = "writer " + std::to_string(writer) + " round " + std::to_string(round);
  return lines;
}

// Sorted, because a directory iterator gives names in no fixed order. A leftover temporary file
// would show up as one more name.
std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(PlatformWriteLines, TheSameLinesLeaveTheFileAloneAndNoTemporaryStays) {
  testing::TempDir dir;
  PosixFileSystem files(dir.path());
  ASSERT_TRUE(files.WriteLines("BILLH.001", Version(1, 1)).ok());
  struct stat before;
  ASSERT_EQ(::stat((dir.path() + "/BILLH.001").c_str(), &before), 0);

  ASSERT_TRUE(files.WriteLines("BILLH.001", Version(1, 1)).ok());
  struct stat after;
  ASSERT_EQ(::stat((dir.path() + "/BILLH.001").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);  // not replaced

  // Different lines do replace the file: its inode number changes, and a read gives back the new
  // version in full.
  ASSERT_TRUE(files.WriteLines("BILLH.001", Version(2, 1)).ok());
  ASSERT_EQ(::stat((dir.path() + "/BILLH.001").c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino);
  std::vector<std::string> lines;
  ASSERT_TRUE(files.ReadLines("BILLH.001", &lines).ok());
  EXPECT_EQ(lines, Version(2, 1));
  EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"BILLH.001"});
}

TEST(PlatformWriteLines, SimultaneousWritersAndReadersSeeOnlyWholeVersions) {
  testing::TempDir dir;
  {
    // The file exists before the first fork, so a reader that gets ahead of the writers still
    // finds 80 equal lines.
    PosixFileSystem files(dir.path());
    ASSERT_TRUE(files.WriteLines("CLFL.001", Version(0, 0)).ok());
  }
  constexpr int kWriters = 6, kReaders = 4, kRounds = 60;
  // Nothing is written to this pipe, so read() blocks until the last copy of the write end is
  // closed and then returns 0. Each child therefore closes its own copy first; one left open would
  // keep the children waiting.
  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);
  std::vector<pid_t> children;
  for (int c = 0; c < kWriters + kReaders; ++c) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(gate[1]);
      char go;
      if (::read(gate[0], &go, 1) < 0) ::_exit(3);  // all start when the gate closes
      PosixFileSystem files(dir.path());
      for (int r = 0; r < kRounds; ++r) {
        // Children 0 to 5 write as writers 1 to 6; children 6 to 9 read.
        if (c < kWriters) {
          if (!files.WriteLines("CLFL.001", Version(c + 1, r)).ok()) ::_exit(1);
          continue;
        }
        std::vector<std::string> lines;
        // A file cut short fails here and a mixture of versions fails in the loop below, both with
        // exit code 2.
        if (!files.ReadLines("CLFL.001", &lines).ok() || lines.size() != 80) ::_exit(2);
        for (const std::string& line : lines)
          if (line != lines.front()) ::_exit(2);
      }
      ::_exit(0);
    }
    children.push_back(pid);
  }
  ::close(gate[0]);
  ::close(gate[1]);
  int failed = 0;
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A child killed by a signal has no exit code, so WIFEXITED is asked first and such a child
    // counts as failed.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
  }
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"CLFL.001"});
}

}  // namespace
}  // namespace kestrel::platform
