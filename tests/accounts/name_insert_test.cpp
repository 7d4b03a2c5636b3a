#include "accounts/name_insert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/account_fixture.h"
#include "data/company_files.h"
#include "platform/fault_file_system.h"
#include "support/dying_platform.h"
#include "ui/name_index.h"

namespace kestrel::accounts {
namespace {

using account_test::AccountCompany;
using testing::TestSession;

// An index of accounts 1-3 without a free slot: start, ADAMS, BROWN, CARTER, end.
class AccountNameInsert : public ::testing::Test {
 protected:
  void SetUp() override {
    c.WriteIndex({AccountCompany::Entry("1", "ADAMS", 1), AccountCompany::Entry("1", "BROWN", 2),
                  AccountCompany::Entry("1", "CARTER", 3)});
    for (int64_t h = 1; h <= 3; ++h) {
      data::HeaderRecord header = AccountCompany::NewHeader();
      header.HdrLookupRecord = h + 1;
      header.HdrAddress1 = "Address " + std::to_string(h);
      c.WriteHeader(h, header);
    }
    c.State().counts.AccountHeaderCount = 3;
  }

  // The names of the index in record order ("" for a free slot, "@"/"{" for the sentinels).
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const data::LookupRecord& r : c.LookupRecords()) {
      if (ui::IsStartSentinel(r))
        names.push_back("@");
      else if (ui::IsEndSentinel(r))
        names.push_back("{");
      else
        names.push_back(r.LkpName);
    }
    return names;
  }

  // Every account's header points at its own entry, which points back.
  void ExpectHeadersPointAtTheirEntries() {
    for (int64_t h = 1; h <= c.State().counts.AccountHeaderCount; ++h) {
      SCOPED_TRACE("header " + std::to_string(h));
      const int64_t link = c.Header(h).HdrLookupRecord;
      EXPECT_EQ(c.Lookup(link).LkpHeaderRecord, h);
    }
  }

  Account Load(int64_t h) {
    Account a;
    EXPECT_TRUE(LoadAccount(c.S(), h, &a).ok());
    return a;
  }

  TestSession t;
  AccountCompany c{t};
};

// Adding an account whose name moves every entry of the index, with the power lost at each
// write in turn: the next start finds the new account with its entry and every moved entry
// known to its header, or the index and the header file as they were.
TEST_F(AccountNameInsert, APowerLossLeavesTheAddedAccountWholeOrAbsent) {
  const std::vector<std::string> before = Names();
  const std::vector<uint8_t> lookupBytes = t.FileBytes("LOOKUP.001");
  const std::vector<uint8_t> headerBytes = t.FileBytes("ACCTHDR.001");
  int whole = 0, absent = 0;
  for (int n = 1;; ++n) {
    SCOPED_TRACE("power lost at call " + std::to_string(n));
    c.S().CloseAll();
    t.WriteFileBytes("LOOKUP.001", lookupBytes);
    t.WriteFileBytes("ACCTHDR.001", headerBytes);
    bool injected = false;
    {
      testing::DyingPlatform d(c.S().platform);
      data::Session op(d.platform);
      op.state = c.State();
      ASSERT_TRUE(data::OpenCompanyFiles(op).ok());
      ASSERT_TRUE(data::ComputeFileCounts(op).ok());
      Account a = NewAccount(op, AccountKind::kReceivable);
      d.dying.FailAt(n, platform::FaultFileSystem::Mode::kFromThenOn);
      platform::Status st = InsertNameEntry(op, a, {"Aaron", 0}, AccountKind::kReceivable);
      injected = d.dying.FaultsInjected() > 0;
      EXPECT_EQ(st.ok(), !injected);
      d.crashy.Crash();
    }
    ASSERT_TRUE(data::OpenCompanyFiles(c.S()).ok());  // the next start
    ASSERT_TRUE(data::ComputeFileCounts(c.S()).ok());
    if (c.State().counts.AccountHeaderCount == 4) {
      EXPECT_EQ(Names(), (std::vector<std::string>{"@", "Aaron", "ADAMS", "BROWN", "CARTER", "{"}));
      ++whole;
    } else {
      EXPECT_FALSE(!injected);
      EXPECT_EQ(c.State().counts.AccountHeaderCount, 3);
      EXPECT_EQ(Names(), before);
      EXPECT_EQ(t.FileBytes("LOOKUP.001"), lookupBytes);
      ++absent;
    }
    ExpectHeadersPointAtTheirEntries();
    if (!injected) break;
    ASSERT_LT(n, 60);
  }
  EXPECT_GT(whole, 1);
  EXPECT_GT(absent, 1);
}

