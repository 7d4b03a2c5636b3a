// A receipt with its autoposted deposit, typed at the posting dialogue while the power goes at
// each write in turn: the next start finds the receipt and its deposit, or neither.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/posting_dialogue.h"
#include "accounts/posting_fixture.h"
#include "accounts/write_entry.h"
#include "e2e/demo_integrity.h"
#include "platform/fault_file_system.h"
#include "support/dying_platform.h"
#include "support/harness.h"

namespace kestrel::accounts {
namespace {

using test::PostingCompany;
using testing::TestSession;

TEST(PostingCrash, AReceiptAndItsDepositReachTheFilesTogether) {
  const char* kReceipt = R"("ADAMS" Enter Enter "1" Enter Enter "77" Enter "4000" Enter Enter )"
                         R"(Enter "Y" "Y" Enter)";
  int both = 0, neither = 0;
  for (int n = 1;; ++n) {
    SCOPED_TRACE("power lost at call " + std::to_string(n));
    TestSession t;
    PostingCompany c(t);
    const int64_t adams = c.AddAccount("1", "ADAMS", "", 25000);
    c.AddAccount("1", "BAKER");  // the index holds its four first records
    ASSERT_TRUE(AddToCachedTotal(t.Session(), CachedTotal::kReceivables, 25000).ok());
    NewEntry charge;  // one earlier entry of 0.00, so that ACCOUNT counts its records
    charge.entry.EntHeaderRecord = adams;
    charge.entry.EntKind = "1";
    charge.entry.EntItemNumber = 8;
    ASSERT_TRUE(WriteEntry(t.Session(), charge).ok());
    c.AddLedger("CHECK", "Checking account");
    c.PostLedger("CHECK", -500, "06-01-95", "", "Opening deposit");
    t.Session().CloseAll();

    bool injected = false;
    {
      testing::DyingPlatform d(t.Session().platform);
      data::Session op(d.platform);
      op.state = t.State();
      op.state.MenuGroup = "2";
      op.state.MenuItem = "2";
      t.Keys(kReceipt);
      d.dying.FailAt(n, platform::FaultFileSystem::Mode::kFromThenOn);
      try {
        PostAccountEntry(op);
      } catch (const platform::ScriptEnded&) {
      } catch (const platform::ProgramExit&) {
      }
      injected = d.dying.FaultsInjected() > 0;
      d.crashy.Crash();
    }

    PostingCompany::Open(t.Session());  // the next start
    testing::BooksSummary books = testing::CheckBooks(t.Platform().files, {"CHECK"});
    EXPECT_TRUE(books.faults.empty()) << books.faults.front();
    const bool posted = c.Header(adams).HdrBalance == 21000;
    if (posted) {
      EXPECT_EQ(books.entries, 2);
      EXPECT_EQ(books.ledgerEntries, 2);
      EXPECT_EQ(books.ledgerDeposits, 1);
      ++both;
    } else {
      EXPECT_TRUE(injected);
      EXPECT_EQ(c.Header(adams).HdrBalance, 25000);
      EXPECT_EQ(books.entries, 1);
      EXPECT_EQ(books.ledgerEntries, 1);
      ++neither;
    }
    if (!injected) break;
    ASSERT_LT(n, 60);
  }
  EXPECT_GT(both, 1);
  EXPECT_GT(neither, 1);
}

}  // namespace
}  // namespace kestrel::accounts
