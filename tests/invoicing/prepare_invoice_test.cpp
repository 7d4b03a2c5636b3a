// Invoice preparation driven by keys: the screen, the lines with their prices and taxes, the
// stock warning and a wild card, and what the posting leaves in the books.
#include "invoicing/prepare_invoice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "accounts/account_file.h"
#include "data/company_files.h"
#include "invoicing/invoice_fixture.h"
#include "menu/dispatch.h"
#include "ui/colours.h"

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

// The invoice file's line records as (item, quantity), in their order.
std::vector<std::pair<int64_t, double>> PostedLines(TestSession& t) {
  t.Session().CloseAll();
  test::InvoiceCompany::Open(t);
  std::vector<std::pair<int64_t, double>> lines;
  platform::RecordFile& file = *InvoiceFile(t.Session());
  for (int64_t n = 2; n <= file.RecordCount(); ++n) {
    data::InvoiceRecord r;
    EXPECT_TRUE(data::ReadRecord(file, n, &r).ok());
    lines.emplace_back(r.InvItem, r.InvQuantity);
  }
  return lines;
}

// Page Down carries the browse of line 1 to line 17 and Page Up that of line 18 back to line
// 2; on a line of the first block Page Up only beeps.
TEST_F(PrepareInvoiceRun, PageUpAndPageDownTakeTheBrowsedItemSixteenLinesAway) {
  const std::string toTheBrowse = R"(Enter "1" Enter Enter Enter "25" Enter PgUp PgDn)";
  t.Keys(toTheBrowse);
  t.Run(PrepareInvoice);
  EXPECT_EQ(t.Beeps(), 1);
  // Block 2 is drawn, line 17 on the first row, with the item shown in reverse video.
  EXPECT_EQ(t.Row(6).substr(0, 3), " 17");
  EXPECT_EQ(t.Row(6).substr(15, 20), "   25  Gift wrapping");
  EXPECT_EQ(t.AttributeAt(6, 16), ui::kReverseVideo);
  EXPECT_EQ(t.Row(7).substr(0, 3), " 18");

  // Line 18 comes next; Page Up carries its browse back to line 2, on block 1.
  const std::string backUp = toTheBrowse + R"( Enter "2" Enter "A" "N" "26" Enter PgUp)";
  t.Keys(backUp);
  t.Run(PrepareInvoice);
  EXPECT_EQ(t.RowTrimmed(6), "  1");
  EXPECT_EQ(t.Row(7).substr(0, 3), "  2");
  EXPECT_EQ(t.Row(7).substr(15, 18), "   26  Fence posts");
  EXPECT_EQ(t.AttributeAt(7, 16), ui::kReverseVideo);
  EXPECT_EQ(t.RowTrimmed(8), "  3");
  t.Keys(backUp + R"( Enter "1" Enter "B" "N" Esc Enter Enter Enter Enter "P" Enter Enter Enter)");
  t.Run(PrepareInvoice);
  EXPECT_EQ(PostedLines(t), (std::vector<std::pair<int64_t, double>>{{26, 1}, {25, 2}}));
}

// With a separate bill-to account C/R at the invoice count prints its extra copy; a typed
// invoice count is the whole count, and a typed packing-slip count drops the extra copy. F10
// at the packing slips asks the invoice count again.
TEST(InvoiceCopies, TheBillToCopyAndTheCountsTyped) {
  struct Case {
    const char* counts;
    int invoices;
    int slips;
  };
  const Case cases[] = {
      {"Enter Enter", 2, 0},
      {R"(Enter "1" Enter)", 1, 1},
      {R"("3" Enter Enter)", 3, 0},
      {R"(Enter F10 "1" Enter "2" Enter)", 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counts);
    TestSession t;
    test::InvoiceCompany co(t);
    co.c.NameItem(25, "Gift wrapping", 4.00);
    t.Session().CloseAll();
    t.State().MenuGroup = "5";
    t.State().MenuItem = "1";
    t.Keys(std::string(R"(Enter "1" Enter "2" Enter Enter "25" Enter Enter "2" Enter "A" "N" )"
                       R"(Esc Enter Enter Enter Enter "P" Enter )") +
           c.counts);
    t.Run(PrepareInvoice);
    int invoices = 0, slips = 0;
    for (const std::string& line : t.Printed()) {
      invoices += line.find("I N V O I C E") != std::string::npos;
      slips += line.find("PACKING SLIP") != std::string::npos;
    }
    EXPECT_EQ(invoices, c.invoices);
    EXPECT_EQ(slips, c.slips);
    EXPECT_EQ(t.RowTrimmed(25).substr(0, 26), "5.1.0  Enter INVOICE DATE ");
  }
}

