// The recovery journal: its bytes (every tear is recognised), held writes and what reads see of
// them, commit and drop, whole-file steps, and recovery after a crash at every write.
#include "data/recovery_journal.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/company_files.h"
#include "data/journaled.h"
#include "platform/fault_file_system.h"
#include "support/dying_platform.h"
#include "support/harness.h"

namespace kestrel::data {
namespace {

using platform::RecordFile;
using platform::Status;
using Bytes = std::vector<uint8_t>;

constexpr int kLen = 8;

Bytes Rec(char c) { return Bytes(kLen, static_cast<uint8_t>(c)); }

// A file's records as the string of their first bytes ("AB C").
std::string Letters(RecordFile& f) {
  std::string out;
  Bytes buf(kLen);
  for (int64_t n = 1; n <= f.RecordCount(); ++n) {
    EXPECT_TRUE(f.Read(n, buf).ok()) << n;
    out.push_back(static_cast<char>(buf[0]));
  }
  return out;
}

std::string LettersOf(const Bytes& bytes) {
  std::string out;
  for (size_t i = 0; i + kLen <= bytes.size(); i += kLen)
    out.push_back(static_cast<char>(bytes[i]));
  return out;
}

JournalIntent EveryKindOfStep() {
  JournalIntent intent;
  JournalIntent::RecordImages a{"B:ONE.001", kLen, 2, {}, {}};
  a.records[1] = Rec('x');
  a.records[4] = Rec('y');
  a.records[5] = Rec('z');         // with record 4, one block
  a.patches[2] = {3, {'p', 'q'}};  // bytes 3 and 4 of record 2
  JournalIntent::RecordImages b{"B:TWO.001", 3, -1, {}, {}};
  b.records[7] = {'a', 'b', 'c'};
  intent.files = {a, b};
  intent.steps = {{'R', "B:NEW.TMP", "B:OLD.DAT", {}},
                  {'D', "B:GONE.DAT", {}, {}},
                  {'L', "B:TEXT.001", {}, {"first line", "", "third"}}};
  return intent;
}

TEST(DataRecoveryJournal, BytesRoundTripAndEveryTearIsRecognised) {
  // The checksum known from zlib's crc32("123456789").
  const std::string check = "123456789";
  EXPECT_EQ(Crc32(Bytes(check.begin(), check.end())), 0xCBF43926u);
  // Lengths that end inside and past eight-byte steps, against zlib's crc32.
  const auto pattern = [](size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>((i * 7 + 3) % 256);
    return b;
  };
  EXPECT_EQ(Crc32(pattern(13)), 0xA97AD5C1u);
  EXPECT_EQ(Crc32(pattern(1000)), 0x17BC2A46u);

  const JournalIntent intent = EveryKindOfStep();
  const Bytes bytes = EncodeIntent(intent);
  ASSERT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "KSLJRNL1");

  JournalIntent back;
  ASSERT_TRUE(DecodeIntent(bytes, &back).ok());
  ASSERT_EQ(back.files.size(), 2u);
  EXPECT_EQ(back.files[0].name, "B:ONE.001");
  EXPECT_EQ(back.files[0].cut, 2);
  EXPECT_EQ(back.files[0].records, intent.files[0].records);
  EXPECT_EQ(back.files[0].patches, intent.files[0].patches);
  EXPECT_EQ(back.files[1].recordLength, 3);
  EXPECT_EQ(back.files[1].records, intent.files[1].records);
  ASSERT_EQ(back.steps.size(), 3u);
  EXPECT_EQ(back.steps[0].target, "B:OLD.DAT");
  EXPECT_EQ(back.steps[1].kind, 'D');
  EXPECT_EQ(back.steps[2].lines, intent.steps[2].lines);

  // A part reaching past its record's end is refused, checksums or not: recovery never writes
  // outside the record.
  JournalIntent over;
  over.files = {{"B:ONE.001", kLen, -1, {}, {{1, {7, {'a', 'b'}}}}}};
  EXPECT_EQ(DecodeIntent(EncodeIntent(over), &back).code(), Status::Code::kCorrupt);

  // Blank padding after the body (the last journal block) is not part of it.
  Bytes padded = bytes;
  padded.resize(512, ' ');
  EXPECT_TRUE(DecodeIntent(padded, &back).ok());

  // Any prefix of the bytes, and any one byte changed, is an update that never happened.
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    EXPECT_EQ(DecodeIntent(std::span(bytes).first(cut), &back).code(), Status::Code::kCorrupt)
        << "cut at " << cut;
  }
  for (size_t i = 0; i < bytes.size(); ++i) {
    Bytes flipped = bytes;
    flipped[i] ^= 0x10;
    EXPECT_EQ(DecodeIntent(flipped, &back).code(), Status::Code::kCorrupt) << "byte " << i;
  }
}

