/*
 * Tests the undo of an account's last entry below the dialogue: FindLastEntry reads the last entry
 * and the one before it, and UndoLastEntry takes that result and removes the entry. An undo blanks
 * the record in place, ends the chain one entry earlier, and takes the amount off the balance and
 * the cached total. The count of records in use falls just when the blanked record was the highest
 * one. The last test cuts the power at successive calls and accepts a whole undo or none.
 */
#include "accounts/undo_entry.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "accounts/posting_fixture.h"
#include "accounts/write_entry.h"
#include "data/money.h"
#include "data/record_codec.h"
#include "platform/fault_file_system.h"
#include "support/dying_platform.h"
#include "support/harness.h"

namespace kestrel::accounts {
namespace {

using test::PostingCompany;
using testing::TestSession;

constexpr char kAccount[] = "ACCOUNT.001";

NewEntry EntryOf(int64_t header, double amount) {
  NewEntry e;
  e.entry.EntAccountId = "7";
  e.entry.EntHeaderRecord = header;
  e.entry.EntAmount = amount;
  e.entry.EntBilledDate = kNotBilled;
  e.entry.EntDate = 61595;
  e.entry.EntKind = "1";
  e.entry.EntItemNumber = 5;
  e.entry.EntEmployeeInitials = "***";
  // Hours and an employee record are filled in so that the check of the emptied record has values
  // to clear.
  e.entry.EntHours = data::MarkedNumber::Number(250);
  e.entry.EntEmployeeRecord = 3;
  e.total = CachedTotal::kReceivables;
  return e;
}

std::vector<int64_t> Chain(PostingCompany& c, int64_t header) {
  std::vector<int64_t> chain;
  std::set<int64_t> seen;
  // The set of visited records ends the walk if the links loop.
  for (int64_t n = c.Header(header).HdrFirstEntry; n > 0 && seen.insert(n).second;
       n = c.Entry(n).EntNextEntry)
    chain.push_back(n);
  return chain;
}

// The header is read fresh from the file for each search, because an earlier posting or undo has
// moved its links. A failed search is recorded as a test failure, and the default result is
// returned.
LastEntry Last(TestSession& t, PostingCompany& c, int64_t header) {
  LastEntry last;
  EXPECT_TRUE(FindLastEntry(t.Session(), header, c.Header(header), &last).ok());
  return last;
}

TEST(UndoLastEntry, TheOnlyEntryEmptiesTheChainAndGivesBackTheLastRecord) {
  TestSession t;
  PostingCompany c(t);
  const int64_t a = c.AddAccount("1", "ADAMS", "7", 25000);
  ASSERT_TRUE(AddToCachedTotal(t.Session(), CachedTotal::kReceivables, 25000).ok());
  ASSERT_TRUE(WriteEntry(t.Session(), EntryOf(a, 100)).ok());

  LastEntry last = Last(t, c, a);
  EXPECT_EQ(last.last, 2);
  // A previous entry of 0 means the chain becomes empty, so the undo has to clear both header
  // links and has no earlier entry to unlink.
  EXPECT_EQ(last.previous, 0);
  ASSERT_TRUE(UndoLastEntry(t.Session(), a, CachedTotal::kReceivables, last).ok());

  EXPECT_EQ(c.Header(a).HdrFirstEntry, 0);
  EXPECT_EQ(c.Header(a).HdrLastEntry, 0);
  EXPECT_EQ(c.Header(a).HdrBalance, 25000);
  EXPECT_EQ(c.Total(1), 25000);
  EXPECT_EQ(c.Bytes(kAccount, 58, 1, 10, 12), "           1");
  // The count in memory has to follow the one on disk, or the next posting would skip the record
  // just given back.
  EXPECT_EQ(t.State().counts.EntryCountInUse, 1);
  // The emptied record: blank ID, kind and code, amount 0, every number 0.
  const std::string zero(4, '\0');
  EXPECT_EQ(c.Bytes(kAccount, 58, 2, 0, 6), "      ");
  EXPECT_EQ(c.Bytes(kAccount, 58, 2, 10, 12), "           0");
  EXPECT_EQ(c.Bytes(kAccount, 58, 2, 30, 1), " ");
  EXPECT_EQ(c.Bytes(kAccount, 58, 2, 39, 3), "   ");
  // These nine 4-byte fields, with the ID at 0, the amount at 10, the kind at 30 and the initials
  // at 39, make up the full 58 bytes, so no part of the old entry can remain unnoticed.
  for (int offset : {6, 22, 26, 31, 35, 42, 46, 50, 54})
    EXPECT_EQ(c.Bytes(kAccount, 58, 2, offset, 4), zero) << offset;

  // The next posting takes the record back.
  WrittenEntry again;
  ASSERT_TRUE(WriteEntry(t.Session(), EntryOf(a, 5), &again).ok());
  // The count went back to 1, so the next record is 2 again and the blanked record is simply
  // overwritten.
  EXPECT_EQ(again.record, 2);
  EXPECT_EQ(Chain(c, a), std::vector<int64_t>{2});
}

TEST(UndoLastEntry, ALaterEntryOfTheFileKeepsTheCountAndTheRecordStaysEmpty) {
  TestSession t;
  PostingCompany c(t);
  const int64_t a = c.AddAccount("1", "ADAMS");
  const int64_t b = c.AddAccount("1", "BAKER");
  ASSERT_TRUE(WriteEntry(t.Session(), EntryOf(a, 100)).ok());    // 2
  ASSERT_TRUE(WriteEntry(t.Session(), EntryOf(a, -30.5)).ok());  // 3
  ASSERT_TRUE(WriteEntry(t.Session(), EntryOf(b, 9)).ok());      // 4

  LastEntry last = Last(t, c, a);
  EXPECT_EQ(last.last, 3);
  EXPECT_EQ(last.previous, 2);
  EXPECT_EQ(last.entry.EntAmount, -30.5);
  ASSERT_TRUE(UndoLastEntry(t.Session(), a, CachedTotal::kReceivables, last).ok());

  EXPECT_EQ(Chain(c, a), std::vector<int64_t>{2});
  EXPECT_EQ(c.Header(a).HdrLastEntry, 2);
  // 100.00 - 30.50 + 30.50 is 10000 cents again. The total adds Baker's 9.00 and comes to 10900.
  EXPECT_EQ(c.Header(a).HdrBalance, 10000);
  // Entry 2 has to lose its link as well; otherwise a walk would run on into the blanked record 3.
  EXPECT_EQ(c.Entry(2).EntNextEntry, 0);
  EXPECT_EQ(c.Entry(3), EmptiedEntry());
  EXPECT_EQ(c.Total(1), 10900);
  // Record 4 is still in use by Baker, so lowering the count would let the next posting overwrite
  // it.
  EXPECT_EQ(t.State().counts.EntryCountInUse, 4);
  EXPECT_EQ(c.Bytes(kAccount, 58, 1, 10, 12), "           4");

  // Undo of B's entry, the highest record, lowers the count; A's emptied record is not reused.
  last = Last(t, c, b);
  ASSERT_TRUE(UndoLastEntry(t.Session(), b, CachedTotal::kReceivables, last).ok());
  EXPECT_EQ(t.State().counts.EntryCountInUse, 3);
  WrittenEntry next;
  ASSERT_TRUE(WriteEntry(t.Session(), EntryOf(a, 1), &next).ok());
  // A new record is always the count plus one, here 3 + 1. The blank record 3 lies below the count
  // and stays a hole.
  EXPECT_EQ(next.record, 4);
  EXPECT_EQ(Chain(c, a), (std::vector<int64_t>{2, 4}));
}

// The search itself succeeds and reports entry 0. It is the undo that must refuse this, and it
// must not add a record to ACCOUNT.
TEST(UndoLastEntry, AnAccountWithoutEntriesHasNothingToUndo) {
  TestSession t;
  PostingCompany c(t);
  const int64_t a = c.AddAccount("1", "ADAMS");
  LastEntry last = Last(t, c, a);
  EXPECT_EQ(last.last, 0);
  EXPECT_FALSE(UndoLastEntry(t.Session(), a, CachedTotal::kReceivables, last).ok());
  EXPECT_EQ(c.Records(kAccount, 58), 1);
}

TEST(UndoLastEntry, EmployeeUndoMovesNoTotal) {
  TestSession t;
  PostingCompany c(t);
  const int64_t e = c.AddAccount("5", "EVANS");
  // Two different totals are stored first, so a change to either, or a mix-up of the two, would
  // show.
  ASSERT_TRUE(AddToCachedTotal(t.Session(), CachedTotal::kReceivables, 111).ok());
  ASSERT_TRUE(AddToCachedTotal(t.Session(), CachedTotal::kPayables, 222).ok());
  NewEntry pay = EntryOf(e, -50);
  pay.total = CachedTotal::kNone;
  ASSERT_TRUE(WriteEntry(t.Session(), pay).ok());
  ASSERT_TRUE(UndoLastEntry(t.Session(), e, CachedTotal::kNone, Last(t, c, e)).ok());
  EXPECT_EQ(c.Total(1), 111);
  EXPECT_EQ(c.Total(2), 222);
  EXPECT_EQ(c.Header(e).HdrBalance, 0);
}

// An undo cut off at any write: no reader may count the entry in one place and not in another
// way that matters — the chain never reaches an entry with an amount that the header has
// already taken off, and the next posting joins the chain where a chain walk ends.
TEST(UndoLastEntry, AnInterruptedUndoIsWholeOrUntouched) {
  for (int n = 1;; ++n) {
    SCOPED_TRACE("power lost at call " + std::to_string(n));
    TestSession t;
    PostingCompany c(t);
    const int64_t a = c.AddAccount("1", "ADAMS");
    ASSERT_TRUE(WriteEntry(t.Session(), EntryOf(a, 100)).ok());  // 2
    ASSERT_TRUE(WriteEntry(t.Session(), EntryOf(a, 40)).ok());   // 3

    testing::DyingPlatform d(t.Session().platform);
    data::Session op(d.platform);
    op.state = t.State();
    PostingCompany::Open(op);
    LastEntry last;
    // The search runs before the fault is armed, because this test is about the undo's writes and
    // needs a valid entry to start from.
    ASSERT_TRUE(FindLastEntry(op, a, c.Header(a), &last).ok());
    d.dying.FailAt(n, platform::FaultFileSystem::Mode::kFromThenOn);
    platform::Status st = UndoLastEntry(op, a, CachedTotal::kReceivables, last);
    const bool injected = d.dying.FaultsInjected() > 0;
    EXPECT_EQ(st.ok(), !injected);
    // The power is lost even when the undo reported success, so the last round checks that a
    // finished undo survives.
    d.crashy.Crash();
    op.CloseAll();

    PostingCompany::Open(t.Session());
    const data::HeaderRecord h = c.Header(a);
    int64_t walked = 0;
    for (int64_t e : Chain(c, a)) walked += data::CentsOf(c.Entry(e).EntAmount);
    // Record 3 held 40.00, so an amount of 0 means that the undo took effect. A cut-off undo may
    // still be completed on reopening, which is why its reported status alone does not decide the
    // branch.
    const bool entryGone = c.Entry(3).EntAmount == 0;
    if (!injected || entryGone) {
      // All of the undo.
      EXPECT_TRUE(entryGone);
      EXPECT_EQ(Chain(c, a), std::vector<int64_t>{2});
      EXPECT_EQ(walked, 10000);
      EXPECT_EQ(h.HdrLastEntry, 2);
      EXPECT_EQ(h.HdrBalance, 10000);
      EXPECT_EQ(c.Total(1), 10000);
      EXPECT_EQ(t.State().counts.EntryCountInUse, 2);
    } else {
      // None of it.
      EXPECT_EQ(Chain(c, a), (std::vector<int64_t>{2, 3}));
      EXPECT_EQ(h.HdrLastEntry, 3);
      // 100.00 + 40.00, as before the undo; the other branch expects 10000 everywhere.
      EXPECT_EQ(h.HdrBalance, 14000);
      EXPECT_EQ(c.Total(1), 14000);
      EXPECT_EQ(t.State().counts.EntryCountInUse, 3);
    }
    WrittenEntry next;
    ASSERT_TRUE(WriteEntry(t.Session(), EntryOf(a, 1), &next).ok());
    std::vector<int64_t> chain = Chain(c, a);
    ASSERT_FALSE(chain.empty());
    EXPECT_EQ(chain.front(), 2);
    // The new entry must be the end of the walk in both outcomes: record 3 again after a completed
    // undo, record 4 when nothing was undone.
    EXPECT_EQ(chain.back(), next.record);
    EXPECT_EQ(c.Entry(2).EntAmount, 100);
    if (!injected) break;
    ASSERT_LT(n, 40);
  }
}

}  // namespace
}  // namespace kestrel::accounts
