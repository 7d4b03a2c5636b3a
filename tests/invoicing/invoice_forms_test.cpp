// The printed invoice forms compared line by line, and the order, kinds and marks of the copies.
#include "invoicing/invoice_forms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "invoicing/invoice_fixture.h"

namespace kestrel::invoicing {
namespace {

using kestrel::testing::TestSession;

// Text placed at 1-based columns, as the expected lines are written.
std::string At(std::vector<std::pair<int, std::string>> parts) {
  // Parts are laid down in the order given, and a later one overwrites what it overlaps. {5,
  // "DATE: 06-10-95"} and {69, "PAGE  1"} give 4 blanks, the date up to column 18, blanks up to
  // column 68 and then the page. Columns start at 1, since col - 1 is used as an unsigned size.
  std::string line;
  for (auto& [col, text] : parts) {
    // Only lengthens the line, never cuts it. The padding also keeps the position within the
    // string, as replace throws when it starts past the end.
    if (line.size() < static_cast<size_t>(col - 1)) line.resize(static_cast<size_t>(col - 1), ' ');
    line.replace(static_cast<size_t>(col - 1), text.size(), text);
  }
  return line;
}

class InvoiceForms : public ::testing::Test {
 protected:
  // The company is set up first, then its profile gets the two address lines of the letterhead and
  // the two message lines at the foot of an invoice.
  InvoiceForms() : co(t) {
    data::Profile& p = t.State().profile;
    p[1] = "12 Quay Street";
    p[2] = "PORTLAND MAINE";
    p[30] = "Thank you for your order";
    p[31] = "Terms: 30 days";
  }

  // Only the first of the three address lines is filled. The empty ones still take up their lines
  // on the form, which keeps the telephone seven lines below the account number.
  InvoiceParty Party(int64_t record, const std::string& number, const std::string& name,
                     const std::string& phone) {
    InvoiceParty party;
    party.record = record;
    party.accountNumber = number;
    party.name = name;
    party.address = {name + " street", "", ""};
    party.telephone = phone;
    return party;
  }

  // One line of each kind: a price that must be rounded, a line without charge and a return. In
  // cents the total is 338 + 0 - 1250 + 17 tax + 500 shipping = -395, which prints as $3.95CR. The
  // same party on both sides gives a single SOLD TO block.
  Invoice ThreeLines() {
    InvoiceLine ladder = co.Line(20, -1, 12.5);
    ladder.description = "Ladder hire returned";
    InvoiceLine posts = co.Line(25, 3, 1.125, 17);
    posts.description = "Fence posts";
    InvoiceLine wrap = co.Line(26, 5, 0);
    wrap.description = "Gift wrapping";
    Invoice invoice = co.NewInvoice(co.customer, {posts, wrap, ladder});
    invoice.number = 1001;
    invoice.shipTo = Party(co.customer, "    C1-1", "Brook Farm", "2075551234");
    invoice.billTo = invoice.shipTo;
    invoice.purchaseOrder = "PO-77";
    invoice.comment = "Leave at gate";
    invoice.shipping = 5;
    return invoice;
  }

  std::vector<std::string> Print(const Invoice& invoice, const FormPlan& plan) {
    EXPECT_TRUE(PrintInvoiceForms(t.Session(), invoice, ComputeTotals(invoice), plan).ok());
    return t.Printed();
  }

  // The lines at which each copy's title stands, with the line after it.
  std::vector<std::string> Titles(const std::vector<std::string>& printed) {
    std::vector<std::string> titles;
    // The bound i + 1 keeps the following line readable and also holds for an empty printout.
    for (size_t i = 0; i + 1 < printed.size(); ++i) {
      for (const char* title : {"I N V O I C E", "PACKING SLIP", "  PICK SHEET"}) {
        // The whole line must match, so a title inside other text is not counted. The two blanks
        // in the pick sheet title belong to it and put its first letter at column 36.
        if (printed[i] == At({{34, title}})) titles.push_back(title + printed[i + 1]);
      }
    }
    return titles;
  }

