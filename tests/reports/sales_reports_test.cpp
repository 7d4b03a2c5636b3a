/*
 * Checks the income and sales tax listings on two levels. The line builders are called directly
 * with records or a profile made in memory, so their layout and their choice of quarters can be
 * compared text for text. The dialogue test then runs SalesReports with scripted keys over a
 * history file on disk and reads the screens. Both levels place a quarter by
 * invoicing::SalesRecordOf, whose record numbers count from 1.
 */
#include "reports/sales_reports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "invoicing/invoice_files.h"
#include "list_fixture.h"

namespace kestrel::reports {
namespace {

using list_test::At;
using testing::TestSession;

// Amounts are in cents: 123456 is printed as $1,234.56. The taxes are indexed without a check, so
// a list passed here needs at least four entries.
data::SalesRecord Quarter(double sales, double cost, std::vector<double> taxes = {0, 0, 0, 0}) {
  data::SalesRecord r;
  r.SalesTotal = sales;
  r.SalesCost = cost;
  r.SalesTax1 = taxes[0];
  r.SalesTax2 = taxes[1];
  r.SalesTax3 = taxes[2];
  r.SalesTax4 = taxes[3];
  return r;
}

// The records up to the fourth quarter of `lastYear`, zeros but the ones given.
std::vector<data::SalesRecord> History(int lastYear,
                                       std::vector<std::pair<int64_t, data::SalesRecord>> set) {
  // The numbers start at 1, so the number of the last quarter is also the size, and record n lies
  // at index n - 1. Numbers in `set` must stay within that size.
  std::vector<data::SalesRecord> records(
      static_cast<size_t>(invoicing::SalesRecordOf(lastYear, 4)));
  for (const auto& [n, r] : set) records[static_cast<size_t>(n - 1)] = r;
  return records;
}

TEST(SalesIncome, QuartersWithSalesAndTheirTotals) {
  // 1993 has no sales; a quarter of 1994 with cost but no sales is left out of the totals too.
  const auto records = History(1995, {{invoicing::SalesRecordOf(1994, 1), Quarter(123456, 100000)},
                                      {invoicing::SalesRecordOf(1994, 3), Quarter(0, 5000)},
                                      {invoicing::SalesRecordOf(1995, 2), Quarter(50000, 60000)},
                                      {invoicing::SalesRecordOf(1981, 1), Quarter(99900, 0)}});
  EXPECT_EQ(IncomeLines(records, 1995),
            (std::vector<std::string>{
                "   1994      1            $1,234.56            $1,000.00              $234.56",
                "   1995      2              $500.00              $600.00             -$100.00", "",
                "  TOTALS:                 $1,734.56            $1,600.00              $134.56"}));
}

TEST(SalesIncome, AYearWithoutSalesShowsOnlyTheTotals) {
  EXPECT_EQ(IncomeLines(History(1995, {}), 1995),
            (std::vector<std::string>{
                "", "  TOTALS:                     $0.00                $0.00                $0.00"}));
}

// A quarter is judged by the sum of its taxes: 500 - 500 is 0 and drops out, while 1250 + 310 - 1
// stays. Unlike the income list, this one does reach back to 1981.
TEST(SalesTax, CancellingTaxesAreLeftOutAndTheFileEndStopsTheList) {
  const auto records =
      History(1995, {{invoicing::SalesRecordOf(1981, 1), Quarter(0, 0, {100, 0, 0, 0})},
                     {invoicing::SalesRecordOf(1994, 2), Quarter(0, 0, {500, -500, 0, 0})},
                     {invoicing::SalesRecordOf(1995, 1), Quarter(0, 0, {1250, 0, 310, -1})}});
  EXPECT_EQ(TaxLines(records, 1995),
            (std::vector<std::string>{
                "   1981      1           $1.00           $0.00           $0.00           $0.00",
                "   1995      1          $12.50           $0.00           $3.10          -$0.01"}));
  // A file that ends before the current year ends the list there.
  EXPECT_EQ(TaxLines(History(1981, {{5, Quarter(0, 0, {100, 0, 0, 0})}}), 1995).size(), 1u);
}

// The names are right-aligned: STATE from 27, COUNTY from 42 and CITY from 60 end in columns 31,
// 47 and 63, sixteen apart. The empty fourth name adds nothing.
TEST(SalesTax, HeadsEndTheTaxNamesInTheirColumns) {
  data::Profile p{};
  p[71] = "STATE";
  p[72] = "COUNTY";
  p[73] = "CITY";
  p[74] = "";
  EXPECT_EQ(TaxHeads(p),
            At({{1, "   YEAR   QUARTER"}, {27, "STATE"}, {42, "COUNTY"}, {60, "CITY"}}));
}

TEST(SalesReportsDialogue, BothScreensFromTheFileInTurn) {
  list_test::ListCompany l("5");
  data::Session& s = l.t.Session();
  s.state.profile[71] = "STATE";
  ASSERT_TRUE(invoicing::OpenSalesHistory(s, 1995).ok());
  ASSERT_TRUE(data::WriteRecord(*invoicing::SalesHistoryFile(s), invoicing::SalesRecordOf(1995, 2),
                                Quarter(20000, 5000, {1000, 0, 0, 0}))
                  .ok());
  // The record is written through the channel, which is closed again so that the report starts
  // without it open.
  s.Close(invoicing::kSalesHistoryChannel);
  EXPECT_EQ(l.Run("", SalesReports), TestSession::Ended::kScriptEnded);
  EXPECT_EQ(l.t.RowTrimmed(1), At({{32, "INCOME FROM SALES"}}));
  EXPECT_EQ(l.t.RowTrimmed(3), kIncomeHeads);
  EXPECT_EQ(l.t.RowTrimmed(5),
            "   1995      2              $200.00               $50.00              $150.00");
  EXPECT_EQ(l.t.RowTrimmed(25), "Press ANY KEY to continue...");

  // A fresh company gets a copy of the history file, so the single Enter is counted from the start
  // of the report.
  list_test::ListCompany again("5");
  again.t.WriteFileBytes("SLSGN.001", l.t.FileBytes("SLSGN.001"));
  again.t.State().profile[71] = "STATE";
  EXPECT_EQ(again.Run("Enter", SalesReports), TestSession::Ended::kScriptEnded);
  EXPECT_EQ(again.t.RowTrimmed(1), At({{32, "SALES TAX REPORT"}}));
  EXPECT_EQ(again.t.RowTrimmed(5),
            "   1995      2          $10.00           $0.00           $0.00           $0.00");
  EXPECT_EQ(again.Run("Enter Enter", SalesReports), TestSession::Ended::kReturned);
}

}  // namespace
}  // namespace kestrel::reports
