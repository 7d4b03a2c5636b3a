/*
 * Runs the account display and the bill from scripted keys against a small test company, then
 * compares the captured printout line by line and reads the entry file back. In AccountForm, Smith
 * files an account with its entries and Bill prints it, so Smith comes first; the entry numbers it
 * leaves in ids show afterwards which entries were marked. A billed date of 999999 means not yet
 * billed, 61595 billed on the session's date, 06-15-95. The last test repeats one bill in fresh
 * sessions, failing one call later each time, and inspects the entries after recovery.
 */
#include "accounts/account_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "accounts/account_display.h"
#include "accounts/account_fixture.h"
#include "data/journaled.h"
#include "support/crash_session.h"
#include "support/printed_lines.h"
#include "ui/report_writer.h"

namespace kestrel::accounts {
namespace {

using account_test::AccountCompany;
using account_test::EntrySpec;
using testing::At;
using testing::ExpectLines;
using testing::Printed;
using testing::TestSession;

// The company heading of the fixture's profile, then the blank line every page starts with.
const std::vector<std::string> kHeading = {At({{31, "KESTREL TEST COMPANY"}}),
                                           At({{34, "1 HARBOUR ROAD"}}),
                                           At({{36, "PORTSMOUTH"}}),
                                           "",
                                           "",
                                           ""};

// Columns count from 1. A bill that runs over repeats this line on its next page, so the display,
// bill and page tests share it.
const std::string kHeads =
    At({{3, "Date"}, {11, "Description"}, {48, "Charges"}, {59, "Credits"}, {71, "Balance"}});

class AccountForm : public ::testing::Test {
 protected:
  // carried is in cents while entry amounts are in dollars. A second call overwrites ids, losing
  // the entry numbers of the first.
  int64_t Smith(const std::vector<EntrySpec>& entries, int64_t carried = 0) {
    data::HeaderRecord h = AccountCompany::NewHeader();
    h.HdrAddress1 = "1 Harbour Road";
    h.HdrAddress2 = "Suite 5";
    h.HdrCarriedBalance = carried;
    const int64_t record = c.AddAccount("1", "Smith, John", h, "12", 5);
    ids = c.AddEntries(record, entries);
    return record;
  }
  // The fixture starts on item 4, the display, so the item is switched to 5 first. The result
  // tells a bill that returned from one that ran out of keys at a question.
  TestSession::Ended Bill(const std::string& keys) {
    c.State().MenuItem = "5";
    t.Keys(keys);
    return t.Run([](data::Session& s) { PrintBillStep(s); });
  }

