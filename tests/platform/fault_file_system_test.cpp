/*
 * Exercises two wrappers around a real file system in a temporary directory: one makes chosen
 * mutating calls fail, the other holds writes back until a sync and drops the rest on a simulated
 * crash. Tests act through the wrapper, then open the same file through the base to see what truly
 * reached the disk. Each record is mostly one repeated letter, so a file's contents can be
 * compared as a short string.
 */
#include "platform/fault_file_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/posix_file_system.h"
#include "support/harness.h"

namespace kestrel::platform {
namespace {

constexpr int kLen = 8;

std::vector<uint8_t> Rec(char c) { return std::vector<uint8_t>(kLen, static_cast<uint8_t>(c)); }

// The records of a file as one string of their first bytes ("AB C": records A, B, blank, C).
std::string Letters(RecordFile& f) {
  std::string out;
  std::vector<uint8_t> buf(kLen);
  // Records are numbered from 1. A record skipped by a write past the end reads as blanks, so
  // writing only record 3 yields two spaces and then its letter.
  for (int64_t n = 1; n <= f.RecordCount(); ++n) {
    EXPECT_TRUE(f.Read(n, buf).ok());
    out.push_back(static_cast<char>(buf[0]));
  }
  return out;
}

std::string LettersOnDisk(FileSystem& fs, const std::string& name) {
  std::unique_ptr<RecordFile> f;
  EXPECT_TRUE(fs.OpenRecordFile(name, kLen, &f).ok());
  // A failed open leaves no file to read; the question mark then fails the caller's comparison
  // instead of dereferencing null. Opening creates a missing file, so an empty string means no
  // records, not that the file was there before.
  return f ? Letters(*f) : "?";
}

// Three mutating calls on a file that exists: write A, write B, sync.
Status ThreeWrites(FileSystem& fs) {
  std::unique_ptr<RecordFile> f;
  // Opening an existing file is not counted, which makes the write of A call 1, the write of B
  // call 2 and the sync call 3. The first failure skips the remaining steps.
  Status s = fs.OpenRecordFile("DATA.001", kLen, &f);
  if (s.ok()) s = f->Write(1, Rec('A'));
  if (s.ok()) s = f->Write(2, Rec('B'));
  if (s.ok()) s = f->Sync();
  return s;
}

class PlatformFaultFileSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    std::unique_ptr<RecordFile> f;
    // The file is created through the base so that later opens through the faulty wrapper create
    // nothing and leave its count alone.
    ASSERT_TRUE(base_.OpenRecordFile("DATA.001", kLen, &f).ok());
  }
  testing::TempDir dir_;
  // Declaration order matters: the base needs the directory's path and the wrapper is built on the
  // base, so they are constructed in this order and destroyed in reverse.
  PosixFileSystem base_{dir_.path()};
  FaultFileSystem faulty_{base_};
};

