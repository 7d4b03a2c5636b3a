/*
 * Posts entries with WriteEntry to a small test company and checks what lands in the files:
 * decoded records, raw bytes at fixed offsets and the counts in the session state. A posting takes
 * the next record, is linked behind the account's last entry, and moves the account's balance and,
 * for some kinds, a cached total. The tests at the end repeat one posting with a fault at call n,
 * for n = 1, 2 and so on until a run meets no fault. After each run the files are reopened and
 * must hold the whole posting or none of it.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "accounts/posting_fixture.h"
#include "accounts/write_entry.h"
#include "data/company_files.h"
#include "data/money.h"
#include "data/record_codec.h"
#include "data/recovery_journal.h"
#include "platform/fault_file_system.h"
#include "support/dying_platform.h"
#include "support/harness.h"

namespace kestrel::accounts {
namespace {

using test::AccountSetup;
using test::PostingCompany;
using testing::TestSession;

// Bytes() takes the file, its record length, a record number counted from 1, an offset counted
// from 0 and a width. The record lengths used here are 58, 174, 31 and 42, in the order of these
// names.
constexpr char kAccount[] = "ACCOUNT.001";
constexpr char kHeaders[] = "ACCTHDR.001";
constexpr char kDescriptions[] = "ADEMESS.001";
constexpr char kBalances[] = "BALSHT.001";

// The amount is in dollars, while header balances and cached totals are compared in cents. The
// date 61595 is 06-15-95 with its leading zero dropped. Tests that add free-text description lines
// pass item 0.
NewEntry EntryOf(int64_t header, const std::string& id, double amount,
                 CachedTotal total = CachedTotal::kReceivables, int64_t item = 5) {
  NewEntry e;
  e.entry.EntAccountId = id;
  e.entry.EntHeaderRecord = header;
  e.entry.EntAmount = amount;
  e.entry.EntBilledDate = kNotBilled;
  e.entry.EntDate = 61595;
  e.entry.EntKind = "1";
  e.entry.EntItemNumber = item;
  e.entry.EntEmployeeInitials = "***";
  e.total = total;
  return e;
}

// The chain of an account as a chain walk reads it: the records from its first entry on.
std::vector<int64_t> Chain(PostingCompany& c, int64_t header) {
  std::vector<int64_t> chain;
  int64_t n = c.Header(header).HdrFirstEntry;
  std::set<int64_t> seen;
  // The insert fails on a record already visited, so a chain that loops ends the walk instead of
  // hanging the test. A next link of 0 is the normal end.
  while (n > 0 && seen.insert(n).second) {
    chain.push_back(n);
    n = c.Entry(n).EntNextEntry;
  }
  return chain;
}

TEST(PostingWriteEntry, FirstAndSecondPostingsLinkTheChain) {
  TestSession t;
  PostingCompany c(t);
  const int64_t a = c.AddAccount("1", "ADAMS", "12");
  const int64_t b = c.AddAccount("1", "BAKER");

  WrittenEntry first;
  ASSERT_TRUE(WriteEntry(t.Session(), EntryOf(a, "12", 100), &first).ok());
  // Record 1 of ACCOUNT holds counts and format markers, so the first entry of a new company is
  // record 2.
  EXPECT_EQ(first.record, 2);
  EXPECT_EQ(first.previousLast, 0);
  EXPECT_EQ(c.Header(a).HdrFirstEntry, 2);
  EXPECT_EQ(c.Header(a).HdrLastEntry, 2);
  EXPECT_EQ(c.Bytes(kAccount, 58, 1, 10, 12), "           2");  // records in use
  EXPECT_EQ(c.Bytes(kAccount, 58, 2, 0, 6), "    12");
  // Amounts are stored as right-aligned text in dollars, whereas the header's balance further down
  // is text in cents.
  EXPECT_EQ(c.Bytes(kAccount, 58, 2, 10, 12), "         100");

  // Another account's entry in between does not touch the chain.
  ASSERT_TRUE(WriteEntry(t.Session(), EntryOf(b, "", 7)).ok());
  WrittenEntry second;
  ASSERT_TRUE(WriteEntry(t.Session(), EntryOf(a, "12", -25.5), &second).ok());
  // Baker's entry took record 3, so Adams's chain has to jump from record 2 to record 4.
  EXPECT_EQ(second.record, 4);
  EXPECT_EQ(second.previousLast, 2);
  EXPECT_EQ(c.Entry(2).EntNextEntry, 4);
  EXPECT_EQ(c.Entry(4).EntNextEntry, 0);
  EXPECT_EQ(c.Header(a).HdrFirstEntry, 2);
  EXPECT_EQ(c.Header(a).HdrLastEntry, 4);
  EXPECT_EQ(c.Header(b).HdrFirstEntry, 3);
  EXPECT_EQ(c.Bytes(kAccount, 58, 4, 10, 12), "       -25.5");
  // 100.00 - 25.50 leaves 74.50, stored as 7450 cents.
  EXPECT_EQ(c.Bytes(kHeaders, 174, a, 130, 12), "        7450");
  EXPECT_EQ(c.Bytes(kAccount, 58, 1, 10, 12), "           4");
  // Record 1 is decoded here as if it were an entry; its next field holds 2 because two accounts
  // were added.
  EXPECT_EQ(c.Entry(1).EntNextEntry, 2);  // the header count
  // The format markers of record 1 stay.
  EXPECT_EQ(c.Bytes(kAccount, 58, 1, 39, 3), "***");
  EXPECT_EQ(c.Bytes(kAccount, 58, 1, 42, 4), "####");
  EXPECT_EQ(c.Bytes(kAccount, 58, 1, 54, 4), "%%%%");
  // The count in memory must move together with the one on disk, because the next record number
  // depends on it.
  EXPECT_EQ(t.State().counts.EntryCountInUse, 4);
}

TEST(PostingWriteEntry, ACreditLowersTheBalanceAndTheTotalInCents) {
  TestSession t;
  PostingCompany c(t);
  const int64_t a = c.AddAccount("1", "ADAMS", "", 25000);
  // The opening balance given to AddAccount does not reach the cached total, so the total is
  // raised separately to start level with the account.
  ASSERT_TRUE(AddToCachedTotal(t.Session(), CachedTotal::kReceivables, 25000).ok());

  ASSERT_TRUE(WriteEntry(t.Session(), EntryOf(a, "", -100)).ok());
  EXPECT_EQ(c.Header(a).HdrBalance, 15000);
  EXPECT_EQ(c.Bytes(kHeaders, 174, a, 130, 12), "       15000");
  EXPECT_EQ(c.Bytes(kAccount, 58, 2, 10, 12), "        -100");
  EXPECT_EQ(c.Total(1), 15000);
  EXPECT_EQ(c.Bytes(kBalances, 42, 1, 30, 12), "       15000");
}

// Kind 1 moves balance record 1, kind 2 moves record 2, and kind 5 moves neither. The account's
// own balance moves in all three cases.
TEST(PostingWriteEntry, EachKindMovesItsOwnTotalAndNeverALedgerLine) {
  struct Case {
    const char* kind;
    int64_t receivables;
    int64_t payables;
  };
  for (const Case& k : {Case{"1", 1234, 0}, Case{"2", 0, 1234}, Case{"5", 0, 0}}) {
    SCOPED_TRACE(k.kind);
    TestSession t;
    PostingCompany c(t);
    const int64_t a = c.AddAccount(k.kind, "ADAMS");
    // Record 3 lies just behind the two cached totals. Comparing its raw bytes before and after
    // shows that a posting neither rewrites nor shifts the lines that follow the totals.
    data::BalanceRecord ledgerLine{"Checking account", "       CHECK"};
    ASSERT_TRUE(data::WriteRecord(*t.Session().File(data::kBalanceChannel), 3, ledgerLine).ok());
    const std::string ledgerBytes = c.Bytes(kBalances, 42, 3, 0, 42);

    ASSERT_TRUE(WriteEntry(t.Session(), EntryOf(a, "", 12.34, CachedTotalOfKind(k.kind))).ok());
    EXPECT_EQ(c.Total(1), k.receivables);
    EXPECT_EQ(c.Total(2), k.payables);
    EXPECT_EQ(c.Bytes(kBalances, 42, 3, 0, 42), ledgerBytes);
    EXPECT_EQ(c.Records(kBalances, 42), 3);
    EXPECT_EQ(c.Header(a).HdrBalance, 1234);
  }
}

TEST(PostingWriteEntry, FreeTextLinesFollowTheCountAndAreNamedByTheEntry) {
  TestSession t;
  PostingCompany c(t);
  const int64_t a = c.AddAccount("1", "ADAMS");
  NewEntry e = EntryOf(a, "", 0, CachedTotal::kReceivables, 0);
  e.description = {"Replaced the gasket on the", "front pump and tested it", "twice"};
  WrittenEntry written;
  ASSERT_TRUE(WriteEntry(t.Session(), e, &written).ok());
  EXPECT_EQ(written.firstDescription, 2);
  EXPECT_EQ(c.Entry(2).EntReference, 2);
  // Each description record is 30 columns of text and a flag: 1 when another line of the same
  // entry follows, 0 on the last. The entry stores just the first record number, so a reader
  // depends on the flag to know where to stop.
  EXPECT_EQ(c.Bytes(kDescriptions, 31, 2, 0, 31), "Replaced the gasket on the    1");
  EXPECT_EQ(c.Bytes(kDescriptions, 31, 3, 0, 31), "front pump and tested it      1");
  EXPECT_EQ(c.Bytes(kDescriptions, 31, 4, 0, 31), "twice                         0");
  // The count includes record 1 itself: three lines in records 2 to 4 give 4, and the next
  // description starts at 5.
  EXPECT_EQ(c.Bytes(kDescriptions, 31, 1, 0, 30), " 4" + std::string(28, ' '));

  NewEntry more = EntryOf(a, "", 1, CachedTotal::kReceivables, 0);
  more.description = {"Call-out"};
  ASSERT_TRUE(WriteEntry(t.Session(), more).ok());
  EXPECT_EQ(c.Entry(3).EntReference, 5);
  EXPECT_EQ(c.Bytes(kDescriptions, 31, 5, 0, 31), "Call-out                      0");
  EXPECT_EQ(c.Bytes(kDescriptions, 31, 1, 0, 2), " 5");
  EXPECT_EQ(t.State().counts.DescriptionCount, 5);

  // An item description writes nothing to ADEMESS and keeps the entry's number.
  NewEntry check = EntryOf(a, "", -3, CachedTotal::kReceivables, 1);
  // With item 1 the reference belongs to the caller, so WriteEntry must pass it through and not
  // replace it with a description record number.
  check.entry.EntReference = 4711;
  ASSERT_TRUE(WriteEntry(t.Session(), check).ok());
  EXPECT_EQ(c.Entry(4).EntReference, 4711);
  EXPECT_EQ(c.Records(kDescriptions, 31), 5);
}

TEST(PostingWriteEntry, AppendsAtTheTrueEndOfAChainItsHeaderLagsBehind) {
  TestSession t;
  PostingCompany c(t);
  const int64_t a = c.AddAccount("1", "ADAMS");
  const int64_t b = c.AddAccount("1", "BAKER");
  ASSERT_TRUE(WriteEntry(t.Session(), EntryOf(a, "", 1)).ok());  // 2
  ASSERT_TRUE(WriteEntry(t.Session(), EntryOf(a, "", 2)).ok());  // 3
  ASSERT_TRUE(WriteEntry(t.Session(), EntryOf(b, "", 4)).ok());  // 4
  // An earlier posting got as far as the link: the header still names entry 2 as the last.
  data::HeaderRecord h = c.Header(a);
  // The chain really runs 2, 3 while the header stops at 2. Linking straight behind entry 2 would
  // overwrite its link and cut entry 3 out of the chain.
  h.HdrLastEntry = 2;
  ASSERT_TRUE(data::WriteRecord(*t.Session().File(data::kHeaderChannel), a, h).ok());

  WrittenEntry written;
  ASSERT_TRUE(WriteEntry(t.Session(), EntryOf(a, "", 8), &written).ok());
  EXPECT_EQ(written.previousLast, 3);
  EXPECT_EQ(Chain(c, a), (std::vector<int64_t>{2, 3, 5}));
  EXPECT_EQ(Chain(c, b), (std::vector<int64_t>{4}));

  // A link to an entry of no account (one emptied by an undo) is not followed.
  ASSERT_TRUE(
      data::WriteRecord(*t.Session().File(data::kAccountChannel), 5, data::EntryRecord{}).ok());
  // Entry 3 still links to record 5, which is now blank. The posting must treat 3 as the end and
  // point it at the new record 6; record 5 stays unused because the count still includes it.
  h = c.Header(a);
  h.HdrLastEntry = 3;
  ASSERT_TRUE(data::WriteRecord(*t.Session().File(data::kHeaderChannel), a, h).ok());
  ASSERT_TRUE(WriteEntry(t.Session(), EntryOf(a, "", 16), &written).ok());
  EXPECT_EQ(written.previousLast, 3);
  EXPECT_EQ(Chain(c, a), (std::vector<int64_t>{2, 3, 6}));
}

// One account exists, so header 2 is just past the end and 0 just before the start. Both must be
// refused before anything is written, which leaves ACCOUNT with its record 1 alone.
TEST(PostingWriteEntry, RefusesAnAccountOutsideTheHeaderFile) {
  TestSession t;
  PostingCompany c(t);
  c.AddAccount("1", "ADAMS");
  EXPECT_FALSE(WriteEntry(t.Session(), EntryOf(2, "", 1)).ok());
  EXPECT_FALSE(WriteEntry(t.Session(), EntryOf(0, "", 1)).ok());
  EXPECT_EQ(c.Records(kAccount, 58), 1);
}

// ---- interrupted postings -------------------------------------------------------------------

// What the next start finds after a posting of -40.00 (with two description lines) to ADAMS,
// whose chain held one entry of 100.00, was cut off somewhere: all of the posting or none of
// it. `complete`: the posting reported success, so all of it must be there.
void CheckInterruptedPosting(PostingCompany& c, TestSession& t, int64_t a, int64_t b,
                             bool complete) {
  PostingCompany::Open(t.Session());  // the next start
  // Read after the reopening above, so this is the count taken from the files and not one left in
  // memory by an earlier posting.
  const int64_t inUse = t.State().counts.EntryCountInUse;
  const std::vector<int64_t> chain = Chain(c, a);
  const data::HeaderRecord h = c.Header(a);
  EXPECT_EQ(Chain(c, b), std::vector<int64_t>{3});
  EXPECT_TRUE(data::HoldsNoUpdate(t.FileBytes("KSLJRNL.001")));
  // A posting that reported failure may still be completed by the restart, so the chain's length
  // decides which outcome to check. A reported success leaves no choice.
  if (complete || chain.size() == 2) {
    EXPECT_EQ(chain, (std::vector<int64_t>{2, 4}));
    EXPECT_EQ(inUse, 4);
    EXPECT_EQ(c.Records(kAccount, 58), 4);
    EXPECT_EQ(h.HdrLastEntry, 4);
    // 100.00 - 40.00 is 6000 cents for ADAMS; the total also holds BAKER's 5.00, which makes 6500.
    EXPECT_EQ(h.HdrBalance, 6000);
    EXPECT_EQ(c.Total(1), 6500);
    EXPECT_EQ(c.Entry(4).EntAmount, -40);
    EXPECT_EQ(c.Entry(4).EntReference, 2);
    EXPECT_EQ(c.Description(2).DescText, "first line");
    EXPECT_EQ(c.Description(3).DescText, "second line");
  } else {
    EXPECT_EQ(chain, std::vector<int64_t>{2});
    EXPECT_EQ(inUse, 3);
    EXPECT_EQ(c.Records(kAccount, 58), 3);  // not even an unused record 4
    // The earlier postings had no text, so the file must still be empty, without even its count
    // record.
    EXPECT_EQ(c.Records(kDescriptions, 31), 0);
    EXPECT_EQ(h.HdrLastEntry, 2);
    EXPECT_EQ(h.HdrBalance, 10000);
    EXPECT_EQ(c.Total(1), 10500);
  }
  // The next posting lands after whatever the chain now holds and overwrites nothing linked.
  WrittenEntry next;
  // The files must also be fit for further work: one more posting has to extend the chain just
  // read by exactly one record.
  ASSERT_TRUE(WriteEntry(t.Session(), EntryOf(a, "", 1), &next).ok());
  std::vector<int64_t> after = chain;
  after.push_back(next.record);
  EXPECT_EQ(Chain(c, a), after);
  EXPECT_EQ(c.Entry(2).EntAmount, 100);
  EXPECT_EQ(Chain(c, b), std::vector<int64_t>{3});
}

class PostingInterrupted : public ::testing::Test {
 protected:
  // ADAMS with one entry of 100.00 (record 2), BAKER with 5.00 (record 3).
  void Prepare(TestSession& t, PostingCompany& c, int64_t* a, int64_t* b) {
    *a = c.AddAccount("1", "ADAMS");
    *b = c.AddAccount("1", "BAKER");
    ASSERT_TRUE(WriteEntry(t.Session(), EntryOf(*a, "", 100)).ok());
    ASSERT_TRUE(WriteEntry(t.Session(), EntryOf(*b, "", 5)).ok());
  }
  // Two free-text lines make this posting write descriptions besides the entry, the header and the
  // total, so the cut-off can fall between any of these.
  static NewEntry TheCredit(int64_t a) {
    NewEntry e = EntryOf(a, "", -40, CachedTotal::kReceivables, 0);
    e.description = {"first line", "second line"};
    return e;
  }
};

TEST_F(PostingInterrupted, AFailedWriteAtAnyPointLeavesThePostingWholeOrUntouched) {
  // The number of file calls in a posting is not fixed here. The loop raises n until a run
  // finishes without a fault, so each call has had its turn to fail. Each round builds a fresh
  // company, since the previous one was altered.
  for (int n = 1;; ++n) {
    SCOPED_TRACE("failing call " + std::to_string(n));
    TestSession t;
    PostingCompany c(t);
    int64_t a, b;
    Prepare(t, c, &a, &b);

    // The faulty file system wraps the test's own files, so both sessions work on the same data
    // while the faults reach just the session under test.
    platform::FaultFileSystem faulty(t.Platform().files);
    platform::Platform p = t.Session().platform;
    platform::Platform onFaulty{p.screen, p.keyboard, p.printer, p.clock, faulty, p.shell};
    data::Session op(onFaulty);
    // A new Session starts without the prepared company's state, so it is copied before the files
    // are opened.
    op.state = t.State();
    PostingCompany::Open(op);
    // Armed after Open, so that the fault hits the posting and not the opening of the files.
    faulty.FailAt(n);
    platform::Status st = WriteEntry(op, TheCredit(a));
    const bool injected = faulty.FaultsInjected() > 0;
    // Success must be reported exactly when no fault occurred; a swallowed write error fails here.
    EXPECT_EQ(st.ok(), !injected) << st.ToString();
    op.CloseAll();
    CheckInterruptedPosting(c, t, a, b, !injected);
    if (!injected) break;
    // A bound in case the faults never run out: call 40 still failing ends the test.
    ASSERT_LT(n, 40);
  }
}

TEST_F(PostingInterrupted, APowerLossAtAnyPointLeavesThePostingWholeOrUntouched) {
  for (int n = 1;; ++n) {
    SCOPED_TRACE("power lost at call " + std::to_string(n));
    TestSession t;
    PostingCompany c(t);
    int64_t a, b;
    Prepare(t, c, &a, &b);

    testing::DyingPlatform d(t.Session().platform);
    data::Session op(d.platform);
    op.state = t.State();
    PostingCompany::Open(op);
    // From call n on nothing reaches the files any more, then the power goes.
    d.dying.FailAt(n, platform::FaultFileSystem::Mode::kFromThenOn);
    platform::Status st = WriteEntry(op, TheCredit(a));
    const bool injected = d.dying.FaultsInjected() > 0;
    EXPECT_EQ(st.ok(), !injected);
    // The power goes in the fault-free last round too, right after WriteEntry reported success, so
    // that round shows a reported posting surviving the loss. Crashing before CloseAll keeps the
    // closing of the files from helping.
    d.crashy.Crash();
    op.CloseAll();
    CheckInterruptedPosting(c, t, a, b, !injected);
    if (!injected) break;
    ASSERT_LT(n, 40);
  }
}

}  // namespace
}  // namespace kestrel::accounts
