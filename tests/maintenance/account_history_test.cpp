#include "maintenance/account_history.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "accounts/posting_fixture.h"
#include "accounts/write_entry.h"
#include "data/journaled.h"
#include "data/money.h"
#include "data/record_codec.h"
#include "maintenance/chain_repair.h"
#include "support/crash_session.h"
#include "support/harness.h"

namespace kestrel::maintenance {
namespace {

using accounts::CachedTotal;
using accounts::NewEntry;
using accounts::test::AccountSetup;
using accounts::test::PostingCompany;
using data::EntryRecord;
using data::HeaderRecord;
using testing::TestSession;

constexpr char kAccount[] = "ACCOUNT.001";
constexpr char kHeaders[] = "ACCTHDR.001";
constexpr char kDescriptions[] = "ADEMESS.001";
constexpr char kHistory[] = "A/HACCOUNT.001";
constexpr char kHistoryText[] = "A/HADEMESS.001";
constexpr int kEntryLength = EntryRecord::kRecordLength;
constexpr int kTextLength = data::DescriptionRecord::kRecordLength;

using Bytes = std::vector<uint8_t>;

Bytes Slice(const Bytes& file, int length, int64_t first, int64_t count) {
  return Bytes(file.begin() + (first - 1) * length, file.begin() + (first - 1 + count) * length);
}

// Three accounts whose entries interleave in ACCOUNT, not all in date order:
//   2 ADAMS  100.00  01-05-95  free text on two lines (ADEMESS 2-3)
//   3 BAKER    5.00  01-10-95
//   4 ADAMS  -40.00  02-01-95
//   5 COOK     8.00  03-01-95
//   6 ADAMS    0.25  06-01-95  free text (ADEMESS 4)
//   7 BAKER   12.34  02-15-95  older than 5 and 6
// ADAMS (receivable) carries 10.00 forward; DAVIS has no entries.
struct Company {
  TestSession t;
  PostingCompany c{t};
  int64_t adams = 0, baker = 0, cook = 0, davis = 0;
  std::map<int64_t, std::string> ids;
  std::map<int64_t, CachedTotal> totals;