TEST_F(PlatformFaultFileSystem, FailsTheNthMutatingCallOnce) {
  struct Case {
    int failAt;
    std::string fault;
    std::string left;  // records on disk afterwards
  };
  const Case cases[] = {
      {1, "Write DATA.001 record 1", ""},
      {2, "Write DATA.001 record 2", "A"},
      {3, "Sync DATA.001", "AB"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<RecordFile> f;
    ASSERT_TRUE(base_.OpenRecordFile("DATA.001", kLen, &f).ok());
    // Emptying the file through the base gives each case a clean start without using up a counted
    // call.
    ASSERT_TRUE(f->Truncate(0).ok());
    // Arming also restarts the call and fault counts, so each case counts from 1 again.
    faulty_.FailAt(c.failAt);
    Status s = ThreeWrites(faulty_);
    EXPECT_EQ(s.code(), Status::Code::kIoError) << c.failAt;
    EXPECT_EQ(faulty_.FaultsInjected(), 1);
    EXPECT_EQ(faulty_.FirstFault(), c.fault);
    // The handle opened through the base sees what the wrapper let through. With the fault at call
    // 2, A was written and B was not, which leaves "A".
    EXPECT_EQ(Letters(*f), c.left) << "a failed call must change nothing";
  }
  // Only three mutating calls follow, so a fault set for the fourth is never reached.
  faulty_.FailAt(4);
  EXPECT_TRUE(ThreeWrites(faulty_).ok());
  EXPECT_EQ(faulty_.FaultsInjected(), 0);
  EXPECT_EQ(faulty_.MutatingCalls(), 3);
}

TEST_F(PlatformFaultFileSystem, OnceMeansOnceAndFromThenOnMeansAll) {
  std::unique_ptr<RecordFile> f;
  ASSERT_TRUE(faulty_.OpenRecordFile("DATA.001", kLen, &f).ok());
  faulty_.FailAt(2);
  EXPECT_TRUE(f->Write(1, Rec('A')).ok());
  EXPECT_FALSE(f->Write(2, Rec('B')).ok());
  EXPECT_TRUE(f->Write(3, Rec('C')).ok());

  // The count restarts here: the write of 'a' is call 1 and passes, then the write of 'b', the
  // truncation and the text file are calls 2 to 4 and fail, giving three faults.
  faulty_.FailAt(2, FaultFileSystem::Mode::kFromThenOn);
  EXPECT_TRUE(f->Write(1, Rec('a')).ok());
  EXPECT_FALSE(f->Write(2, Rec('b')).ok());
  EXPECT_FALSE(f->Truncate(0).ok());
  EXPECT_FALSE(faulty_.WriteLines("NOTES.TXT", {"x"}).ok());
  EXPECT_EQ(faulty_.FaultsInjected(), 3);
  faulty_.Disarm();
  EXPECT_TRUE(f->Write(2, Rec('b')).ok());
  // The capital C from the first round is still in record 3 because the truncation was refused;
  // 'b' arrived only after disarming.
  EXPECT_EQ(Letters(*f), "abC");
}

TEST_F(PlatformFaultFileSystem, CountsOnlyCallsThatChangeFiles) {
  // With every mutating call set to fail from the first, a read wrongly counted as a change would
  // show up in the count below.
  faulty_.FailAt(1, FaultFileSystem::Mode::kFromThenOn);
  std::unique_ptr<RecordFile> f;
  ASSERT_TRUE(faulty_.OpenRecordFile("DATA.001", kLen, &f).ok());  // exists: nothing created
  std::vector<uint8_t> buf(kLen);
  // The file is empty, so the outcome of these reads is of no interest, only that they are not
  // counted.
  f->Read(1, buf).IgnoreError();
  f->ReadBlock(1, 1, buf).IgnoreError();
  std::vector<std::string> lines;
  faulty_.ReadLines("NONE.TXT", &lines).IgnoreError();
  int64_t length;
  faulty_.FileLength("DATA.001", &length).IgnoreError();
  EXPECT_TRUE(faulty_.Exists("DATA.001"));
  EXPECT_EQ(faulty_.MutatingCalls(), 0);

  // Each of these changes the disk and is refused.
  EXPECT_FALSE(faulty_.OpenRecordFile("NEW.001", kLen, &f).ok());
  // A refused creation must not leave an empty file behind.
  EXPECT_FALSE(base_.Exists("NEW.001"));
  EXPECT_FALSE(faulty_.AppendLines("NOTES.TXT", {"x"}).ok());
  EXPECT_FALSE(faulty_.Delete("DATA.001").ok());
  EXPECT_FALSE(faulty_.Rename("DATA.001", "OTHER.001").ok());
  // The four are the creating open, the append, the delete and the rename; refused calls count
  // too.
  EXPECT_EQ(faulty_.MutatingCalls(), 4);
  EXPECT_TRUE(base_.Exists("DATA.001"));
  EXPECT_FALSE(base_.Exists("NOTES.TXT"));
}

TEST_F(PlatformFaultFileSystem, TheFaultLoopEnds) {
  int runs = 0;
  // This is the pattern for testing an operation at each point of failure: move the fault one call
  // later until a run meets none. The limit only stops the loop if that never happens.
  for (int n = 1; n < 100; ++n) {
    ++runs;
    faulty_.FailAt(n);
    Status s = ThreeWrites(faulty_);
    EXPECT_EQ(s.ok(), faulty_.FaultsInjected() == 0);
    if (faulty_.FaultsInjected() == 0) break;
  }
  // Runs 1 to 3 fail at the first write, the second write and the sync; run 4 finds no fault left
  // and ends the loop.
  EXPECT_EQ(runs, 4);
}

class PlatformCrashFileSystem : public ::testing::Test {
 protected:
  testing::TempDir dir_;
  PosixFileSystem base_{dir_.path()};
  CrashFileSystem crashy_{base_};
};

TEST_F(PlatformCrashFileSystem, CrashKeepsOnlySyncedWrites) {
  std::unique_ptr<RecordFile> f;
  ASSERT_TRUE(crashy_.OpenRecordFile("B:ACCOUNT.001", kLen, &f).ok());
  ASSERT_TRUE(f->Write(1, Rec('A')).ok());
  ASSERT_TRUE(f->Write(2, Rec('B')).ok());
  ASSERT_TRUE(f->Sync().ok());
  ASSERT_TRUE(f->Write(2, Rec('b')).ok());
  // Record 3 was never written, so it shows as a blank between b and D.
  ASSERT_TRUE(f->Write(4, Rec('D')).ok());
  EXPECT_EQ(Letters(*f), "Ab D");  // the process sees its own writes
  // The base still holds the state of the last sync: neither the new record 2 nor record 4 has
  // reached it.
  EXPECT_EQ(LettersOnDisk(base_, "B:ACCOUNT.001"), "AB");
  EXPECT_EQ(crashy_.UnsyncedFiles(), 1);

  crashy_.Crash();
  std::vector<uint8_t> buf(kLen);
  // A handle opened before the crash stays unusable for reading, writing and syncing; the file
  // must be opened again.
  EXPECT_EQ(f->Read(1, buf).code(), Status::Code::kIoError);
  EXPECT_EQ(f->Write(1, Rec('X')).code(), Status::Code::kIoError);
  EXPECT_EQ(f->Sync().code(), Status::Code::kIoError);
  EXPECT_EQ(crashy_.UnsyncedFiles(), 0);
  EXPECT_EQ(LettersOnDisk(crashy_, "B:ACCOUNT.001"), "AB");
  EXPECT_EQ(LettersOnDisk(base_, "B:ACCOUNT.001"), "AB");
}

TEST_F(PlatformCrashFileSystem, OpensOfOneFileShareTheirUnsyncedWrites) {
  std::unique_ptr<RecordFile> one, two;
  ASSERT_TRUE(crashy_.OpenRecordFile("ACCOUNT.001", kLen, &one).ok());
  // The two spellings differ only in case and must lead to the same pending writes.
  ASSERT_TRUE(crashy_.OpenRecordFile("account.001", kLen, &two).ok());
  ASSERT_TRUE(one->Write(3, Rec('C')).ok());
  EXPECT_EQ(Letters(*two), "  C");
  int64_t length = 0;
  ASSERT_TRUE(crashy_.FileLength("ACCOUNT.001", &length).ok());
  // The length includes the unsynced data: record 3 ends at byte 24, though the disk still has
  // none of it.
  EXPECT_EQ(length, 3 * kLen);
  // Closed without a sync, the writes are still there for the next open, and still volatile.
  one.reset();
  two.reset();
  EXPECT_EQ(LettersOnDisk(crashy_, "ACCOUNT.001"), "  C");
  EXPECT_EQ(LettersOnDisk(base_, "ACCOUNT.001"), "");
  ASSERT_TRUE(crashy_.SyncAll().ok());
  EXPECT_EQ(LettersOnDisk(base_, "ACCOUNT.001"), "  C");
}

TEST_F(PlatformCrashFileSystem, UnsyncedTruncationIsLost) {
  std::unique_ptr<RecordFile> f;
  ASSERT_TRUE(crashy_.OpenRecordFile("ACCOUNT.001", kLen, &f).ok());
  // The letter gives the record number: 'A' goes to record 1 and 'E' to record 5.
  for (char c : std::string("ABCDE")) ASSERT_TRUE(f->Write(c - 'A' + 1, Rec(c)).ok());
  ASSERT_TRUE(f->Sync().ok());
  ASSERT_TRUE(f->Truncate(2).ok());
  ASSERT_TRUE(f->Write(3, Rec('z')).ok());
  EXPECT_EQ(Letters(*f), "ABz");
  crashy_.Crash();
  // The crash undoes the truncation together with the later write, so C, D and E come back and z
  // is gone.
  EXPECT_EQ(LettersOnDisk(base_, "ACCOUNT.001"), "ABCDE");

  // The old handle died with the crash, so the file is reopened before the same truncation is
  // tried with a sync.
  ASSERT_TRUE(crashy_.OpenRecordFile("ACCOUNT.001", kLen, &f).ok());
  ASSERT_TRUE(f->Truncate(2).ok());
  ASSERT_TRUE(f->Sync().ok());
  EXPECT_EQ(LettersOnDisk(base_, "ACCOUNT.001"), "AB");
}

// The classic lost file: new contents written, the new file renamed over the old name, then
// the crash before anything was synced.
TEST_F(PlatformCrashFileSystem, RenameBeforeSyncLosesTheContents) {
  std::unique_ptr<RecordFile> f;
  ASSERT_TRUE(crashy_.OpenRecordFile("NACCT.001", kLen, &f).ok());
  ASSERT_TRUE(f->Write(1, Rec('N')).ok());
  // The file is still open with an unsynced record when it is renamed.
  ASSERT_TRUE(crashy_.Rename("NACCT.001", "ACCOUNT.001").ok());
  EXPECT_EQ(LettersOnDisk(crashy_, "ACCOUNT.001"), "N");  // the writes went with the file
  EXPECT_FALSE(crashy_.Exists("NACCT.001"));
  crashy_.Crash();
  // The rename itself survives the crash while the contents do not, which leaves the new name with
  // an empty file.
  EXPECT_TRUE(base_.Exists("ACCOUNT.001"));
  EXPECT_EQ(LettersOnDisk(base_, "ACCOUNT.001"), "");

  // Synced first, it survives.
  f.reset();
  ASSERT_TRUE(crashy_.OpenRecordFile("NEW.001", kLen, &f).ok());
  ASSERT_TRUE(f->Write(1, Rec('S')).ok());
  ASSERT_TRUE(f->Sync().ok());
  ASSERT_TRUE(crashy_.Rename("NEW.001", "SAVED.001").ok());
  crashy_.Crash();
  EXPECT_EQ(LettersOnDisk(base_, "SAVED.001"), "S");
}

// A large file goes back to disk in blocks and a tail; every byte must arrive in its place.
TEST_F(PlatformCrashFileSystem, WriteBackOfALargeFileIsExact) {
  constexpr int kRecord = 58;
  constexpr int kRecords = 500;  // 29000 bytes: several blocks and a partial one
  std::unique_ptr<RecordFile> f;
  ASSERT_TRUE(crashy_.OpenRecordFile("ACCOUNT.001", kRecord, &f).ok());
  std::vector<uint8_t> rec(kRecord);
  for (int n = 1; n <= kRecords; ++n) {
    // The value wraps at 256, so record 37 starts with 259 - 256 = 3. Neighbouring records differ
    // by 7 at each position, which exposes data written one record off.
    for (int i = 0; i < kRecord; ++i) rec[i] = static_cast<uint8_t>(n * 7 + i);
    ASSERT_TRUE(f->Write(n, rec).ok());
  }
  ASSERT_TRUE(f->Sync().ok());
  rec.assign(kRecord, 'x');
  // A second sync after changing one record in the middle, at byte 249 * 58 = 14442, must leave
  // the bytes around it as they were.
  ASSERT_TRUE(f->Write(250, rec).ok());
  ASSERT_TRUE(f->Sync().ok());
  crashy_.Crash();

  std::unique_ptr<RecordFile> check;
  ASSERT_TRUE(base_.OpenRecordFile("ACCOUNT.001", kRecord, &check).ok());
  ASSERT_EQ(check->Length(), kRecord * kRecords);
  std::vector<uint8_t> all(static_cast<size_t>(kRecord * kRecords));
  ASSERT_TRUE(check->ReadBlock(1, kRecords, all).ok());
  for (int n = 1; n <= kRecords; ++n)
    for (int i = 0; i < kRecord; ++i) {
      uint8_t want = n == 250 ? 'x' : static_cast<uint8_t>(n * 7 + i);
      ASSERT_EQ(all[(n - 1) * kRecord + i], want) << "record " << n << " byte " << i;
    }
}

TEST_F(PlatformCrashFileSystem, ReadsBehaveLikeTheRealFile) {
  std::unique_ptr<RecordFile> real, simulated;
  ASSERT_TRUE(base_.OpenRecordFile("REAL.001", kLen, &real).ok());
  ASSERT_TRUE(crashy_.OpenRecordFile("SIM.001", kLen, &simulated).ok());
  for (RecordFile* f : {real.get(), simulated.get()}) {
    // Writing record 3 before record 1 leaves a gap at record 2, so both files must treat the hole
    // alike.
    ASSERT_TRUE(f->Write(3, Rec('C')).ok());
    ASSERT_TRUE(f->Write(1, Rec('A')).ok());
  }
  std::vector<uint8_t> a(3 * kLen), b(3 * kLen);
  // The ranges include some that run past the end, such as records 3 and 4 of a three-record file,
  // and some that begin beyond it.
  for (int first : {1, 2, 3, 4}) {
    for (int count : {1, 2, 3}) {
      Status sa = real->ReadBlock(first, count, a);
      Status sb = simulated->ReadBlock(first, count, b);
      EXPECT_EQ(sa.code(), sb.code()) << first << "+" << count;
      // The whole buffers are compared, so bytes that a short or failed read leaves behind must
      // match as well.
      EXPECT_EQ(a, b) << first << "+" << count;
    }
  }
  EXPECT_EQ(real->Length(), simulated->Length());
}

}  // namespace
}  // namespace kestrel::platform
