/*
 * Checks that walking an account's chain of entries recomputes its balance in cents and finds
 * where the balance was zero and where the unbilled entries begin. AccountWith writes a header and
 * its entries and keeps their record numbers in ids; Walk reads the header back, runs the walk and
 * returns the result, which the tests compare with ids. Other tests go through VisitChain
 * directly, or draw the header screen and look for the repaired balance on the screen and in the
 * file.
 */
#include "accounts/account_balance.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "accounts/account_fixture.h"
#include "accounts/account_header_screen.h"
#include "data/record_codec.h"

namespace kestrel::accounts {
namespace {

using account_test::AccountCompany;
using account_test::EntrySpec;
using testing::TestSession;

class AccountBalance : public ::testing::Test {
 protected:
  int64_t AccountWith(int64_t carriedCents, const std::vector<EntrySpec>& entries) {
    data::HeaderRecord h = AccountCompany::NewHeader();
    h.HdrCarriedBalance = carriedCents;
    h.HdrBalance = 123456;  // deliberately wrong: the walk must not trust it
    const int64_t record = c.AddAccount("1", "Walker", h);
    ids = c.AddEntries(record, entries);
    return record;
  }

  BalanceWalk Walk(int64_t record) {
    data::HeaderRecord h = c.Header(record);
    BalanceWalk walk;
    EXPECT_TRUE(WalkAccountBalance(c.S(), record, h, &walk).ok());
    // The walk corrects the caller's header as well as returning the balance, so both must agree
    // in every test that uses this helper.
    EXPECT_EQ(h.HdrBalance, walk.running);
    return walk;
  }

