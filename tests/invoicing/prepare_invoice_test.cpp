// Invoice preparation driven by keys: the screen, the lines with their prices and taxes, the
// stock warning and a wild card, and what the posting leaves in the books.
#include "invoicing/prepare_invoice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/account_file.h"
#include "invoicing/invoice_fixture.h"

namespace kestrel::invoicing {
namespace {

using kestrel::testing::TestSession;

class PrepareInvoiceRun : public ::testing::Test {
 protected:
  PrepareInvoiceRun() : co(t) {
    data::ItemRecord item;
    co.c.NameItem(25, "Gift wrapping", 4.00);  // not stocked
    co.StockItem(26, "Fence posts", 2, 1.00, 1, 1.50);
    item = co.Item(26);
    item.ItemPriceB = 20;
    EXPECT_TRUE(inventory::WriteItem(t.Session(), 26, item).ok());
    co.c.NameItem(27, "Engraved plate: ** finish");
    data::HeaderRecord h = co.c.Header(co.customer);
    h.HdrRatePercent = -10;
    h.HdrCreditLimit = 20000;
    EXPECT_TRUE(accounts::WriteHeader(t.Session(), co.customer, h).ok());
    t.Session().CloseAll();
    t.State().MenuGroup = "5";
    t.State().MenuItem = "1";
  }

  TestSession t;
  test::InvoiceCompany co;
};

// Three lines: the unstocked item at level A less 10 % with tax, five of the stocked item
// (three on hand) at level B after the warning, and the wild-card item at a keyed price.
constexpr char kThreeLines[] = R"(Enter "1" Enter Enter Enter )"
                               R"("25" Enter Enter "2" Enter "A" "Y" )"
                               R"("26" Enter Enter "5" Enter Enter "B" "N" )"
                               R"("27" Enter Enter "Oak" Enter "1" Enter Enter "30.00" Enter "Y" )"
                               R"(Esc "7.5" Enter Enter Enter Enter)";

TEST_F(PrepareInvoiceRun, TheScreenShowsTheLinesTotalsAndTheCreditLimitOverrun) {
  t.Keys(kThreeLines);
  t.Run(PrepareInvoice);
  EXPECT_EQ(t.RowTrimmed(2).substr(1, 19), "SHIP TO: Brook Farm");
  EXPECT_EQ(t.RowTrimmed(5),
            "LINE  QUANTITY  ITEM NUMBER AND DESCRIPTION               UNIT PRICE   "
            "EXTENSION");
  EXPECT_EQ(t.Row(6).substr(0, 3), "  1");
  EXPECT_NE(t.Row(6).find("   25  Gift wrapping"), std::string::npos);
  EXPECT_NE(t.Row(6).find("$7.20"), std::string::npos);
  EXPECT_NE(t.Row(7).find("$90.00"), std::string::npos);
  EXPECT_NE(t.Row(8).find("Engraved plate: Oak finish"), std::string::npos);
  EXPECT_NE(t.Row(8).find("$30.00"), std::string::npos);
  EXPECT_NE(t.Row(22).find("INVOICE TOTAL       $136.56"), std::string::npos) << t.Row(22);
  // 100.00 owed + 136.56 is over the limit of 200.00: the limit blinks.
  EXPECT_EQ(t.AttributeAt(3, 39) & 0x80, 0x80);
  EXPECT_EQ(t.RowTrimmed(25).substr(0, 48), "5.1.21  [P]=Post & Print, [C]=Change, [A]=Abort");
  EXPECT_GE(t.Beeps(), 1);  // the stock warning
}

TEST_F(PrepareInvoiceRun, PostingChargesTheCustomerIssuesTheStockAndAddsToTheQuarter) {
  t.Keys(std::string(kThreeLines) + R"( "P" Enter Enter Enter)");
  t.Run(PrepareInvoice);
  // The next invoice waits at its date; the first one is in the books.
  EXPECT_EQ(t.RowTrimmed(25).substr(0, 26), "5.1.0  Enter INVOICE DATE ");
  t.Session().CloseAll();
  test::InvoiceCompany::Open(t);
  EXPECT_EQ(co.c.Header(co.customer).HdrBalance, 10000 + 13656);
  EXPECT_EQ(co.c.Total(1), 13656);
  const data::ItemRecord stocked = co.Item(26);
  EXPECT_EQ(stocked.ItemUnitsOldest, 0);
  EXPECT_EQ(stocked.ItemUnitsNewest, -2);
  EXPECT_EQ(co.Item(25).ItemUnitsNewest, 0);
  data::SalesRecord quarter;
  ASSERT_TRUE(data::ReadRecord(*SalesHistoryFile(t.Session()), 62, &quarter).ok());
  EXPECT_DOUBLE_EQ(quarter.SalesTotal, 12720);
  EXPECT_EQ(quarter.SalesCost, 650);
  EXPECT_EQ(quarter.SalesTax1, 186);
  // The next invoice has started with an empty line description file.
  EXPECT_TRUE(t.FileBytes("IDES.001").empty());
  // The form carries the filled wild card.
  bool found = false;
  for (const std::string& line : t.Printed())
    found |= line.find("Engraved plate: Oak finish") != std::string::npos;
  EXPECT_TRUE(found);
}

TEST_F(PrepareInvoiceRun, ANonReceivableIsRefusedAtShipTo) {
  t.Keys(R"(Enter "3" Enter)");
  t.Run(PrepareInvoice);
  EXPECT_EQ(t.RowTrimmed(25),
            "Invalid account type (ie: not a RECEIVABLE). Press C/R to continue.");
}

TEST_F(PrepareInvoiceRun, AbortingLeavesTheBooksAsTheyWere) {
  t.Keys(
      R"(Enter "1" Enter Enter Enter "25" Enter Enter "2" Enter "A" "Y" Esc Enter Enter Enter Enter )"
      R"("A" "Y")");
  t.Run(PrepareInvoice);
  t.Session().CloseAll();
  test::InvoiceCompany::Open(t);
  EXPECT_EQ(co.c.Header(co.customer).HdrBalance, 10000);
  EXPECT_EQ(InvoiceFile(t.Session())->RecordCount(), 0);
  // The next invoice has started with an empty line description file.
  EXPECT_TRUE(t.FileBytes("IDES.001").empty());
}

}  // namespace
}  // namespace kestrel::invoicing
