// The undo of a posting together with the ledger entry its autoposting wrote, cut off at every
// write: the account and the ledger both lose the entry, or neither does.
#include "accounts/undo_posting.h"

#include <gtest/gtest.h>

#include <string>

#include "accounts/posting_dialogue.h"
#include "accounts/posting_fixture.h"
#include "accounts/write_entry.h"
#include "platform/fault_file_system.h"
#include "support/harness.h"

namespace kestrel::accounts {
namespace {

using test::PostingCompany;
using testing::TestSession;

// Ledger records are 76 bytes. Record 1 starts with the balance in cents, and the entries from
// record 2 on start with their amount in dollars.
constexpr char kChecking[] = "!CHECK.001";

// Each round posts a receipt of 40.00 with its ledger deposit, then undoes it while the files stop
// accepting calls from call n on. The loop ends with the first undo that meets no fault.
TEST(UndoLastPosting, CutOffAnywhereTheAccountAndTheLedgerAgree) {
  for (int n = 1;; ++n) {
    SCOPED_TRACE("power lost at call " + std::to_string(n));
    TestSession t;
    PostingCompany c(t);
    const int64_t adams = c.AddAccount("1", "ADAMS", "", 25000);
    ASSERT_TRUE(AddToCachedTotal(t.Session(), CachedTotal::kReceivables, 25000).ok());
    c.AddLedger("CHECK", "Checking account");
    t.State().MenuGroup = "2";
    t.State().MenuItem = "2";
    t.Keys(R"("ADAMS" Enter Enter "1" Enter Enter "77" Enter "4000" Enter Enter Enter "Y" "Y")"
           R"( Enter)");
    ASSERT_EQ(t.Run([](data::Session& s) { PostAccountEntry(s); }), TestSession::Ended::kReturned);
    // The ledger starts empty here, so the deposit is record 2. Without this check, a posting that
    // skipped the ledger would make the later comparison meaningless.
    ASSERT_EQ(c.Bytes(kChecking, 76, 2, 0, 10), "       -40");

    // The layers matter: a call refused by the outer file system does not reach the inner one, and
    // the inner one then loses power on what did get through.
    platform::CrashFileSystem crashy(t.Platform().files);
    platform::FaultFileSystem dying(crashy);
    platform::Platform p = t.Session().platform;
    platform::Platform onDying{p.screen, p.keyboard, p.printer, p.clock, dying, p.shell};
    data::Session op(onDying);
    op.state = t.State();
    PostingCompany::Open(op);
    Account account;
    // Account and last entry are loaded before the fault is armed, so a cut-off can fall just
    // within the undo.
    ASSERT_TRUE(LoadAccount(op, adams, &account).ok());
    LastEntry last;
    ASSERT_TRUE(FindLastEntry(op, adams, account.header, &last).ok());
    dying.FailAt(n, platform::FaultFileSystem::Mode::kFromThenOn);
    LedgerUndo ledger;
    const platform::Status st =
        UndoLastPosting(op, account, AccountKind::kReceivable, last, &ledger);
    const bool injected = dying.FaultsInjected() > 0;
    EXPECT_EQ(st.ok(), !injected);
    crashy.Crash();
    op.CloseAll();

    // The next start finishes or drops what the crash cut short.
    PostingCompany::Open(t.Session());
    const bool accountUndone = c.Header(adams).HdrFirstEntry == 0;
    const bool ledgerUndone = c.Bytes(kChecking, 76, 2, 0, 10) == "         0";
    EXPECT_EQ(accountUndone, ledgerUndone);
    // 250.00 - 40.00 is 21000 cents while the posting stands, and 25000 once it is undone.
    EXPECT_EQ(c.Header(adams).HdrBalance, accountUndone ? 25000 : 21000);
    EXPECT_EQ(c.Total(1), accountUndone ? 25000 : 21000);
    // The deposit is stored as -40 but raises the ledger's balance to 4000 cents, so removing it
    // brings the balance back to 0.
    EXPECT_EQ(c.Bytes(kChecking, 76, 1, 0, 10), ledgerUndone ? "         0" : "      4000");
    if (!injected) {
      EXPECT_TRUE(accountUndone);
      // The outcome is checked just for the run without a fault, since a cut-off undo may not have
      // got as far as filling it in.
      EXPECT_EQ(ledger.outcome, LedgerUndo::Outcome::kRemoved);
      break;
    }
    ASSERT_LT(n, 60);
  }
}

}  // namespace
}  // namespace kestrel::accounts