TEST_F(AccountNameInsert, InFrontOfEverythingShiftsEveryRecordAndGrowsTheFile) {
  Account a = NewAccount(c.S(), AccountKind::kReceivable);
  a.lookup.LkpAccountId = "12";
  int64_t moved = -1;
  ASSERT_TRUE(InsertNameEntry(c.S(), a, {"Aaron", 0}, AccountKind::kReceivable, &moved).ok());

  EXPECT_EQ(moved, 4);  // ADAMS, BROWN, CARTER and the end sentinel
  EXPECT_EQ(Names(), (std::vector<std::string>{"@", "Aaron", "ADAMS", "BROWN", "CARTER", "{"}));
  EXPECT_EQ(c.State().counts.LookupCount, 6);
  EXPECT_EQ(c.Lookup(1).LkpHeaderRecord, 6);  // record 1 keeps the count
  EXPECT_EQ(c.Lookup(1).LkpKind, "#");
  // The moved entries' headers were told their new places; nothing else of them changed.
  EXPECT_EQ(c.Header(1).HdrLookupRecord, 3);
  EXPECT_EQ(c.Header(3).HdrLookupRecord, 5);
  EXPECT_EQ(c.Header(2).HdrAddress1, "Address 2");

  const data::LookupRecord entry = c.Lookup(2);
  EXPECT_EQ(entry.LkpKind, "1");
  EXPECT_EQ(entry.LkpSplit, "0");  // " 0" in the file; rtext reads without the blank
  EXPECT_EQ(entry.LkpAccountId, "12");
  EXPECT_EQ(entry.LkpHeaderRecord, 4);
  // The new account's header exists in the file and points at its entry.
  EXPECT_EQ(c.Header(4).HdrLookupRecord, 2);
  EXPECT_EQ(a.header.HdrLookupRecord, 2);
  EXPECT_EQ(a.lookup, entry);
  const std::string note =
      " Note:  To shorten this delay select the 8.1 Reorganize name file function.";
  EXPECT_EQ(t.Row(25).substr(0, note.size()), note);
}

TEST_F(AccountNameInsert, RenameLeavesAFreeSlotThatTheNextInsertionReuses) {
  Account brown = Load(2);
  int64_t moved = -1;
  // BROWN becomes Young: its old place is freed, Young goes in front of the end sentinel.
  ASSERT_TRUE(InsertNameEntry(c.S(), brown, {"Young", 0}, AccountKind::kReceivable, &moved).ok());
  EXPECT_EQ(moved, 1);  // only the end sentinel
  EXPECT_EQ(Names(), (std::vector<std::string>{"@", "ADAMS", "", "CARTER", "Young", "{"}));
  const data::LookupRecord freed = c.Lookup(3);
  EXPECT_EQ(freed.LkpKind, "");
  EXPECT_EQ(freed.LkpSplit, "00");
  EXPECT_EQ(freed.LkpHeaderRecord, 0);

  // The next name sorting right after ADAMS takes the freed record without moving any.
  Account baker = NewAccount(c.S(), AccountKind::kReceivable);
  ASSERT_TRUE(InsertNameEntry(c.S(), baker, {"Baker", 0}, AccountKind::kReceivable, &moved).ok());
  EXPECT_EQ(moved, 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"@", "ADAMS", "Baker", "CARTER", "Young", "{"}));
  EXPECT_EQ(c.State().counts.LookupCount, 6);
  c.State().counts.AccountHeaderCount = 4;
  ExpectHeadersPointAtTheirEntries();
}

