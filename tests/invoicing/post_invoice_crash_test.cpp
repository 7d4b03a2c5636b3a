// An invoice is never half posted: with the power lost at any write of PostInvoice, the next
// opening of the company finds either the whole invoice or none of it.
#include <gtest/gtest.h>

#include <string>

#include "accounts/posting_fixture.h"
#include "data/company_files.h"
#include "invoicing/invoice_fixture.h"
#include "invoicing/post_invoice.h"
#include "platform/fault_file_system.h"

namespace kestrel::invoicing {
namespace {

using kestrel::testing::TestSession;

// Replays one invoice posting on a fresh company, losing the power at the first file call, then at
// the second and so on, until a posting runs through without meeting the cut. After each run the
// company is reopened on the plain file system, and the figures an invoice touches are gathered
// into one value. That value has to equal the books before the posting or the books after it, so a
// mix of the two fails.
struct Books {
  int64_t invoiceRecords = 0;
  int64_t entriesInUse = 0;
  int64_t balance = 0;
  int64_t receivables = 0;
  double newestUnits = 0;
  double oldestUnits = 0;
  double quarterSales = 0;
  double quarterTax = 0;
  bool operator==(const Books&) const = default;
};

// gtest prints both sides of a failed comparison through this operator, which shows the figures
// that moved and those that did not.
std::ostream& operator<<(std::ostream& out, const Books& b) {
  return out << "{records " << b.invoiceRecords << ", entries " << b.entriesInUse << ", balance "
             << b.balance << ", total " << b.receivables << ", units " << b.newestUnits << "/"
             << b.oldestUnits << ", quarter " << b.quarterSales << "/" << b.quarterTax << "}";
}

// Opens the company as the next start does (finishing or dropping an interrupted update) and
// reads what an invoice touches.
Books Read(TestSession& t, test::InvoiceCompany& co, int64_t customer) {
  data::Session s(t.Session().platform);
  // A copy of the test session's state, not the state of the session that posted, so the entry
  // count read below comes from opening the files.
  s.state = t.State();
  accounts::test::PostingCompany::Open(s);
  EXPECT_TRUE(OpenInvoiceFiles(s).ok());
  Books b;
  b.invoiceRecords = InvoiceFile(s)->RecordCount();
  b.entriesInUse = s.state.counts.EntryCountInUse;
  data::HeaderRecord h;
  EXPECT_TRUE(data::ReadRecord(*s.File(data::kHeaderChannel), customer, &h).ok());
  b.balance = h.HdrBalance;
  data::BalanceRecord total;
  EXPECT_TRUE(data::ReadRecord(*s.File(data::kBalanceChannel), 1, &total).ok());
  b.receivables = data::BalanceCents(total);
  data::ItemRecord item;
  EXPECT_TRUE(data::ReadRecord(*s.File(data::kItemChannel), 25, &item).ok());
  b.newestUnits = item.ItemUnitsNewest;
  b.oldestUnits = item.ItemUnitsOldest;
  data::SalesRecord quarter;
  EXPECT_TRUE(data::ReadRecord(*SalesHistoryFile(s), 62, &quarter).ok());
  b.quarterSales = quarter.SalesTotal;
  b.quarterTax = quarter.SalesTax1;
  s.CloseAll();
  (void)co;
  return b;
}

Invoice TheInvoice(test::InvoiceCompany& co) {
  Invoice invoice = co.NewInvoice(co.customer, {co.Line(25, 3, 1.125, 17), co.Line(26, 2, 10)});
  invoice.number = 1001;
  invoice.shipping = 5;
  invoice.received = 10;
  invoice.checkNumber = 555;
  return invoice;
}

TEST(PostInvoiceCrash, APowerLossAtAnyWriteLeavesTheWholeInvoiceOrNone) {
  const Books before{0, 1, 10000, 0, 10, 2, 0, 0};
  // Invoice total: 3.38 + 20.00 + 0.17 tax + 5.00 shipping = 28.55; less 10.00 received, 18.55 is
  // added to the 100.00 owed. Three units use up the 2 oldest and one of the 10 newest. Quarter
  // sales keep unrounded cents, 337.5 + 2000, without tax or shipping.
  const Books after{5, 3, 11855, 1855, 9, 0, 2337.5, 17};
  int finished = 0, dropped = 0;
  for (int n = 1;; ++n) {
    SCOPED_TRACE("power lost at call " + std::to_string(n));
    TestSession t;
    test::InvoiceCompany co(t);
    co.StockItem(25, "Fence posts", 2, 1.00, 10, 1.50);
    co.c.NameItem(26, "Gift wrapping");
    t.Session().CloseAll();

    platform::CrashFileSystem crashy(t.Platform().files);
    platform::FaultFileSystem dying(crashy);
    platform::Platform p = t.Session().platform;
    platform::Platform onDying{p.screen, p.keyboard, p.printer, p.clock, dying, p.shell};
    bool injected = false;
    {
      data::Session op(onDying);
      op.state = t.State();
      co.Reopen(op);
      // Armed only once the company is open, so the cut cannot fall in the opening.
      dying.FailAt(n, platform::FaultFileSystem::Mode::kFromThenOn);
      platform::Status st = PostInvoice(op, TheInvoice(co));
      // Taken before CloseAll, so only faults met by the posting itself count.
      injected = dying.FaultsInjected() > 0;
      EXPECT_EQ(st.ok(), !injected) << st.ToString();
      crashy.Crash();
      op.CloseAll();
    }
    const Books seen = Read(t, co, co.customer);
    // A posting that returned an error may still be found whole, because reopening can finish the
    // interrupted update.
    if (seen == after) {
      ++finished;
    } else {
      EXPECT_EQ(seen, before);
      ++dropped;
    }
    // No fault met means n has passed the last file call of the posting; the limit below stops a
    // loop that would never get there.
    if (!injected) break;
    ASSERT_LT(n, 200);
  }
  EXPECT_GT(finished, 0);
  EXPECT_GT(dropped, 0);
}

}  // namespace
}  // namespace kestrel::invoicing