  TestSession t;
  test::InvoiceCompany co;
};

// The negative quantity prints as 1CR with a positive unit price and CR after the extension, and
// the zero price prints NO CHARGE in place of both amounts. 3 x 1.125 = 3.375 shows as $3.38,
// while the unit price keeps its third decimal.
TEST_F(InvoiceForms, AnInvoiceLineByLine) {
  const std::vector<std::string> printed = Print(ThreeLines(), FormPlan{});
  const std::vector<std::string> expected = {
      At({{31, "KESTREL TEST COMPANY"}}),
      At({{34, "12 Quay Street"}}),
      At({{34, "PORTLAND MAINE"}}),
      "",
      "",
      "",
      At({{34, "I N V O I C E"}}),
      "",
      At({{5, "DATE: 06-10-95"}, {69, "PAGE  1"}}),
      "",
      At({{10, "SOLD TO:     C1-1"}}),
      "",
      At({{10, "Brook Farm"}}),
      At({{10, "Brook Farm street"}}),
      "",
      "",
      "",
      At({{10, "Telephone:  (207) 555-1234"}}),
      "",
      "",
      At({{5, "Invoice Number:  1001"}, {41, "Purchase Order number: PO-77"}}),
      "",
      At({{5, "Leave at gate"}}),
      "",
      At({{5, "QUANTITY   ITEM  DESCRIPTION"}, {55, "UNIT PRICE  EXTENSION"}}),
      "",
      At({{4, " 3"}, {15, "   25"}, {22, "Fence posts"}, {53, "      $1.125      $3.38"}}),
      "",
      At({{4, " 5"}, {15, "   26"}, {22, "Gift wrapping"}, {67, "NO CHARGE"}}),
      "",
      At({{4, " 1CR"},
          {15, "   20"},
          {22, "Ladder hire returned"},
          {53, "      $12.50     $12.50CR"}}),
      "",
      "",
      At({{22, "Sales tax"}, {65, "      $0.17"}}),
      "",
      "",
      At({{22, "Shipping & handling charges"}, {65, "      $5.00"}}),
      "",
      "",
      At({{22, "INVOICE TOTAL"}, {65, "      $3.95CR"}}),
      "",
      "",
      "",
      "Thank you for your order",
      "Terms: 30 days",
  };
  // Ends the test on a short printout, before the loop would index past its end.
  ASSERT_GE(printed.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(printed[i], expected[i]) << "line " << i + 1;
  // The page is ended to a whole form.
  EXPECT_EQ(printed.size(), 66u);
  // The 45 expected lines leave 21 blank ones to fill the form of 66.
  for (size_t i = expected.size(); i < printed.size(); ++i) EXPECT_EQ(printed[i], "");
}

// With two different parties the heading has two blocks side by side, and the copy swaps their
// sides. The copy mark stands on the line below the title, so Titles returns it joined to the
// title.
TEST_F(InvoiceForms, ASeparateBillToPrintsShipToFirstThenACopyWithBillToFirst) {
  Invoice invoice = ThreeLines();
  invoice.billTo = Party(co.other, "    C2-2", "Harbour Stores", "5551234");
  const std::vector<std::string> printed = Print(invoice, FormPlan{1, 1, 0, false});
  EXPECT_EQ(Titles(printed),
            (std::vector<std::string>{"I N V O I C E", "I N V O I C E" + At({{38, "(COPY)"}})}));
  std::vector<std::string> blocks;
  for (size_t i = 0; i < printed.size(); ++i) {
    // Matches the heading's SHIP TO and BILL TO line, once on each page. From there the names are
    // 2 lines down and the telephones 7, so every page adds three entries to blocks.
    if (printed[i].find("TO: ") != std::string::npos) {
      blocks.push_back(printed[i]);
      blocks.push_back(printed[i + 2]);
      blocks.push_back(printed[i + 7]);
    }
  }
  EXPECT_EQ(blocks, (std::vector<std::string>{
                        At({{10, "SHIP TO:     C1-1"}, {45, "BILL TO:     C2-2"}}),
                        At({{10, "Brook Farm"}, {45, "Harbour Stores"}}),
                        At({{10, "Telephone:  (207) 555-1234"}, {45, "Telephone:  555-1234"}}),
                        At({{10, "BILL TO:     C2-2"}, {45, "SHIP TO:     C1-1"}}),
                        At({{10, "Harbour Stores"}, {45, "Brook Farm"}}),
                        At({{10, "Telephone:  555-1234"}, {45, "Telephone:  (207) 555-1234"}}),
                    }));
}

TEST_F(InvoiceForms, OneInvoiceAndTwoPackingSlips) {
  const std::vector<std::string> printed = Print(ThreeLines(), FormPlan{0, 1, 2, false});
  EXPECT_EQ(printed.size(), 3u * 66);
  EXPECT_EQ(Titles(printed), (std::vector<std::string>{"I N V O I C E", "PACKING SLIP",
                                                       "PACKING SLIP" + At({{38, "(COPY)"}})}));
  // The slips: no prices, no totals, but the message lines.
  for (int slip = 1; slip <= 2; ++slip) {
    const std::vector<std::string> page(printed.begin() + 66 * slip,
                                        printed.begin() + 66 * (slip + 1));
    EXPECT_EQ(page[24], At({{5, "QUANTITY   ITEM  DESCRIPTION"}}));
    EXPECT_EQ(page[26], At({{4, " 3"}, {15, "   25"}, {22, "Fence posts"}}));
    int totals = 0, messages = 0;
    for (const std::string& line : page) {
      // Looks for any dollar sign as well as the word TOTAL, so a unit price, the tax or the
      // shipping charge on a slip would be counted too.
      totals += line.find("TOTAL") != std::string::npos || line.find("$") != std::string::npos;
      messages += line == "Thank you for your order";
    }
    EXPECT_EQ(totals, 0);
    EXPECT_EQ(messages, 1);
  }
}

// Pick sheets with the packing-slip count of the invoices: one pick sheet with prices and
// totals, then one more per packing slip, without prices, the second of them marked.
TEST_F(InvoiceForms, PickSheetsAddOneForEachRememberedPackingSlip) {
  // The same counts as in the packing slip test, with only the last flag changed: 1 + 2 = 3
  // sheets, and no page is titled as an invoice or a packing slip.
  const std::vector<std::string> printed = Print(ThreeLines(), FormPlan{0, 1, 2, true});
  EXPECT_EQ(printed.size(), 3u * 66);
  EXPECT_EQ(Titles(printed), (std::vector<std::string>{"  PICK SHEET", "  PICK SHEET",
                                                       "  PICK SHEET" + At({{38, "(COPY)"}})}));
  for (int sheet = 0; sheet < 3; ++sheet) {
    SCOPED_TRACE("pick sheet " + std::to_string(sheet + 1));
    const std::vector<std::string> page(printed.begin() + 66 * sheet,
                                        printed.begin() + 66 * (sheet + 1));
    const bool priced = sheet == 0;
    EXPECT_EQ(page[24],
              priced ? At({{5, "QUANTITY   ITEM  DESCRIPTION"}, {55, "UNIT PRICE  EXTENSION"}})
                     : At({{5, "QUANTITY   ITEM  DESCRIPTION"}}));
    int totals = 0, messages = 0, numbers = 0;
    for (const std::string& line : page) {
      totals += line.find("INVOICE TOTAL") != std::string::npos;
      messages += line == "Thank you for your order";
      numbers += line.find("Invoice Number") != std::string::npos;
    }
    EXPECT_EQ(totals, priced ? 1 : 0);
    // Unlike the packing slips, the pick sheets leave out the message lines, and even the priced
    // first sheet has no invoice number.
    EXPECT_EQ(messages, 0);
    EXPECT_EQ(numbers, 0);
  }
}

// The first item line stands at index 26 on every first page. Index 27 tells the spacing: it is
// empty with 10 lines and holds the second item with 16.
TEST_F(InvoiceForms, DoubleSpacedBelowSixteenLinesAndPageBreaksWithTheHeadingAgain) {
  struct Case {
    int lines;
    int pages;
    bool doubleSpaced;
  };
  for (Case k : {Case{10, 1, true}, Case{16, 1, false}, Case{40, 2, false}}) {
    SCOPED_TRACE(k.lines);
    // A session of its own for each case, so that Printed returns the pages of this invoice alone.
    TestSession fresh;
    test::InvoiceCompany company(fresh);
    std::vector<InvoiceLine> lines;
    for (int n = 0; n < k.lines; ++n) lines.push_back(company.Line(20, 1, 2));
    Invoice invoice = company.NewInvoice(company.customer, lines);
    ASSERT_TRUE(
        PrintInvoiceForms(fresh.Session(), invoice, ComputeTotals(invoice), FormPlan{}).ok());
    const std::vector<std::string> printed = fresh.Printed();
    EXPECT_EQ(printed.size(), static_cast<size_t>(66 * k.pages));
    // The quantity is right-aligned and ends in column 5.
    EXPECT_EQ(printed[26].substr(0, 5), "    1");
    EXPECT_EQ(printed[27].empty(), k.doubleSpaced);
    if (k.pages == 2) {
      // Index 8 is the date line of a page, so 66 + 8 is the same line on the second page. Finding
      // it there shows that the heading is printed again and the page number counted up.
      EXPECT_EQ(printed[66 + 8], At({{5, "DATE: 06-10-95"}, {69, "PAGE  2"}}));
    }
  }
}

// The number may come as a ten-character field with blanks in place of the area code, and then the
// parentheses are left out as well.
TEST(InvoiceTelephone, SevenAndTenDigits) {
  EXPECT_EQ(TelephoneText("2075551234"), "Telephone:  (207) 555-1234");
  EXPECT_EQ(TelephoneText("   5551234"), "Telephone:  555-1234");
}

}  // namespace
}  // namespace kestrel::invoicing
