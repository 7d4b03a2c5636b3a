// The kill sweep: a child process types postings at the real dialogues (receipts autoposted to
// the checkbook, charges, undo of the charge) and is killed with SIGKILL at seeded random
// moments; after each kill the company is opened as the next start opens it and the books are
// read back by an independent check (chains, header ends and balances, cached totals, the name
// index against the headers, the ledger account) and every receipt must have its deposit.
//
// The suite runs a short sweep; `make soak` sets KESTREL_SWEEP_KILLS for a long one.
#include "support/kill_sweep.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <array>
#include <atomic>
#include <iostream>
#include <random>
#include <string>

#include "accounts/posting_dialogue.h"
#include "accounts/posting_fixture.h"
#include "accounts/undo_dialogue.h"
#include "accounts/write_entry.h"
#include "e2e/demo_integrity.h"
#include "support/harness.h"

namespace kestrel {
namespace {

using accounts::test::PostingCompany;

// What the child is doing, in a page it shares with the parent.
enum Phase : int { kStarting, kReceipt, kCharge, kUndo, kPhases };
constexpr const char* kPhaseNames[kPhases] = {"opening", "receipt", "charge", "undo"};

struct Step {
  Phase phase;
  const char* item;
  const char* keys;
};
// Receipt of 40.00 with its deposit to CHECK, a charge of 12.50, the charge undone.
constexpr Step kCycle[] = {
    {kReceipt, "2",
     R"("ADAMS" Enter Enter "1" Enter Enter "77" Enter "4000" Enter Enter Enter "Y" "Y" Enter)"},
    {kCharge, "1", R"("ADAMS" Enter Enter "8" Enter Enter "1250" Enter Enter "Y")"},
    {kUndo, "7", R"("ADAMS" Enter "Y")"},
};

void RunCycles(data::Session& s, platform::ScriptKeyboard& keyboard, int cycles,
               std::atomic<int>* phase) {
  for (int i = 0; i < cycles; ++i) {
    for (const Step& step : kCycle) {
      phase->store(step.phase);
      s.state.MenuGroup = "2";
      s.state.MenuItem = step.item;
      keyboard.Push(testing::ParseKeys(step.keys));
      try {
        if (step.phase == kUndo)
          accounts::UndoLastTransaction(s);
        else
          accounts::PostAccountEntry(s);
      } catch (const platform::ScriptEnded&) {
      }
    }
  }
}

// The next start: the company's files opened, which finishes or drops an interrupted update.
void Restart(const std::string& home, const data::RunState& state) {
  platform::HeadlessPlatform p(home);
  data::Session s(p.Get());
  s.state = state;
  PostingCompany::Open(s);
}

TEST(KillSweep, PostingsKilledAtRandomLeaveConsistentBooksAndEveryDeposit) {
  testing::TestSession t;
  PostingCompany c(t);
  const int64_t adams = c.AddAccount("1", "ADAMS", "", 25000);
  c.AddAccount("1", "BAKER");
  ASSERT_TRUE(
      accounts::AddToCachedTotal(t.Session(), accounts::CachedTotal::kReceivables, 25000).ok());
  c.NameItem(8, "Interest charge");
  c.AddLedger("CHECK", "Checking account");
  c.PostLedger("CHECK", -500, "06-01-95", "", "Opening deposit");
  c.ReadyForMenu();
  const data::RunState start = t.State();

  // The cycle as typed works: one round without a kill posts a receipt and its deposit.
  std::atomic<int> here{kStarting};
  RunCycles(t.Session(), t.Platform().keyboard, 1, &here);
  PostingCompany::Open(t.Session());
  ASSERT_EQ(c.Header(adams).HdrBalance, 21000);
  t.Session().CloseAll();
  testing::BooksSummary books = testing::CheckBooks(t.Platform().files, {"CHECK"});
  ASSERT_TRUE(books.faults.empty()) << books.faults.front();
  ASSERT_EQ(books.entriesByItem[1], 1);
  ASSERT_EQ(books.ledgerDeposits, 1);

  auto* phase = static_cast<std::atomic<int>*>(::mmap(nullptr, sizeof(std::atomic<int>),
                                                      PROT_READ | PROT_WRITE,
                                                      MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(phase, MAP_FAILED);
  std::mt19937 random(1717);
  // Most kills land in the postings; a few in the start of the child.
  std::uniform_int_distribution<int> delayMicroseconds(500, 60000);
  std::array<int, kPhases> kills{};
  const int total = testing::SweepKills();
  for (int k = 0; k < total; ++k) {
    SCOPED_TRACE("kill " + std::to_string(k + 1));
    phase->store(kStarting);
    ASSERT_TRUE(testing::RunKilledAfter(t.Home(), start, delayMicroseconds(random),
                                        [&](platform::HeadlessPlatform& p, data::Session& s) {
                                          PostingCompany::Open(s);
                                          RunCycles(s, p.keyboard, 1000, phase);
                                        }));
    ++kills[static_cast<size_t>(phase->load())];

    Restart(t.Home(), start);
    books = testing::CheckBooks(t.Platform().files, {"CHECK"});
    ASSERT_TRUE(books.faults.empty()) << books.faults.front();
    // Every receipt on the account has its deposit in the checkbook, and nothing more.
    ASSERT_EQ(books.ledgerDeposits, books.entriesByItem[1]);
  }
  ::munmap(phase, sizeof(std::atomic<int>));

  std::cout << "kill sweep: " << total << " kills, " << books.entriesByItem[1]
            << " receipts posted in all;";
  for (int p = 0; p < kPhases; ++p) std::cout << " " << kPhaseNames[p] << " " << kills[p];
  std::cout << "\n";
  // The sweep reached the postings, not only the start of the child.
  EXPECT_GT(kills[kReceipt] + kills[kCharge] + kills[kUndo], 0);
}

}  // namespace
}  // namespace kestrel