// 5.3 prints the pick sheets asked for and one more for each packing slip the invoices of this
// run were printed with; nothing is posted.
TEST_F(PrepareInvoiceRun, PickSheetsAddTheRememberedPackingSlips) {
  t.State().PackingSlips = 2;
  t.State().MenuItem = "3";
  const std::string toTheCount =
      R"("1" Enter Enter Enter "25" Enter Enter "2" Enter "A" Esc Enter Enter Enter Enter "P" Enter)";
  t.Keys(toTheCount);
  t.Run(PrintPickSheets);
  EXPECT_EQ(t.RowTrimmed(25), "5.3.27  Enter number of INVOICES to be printed  (0-10)  C/R =1");
  t.Keys(toTheCount + " Enter");
  t.Run(PrintPickSheets);
  int sheets = 0;
  for (const std::string& line : t.Printed())
    sheets += line.find("PICK SHEET") != std::string::npos;
  EXPECT_EQ(sheets, 3);
  EXPECT_TRUE(PostedLines(t).empty());
  EXPECT_EQ(co.c.Header(co.customer).HdrBalance, 10000);
}

// F9 at SHIP TO or BILL TO keeps the invoice and hands over to the account dialogue; coming
// back, the same prompt offers the account the dialogue returned with, and the invoice goes on.
TEST_F(PrepareInvoiceRun, F9HandsOverAndTheInvoiceComesBackAtThePromptItLeft) {
  struct Case {
    const char* toF9;
    const char* afterReturn;
    int row;
    std::string shown;
  };
  const Case cases[] = {
      {R"(Enter F9)", R"(Enter Enter Enter)", 2, "\xBASHIP TO: Harbour Stores"},
      {R"(Enter "1" Enter F9)", R"(Enter Enter)", 3, "BILL TO:     2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toF9);
    data::RunState& st = t.State();
    t.Keys(c.toF9);
    EXPECT_EQ(t.Run(PrepareInvoice), TestSession::Ended::kReturned);
    EXPECT_EQ(st.StepCode, data::kAddUpdateReceivableStep);
    EXPECT_EQ(st.ReturnStepCode, kResumeInvoiceStep);
    // The account dialogue comes back with the account it added.
    st.StepCode = kResumeInvoiceStep;
    st.ReturnStepCode = 0;
    st.ReturnAccount = co.other;
    t.Keys(c.afterReturn);
    t.Run(ResumeInvoice);
    EXPECT_FALSE(st.HeldWork.has_value());
    EXPECT_EQ(t.RowTrimmed(25).substr(0, 27), "5.1.3  Enter ITEM NUMBER  F");
    EXPECT_EQ(c.row == 2 ? t.Row(2).substr(0, 24) : t.Row(3).substr(22, 14), c.shown);
  }
}

// Through the dispatcher as the operator meets it: an invoice with a line, the ship-to name
// corrected, F9 adds the customer, and the same invoice comes back with its line to be posted.
TEST(InvoiceMenu, F9FromTheNameCorrectionAddsACustomerAndTheSameInvoiceIsPosted) {
  const std::string toTheQuestion =
      R"("51" Enter "1" Enter Enter Enter "25" Enter Enter "2" Enter "A" "N" )"
      R"(Esc Enter Enter Enter Enter "C" "N" Enter F9 "A" Enter "CARTER" Enter Esc Enter)";
  for (const std::string then : {"", R"( "P" Enter Enter Enter)"}) {
    SCOPED_TRACE(then);
    TestSession t;
    test::InvoiceCompany co(t);
    co.c.NameItem(25, "Gift wrapping", 4.00);
    data::Session& s = t.Session();
    s.CloseAll();
    ASSERT_TRUE(data::OpenDataFile(s, data::kAccountFile).ok());
    s.state.SystemStarted = true;
    s.state.StepCode = 0;
    t.Keys(toTheQuestion + then);
    menu::MenuMemory memory;
    t.Run([&](data::Session& session) { menu::Dispatch(session, memory, {}); });
    EXPECT_EQ(t.State().counts.AccountHeaderCount, 4) << "CARTER added";
    if (then.empty()) {
      EXPECT_EQ(t.Row(2).substr(0, 16), "\xBASHIP TO: CARTER");
      EXPECT_EQ(t.Row(3).substr(65, 14), "SALESMAN:    0");
      EXPECT_EQ(t.Row(6).substr(0, 36), "  1          2    25  Gift wrapping ");
      EXPECT_NE(t.Row(6).find("$8.00"), std::string::npos);
      EXPECT_EQ(t.RowTrimmed(25).substr(0, 48), "5.1.21  [P]=Post & Print, [C]=Change, [A]=Abort");
      EXPECT_EQ(t.FileBytes("IDES.001").size(), 30u);
      continue;
    }
    // Posted: the line typed before the detour, charged to the bill-to account, with the new
    // customer as the ship-to of the form.
    EXPECT_EQ(PostedLines(t), (std::vector<std::pair<int64_t, double>>{{25, 2}}));
    EXPECT_EQ(co.c.Header(co.customer).HdrBalance, 10000 + 800);
    const std::vector<std::string> printed = t.Printed();
    const auto heading = std::find_if(printed.begin(), printed.end(), [](const std::string& l) {
      return l.find("SHIP TO:") != std::string::npos;
    });
    ASSERT_GE(std::distance(heading, printed.end()), 3);
    EXPECT_EQ(heading->substr(9, 9), "SHIP TO: ");
    EXPECT_EQ((heading + 2)->substr(9, 6), "CARTER");
    EXPECT_EQ((heading + 2)->substr(44, 10), "Brook Farm");
  }
}

}  // namespace
}  // namespace kestrel::invoicing