// A journal file as marking it empty leaves it: the header of no steps in the first block, then
// what earlier updates left (here the whole of one, which is not to be taken for a journal).
Bytes MarkedEmptyOver(const Bytes& earlier) {
  Bytes file = EncodeIntent({});
  file.resize(kJournalBlockLength, ' ');
  file.insert(file.end(), earlier.begin(), earlier.end());
  return file;
}

// A session whose company suffix is ".001" and two small record files beside the journal.
class DataJournaledUpdate : public ::testing::Test {
 protected:
  void SetUp() override {
    Put("ONE.001", "ABC");
    Put("TWO.001", "PQ");
  }
  void Put(const std::string& file, const std::string& letters) {
    Bytes bytes;
    for (char c : letters) {
      Bytes r = Rec(c);
      bytes.insert(bytes.end(), r.begin(), r.end());
    }
    t_.WriteFileBytes(file, bytes);
  }
  std::string OnDisk(const std::string& file) { return LettersOf(t_.FileBytes(file)); }
  std::unique_ptr<RecordFile> Open(Session& s, const std::string& name) {
    std::unique_ptr<RecordFile> f;
    EXPECT_TRUE(OpenRecordFileWaiting(s, name, kLen, &f).ok());
    return f;
  }
  // The update used throughout: ONE gets record 2 changed and records 5 appended (4 a blank
  // gap), TWO is cut to one record and then gets a second one; a text file is written too.
  Status Update(Session& s) {
    auto one = Open(s, "ONE.001");
    auto two = Open(s, "TWO.001");
    Status st = one->Write(2, Rec('b'));
    if (st.ok()) st = one->Write(5, Rec('e'));
    if (st.ok()) st = one->Sync();
    if (st.ok()) st = two->Truncate(1);
    if (st.ok()) st = two->Write(2, Rec('r'));
    if (st.ok() && s.journal->Holding()) s.journal->WriteTextFile("NOTE.001", {"posted"});
    return st;
  }
  // Runs `operation` on a session whose files fail from mutating call n on and then lose
  // power; true when a call failed (the operation did not get through), whose name goes to
  // `calls` (so that a loop over n lists the calls in order).
  bool CrashAt(int n, const std::function<Status(Session&)>& operation,
               std::vector<std::string>* calls) {
    testing::DyingPlatform d(t_.Session().platform);
    Session op(d.platform);
    d.dying.FailAt(n, platform::FaultFileSystem::Mode::kFromThenOn);
    const Status st = operation(op);
    const bool injected = d.dying.FaultsInjected() > 0;
    EXPECT_EQ(st.ok(), !injected) << n;
    if (injected) calls->push_back(d.dying.FirstFault());
    d.crashy.Crash();
    return injected;
  }
  testing::TestSession t_;
};

TEST_F(DataJournaledUpdate, HeldWritesAreSeenByEveryOpenOfTheFileAndReachTheDiskOnCommit) {
  Session& s = t_.Session();
  auto reader = Open(s, "ONE.001");
  Status st = Journaled(s, [&] {
    Status u = Update(s);
    // Inside the update the session sees its writes, on any channel; the disk does not.
    EXPECT_EQ(Letters(*reader), "AbC e");
    Bytes block(5 * kLen);
    EXPECT_TRUE(reader->ReadBlock(1, 5, block).ok());
    EXPECT_EQ(LettersOf(block), "AbC e");
    Bytes past(2 * kLen);
    EXPECT_TRUE(reader->ReadBlock(5, 2, past).IsNotFound());
    EXPECT_EQ(OnDisk("ONE.001"), "ABC");
    EXPECT_EQ(OnDisk("TWO.001"), "PQ");
    auto two = Open(s, "TWO.001");
    EXPECT_EQ(Letters(*two), "Pr");
    return u;
  });
  ASSERT_TRUE(st.ok()) << st.ToString();
  EXPECT_EQ(OnDisk("ONE.001"), "AbC e");
  EXPECT_EQ(OnDisk("TWO.001"), "Pr");
  EXPECT_EQ(t_.FileBytes("NOTE.001"), Bytes({'p', 'o', 's', 't', 'e', 'd', '\r', '\n'}));
  EXPECT_TRUE(HoldsNoUpdate(t_.FileBytes("KSLJRNL.001")));  // the journal is left marked empty
}