  TestSession t;
  // Built on t, so it must stay declared after it. The strings are menu group and item, which
  // reappear in prompts such as 2.4.1.
  AccountCompany c{t, "2", "4"};
  std::vector<int64_t> ids;
};

TEST_F(AccountForm, DisplayFormOfAReceivable) {
  data::HeaderRecord h = AccountCompany::NewHeader();
  h.HdrAddress1 = "1 Harbour Road";
  h.HdrAddress2 = "Suite 5";
  h.HdrTelephone = "6175551234";
  h.HdrNextYear = 1995;
  h.HdrNextMonth = 7;
  h.HdrNextDay = 1;
  h.HdrRegularAmount = 25;
  h.HdrInterval = "B";
  h.HdrPaymentsLeft = 6;
  h.HdrRegularItem = 9;
  h.HdrLedgerCode = "***";
  h.HdrEmployeeRecord = 0;
  h.HdrPriceLevel = "B";
  // Credit limit and carried balance hold cents (50000 prints as $500.00), but the regular amount
  // and unbilled time hold dollars (25 prints as $25.00).
  h.HdrCreditLimit = 50000;
  h.HdrUnbilledTime = 10.5;
  h.HdrTaxpayerId = "123456789";
  h.HdrChargeInterest = "Y";
  h.HdrRatePercent = -10;
  h.HdrCarriedBalance = 1000;
  const int64_t record = c.AddAccount("1", "Smith, John", h, "12", 5);
  const int64_t text = c.AddDescription({"Boiler repairs and", "new pipes"});
  // Dates are MMDDYY numbers, so 06-01-95 loses its leading zero and becomes 60195. The last
  // number depends on the item before it: 345 prints as a check number under item 1, while under
  // item 0 it leads to the two-line text. With the carried $10.00 the balance is 10 + 100 - 25 +
  // 40 = 125.
  c.AddEntries(record, {{100, 60195}, {-25, 60295, 999999, 1, 345}, {40, 60395, 999999, 0, text}});
  // Remarks on a text line of their own.
  h = c.Header(record);
  // The header is changed on a fresh copy because AddEntries has since linked the entries to the
  // stored one; writing back the earlier h would lose HdrFirstEntry.
  h.HdrRemarksRecord = 2;
  c.WriteHeader(record, h);
  {
    data::MessageRecord m;
    m.MsgText = "Good customer";
    ASSERT_TRUE(data::WriteRecord(*c.S().File(data::kMessageChannel), 2, m).ok());
    // The record went straight to the file, so the count is raised by hand to take in record 2.
    c.State().counts.MessageCount = 2;
  }

  // The script ends at the display question, asked again after the printout.
  t.Keys(R"("1" Enter "P" Enter)");
  ASSERT_EQ(t.Run([](data::Session& s) { ShowAccount(s); }), TestSession::Ended::kScriptEnded);
  EXPECT_EQ(t.RowTrimmed(25).substr(0, 29), "2.4.1  Select ENTRY DISPLAY  ");
  const std::vector<std::string> printed = Printed(t);
  ExpectLines(printed, 0, kHeading);
  ExpectLines(
      printed, kHeading.size(),
      {At({{1, "Receivable     12-1"}, {64, "Date:"}, {70, "06-15-95"}}),
       At({{50, "Next bill date"}, {70, "07-01-95"}}),
       At({{11, "John Smith"}, {50, "Regular payment"}, {67, "       $25.00"}}),
       At({{11, "1 Harbour Road"}, {50, "Billing interval"}, {71, "12 months"}}),
       At({{11, "Suite 5"}, {50, "Payments remaining"}, {75, "  6"}}),
       At({{50, "Description"}, {75, "    9"}}),
       At({{50, "Client of"}, {75, "    0"}}),
       At({{50, "Price level"}, {77, "B"}}),
       At({{50, "Telephone"}, {66, "617-555-1234"}}),
       "",
       "Account balance   Credit limit   Unbilled time  Taxpayer ID  Interest  Discount",
       At({{1, "      $125.00"},
           {18, "      $500.00"},
           {34, "       $10.50"},
           {51, "123456789"},
           {66, "Y"},
           {72, "  -10.0%"}}),
       "Remarks  Good customer",
       "",
       "",
       "",
       kHeads,
       "",
       At({{11, "Prior balance"}, {42, "       $10.00"}}),
       At({{1, "06-01-95"}, {11, "Regular payment"}, {42, "      $100.00"}}),
       At({{1, "06-02-95"}, {11, "Received on account-check 345"}, {53, "       $25.00cr"}}),
       At({{1, "06-03-95"}, {11, "Boiler repairs and"}}),
       At({{11, "new pipes"}, {42, "       $40.00"}}),
       "",
       At({{11, "Balance due"}, {65, "      $125.00"}}),
       ""});
  // One whole form of 66 lines.
  EXPECT_EQ(printed.size(), 66u);
  // The display changes no billed date.
  EXPECT_EQ(c.EntryAt(c.Header(record).HdrFirstEntry).EntBilledDate, 999999);
}

// Entries already billed are summed, not listed: 100 + 20 makes the prior balance of $120.00, and
// 5 - 10 brings the amount due to $115.00.
TEST_F(AccountForm, BillPrintsOnlyTheUnbilledEntriesAndMarksThemBilled) {
  Smith({{100, 60195, 60595}, {20, 60295, 60595}, {5, 60895}, {-10, 61095}});
  // The first Enter answers the printer question, then 1 picks the account.
  ASSERT_EQ(Bill(R"(Enter "1" Enter)"), TestSession::Ended::kReturned);
  const std::vector<std::string> printed = Printed(t);
  ExpectLines(printed, 0, kHeading);
  ExpectLines(printed, kHeading.size(),
              {At({{1, "In account with:"}, {31, "Number: 12-1"}, {64, "Date:"}, {70, "06-15-95"}}),
               At({{11, "John Smith"}}),
               At({{11, "1 Harbour Road"}}),
               At({{11, "Suite 5"}}),
               "",
               "",
               "",
               "",
               kHeads,
               "",
               At({{11, "Prior balance"}, {42, "      $120.00"}}),
               At({{1, "06-08-95"}, {11, "Regular payment"}, {42, "        $5.00"}}),
               At({{1, "06-10-95"}, {11, "Regular payment"}, {53, "       $10.00cr"}}),
               "",
               At({{11, "Balance due"}, {65, "      $115.00"}}),
               "",
               At({{11, "Please write your account number on your check.  Thank you."}}),
               "",
               At({{28, "Thank you for your business"}}),
               ""});
  EXPECT_EQ(printed.size(), 66u);
  // Billed today (06-15-95 as MMDDYY); the entries billed before keep their date.
  EXPECT_EQ(c.EntryAt(ids[0]).EntBilledDate, 60595);
  EXPECT_EQ(c.EntryAt(ids[1]).EntBilledDate, 60595);
  EXPECT_EQ(c.EntryAt(ids[2]).EntBilledDate, 61595);
  EXPECT_EQ(c.EntryAt(ids[3]).EntBilledDate, 61595);

  // A second bill the same day shows only what was posted since, after the billed balance.
  const std::vector<int64_t> later = c.AddEntries(1, {{7, 61495}});
  // Line positions below count from the start of the second bill, so the first bill's 66 lines
  // have to go.
  t.Platform().printer.Clear();
  ASSERT_EQ(Bill(R"("1" Enter)"), TestSession::Ended::kReturned);  // the printer is ready now
  const std::vector<std::string> second = Printed(t);
  // Ten lines separate the heading from the first balance line: the account line, three of name
  // and address, four blanks, the column heads and a blank.
  const size_t body = kHeading.size() + 10;
  // All four earlier entries now carry a billed date, so their 115 moves into the prior balance
  // and 115 + 7 gives 122.
  ExpectLines(second, body,
              {At({{11, "Prior balance"}, {42, "      $115.00"}}),
               At({{1, "06-14-95"}, {11, "Regular payment"}, {42, "        $7.00"}}), "",
               At({{11, "Balance due"}, {65, "      $122.00"}})});
  EXPECT_EQ(c.EntryAt(later[0]).EntBilledDate, 61595);
}

TEST_F(AccountForm, BillWithoutAccountNumbersForWindowEnvelopes) {
  // With this pair of settings the bill drops "Number: 12-1" from its account line as well as the
  // closing request to write the number on the check.
  c.State().profile[64] = "N";
  c.State().profile[65] = "Y";
  Smith({{30, 60195}});
  ASSERT_EQ(Bill(R"(Enter "1" Enter)"), TestSession::Ended::kReturned);
  const std::vector<std::string> printed = Printed(t);
  // Window envelopes: the company heading at column 5, the name at column 13.
  ExpectLines(
      printed, 0,
      {At({{5, "KESTREL TEST COMPANY"}}), At({{5, "1 HARBOUR ROAD"}}), At({{5, "PORTSMOUTH"}}), "",
       "", "", At({{1, "In account with:"}, {64, "Date:"}, {70, "06-15-95"}}),
       At({{13, "John Smith"}})});
  // The amount due stands 12 lines below the heading, against 14 in the bill with a prior balance:
  // this one has no prior balance line and one entry instead of two.
  const size_t due = kHeading.size() + 12;
  ExpectLines(printed, due,
              {At({{11, "Balance due"}, {65, "       $30.00"}}), "",
               At({{28, "Thank you for your business"}})});
}

// Esc comes before an account is chosen, so neither the printer nor the entry file may change.
TEST_F(AccountForm, EscAtThePrinterQuestionPrintsAndMarksNothing) {
  Smith({{30, 60195}});
  ASSERT_EQ(Bill("Esc"), TestSession::Ended::kReturned);
  EXPECT_TRUE(Printed(t).empty());
  EXPECT_EQ(c.EntryAt(ids[0]).EntBilledDate, 999999);
}

TEST_F(AccountForm, LongBillsGoOnOnTheNextPage) {
  std::vector<EntrySpec> entries(60, EntrySpec{1, 60195});
  Smith(entries);
  ASSERT_EQ(Bill(R"(Enter "1" Enter)"), TestSession::Ended::kReturned);
  const std::vector<std::string> printed = Printed(t);
  ASSERT_EQ(printed.size(), 132u);  // two whole forms
  // Page 2: heading, "Page 2", three blank lines and the column heads again.
  ExpectLines(printed, 66, kHeading);
  // Page 2 starts at index 66 because page 1 is padded to a whole form, and its six heading lines
  // put "Page 2" at index 72.
  ExpectLines(printed, 66 + kHeading.size(), {At({{60, "Page 2"}}), "", "", "", "", kHeads, ""});
  // Page 1 ends once more than 54 lines are printed on it: the 55th is the last.
  EXPECT_EQ(printed[54].substr(0, 8), "06-01-95");
  EXPECT_EQ(printed[55], "");
  // Every entry was printed once and billed.
  int entryLines = 0;
  // rfind with position 0 tests only the start of the line. The total catches an entry lost or
  // printed twice at the page break.
  for (const std::string& line : printed)
    if (line.rfind("06-01-95", 0) == 0) ++entryLines;
  EXPECT_EQ(entryLines, 60);
  // Page 1 has room for at most 55 lines, so the last of 60 entries is on page 2; its date shows
  // that marking reaches past the first page.
  EXPECT_EQ(c.EntryAt(ids.back()).EntBilledDate, 61595);
}

TEST_F(AccountForm, BillNamesItemOneForAReceivableWhateverAPayablePostingLeft) {
  // Item 1 is given another name in the item file, and the bill must still print "Received on
  // account" for a receivable.
  c.NameItem(1, "Paid on account");
  Smith({{-50, 60195, 999999, 1, 7502}});
  ASSERT_EQ(Bill(R"(Enter "1" Enter)"), TestSession::Ended::kReturned);
  const std::vector<std::string> printed = Printed(t);
  const auto line = std::find_if(printed.begin(), printed.end(), [](const std::string& l) {
    return l.find("-check") != std::string::npos;
  });
  // Stops the test here if no line matched, since the next line dereferences the iterator.
  ASSERT_NE(line, printed.end());
  EXPECT_EQ(line->substr(0, 40), At({{1, "06-01-95"}, {11, "Received on account-check 7502"}}));
}

// A power loss at any write of a bill leaves its entries all marked billed or none of them (the
// next bill prints them again), and the entries of other accounts between them untouched.
TEST(AccountFormCrash, APowerLossAtAnyWriteOfABillMarksAllItsEntriesOrNone) {
  int sawNone = 0, sawAll = 0;
  // n is the call from which writes fail. Each pass builds its own session and company, so no
  // damage carries over to the next.
  for (int n = 1;; ++n) {
    SCOPED_TRACE("power lost at call " + std::to_string(n));
    TestSession t;
    AccountCompany c{t, "2", "5"};
    const int64_t smith = c.AddAccount("1", "Smith, John");
    const int64_t jones = c.AddAccount("1", "Jones, Ann");
    // Smith's unbilled entries lie in two runs of neighbours and one alone, Jones's between.
    std::vector<int64_t> billed = c.AddEntries(smith, {{100}, {20}});
    // Jones's entries are added between Smith's, so a marking that wrote over a whole stretch of
    // records would change them and be caught below.
    const std::vector<int64_t> others = c.AddEntries(jones, {{7}, {8}});
    for (int64_t e : c.AddEntries(smith, {{5}})) billed.push_back(e);
    const int64_t other = c.AddEntries(jones, {{9}})[0];
    for (int64_t e : c.AddEntries(smith, {{-10}})) billed.push_back(e);

    testing::CrashSession dying(t);
    dying.FailFrom(n);
    t.Keys(R"(Enter "1" Enter)");
    // The step is called directly on the dying session rather than through t.Run, so the
    // exceptions that end a program or a script have to be caught here.
    try {
      PrintBillStep(dying.session);
    } catch (const platform::ProgramExit&) {
    } catch (const platform::ScriptEnded&) {
    }
    const bool injected = dying.Injected();
    // The order matters: the crash comes first, the files are closed, recovery settles the
    // interrupted update, and only then does c.Open make the entries readable again.
    dying.Crash();
    t.Session().CloseAll();
    ASSERT_TRUE(data::RecoverInterruptedUpdate(t.Session()).ok());
    c.Open();
    std::vector<int64_t> dates;
    for (int64_t e : billed) dates.push_back(c.EntryAt(e).EntBilledDate);
    const auto unmarked = std::count(dates.begin(), dates.end(), 999999);
    const auto marked = std::count(dates.begin(), dates.end(), 61595);
    // Both counts are taken against 4, so a mixture fails, and so does a date that is neither
    // 999999 nor 61595.
    EXPECT_TRUE(unmarked == 4 || marked == 4) << ::testing::PrintToString(dates);
    sawNone += unmarked == 4;
    sawAll += marked == 4;
    for (int64_t e : {others[0], others[1], other}) {
      EXPECT_EQ(c.EntryAt(e).EntBilledDate, 999999);
      EXPECT_EQ(c.EntryAt(e).EntHeaderRecord, jones);
    }
    // Smith's chain must still step over Jones's two entries, from his second to his third:
    // marking rewrites entries and may not disturb their links.
    EXPECT_EQ(c.EntryAt(billed[1]).EntNextEntry, billed[2]);
    // A pass in which nothing failed had no calls left to cut off, so the failure points are used
    // up.
    if (!injected) break;
    // Keeps the loop finite if a failure is injected on every pass.
    ASSERT_LT(n, 200);
  }
  // Both outcomes must have occurred, or a bill that never marks anything would pass the
  // all-or-none check.
  EXPECT_GT(sawNone, 0);
  EXPECT_GT(sawAll, 0);
}

}  // namespace
}  // namespace kestrel::accounts
