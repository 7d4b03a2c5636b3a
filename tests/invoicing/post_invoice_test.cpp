// PostInvoice: the records it leaves in the invoice file, the item file, ACCOUNT, ACCTHDR,
// BALSHT and the sales history, read back byte by byte.
#include "invoicing/post_invoice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/records.h"
#include "invoicing/invoice_fixture.h"

namespace kestrel::invoicing {
namespace {

using kestrel::testing::TestSession;
using test::DecodeFloat;
using test::Text;

// Posts small invoices to a fresh company and compares the stored bytes with figures worked out by
// hand. The fixture sets up one stocked item and two that are only named; each posting test runs
// PostInvoice, closes the session and decodes records by byte offset, so the file layouts are
// checked along with the amounts. The last test needs no files and checks the rounding and the
// totals on their own.
class PostInvoiceTest : public ::testing::Test {
 protected:
  PostInvoiceTest() : co(t) {
    co.StockItem(25, "Fence posts", 2, 1.00, 10, 1.50);
    co.c.NameItem(26, "Gift wrapping");
    co.c.NameItem(27, "Delivered Tuesday");
  }

  // Three priced lines and a description-only line: item 25 (3 x 1.125, tax 17 cents) takes
  // the 2 oldest units at 1.00 and one newest at 1.50; item 26 is not stocked.
  Invoice ThreeLines() {
    Invoice invoice = co.NewInvoice(co.customer, {co.Line(25, 3, 1.125, 17), co.Line(26, 2, 10)});
    InvoiceLine note;
    note.item = 27;
    note.description = "Delivered Tuesday";
    invoice.lines.push_back(note);
    invoice.number = 1001;
    // The salesman ends up in the invoice entry, at offset 50, and the check number becomes the
    // reference of the receipt entry.
    invoice.salesman = co.salesman;
    invoice.shipping = 5;
    invoice.received = 10;
    invoice.checkNumber = 555;
    return invoice;
  }

  std::vector<uint8_t> Record(const std::string& file, int length, int64_t n) {
    // The bytes are read from the file itself and not through the session, so the session closes
    // its files first. Anything that needs them open has to come before this call.
    t.Session().CloseAll();
    const std::vector<uint8_t> b = t.FileBytes(file);
    // Records are numbered from 1: record 3 of a 44-byte file starts at byte 88.
    const size_t at = static_cast<size_t>((n - 1) * length);
    // A record beyond the end of the file comes back as an empty vector, so check the record count
    // before decoding.
    if (at + static_cast<size_t>(length) > b.size()) return {};
    return std::vector<uint8_t>(b.begin() + static_cast<std::ptrdiff_t>(at),
                                b.begin() + static_cast<std::ptrdiff_t>(at) + length);
  }
  int64_t Records(const std::string& file, int length) {
    t.Session().CloseAll();
    return static_cast<int64_t>(t.FileBytes(file).size()) / length;
  }

