// Invoice postings killed outright (SIGKILL) at seeded random moments, in a child process that
// posts invoice after invoice on real files. After each kill the company is opened as the next
// start opens it (which finishes or drops the update the kill cut into), and the files are read
// back by a check of their own: the books hold together (chains, balances, cached totals), and
// every invoice is whole or absent in all of them at once — its records in the invoice file,
// its invoice and receipt entries on the account charged, its stock issued and its quarter's
// sales. Never the customer charged without the invoice's records, nor stock issued without
// the charge.
//
// The suite runs a short sweep; `make soak` sets KESTREL_SWEEP_KILLS for a long one.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "accounts/write_entry.h"
#include "data/money.h"
#include "data/records.h"
#include "data/text.h"
#include "e2e/demo_integrity.h"
#include "invoicing/invoice_fixture.h"
#include "invoicing/post_invoice.h"
#include "support/kill_sweep.h"

namespace kestrel::invoicing {
namespace {

using kestrel::testing::TestSession;
using test::DecodeFloat;
using test::Text;

constexpr int64_t kFirstNumber = 1001;
constexpr int64_t kStocked = 25;
constexpr int64_t kUntracked = 26;
constexpr double kStartUnits = 400;  // 200 oldest + 200 newest
constexpr int kInvoicesPerChild = 60;
constexpr int64_t kQuarterRecord = 62;  // April-June 1995

// Invoice k (0, 1, 2 ...) of the sweep: 1-3 stocked units at 2.00 with 10 cents of tax, two
// untracked at 3.00; shipping on every second one, money received on every third; the two
// customers take turns.
struct Expected {
  int64_t number = 0;
  int64_t charged = 0;
  double stockedUnits = 0;
  int64_t totalCents = 0;
  int64_t receivedCents = 0;
  bool shipping = false;
  int records = 0;  // tax record, two lines, the shipping record
};

Expected ExpectedOf(int64_t number, int64_t customer, int64_t other) {
  const int64_t k = number - kFirstNumber;
  Expected e;
  e.number = number;
  e.charged = k % 2 == 0 ? customer : other;
  e.stockedUnits = 1 + static_cast<double>(k % 3);
  e.shipping = k % 2 == 1;
  e.totalCents = static_cast<int64_t>(e.stockedUnits) * 200 + 10 + 600 + (e.shipping ? 100 : 0);
  e.receivedCents = k % 3 == 0 ? 500 : 0;
  e.records = 3 + (e.shipping ? 1 : 0);
  return e;
}

Invoice InvoiceOf(test::InvoiceCompany& co, int64_t number) {
  const Expected e = ExpectedOf(number, co.customer, co.other);
  Invoice invoice = co.NewInvoice(
      e.charged, {co.Line(kStocked, e.stockedUnits, 2.00, 10), co.Line(kUntracked, 2, 3.00)});
  invoice.number = static_cast<double>(number);
  invoice.shipping = e.shipping ? 1.00 : 0;
  invoice.received = static_cast<double>(e.receivedCents) / 100;
  invoice.checkNumber = e.receivedCents ? 700 + (number % 100) : 0;
  return invoice;
}

// What the child is doing, in a page it shares with the parent.
struct Shared {
  std::atomic<int> phase;  // 0 opening the company, 1 inside PostInvoice, 2 between invoices
};

std::vector<uint8_t> Slice(const std::vector<uint8_t>& bytes, int64_t n, int length) {
  const size_t at = static_cast<size_t>((n - 1) * length);
  return std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                              bytes.begin() + static_cast<std::ptrdiff_t>(at) + length);
}

double TextNumber(const std::vector<uint8_t>& r, size_t at, size_t width) {
  const std::string text = data::Trim(Text(r, at, width));
  return text.empty() ? 0 : std::stod(text);
}

// Reads the files of the company back and returns the invoices found, failing the test on any
// half-posted one.
int64_t CheckInvoices(TestSession& t, test::InvoiceCompany& co) {
  const testing::BooksSummary books = testing::CheckBooks(t.Platform().files, {});
  EXPECT_TRUE(books.faults.empty()) << books.faults.front();

  // The invoice file: each invoice's records whole and in their order, record 1 naming the
  // last one.
  const std::vector<uint8_t> invoices = t.FileBytes("INVOIC2.001");
  constexpr int kLength = 44;
  EXPECT_EQ(invoices.size() % kLength, 0u);
  const int64_t records = static_cast<int64_t>(invoices.size()) / kLength;
  std::vector<Expected> posted;
  std::map<int64_t, int64_t> firstRecordOf;
  int64_t n = 2;
  while (n <= records) {
    const int64_t number = kFirstNumber + static_cast<int64_t>(posted.size());
    const Expected e = ExpectedOf(number, co.customer, co.other);
    SCOPED_TRACE("invoice " + std::to_string(number) + " at record " + std::to_string(n));
    if (n + e.records - 1 > records) {
      ADD_FAILURE() << "the invoice file ends inside an invoice";
      break;
    }
    const std::vector<uint8_t> tax = Slice(invoices, n, kLength);
    EXPECT_EQ(Text(tax, 0, 4), "TAX ");
    EXPECT_NEAR(DecodeFloat(tax, 4, 4), 0.10, 1e-7);
    const double units[2] = {e.stockedUnits, 2};
    const int64_t items[2] = {kStocked, kUntracked};
    for (int line = 0; line < 2; ++line) {
      const std::vector<uint8_t> r = Slice(invoices, n + 1 + line, kLength);
      EXPECT_EQ(DecodeFloat(r, 0, 4), static_cast<double>(e.charged));
      EXPECT_EQ(DecodeFloat(r, 4, 4), static_cast<double>(number));
      EXPECT_EQ(DecodeFloat(r, 8, 4), units[line]);
      EXPECT_EQ(DecodeFloat(r, 12, 4), static_cast<double>(items[line]));
    }
    if (e.shipping) {
      const std::vector<uint8_t> r = Slice(invoices, n + 3, kLength);
      EXPECT_EQ(DecodeFloat(r, 4, 4), static_cast<double>(number));
      EXPECT_EQ(DecodeFloat(r, 12, 4), 13);
      EXPECT_EQ(TextNumber(r, 16, 12), 1);
    }
    firstRecordOf[number] = n;
    posted.push_back(e);
    n += e.records;
  }
  if (!posted.empty()) {
    const std::vector<uint8_t> control = Slice(invoices, 1, kLength);
    const Expected& last = posted.back();
    EXPECT_EQ(DecodeFloat(control, 4, 4), static_cast<double>(last.number));
    EXPECT_EQ(DecodeFloat(control, 0, 4), static_cast<double>(records - (last.shipping ? 1 : 0)));
  }

  // The entries: one invoice entry per invoice found (none for any other), on the account
  // charged, pointing before the invoice's first record; a receipt with each payment.
  const std::vector<uint8_t> account = t.FileBytes("ACCOUNT.001");
  const int64_t entries = static_cast<int64_t>(account.size()) / data::EntryRecord::kRecordLength;
  data::EntryRecord first;
  data::DecodeRecord(Slice(account, 1, data::EntryRecord::kRecordLength), &first);
  const int64_t inUse = data::WholeNumberOf(first.EntAmount);
  std::map<int64_t, int> invoiceEntries, receipts;
  std::map<int64_t, int64_t> balanceOf;
  for (int64_t e = 2; e <= std::min(inUse, entries); ++e) {
    data::EntryRecord r;
    data::DecodeRecord(Slice(account, e, data::EntryRecord::kRecordLength), &r);
    const auto found = firstRecordOf.find(r.EntReference);
    if (r.EntItemNumber == 10) {
      ++invoiceEntries[r.EntReference];
      EXPECT_TRUE(found != firstRecordOf.end())
          << "invoice " << r.EntReference << " charged without its records";
      if (found == firstRecordOf.end()) continue;
      const Expected x = ExpectedOf(r.EntReference, co.customer, co.other);
      EXPECT_EQ(r.EntHeaderRecord, x.charged);
      EXPECT_EQ(data::CentsOf(r.EntAmount), x.totalCents);
      EXPECT_EQ(r.EntInvoiceRecord,
                data::MarkedNumber::Number(static_cast<double>(found->second - 1)));
    } else if (r.EntItemNumber == 1) {
      ++receipts[r.EntHeaderRecord];
      balanceOf[r.EntHeaderRecord] += data::CentsOf(r.EntAmount);
    }
  }
  std::map<int64_t, int> receiptsWanted;
  std::map<int64_t, int64_t> receivedWanted;
  double unitsIssued = 0;
  int64_t salesCents = 0, taxCents = 0;
  for (const Expected& e : posted) {
    EXPECT_EQ(invoiceEntries[e.number], 1) << "invoice " << e.number << " charged once";
    if (e.receivedCents) {
      ++receiptsWanted[e.charged];
      receivedWanted[e.charged] -= e.receivedCents;
    }
    unitsIssued += e.stockedUnits;
    salesCents += static_cast<int64_t>(e.stockedUnits) * 200 + 600;
    taxCents += 10;
  }
  EXPECT_EQ(invoiceEntries.size(), posted.size());
  EXPECT_EQ(receipts, receiptsWanted);
  EXPECT_EQ(balanceOf, receivedWanted);

  // The stock issued and the quarter's sales: exactly the invoices found.
  data::ItemRecord item;
  {
    data::Session s(t.Session().platform);
    s.state = t.State();
    test::InvoiceCompany::Reopen(s);
    EXPECT_TRUE(data::ReadRecord(*s.File(data::kItemChannel), kStocked, &item).ok());
    s.CloseAll();
  }
  EXPECT_EQ(item.ItemUnitsNewest + item.ItemUnitsIntermediate + item.ItemUnitsOldest,
            kStartUnits - unitsIssued);
  const std::vector<uint8_t> quarter = Slice(t.FileBytes("SLSGN.001"), kQuarterRecord, 48);
  EXPECT_EQ(DecodeFloat(quarter, 0, 8), static_cast<double>(salesCents));
  EXPECT_EQ(DecodeFloat(quarter, 16, 8), static_cast<double>(taxCents));
  return static_cast<int64_t>(posted.size());
}

TEST(KillSweep, InvoicePostingsKilledAtRandomLeaveEveryInvoiceWholeOrAbsent) {
  TestSession t;
  test::InvoiceCompany co(t);
  co.StockItem(kStocked, "Fence posts", 200, 1.00, 200, 1.50);
  co.c.NameItem(kUntracked, "Gift wrapping");
  // The fixture's customer owes 100.00 from before: the cached receivables say so too.
  ASSERT_TRUE(
      accounts::AddToCachedTotal(t.Session(), accounts::CachedTotal::kReceivables, 10000).ok());
  t.Session().CloseAll();
  const data::RunState start = t.State();

  // The loop as the child runs it, once without a kill: two invoices, both found whole.
  auto postFrom = [&](data::Session& s, int count, Shared* shared) {
    for (int i = 0; i < count; ++i) {
      const int64_t number = static_cast<int64_t>(s.state.counts.InvLastNumber) + 1;
      shared->phase.store(1);
      if (!PostInvoice(s, InvoiceOf(co, number < kFirstNumber ? kFirstNumber : number)).ok())
        return;
      shared->phase.store(2);
    }
  };
  auto* shared = static_cast<Shared*>(
      ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(shared, MAP_FAILED);
  {
    data::Session s(t.Session().platform);
    s.state = start;
    test::InvoiceCompany::Reopen(s);
    postFrom(s, 2, shared);
    s.CloseAll();
  }
  ASSERT_EQ(CheckInvoices(t, co), 2);

  std::mt19937 random(2020);
  std::uniform_int_distribution<int> delayMicroseconds(500, 40000);
  std::array<int, 3> kills{};
  int64_t found = 2;
  const int total = testing::SweepKills();
  for (int k = 0; k < total; ++k) {
    SCOPED_TRACE("kill " + std::to_string(k + 1));
    shared->phase.store(0);
    ASSERT_TRUE(testing::RunKilledAfter(t.Home(), start, delayMicroseconds(random),
                                        [&](platform::HeadlessPlatform&, data::Session& s) {
                                          test::InvoiceCompany::Reopen(s);
                                          postFrom(s, kInvoicesPerChild, shared);
                                        }));
    ++kills[static_cast<size_t>(shared->phase.load())];

    // The next start: opening the company finishes or drops the interrupted posting.
    {
      platform::HeadlessPlatform p(t.Home());
      data::Session s(p.Get());
      s.state = start;
      test::InvoiceCompany::Reopen(s);
    }
    const int64_t now = CheckInvoices(t, co);
    ASSERT_FALSE(::testing::Test::HasFailure());
    EXPECT_GE(now, found);
    found = now;
  }
  ::munmap(shared, sizeof(Shared));

  std::cout << "invoice kill sweep: " << total << " kills, " << found
            << " invoices posted in all; kills while opening " << kills[0]
            << ", inside PostInvoice " << kills[1] << ", between invoices " << kills[2] << "\n";
  // The sweep cut into postings, not only into the start of the child.
  EXPECT_GT(kills[1], 0);
}

}  // namespace
}  // namespace kestrel::invoicing
