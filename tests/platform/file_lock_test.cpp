// Two processes and one record file: the lock that keeps workstations from writing over each
// other. The other process is a fork of the test, so both run the same code.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/posix_file_system.h"
#include "support/harness.h"

namespace kestrel::platform {
namespace {

// A one-byte message over a pipe, waited for at most `seconds`.
bool Receive(int fd, char want, int seconds = 10) {
  for (int i = 0; i < seconds * 100; ++i) {
    char c = 0;
    ssize_t got = ::read(fd, &c, 1);
    if (got == 1) return c == want;
    if (got == 0) return false;
    ::usleep(10000);
  }
  return false;
}

void Send(int fd, char c) { ASSERT_EQ(::write(fd, &c, 1), 1); }

TEST(PlatformFileLock, ASecondProcessIsRefusedUntilTheFirstCloses) {
  testing::TempDir dir;
  int toChild[2], toParent[2];
  ASSERT_EQ(::pipe(toChild), 0);
  ASSERT_EQ(::pipe(toParent), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The other workstation: holds ACCOUNT.001 until told to let go.
    int code = 1;
    {
      PosixFileSystem files(dir.path());
      std::unique_ptr<RecordFile> held;
      if (files.OpenRecordFile("B:ACCOUNT.001", 58, &held).ok()) {
        char h = 'h';
        if (::write(toParent[1], &h, 1) == 1 && Receive(toChild[0], 'r')) code = 0;
      }
    }
    char c = 'c';
    if (::write(toParent[1], &c, 1) != 1) code = 1;
    ::_exit(code);
  }
  ::close(toChild[0]);
  ::close(toParent[1]);

  PosixFileSystem files(dir.path());
  ASSERT_TRUE(Receive(toParent[0], 'h')) << "the child never opened the file";
  std::unique_ptr<RecordFile> file;
  Status refused = files.OpenRecordFile("B:ACCOUNT.001", 58, &file);
  EXPECT_TRUE(refused.IsPermissionDenied()) << refused.ToString();
  EXPECT_FALSE(file);
  // Other files of the data set are not held.
  std::unique_ptr<RecordFile> other;
  EXPECT_TRUE(files.OpenRecordFile("B:ACCTHDR.001", 174, &other).ok());

  Send(toChild[1], 'r');
  ASSERT_TRUE(Receive(toParent[0], 'c')) << "the child never closed the file";
  Status s = files.OpenRecordFile("B:ACCOUNT.001", 58, &file);
  EXPECT_TRUE(s.ok()) << s.ToString();

  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ::close(toChild[1]);
  ::close(toParent[0]);
}

// Within one process the same file opens on several channels, and closing one of them keeps
// the lock for the others (the trap of classic POSIX record locks). Another open file
// description trying flock stands for the other workstation.
TEST(PlatformFileLock, ClosingOneChannelKeepsTheLock) {
  testing::TempDir dir;
  PosixFileSystem files(dir.path());
  std::unique_ptr<RecordFile> first, second;
  ASSERT_TRUE(files.OpenRecordFile("ACCOUNT.001", 58, &first).ok());
  ASSERT_TRUE(files.OpenRecordFile("account.001", 58, &second).ok());
  second.reset();

  auto otherCanLock = [&] {
    int fd = ::open(files.HostPath("ACCOUNT.001").c_str(), O_RDONLY);
    EXPECT_GE(fd, 0);
    bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return locked;
  };
  EXPECT_FALSE(otherCanLock()) << "the lock went with the closed channel";
  first.reset();
  EXPECT_TRUE(otherCanLock()) << "the lock outlived the last channel";
}

}  // namespace
}  // namespace kestrel::platform