  // Must stay declared before co, whose constructor takes it; members are built in the order of
  // declaration.
  TestSession t;
  test::InvoiceCompany co;
};

TEST_F(PostInvoiceTest, WritesTaxLinesControlEntriesHistoryAndShippingInOrder) {
  PostedInvoice posted;
  ASSERT_TRUE(PostInvoice(t.Session(), ThreeLines(), &posted).ok());
  EXPECT_EQ(posted.firstRecord, 2);
  // The items are read here, while the session is still open; Records and Record below close it.
  const data::ItemRecord stocked = co.Item(25);
  EXPECT_EQ(stocked.ItemUnitsOldest, 0);
  EXPECT_EQ(stocked.ItemCostOldest, 0);
  EXPECT_EQ(stocked.ItemUnitsNewest, 9);
  EXPECT_EQ(stocked.ItemVolumeYear, "95");
  EXPECT_EQ(stocked.ItemVolumeThisYear, 3);
  EXPECT_EQ(co.Item(26).ItemVolumeYear, "");  // not stocked: untouched

  // Invoice file: control, tax, two lines (the description-only line has none), shipping.
  ASSERT_EQ(Records("INVOIC2.001", 44), 5);
  std::vector<uint8_t> r = Record("INVOIC2.001", 44, 1);
  EXPECT_EQ(DecodeFloat(r, 0, 4), 4);  // written before the shipping record
  EXPECT_EQ(DecodeFloat(r, 4, 4), 1001);
  r = Record("INVOIC2.001", 44, 2);
  EXPECT_EQ(Text(r, 0, 4), "TAX ");
  // 0.17 has no exact four-byte form, so it is compared as a float. Whole numbers of this size are
  // exact and can be compared directly.
  EXPECT_FLOAT_EQ(static_cast<float>(DecodeFloat(r, 4, 4)), 0.17f);
  r = Record("INVOIC2.001", 44, 3);
  EXPECT_EQ(DecodeFloat(r, 0, 4), co.customer);
  EXPECT_EQ(DecodeFloat(r, 4, 4), 1001);
  EXPECT_EQ(DecodeFloat(r, 8, 4), 3);
  EXPECT_EQ(DecodeFloat(r, 12, 4), 25);
  // The line record keeps the extension unrounded, 3 x 1.125 = 3.375, although the amount charged
  // is built from the rounded 3.38.
  EXPECT_EQ(Text(r, 16, 12), "       3.375");  // the invoice shows 3.38
  // Cost of the units issued: 2 x 1.00 from the oldest and 1 x 1.50 from the newest. The unstocked
  // item in the next record has cost 0.
  EXPECT_EQ(Text(r, 28, 12), "         3.5");
  EXPECT_FLOAT_EQ(static_cast<float>(DecodeFloat(r, 40, 4)), 0.17f);
  r = Record("INVOIC2.001", 44, 4);
  EXPECT_EQ(Text(r, 16, 12), "          20");
  EXPECT_EQ(Text(r, 28, 12), "           0");
  r = Record("INVOIC2.001", 44, 5);
  EXPECT_EQ(DecodeFloat(r, 8, 4), 1);
  EXPECT_EQ(DecodeFloat(r, 12, 4), 13);
  EXPECT_EQ(Text(r, 16, 12), "           5");
  EXPECT_EQ(DecodeFloat(r, 40, 4), 0);

  // The invoice entry and the receipt, after the control record of ACCOUNT.
  r = Record("ACCOUNT.001", 58, posted.invoiceEntry);
  EXPECT_EQ(Text(r, 0, 6), "    C1");
  EXPECT_EQ(DecodeFloat(r, 6, 4), co.customer);
  // 3.38 + 20.00 + 0.17 tax + 5.00 shipping. The 10.00 received is not taken off here; it has an
  // entry of its own.
  EXPECT_EQ(Text(r, 10, 12), "       28.55");
  EXPECT_EQ(DecodeFloat(r, 22, 4), 999999);
  EXPECT_EQ(DecodeFloat(r, 26, 4), 61095);
  EXPECT_EQ(Text(r, 30, 1), "1");
  EXPECT_EQ(DecodeFloat(r, 31, 4), 10);
  EXPECT_EQ(DecodeFloat(r, 35, 4), 1001);
  EXPECT_EQ(Text(r, 39, 3), "***");
  EXPECT_EQ(DecodeFloat(r, 42, 4), 0);
  EXPECT_EQ(DecodeFloat(r, 46, 4), posted.receiptEntry);  // linked on to the receipt
  EXPECT_EQ(DecodeFloat(r, 50, 4), co.salesman);
  // One less than posted.firstRecord, which is 2. The receipt entry carries the same value.
  EXPECT_EQ(DecodeFloat(r, 54, 4), 1);  // the invoice's records follow record 1
  r = Record("ACCOUNT.001", 58, posted.receiptEntry);
  EXPECT_EQ(Text(r, 10, 12), "         -10");
  EXPECT_EQ(Text(r, 30, 1), "2");
  EXPECT_EQ(DecodeFloat(r, 31, 4), 1);
  EXPECT_EQ(DecodeFloat(r, 35, 4), 555);
  // Zero ends the chain: the invoice entry links to the receipt, and nothing follows it.
  EXPECT_EQ(DecodeFloat(r, 46, 4), 0);
  EXPECT_EQ(DecodeFloat(r, 54, 4), 1);

  // Balance and receivables total: + 28.55 - 10.00.
  r = Record("ACCTHDR.001", 174, co.customer);
  // Held in cents: the customer owed 10000 before, and 2855 - 1000 is added. The total in BALSHT
  // started from 0 and so shows the 1855 alone.
  EXPECT_EQ(Text(r, 130, 12), "       11855");
  r = Record("BALSHT.001", 42, 1);
  EXPECT_EQ(Text(r, 30, 12), "        1855");

  // June 1995 is quarter record 4 x 15 + 2 = 62.
  r = Record("SLSGN.001", 48, 62);
  // Cents before rounding, 337.5 + 2000; tax is kept apart at offset 16 and the shipping is not
  // counted as sales. The 350 at offset 8 is the stock cost of 3.50.
  EXPECT_EQ(DecodeFloat(r, 0, 8), 2337.5);
  EXPECT_EQ(DecodeFloat(r, 8, 8), 350);
  EXPECT_EQ(DecodeFloat(r, 16, 8), 17);
  EXPECT_EQ(DecodeFloat(r, 24, 8), 0);
}

TEST_F(PostInvoiceTest, NoTaxOrShippingRecordWhenZeroAndABillToAccountIsCharged) {
  Invoice invoice = co.NewInvoice(co.customer, {co.Line(26, 5, 0), co.Line(26, -1, 12.5)});
  // The invoice is made out to one account and billed to another. The line records, the entry and
  // the balance all have to follow the bill-to account, while the first customer's balance stays
  // at 10000.
  invoice.billTo.record = co.other;
  PostedInvoice posted;
  ASSERT_TRUE(PostInvoice(t.Session(), invoice, &posted).ok());
  // With nothing received no receipt is written, and its entry number stays 0.
  EXPECT_EQ(posted.receiptEntry, 0);
  // Control and two lines. The line priced at zero still gets its record, and with no tax record
  // the lines start at record 2.
  ASSERT_EQ(Records("INVOIC2.001", 44), 3);
  std::vector<uint8_t> r = Record("INVOIC2.001", 44, 2);
  EXPECT_EQ(DecodeFloat(r, 0, 4), co.other);
  EXPECT_EQ(Text(r, 16, 12), "           0");
  r = Record("INVOIC2.001", 44, 3);
  EXPECT_EQ(Text(r, 16, 12), "       -12.5");
  r = Record("ACCOUNT.001", 58, posted.invoiceEntry);
  EXPECT_EQ(DecodeFloat(r, 6, 4), co.other);
  EXPECT_EQ(Text(r, 10, 12), "       -12.5");
  EXPECT_EQ(Text(Record("ACCTHDR.001", 174, co.other), 130, 12), "       -1250");
  EXPECT_EQ(Text(Record("ACCTHDR.001", 174, co.customer), 130, 12), "       10000");
}

TEST_F(PostInvoiceTest, WithoutInventoryControlTheShortLayoutAndNoStockIssue) {
  TestSession plain;
  // "N" selects the layout without inventory control: file INVOIC1 with 32-byte records in place
  // of INVOIC2 with 44.
  test::InvoiceCompany company(plain, "N");
  company.c.NameItem(25, "Fence posts");
  Invoice invoice = company.NewInvoice(company.customer, {company.Line(25, 2, 3.5, 35)});
  ASSERT_TRUE(PostInvoice(plain.Session(), invoice).ok());
  plain.Session().CloseAll();
  const std::vector<uint8_t> b = plain.FileBytes("INVOIC1.001");
  // Control, tax and one line, so the line starts at byte 64. It has no 12-byte cost field, which
  // moves the tax from offset 40 to 28.
  ASSERT_EQ(b.size(), 3u * 32);
  EXPECT_EQ(Text(b, 64 + 16, 12), "           7");
  EXPECT_FLOAT_EQ(static_cast<float>(DecodeFloat(b, 64 + 28, 4)), 0.35f);
  EXPECT_EQ(DecodeFloat(b, 4, 4), invoice.number);
}

TEST(InvoiceAmounts, ExtensionsPricesAndTotals) {
  struct Case {
    double quantity, price;
    int64_t cents;
  };
  // Halves round away from zero in both directions: 337.5 cents become 338 and -337.5 become -338.
  // The last case, 49.95 cents, rounds up to 50.
  for (Case k : {Case{3, 1.125, 338}, Case{-1, 12.5, -1250}, Case{-3, 1.125, -338}, Case{5, 0, 0},
                 Case{1.5, 0.333, 50}}) {
    EXPECT_EQ(ExtensionCents(k.quantity, k.price), k.cents) << k.quantity << " x " << k.price;
  }
  // The second argument is a percentage added to the price, so -10 is a discount: 20 less 2 is 18.
  EXPECT_DOUBLE_EQ(AdjustedPrice(20, -10), 18);
  EXPECT_DOUBLE_EQ(AdjustedPrice(20, 10), 22);
  Invoice invoice;
  invoice.lines.resize(3);
  invoice.lines[0].item = 25;
  invoice.lines[0].extensionCents = 338;
  invoice.lines[0].taxCents = {17, 5, 0, 0};
  invoice.lines[1].item = 20;
  invoice.lines[1].extensionCents = -1250;
  invoice.shipping = 4.5;
  // The third line was left as constructed, without an item, and is not counted.
  EXPECT_EQ(invoice.LineCount(), 2);
  const InvoiceTotals totals = ComputeTotals(invoice);
  EXPECT_EQ(totals.extensionCents, -912);
  EXPECT_EQ(totals.totalTaxCents, 22);
  // -9.12 for the lines plus 0.22 tax is -8.90. The total is in whole currency units, while the
  // two sums above are in cents.
  EXPECT_DOUBLE_EQ(totals.invoiceTotal, -8.9 + 4.5);
}

}  // namespace
}  // namespace kestrel::invoicing