  Company() {
    adams =
        c.AddAccount(AccountSetup{.kind = "1", .id = "AD", .name = "ADAMS", .balanceCents = 1000});
    baker = c.AddAccount("2", "BAKER", "BK");
    cook = c.AddAccount("5", "COOK");
    davis = c.AddAccount("1", "DAVIS", "DV");
    ids = {{adams, "AD"}, {baker, "BK"}, {cook, ""}, {davis, "DV"}};
    totals = {{adams, CachedTotal::kReceivables},
              {baker, CachedTotal::kPayables},
              {cook, CachedTotal::kNone},
              {davis, CachedTotal::kReceivables}};
    Post(adams, 100, 10595, {"Opening order, shelving", "and delivery"});
    Post(baker, 5, 11095);
    Post(adams, -40, 20195);
    Post(cook, 8, 30195);
    Post(adams, 0.25, 60195, {"Late fee"});
    Post(baker, 12.34, 21595);
    // The receivables total with the 10.00 ADAMS carries forward.
    EXPECT_TRUE(accounts::AddToCachedTotal(S(), CachedTotal::kReceivables, 1000).ok());
  }
  data::Session& S() { return t.Session(); }
  void Post(int64_t header, double amount, int64_t date, std::vector<std::string> text = {}) {
    NewEntry e;
    e.entry.EntAccountId = ids[header];
    e.entry.EntHeaderRecord = header;
    e.entry.EntAmount = amount;
    e.entry.EntBilledDate = accounts::kNotBilled;
    e.entry.EntDate = date;
    e.entry.EntKind = "1";
    e.entry.EntItemNumber = text.empty() ? 5 : 0;
    e.entry.EntEmployeeInitials = "***";
    e.description = std::move(text);
    e.total = totals[header];
    ASSERT_TRUE(accounts::WriteEntry(S(), e).ok());
  }
  void Reopen() {
    S().CloseAll();
    PostingCompany::Open(S());
  }
  AccountHistoryResult Move(const std::string& cutoff) {
    Reopen();
    AccountHistoryResult r;
    EXPECT_TRUE(MoveAccountEntriesToHistory(S(), cutoff, &r).ok());
    return r;
  }
  std::map<std::string, Bytes> Files() {
    S().CloseAll();
    std::map<std::string, Bytes> files;
    for (const char* name : {kAccount, kHeaders, kDescriptions}) files[name] = t.FileBytes(name);
    return files;
  }
  std::map<int64_t, int64_t> Balances() {
    Reopen();
    std::map<int64_t, int64_t> b;
    for (const auto& [h, id] : ids) b[h] = c.Header(h).HdrBalance;
    return b;
  }
  std::vector<int64_t> Chain(int64_t header) {
    std::vector<int64_t> chain;
    std::set<int64_t> seen;
    for (int64_t n = c.Header(header).HdrFirstEntry; n > 0 && seen.insert(n).second;
         n = c.Entry(n).EntNextEntry)
      chain.push_back(n);
    return chain;
  }
  // The description text an entry refers to, continuation lines joined by "|".
  std::string TextOf(const EntryRecord& e) {
    std::string text;
    for (int64_t n = e.EntReference;; ++n) {
      const data::DescriptionRecord line = c.Description(n);
      text += (text.empty() ? "" : "|") + line.DescText.substr(0, line.DescText.find("  "));
      if (line.DescContinued != "1") return text;
    }
  }
  // The chains as the repair sees them: nothing to mend, and every balance the carried balance
  // plus the cents of its chain.
  void ExpectSound() {
    Reopen();
    ChainRepairResult r;
    ASSERT_TRUE(RepairChains(S(), &r).ok());
    EXPECT_EQ(r.linksChanged, 0);
    EXPECT_EQ(r.headersChanged, 0);
    EXPECT_FALSE(r.totalsChanged);
    EXPECT_TRUE(r.report.empty());
  }
};

int64_t HistoryNextFree(TestSession& t) {
  const Bytes bytes = t.FileBytes(kHistory);
  if (bytes.size() < static_cast<size_t>(kEntryLength)) return 0;
  EntryRecord control;
  data::DecodeRecord<EntryRecord>(Slice(bytes, kEntryLength, 1, 1), &control);
  return data::WholeNumberOf(control.EntAmount);
}

struct CutoffCase {
  const char* cutoff;
  int64_t moved;
  // The chains left (new record numbers) of ADAMS, BAKER and COOK.
  std::vector<int64_t> adams, baker, cook;
};

TEST(MaintenanceAccountHistory, MovesInFileOrderUpToTheFirstLaterEntry) {
  const CutoffCase cases[] = {
      // Nothing on or before the cut-off: the files keep their entries and chains.
      {"12-31-94", 0, {2, 4, 6}, {3, 7}, {5}},
      // Record 5 (03-01-95) stops the move; record 7 (02-15-95) stays although it is older.
      {"02-28-95", 3, {3}, {4}, {2}},
      // Everything goes: every first and last entry becomes 0.
      {"12-31-95", 6, {}, {}, {}},
  };
  for (const CutoffCase& k : cases) {
    SCOPED_TRACE(k.cutoff);
    Company co;
    const auto balances = co.Balances();
    const auto before = co.Files();
    const AccountHistoryResult r = co.Move(k.cutoff);
    EXPECT_EQ(r.moved, k.moved);
    EXPECT_EQ(co.t.State().counts.EntryCountInUse, 7 - k.moved);
    EXPECT_EQ(co.Balances(), balances);
    EXPECT_EQ(co.Chain(co.adams), k.adams);
    EXPECT_EQ(co.Chain(co.baker), k.baker);
    EXPECT_EQ(co.Chain(co.cook), k.cook);
    for (int64_t h : {co.adams, co.baker, co.cook, co.davis}) {
      const HeaderRecord header = co.c.Header(h);
      const std::vector<int64_t> chain = co.Chain(h);
      EXPECT_EQ(header.HdrFirstEntry, chain.empty() ? 0 : chain.front());
      EXPECT_EQ(header.HdrLastEntry, chain.empty() ? 0 : chain.back());
    }
    co.ExpectSound();
    // The history holds exactly the moved records, byte for byte, after its record 1.
    EXPECT_EQ(HistoryNextFree(co.t), 2 + k.moved);
    const Bytes history = co.t.FileBytes(kHistory);
    ASSERT_EQ(history.size(), static_cast<size_t>((1 + k.moved) * kEntryLength));
    EXPECT_EQ(Slice(history, kEntryLength, 2, k.moved),
              Slice(before.at(kAccount), kEntryLength, 2, k.moved));
    co.Reopen();
    if (k.moved < 5) {
      EXPECT_EQ(co.TextOf(co.c.Entry(co.Chain(co.adams).back())), "Late fee");
    }
  }
}

// The description file is cut after the last moved description; the history gets those
// records, and the remaining references follow the shift.
TEST(MaintenanceAccountHistory, DescriptionsGoWithTheirEntries) {
  Company co;
  const auto before = co.Files();
  const AccountHistoryResult r = co.Move("02-28-95");
  EXPECT_EQ(r.descriptionRecords, 2);
  EXPECT_EQ(r.firstMovedDate, 10595);
  const Bytes text = co.t.FileBytes(kHistoryText);
  ASSERT_EQ(text.size(), static_cast<size_t>(3 * kTextLength));
  EXPECT_EQ(Slice(text, kTextLength, 2, 2), Slice(before.at(kDescriptions), kTextLength, 2, 2));
  data::DescriptionRecord control;
  data::DecodeRecord<data::DescriptionRecord>(Slice(text, kTextLength, 1, 1), &control);
  EXPECT_EQ(data::DescriptionCountOf(control), 3);

  co.Reopen();
  EXPECT_EQ(co.t.State().counts.DescriptionCount, 2);
  const EntryRecord late = co.c.Entry(3);  // was record 6
  EXPECT_EQ(late.EntReference, 2);
  EXPECT_EQ(co.TextOf(late), "Late fee");
}

// A remaining entry whose description lies among the moved ones (an entry posted out of the
// usual order) keeps its text: the description file is cut before it instead.
TEST(MaintenanceAccountHistory, AnEarlierDescriptionStillNeededIsKept) {
  Company co;
  // Record 7 (BAKER, kept) made to share ADAMS's first description.
  EntryRecord e = co.c.Entry(7);
  e.EntItemNumber = 0;
  e.EntReference = 2;
  ASSERT_TRUE(data::WriteRecord(*co.S().File(data::kAccountChannel), 7, e).ok());
  co.Move("02-28-95");
  co.Reopen();
  EXPECT_EQ(co.TextOf(co.c.Entry(4)), "Opening order, shelving|and delivery");
  EXPECT_EQ(co.TextOf(co.c.Entry(3)), "Late fee");
}

// Two-digit years 80-99 are 19xx and 00-79 are 20xx; an entry without a date counts as old.
TEST(MaintenanceAccountHistory, TheCenturyRuleDecidesWhatIsOld) {
  Company co;
  co.Reopen();
  ASSERT_TRUE(accounts::WriteEntryCount(co.S(), 1).ok());
  for (int64_t h : {co.adams, co.baker, co.cook}) {
    HeaderRecord header = co.c.Header(h);
    header.HdrFirstEntry = header.HdrLastEntry = 0;
    header.HdrBalance = header.HdrCarriedBalance;
    ASSERT_TRUE(data::WriteRecord(*co.S().File(data::kHeaderChannel), h, header).ok());
  }
  co.Reopen();
  co.Post(co.adams, 1, 123199);  // 1999
  co.Post(co.adams, 2, 0);       // no date
  co.Post(co.adams, 4, 10100);   // 2000
  co.Post(co.adams, 8, 10185);   // 1985, but after the entry that stops the move
  const auto balances = co.Balances();
  EXPECT_EQ(co.Move("12-31-99").moved, 2);
  EXPECT_EQ(co.Balances(), balances);
  co.Reopen();
  EXPECT_EQ(co.c.Header(co.adams).HdrCarriedBalance, 1000 + 300);
  EXPECT_EQ(co.Chain(co.adams), (std::vector<int64_t>{2, 3}));
  EXPECT_EQ(co.Move("01-01-80").moved, 0);  // 1980 comes before 2000
  EXPECT_EQ(co.Move("01-01-00").moved, 2);
}

// A second run appends to the same history disk; the first run's records and descriptions
// stay as they were and each history entry still finds its own text.
TEST(MaintenanceAccountHistory, ASecondRunAddsToTheHistory) {
  Company co;
  co.Move("02-28-95");
  const Bytes firstHistory = co.t.FileBytes(kHistory);
  const Bytes firstText = co.t.FileBytes(kHistoryText);
  co.Reopen();
  co.Post(co.cook, 3, 70195, {"Overtime"});
  EXPECT_EQ(co.Move("12-31-95").moved, 4);
  EXPECT_EQ(HistoryNextFree(co.t), 2 + 3 + 4);
  const Bytes history = co.t.FileBytes(kHistory);
  EXPECT_EQ(Slice(history, kEntryLength, 2, 3), Slice(firstHistory, kEntryLength, 2, 3));
  EXPECT_EQ(Slice(co.t.FileBytes(kHistoryText), kTextLength, 2, 2),
            Slice(firstText, kTextLength, 2, 2));
  // The history's own texts, through the references the history entries hold.
  std::vector<std::string> texts;
  const Bytes text = co.t.FileBytes(kHistoryText);
  for (int64_t n = 2; n < 9; ++n) {
    EntryRecord e;
    data::DecodeRecord<EntryRecord>(Slice(history, kEntryLength, n, 1), &e);
    if (e.EntItemNumber != 0) continue;
    data::DescriptionRecord line;
    data::DecodeRecord<data::DescriptionRecord>(Slice(text, kTextLength, e.EntReference, 1), &line);
    texts.push_back(line.DescText.substr(0, line.DescText.find("  ")));
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Opening order, shelving", "Late fee", "Overtime"}));
  co.ExpectSound();
}

// A power loss at any write of the move, followed by the recovery of the next opening, leaves
// either the old files or the new ones whole, with every balance unchanged, every moved entry
// counted in the history exactly once, and nothing for the chain repair to mend.
TEST(MaintenanceAccountHistory, APowerLossAtAnyWriteLeavesOldOrNewFiles) {
  Company reference;
  const auto oldFiles = reference.Files();
  const auto balances = reference.Balances();
  reference.Move("02-28-95");
  const auto newFiles = reference.Files();
  const Bytes newHistory = reference.t.FileBytes(kHistory);
  int sawOld = 0, sawNew = 0;
  for (int n = 1;; ++n) {
    SCOPED_TRACE("power lost at call " + std::to_string(n));
    Company co;
    co.Reopen();
    testing::CrashSession dying(co.t);
    PostingCompany::Open(dying.session);
    dying.FailFrom(n);
    AccountHistoryResult r;
    const bool ok = MoveAccountEntriesToHistory(dying.session, "02-28-95", &r).ok();
    const bool injected = dying.Injected();
    dying.Crash();
    co.S().CloseAll();
    ASSERT_TRUE(data::RecoverInterruptedUpdate(co.S()).ok());
    const auto files = co.Files();
    if (files == oldFiles) {
      ++sawOld;
      EXPECT_LE(HistoryNextFree(co.t), 1);
      EXPECT_FALSE(ok);
    } else {
      ++sawNew;
      EXPECT_EQ(files, newFiles);
      EXPECT_EQ(HistoryNextFree(co.t), 5);
      EXPECT_EQ(Slice(co.t.FileBytes(kHistory), kEntryLength, 1, 4),
                Slice(newHistory, kEntryLength, 1, 4));
    }
    EXPECT_EQ(co.Balances(), balances);
    co.ExpectSound();
    if (!injected) break;
    ASSERT_LT(n, 500);
  }
  EXPECT_GT(sawOld, 0);
  EXPECT_GT(sawNew, 1);
}

}  // namespace
}  // namespace kestrel::maintenance
