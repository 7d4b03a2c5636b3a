/*
 * Tests of AccountDue, which decides whether an account gets a bill, and ComposeBill, which lays
 * that bill out as printer lines. The tests of the due rules hand AccountDue a bare header. The
 * others store an account, adjust its header, entries or profile options, and then call Compose,
 * which feeds the answer of AccountDue into ComposeBill. Account data and options must be in place
 * before Compose, because it reads both afresh. Header balances are whole cents, while entry
 * amounts, unbilled time and regular charges are dollars, so 21500 and 215.00 are the same money.
 */
#include "billing/bill_compose.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "billing/bill_fixture.h"
#include "data/money.h"
#include "data/record_codec.h"
#include "inventory/item_file.h"
#include "support/printed_lines.h"
#include "ui/report_writer.h"

namespace kestrel::billing {
namespace {

using bill_test::BillCompany;
using bill_test::EntrySpec;
using bill_test::Printable;
using testing::At;
using testing::ExpectLines;
using testing::TestSession;

// Stands in an entry's billed-date field while the entry has not been on a bill. Real dates there
// are written month, day, year, so 51595 is 05-15-95.
constexpr int64_t kNotBilled = 999999;

// Each test gets its own session and company, so records and profile options changed in one test
// do not reach the next. Within a test they do persist from case to case.
class ComposeTest : public ::testing::Test {
 protected:
  // Runs both steps for the stored account n. The account must be due: if it is not, the
  // expectation fails but composing continues with a default DueAccount, since value_or avoids
  // reading an empty optional.
  ComposedBill Compose(int64_t n, bool draft = false) {
    // Settings are fetched on each call, so a profile option changed between two calls takes
    // effect in the second.
    const BillSettings settings = c.Settings(draft);
    const accounts::Account account = c.AccountOf(n);
    std::optional<DueAccount> due = AccountDue(c.S(), settings, account.header);
    EXPECT_TRUE(due.has_value());
    ComposedBill bill;
    EXPECT_TRUE(ComposeBill(c.S(), settings, account, due.value_or(DueAccount{}), &bill).ok());
    return bill;
  }