TEST_F(DataJournaledUpdate, TheJournalOfAnUpdateHoldsExactlyItsWrites) {
  Session& s = t_.Session();
  Bytes written;
  ASSERT_TRUE(Journaled(s, [&] {
                Status u = Update(s);
                written = s.journal->Encode();
                // Read straight from the held writes, the bytes are those of their intent.
                EXPECT_EQ(written, EncodeIntent(s.journal->Intent()));
                return u;
              }).ok());
  JournalIntent back;
  ASSERT_TRUE(DecodeIntent(written, &back).ok());
  ASSERT_EQ(back.files.size(), 2u);
  EXPECT_EQ(back.files[0].name, "ONE.001");
  EXPECT_EQ(back.files[0].cut, -1);
  EXPECT_EQ(back.files[0].records, (std::map<int64_t, Bytes>{{2, Rec('b')}, {5, Rec('e')}}));
  EXPECT_EQ(back.files[1].name, "TWO.001");
  EXPECT_EQ(back.files[1].cut, 1);
  EXPECT_EQ(back.files[1].records, (std::map<int64_t, Bytes>{{2, Rec('r')}}));
  ASSERT_EQ(back.steps.size(), 1u);
  EXPECT_EQ(back.steps[0].kind, 'L');
  EXPECT_EQ(back.steps[0].lines, std::vector<std::string>{"posted"});
}

TEST_F(DataJournaledUpdate, FilesAreByteForByteThoseOfTheSameWritesWithoutTheJournal) {
  testing::TestSession plain;
  plain.WriteFileBytes("ONE.001", t_.FileBytes("ONE.001"));
  plain.WriteFileBytes("TWO.001", t_.FileBytes("TWO.001"));
  ASSERT_TRUE(Update(plain.Session()).ok());
  ASSERT_TRUE(Journaled(t_.Session(), [&] { return Update(t_.Session()); }).ok());
  for (const char* file : {"ONE.001", "TWO.001"})
    EXPECT_EQ(t_.FileBytes(file), plain.FileBytes(file)) << file;
}

TEST_F(DataJournaledUpdate, AFailedOperationLeavesFilesAndCountsAsTheyWere) {
  Session& s = t_.Session();
  s.state.counts.EntryCountInUse = 7;
  Status st = Journaled(s, [&] {
    Status u = Update(s);
    EXPECT_TRUE(u.ok());
    s.state.counts.EntryCountInUse = 8;
    return Status::IoError("disk full");
  });
  EXPECT_EQ(st.code(), Status::Code::kIoError);
  EXPECT_EQ(OnDisk("ONE.001"), "ABC");
  EXPECT_EQ(OnDisk("TWO.001"), "PQ");
  EXPECT_FALSE(t_.Platform().files.Exists("NOTE.001"));
  EXPECT_EQ(s.state.counts.EntryCountInUse, 7);
  // The files are usable as before once the update is gone.
  auto one = Open(s, "ONE.001");
  EXPECT_EQ(Letters(*one), "ABC");
}

TEST_F(DataJournaledUpdate, AnInnerUpdateJoinsTheOuterOne) {
  Session& s = t_.Session();
  Status st = Journaled(s, [&] {
    Status inner = Journaled(s, [&] { return Update(s); });
    EXPECT_TRUE(inner.ok());
    EXPECT_EQ(OnDisk("ONE.001"), "ABC");  // the inner end commits nothing
    return Status::Ok();
  });
  ASSERT_TRUE(st.ok());
  EXPECT_EQ(OnDisk("ONE.001"), "AbC e");
}

TEST_F(DataJournaledUpdate, AFileCreatedAndDeletedInsideTheUpdateStaysGone) {
  Session& s = t_.Session();
  ASSERT_TRUE(Journaled(s, [&] {
                auto fresh = Open(s, "NEW.001");
                EXPECT_TRUE(fresh->Write(1, Rec('n')).ok());
                fresh.reset();
                return DeleteRecordFile(s, "NEW.001");
              }).ok());
  EXPECT_FALSE(t_.Platform().files.Exists("NEW.001"));
}

TEST_F(DataJournaledUpdate, ReplacementByRenameAndDeletion) {
  t_.WriteFileBytes("OLD.DAT", {'o'});
  t_.WriteFileBytes("NEW.TMP", {'n'});
  t_.WriteFileBytes("GONE.DAT", {'g'});
  Session& s = t_.Session();
  ASSERT_TRUE(Journaled(s, [&] {
                s.journal->ReplaceFile("NEW.TMP", "OLD.DAT");
                s.journal->DeleteFile("GONE.DAT");
                s.journal->DeleteFile("NEVER.DAT");  // not there: nothing to do
                return Status::Ok();
              }).ok());
  EXPECT_EQ(t_.FileBytes("OLD.DAT"), Bytes({'n'}));
  EXPECT_FALSE(t_.Platform().files.Exists("NEW.TMP"));
  EXPECT_FALSE(t_.Platform().files.Exists("GONE.DAT"));
}

