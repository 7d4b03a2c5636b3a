/*
 * Checks the posting of regular payments to vendors, directly through PostDueRegularPayables and
 * through the menu function PostRegularPayables. Vendor builds an account with an amount, a count
 * of payments left and a next due date. The tests post, then read back headers, entry chains and
 * totals to see what changed. Running the posting again on the same day must add nothing, because
 * the first run moves the due date past today or replaces it by a marker. Amounts are dollars in
 * entries and cents in balances and totals.
 */
#include "billing/regular_payables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "billing/bill_fixture.h"
#include "data/record_codec.h"
#include "inventory/item_file.h"
#include "support/printed_lines.h"

namespace kestrel::billing {
namespace {

using bill_test::BillCompany;
using bill_test::kToday;
using testing::Printed;
using testing::TestSession;

class RegularPayablesTest : public ::testing::Test {
 protected:
  // A vendor paid `amount` every interval, `left` payments to go, next due `next` (YYYYMMDD).
  int64_t Vendor(const std::string& name, double amount, int64_t left, int64_t next,
                 const std::string& interval = "1", int64_t balance = 0) {
    data::HeaderRecord h = BillCompany::NewHeader();
    h.HdrRegularAmount = amount;
    h.HdrPaymentsLeft = left;
    h.HdrInterval = interval;
    h.HdrBalance = balance;
    // Splits a YYYYMMDD number: 19950315 / 10000 gives 1995, 19950315 / 100 % 100 gives 3 and
    // 19950315 % 100 gives 15.
    h.HdrNextYear = next / 10000;
    h.HdrNextMonth = next / 100 % 100;
    h.HdrNextDay = next % 100;
    return c.AddAccount("2", name, h, "40");
  }

