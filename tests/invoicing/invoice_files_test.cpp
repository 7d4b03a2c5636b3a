// The invoicing files byte by byte (read back with this test's own decoder of the 4- and 8-byte
// numbers), the opening and extension of the sales history with its one-time correction, and
// the quarter record of an invoice date.
#include "invoicing/invoice_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "accounts/posting_fixture.h"
#include "data/invoice_records.h"
#include "data/record_codec.h"
#include "invoicing/invoice_fixture.h"
#include "platform/fault_file_system.h"
#include "support/harness.h"

namespace kestrel::invoicing {
namespace {

using kestrel::testing::TestSession;
using test::DecodeFloat;
using test::Text;

// The line goes to record 2 and the tax record to record 3, while record 1 is never written. The
// expected size of three whole records, together with the offsets, therefore shows that a record
// is placed by its number and not by the order of writing.
TEST(InvoiceRecordBytes, LineAndTaxRecordsInBothLayouts) {
  TestSession t;
  accounts::test::PostingCompany c(t);
  // The tax amount takes the last four bytes of either layout, so taxAt is length minus 4.
  struct Case {
    int length;
    int taxAt;
  };
  // The layouts share their first 28 bytes: four 4-byte numbers and the extension as 12
  // characters. The 44-byte one then has 12 characters of cost before the tax (28 + 12 = 40),
  // which the 32-byte one leaves out, so its tax comes at 28.
  for (Case k : {Case{44, 40}, Case{32, 28}}) {
    SCOPED_TRACE(k.length);
    std::unique_ptr<platform::RecordFile> file;
    const std::string name = k.length == 44 ? "INVOIC2.001" : "INVOIC1.001";
    ASSERT_TRUE(t.Platform().files.OpenRecordFile(name, k.length, &file).ok());
    data::InvoiceRecord line;
    line.InvAccountRecord = data::MarkedNumber::Number(7);
    line.InvNumber = 1001;
    line.InvQuantity = 3;
    line.InvItem = 25;
    line.InvExtension = 3.375;
    line.InvCost = 2.5;
    line.InvTax = 0.17;
    ASSERT_TRUE(data::WriteInvoiceRecord(*file, 2, line).ok());
    data::InvoiceTaxRecord tax;
    tax.InvTax1 = 1.25;
    tax.InvTax4 = 0.5;
    ASSERT_TRUE(data::WriteInvoiceTaxRecord(*file, 3, tax).ok());
    file.reset();

    const std::vector<uint8_t> b = t.FileBytes(name);
    ASSERT_EQ(b.size(), static_cast<size_t>(3 * k.length));
    // Record n starts at (n - 1) * length, so record 2 begins at 44 or 32 and record 3 at 88 or
    // 64.
    const size_t r2 = static_cast<size_t>(k.length), r3 = static_cast<size_t>(2 * k.length);
    EXPECT_EQ(DecodeFloat(b, r2 + 0, 4), 7);
    EXPECT_EQ(DecodeFloat(b, r2 + 4, 4), 1001);
    EXPECT_EQ(DecodeFloat(b, r2 + 8, 4), 3);
    EXPECT_EQ(DecodeFloat(b, r2 + 12, 4), 25);
    EXPECT_EQ(Text(b, r2 + 16, 12), "       3.375");
    if (k.length == 44) {
      EXPECT_EQ(Text(b, r2 + 28, 12), "         2.5");
    }
    // 0.17 has no exact binary form, so the four stored bytes hold only its nearest short value
    // and the comparison is made in float. The other numbers here, such as 1.25 and 0.5, are exact
    // and can be compared with ==.
    EXPECT_FLOAT_EQ(static_cast<float>(DecodeFloat(b, r2 + k.taxAt, 4)), 0.17f);

    // The marker stands where a line record has its account number. The four taxes follow at 4, 8,
    // 12 and 16, which is why InvTax4 is looked for at 16, and a tax left unset is stored as 0.
    EXPECT_EQ(Text(b, r3, 4), "TAX ");
    EXPECT_EQ(DecodeFloat(b, r3 + 4, 4), 1.25);
    EXPECT_EQ(DecodeFloat(b, r3 + 8, 4), 0);
    EXPECT_EQ(DecodeFloat(b, r3 + 16, 4), 0.5);
    EXPECT_EQ(Text(b, r3 + 20, 8), "        ");
    EXPECT_EQ(DecodeFloat(b, r3 + k.taxAt, 4), 0);

    std::unique_ptr<platform::RecordFile> again;
    ASSERT_TRUE(t.Platform().files.OpenRecordFile(name, k.length, &again).ok());
    data::InvoiceRecord read;
    ASSERT_TRUE(data::ReadInvoiceRecord(*again, 3, &read).ok());
    EXPECT_TRUE(read.IsTaxRecord());
    // Record 2 is read into the object that just held the tax record, so the reader has to replace
    // the marker as well as the amounts.
    ASSERT_TRUE(data::ReadInvoiceRecord(*again, 2, &read).ok());
    EXPECT_FALSE(read.IsTaxRecord());
    EXPECT_EQ(read.InvExtension, 3.375);
    EXPECT_EQ(read.InvCost, k.length == 44 ? 2.5 : 0);
  }
}

// The record is (year - 1980) * 4 + quarter. 05-15-93 gives 13 * 4 + 2 = 54 and 01-31-81 gives 1 *
// 4 + 1 = 5. The two-digit years 00 and 05 count as 2000 and 2005, so 10-01-00 gives 20 * 4 + 4 =
// 84 and not a number below 1.
TEST(SalesQuarter, RecordOfAnInvoiceDate) {
  struct Case {
    const char* date;
    int64_t record;
  };
  for (Case k : {Case{"05-15-93", 54}, Case{"02-01-05", 101}, Case{"01-31-81", 5},
                 Case{"12-31-99", 80}, Case{"10-01-00", 84}, Case{"07-04-95", 63}}) {
    EXPECT_EQ(SalesRecordOfDate(k.date), k.record) << k.date;
  }
}

class SalesHistory : public ::testing::Test {
 protected:
  SalesHistory() : c(t) {}