  // Must be declared before c, which is constructed from it and destroyed ahead of it.
  TestSession t;
  BillCompany c{t};
};

// ---- which accounts are due -------------------------------------------------------------

TEST_F(ComposeTest, DueByNextDateBalanceMinimumBillAndRegularCharge) {
  // Item 20 gets two different prices so that the cases can tell which level was used. Items 19
  // and 21 stay unpriced and beyond the file for the cases that expect no charge.
  data::ItemRecord item;
  c.NameItem(20, "Monthly retainer");
  ASSERT_TRUE(inventory::ReadItem(c.S(), 20, &item).ok());
  item.ItemPriceA = 10.00;
  item.ItemPriceB = 12.50;
  ASSERT_TRUE(inventory::WriteItem(c.S(), 20, item).ok());
  // One header and the expected answer. The balance is in cents but unbilledTime is in dollars:
  // 300 cents plus 2.00 just reaches the 500 cent minimum. An account can also be due through its
  // regular charge alone, with balanceDue false, even when it is in credit. A nonzero regular
  // amount or a priced item counts only while payments are left, and level X falls back to price
  // A.
  struct Case {
    const char* what;
    int64_t balance;
    double unbilledTime;
    double regular;
    int64_t payments;
    int64_t item;
    const char* level;
    int64_t next;
    bool due;
    bool balanceDue;
    double regularAmount;
  } cases[] = {
      {"exactly the minimum bill", 500, 0, 0, 0, 0, "A", 19950615, true, true, 0},
      {"a cent below it", 499, 0, 0, 0, 0, "A", 19950615, false, false, 0},
      {"unbilled time makes it up", 300, 2.00, 0, 0, 0, "A", 19950601, true, true, 0},
      {"next date tomorrow", 100000, 0, 0, 0, 0, "A", 19950616, false, false, 0},
      {"no next date", 100000, 0, 0, 0, 0, "A", 99999999, false, false, 0},
      {"zero balance, regular charge", 0, 0, 25.00, 3, 0, "A", 19950615, true, false, 25.00},
      {"credit balance, regular charge", -4000, 0, 25.00, 999, 0, "A", 19950615, true, false,
       25.00},
      {"regular charge, no payments left", 0, 0, 25.00, 0, 0, "A", 19950615, false, false, 0},
      {"item price at level B", 0, 0, 0, 5, 20, "B", 19950615, true, false, 12.50},
      {"item price at level A", 0, 0, 0, 5, 20, "X", 19950615, true, false, 10.00},
      {"item without a price", 0, 0, 0, 5, 19, "A", 19950615, false, false, 0},
      {"item beyond the file", 0, 0, 0, 5, 21, "A", 19950615, false, false, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    data::HeaderRecord h = BillCompany::NewHeader();
    h.HdrBalance = k.balance;
    h.HdrUnbilledTime = k.unbilledTime;
    h.HdrRegularAmount = k.regular;
    h.HdrPaymentsLeft = k.payments;
    h.HdrRegularItem = k.item;
    h.HdrPriceLevel = k.level;
    // Splits the packed date: 19950615 gives 1995, 6 and 15. The value 99999999 gives 9999, 99 and
    // 99, the header's way of having no next date.
    h.HdrNextYear = k.next / 10000;
    h.HdrNextMonth = k.next / 100 % 100;
    h.HdrNextDay = k.next % 100;
    const std::optional<DueAccount> due = AccountDue(c.S(), c.Settings(), h);
    ASSERT_EQ(due.has_value(), k.due);
    // A case that is not due has no DueAccount to look into, so the checks below must be skipped.
    if (!due) continue;
    EXPECT_EQ(due->balanceDue, k.balanceDue);
    EXPECT_DOUBLE_EQ(due->regularAmount, k.regularAmount);
  }
}

// Clearing the minimum does not make a zero balance billable: the same header is refused first and
// accepted once it owes a single cent.
TEST_F(ComposeTest, NothingIsDueWithoutAPositiveBalanceEvenWithoutAMinimumBill) {
  c.State().profile[7] = "";
  data::HeaderRecord h = BillCompany::NewHeader();
  h.HdrNextYear = 1995;
  h.HdrNextMonth = 6;
  h.HdrNextDay = 1;
  EXPECT_FALSE(AccountDue(c.S(), c.Settings(), h).has_value());
  h.HdrBalance = 1;
  EXPECT_TRUE(AccountDue(c.S(), c.Settings(), h).has_value());
}

// ---- the lines of a bill ---------------------------------------------------------------------

const std::vector<std::string> kHeading = {
    At({{31, "KESTREL TEST COMPANY"}}),
    At({{34, "1 HARBOUR ROAD"}}),
    At({{36, "PORTSMOUTH"}}),
    "",
    "",
    "",
};

// Takes its first argument by value, so appending to it leaves the shared kHeading unchanged.
std::vector<std::string> Plus(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Lines from `from` on are blank up to the "1" line, which is line form length - 4.
void ExpectFilledToEnd(const ComposedBill& bill, size_t from, size_t formStart = 0) {
  // A form is 66 lines, but the last one stops at 62: a one-page bill has 62 lines, and a bill
  // whose last form starts at 66 has 128. Raw lines are compared here because Printable shows the
  // "0" filler lines as blank. The size is asserted first so that back() has a line to return.
  ASSERT_EQ(bill.lines.size(), formStart + 66 - 4);
  for (size_t i = from; i + 1 < bill.lines.size(); ++i) EXPECT_EQ(bill.lines[i], "0") << i;
  EXPECT_EQ(bill.lines.back(), "1");
}

// Checks a full page with one entry of each printed kind. The entry already billed on 05-15-95 is
// folded into the prior balance, and the four unbilled ones get lines of their own.
TEST_F(ComposeTest, AWholeBillLineByLine) {
  const int64_t n = c.AddDue(0, "1", 19950601, "Smith, John", "12");
  // The returned number goes into the last field of the entry with item 0, which then prints the
  // stored text over two lines with its amount on a line below. For items 1 and 10 that same field
  // prints as a check number and an invoice number.
  const int64_t d = c.AddDescription({"Survey of the east wall", "and the chimney stack"});
  c.NameItem(20, "Roof repairs");
  c.AddEntries(n, {{50.00, 50195, 51595, 20},
                   {30.00, 60195, kNotBilled, 20},
                   {-20.00, 60595, kNotBilled, 1, 1234},
                   {15.00, 61095, kNotBilled, 0, d},
                   {40.00, 61295, kNotBilled, 10, 5521}});
  data::HeaderRecord h = c.Header(n);
  // The two balances must agree with the entries: 100.00 carried + 50.00 billed + 30.00 - 20.00 +
  // 15.00 + 40.00 = 215.00. Interest of 1.95 then brings the bill to 216.95.
  h.HdrCarriedBalance = 10000;
  h.HdrBalance = 21500;
  // A negative percentage prints as a discount in the balance line. It is wording only: the total
  // of 216.95 has no further 5 percent taken off.
  h.HdrRatePercent = -5;
  c.WriteHeader(n, h);

  const ComposedBill bill = Compose(n);
  const std::vector<std::string> lines = Printable(bill.lines);
  ExpectLines(
      lines, 0,
      Plus(kHeading,
           {
               At({{1, "BILL  -  Account number: 12-1"}, {64, "Date"}, {69, "06-15-95"}}),
               "",
               "",
               At({{12, "Smith, John"}}),
               At({{12, "12 Quay Street"}}),
               At({{12, "Gosport"}}),
               "",
               "",
               "",
               "",
               At({{1, "  Date"},
                   {12, "Description"},
                   {49, "Charges"},
                   {60, "Credits"},
                   {72, "Balance"}}),
               "",
               // 100.00 carried and 50.00 billed before.
               At({{12, "Prior balance"}, {43, "      $150.00"}}),
               At({{1, "06-01-95"}, {12, "Roof repairs"}, {43, "       $30.00"}}),
               At({{1, "06-05-95"},
                   {12, "Received on account-check 1234"},
                   {54, "       $20.00CR"}}),
               At({{1, "06-10-95"}, {12, "Survey of the east wall"}}),
               At({{12, "and the chimney stack"}}),
               At({{43, "       $15.00"}}),
               At({{1, "06-12-95"}, {12, "Invoice number 5521"}, {43, "       $40.00"}}),
               // 1/12 of 18 % of 150.00 less the 20.00 received: the new charges do not count.
               At({{12, "Interest charge"}, {43, "        $1.95"}}),
               "",
               At({{12, "Balance due (includes  5.0% discount)"}, {67, "     $216.95"}}),
               "",
               "",
               "NOTICE - THE ANNUAL INTEREST RATE on the unpaid balance is 18 PERCENT;",
               At({{12, "MONTHLY INTEREST RATE on the unpaid balance is 1.5 PERCENT."}}),
               "",
               At({{12, "Please write your account number on your check.  Thank you."}}),
               "",
               At({{28, "Thank you for your business"}}),
           }));
  ExpectFilledToEnd(bill, 37);
  EXPECT_EQ(bill.interestCents, 195);
  EXPECT_EQ(bill.balanceCents, 21695);
  EXPECT_EQ(bill.unbilled.size(), 4u);
  EXPECT_EQ(bill.pages, 1);
}

TEST_F(ComposeTest, InterestByIntervalOnTheBaseAfterCredits) {
  struct Case {
    const char* interval;
    const char* rate;
    std::vector<EntrySpec> entries;
    int64_t interest;
  } cases[] = {
      {"B", ".18", {{100.00, 10195, 51595}}, 1800},  // 18 %
      {"1", ".18", {{100.00, 10195, 51595}}, 150},   // 1.5 %
      {"7", ".18", {{100.00, 10195, 51595}}, 34},    // truncated
      {"3", ".12", {{100.00, 10195, 51595}}, 300},
      {"1", ".18", {{100.00, 10195, 51595}, {-40.00, 60195, kNotBilled}}, 90},   // credit lowers it
      {"1", ".18", {{100.00, 10195, 51595}, {500.00, 60195, kNotBilled}}, 150},  // charge does not
      {"1", ".18", {{100.00, 10195, 51595}, {-150.00, 60195, kNotBilled}}, 0},   // nothing owed
      {"1", "0", {{100.00, 10195, 51595}}, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.interval) + " at " + k.rate);
    c.State().profile[8] = k.rate;
    const int64_t n = c.AddDue(0, k.interval);
    c.AddEntries(n, k.entries);
    data::HeaderRecord h = c.Header(n);
    // Large enough to make the account due, and deliberately different from the entries: had
    // interest been taken on this 1000.00, the monthly case would give 1500 cents instead of 150.
    h.HdrBalance = 100000;
    c.WriteHeader(n, h);
    const ComposedBill bill = Compose(n);
    EXPECT_EQ(bill.interestCents, k.interest);
    const std::vector<std::string> lines = Printable(bill.lines);
    const bool printed = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
                           return l.find("Interest charge") != std::string::npos;
                         }) != lines.end();
    // The interest line is left out altogether when the charge is zero, rather than printed as
    // $0.00.
    EXPECT_EQ(printed, k.interest != 0);
  }
}

TEST_F(ComposeTest, NoInterestForAnAccountThatIsNotCharged) {
  const int64_t n = c.AddDue(10000);
  data::HeaderRecord h = c.Header(n);
  // A carried balance gives interest something to work on, so the zero below comes from the "N"
  // flag and not from an empty base. The flag also removes the rate notice from the foot of the
  // bill.
  h.HdrCarriedBalance = 10000;
  h.HdrChargeInterest = "N";
  c.WriteHeader(n, h);
  const ComposedBill bill = Compose(n);
  EXPECT_EQ(bill.interestCents, 0);
  for (const std::string& line : Printable(bill.lines))
    EXPECT_EQ(line.find("INTEREST RATE"), std::string::npos) << line;
}

TEST_F(ComposeTest, AnAccountWithoutEntriesBilledForItsRegularCharge) {
  // Item 9 has no name yet: the bill names it, in a draft run too.
  const int64_t n = c.AddDue(0, "1", 19950515);
  data::HeaderRecord h = c.Header(n);
  h.HdrRegularAmount = 25.00;
  h.HdrPaymentsLeft = 12;
  // These 60.00 dollars and the 6000 cents of balance are the same money. The bill must count it
  // once: 60.00 + 25.00 = 85.00.
  h.HdrUnbilledTime = 60.00;
  h.HdrBalance = 6000;
  c.WriteHeader(n, h);
  const ComposedBill bill = Compose(n, /*draft=*/true);
  const std::vector<std::string> lines = Printable(bill.lines);
  ExpectLines(lines, 0, {"", At({{32, "D R A F T    B I L L"}}), ""});
  // The draft banner puts three lines ahead of the form, so the first body line moves from index
  // 18 to 21.
  ExpectLines(lines, 3 + 18,
              {
                  At({{12, "Professional services"}, {43, "       $60.00"}}),
                  At({{12, "Regular payment"}, {43, "       $25.00"}}),
                  "",
                  At({{12, "Balance due"}, {67, "      $85.00"}}),
              });
  EXPECT_EQ(bill.regularItem, 9);
  EXPECT_EQ(bill.regularCents, 2500);
  EXPECT_EQ(bill.timeCents, 6000);
  data::ItemRecord item;
  // Read back from the item file to show that the default name was stored and not merely printed.
  ASSERT_TRUE(inventory::ReadItem(c.S(), 9, &item).ok());
  EXPECT_EQ(item.ItemDescription, "Regular payment");
}

TEST_F(ComposeTest, ACreditPriorBalanceStandsInTheCreditsColumn) {
  const int64_t n = c.AddDue(0, "1", 19950515);
  data::HeaderRecord h = c.Header(n);
  // With no positive balance, the account is due only through its regular charge. The total is
  // -30.00 + 25.00 = -5.00, printed with a minus sign, while the prior balance carries CR instead.
  h.HdrCarriedBalance = -3000;
  h.HdrRegularAmount = 25.00;
  h.HdrPaymentsLeft = 2;
  c.WriteHeader(n, h);
  const ComposedBill bill = Compose(n);
  const std::vector<std::string> lines = Printable(bill.lines);
  EXPECT_EQ(lines[18], At({{12, "Prior balance"}, {54, "       $30.00CR"}}));
  EXPECT_EQ(lines[21], At({{12, "Balance due"}, {67, "      -$5.00"}}));
  EXPECT_EQ(bill.interestCents, 0);
}

// The first option letter controls the employee's initials and the second the hours with their
// rate. When both are off, the line under the entry is simply blank.
TEST_F(ComposeTest, TimeLinesByTheBilledTimeOptions) {
  struct Case {
    const char* options;
    std::string line;  // "" : no time line
  } cases[] = {
      {"YY", At({{12, "JS"}, {16, "   2.50 hours @   $40.00 per hr."}})},
      {"NY", At({{12, "   2.50 hours @   $40.00 per hr."}})},
      {"YN", At({{12, "JS"}})},
      {"NN", ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.options);
    c.State().profile[12] = k.options;
    const int64_t n = c.AddDue(10000);
    const int64_t e = c.AddEntries(n, {{100.00, 61095, kNotBilled, 7}})[0];
    data::EntryRecord entry = c.EntryAt(e);
    // Hours are held in hundredths, so 250 is 2.50 hours. The printed rate follows from the
    // amount: 100.00 / 2.50 = 40.00 per hour.
    entry.EntHours = data::MarkedNumber::Number(250);
    entry.EntEmployeeInitials = "JS";
    ASSERT_TRUE(data::WriteRecord(*c.S().File(data::kAccountChannel), e, entry).ok());
    const std::vector<std::string> lines = Printable(Compose(n).lines);
    EXPECT_EQ(lines[18].substr(0, 11), "06-10-95   ");
    if (k.line.empty())
      EXPECT_EQ(lines[19], "");
    else
      EXPECT_EQ(lines[19], k.line);
  }
}

// Preprinted paper leaves the six heading lines blank instead of dropping them, so the lines below
// keep their places. A window envelope moves the company to column 6 and the customer to column
// 14.
TEST_F(ComposeTest, HeadingOptions) {
  struct Case {
    const char* what;
    const char* preprinted;
    const char* window;
    const char* number;
    std::vector<std::string> head;  // lines 1-10
  } cases[] = {
      {"preprinted",
       "Y",
       "N",
       "Y",
       {"", "", "", "", "", "",
        At({{1, "BILL  -  Account number: 1"}, {64, "Date"}, {69, "06-15-95"}}), "", "",
        At({{12, "Smith, John"}})}},
      {"window envelope",
       "N",
       "Y",
       "N",
       {At({{6, "KESTREL TEST COMPANY"}}), At({{6, "1 HARBOUR ROAD"}}), At({{6, "PORTSMOUTH"}}), "",
        "", "", At({{1, "BILL"}, {64, "Date"}, {69, "06-15-95"}}), "", "",
        At({{14, "Smith, John"}})}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    data::Profile& p = c.State().profile;
    // Each case sets all three options, so nothing is left over from the case before.
    p[5] = k.preprinted;
    p[65] = k.window;
    p[64] = k.number;
    const int64_t n = c.AddDue(10000);
    const std::vector<std::string> lines = Printable(Compose(n).lines);
    ExpectLines(lines, 0, k.head);
    const bool asksForNumber =
        std::find(lines.begin(), lines.end(),
                  At({{12, "Please write your account number on your check.  Thank you."}})) !=
        lines.end();
    // The request to quote the account number goes away together with the number in the title
    // line.
    EXPECT_EQ(asksForNumber, std::string(k.number) != "N");
  }
}

TEST_F(ComposeTest, ALongBillRunsOntoAFurtherPageWithItsHeading) {
  const int64_t n = c.AddDue(0);
  std::vector<EntrySpec> entries(40, EntrySpec{1.00, 60195, kNotBilled, 20});
  c.NameItem(20, "Callout");
  c.AddEntries(n, entries);
  data::HeaderRecord h = c.Header(n);
  h.HdrBalance = 4000;
  c.WriteHeader(n, h);
  const ComposedBill bill = Compose(n);
  EXPECT_EQ(bill.pages, 2);
  // The heading takes 18 lines; entries follow while no more than 50 lines are used, so 33
  // entries fit on page 1, which is blank to its 66th line.
  const std::vector<std::string> lines = Printable(bill.lines);
  // Index 50 holds the 33rd and last entry of page 1.
  EXPECT_EQ(lines[18 + 32].substr(0, 8), "06-01-95");
  for (size_t i = 51; i < 66; ++i) EXPECT_EQ(lines[i], "") << i;
  ExpectLines(lines, 66, kHeading);
  // A further page shows the customer's name and page number, with blank lines where the address
  // stood, so its entries start at the same offset of 18.
  EXPECT_EQ(lines[66 + 9], At({{12, "Smith, John"}, {61, "Page 2"}}));
  ExpectLines(lines, 66 + 10, {"", "", "", "", "", ""});
  EXPECT_EQ(lines[66 + 16].substr(0, 6), "  Date");
  EXPECT_EQ(lines[66 + 18].substr(0, 8), "06-01-95");
  // The remaining 40 - 33 = 7 entries take offsets 18 to 24.
  EXPECT_EQ(lines[66 + 18 + 6].substr(0, 8), "06-01-95");
  EXPECT_EQ(lines[66 + 18 + 7], "");
  // The 11 lines after the last entry are left to the closing text, and the filler is checked from
  // there to the end of the second form.
  ExpectFilledToEnd(bill, 66 + 18 + 7 + 11, 66);
}

}  // namespace
}  // namespace kestrel::billing