  TestSession t;
  // Built from t, so it must stay declared after it; members are initialised in declaration order.
  BillCompany c{t, "3"};
};

TEST_F(RegularPayablesTest, DueVendorsGetOnePaymentAndTheirNextDateAfterToday) {
  const int64_t late = Vendor("Harbour Rentals", 850.00, 5, 19950315, "1", 10000);
  const int64_t none = Vendor("Marine Supply", 40.00, 999, 19950601, "C");
  const int64_t notYet = Vendor("Quay Cleaning", 75.00, 5, 19950616);
  const int64_t noAmount = Vendor("Ropes Ltd", 0, 5, 19950601);
  const int64_t noneLeft = Vendor("Sails Inc", 30.00, 0, 19950601);
  // The old entry of 100.00 matches the 10000 cents given as the opening balance and the total, so
  // the books agree before the run.
  c.AddEntries(late, {{100.00, 30195, 30195, 11}});
  c.SetTotal(2, 10000);
  const std::vector<uint8_t> untouched = t.FileBytes("ACCTHDR.001");

  const RegularPayablesRun run = PostDueRegularPayables(c.S());
  EXPECT_EQ(run.posted, 2);
  EXPECT_FALSE(run.stopped);

  // Three months behind: one payment, and the next date the first one after today.
  std::vector<data::EntryRecord> chain = c.Chain(late);
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_DOUBLE_EQ(chain[1].EntAmount, 850.00);
  EXPECT_EQ(chain[1].EntKind, "6");
  EXPECT_EQ(chain[1].EntItemNumber, kRegularPayableItem);
  EXPECT_EQ(chain[1].EntDate, kToday);
  EXPECT_EQ(chain[1].EntBilledDate, kToday);
  EXPECT_EQ(chain[1].EntAccountId, "40");
  data::HeaderRecord h = c.Header(late);
  EXPECT_EQ(h.HdrBalance, 10000 + 85000);
  EXPECT_EQ(h.HdrPaymentsLeft, 4);
  // Monthly steps from 15 March pass 15 April, 15 May and 15 June; the last is today, which is not
  // after today, so 15 July is expected.
  EXPECT_EQ(h.HdrNextYear * 10000 + h.HdrNextMonth * 100 + h.HdrNextDay, 19950715);

  // No entries before: the payment is its first and last; 999 payments stay 999.
  h = c.Header(none);
  ASSERT_EQ(c.Chain(none).size(), 1u);
  EXPECT_EQ(h.HdrFirstEntry, h.HdrLastEntry);
  EXPECT_EQ(h.HdrPaymentsLeft, 999);
  // Interval C is 14 days: 1 June gives 15 June, which is still today, and the next step gives 29
  // June.
  EXPECT_EQ(h.HdrNextMonth * 100 + h.HdrNextDay, 629);

  // Each of these misses one condition: the date is a day ahead, the amount is zero, or no
  // payments are left.
  for (int64_t n : {notYet, noAmount, noneLeft}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(c.Header(n).HdrFirstEntry, 0);
    EXPECT_EQ(c.Header(n).HdrBalance, 0);
  }
  EXPECT_EQ(c.Total(2), 10000 + 85000 + 4000);
  EXPECT_EQ(c.Total(1), 0);
  EXPECT_NE(t.FileBytes("ACCTHDR.001"), untouched);

  // Nothing is due any more today.
  EXPECT_EQ(PostDueRegularPayables(c.S()).posted, 0);
}

TEST_F(RegularPayablesTest, TheLastPaymentSetsTheMarkerDateAndIsNotRepeated) {
  const int64_t v = Vendor("Harbour Rentals", 850.00, 1, 19950601);
  EXPECT_EQ(PostDueRegularPayables(c.S()).posted, 1);
  const data::HeaderRecord h = c.Header(v);
  EXPECT_EQ(h.HdrPaymentsLeft, 0);
  // The 99/99/99 marker takes the place of a real date once the count falls from 1 to 0.
  EXPECT_EQ(h.HdrNextYear, 99);
  EXPECT_EQ(h.HdrNextMonth, 99);
  EXPECT_EQ(h.HdrNextDay, 99);
  EXPECT_EQ(PostDueRegularPayables(c.S()).posted, 0);
  EXPECT_EQ(c.Chain(v).size(), 1u);
}

TEST_F(RegularPayablesTest, ABlankItemElevenIsNamedAndReceivablesAreLeftAlone) {
  c.NameItem(kRegularPayableItem, "");
  const int64_t customer = c.AddDue(10000);
  Vendor("Harbour Rentals", 850.00, 3, 19950601);
  PostDueRegularPayables(c.S());
  data::ItemRecord item;
  ASSERT_TRUE(inventory::ReadItem(c.S(), kRegularPayableItem, &item).ok());
  EXPECT_EQ(item.ItemDescription, "Regular payment");
  EXPECT_EQ(c.Header(customer).HdrFirstEntry, 0);
}

TEST_F(RegularPayablesTest, TheMenuFunctionPostsThenPrintsThePayablesAging) {
  Vendor("Harbour Rentals", 850.00, 3, 19950601);
  c.S().CloseAll();
  t.Keys("Enter");
  EXPECT_EQ(t.Run(&PostRegularPayables), TestSession::Ended::kReturned);
  bool title = false, vendor = false;
  for (const std::string& line : Printed(t)) {
    // Each flag stays set once found, since the title and the amount may stand on different lines.
    title = title || line.find("ACCOUNTS PAYABLE AGING REPORT") != std::string::npos;
    vendor = vendor || line.find("$850.00") != std::string::npos;
  }
  EXPECT_TRUE(title);
  EXPECT_TRUE(vendor);
  EXPECT_EQ(t.State().StepCode, 0);
}

TEST_F(RegularPayablesTest, EscStopsThePostingAndSkipsTheReport) {
  c.AddIdleCustomers(40);  // the scan looks at the keyboard before it reaches the vendor
  const int64_t v = Vendor("Harbour Rentals", 850.00, 3, 19950601);
  c.S().CloseAll();
  t.Keys("Esc");
  t.Run(&PostRegularPayables);
  EXPECT_TRUE(t.Printed().empty());
  c.Open();
  EXPECT_EQ(c.Header(v).HdrFirstEntry, 0);
}

}  // namespace
}  // namespace kestrel::billing