// The crash loop: from mutating call n on nothing reaches the disk and then the power goes;
// a fresh session opening a file of the company must find the update whole or not at all.
TEST_F(DataJournaledUpdate, ACrashAtEveryWriteLeavesTheUpdateWholeOrUntouched) {
  const Bytes oneBefore = t_.FileBytes("ONE.001");
  const Bytes twoBefore = t_.FileBytes("TWO.001");
  int finished = 0, untouched = 0;
  for (int n = 1;; ++n) {
    t_.WriteFileBytes("ONE.001", oneBefore);
    t_.WriteFileBytes("TWO.001", twoBefore);
    ASSERT_TRUE(t_.Platform().files.Delete("KSLJRNL.001").ok() ||
                !t_.Platform().files.Exists("KSLJRNL.001"));
    if (t_.Platform().files.Exists("NOTE.001")) {
      ASSERT_TRUE(t_.Platform().files.Delete("NOTE.001").ok());
    }

    testing::DyingPlatform d(t_.Session().platform);
    bool injected = false;
    {
      Session op(d.platform);
      d.dying.FailAt(n, platform::FaultFileSystem::Mode::kFromThenOn);
      Status st = Journaled(op, [&] { return Update(op); });
      injected = d.dying.FaultsInjected() > 0;
      EXPECT_EQ(st.ok(), !injected) << n;
      d.crashy.Crash();
    }

    Session after(t_.Session().platform);
    auto probe = Open(after, "ONE.001");
    const std::string one = OnDisk("ONE.001"), two = OnDisk("TWO.001");
    if (one == "AbC e") {
      EXPECT_EQ(two, "Pr") << n;
      EXPECT_TRUE(t_.Platform().files.Exists("NOTE.001")) << n;
      ++finished;
    } else {
      EXPECT_EQ(one, "ABC") << n;
      EXPECT_EQ(two, "PQ") << n;
      EXPECT_FALSE(t_.Platform().files.Exists("NOTE.001")) << n;
      ++untouched;
    }
    EXPECT_TRUE(HoldsNoUpdate(t_.FileBytes("KSLJRNL.001"))) << n;
    if (!injected) break;
    ASSERT_LT(n, 40);
  }
  // Both outcomes happened: the loop reached the writes after the journal was durable.
  EXPECT_GT(finished, 1);
  EXPECT_GT(untouched, 1);
}

