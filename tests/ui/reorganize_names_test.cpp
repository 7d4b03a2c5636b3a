#include "ui/reorganize_names.h"

#include <gtest/gtest.h>

#include <functional>

#include "lookup_fixture.h"
#include "platform/fault_file_system.h"

namespace kestrel::ui {
namespace {

using data::LookupRecord;

class LookupReorganizeTest : public LookupFixture {
 protected:
  // A worn index: free slots in runs, none between some names, names in mixed case.
  // Records: 1 start, 2 free, 3 adams (h1), 4 free, 5 free, 6 BAKER (h2), 7 BROWN (h3), 8 end.
  void WriteWornIndex() {
    WriteIndex({FreeSlotRecord(), EntryOf({"adams", "1", "12", 1}), FreeSlotRecord(),
                FreeSlotRecord(), EntryOf({"BAKER", "5", "", 2}),
                EntryOf({"BROWN", "2", "    77", 3})});
    WriteHeader(1, 3);
    WriteHeader(2, 6);
    WriteHeader(3, 7);
  }

  // A free slot as it reads back (the blank kind reads as empty text).
  static LookupRecord FreeSlotRead() {
    LookupRecord r;
    r.LkpSplit = "00";
    return r;
  }

  bool Exists(const char* base) { return S().platform.files.Exists(S().DataFileName(base)); }

