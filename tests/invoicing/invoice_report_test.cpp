// The sales invoice report (5.2): which records it lists, its lines and totals on the screen and
// on paper, and the item summary gathered in TEMPFIL.
#include "invoicing/invoice_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "invoicing/invoice_fixture.h"
#include "invoicing/post_invoice.h"

namespace kestrel::invoicing {
namespace {

using data::InvoiceRecord;
using kestrel::testing::TestSession;

// The selection gives the lowest and highest invoice number, the customer and the item, and a 0
// leaves that limit open. Both ends of the range are included, as 1005 to 1005 still finds invoice
// 1005.
TEST(InvoiceReportSelection, RangeCustomerItemAndNeverTaxRecords) {
  InvoiceRecord line;
  line.InvAccountRecord = data::MarkedNumber::Number(7);
  line.InvNumber = 1005;
  line.InvItem = 25;
  InvoiceRecord tax = line;
  // The tax record differs from the line only in its marker, so nothing else can be the reason
  // that it is left out.
  tax.InvAccountRecord = data::MarkedNumber::Marker(data::kTaxMarker);
  struct Case {
    InvoiceSelection selection;
    bool line, tax;
  };
  for (Case k : {Case{{0, 0, 0, 0}, true, false}, Case{{1005, 1005, 0, 0}, true, false},
                 Case{{1006, 0, 0, 0}, false, false}, Case{{0, 1004, 0, 0}, false, false},
                 Case{{0, 0, 7, 25}, true, false}, Case{{0, 0, 8, 0}, false, false},
                 Case{{0, 0, 0, 26}, false, false}}) {
    EXPECT_EQ(IsSelected(line, k.selection), k.line)
        << k.selection.lowest << ".." << k.selection.highest << " " << k.selection.customer;
    EXPECT_EQ(IsSelected(tax, k.selection), k.tax);
  }
}

// Two posted invoices give four report lines: 3 x 2.00 with 0.30 tax, 1 x 4.00, the shipping of
// 5.00, and 2 x 2.50 for the other customer. Posting turns the shipping charge into a line of
// quantity 1 on item 13, which is why that item needs a name too.
class InvoiceReportRun : public ::testing::Test {
 protected:
  InvoiceReportRun() : co(t) {
    co.c.NameItem(25, "Fence posts");
    co.c.NameItem(26, "Gift wrapping");
    co.c.NameItem(13, "Shipping & handling charges");
    Invoice first = co.NewInvoice(co.customer, {co.Line(25, 3, 2, 30), co.Line(26, 1, 4)});
    first.number = 1001;
    first.shipping = 5;
    EXPECT_TRUE(PostInvoice(t.Session(), first).ok());
    Invoice second = co.NewInvoice(co.other, {co.Line(25, 2, 2.5)});
    second.number = 1002;
    EXPECT_TRUE(PostInvoice(t.Session(), second).ok());
    // The report starts with no file left open by the posting, as it would from the menu.
    t.Session().CloseAll();
    t.State().MenuGroup = "5";
    t.State().MenuItem = "2";
  }

  std::vector<std::string> Rows(int first, int last) {
    std::vector<std::string> rows;
    for (int r = first; r <= last; ++r) rows.push_back(t.RowTrimmed(r));
    return rows;
  }

  TestSession t;
  test::InvoiceCompany co;
};

// The four Enters leave both range ends, the customer and the item open, and the N keeps the
// report on the screen. No layer costs were entered for these items, so cost is 0.00 and the gain
// equals the price: 6 + 4 + 5 + 5 = 20.00.
TEST_F(InvoiceReportRun, EveryCustomerWithPriceCostGainAndTax) {
  t.Keys(R"(Enter Enter Enter Enter "N")");
  t.Run(InvoiceReport);
  EXPECT_EQ(t.RowTrimmed(1), std::string(30, ' ') + "SALES INVOICE REPORT");
  EXPECT_EQ(t.RowTrimmed(3),
            "CUSTOMER  INVOICE  QUANTITY  ITEM      PRICE        COST        GAIN   SALES TAX");
  const std::string lead = "      1     1001    ";
  EXPECT_EQ(Rows(5, 11),
            (std::vector<std::string>{
                lead + "3         25       $6.00       $0.00       $6.00       $0.30",
                lead + "1         26       $4.00       $0.00       $4.00       $0.00",
                lead + "1         13       $5.00       $0.00       $5.00       $0.00",
                "      2     1002    2         25       $5.00       $0.00       $5.00       $0.00",
                "",
                "TOTALS" + std::string(32, ' ') + "$20.00       $0.00      $20.00       $0.30",
                "",
            }));
  EXPECT_EQ(t.RowTrimmed(25).substr(0, 36), "Print SUMMARY by item number?  [Y/N]");
}

TEST_F(InvoiceReportRun, TheItemSummarySumsEachItemOverTheRange) {
  t.Keys(R"(Enter Enter Enter Enter "N" "Y" "N")");
  t.Run(InvoiceReport);
  EXPECT_EQ(t.RowTrimmed(1),
            " ITEM   DESCRIPTION                    UNIT VOLUME                DOLLAR VOLUME");
  // Sorted by item number, so shipping comes first although it was posted after the others. Item
  // 25 adds up both invoices: 3 + 2 = 5 units and 6.00 + 5.00 = 11.00, without the 0.30 tax.
  EXPECT_EQ(Rows(5, 8),
            (std::vector<std::string>{
                "    13  Shipping & handling charges              1                        $5.00",
                "    25  Fence posts                              5                       $11.00",
                "    26  Gift wrapping                            1                        $4.00",
                "",
            }));
  EXPECT_EQ(t.RowTrimmed(25), "Press ANY KEY to continue...");
  // The work file is already gone while the summary still waits for a key.
  EXPECT_FALSE(t.Platform().files.Exists("TEMPFIL.001"));
}

TEST_F(InvoiceReportRun, OneCustomerOnPaperWithDescriptionsAndPricePlusTax) {
  // The answers are 1001 as the lowest number, no highest, customer 1, no item, and Y for paper.
  t.Keys(R"("1001" Enter Enter "1" Enter Enter "Y" Enter)");
  t.Run(InvoiceReport);
  std::vector<std::string> body;
  for (const std::string& line : t.Printed()) {
    // rfind with position 0 tests whether the line starts with the text. Lines of customer 2 would
    // not be gathered here, so it is the total that shows they were left out.
    if (line.rfind("      1     1001", 0) == 0 || line.rfind("TOTALS", 0) == 0) {
      body.push_back(line);
    }
  }
  const std::string lead = "      1     1001    ";
  // Each amount is price plus tax: 6.00 + 0.30 = 6.30, and 6.30 + 4.00 + 5.00 = 15.30. With the
  // other customer's 5.00 it would be 20.30.
  EXPECT_EQ(body, (std::vector<std::string>{
                      lead + "3         25    Fence posts                           $6.30",
                      lead + "1         26    Gift wrapping                         $4.00",
                      lead + "1         13    Shipping & handling charges           $5.00",
                      "TOTALS" + std::string(67, ' ') + "$15.30",
                  }));
  // No item was chosen: the summary is offered after the totals.
  EXPECT_EQ(t.RowTrimmed(25).substr(0, 36), "Print SUMMARY by item number?  [Y/N]");
}

}  // namespace
}  // namespace kestrel::invoicing