// An update that changes a few bytes of records the files hold and appends a run of records:
// the journal holds only the changed bytes of the first and one block for the run, and a crash
// at every write still leaves the files whole or untouched.
TEST_F(DataJournaledUpdate, ChangedPartsAndBlocksOfRecordsSurviveACrashAtEveryWrite) {
  const auto changed = [](char c, size_t at, char to) {
    Bytes r = Rec(c);
    r[at] = static_cast<uint8_t>(to);
    return r;
  };
  const auto update = [&](Session& s) {
    auto one = Open(s, "ONE.001");
    auto two = Open(s, "TWO.001");
    Status st = one->Write(1, changed('A', 3, '!'));
    for (int64_t n = 4; st.ok() && n <= 6; ++n) st = one->Write(n, Rec(static_cast<char>('c' + n)));
    if (st.ok()) st = two->Write(1, Rec('P'));  // as it stands
    if (st.ok()) st = two->Write(2, changed('Q', 7, '?'));
    return st;
  };
  const Bytes oneBefore = t_.FileBytes("ONE.001");
  const Bytes twoBefore = t_.FileBytes("TWO.001");
  testing::TestSession plain;
  plain.WriteFileBytes("ONE.001", oneBefore);
  plain.WriteFileBytes("TWO.001", twoBefore);
  ASSERT_TRUE(update(plain.Session()).ok());
  const Bytes oneAfter = plain.FileBytes("ONE.001");
  const Bytes twoAfter = plain.FileBytes("TWO.001");

  {
    JournalIntent intent;
    ASSERT_TRUE(Journaled(t_.Session(), [&] {
                  Status u = update(t_.Session());
                  intent = t_.Session().journal->Intent();
                  return u;
                }).ok());
    ASSERT_EQ(intent.files.size(), 2u);
    using Parts = std::map<int64_t, JournalIntent::RecordImages::Part>;
    EXPECT_EQ(intent.files[0].patches, (Parts{{1, {3, {'!'}}}}));
    EXPECT_EQ(intent.files[0].records,
              (std::map<int64_t, Bytes>{{4, Rec('g')}, {5, Rec('h')}, {6, Rec('i')}}));
    EXPECT_EQ(intent.files[1].patches, (Parts{{2, {7, {'?'}}}}));
    EXPECT_TRUE(intent.files[1].records.empty());
    EXPECT_EQ(t_.FileBytes("ONE.001"), oneAfter);
    EXPECT_EQ(t_.FileBytes("TWO.001"), twoAfter);
  }

  int finished = 0, untouched = 0;
  for (int n = 1; n < 40; ++n) {
    t_.WriteFileBytes("ONE.001", oneBefore);
    t_.WriteFileBytes("TWO.001", twoBefore);
    testing::DyingPlatform d(t_.Session().platform);
    bool injected = false;
    {
      Session op(d.platform);
      d.dying.FailAt(n, platform::FaultFileSystem::Mode::kFromThenOn);
      const Status st = Journaled(op, [&] { return update(op); });
      injected = d.dying.FaultsInjected() > 0;
      EXPECT_EQ(st.ok(), !injected) << n;
      d.crashy.Crash();
    }
    Session after(t_.Session().platform);
    auto probe = Open(after, "ONE.001");  // the open finishes or drops what the crash left
    if (t_.FileBytes("ONE.001") == oneAfter) {
      EXPECT_EQ(t_.FileBytes("TWO.001"), twoAfter) << n;
      ++finished;
    } else {
      EXPECT_EQ(t_.FileBytes("ONE.001"), oneBefore) << n;
      EXPECT_EQ(t_.FileBytes("TWO.001"), twoBefore) << n;
      ++untouched;
    }
    if (!injected) break;
  }
  EXPECT_GT(finished, 1);
  EXPECT_GT(untouched, 1);
}

// The update of the fixture (Update) over a journal file that an earlier update left marked
// empty, with a crash at every write and sync, marking the journal empty included; after each,
// the next start finishes or drops the update and the day goes on with a write of its own to a
// record the update wrote. The start after that must neither do the update again nor take the
// earlier update's bytes for a journal.
TEST_F(DataJournaledUpdate, ACrashWhileTheJournalIsMarkedEmptyNeitherLosesNorRepeatsTheUpdate) {
  const Bytes oneBefore = t_.FileBytes("ONE.001");
  const Bytes twoBefore = t_.FileBytes("TWO.001");
  JournalIntent earlier;
  earlier.files = {{"ONE.001", kLen, -1, {{3, Rec('z')}}, {}}};
  const Bytes earlierJournal = MarkedEmptyOver(EncodeIntent(earlier));
  std::vector<std::string> calls;  // the mutating calls of the commit, in order
  for (int n = 1;; ++n) {
    t_.WriteFileBytes("ONE.001", oneBefore);
    t_.WriteFileBytes("TWO.001", twoBefore);
    t_.WriteFileBytes("KSLJRNL.001", earlierJournal);
    if (t_.Platform().files.Exists("NOTE.001")) {
      ASSERT_TRUE(t_.Platform().files.Delete("NOTE.001").ok());
    }
    const bool injected = CrashAt(
        n, [&](Session& op) { return Journaled(op, [&] { return Update(op); }); }, &calls);
    {
      Session after(t_.Session().platform);
      auto one = Open(after, "ONE.001");
      const bool finished = OnDisk("ONE.001") == "AbC e";
      if (!finished) {
        EXPECT_EQ(OnDisk("ONE.001"), "ABC") << n;
      }
      EXPECT_EQ(OnDisk("TWO.001"), finished ? "Pr" : "PQ") << n;
      EXPECT_EQ(t_.Platform().files.Exists("NOTE.001"), finished) << n;
      ASSERT_TRUE(one->Write(2, Rec('w')).ok());
      ASSERT_TRUE(one->Sync().ok());
    }
    Session later(t_.Session().platform);
    auto probe = Open(later, "ONE.001");
    EXPECT_EQ(OnDisk("ONE.001").substr(0, 3), "AwC") << n;
    EXPECT_TRUE(HoldsNoUpdate(t_.FileBytes("KSLJRNL.001"))) << n;
    if (!injected) break;
    ASSERT_LT(n, 40);
  }
  // The crashes reached the mark of empty, which is the last of the commit: one write of the
  // header over the journal's first block and its sync (no cut, no change of the file's size).
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[calls.size() - 2], "Write KSLJRNL.001 record 1");
  EXPECT_EQ(calls.back(), "Sync KSLJRNL.001");
}