  // Every header points at an entry that names it, and the entries are in key order.
  void ExpectSoundIndex(const std::vector<std::string>& names) {
    std::vector<LookupRecord> records = IndexRecords();
    std::vector<std::string> found;
    std::string previous;
    for (size_t i = 0; i < records.size(); ++i) {
      const LookupRecord& r = records[i];
      if (IsFreeSlot(r) || IsStartSentinel(r) || IsEndSentinel(r)) continue;
      found.push_back(r.LkpName);
      EXPECT_LE(previous, UpperKey(r.LkpName));
      previous = UpperKey(r.LkpName);
      EXPECT_EQ(Header(r.LkpHeaderRecord).HdrLookupRecord, static_cast<int64_t>(i) + 1)
          << r.LkpName;
    }
    EXPECT_EQ(found, names);
    ASSERT_FALSE(records.empty());
    EXPECT_TRUE(IsStartSentinel(records.front()));
    EXPECT_TRUE(IsEndSentinel(records.back()));
    EXPECT_FALSE(Exists(kNewLookupBase));
    EXPECT_FALSE(Exists(kOldLookupBase));
  }
};

TEST_F(LookupReorganizeTest, ThreeNamesAlternateWithFreeSlotsAndHeadersFollow) {
  WriteWornIndex();
  t.Keys("");
  ASSERT_EQ(t.Run([](data::Session& s) { ReorganizeNameFile(s); }),
            testing::TestSession::Ended::kReturned);
  EXPECT_EQ(t.RowTrimmed(1), "8.1 - REORGANIZING NAME FILE");
  EXPECT_EQ(t.RowTrimmed(25), " Disk file re-organization in progress.  Stand by...");
  EXPECT_EQ(State().StepCode, 0);

  std::vector<LookupRecord> r = IndexRecords();
  ASSERT_EQ(r.size(), 8u);
  EXPECT_EQ(r[0].LkpKind, "#");
  EXPECT_EQ(r[0].LkpName, std::string(31, '@'));
  EXPECT_EQ(r[0].LkpHeaderRecord, 8);  // the highest record in use
  EXPECT_EQ(r[1], EntryOf({"adams", "1", "12", 1}));
  EXPECT_EQ(r[3], EntryOf({"BAKER", "5", "", 2}));
  EXPECT_EQ(r[5], EntryOf({"BROWN", "2", "77", 3}));
  for (int free : {2, 4, 6}) EXPECT_EQ(r[free], FreeSlotRead()) << free;
  EXPECT_EQ(r[7].LkpName, std::string(31, '{'));
  EXPECT_EQ(Header(1).HdrLookupRecord, 2);
  EXPECT_EQ(Header(2).HdrLookupRecord, 4);
  EXPECT_EQ(Header(3).HdrLookupRecord, 6);
  EXPECT_EQ(Header(3).HdrAddress1, "Address of 3");  // only the name pointer changed
  EXPECT_EQ(State().counts.LookupCount, 8);
  ExpectSoundIndex({"adams", "BAKER", "BROWN"});

  // The free slots are where the next names go: FindPlace finds room without a move.
  EXPECT_EQ(FindPlace(S(), "BAKERY"), 4);
  EXPECT_TRUE(IsFreeSlot(ReadLookup(S(), 5)));
}

TEST_F(LookupReorganizeTest, JunkSentinelsAndDuplicatesAreLeftOut) {
  std::string junk(29, ' ');
  junk += "XY";
  WriteIndex({
      EntryOf({"CLARK", "1", "", 1}),    // 2  kept
      EntryOf({"CLARK", "1", "", 1}),    // 3  duplicate: header 1 names record 2
      EntryOf({junk, "1", "", 2}),       // 4  junk
      EntryOf({"{{{GONE", "1", "", 0}),  // 5  an old end marker
      EntryOf({"@@@OLD", "#", "", 0}),   // 6  an old start marker
      EntryOf({"DROPPED", " ", "", 4}),  // 7  blank kind, its header names another
      EntryOf({"EVANS", " ", "", 3}),    // 8  blank kind, but the name of account 3
      EntryOf({"FOX", "2", "", 5}),      // 9  duplicate of a junk record: kept
      EntryOf({"   ", "2", "", 5}),      // 10 junk that header 5 points at
      EntryOf({"GRAY", "2", "", 99}),    // 11 no such header: kept, no header written
  });
  WriteHeader(1, 2);
  WriteHeader(2, 4);
  WriteHeader(3, 8);
  WriteHeader(4, 9);
  WriteHeader(5, 10);
  ASSERT_TRUE(RebuildNameFile(S()).ok());
  std::vector<std::string> names;
  for (const LookupRecord& r : IndexRecords())
    if (!IsFreeSlot(r) && !IsStartSentinel(r) && !IsEndSentinel(r)) names.push_back(r.LkpName);
  EXPECT_EQ(names, (std::vector<std::string>{"CLARK", "EVANS", "FOX", "GRAY"}));
  EXPECT_EQ(Header(1).HdrLookupRecord, 2);
  EXPECT_EQ(Header(3).HdrLookupRecord, 4);
  EXPECT_EQ(Header(5).HdrLookupRecord, 6);
  // Accounts left without a name lose the number, which now belongs to another name.
  EXPECT_EQ(Header(2).HdrLookupRecord, 0);
  EXPECT_EQ(Header(4).HdrLookupRecord, 0);
  EXPECT_EQ(State().counts.AccountHeaderCount, 5);
  EXPECT_EQ(S().File(data::kHeaderChannel)->RecordCount(), 5);
}

TEST_F(LookupReorganizeTest, EqualNamesKeepTheirOrderAndAnEmptyIndexStaysEmpty) {
  WriteIndex({EntryOf({"Smith", "1", "", 2}), EntryOf({"ADAMS", "1", "", 3}),
              EntryOf({"SMITH", "1", "", 1}), EntryOf({"smith", "2", "", 4})});
  for (int h = 1; h <= 4; ++h) WriteHeader(h, h == 1 ? 4 : h == 2 ? 2 : h == 3 ? 3 : 5);
  ASSERT_TRUE(RebuildNameFile(S()).ok());
  ExpectSoundIndex({"ADAMS", "Smith", "SMITH", "smith"});

  WriteIndex({FreeSlotRecord(), FreeSlotRecord()});
  ASSERT_TRUE(RebuildNameFile(S()).ok());
  std::vector<LookupRecord> r = IndexRecords();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_TRUE(IsStartSentinel(r[0]));
  EXPECT_TRUE(IsEndSentinel(r[1]));
}

// Recovery of each state a rebuild can stop in, with and without an open that created an
// empty index in between.
TEST_F(LookupReorganizeTest, RecoveryPutsEachInterruptedStateRight) {
  auto dos = [&](const char* base) { return S().DataFileName(base); };
  platform::FileSystem& files = S().platform.files;
  struct Case {
    const char* what;
    std::function<void()> interrupt;
    std::vector<std::string> names;
  };
  // After a finished rebuild of the worn index, LOOKUP is the new index. Each case puts the
  // files in the state a stop would have left.
  const std::vector<std::string> worn = {"adams", "BAKER", "BROWN"};
  std::vector<Case> cases = {
      {"half-written LOOKUPB beside the old index",
       [&] {
         std::unique_ptr<platform::RecordFile> f;
         ASSERT_TRUE(files.OpenRecordFile(dos(kNewLookupBase), 44, &f).ok());
         ASSERT_TRUE(data::WriteRecord(*f, 2, EntryOf({"ZED", "1", "", 1})).ok());
       },
       worn},
      {"between the renames",
       [&] {
         ASSERT_TRUE(RebuildNameFile(S()).ok());
         S().Close(data::kLookupChannel);
         // As if LOOKUP -> LOOKUPO had happened but not LOOKUPB -> LOOKUP: the headers still
         // hold the old numbers.
         ASSERT_TRUE(files.Rename(dos(data::kLookupBase), dos(kNewLookupBase)).ok());
         WriteHeader(1, 3);
         WriteHeader(2, 6);
         WriteHeader(3, 7);
         std::unique_ptr<platform::RecordFile> f;
         ASSERT_TRUE(files.OpenRecordFile(dos(kOldLookupBase), 44, &f).ok());
         ASSERT_TRUE(data::WriteRecord(*f, 1, data::NewLookupRecord(1)).ok());
       },
       worn},
      {"between the renames, after an open made an empty index",
       [&] {
         ASSERT_TRUE(RebuildNameFile(S()).ok());
         S().Close(data::kLookupChannel);
         ASSERT_TRUE(files.Rename(dos(data::kLookupBase), dos(kNewLookupBase)).ok());
         WriteHeader(1, 3);
         WriteHeader(2, 6);
         std::unique_ptr<platform::RecordFile> f;
         ASSERT_TRUE(files.OpenRecordFile(dos(kOldLookupBase), 44, &f).ok());
         f.reset();
         ASSERT_TRUE(data::OpenCompanyFiles(S()).ok());
         ASSERT_TRUE(data::ComputeFileCounts(S()).ok());
         EXPECT_EQ(State().counts.LookupCount, 4);
       },
       worn},
      {"headers not yet pointed at the new index",
       [&] {
         ASSERT_TRUE(RebuildNameFile(S()).ok());
         for (int h = 1; h <= 3; ++h) WriteHeader(h, 7);
         std::unique_ptr<platform::RecordFile> f;
         ASSERT_TRUE(files.OpenRecordFile(dos(kOldLookupBase), 44, &f).ok());
       },
       worn},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteWornIndex();
    c.interrupt();
    ASSERT_TRUE(RecoverNameFile(S()).ok());
    ASSERT_TRUE(data::OpenCompanyFiles(S()).ok());
    ASSERT_TRUE(data::ComputeFileCounts(S()).ok());
    ExpectSoundIndex(c.names);
    EXPECT_TRUE(RecoverNameFile(S()).ok());  // nothing left to do
  }

  // An index with names in place of the one waiting is not thrown away.
  WriteWornIndex();
  ASSERT_TRUE(RebuildNameFile(S()).ok());
  std::unique_ptr<platform::RecordFile> f;
  ASSERT_TRUE(files.OpenRecordFile(dos(kNewLookupBase), 44, &f).ok());
  ASSERT_TRUE(files.OpenRecordFile(dos(kOldLookupBase), 44, &f).ok());
  f.reset();
  EXPECT_EQ(RecoverNameFile(S()).code(), platform::Status::Code::kCorrupt);
  EXPECT_TRUE(Exists(kNewLookupBase));
  EXPECT_TRUE(Exists(kOldLookupBase));
  EXPECT_EQ(FindByPrefix(S(), "BR").first, 6);  // the rebuilt index is still in use
}

// The rebuild stopped by a failing disk at every one of its file operations in turn (and
// nothing written after it, as in a crash), then the next start: the index must be sound.
TEST_F(LookupReorganizeTest, AStopAtAnyPointLeavesAUsableIndex) {
  platform::HeadlessPlatform& hp = t.Platform();
  for (bool openFirst : {false, true}) {
    for (int n = 1;; ++n) {
      SCOPED_TRACE("fail at call " + std::to_string(n) + (openFirst ? ", files opened first" : ""));
      WriteWornIndex();
      S().CloseAll();
      int injected = 0;
      {
        platform::FaultFileSystem faulty(hp.files);
        platform::Platform p{hp.screen, hp.keyboard, hp.printer, hp.clock, faulty, hp.shell};
        data::Session broken(p);
        broken.state = State();
        ASSERT_TRUE(data::OpenCompanyFiles(broken).ok());
        ASSERT_TRUE(data::ComputeFileCounts(broken).ok());
        faulty.FailAt(n, platform::FaultFileSystem::Mode::kFromThenOn);
        RebuildNameFile(broken).IgnoreError();
        injected = faulty.FaultsInjected();
        broken.CloseAll();
      }
      // The next start.
      if (openFirst) {
        ASSERT_TRUE(data::OpenCompanyFiles(S()).ok());
        ASSERT_TRUE(data::ComputeFileCounts(S()).ok());
      }
      ASSERT_TRUE(RecoverNameFile(S()).ok());
      ASSERT_TRUE(data::OpenCompanyFiles(S()).ok());
      ASSERT_TRUE(data::ComputeFileCounts(S()).ok());
      ExpectSoundIndex({"adams", "BAKER", "BROWN"});
      if (injected == 0) break;
      ASSERT_LT(n, 500);
    }
  }
}

TEST_F(LookupReorganizeTest, AFailedRebuildIsReportedAndLeavesTheOldIndex) {
  WriteWornIndex();
  S().CloseAll();
  platform::HeadlessPlatform& hp = t.Platform();
  {
    platform::FaultFileSystem faulty(hp.files);
    platform::Platform p{hp.screen, hp.keyboard, hp.printer, hp.clock, faulty, hp.shell};
    data::Session broken(p);
    broken.state = State();
    faulty.FailAt(1, platform::FaultFileSystem::Mode::kFromThenOn);
    // The message waits for C/R; the script ends there.
    t.Run([&](data::Session&) { ReorganizeNameFile(broken); });
    EXPECT_GT(faulty.FaultsInjected(), 0);
    EXPECT_EQ(broken.state.StepCode, 0);
    EXPECT_EQ(t.Row(25).substr(0, 28), " Name file not reorganized: ");
    EXPECT_EQ(t.Beeps(), 1);
    t.Keys("Enter");
    t.Run([&](data::Session&) { ReorganizeNameFile(broken); });
    broken.CloseAll();
  }
  EXPECT_EQ(hp.keyboard.Remaining(), 0u);
  ASSERT_TRUE(RecoverNameFile(S()).ok());
  ASSERT_TRUE(data::OpenCompanyFiles(S()).ok());
  ASSERT_TRUE(data::ComputeFileCounts(S()).ok());
  EXPECT_EQ(FindByPrefix(S(), "BR").first, 7);
  EXPECT_EQ(Header(3).HdrLookupRecord, 7);
}

}  // namespace
}  // namespace kestrel::ui