  // The six 8-byte numbers of record n, counted from 1. A record past the end of the file gives an
  // empty vector, which is different from a record of six zeros.
  std::vector<double> Values(int64_t n) {
    const std::vector<uint8_t> b = t.FileBytes("SLSGN.001");
    std::vector<double> v;
    const size_t at = static_cast<size_t>((n - 1) * 48);
    if (at + 48 > b.size()) return v;
    for (size_t i = 0; i < 6; ++i) v.push_back(DecodeFloat(b, at + 8 * i, 8));
    return v;
  }
  int64_t Records() { return static_cast<int64_t>(t.FileBytes("SLSGN.001").size()) / 48; }
  // Writes through the session's open sales history, so OpenSalesHistory must have succeeded and
  // the channel must not have been closed since. SalesTotal is the number that Values returns
  // first.
  void Put(int64_t n, double first) {
    data::SalesRecord r;
    r.SalesTotal = first;
    r.SalesTax4 = first;
    ASSERT_TRUE(data::WriteRecord(*SalesHistoryFile(t.Session()), n, r).ok());
  }

  TestSession t;
  accounts::test::PostingCompany c;
};

// The last quarter of 1993 is record 13 * 4 + 4 = 56, which sets the length. Record 1 holds the
// year the file reaches, and the 1 in record 5 marks a file that needs no correction.
TEST_F(SalesHistory, ANewFileOpenedIn1993CoversQuarters5To56) {
  ASSERT_TRUE(OpenSalesHistory(t.Session(), 1993).ok());
  t.Session().Close(kSalesHistoryChannel);
  EXPECT_EQ(Records(), 56);
  EXPECT_EQ(Values(1), (std::vector<double>{1993, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Values(5), (std::vector<double>{1, 0, 0, 0, 0, 0}));
  for (int64_t n : {2, 4, 6, 30, 37, 56}) EXPECT_EQ(Values(n), std::vector<double>(6, 0)) << n;
}

TEST_F(SalesHistory, ANewYearAppendsItsQuartersAndKeepsTheOldOnes) {
  ASSERT_TRUE(OpenSalesHistory(t.Session(), 1993).ok());
  Put(54, 1234.5);
  // The channel is still open from the first opening, so this also covers opening the history
  // again on the same session. The end moves to 15 * 4 + 4 = 64, eight records further.
  ASSERT_TRUE(OpenSalesHistory(t.Session(), 1995).ok());
  t.Session().Close(kSalesHistoryChannel);
  EXPECT_EQ(Records(), 64);
  EXPECT_EQ(Values(1)[0], 1995);
  EXPECT_EQ(Values(54)[0], 1234.5);
  EXPECT_EQ(Values(64), std::vector<double>(6, 0));
  // Opening again in the same year changes nothing.
  const std::vector<uint8_t> before = t.FileBytes("SLSGN.001");
  ASSERT_TRUE(OpenSalesHistory(t.Session(), 1995).ok());
  t.Session().Close(kSalesHistoryChannel);
  EXPECT_EQ(t.FileBytes("SLSGN.001"), before);
}

TEST_F(SalesHistory, AnOlderFileIsCorrectedOnce) {
  ASSERT_TRUE(OpenSalesHistory(t.Session(), 1993).ok());
  // Each record holds its own number, so a value found later tells which record it was copied
  // from.
  for (int64_t n : {6, 30, 31, 33, 34, 36, 37}) Put(n, static_cast<double>(n));
  Put(5, 0);  // no mark: an older file
  ASSERT_TRUE(OpenSalesHistory(t.Session(), 1993).ok());
  struct Case {
    int64_t record;
    double value;
  };
  // Records 30, 31, 33 and 34 take the values from three records further on, and 36 and 37 take
  // that of record 6. Record 30 must end with 33 and not 36, so a source has to be read before it
  // is itself overwritten.
  for (Case k : {Case{5, 1}, Case{30, 33}, Case{31, 34}, Case{33, 36}, Case{34, 37}, Case{36, 6},
                 Case{37, 6}, Case{6, 6}}) {
    EXPECT_EQ(Values(k.record)[0], k.value) << k.record;
  }
  // Marked now: a second opening moves nothing again.
  Put(33, 99);
  ASSERT_TRUE(OpenSalesHistory(t.Session(), 1993).ok());
  // A second correction would have put 99 into record 30 and 6 into record 33.
  EXPECT_EQ(Values(30)[0], 33);
  EXPECT_EQ(Values(33)[0], 99);
}

// Each round lets the nth file call and all later ones fail, drops the session, and opens the
// history again on the same files without faults. The rounds end at the first n that the opening
// no longer reaches.
TEST_F(SalesHistory, AnOpeningCutOffAnywhereIsFinishedByTheNext) {
  for (int n = 1;; ++n) {
    SCOPED_TRACE("power lost at call " + std::to_string(n));
    TestSession fresh;  // the sales history needs no other file of the company
    platform::CrashFileSystem crashy(fresh.Platform().files);
    // Calls meet the fault layer first, then the crash layer, then the files of the fresh session,
    // which the second opening uses directly.
    platform::FaultFileSystem dying(crashy);
    platform::Platform p = fresh.Session().platform;
    platform::Platform onDying{p.screen, p.keyboard, p.printer, p.clock, dying, p.shell};
    {
      data::Session op(onDying);
      op.state = fresh.State();
      dying.FailAt(n, platform::FaultFileSystem::Mode::kFromThenOn);
      platform::Status st = OpenSalesHistory(op, 1993);
      const bool injected = dying.FaultsInjected() > 0;
      // A failed file call must come back as a failed status, and an opening without a fault must
      // succeed.
      EXPECT_EQ(st.ok(), !injected);
      // The crash comes before CloseAll, so that closing the session cannot complete what the lost
      // power cut off.
      crashy.Crash();
      op.CloseAll();
      if (!injected) break;
    }
    data::Session again(fresh.Session().platform);
    again.state = fresh.State();
    ASSERT_TRUE(OpenSalesHistory(again, 1993).ok());
    again.CloseAll();
    const std::vector<uint8_t> b = fresh.FileBytes("SLSGN.001");
    ASSERT_EQ(b.size(), 56u * 48);
    EXPECT_EQ(DecodeFloat(b, 0, 8), 1993);
    EXPECT_EQ(DecodeFloat(b, 4 * 48, 8), 1);
    // Stops the loop if the opening never gets through without a fault.
    ASSERT_LT(n, 200);
  }
}

}  // namespace
}  // namespace kestrel::invoicing