// What an earlier build left in the journal: a committed update whose file is exactly its
// blocks (that build cut the journal to them), with a cut, whole records and parts of records.
// Recovery with a crash at every one of its writes and syncs, and recovery again after each,
// leaves the update whole; doing it once more changes nothing, parts included.
TEST_F(DataJournaledUpdate, AnEarlierBuildsJournalIsFinishedWholeThroughACrashAtEveryWrite) {
  JournalIntent intent;
  intent.files = {{"ONE.001", kLen, -1, {{4, Rec('d')}}, {{1, {3, {'!', '?'}}}}},
                  {"TWO.001", kLen, 1, {{2, Rec('r')}}, {}}};
  Bytes journal = EncodeIntent(intent);
  journal.resize((journal.size() + 255) / 256 * 256, ' ');
  const Bytes oneBefore = t_.FileBytes("ONE.001");
  const Bytes twoBefore = t_.FileBytes("TWO.001");
  Bytes oneAfter = oneBefore;
  oneAfter[3] = '!';
  oneAfter[4] = '?';
  const Bytes d = Rec('d');
  oneAfter.insert(oneAfter.end(), d.begin(), d.end());
  Bytes twoAfter(twoBefore.begin(), twoBefore.begin() + kLen);
  const Bytes r = Rec('r');
  twoAfter.insert(twoAfter.end(), r.begin(), r.end());

  std::vector<std::string> calls;
  for (int n = 1;; ++n) {
    t_.WriteFileBytes("ONE.001", oneBefore);
    t_.WriteFileBytes("TWO.001", twoBefore);
    t_.WriteFileBytes("KSLJRNL.001", journal);
    Recovery outcome = Recovery::kNothing;
    const bool injected = CrashAt(
        n, [&](Session& op) { return RecoverInterruptedUpdate(op, &outcome); }, &calls);
    if (!injected) {
      EXPECT_EQ(outcome, Recovery::kFinished) << n;
    }
    Session after(t_.Session().platform);
    ASSERT_TRUE(RecoverInterruptedUpdate(after).ok()) << n;
    EXPECT_EQ(t_.FileBytes("ONE.001"), oneAfter) << n;
    EXPECT_EQ(t_.FileBytes("TWO.001"), twoAfter) << n;
    EXPECT_TRUE(HoldsNoUpdate(t_.FileBytes("KSLJRNL.001"))) << n;
    EXPECT_EQ(t_.FileBytes("KSLJRNL.001").size(), journal.size()) << n;  // kept, not cut
    if (!injected) break;
    ASSERT_LT(n, 40);
  }
  platform::FileSystem& files = t_.Platform().files;
  ASSERT_TRUE(
      ApplyIntent(files, intent,
                  [&](const JournalIntent::RecordImages& images, std::shared_ptr<RecordFile>* out) {
                    std::unique_ptr<RecordFile> f;
                    Status o = files.OpenRecordFile(images.name, images.recordLength, &f);
                    *out = std::move(f);
                    return o;
                  })
          .ok());
  EXPECT_EQ(t_.FileBytes("ONE.001"), oneAfter);
  EXPECT_EQ(t_.FileBytes("TWO.001"), twoAfter);
}

// The journal file keeps the size the largest update so far gave it, so that the next update
// writes over blocks it has; one grown past a megabyte is cut back once its update is done.
TEST_F(DataJournaledUpdate, TheJournalKeepsItsSizeUnlessAnUpdateMadeItHuge) {
  struct Case {
    const char* what;
    std::string file;
    int recordLength;
    int64_t records;
    size_t journalBlocks;
  } cases[] = {
      {"one record", "ONE.001", kLen, 1, 1},
      {"forty records: a second block", "ONE.001", kLen, 40, 2},
      {"one record again: both blocks kept", "ONE.001", kLen, 1, 2},
      {"over a megabyte of records", "BIG.001", 1024, 1100, kJournalKeptBlocks},
      {"one record after that", "ONE.001", kLen, 1, kJournalKeptBlocks},
  };
  Session& s = t_.Session();
  char letter = 'a';
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ++letter;
    ASSERT_TRUE(Journaled(s, [&] {
                  std::unique_ptr<RecordFile> f;
                  Status st = OpenRecordFileWaiting(s, c.file, c.recordLength, &f);
                  const Bytes image(static_cast<size_t>(c.recordLength),
                                    static_cast<uint8_t>(letter));
                  for (int64_t n = 1; st.ok() && n <= c.records; ++n) st = f->Write(n, image);
                  return st;
                }).ok());
    const Bytes journal = t_.FileBytes("KSLJRNL.001");
    EXPECT_EQ(journal.size(), c.journalBlocks * kJournalBlockLength);
    EXPECT_TRUE(HoldsNoUpdate(journal));
    std::unique_ptr<RecordFile> f;
    ASSERT_TRUE(OpenRecordFileWaiting(s, c.file, c.recordLength, &f).ok());
    Bytes last(static_cast<size_t>(c.recordLength));
    ASSERT_TRUE(f->Read(c.records, last).ok());
    EXPECT_EQ(last[0], static_cast<uint8_t>(letter));
  }
}

