/*
 * Tests the expense and deposit summary at two levels: the matching of one ledger entry against a
 * set of criteria, and the whole report driven by scripted keys. SummaryCompany posts a small set
 * of books, Criteria supplies the keys up to the export question, and Run plays them through
 * ExpenseDepositSummary. The results are then read from the printed lines, the screen rows and the
 * bytes of the export file. The expected entry lines are shared constants, because paper, screen
 * and export file must show an entry in the same columns. The last test repeats the report with
 * failing writes to see which export file survives.
 */
#include "reports/expense_summary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/ledger_account_record.h"
#include "ledger/chart.h"
#include "ledger/ledger_fixture.h"
#include "list_fixture.h"
#include "reports/journal_listing.h"
#include "support/crash_session.h"
#include "ui/printing.h"

namespace kestrel::reports {
namespace {

using list_test::At;
using testing::TestSession;
using Ended = TestSession::Ended;

// Amount and date are the same for every case, so only the payee, code, reference and the
// separately passed memo can decide a match.
ledger::LedgerEntryRecord Entry(const std::string& payee, const std::string& code,
                                const std::string& reference) {
  ledger::LedgerEntryRecord e;
  e.GlAmount = 10;
  e.GlDate = "05-01-95";
  e.GlPayee = payee;
  e.GlCode = code;
  e.GlReference = reference;
  return e;
}

TEST(ExpenseSummaryCriteria, EachCriterionAndTheirCombination) {
  struct Case {
    const char* what;
    data::ExpenseSummaryCriteria c;
    ledger::LedgerEntryRecord entry;
    std::string memo;
    bool matches;
  };
  using C = data::ExpenseSummaryCriteria;
  // Values within one list are alternatives, while the lists must all hold: "J. Smith" with code 6
  // passes the payee list but fails the code list {5}. A blank code is not zero, so {0} matches
  // "0" and not "". References compare the whole part after the dash, which is why 47 rejects
  // SMI-147.
  const std::vector<Case> cases = {
      {"no criteria", C{}, Entry("Anyone", "", ""), "", true},
      {"payee in another case", C{.Payees = {"SMITH"}}, Entry("J. Smith & Son", "", ""), "", true},
      {"payee not held", C{.Payees = {"SMITH"}}, Entry("Jones Bros", "", ""), "", false},
      {"one of several payees", C{.Payees = {"JONES", "SMITH"}}, Entry("J. Smith", "", ""), "",
       true},
      {"code equal", C{.ExpenseCodes = {5}}, Entry("X", "5", ""), "", true},
      {"code 5 never matches a blank code", C{.ExpenseCodes = {5}}, Entry("X", "", ""), "", false},
      {"nor does code 0", C{.ExpenseCodes = {0}}, Entry("X", "", ""), "", false},
      {"code 0 matches a zero code", C{.ExpenseCodes = {0}}, Entry("X", "0", ""), "", true},
      {"code 5 is not 15", C{.ExpenseCodes = {5}}, Entry("X", "15", ""), "", false},
      {"reference after the dash", C{.References = {"47"}}, Entry("X", "", "SMI-47"), "", true},
      {"right-aligned reference", C{.References = {"47"}}, Entry("X", "", "    ADA-47"), "", true},
      {"47 is not 147", C{.References = {"47"}}, Entry("X", "", "SMI-147"), "", false},
      {"a reference without a dash", C{.References = {"47"}}, Entry("X", "", "47"), "", false},
      {"memo held", C{.Memos = {"PAPER"}}, Entry("X", "", ""), "Paper order", true},
      {"memo wanted, none there", C{.Memos = {"PAPER"}}, Entry("X", "", ""), "", false},
      {"every criterion must hold", C{.Payees = {"SMITH"}, .ExpenseCodes = {5}},
       Entry("J. Smith", "6", ""), "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(MatchesSummaryCriteria(c.c, c.entry, c.memo), c.matches);
  }
  // The cut is at the first dash, so SMI-12-3 gives 12-3 and not 3. Text without a dash comes back
  // whole, which lets the operator type just 47, although an entry whose own reference has no dash
  // never matches.
  EXPECT_EQ(ReferenceValueOf("A12-47"), "47");
  EXPECT_EQ(ReferenceValueOf("47"), "47");
  EXPECT_EQ(ReferenceValueOf("SMI-12-3"), "12-3");
}

// Ledger account CHK (registered) with five entries in May 1995 and one in April; chart code
// 5 "Office supplies". Menu 9.2, today 06-15-95.
class SummaryCompany {
 public:
  // The amounts are chosen so that May adds up to a credit: 120.50 - 300 + 45.25 = -134.25. The
  // tests below depend on that sum and on the posting order, so a new entry here changes their
  // totals and rows.
  SummaryCompany() {
    S().state.MenuGroup = "9";
    S().state.MenuItem = "2";
    EXPECT_TRUE(ledger::OpenChart(S()).ok());
    data::LedgerAccountRecord chart;
    chart.LedDescription = "Office supplies";
    EXPECT_TRUE(ledger::WriteChartAccount(S(), 5, chart).ok());
    ledger::LedgerAccount a;
    c.Open("CHK", &a);
    EXPECT_TRUE(ledger::RegisterLedgerAccount(S(), a, "Checking").ok());
    Post(a, 120.50, "05-01-95", "101", "J. Smith & Son", "5", "SMI-47", "Paper order");
    Post(a, -300, "05-02-95", "", "Deposit", "", "ADA-12", "");
    Post(a, 45.25, "05-03-95", "102", "Office Depot", "5", "OFF-147", "");
    // In range and with code 5, yet no expected listing shows it: an entry with a zero amount is
    // left out of the report.
    Post(a, 0, "05-04-95", "", "Voided", "5", "", "");
    // Agrees with the first entry in payee, code and reference, so only the date range keeps its
    // 80.00 out of the filtered totals.
    Post(a, 80, "04-20-95", "100", "J. Smith & Son", "5", "SMI-47", "");
    ledger::CloseLedgerAccount(a);
  }

  // An entry counts as a check exactly when it has a check number; the deposit, the voided entry
  // and the fees pass an empty one.
  void Post(ledger::LedgerAccount& a, double amount, const std::string& date,
            const std::string& check, const std::string& payee, const std::string& code,
            const std::string& reference, const std::string& memo) {
    ledger::LedgerEntry e;
    e.amount = amount;
    e.date = date;
    e.checkNumber = check;
    e.payee = payee;
    e.code = code;
    e.reference = reference;
    e.memo = memo;
    e.isCheck = !check.empty();
    EXPECT_TRUE(ledger::WriteLedgerEntry(a, e).ok());
  }

  data::Session& S() { return c.t.Session(); }
  TestSession& t() { return c.t; }

  // The keys are queued before the report starts. With no session given the report works on the
  // company's own one; the crash test passes another. The result tells whether the report returned
  // by itself or was still waiting for a key when the script ran out.
  Ended Run(const std::string& keys, data::Session* session = nullptr) {
    t().Keys(keys);
    return t().Run([&](data::Session& s) { ExpenseDepositSummary(session ? *session : s); });
  }

  // The first printed line can begin with a printer control character; it is removed so that the
  // tests compare plain text.
  std::vector<std::string> Printed() const {
    std::vector<std::string> lines = c.t.Printed();
    if (!lines.empty() && !lines[0].empty() && lines[0][0] == ui::kCancelCondensed)
      lines[0].erase(0, 1);
    return lines;
  }

  // The bytes are taken as they are, with no line end conversion, so the CR LF pairs stay visible
  // to the comparison.
  std::string FileText(const std::string& name) const {
    std::vector<uint8_t> bytes = c.t.FileBytes(name);
    return std::string(bytes.begin(), bytes.end());
  }

  ledger::testing::LedgerCompany c;
};

// The criteria up to the export question: account, May 1995, the given list answers.
std::string Criteria(const std::string& lists = "Enter Enter Enter Enter") {
  // The four lists are asked in the order payee, expense code, reference, memo, and a bare Enter
  // ends each. A list with one value therefore takes two Enters: "smith" Enter Enter, then one
  // Enter for each of the other three. The closing blank separates these keys from those the
  // caller appends.
  return R"("CHK" Enter "05-01-95" Enter "05-31-95" Enter )" + lists + " ";
}

// The screen has DATE in column 11 while the paper has it in column 12, so the two headings can't
// share one constant.
const std::string kScreenHeads = At({{1, " CHECK"},
                                     {11, "DATE"},
                                     {19, "PAYEE/DESCRIPTION/*MEMO"},
                                     {50, "ACC  REFERENCE"},
                                     {72, "AMOUNT"}});
const std::string kSmithLine = At({{1, "101"},
                                   {9, "05-01-95"},
                                   {19, "J. Smith & Son"},
                                   {52, "5"},
                                   {54, "SMI-47"},
                                   {66, "     $120.50"}});
const std::string kSmithMemo = At({{18, "*Paper order"}});
// The deposit is stored as -300 and shown without its sign, marked CR.
const std::string kDepositLine =
    At({{9, "05-02-95"}, {19, "Deposit"}, {54, "ADA-12"}, {66, "     $300.00CR"}});
const std::string kDepotLine = At({{1, "102"},
                                   {9, "05-03-95"},
                                   {19, "Office Depot"},
                                   {52, "5"},
                                   {54, "OFF-147"},
                                   {66, "      $45.25"}});

TEST(ExpenseSummaryReport, EveryEntryOnPaperAndInTheExportFileWithANegativeTotal) {
  SummaryCompany co;
  // After the export name, "y" asks for paper and "d" for the entry lines as well as the total;
  // the other tests use "n" for no paper and "t" for totals only.
  EXPECT_EQ(co.Run(Criteria() + R"("SUMMARY" Enter "y" "d" Enter)"), Ended::kReturned);

  // The export file: the entry lines only, CR LF after each.
  EXPECT_EQ(co.FileText("SUMMARY"), kSmithLine + "\r\n" + kSmithMemo + "\r\n" + kDepositLine +
                                        "\r\n" + kDepotLine + "\r\n");

  const std::string heads = At({{1, " CHECK"},
                                {12, "DATE"},
                                {19, "PAYEE/DESCRIPTION/*MEMO"},
                                {50, "ACC  REFERENCE"},
                                {72, "AMOUNT"}});
  // The company heading: the name and four empty address lines.
  std::vector<std::string> want{At({{35, "ACME HARDWARE"}}), "", "", "", ""};
  // Only the four May entries with an amount are listed, and the memo takes a line of its own
  // under its entry. On paper the negative total has a trailing minus, 134.25-, where the entry
  // line of the deposit has CR.
  for (const std::string& line : std::vector<std::string>{
           "",
           At({{25, "EXPENSE / DEPOSIT SUMMARY REPORT"}, {70, "PAGE 1"}}),
           "",
           At({{36, "06-15-1995"}}),
           "",
           At({{30, "ACCOUNT:"}, {44, "CHK"}}),
           At({{30, "FROM:"}, {44, "05-01-95"}}),
           At({{30, "TO:"}, {44, "05-31-95"}}),
           "",
           heads,
           "",
           kSmithLine,
           kSmithMemo,
           kDepositLine,
           kDepotLine,
           "",
           At({{1, "TOTAL"}, {34, "       $134.25-"}}),
       })
    want.push_back(line);
  std::vector<std::string> printed = co.Printed();
  // Must stop the test when too few lines were printed, since the next line builds a range of
  // want.size() lines from the start.
  ASSERT_GE(printed.size(), want.size());
  EXPECT_EQ(std::vector<std::string>(printed.begin(), printed.begin() + want.size()), want);
  EXPECT_EQ(printed.size(), 66u) << "the page is ended";

  // The screen: its own heads, the total as an absolute amount with CR.
  EXPECT_EQ(co.t().RowTrimmed(1), At({{25, "EXPENSE / DEPOSIT SUMMARY REPORT"}}));
  // Eight heading rows come before the listing, so the entries and the memo fill rows 9 to 12 and
  // the total stands in row 14 after a blank one.
  EXPECT_EQ(co.t().RowTrimmed(7), kScreenHeads);
  EXPECT_EQ(co.t().RowTrimmed(9), kSmithLine);
  EXPECT_EQ(co.t().RowTrimmed(12), kDepotLine);
  EXPECT_EQ(co.t().RowTrimmed(14), At({{19, "TOTAL"}, {64, "       $134.25CR"}}));
}

TEST(ExpenseSummaryReport, FiltersShowInTheHeadingAndTotalsOnlyPrintsNoLines) {
  struct Case {
    const char* what;
    std::string lists;
    std::vector<std::string> criteria;  // the heading lines after TO:
    std::vector<std::string> lines;
    std::string total;
  };
  // Each total follows from the lines listed: code 5 takes 120.50 + 45.25 = 165.75. A typed value
  // appears in the heading as it is compared, so smith becomes SMITH and A12-47 becomes 47. With
  // two memo values the heading gets no memo line, though both are still searched for.
  const std::vector<Case> cases = {
      {"payee",
       R"("smith" Enter Enter Enter Enter Enter)",
       {At({{30, "PAYEE/DESCR:"}, {44, "SMITH"}})},
       {kSmithLine, kSmithMemo},
       "       $120.50"},
      {"expense code with its description",
       R"(Enter "5" Enter Enter Enter Enter)",
       {At({{24, "ACCOUNT CODE: 5 - Office supplies"}})},
       {kSmithLine, kSmithMemo, kDepotLine},
       "       $165.75"},
      {"reference typed as an account number",
       R"(Enter Enter "A12-47" Enter Enter Enter)",
       {At({{30, "REFERENCE:"}, {44, "47"}})},
       {kSmithLine, kSmithMemo},
       "       $120.50"},
      {"two memo values name none in the heading",
       R"(Enter Enter Enter "order" Enter "x" Enter Enter)",
       {},
       {kSmithLine, kSmithMemo},
       "       $120.50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SummaryCompany co;
    // The Enter after the lists leaves the export name empty, so these runs go straight on to the
    // print questions.
    EXPECT_EQ(co.Run(Criteria(c.lists) + R"(Enter "y" "t" Enter)"), Ended::kReturned);
    std::vector<std::string> printed = co.Printed();
    ASSERT_GT(printed.size(), 20u);
    std::vector<std::string> want = c.criteria;
    want.insert(want.end(), {"",
                             At({{1, " CHECK"},
                                 {12, "DATE"},
                                 {19, "PAYEE/DESCRIPTION/*MEMO"},
                                 {50, "ACC  REFERENCE"},
                                 {72, "AMOUNT"}}),
                             "", "", At({{1, "TOTAL"}, {34, c.total}})});
    // Thirteen lines come before the criteria: five of company heading and eight from the blank
    // line down to TO:. A criteria line also pushes the screen listing down one row, which is why
    // the loop below adds the number of criteria to row 9.
    EXPECT_EQ(std::vector<std::string>(printed.begin() + 13, printed.begin() + 13 + want.size()),
              want);
    // The screen lists the entries all the same.
    for (size_t i = 0; i < c.lines.size(); ++i)
      EXPECT_EQ(co.t().RowTrimmed(static_cast<int>(9 + c.criteria.size() + i)), c.lines[i]);
  }
}

TEST(ExpenseSummaryReport, ExportNamesThatAreRefusedOrCannotBeCreatedAreAskedAgain) {
  const std::string names = R"("SUM.TXT" Enter "C:\NOPE\SUM" Enter)";
  {
    // A name with an extension beeps; a folder that does not exist is reported.
    SummaryCompany co;
    // The script runs out while the report is still at the export question, so neither name was
    // accepted.
    EXPECT_EQ(co.Run(Criteria() + names), Ended::kScriptEnded);
    EXPECT_EQ(co.t().Beeps(), 2);
    EXPECT_EQ(co.t().RowTrimmed(25).rfind("NOT CREATED: ", 0), 0u) << co.t().RowTrimmed(25);
  }
  SummaryCompany co;
  EXPECT_EQ(co.Run(Criteria() + names + " Enter"), Ended::kScriptEnded);
  // The extra Enter dismisses the error message and the question returns. The first three
  // characters of the prompt constant give way to the menu number, whose 9 and 2 are the group and
  // item SummaryCompany sets.
  EXPECT_EQ(co.t().RowTrimmed(25), "9.2.8  " + std::string(kSummaryExportPrompt).substr(3));
  // A refused name must leave nothing behind, neither the missing folder nor a file under the name
  // with the extension.
  EXPECT_FALSE(std::filesystem::exists(co.t().HostPath("C/NOPE")));
  EXPECT_FALSE(std::filesystem::exists(co.t().HostPath("SUM.TXT")));
}

// 25 more entries than fit one screen: the report waits after 22 lines.
void AddFees(SummaryCompany& co) {
  // The fees make 29 listing lines with the four already there, and move the total from -134.25 to
  // -109.25.
  ledger::LedgerAccount a;
  co.c.Open("CHK", &a);
  for (int i = 0; i < 25; ++i) co.Post(a, 1, "05-10-95", "", "Fee", "", "", "");
  ledger::CloseLedgerAccount(a);
}

TEST(ExpenseSummaryReport, AReportStoppedAtAFullScreenWritesNoExportFile) {
  const std::string fee = At({{9, "05-10-95"}, {19, "Fee"}, {66, "       $1.00"}});
  {
    SummaryCompany co;
    AddFees(co);
    EXPECT_EQ(co.Run(Criteria() + R"("SUMMARY" Enter "n")"), Ended::kScriptEnded);
    EXPECT_EQ(co.t().RowTrimmed(25), ui::kNextScreenOrMenuMessage);
    // 22 listing lines: the last 24 lines of heading and listing are on the screen.
    EXPECT_EQ(co.t().RowTrimmed(24), fee);
    // Eight heading rows and 22 listing lines make 30, of which the last 24 remain above the
    // message row. Row 1 therefore holds what was row 7, the column heads.
    EXPECT_EQ(co.t().RowTrimmed(1), kScreenHeads) << "the heading scrolled up";
  }
  {
    SummaryCompany co;
    AddFees(co);
    EXPECT_EQ(co.Run(Criteria() + R"("SUMMARY" Enter "n" Space)"), Ended::kScriptEnded);
    // The second screen repeats the heading and shows the seven lines left over, 29 - 22, in rows
    // 9 to 15; the total follows in row 17.
    EXPECT_EQ(co.t().RowTrimmed(1), At({{25, "EXPENSE / DEPOSIT SUMMARY REPORT"}}));
    EXPECT_EQ(co.t().RowTrimmed(9), fee);
    EXPECT_EQ(co.t().RowTrimmed(15), fee);
    EXPECT_EQ(co.t().RowTrimmed(17), At({{19, "TOTAL"}, {64, "       $109.25CR"}}));
  }
  // Leaving with Esc at the pause must neither create the export file nor touch one that was there
  // before.
  for (bool existed : {false, true}) {
    SCOPED_TRACE(existed ? "an existing file" : "a new name");
    SummaryCompany co;
    AddFees(co);
    if (existed) co.t().WriteFileBytes("SUMMARY", {'o', 'l', 'd'});
    EXPECT_EQ(co.Run(Criteria() + R"("SUMMARY" Enter "n" Esc)"), Ended::kReturned);
    EXPECT_EQ(co.t().Printed().size(), 0u);
    if (existed)
      EXPECT_EQ(co.FileText("SUMMARY"), "old");
    else
      EXPECT_FALSE(std::filesystem::exists(co.t().HostPath("SUMMARY")));
  }
}

// A failure at any write, then a power loss: the export file is the old one or the whole new
// one, and the operator is told when it is not the new one.
TEST(ExpenseSummaryReport, AFailedExportWriteKeepsTheOldFileAndSaysSo) {
  // An undisturbed run supplies the complete file that every later result is measured against.
  SummaryCompany reference;
  ASSERT_EQ(reference.Run(Criteria() + R"("SUMMARY" Enter "n")"), Ended::kScriptEnded);
  const std::string whole = reference.FileText("SUMMARY");
  ASSERT_FALSE(whole.empty());
  int keptOld = 0;
  // Each round starts with a fresh company and lets the failures begin one call later, until a
  // round finishes without reaching a failure.
  for (int n = 1;; ++n) {
    SCOPED_TRACE("failing from call " + std::to_string(n));
    SummaryCompany co;
    co.t().WriteFileBytes("SUMMARY", {'o', 'l', 'd'});
    // The company's own session lets go of its files before the second session works on the same
    // ones.
    co.S().CloseAll();
    testing::CrashSession dying(co.t());
    dying.FailFrom(n);
    EXPECT_EQ(co.Run(Criteria() + R"("SUMMARY" Enter "n")", &dying.session), Ended::kScriptEnded);
    const bool injected = dying.Injected();
    // The prompt is read before the crash and the file after it, so what the operator was told is
    // compared with what really survived.
    const std::string prompt = co.t().RowTrimmed(25);
    dying.Crash();
    const std::string text = co.FileText("SUMMARY");
    // A complete new file must come with the normal prompt, even if a failure was injected. Any
    // other content has to be the old text together with the NOT WRITTEN message; a partly written
    // file fails the first check.
    if (text == whole) {
      EXPECT_EQ(prompt, "Press ANY KEY to continue...");
    } else {
      ++keptOld;
      EXPECT_EQ(text, "old");
      EXPECT_EQ(prompt.rfind("NOT WRITTEN: ", 0), 0u) << prompt;
    }
    if (!injected) {
      EXPECT_EQ(text, whole);
      break;
    }
    // Stops the test if the failures never run out, since the loop has no other limit.
    ASSERT_LT(n, 20);
  }
  // Without this the test would also pass if no injected failure ever reached the export.
  EXPECT_GT(keptOld, 0);
}

}  // namespace
}  // namespace kestrel::reports