TEST_F(AccountNameInsert, TheSameNameAgainStaysInItsPlace) {
  Account carter = Load(3);
  int64_t moved = -1;
  ASSERT_TRUE(InsertNameEntry(c.S(), carter, {"Carter", 0}, AccountKind::kReceivable, &moved).ok());
  EXPECT_EQ(moved, 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"@", "ADAMS", "BROWN", "Carter", "{"}));
  EXPECT_EQ(c.State().counts.LookupCount, 5);
}

TEST_F(AccountNameInsert, AnEntryOfAnotherAccountIsNotFreed) {
  // Account 3's header wrongly names BROWN's record (account 2's entry).
  data::HeaderRecord h = c.Header(3);
  h.HdrLookupRecord = 3;
  c.WriteHeader(3, h);
  Account carter = Load(3);
  ASSERT_TRUE(InsertNameEntry(c.S(), carter, {"Dixon", 0}, AccountKind::kReceivable).ok());
  EXPECT_EQ(Names(), (std::vector<std::string>{"@", "ADAMS", "BROWN", "CARTER", "Dixon", "{"}));
  EXPECT_EQ(c.Lookup(3).LkpHeaderRecord, 2);

  // Nor is the start sentinel, whatever a header says.
  h.HdrLookupRecord = 1;
  c.WriteHeader(3, h);
  carter = Load(3);
  ASSERT_TRUE(InsertNameEntry(c.S(), carter, {"Evans", 0}, AccountKind::kReceivable).ok());
  EXPECT_TRUE(ui::IsStartSentinel(c.Lookup(1)));
}

TEST_F(AccountNameInsert, AHeaderNamedByTwoMovedEntriesIsToldTheNearerOne) {
  // A damaged index: CARTER's entry names BROWN's header too. Both move; the records are told
  // from the far end, so BROWN's, the nearer one, is told last.
  c.WriteIndex({AccountCompany::Entry("1", "ADAMS", 1), AccountCompany::Entry("1", "BROWN", 2),
                AccountCompany::Entry("1", "CARTER", 2)});
  Account a = NewAccount(c.S(), AccountKind::kReceivable);
  ASSERT_TRUE(InsertNameEntry(c.S(), a, {"Aaron", 0}, AccountKind::kReceivable).ok());
  EXPECT_EQ(Names(), (std::vector<std::string>{"@", "Aaron", "ADAMS", "BROWN", "CARTER", "{"}));
  EXPECT_EQ(c.Header(1).HdrLookupRecord, 3);
  EXPECT_EQ(c.Header(2).HdrLookupRecord, 4);
  EXPECT_EQ(c.Header(3).HdrLookupRecord, 4);  // CARTER's own header, named by no entry, stays
}

TEST(AccountNameInsertNewIndex, TheFirstNamesTakeTheFreeSlotsOfANewIndex) {
  TestSession t;
  AccountCompany c(t);
  ASSERT_EQ(c.State().counts.LookupCount, 4);
  for (const char* name : {"Miller", "Adams", "Zorn"}) {
    Account a = NewAccount(c.S(), AccountKind::kPayable);
    ASSERT_TRUE(InsertNameEntry(c.S(), a, {name, 0}, AccountKind::kPayable).ok());
    ASSERT_TRUE(SaveAccount(c.S(), a).ok());
  }
  std::vector<std::string> names;
  for (const data::LookupRecord& r : c.LookupRecords()) names.push_back(r.LkpName.substr(0, 6));
  EXPECT_EQ(names, (std::vector<std::string>{"@@@@@@", "Adams", "Miller", "Zorn", "{{{{{{"}));
  EXPECT_EQ(c.State().counts.LookupCount, 5);
  EXPECT_EQ(c.Lookup(2).LkpKind, "2");
  EXPECT_EQ(c.Header(1).HdrLookupRecord, 3);  // Miller, moved down by Adams
  EXPECT_EQ(c.Header(2).HdrLookupRecord, 2);
  EXPECT_EQ(c.Header(3).HdrLookupRecord, 4);
}

}  // namespace
}  // namespace kestrel::accounts
