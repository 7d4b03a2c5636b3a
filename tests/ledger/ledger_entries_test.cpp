// Placing and writing ledger entries: the date order with the century rule, checks kept in
// writing order, same-date entries in posting order, undated entries last, the block moves
// over many records, and what WriteLedgerEntry leaves in the entry, memo and account record.
#include "ledger/ledger_entries.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "ledger_fixture.h"
#include "platform/fault_file_system.h"

namespace kestrel::ledger {
namespace {

using testing::LedgerCompany;

struct Posting {
  const char* date;
  const char* check;
  const char* payee;
};

struct OrderCase {
  const char* name;
  std::vector<Posting> postings;
  std::vector<std::string> order;  // "date check payee" of records 2 ..
};

class LedgerOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(LedgerOrder, EntriesLandInTheirPlace) {
  LedgerCompany c;
  LedgerAccount account;
  c.Open("CHK", &account);
  for (const Posting& p : GetParam().postings) c.Post(account, 1, p.date, p.check, p.payee);
  EXPECT_EQ(c.Order("!CHK.001"), GetParam().order);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LedgerOrder,
    ::testing::Values(
        OrderCase{"CheckBeforeLaterDeposits",
                  {{"03-10-95", "", "D1"}, {"03-12-95", "", "D2"}, {"03-01-95", "101", "C1"}},
                  {"03-01-95 101 C1", "03-10-95 D1", "03-12-95 D2"}},
        OrderCase{"LaterCheckAfterTheLastCheck",
                  {{"03-01-95", "101", "C1"}, {"03-10-95", "", "D1"}, {"03-20-95", "102", "C2"}},
                  {"03-01-95 101 C1", "03-10-95 D1", "03-20-95 102 C2"}},
        OrderCase{
            "SameDateKeepsPostingOrder",
            {{"03-10-95", "", "FIRST"}, {"03-10-95", "", "SECOND"}, {"03-10-95", "", "THIRD"}},
            {"03-10-95 FIRST", "03-10-95 SECOND", "03-10-95 THIRD"}},
        // A check goes right after the last check, even one dated later.
        OrderCase{"ChecksKeepTheirWritingOrder",
                  {{"03-20-95", "101", "C1"}, {"03-05-95", "102", "C2"}},
                  {"03-20-95 101 C1", "03-05-95 102 C2"}},
        OrderCase{"AcrossTheYear2000",
                  {{"01-05-01", "", "NEW"}, {"12-30-99", "", "OLD"}, {"06-01-00", "", "MID"}},
                  {"12-30-99 OLD", "06-01-00 MID", "01-05-01 NEW"}},
        OrderCase{"YearsBelow80AreThisCentury",
                  {{"01-01-79", "", "2079"}, {"01-01-80", "", "1980"}},
                  {"01-01-80 1980", "01-01-79 2079"}},
        // Without a check number an entry of the check's date goes before the check.
        OrderCase{"DepositBeforeACheckOfItsDate",
                  {{"03-10-95", "101", "C1"}, {"03-10-95", "", "D1"}},
                  {"03-10-95 D1", "03-10-95 101 C1"}},
        OrderCase{"UndatedEntriesStayLast",
                  {{"03-10-95", "", "D1"},
                   {"", "", "UNDATED"},
                   {"03-01-95", "", "D0"},
                   {"00-00-00", "", "CLEARED"},
                   {"03-20-95", "", "D2"}},
                  {"03-01-95 D0", "03-10-95 D1", "03-20-95 D2", "UNDATED", "00-00-00 CLEARED"}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return info.param.name; });

// Enough entries that the search and the moves run over several blocks of different sizes.
TEST(LedgerInsert, BackDatedEntryMovesEveryLaterRecordIntact) {
  LedgerCompany c;
  LedgerAccount account;
  c.Open("CHK", &account);
  constexpr int kEntries = 20000;
  for (int i = 0; i < kEntries; ++i) {
    LedgerEntry e;
    e.amount = -(i + 1) / 100.0;
    e.date = "06-15-95";
    e.payee = "P" + std::to_string(i);
    ASSERT_TRUE(WriteLedgerEntry(account, e).ok());
  }
  int64_t record = 0;
  LedgerEntry early;
  early.amount = 0.5;
  early.date = "01-02-95";
  early.payee = "EARLY";
  ASSERT_TRUE(WriteLedgerEntry(account, early, &record).ok());
  EXPECT_EQ(record, 2);

  ASSERT_TRUE(ReadLedgerControl(account).ok());
  EXPECT_EQ(account.control.GlNextFree, kEntries + 3);
  LedgerEntryRecord r;
  ASSERT_TRUE(ReadLedgerEntry(account, 2, &r).ok());
  EXPECT_EQ(r.GlPayee, "EARLY");
  for (int i : {0, 1, 63, 64, 65, 191, 192, 5000, 13796, 13797, kEntries - 1}) {
    ASSERT_TRUE(ReadLedgerEntry(account, i + 3, &r).ok());
    EXPECT_EQ(r.GlPayee, "P" + std::to_string(i)) << "record " << i + 3;
    EXPECT_EQ(r.GlAmount, -(i + 1) / 100.0);
  }
  EXPECT_EQ(c.Records("!CHK.001"), kEntries + 2);
}

TEST(LedgerInsert, MiddlePlaceMovesOnlyTheLaterRecords) {
  LedgerCompany c;
  LedgerAccount account;
  c.Open("CHK", &account);
  for (int day = 1; day <= 300; ++day) {
    std::string date = "01-01-95";
    int month = 1 + (day - 1) / 28, dom = 1 + (day - 1) % 28;
    date[0] = static_cast<char>('0' + month / 10);
    date[1] = static_cast<char>('0' + month % 10);
    date[3] = static_cast<char>('0' + dom / 10);
    date[4] = static_cast<char>('0' + dom % 10);
    c.Post(account, 1, date, "", "D" + std::to_string(day));
  }
  // After 02-10-95 (day 38), before 02-11-95.
  int64_t record = c.Post(account, 1, "02-10-95", "", "INSERTED");
  EXPECT_EQ(record, 2 + 38);
  std::vector<std::string> order = c.Order("!CHK.001");
  ASSERT_EQ(order.size(), 301u);
  EXPECT_EQ(order[37], "02-10-95 D38");
  EXPECT_EQ(order[38], "02-10-95 INSERTED");
  EXPECT_EQ(order[39], "02-11-95 D39");
  EXPECT_EQ(order[300], "11-20-95 D300");
}

// A write that fails at any point of a back-dated posting (the moves, the memo, the entry,
// the account record) must never take an entry out of the file: each one is still there, at
// worst twice, and once the posting goes through the order is whole again.
TEST(LedgerInsert, AFailedWriteAtAnyPointLosesNoEntry) {
  constexpr int kEntries = 80;
  for (int n = 1;; ++n) {
    LedgerCompany c;
    {
      LedgerAccount account;
      c.Open("CHK", &account);
      for (int i = 0; i < kEntries; ++i)
        c.Post(account, 1, "06-10-95", "", "E" + std::to_string(i));
    }
    const std::vector<uint8_t> control = c.t.FileBytes("!CHK.001");

    platform::FaultFileSystem faulty(c.t.Platform().files);
    platform::Platform p = c.t.Session().platform;
    platform::Platform onFaulty{p.screen, p.keyboard, p.printer, p.clock, faulty, p.shell};
    data::Session op(onFaulty);
    op.state = c.t.State();
    LedgerAccount account;
    ASSERT_TRUE(OpenLedgerFiles(op, "CHK", &account).ok());
    faulty.FailAt(n);
    LedgerEntry e;
    e.amount = 2;
    e.date = "06-01-95";
    e.payee = "EARLY";
    e.memo = "BACK-DATED";
    platform::Status st = WriteLedgerEntry(account, e);
    const bool injected = faulty.FaultsInjected() > 0;
    EXPECT_EQ(st.ok(), !injected) << "call " << n;
    CloseLedgerAccount(account);

    // Every entry is somewhere in records 2 .. kEntries + 2.
    std::vector<int> seen(kEntries, 0);
    for (int64_t r = 2; r <= kEntries + 2; ++r) {
      std::string payee = LedgerCompany::Trim(c.Field("!CHK.001", r, 24, 30));
      if (payee.size() > 1 && payee[0] == 'E' && std::isdigit(static_cast<unsigned char>(payee[1])))
        ++seen[std::stoi(payee.substr(1))];
    }
    for (int i = 0; i < kEntries; ++i) ASSERT_GE(seen[i], 1) << "entry " << i << ", call " << n;

    if (!injected) {
      std::vector<std::string> order = c.Order("!CHK.001");
      ASSERT_EQ(order.size(), static_cast<size_t>(kEntries + 1));
      EXPECT_EQ(order[0], "06-01-95 EARLY");
      for (int i = 0; i < kEntries; ++i) EXPECT_EQ(order[i + 1], "06-10-95 E" + std::to_string(i));
      EXPECT_GT(n, kEntries);  // every move was a call that could fail
      break;
    }
  }
}

TEST(LedgerWrite, DepositRaisesTheBalanceAndTheEntryHoldsItsText) {
  LedgerCompany c;
  LedgerAccount account;
  c.Open("CHK", &account);
  LedgerEntry e;
  e.amount = -100;
  e.date = "06-15-95";
  e.payee = "Deposit";
  e.reference = "    12-47";
  e.headerRecord = 47;
  e.memo = "SALES OF THE DAY";
  int64_t record = 0;
  ASSERT_TRUE(WriteLedgerEntry(account, e, &record).ok());

  EXPECT_EQ(record, 2);
  EXPECT_EQ(c.Field("!CHK.001", 2, 0, 10), "      -100");
  EXPECT_EQ(c.Field("!CHK.001", 2, 24, 30), "Deposit" + std::string(23, ' '));
  EXPECT_EQ(c.Field("!CHK.001", 1, 0, 10), "     10000");
  EXPECT_EQ(c.NextFree("!CHK.001"), 3);
  // The memo goes to the record after the memo count (which is at least 1).
  LedgerEntryRecord r;
  ASSERT_TRUE(ReadLedgerEntry(account, 2, &r).ok());
  EXPECT_EQ(r.GlMemoRecord, 2);
  EXPECT_EQ(c.Field("%#CHK.001", 2, 0, 30, 30), "SALES OF THE DAY" + std::string(14, ' '));
  EXPECT_EQ(account.memoCount, 2);

  // A second entry with a memo gets the next memo record; one without gets none.
  c.Post(account, 25.5, "06-15-95", "", "NO MEMO");
  e.memo = "SECOND";
  ASSERT_TRUE(WriteLedgerEntry(account, e, &record).ok());
  ASSERT_TRUE(ReadLedgerEntry(account, 3, &r).ok());
  EXPECT_EQ(r.GlMemoRecord, 0);
  ASSERT_TRUE(ReadLedgerEntry(account, 4, &r).ok());
  EXPECT_EQ(r.GlMemoRecord, 3);
  EXPECT_EQ(c.Field("!CHK.001", 1, 0, 10), "     17450");
}

TEST(LedgerWrite, ChecksSetTheLastCheckNumberOtherEntriesKeepIt) {
  LedgerCompany c;
  LedgerAccount account;
  c.Open("CHK", &account);
  c.Post(account, 12.34, "06-01-95", "1001", "RENT");
  EXPECT_EQ(c.Field("!CHK.001", 1, 18, 6), "  1001");
  c.Post(account, -5, "06-02-95");
  EXPECT_EQ(c.Field("!CHK.001", 1, 18, 6), "  1001");
  EXPECT_EQ(c.Field("!CHK.001", 1, 0, 10), "      -734");
  EXPECT_EQ(account.control.GlBalance, -1234 + 500);
}

TEST(LedgerWrite, AmountsThatDoNotFitAreRefusedBeforeAnythingIsWritten) {
  LedgerCompany c;
  LedgerAccount account;
  c.Open("CHK", &account);
  c.Post(account, 10, "06-01-95");
  const std::vector<uint8_t> entries = c.t.FileBytes("!CHK.001");
  const std::vector<uint8_t> memos = c.t.FileBytes("%#CHK.001");

  // "-1234567.89" needs 11 characters; cutting it would store another amount.
  EXPECT_FALSE(FitsLedgerFields(account, -1234567.89));
  LedgerEntry e;
  e.amount = -1234567.89;
  e.date = "06-01-95";
  e.memo = "MUST NOT APPEAR";
  EXPECT_FALSE(WriteLedgerEntry(account, e).ok());
  EXPECT_EQ(c.t.FileBytes("!CHK.001"), entries);
  EXPECT_EQ(c.t.FileBytes("%#CHK.001"), memos);

  EXPECT_TRUE(FitsLedgerFields(account, -999999.99));
  EXPECT_TRUE(FitsLedgerFields(account, 1234567.89));
}

}  // namespace
}  // namespace kestrel::ledger
