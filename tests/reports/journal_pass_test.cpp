/*
 * Tests the pass that sorts account entries into the receivables, cash received and cash paid
 * journals and derives cash flow, budget and productivity reports from their totals. The first
 * tests call the selection, attribution and ranking functions directly on records built in memory.
 * The later ones build a JournalCompany, append entries to its files, run PrintJournalPass or the
 * keyboard dialogue JournalPass, and compare printed lines or screen rows. Expected amounts there
 * come from the entries Standard() adds. The last tests cut the power during the pass or press
 * keys in the middle of a long listing.
 */
#include "reports/journal_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "accounts/write_entry.h"
#include "data/company_files.h"
#include "data/ledger_account_record.h"
#include "data/text.h"
#include "inventory/item_file.h"
#include "ledger/chart.h"
#include "ledger/ledger_account.h"
#include "ledger/ledger_entries.h"
#include "list_fixture.h"
#include "platform/platform.h"
#include "reports/journal_statements.h"
#include "reports/journal_totals.h"
#include "support/crash_session.h"

namespace kestrel::reports {
namespace {

using list_test::At;
using testing::TestSession;

// An entry as the journals read it.
data::EntryRecord Entry(const std::string& kind, int64_t item, double amount,
                        int64_t date = 60195) {
  // Dates are numbers in month, day, year order, so 60195 is 06-01-95 without its leading zero and
  // 60295 is the day after.
  data::EntryRecord e;
  e.EntKind = kind;
  e.EntItemNumber = item;
  e.EntAmount = amount;
  e.EntDate = date;
  return e;
}

TEST(JournalSelection, EachJournalTakesItsKindsWithItsSign) {
  struct Case {
    const char* what;
    data::EntryRecord entry;
    Journal journal;
    // An empty optional means the journal leaves the entry out, which differs from showing it with
    // an amount of zero.
    std::optional<double> shown;
  };
  // Kind and item number decide together, and the sign depends on both. Item 1 on a receivable
  // turns -40 into 40 received, while item 2 on the same kind goes to cash paid with its -20
  // unchanged. Kind 7 with item 1 is negated again, from -30 to 30. Most entries appear twice,
  // once for the journal that takes them and once for one that must refuse them.
  const std::vector<Case> cases = {
      {"a charge", Entry("1", 20, 12.5), Journal::kReceivables, 12.5},
      {"a charge is no receipt", Entry("1", 20, 12.5), Journal::kCashReceived, std::nullopt},
      {"item 1 on a receivable is cash received", Entry("1", 1, -40), Journal::kCashReceived, 40},
      {"item 1 is not a charge", Entry("1", 1, -40), Journal::kReceivables, std::nullopt},
      {"cash received", Entry("2", 1, -25), Journal::kCashReceived, 25},
      {"item 2 on a receivable: cash paid as stored", Entry("1", 2, -20), Journal::kCashPaid, -20},
      {"item 2 is never a charge", Entry("1", 2, -20), Journal::kReceivables, std::nullopt},
      {"item 2 of cash received goes to cash paid", Entry("2", 2, 15), Journal::kCashPaid, 15},
      {"item 2 is not cash received", Entry("2", 2, 15), Journal::kCashReceived, std::nullopt},
      {"a payable", Entry("6", 30, 99), Journal::kPayables, 99},
      {"item 2 of a payable is cash paid", Entry("6", 2, 99), Journal::kPayables, std::nullopt},
      {"cash paid is negated", Entry("7", 1, -30), Journal::kCashPaid, 30},
      {"an amount of 0 is in no journal", Entry("1", 20, 0), Journal::kReceivables, std::nullopt},
      {"an emptied entry", Entry("", 0, 0), Journal::kCashPaid, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(JournalAmount(c.journal, c.entry), c.shown);
  }
}

TEST(JournalSelection, RangeIncludesBothEndsAndComparesAcrossTheCentury) {
  // The range holds year-first dates while Contains takes month-first ones. 10200 is 01-02-00 and
  // has to become 20000102; compared as it stands it would be smaller than 123099 and the range
  // would break at the turn of the century.
  DateRange range{19991230, 20000102};
  EXPECT_TRUE(range.Contains(123099));
  EXPECT_TRUE(range.Contains(10200));
  EXPECT_FALSE(range.Contains(122999));
  EXPECT_FALSE(range.Contains(10300));
}

TEST(JournalTotalsIncome, TheInitialsFieldNamesTheIncomeAccount) {
  struct Case {
    std::string field;
    int64_t employee;
    int64_t account;
  };
  // On a receipt the three-character field can hold an account number, right-aligned. Anything
  // that is not a plain number gives 0, including "1 2" with its inner blank. An employee record
  // of -1 says the field holds initials, so " 12" yields 12 with record 0 but 0 with record -1.
  const std::vector<Case> cases = {
      {" 12", 0, 12}, {"999", 0, 999}, {"  0", 0, 0}, {"***", 0, 0},
      {" JB", 0, 0},  {" 12", -1, 0},  {"   ", 0, 0}, {"1 2", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    data::EntryRecord e = Entry("2", 1, -10);
    e.EntEmployeeInitials = c.field;
    e.EntEmployeeRecord = c.employee;
    EXPECT_EQ(ReceiptIncomeAccount(e), c.account);
  }
}

TEST(JournalTotalsEmployee, AttributionFollowsTheOrderOfTheRules) {
  // Three headers: slots 1-3, initials places from slot 4.
  struct Case {
    const char* what;
    std::string initials;
    int64_t employee;
    HeaderFacts header;
    int64_t slot;
    std::string place1;
  };
  // The rules are tried from the top: initials in the entry, the entry's employee record, the
  // header's responsible employee, the header's code, and finally UNNAMED. Each case disables the
  // earlier rules to reach its own. Record 9 with three headers is out of range, so the header's
  // employee 2 gets the entry. A header code of *** with no employee stops the search at slot 0
  // instead of going on to UNNAMED.
  const std::vector<Case> cases = {
      {"initials in the entry, upper-cased", "jb", -1, {2, "", 0}, 4, "JB"},
      {"*** in the entry is no initials", "***", -1, {2, "", 0}, 2, ""},
      {"the entry's employee record", "", 3, {2, "", 0}, 3, ""},
      {"a record beyond the headers is none", "", 9, {2, "", 0}, 2, ""},
      {"the responsible employee", "", 0, {2, "***", 0}, 2, ""},
      {"*** without a record: unattributed", "", 0, {0, "***", 0}, 0, ""},
      {"the header's code as initials", "", 0, {0, "mk", 0}, 4, "MK"},
      {"nobody at all", "", 0, {0, "", 0}, 4, "UNNAMED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // New totals for each case keep the initials places empty, so the first initials met land in
    // slot 4, just after the three headers.
    JournalTotals totals(3, 20);
    data::EntryRecord e = Entry("1", 20, 10);
    e.EntEmployeeInitials = c.initials;
    e.EntEmployeeRecord = c.employee;
    EXPECT_EQ(EmployeeSlot(totals, e, &c.header), c.slot);
    // The name table is checked too, because a wrongly placed entry could return the right slot
    // and still leave a name behind. The empty string expects that no place was taken.
    EXPECT_EQ(totals.initials[0], c.place1);
  }
}

TEST(JournalTotalsEmployee, FiftyPlacesThenEverythingGoesToTheLast) {
  // Without headers the places start at slot 1, so place numbers and slot numbers agree here.
  JournalTotals totals(0, 0);
  for (int i = 1; i <= kInitialsPlaces; ++i)
    EXPECT_EQ(totals.InitialsPlace("E" + std::to_string(i)), i);
  // Lookup ignores case: e7 finds the place E7 already holds and takes no new one.
  EXPECT_EQ(totals.InitialsPlace("e7"), 7);
  // With the table full, unknown initials share the last place. Its name stays E50, so the amounts
  // of NEW are counted under E50 and the table does not grow.
  EXPECT_EQ(totals.InitialsPlace("NEW"), kInitialsPlaces);
  EXPECT_EQ(totals.initials[kInitialsPlaces - 1], "E50");
}

TEST(JournalRanking, EqualProductionBySlotReceiptsAloneNotListed) {
  JournalTotals t(4, 0);
  t.production = {500, 300, 0, 300, 700, 0, 0};  // slot 0 and headers 1-4, then places
  // The assignment above left seven elements. Padding with zeros brings production to the same
  // length as receipts, one element per slot.
  t.production.resize(static_cast<size_t>(t.SlotCount()));
  t.receipts.assign(static_cast<size_t>(t.SlotCount()), 0);
  t.receipts[1] = 100;
  t.receipts[2] = 900;  // receipts without production
  t.receipts[0] = 40;
  // Ranking also changes the totals: the 500 and the receipts of 40 in slot 0 move to slot 5, the
  // first place after four headers. The order is then 700 in slot 4, 500 in slot 5, and 300 in
  // slots 1 and 3, where the lower slot wins the tie. Slot 2 has receipts of 900 but no production
  // and is not listed.
  std::vector<RankedEmployee> ranked = RankEmployees(t);
  ASSERT_EQ(ranked.size(), 4u);
  // Slot 0 has gone to the place named UNNAMED, the first free place (slot 5).
  EXPECT_EQ(t.initials[0], kUnnamed);
  const std::vector<int64_t> slots = {4, 5, 1, 3};
  const std::vector<int64_t> production = {700, 500, 300, 300};
  for (size_t i = 0; i < ranked.size(); ++i) {
    EXPECT_EQ(ranked[i].rank, static_cast<int>(i) + 1);
    EXPECT_EQ(ranked[i].slot, slots[i]);
    EXPECT_EQ(ranked[i].production, production[i]);
  }
  EXPECT_EQ(ranked[1].receipts, 40);
  EXPECT_EQ(ranked[2].receipts, 100);
}

// A small company for the pass: Smith (1, customer, ID 12, responsible employee Jones),
// Jones (2, employee), Acme (3, vendor); the chart with 5 Rent (budget 1,200), 12 Consulting
// fees (budget 1,000) and 20 Supplies; entries of 06-01-95 and one of 06-02-95.
class JournalCompany {
 public:
  JournalCompany() : l("1") {
    // Smith refers to record 2 before Jones exists. This works because accounts are numbered in
    // the order they are added, so the three AddAccount calls below must keep their order.
    data::HeaderRecord smith = accounts::account_test::AccountCompany::NewHeader();
    smith.HdrEmployeeRecord = 2;
    l.c.AddAccount("1", "Smith, John", smith, "12", 5);
    l.c.AddAccount("5", "Jones, Mary");
    l.c.AddAccount("2", "Acme Supply");
    l.c.NameItem(7, "Consulting");
    // The chart is opened before Chart() writes accounts into it.
    EXPECT_TRUE(ledger::OpenChart(S()).ok());
    Chart(5, "Rent", 1200);
    Chart(12, "Consulting fees", 1000);
    Chart(20, "Supplies", 0);
  }

  data::Session& S() { return l.t.Session(); }

  // Tests may call this after construction too, to put another account in the chart; the
  // disbursement test adds 101 that way.
  void Chart(int64_t code, const std::string& name, double budget) {
    data::LedgerAccountRecord r;
    r.LedDescription = name;
    r.LedBudget = budget;
    EXPECT_TRUE(ledger::WriteChartAccount(S(), code, r).ok());
  }

  // Appends the entry to ACCOUNT (the journals read the file in order; chains do not matter).
  void Add(data::EntryRecord e, int64_t header, const std::string& initials = "",
           int64_t employee = 0, int64_t reference = 0) {
    // Typed initials need an employee of -1 beside them. With the default 0 the same field is read
    // as an income account or passed over, and the entry falls to the responsible employee of its
    // header.
    e.EntHeaderRecord = header;
    e.EntAccountId = header == 1 ? "12" : "";
    e.EntEmployeeInitials = initials;
    e.EntEmployeeRecord = employee;
    e.EntReference = reference;
    e.EntBilledDate = 999999;
    // The new record goes just past the count in use, and the count is raised after the record is
    // written. Without that last step the next Add would overwrite this entry and the pass would
    // not see it.
    const int64_t n = S().state.counts.EntryCountInUse + 1;
    EXPECT_TRUE(data::WriteRecord(*S().File(data::kAccountChannel), n, e).ok());
    EXPECT_TRUE(accounts::WriteEntryCount(S(), n).ok());
  }

  // `count` charges of $1.00 on Smith, numbered 1 to `count` in their reference field.
  void Charges(int count) {
    platform::RecordFile& file = *S().File(data::kAccountChannel);
    data::EntryRecord e = Entry("1", 7, 1);
    e.EntHeaderRecord = 1;
    e.EntAccountId = "12";
    e.EntBilledDate = 999999;
    // The record number is kept locally and the count is written once after the loop, which spares
    // thousands of count updates. A failed ASSERT_TRUE leaves this helper alone: the calling test
    // goes on, with the count not yet raised.
    int64_t n = S().state.counts.EntryCountInUse;
    for (int i = 1; i <= count; ++i) {
      e.EntReference = i;
      ASSERT_TRUE(data::WriteRecord(file, ++n, e).ok());
    }
    EXPECT_TRUE(accounts::WriteEntryCount(S(), n).ok());
  }

  // On 06-01-95 receivables are 100.00 + 50.25 = 150.25, cash received is 80.00 + 10.00 = 90.00,
  // and cash paid is -20.00 + 30.00 = 10.00, since item 2 keeps its stored sign. The charge of
  // 999.00 on 06-02-95 shows whether the range is respected: with it receivables come to 1,149.25.
  void Standard() {
    Add(Entry("1", 7, 100), 1, "", 2);
    Add(Entry("1", 0, 50.25), 1, "jb", -1, l.c.AddDescription({"Special order", "of paper"}));
    Add(Entry("2", 1, -80), 1, " 12", 0, 345);
    Add(Entry("2", 3, -10), 1, "***");
    Add(Entry("1", 2, -20), 1);
    Add(Entry("7", 1, -30), 3, "", 0, 1001);
    Add(Entry("1", 7, 999, 60295), 1);
  }

  std::vector<std::string> Pass(const std::string& from, const std::string& to, PaperMode mode) {
    // The printer is marked ready beforehand because no dialogue runs here. The empty list at the
    // end names no ledger accounts, so passes made through this helper have no disbursements.
    S().state.PrinterReady = true;
    EXPECT_TRUE(PrintJournalPass(S(), from, to, mode, {}).ok());
    return l.Printed();
  }

  list_test::ListCompany l;
};

// These five lines, two of them blank, open a printed page, so a journal title stands at index 6
// of its page, after one more blank line.
std::vector<std::string> CompanyLines() {
  return {At({{31, "KESTREL TEST COMPANY"}}), At({{34, "1 HARBOUR ROAD"}}),
          At({{36, "PORTSMOUTH"}}), "", ""};
}

// The lines of one page from `first`, up to (not including) the first blank-filled tail.
std::vector<std::string> Page(const std::vector<std::string>& printed, size_t first, size_t n) {
  std::vector<std::string> out;
  // The bound on printed.size() lets a printout that is too short fail the comparison with a
  // readable difference instead of reading past the end.
  for (size_t i = first; i < first + n && i < printed.size(); ++i) out.push_back(printed[i]);
  return out;
}

TEST(JournalPrinted, DetailPagesOfASingleDay) {
  JournalCompany j;
  j.Standard();
  const std::vector<std::string> printed = j.Pass("06-01-95", "06-01-95", PaperMode::kDetail);

  std::vector<std::string> want = CompanyLines();
  // With equal start and end dates the heading shows one date; the FROM and TO lines belong to
  // longer ranges. The entry by jb prints employee 0, because initials are not an account record,
  // and the second line of its description gets a line of its own without date or amount.
  const std::string heads =
      At({{1, "  DATE"}, {13, "ACCOUNT"}, {27, "DESCRIPTION"}, {61, "EMP  ACC"}, {74, "AMOUNT"}});
  for (const std::string& line : std::vector<std::string>{
           "", At({{32, "RECEIVABLES JOURNAL"}}), "", "", At({{37, "06-01-95"}, {70, "PAGE 1"}}),
           "", heads, "",
           At({{1, "06-01-95"},
               {12, "    12-1"},
               {27, "Consulting"},
               {59, "    2    0    $100.00"}}),
           At({{1, "06-01-95"},
               {12, "    12-1"},
               {27, "Special order"},
               {59, "    0    0     $50.25"}}),
           At({{27, "of paper"}}), "", At({{27, "TOTAL RECEIVABLES"}, {66, "       $150.25"}})})
    want.push_back(line);
  EXPECT_EQ(Page(printed, 0, want.size()), want);
  // The journal ends its page: the next one starts a form (66 lines) later.
  ASSERT_GT(printed.size(), 66u);
  EXPECT_EQ(printed[66], CompanyLines()[0]);
  EXPECT_EQ(printed[66 + 6], At({{31, "CASH RECEIVED JOURNAL"}}));
  // The first entry is at index 13 of the page, after the company lines, title, date and column
  // heads. Both receipts show employee 2, Smith's responsible employee, as neither " 12" with
  // record 0 nor *** counts as initials. The first also shows 12 as its income account, and its
  // reference 345 appears as the check number.
  EXPECT_EQ(
      Page(printed, 66 + 13, 4),
      (std::vector<std::string>{At({{1, "06-01-95"},
                                    {12, "    12-1"},
                                    {27, "Received on account-check 345"},
                                    {59, "    2   12     $80.00"}}),
                                At({{1, "06-01-95"},
                                    {12, "    12-1"},
                                    {27, "Check returned - NSF"},
                                    {59, "    2    0     $10.00"}}),
                                "", At({{27, "TOTAL CASH RECEIVED"}, {66, "        $90.00"}})}));
}

TEST(JournalPrinted, RangeHeadingAndCashPaidWithTheStoredSignOfItem2) {
  JournalCompany j;
  j.Standard();
  // The wider range brings in the 999.00 of the second day. Cash paid prints 10.00, which proves
  // the stored sign of item 2: negating the -20.00 as well would give 50.00.
  const std::vector<std::string> printed = j.Pass("06-01-95", "06-02-95", PaperMode::kSummary);
  // Summary mode: only the totals, each journal two blank lines after the last.
  std::vector<std::string> want = CompanyLines();
  for (const std::string& line :
       std::vector<std::string>{"",
                                At({{32, "RECEIVABLES JOURNAL"}}),
                                "",
                                At({{34, "FROM: 06-01-95"}}),
                                At({{34, "TO:   06-02-95"}, {70, "PAGE 1"}}),
                                "",
                                At({{1, "  DATE"},
                                    {13, "ACCOUNT"},
                                    {27, "DESCRIPTION"},
                                    {61, "EMP  ACC"},
                                    {74, "AMOUNT"}}),
                                "",
                                "",
                                At({{27, "TOTAL RECEIVABLES"}, {66, "     $1,149.25"}}),
                                "",
                                "",
                                "",
                                At({{27, "TOTAL CASH RECEIVED"}, {66, "        $90.00"}}),
                                "",
                                "",
                                "",
                                At({{27, "TOTAL CASH PAID"}, {66, "        $10.00"}}),
                                "",
                                ""})
    want.push_back(line);
  EXPECT_EQ(Page(printed, 0, want.size()), want);
}

TEST(JournalPrinted, CashFlowBudgetAndProductivityFromTheJournalTotals) {
  JournalCompany j;
  j.Standard();
  const std::vector<std::string> printed = j.Pass("06-01-95", "06-01-95", PaperMode::kSummary);
  // A line that is not found yields printed.size(), so the ASSERT_LT after each search ends the
  // test before Page would compare nothing.
  auto find = [&](const std::string& line) {
    return static_cast<size_t>(std::find(printed.begin(), printed.end(), line) - printed.begin());
  };
  const size_t cash = find(At({{32, "CASH FLOW STATEMENT"}}));
  ASSERT_LT(cash, printed.size());
  // The 80.00 goes to account 12 named in its initials field, and the 10.00 marked *** to the
  // uncategorized line. The 10.00 of the cash paid journal does not appear: disbursements come
  // from ledger accounts, and this pass has none, so net cash flow equals receipts.
  EXPECT_EQ(
      Page(printed, cash + 3, 19),
      (std::vector<std::string>{
          At({{37, "06-01-95"}, {69, "PAGE 1"}}), "", "", "", At({{5, "RECEIPTS"}}), "",
          At({{15, "000 Uncategorized income"}, {50, "         $10.00"}}),
          At({{15, " 12 Consulting fees"}, {50, "         $80.00"}}), "",
          At({{19, "TOTAL RECEIPTS"}, {60, "         $90.00"}}), "", At({{5, "DISBURSEMENTS"}}), "",
          "", At({{19, "TOTAL DISBURSEMENTS"}, {60, "          $0.00"}}), "",
          At({{5, "NET CASH FLOW"}, {60, "         $90.00"}}), "", ""}));

  const size_t budget = find(At({{34, "BUDGET REPORT"}}));
  ASSERT_LT(budget, printed.size());
  // Consulting fees show 80.00 of 1,000.00, or 8.00%, and the totals 80.00 of 2,200.00, or 3.64%.
  // The uncategorized 10.00 is not part of these totals, and Supplies, with neither budget nor
  // activity, has no line.
  EXPECT_EQ(
      Page(printed, budget + 7, 7),
      (std::vector<std::string>{
          At({{5, "ACCOUNT"}, {45, "BUDGET"}, {59, "EXPENSE"}, {69, "% OF BUDGET"}}), "",
          // A budget without activity: a zero actual amount and no percentage.
          At({{1, "  5 Rent"}, {36, "      $1,200.00          $0.00"}}),
          At({{1, " 12 Consulting fees"},
              {36, "      $1,000.00         $80.00"},
              {72, "   8.00%"}}),
          "", At({{5, "TOTALS"}, {36, "      $2,200.00         $80.00"}, {72, "   3.64%"}}), ""}));

  const size_t rank = find(At({{27, "EMPLOYEE PRODUCTIVITY REPORT"}}));
  ASSERT_LT(rank, printed.size());
  // Unlike the journals, this report prints FROM and TO even for a single day. Jones gets both
  // receipts, 80.00 + 10.00, through Smith's header, while JB has production alone.
  EXPECT_EQ(Page(printed, rank + 2, 9),
            (std::vector<std::string>{
                At({{34, "FROM: 06-01-95"}}), At({{34, "TO:   06-01-95"}, {70, "PAGE 1"}}), "",
                At({{6, "RANK"}, {12, "EMPLOYEE"}, {51, "PRODUCTION"}, {66, "RECEIPTS"}}), "",
                At({{6, "1."}, {12, "Jones, Mary"}, {48, "      $100.00       $90.00"}}),
                At({{6, "2."}, {12, "JB"}, {48, "       $50.25        $0.00"}}), "",
                At({{23, "TOTALS"}, {48, "      $150.25       $90.00"}})}));
}

TEST(JournalPrinted, DisbursementJournalOfALedgerAccountAndItsCashFlowLines) {
  JournalCompany j;
  j.Standard();
  j.Chart(101, "Sales income", 0);
  ledger::LedgerAccount chk;
  ASSERT_TRUE(ledger::OpenLedgerFiles(j.S(), "CHK", &chk).ok());
  ASSERT_TRUE(ledger::CreateLedgerAccount(chk).ok());
  struct Spec {
    double amount;
    const char* date;
    const char* check;
    const char* payee;
    const char* code;
    const char* memo;
  };
  // Amounts are positive for money going out. The first two entries are the disbursements that
  // count, 50.00 - 10.00 = 40.00; the other three each test a reason to be left out of the
  // journal.
  for (const Spec& e : std::vector<Spec>{
           {50, "06-01-95", "1001", "Office Depot", "20", "Paper"},
           {-10, "06-01-95", "", "Refund Office Depot", "20", ""},
           {-80, "06-01-95", "", "Deposit", "101", ""},  // a receipt: counted as such
           {30, "06-01-95", "1002", "Owner", "", ""},    // no code: no disbursement
           {99, "06-02-95", "1003", "Later", "20", ""},  // out of the range
       }) {
    ledger::LedgerEntry entry;
    entry.amount = e.amount;
    entry.date = e.date;
    entry.checkNumber = e.check;
    // An entry is a check when its number is not empty, so the refund and the deposit are not.
    entry.isCheck = *e.check != 0;
    entry.payee = e.payee;
    entry.code = e.code;
    entry.memo = e.memo;
    ASSERT_TRUE(ledger::WriteLedgerEntry(chk, entry).ok());
  }
  // The account is closed before the pass, which receives it by name as CHK and not through this
  // object.
  ledger::CloseLedgerAccount(chk);
  j.S().state.PrinterReady = true;
  ASSERT_TRUE(PrintJournalPass(j.S(), "06-01-95", "06-01-95", PaperMode::kDetail, {"CHK"}).ok());
  const std::vector<std::string> printed = j.l.Printed();
  auto find = [&](const std::string& line) {
    return static_cast<size_t>(std::find(printed.begin(), printed.end(), line) - printed.begin());
  };
  const size_t title = find(At({{31, "DISBURSEMENT JOURNAL"}}));
  ASSERT_LT(title, printed.size());
  // The refund was written second but prints first. With a single ledger account, the account
  // total and the disbursement total are the same 40.00.
  EXPECT_EQ(Page(printed, title + 2, 11),
            (std::vector<std::string>{
                "", At({{37, "06-01-95"}}), At({{37, "06-01-95"}, {70, "PAGE 1"}}), "",
                At({{1, "  DATE"},
                    {9, "ACCOUNT"},
                    {18, "CHECK"},
                    {25, "PAYEE/DESCRIPTION/*MEMO"},
                    {55, "ACC"},
                    {61, "REFERENCE"},
                    {74, "AMOUNT"}}),
                "",
                // Entries without a check number go first on their day.
                At({{1, "06-01-95"},
                    {10, "CHK"},
                    {25, "Refund Office Depot"},
                    {55, "20"},
                    {70, "   -$10.00"}}),
                At({{1, "06-01-95"},
                    {10, "CHK"},
                    {17, "1001"},
                    {25, "Office Depot"},
                    {55, "20"},
                    {70, "    $50.00"}}),
                At({{24, "*Paper"}}), At({{25, "ACCOUNT TOTAL"}, {66, "        $40.00"}}),
                At({{25, "DISBURSEMENT TOTAL"}, {66, "        $40.00"}})}));
  // The cash flow statement has to repeat the journal's 40.00 under the name of account 20, with
  // the refund already deducted.
  const size_t cash = find(At({{5, "DISBURSEMENTS"}}));
  ASSERT_LT(cash, printed.size());
  EXPECT_EQ(Page(printed, cash + 2, 3),
            (std::vector<std::string>{At({{15, " 20 Supplies"}, {50, "         $40.00"}}), "",
                                      At({{19, "TOTAL DISBURSEMENTS"}, {60, "         $40.00"}})}));
}

// Initials take their places in the order the RECEIVABLES journal meets them, and only then
// the initials of receipts, in whichever way the totals are gathered: one scan for every
// journal (summary lines) or one scan per journal (detail lines). Here a receipt by BB comes
// first in the file; were it placed first, BB would rank above AA on equal production.
TEST(JournalPrinted, ReceiptInitialsArePlacedAfterTheProductionInEitherMode) {
  for (PaperMode mode : {PaperMode::kSummary, PaperMode::kDetail}) {
    SCOPED_TRACE(mode == PaperMode::kSummary ? "summary" : "detail");
    // A new company for each mode keeps the entries and the printout of one from reaching the
    // other.
    JournalCompany j;
    j.Add(Entry("2", 3, -50), 1, "bb", -1);
    j.Add(Entry("2", 3, -5), 1, "cc", -1);  // receipts alone: not ranked
    j.Add(Entry("1", 7, 100), 1, "aa", -1);
    j.Add(Entry("1", 7, 100), 1, "BB", -1);
    const std::vector<std::string> printed = j.Pass("06-01-95", "06-01-95", mode);
    const auto title =
        std::find(printed.begin(), printed.end(), At({{27, "EMPLOYEE PRODUCTIVITY REPORT"}}));
    ASSERT_NE(title, printed.end());
    // Seven lines below the title the ranking begins. AA and BB both have 100.00, so the place
    // taken first decides, and AA's charge comes before BB's. The receipts total is 50.00 and not
    // 55.00, because CC's 5.00 is left out together with CC.
    EXPECT_EQ(
        Page(printed, static_cast<size_t>(title - printed.begin()) + 7, 4),
        (std::vector<std::string>{At({{6, "1."}, {12, "AA"}, {48, "      $100.00        $0.00"}}),
                                  At({{6, "2."}, {12, "BB"}, {48, "      $100.00       $50.00"}}),
                                  "", At({{23, "TOTALS"}, {48, "      $200.00       $50.00"}})}));
  }
}

TEST(JournalPass, ItemOneCarriesTheNameOfTheLastJournal) {
  JournalCompany j;
  j.Standard();
  j.Pass("06-01-95", "06-01-95", PaperMode::kSummary);
  data::ItemRecord item;
  // Each journal writes its own description into item 1, so after the pass the cash paid name
  // remains. ReadRecord returns the field with its padding, hence the TrimRight.
  ASSERT_TRUE(data::ReadRecord(*j.S().File(data::kItemChannel), 1, &item).ok());
  EXPECT_EQ(data::TrimRight(item.ItemDescription), "Paid on account");
}

TEST(JournalDialogue, ScreenOnlyJournalWaitsAfterItsTotal) {
  JournalCompany j;
  j.Standard();
  TestSession& t = j.l.t;
  // kScriptEnded means the keys ran out while the program still waited for one; the screen is
  // therefore examined at that prompt.
  EXPECT_EQ(j.l.Run(R"("06-01-95" Enter "06-01-95" Enter "N")", JournalPass),
            TestSession::Ended::kScriptEnded);
  EXPECT_EQ(t.RowTrimmed(1), At({{32, "RECEIVABLES JOURNAL"}}));
  // Consulting starts in column 27 and has ten letters, so 36 characters cover the date, account
  // and description and cut off the employee and amount columns.
  EXPECT_EQ(t.RowTrimmed(4).substr(0, 36),
            At({{1, "06-01-95"}, {12, "    12-1"}, {27, "Consulting"}}));
  EXPECT_EQ(t.RowTrimmed(8), At({{27, "TOTAL RECEIVABLES"}, {66, "       $150.25"}}));
  EXPECT_EQ(t.RowTrimmed(25), "Press ANY KEY to continue...");
  EXPECT_TRUE(j.l.Printed().empty());
}

TEST(JournalDialogue, EscAtTheSummaryQuestionReturnsToTheMenu) {
  JournalCompany j;
  j.Standard();
  // The Enter after "N" answers the wait that follows the journal total, and Esc then answers the
  // summary question. The start date stays in the state after the return.
  EXPECT_EQ(j.l.Run(R"("06-01-95" Enter "06-01-95" Enter "N" Enter Esc)", JournalPass),
            TestSession::Ended::kReturned);
  EXPECT_EQ(j.l.t.State().StepCode, 0);
  EXPECT_EQ(j.l.t.State().JournalStartDate, "06-01-95");
}

// Naming item 1 for each journal writes that one record and nothing else: the power lost at
// any write leaves it whole, with its name before the pass or a journal's name and every
// other field as it was.
TEST(JournalPassCrash, ItemOneIsWholeWhereverThePowerIsLost) {
  const std::vector<std::string> names = {"On account", "Received on account", "Paid on account"};
  // Each round fails one call later than the round before, on a new company. The loop has no
  // condition of its own and ends at the first round in which nothing failed, so each earlier
  // failure point has been tried by then.
  for (int n = 1;; ++n) {
    SCOPED_TRACE("power lost at call " + std::to_string(n));
    JournalCompany j;
    j.Standard();
    data::ItemRecord before;
    ASSERT_TRUE(inventory::ReadItem(j.S(), 1, &before).ok());
    before.ItemDescription = names[0];
    before.ItemPriceA = 12.5;
    before.ItemUnitsNewest = 3;
    before.ItemVolumeYear = "95";
    ASSERT_TRUE(inventory::WriteItem(j.S(), 1, before).ok());
    ASSERT_TRUE(inventory::ReadItem(j.S(), 1, &before).ok());  // as the file's layout holds it
    // The files are closed here so that the dying session can open them itself.
    j.S().CloseAll();

    testing::CrashSession dying(j.l.t);
    ASSERT_TRUE(data::OpenDataFile(dying.session, data::kAccountFile).ok());
    ASSERT_TRUE(data::OpenCompanyFiles(dying.session).ok());
    dying.session.state.PrinterReady = true;
    dying.FailFrom(n);
    platform::Status st;
    bool ended = false;
    // A refused write may come back as a bad status or leave through ProgramExit; either one
    // counts as the pass noticing the failure.
    try {
      st = PrintJournalPass(dying.session, "06-01-95", "06-01-95", PaperMode::kSummary, {});
    } catch (const platform::ProgramExit&) {
      ended = true;  // a write refused ends the program
    }
    const bool injected = dying.Injected();
    if (injected) {
      EXPECT_TRUE(ended || !st.ok());
    } else {
      // With no failure injected the pass must succeed and leave the name of the last journal,
      // which makes the final round a check of the normal result.
      EXPECT_TRUE(st.ok());
      data::ItemRecord named;
      ASSERT_TRUE(inventory::ReadItem(dying.session, 1, &named).ok());
      EXPECT_EQ(named.ItemDescription, names[2]);
    }
    dying.Crash();

    ASSERT_TRUE(data::OpenCompanyFiles(j.S()).ok());
    data::ItemRecord after;
    ASSERT_TRUE(inventory::ReadItem(j.S(), 1, &after).ok());
    // Any of the three names is acceptable, since the power may go before, between or after the
    // writes. A mixture of two names would not be found in the list.
    EXPECT_NE(std::find(names.begin(), names.end(), after.ItemDescription), names.end())
        << after.ItemDescription;
    // Putting the old name back lets one comparison of whole records show that price, units, year
    // and the other fields are untouched.
    after.ItemDescription = before.ItemDescription;
    EXPECT_EQ(after, before);
    if (!injected) break;
    // A limit on the rounds keeps the test from running forever should the pass never complete
    // without an injected failure.
    ASSERT_LT(n, 40);
  }
}

// A journal interrupted part way: 5,000 charges of $1.00 on Smith, so that the listing looks
// at the keyboard (every kRefreshEvery records) before it ends. The key typed after the
// printout question is the first one the scan sees: charges 1 to kRefreshEvery - 1 have been
// listed by then.
struct Interrupted {
  static constexpr int kCharges = 5000;
  // The keyboard is looked at when record number kRefreshEvery is reached and before it is listed,
  // so the last charge shown is one less.
  static constexpr int kSeen = static_cast<int>(kRefreshEvery) - 1;
  Interrupted() { j.Charges(kCharges); }
  // The two dates are typed here, so the keys passed in begin with the answer to the printout
  // question.
  TestSession::Ended Run(const std::string& keys) {
    return j.l.Run(R"("06-01-95" Enter "06-01-95" Enter )" + keys, JournalPass);
  }
  // The description of the n-th charge, as a line shows it.
  static std::string Charge(int n) { return "Consulting-check " + std::to_string(n) + " "; }
  // Charge() ends its text with a blank, so a search for one charge number does not match a longer
  // number that begins with the same digits.
  bool OnScreen(const std::string& text) const {
    for (int row = 1; row <= 25; ++row)
      if (j.l.t.Row(row).find(text) != std::string::npos) return true;
    return false;
  }
  bool Printed(const std::string& text) const {
    const std::vector<std::string> lines = j.l.Printed();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.find(text) != std::string::npos;
    });
  }
  JournalCompany j;
};

TEST(JournalInterrupted, SpacePausesTheListingWhereItIs) {
  for (const char* paper : {R"("N")", R"("Y" Enter "D")", R"("Y" Enter "S")"}) {
    SCOPED_TRACE(paper);
    Interrupted c;
    EXPECT_EQ(c.Run(std::string(paper) + " Space"), TestSession::Ended::kScriptEnded);
    EXPECT_EQ(c.j.l.t.RowTrimmed(1), At({{32, "RECEIVABLES JOURNAL"}}));
    // The newest charge stands on row 24, directly above the message. This holds for "S" as well:
    // summary mode shortens the paper, while the screen still lists the charges.
    EXPECT_NE(c.j.l.t.Row(24).find(Interrupted::Charge(Interrupted::kSeen)), std::string::npos)
        << c.j.l.t.Row(24);
    EXPECT_EQ(c.j.l.t.RowTrimmed(25), kJournalPausedMessage);
    EXPECT_FALSE(c.OnScreen("TOTAL RECEIVABLES"));
  }
}

TEST(JournalInterrupted, SpaceResumesTheListingToItsEnd) {
  for (const char* paper : {R"("N")", R"("Y" Enter "D")"}) {
    SCOPED_TRACE(paper);
    Interrupted c;
    EXPECT_EQ(c.Run(std::string(paper) + " Space Space"), TestSession::Ended::kScriptEnded);
    // After resuming, charge 5,000 is on row 22, a blank line follows and the total is on row 24.
    // A charge lost or repeated by the pause would change the 5,000.00.
    EXPECT_NE(c.j.l.t.Row(22).find(Interrupted::Charge(Interrupted::kCharges)), std::string::npos)
        << c.j.l.t.Row(22);
    const std::string total = At({{27, "TOTAL RECEIVABLES"}, {66, "     $5,000.00"}});
    EXPECT_EQ(c.j.l.t.RowTrimmed(24), total);
    // The first character of the script is its quotation mark, so the answer is at index 1. A
    // screen listing waits for a key after its total, whereas a printed one has already gone on to
    // the item summary question.
    EXPECT_EQ(c.j.l.t.RowTrimmed(25),
              paper[1] == 'N' ? "Press ANY KEY to continue..." : kItemSummaryPrompt);
  }
}

TEST(JournalInterrupted, EscPartWayEndsThePassAndThePrintedPage) {
  for (const char* keys :
       {R"("N" Esc)", R"("N" Space Esc)", R"("Y" Enter "D" Esc)", R"("Y" Enter "D" Space Esc)"}) {
    SCOPED_TRACE(keys);
    Interrupted c;
    EXPECT_EQ(c.Run(keys), TestSession::Ended::kReturned);
    EXPECT_EQ(c.j.l.t.State().StepCode, 0);
    EXPECT_FALSE(c.OnScreen("TOTAL RECEIVABLES"));
    // The remaining checks concern paper, and the "N" scripts print nothing.
    if (keys[1] == 'N') continue;
    // On paper the listing stops after the last line printed, its page ended to a whole form.
    EXPECT_TRUE(c.Printed(Interrupted::Charge(Interrupted::kSeen)));
    // Charge kSeen + 1 must be missing from the paper, since Esc is acted on before that record is
    // listed.
    EXPECT_FALSE(c.Printed(Interrupted::Charge(Interrupted::kSeen + 1)));
    EXPECT_FALSE(c.Printed("TOTAL"));
    EXPECT_EQ(c.j.l.Printed().size() % 66, 0u);
  }
}

}  // namespace
}  // namespace kestrel::reports