// An update that renames and deletes files, with a crash at every write and sync: whole or
// untouched, and the folder is synced after its renames and deletions and before the journal
// is marked empty (the sync of the journal's bytes does not make them durable).
TEST_F(DataJournaledUpdate, RenamesAndDeletionsAreDurableBeforeTheJournalIsMarkedEmpty) {
  std::vector<std::string> calls;
  for (int n = 1;; ++n) {
    t_.WriteFileBytes("OLD.DAT", {'o'});
    t_.WriteFileBytes("NEW.TMP", {'n'});
    t_.WriteFileBytes("GONE.DAT", {'g'});
    Put("ONE.001", "ABC");
    const bool injected = CrashAt(
        n,
        [&](Session& op) {
          return Journaled(op, [&] {
            auto one = Open(op, "ONE.001");
            op.journal->ReplaceFile("NEW.TMP", "OLD.DAT");
            op.journal->DeleteFile("GONE.DAT");
            return one->Write(2, Rec('b'));
          });
        },
        &calls);
    Session after(t_.Session().platform);
    auto probe = Open(after, "ONE.001");
    platform::FileSystem& files = t_.Platform().files;
    if (OnDisk("ONE.001") == "AbC") {
      EXPECT_EQ(t_.FileBytes("OLD.DAT"), Bytes({'n'})) << n;
      EXPECT_FALSE(files.Exists("NEW.TMP")) << n;
      EXPECT_FALSE(files.Exists("GONE.DAT")) << n;
    } else {
      EXPECT_EQ(OnDisk("ONE.001"), "ABC") << n;
      EXPECT_EQ(t_.FileBytes("OLD.DAT"), Bytes({'o'})) << n;
      EXPECT_EQ(t_.FileBytes("NEW.TMP"), Bytes({'n'})) << n;
      EXPECT_EQ(t_.FileBytes("GONE.DAT"), Bytes({'g'})) << n;
    }
    if (!injected) break;
    ASSERT_LT(n, 40);
  }
  // Where the last call of a kind came (the journal's first block is written twice: the
  // update, then the mark).
  const auto at = [&](const std::string& prefix) {
    for (size_t i = calls.size(); i-- > 0;)
      if (calls[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
    return -1;
  };
  ASSERT_GE(at("Delete GONE.DAT"), 0);
  EXPECT_GT(at("SyncFolder"), at("Rename NEW.TMP"));
  EXPECT_GT(at("SyncFolder"), at("Delete GONE.DAT"));
  EXPECT_LT(at("SyncFolder"), at("Write KSLJRNL.001 record 1"));
}

TEST_F(DataJournaledUpdate, RecoverySaysOnThePromptLineWhatItDid) {
  Session& s = t_.Session();
  JournalIntent intent;
  JournalIntent::RecordImages one{"ONE.001", kLen, -1, {}, {}};
  one.records[3] = Rec('z');
  intent.files = {one};
  const Bytes complete = EncodeIntent(intent);

  struct Case {
    Bytes journal;
    Recovery outcome;
    std::string onDisk;
    std::string message;
  } cases[] = {
      {complete, Recovery::kFinished, "ABz", kUpdateFinishedMessage},
      {Bytes(complete.begin(), complete.end() - 3), Recovery::kDropped, "ABC",
       kUpdateDroppedMessage},
      {{}, Recovery::kNothing, "ABC", ""},  // as a build that truncated its journal left it
      {MarkedEmptyOver(complete), Recovery::kNothing, "ABC", ""},
  };
  for (const Case& c : cases) {
    Put("ONE.001", "ABC");
    Bytes padded = c.journal;
    padded.resize((padded.size() + 255) / 256 * 256, ' ');
    t_.WriteFileBytes("KSLJRNL.001", padded);
    t_.Platform().screen.Clear();
    Recovery outcome;
    ASSERT_TRUE(RecoverInterruptedUpdate(s, &outcome).ok());
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_EQ(OnDisk("ONE.001"), c.onDisk);
    EXPECT_EQ(t_.RowTrimmed(25), c.message);
    EXPECT_EQ(s.state.PromptNote, c.message);  // for the main menu to show once it is drawn
    s.state.PromptNote.clear();
    EXPECT_TRUE(HoldsNoUpdate(t_.FileBytes("KSLJRNL.001")));
    // A journal with nothing to do is read, never written.
    if (c.outcome == Recovery::kNothing) {
      EXPECT_EQ(t_.FileBytes("KSLJRNL.001"), padded);
      testing::DyingPlatform d(s.platform);
      Session again(d.platform);
      ASSERT_TRUE(RecoverInterruptedUpdate(again).ok());
      EXPECT_EQ(d.dying.MutatingCalls(), 0);
    }
  }
}

// An update whose journal was durable but which then failed (a file write or sync, or the mark
// of empty) is written again by the next recovery. A record written in between would be
// overwritten by it, so no write may reach the files until that recovery has happened: one made
// and reported as done must still be there after the next open.
TEST_F(DataJournaledUpdate, AWriteAfterAnUnfinishedUpdateIsNeverUndoneByItsRecovery) {
  int unfinished = 0;
  for (int n = 1;; ++n) {
    ASSERT_LT(n, 40);
    Put("ONE.001", "ABC");
    (void)t_.Platform().files.Delete("KSLJRNL.001");
    testing::DyingPlatform d(t_.Session().platform);
    Session op(d.platform);
    auto one = Open(op, "ONE.001");
    d.dying.FailAt(n);  // this call alone fails
    const Status update = Journaled(op, [&] { return one->Write(2, Rec('b')); });
    if (d.dying.FaultsInjected() == 0) {
      ASSERT_TRUE(update.ok());
      break;
    }
    const bool wasUnfinished = op.journal->unfinished;
    unfinished += wasUnfinished ? 1 : 0;
    // A plain write of the same record on the file already open.
    Status direct = one->Write(2, Rec('z'));
    if (direct.ok()) direct = one->Sync();
    if (wasUnfinished) {
      EXPECT_FALSE(direct.ok()) << n << ": written over an update still to be finished";
      // Any later open of a company file finishes the update; writes go through again.
      auto two = Open(op, "TWO.001");
      EXPECT_FALSE(op.journal->unfinished) << n;
      EXPECT_EQ(Letters(*one), "AbC") << n;
      direct = one->Write(2, Rec('z'));
      if (direct.ok()) direct = one->Sync();
      EXPECT_TRUE(direct.ok()) << n << ": " << direct.ToString();
    }
    d.crashy.Crash();
    Session after(t_.Session().platform);
    auto reopened = Open(after, "ONE.001");
    if (direct.ok()) {
      EXPECT_EQ(Letters(*reopened), "AzC") << n << ": a write reported done was undone";
    }
  }
  EXPECT_GT(unfinished, 0);  // the loop reached the calls after the journal was durable
}

// The next commit finishes an unfinished update before its own: neither is lost.
TEST_F(DataJournaledUpdate, TheNextCommitFinishesAnUnfinishedUpdateFirst) {
  testing::DyingPlatform d(t_.Session().platform);
  Session op(d.platform);
  auto one = Open(op, "ONE.001");
  auto two = Open(op, "TWO.001");
  // The last mutating call of an update, once the journal exists, is the sync of its mark.
  ASSERT_TRUE(Journaled(op, [&] { return one->Write(1, Rec('a')); }).ok());
  d.dying.FailAt(1000);
  ASSERT_TRUE(Journaled(op, [&] { return one->Write(1, Rec('A')); }).ok());
  const int calls = d.dying.MutatingCalls();
  d.dying.FailAt(calls);
  EXPECT_FALSE(Journaled(op, [&] { return one->Write(2, Rec('b')); }).ok());
  ASSERT_TRUE(op.journal->unfinished);
  d.dying.Disarm();
  ASSERT_TRUE(Journaled(op, [&] { return two->Write(1, Rec('p')); }).ok());
  EXPECT_FALSE(op.journal->unfinished);
  d.crashy.Crash();
  Session after(t_.Session().platform);
  EXPECT_EQ(Letters(*Open(after, "ONE.001")), "AbC");
  EXPECT_EQ(Letters(*Open(after, "TWO.001")), "pQ");
}

}  // namespace
}  // namespace kestrel::data