  // c keeps a reference to t, so t must be declared first: members are built in this order and
  // destroyed in reverse.
  TestSession t;
  AccountCompany c{t};
  std::vector<int64_t> ids;
};

TEST_F(AccountBalance, RunningBalanceZeroPointAndBilledBalance) {
  // Carried 10.00; +100 billed, -100 billed, +30.005 (rounds half away: 30.01), +0.10.
  const int64_t record =
      AccountWith(1000, {{100, 60195, 60195}, {-110, 60195, 60195}, {30.005}, {0.10}});
  BalanceWalk walk = Walk(record);
  // In cents the balance runs 1000, 11000, 0, 3001, 3011, so the zero point is the third entry,
  // the first one after the zero.
  EXPECT_EQ(walk.running, 1000 + 10000 - 11000 + 3001 + 10);
  ASSERT_TRUE(walk.zeroPoint);
  EXPECT_EQ(*walk.zeroPoint, ids[2]);  // after -110 the running balance was 0
  EXPECT_EQ(walk.billedBalance, 0);
  ASSERT_TRUE(walk.firstUnbilled);
  EXPECT_EQ(*walk.firstUnbilled, ids[2]);
  EXPECT_EQ(walk.lastEntry, ids[3]);
  EXPECT_TRUE(walk.reachedEnd);
  EXPECT_EQ(walk.entries, 4);
  // The stored balance is put right, in the file too.
  EXPECT_EQ(c.Header(record).HdrBalance, 3011);
}

TEST_F(AccountBalance, WithoutBilledOrZeroEntries) {
  // The balance goes -2500, -1500, 500 and skips zero. firstUnbilled is expected empty although
  // neither entry is billed: it marks the entry after the last billed one, and there is none.
  const int64_t record = AccountWith(-2500, {{10}, {20}});
  BalanceWalk walk = Walk(record);
  EXPECT_EQ(walk.running, -2500 + 1000 + 2000);
  EXPECT_FALSE(walk.zeroPoint);
  EXPECT_FALSE(walk.firstUnbilled);
  EXPECT_EQ(walk.billedBalance, -2500);  // the carried-forward balance
}

TEST_F(AccountBalance, ZeroAmountEntryCountsAsBilledAndTheLastEntryCanCloseTheAccount) {
  // A zero-amount memo entry is posted with billed date 0.
  const int64_t record = AccountWith(0, {{40}, {0, 60195, 0}, {-40}});
  BalanceWalk walk = Walk(record);
  EXPECT_EQ(walk.running, 0);
  ASSERT_TRUE(walk.firstUnbilled);
  EXPECT_EQ(*walk.firstUnbilled, ids[2]);
  // The running balance after the memo entry: the 40.00 before it counts as billed although its
  // own billed date is 999999.
  EXPECT_EQ(walk.billedBalance, 4000);
  ASSERT_TRUE(walk.zeroPoint);
  EXPECT_EQ(*walk.zeroPoint, 0);  // zero after the last entry: nothing is open
}

TEST_F(AccountBalance, ALoopInTheLinksEndsTheWalk) {
  const int64_t record = AccountWith(0, {{1}, {2}});
  // The second entry links back to the first.
  data::EntryRecord second = c.EntryAt(ids[1]);
  second.EntNextEntry = ids[0];
  ASSERT_TRUE(data::WriteRecord(*c.S().File(data::kAccountChannel), ids[1], second).ok());
  BalanceWalk walk = Walk(record);
  // Being cut short is not an error: Walk has already required an ok status, and reachedEnd alone
  // reports it.
  EXPECT_FALSE(walk.reachedEnd);
  EXPECT_LE(walk.entries, 3);  // bounded by the records of the file, not endless
}

TEST_F(AccountBalance, AWalkOfChosenFieldsSeesTheChainAsTheFullWalkDoes) {
  const int64_t record = AccountWith(0, {{12.5, 60195, 60195}, {-3.25}, {0.01, 0, 70195}});
  const data::HeaderRecord h = c.Header(record);
  std::vector<data::EntryRecord> full;
  ASSERT_TRUE(VisitChain(c.S(), h.HdrFirstEntry, [&](int64_t, const data::EntryRecord& e) {
                full.push_back(e);
                return true;
              }).ok());
  ASSERT_EQ(full.size(), 3u);
  const data::FieldSelection<data::EntryRecord> chosen(
      &data::EntryRecord::EntAmount, &data::EntryRecord::EntDate, &data::EntryRecord::EntNextEntry);
  std::vector<int64_t> seen;
  ASSERT_TRUE(
      VisitChain(c.S(), h.HdrFirstEntry, chosen, [&](int64_t n, const data::EntryRecord& e) {
        // Entries are recorded at the end of the callback, so seen.size() is still the index of
        // the present one.
        const data::EntryRecord& f = full[seen.size()];
        EXPECT_EQ(e.EntAmount, f.EntAmount);
        EXPECT_EQ(e.EntDate, f.EntDate);
        EXPECT_EQ(e.EntNextEntry, f.EntNextEntry);
        EXPECT_EQ(e.EntAccountId, "");  // not chosen, not read
        seen.push_back(n);
        return true;
      }).ok());
  EXPECT_EQ(seen, ids);
  // A walk that would not read the links cannot follow them: refused, nothing visited.
  const data::FieldSelection<data::EntryRecord> noLinks(&data::EntryRecord::EntAmount);
  int visits = 0;
  EXPECT_FALSE(VisitChain(c.S(), h.HdrFirstEntry, noLinks, [&](int64_t, const data::EntryRecord&) {
                 ++visits;
                 return true;
               }).ok());
  EXPECT_EQ(visits, 0);
}

TEST_F(AccountBalance, DrawingTheHeaderScreenRepairsTheStoredBalance) {
  const int64_t record = AccountWith(500, {{100}, {-25}});
  ASSERT_EQ(c.Header(record).HdrBalance, 123456);
  Account a;
  ASSERT_TRUE(LoadAccount(c.S(), record, &a).ok());
  ASSERT_TRUE(AccountHeaderScreen(c.S(), a, AccountKind::kReceivable).ok());
  // 500 + 10000 - 2500 cents, replacing the 123456 asserted above.
  EXPECT_EQ(a.header.HdrBalance, 8000);
  EXPECT_EQ(c.Header(record).HdrBalance, 8000);
  EXPECT_EQ(account_test::ScreenText(t, 10, 2, 15), "       $80.00  ");

  // A credit balance shows its absolute value followed by CR.
  c.AddEntries(record, {{-100}});
  // a still holds the header read before the new entry was linked, so it is loaded again; 8000 -
  // 10000 gives -2000.
  ASSERT_TRUE(LoadAccount(c.S(), record, &a).ok());
  ASSERT_TRUE(AccountHeaderScreen(c.S(), a, AccountKind::kReceivable).ok());
  EXPECT_EQ(account_test::ScreenText(t, 10, 2, 15), "       $20.00CR");
  EXPECT_EQ(c.Header(record).HdrBalance, -2000);
}

TEST_F(AccountBalance, ANewAccountIsNotWrittenByTheWalk) {
  Account a = NewAccount(c.S(), AccountKind::kReceivable);
  // The count comes from the file's size, so a header appended by drawing would raise it by one.
  const int64_t before = c.FileRecords("ACCTHDR.001", data::HeaderRecord::kRecordLength);
  ASSERT_TRUE(AccountHeaderScreen(c.S(), a, AccountKind::kReceivable).ok());
  EXPECT_EQ(c.FileRecords("ACCTHDR.001", data::HeaderRecord::kRecordLength), before);
}

}  // namespace
}  // namespace kestrel::accounts
