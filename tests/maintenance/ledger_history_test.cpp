#include "maintenance/ledger_history.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/journaled.h"
#include "ledger/ledger_fixture.h"
#include "support/crash_session.h"

namespace kestrel::maintenance {
namespace {

using ledger::LedgerAccount;
using ledger::LedgerEntryRecord;
using Bytes = std::vector<uint8_t>;

constexpr char kEntries[] = "!CHECK.001";
constexpr char kMemos[] = "%#CHECK.001";
constexpr char kHistory[] = "A/H!CHECK.001";
constexpr char kMemoHistory[] = "A/H#CHECK.001";
constexpr int kLength = LedgerEntryRecord::kRecordLength;
constexpr int kMemoLength = ledger::LedgerMemoRecord::kRecordLength;

Bytes Slice(const Bytes& file, int length, int64_t first, int64_t count) {
  return Bytes(file.begin() + (first - 1) * length, file.begin() + (first - 1 + count) * length);
}

// CHECK with five entries in date order (the last without a date), memos on three of them:
//   2  01-05-95  -500.00  memo "Opening deposit"   (memo record 2)
//   3  01-20-95   120.50  check 101 Rent
//   4  02-10-95    30.00  memo "Stamps"            (memo record 3)
//   5  03-01-95  -200.00  memo "Sales"             (memo record 4)
//   6  no date     1.00
struct Company : ledger::testing::LedgerCompany {
  Company() {
    LedgerAccount a;
    Open("CHECK", &a);
    Post(a, -500, "01-05-95", "", "Deposit", "Opening deposit");
    Post(a, 120.5, "01-20-95", "101", "Rent");
    Post(a, 30, "02-10-95", "", "Postage", "Stamps");
    Post(a, -200, "03-01-95", "", "Deposit", "Sales");
    Post(a, 1, "", "", "Bank charge");
    ledger::CloseLedgerAccount(a);
  }
  std::map<std::string, Bytes> Files() {
    return {{kEntries, t.FileBytes(kEntries)}, {kMemos, t.FileBytes(kMemos)}};
  }
  int64_t Balance() {
    LedgerAccount a;
    Open("CHECK", &a);
    return a.control.GlBalance;
  }
  // The memo text of every entry left, "" for none.
  std::vector<std::string> Memos() {
    LedgerAccount a;
    Open("CHECK", &a);
    std::vector<std::string> memos;
    for (int64_t n = 2; n < a.NextFree(); ++n) {
      LedgerEntryRecord e;
      EXPECT_TRUE(ledger::ReadLedgerEntry(a, n, &e).ok());
      std::string text;
      if (e.GlMemoRecord > 0) {
        EXPECT_TRUE(ledger::ReadLedgerMemo(a, e.GlMemoRecord, &text).ok());
      }
      memos.push_back(Trim(text));
    }
    return memos;
  }
  LedgerHistoryResult Move(data::Session& s, const std::string& cutoff, bool* ok = nullptr) {
    LedgerAccount a;
    EXPECT_TRUE(ledger::OpenLedgerFiles(s, "CHECK", &a).ok());
    LedgerHistoryResult r;
    const bool done = MoveLedgerEntriesToHistory(s, a, cutoff, &r).ok();
    if (ok)
      *ok = done;
    else
      EXPECT_TRUE(done);
    return r;
  }
};

TEST(MaintenanceLedgerHistory, MovesTheEntriesUpToTheCutOff) {
  struct Case {
    const char* cutoff;
    int64_t moved;
    std::vector<std::string> left;
    std::vector<std::string> memosLeft;
  } cases[] = {
      {"02-15-95", 3, {"03-01-95 Deposit", "Bank charge"}, {"Sales", ""}},
      // A blank date counts as old: everything goes.
      {"12-31-95", 5, {}, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.cutoff);
    Company co;
    const int64_t balance = co.Balance();
    const auto before = co.Files();
    const LedgerHistoryResult r = co.Move(co.t.Session(), k.cutoff);
    EXPECT_FALSE(r.diskUsed);
    EXPECT_EQ(r.moved, k.moved);
    EXPECT_EQ(r.firstMovedDate, "01-05-95");
    EXPECT_EQ(co.Order(kEntries), k.left);
    EXPECT_EQ(co.Memos(), k.memosLeft);
    EXPECT_EQ(co.Balance(), balance);
    EXPECT_EQ(co.NextFree(kEntries), 2 + 5 - k.moved);
    // Record 1 keeps every byte but the next free record.
    const Bytes control = co.t.FileBytes(kEntries);
    EXPECT_TRUE(std::equal(control.begin(), control.begin() + 68, before.at(kEntries).begin()));
    // The history: record 1 counts the moved entries; each keeps its bytes but the memo
    // reference, which names its memo in the memo history.
    EXPECT_EQ(co.NextFree(kHistory), 2 + k.moved);
    const Bytes history = co.t.FileBytes(kHistory);
    ASSERT_EQ(history.size(), static_cast<size_t>((1 + k.moved) * kLength));
    for (int64_t n = 2; n < 2 + k.moved; ++n) {
      EXPECT_EQ(
          Bytes(history.begin() + (n - 1) * kLength, history.begin() + (n - 1) * kLength + 68),
          Bytes(before.at(kEntries).begin() + (n - 1) * kLength,
                before.at(kEntries).begin() + (n - 1) * kLength + 68));
    }
    LedgerEntryRecord first, third;
    data::DecodeRecord<LedgerEntryRecord>(Slice(history, kLength, 2, 1), &first);
    data::DecodeRecord<LedgerEntryRecord>(Slice(history, kLength, 4, 1), &third);
    EXPECT_EQ(first.GlMemoRecord, 2);
    EXPECT_EQ(third.GlMemoRecord, 3);
    const Bytes memoHistory = co.t.FileBytes(kMemoHistory);
    EXPECT_EQ(Slice(memoHistory, kMemoLength, 2, 2), Slice(before.at(kMemos), kMemoLength, 2, 2));
    EXPECT_EQ(co.Trim(co.Field(kMemoHistory, 1, 0, 30, kMemoLength)), k.moved == 3 ? "4" : "5");
  }
}

// A cut-off before every entry writes nothing: the ledger and memo files keep every byte.
TEST(MaintenanceLedgerHistory, ACutOffBeforeEveryEntryLeavesTheFilesUntouched) {
  Company co;
  const auto before = co.Files();
  EXPECT_EQ(co.Move(co.t.Session(), "12-31-94").moved, 0);
  EXPECT_EQ(co.Files(), before);
  EXPECT_FALSE(co.OnDisk("H!CHECK.001"));
}

// A disk that already holds a move of this account is refused and nothing changes.
TEST(MaintenanceLedgerHistory, AUsedHistoryDiskIsRefused) {
  Company co;
  co.Move(co.t.Session(), "01-10-95");
  const auto before = co.Files();
  const Bytes history = co.t.FileBytes(kHistory);
  const LedgerHistoryResult r = co.Move(co.t.Session(), "12-31-95");
  EXPECT_TRUE(r.diskUsed);
  EXPECT_EQ(r.moved, 0);
  EXPECT_EQ(co.Files(), before);
  EXPECT_EQ(co.t.FileBytes(kHistory), history);
}

// A power loss at any write, then the recovery of the next opening: the old files or the new
// ones, whole; the balance unchanged; the history counting the moved entries or none.
TEST(MaintenanceLedgerHistory, APowerLossAtAnyWriteLeavesOldOrNewFiles) {
  Company reference;
  const auto oldFiles = reference.Files();
  const int64_t balance = reference.Balance();
  reference.Move(reference.t.Session(), "02-15-95");
  const auto newFiles = reference.Files();
  int sawOld = 0, sawNew = 0;
  for (int n = 1;; ++n) {
    SCOPED_TRACE("power lost at call " + std::to_string(n));
    Company co;
    testing::CrashSession dying(co.t);
    dying.FailFrom(n);
    bool ok = false;
    co.Move(dying.session, "02-15-95", &ok);
    const bool injected = dying.Injected();
    dying.Crash();
    co.t.Session().CloseAll();
    ASSERT_TRUE(data::RecoverInterruptedUpdate(co.t.Session()).ok());
    const auto files = co.Files();
    if (files == oldFiles) {
      ++sawOld;
      EXPECT_LE(co.NextFree(kHistory), 2);
    } else {
      ++sawNew;
      EXPECT_EQ(files, newFiles);
      EXPECT_EQ(co.NextFree(kHistory), 5);
    }
    EXPECT_EQ(co.Balance(), balance);
    if (!injected) {
      EXPECT_TRUE(ok);
      break;
    }
    ASSERT_LT(n, 200);
  }
  EXPECT_GT(sawOld, 0);
  EXPECT_GT(sawNew, 1);
}

}  // namespace
}  // namespace kestrel::maintenance
