/*
 * Turns the totals a JournalPassRun has gathered into three printed statements: cash flow, budget
 * and productivity. The two options builders give a ReportWriter its heading callback, and the
 * print functions then send it rows, returning false as soon as it refuses a line. Journal amounts
 * stay in whole cents until Dollars converts them for printing, while budgets come from the chart
 * records as doubles. Cash flow and budget only read the totals. Productivity changes them: it
 * settles the held receipts and zeroes the slots it ranks, so a second run on the same totals
 * would not list those employees again.
 */
#include "reports/journal_statements.h"

#include <algorithm>

#include "data/ledger_account_record.h"
#include "data/lookup_record.h"
#include "data/money.h"
#include "data/text.h"
#include "ledger/chart.h"
#include "ui/dates.h"
#include "ui/name_index.h"
#include "ui/picture.h"

namespace kestrel::reports {
namespace {

using ui::PrintRow;

constexpr char kStatementAmount[] = "$$########,,.##";
constexpr char kProductivityAmount[] = "$$######,,.##";
constexpr char kPercent[] = "####.##%";
// Must not exceed the 1000 elements of receiptsByIncome and disbursementsByExpense, because the
// loops below index both with it.
constexpr size_t kChartCodes = 1000;

double Dollars(int64_t cents) { return data::DollarsOf(cents); }

// An account that cannot be read yields a blank description, so its amount is still printed and
// the rows still add up to the total.
std::string ChartDescription(data::Session& s, int64_t code) {
  data::LedgerAccountRecord record;
  if (!ledger::ReadChartAccount(s, code, &record).ok()) return "";
  return data::TrimRight(record.LedDescription);
}

// A failed read counts as a budget of 0; the budget report then lists the account only if it has
// an actual amount.
double ChartBudget(data::Session& s, int64_t code) {
  data::LedgerAccountRecord record;
  if (!ledger::ReadChartAccount(s, code, &record).ok()) return 0;
  return record.LedBudget;
}

std::string OperatorDate(const data::Session& s, const std::string& internal) {
  return ui::ToOperatorFormat(s.state.profile, internal);
}

}  // namespace

void PrintStatementHeading(data::Session& s, ui::ReportWriter& w, const std::string& title,
                           int titleColumn, const JournalPassRun& run, const std::string& heads) {
  w.CompanyHeading();
  w.Blank();
  w.Line(PrintRow().At(titleColumn, title));
  w.Blank();
  PrintRangeLines(s, w, run.FromDate(), run.ToDate(), 69);
  w.Blank(3);
  if (heads.empty()) return;
  w.Line(heads);
  w.Blank();
}

std::string BudgetHeads() {
  return PrintRow()
      .At(5, "ACCOUNT")
      .At(45, "BUDGET")
      .At(59, "EXPENSE")
      .At(69, "% OF BUDGET")
      .Text();
}

ui::ReportWriter::Options ProductivityOptions(data::Session& s, const JournalPassRun& run) {
  ui::ReportWriter::Options options;
  // Holds references to the session and the run, so both must outlive any writer using these
  // options. Dates and page number are worked out each time the heading is printed.
  options.heading = [&s, &run](ui::ReportWriter& w) {
    w.CompanyHeading();
    w.Blank();
    w.Line(PrintRow().At(27, "EMPLOYEE PRODUCTIVITY REPORT"));
    w.Blank();
    w.Line(PrintRow().At(34, "FROM: " + OperatorDate(s, run.FromDate())));
    w.Line(PrintRow()
               .At(34, "TO:   " + OperatorDate(s, run.ToDate()))
               .At(70, "PAGE " + std::to_string(w.Page())));
    w.Blank();
    w.Line(PrintRow().At(6, "RANK").At(12, "EMPLOYEE").At(51, "PRODUCTION").At(66, "RECEIPTS"));
    w.Blank();
  };
  options.interruptedMessage = kJournalPausedMessage;
  return options;
}

ui::ReportWriter::Options StatementOptions(data::Session& s, const JournalPassRun& run,
                                           const std::string& title, int titleColumn,
                                           const std::string& heads) {
  ui::ReportWriter::Options options;
  // Title and heads are captured by value because the caller may pass temporaries, as the default
  // for `heads` does; the session and the run are references and must outlive the writer.
  options.heading = [&s, &run, title, titleColumn, heads](ui::ReportWriter& w) {
    PrintStatementHeading(s, w, title, titleColumn, run, heads);
  };
  options.interruptedMessage = kJournalPausedMessage;
  return options;
}

bool PrintCashFlow(data::Session& s, const JournalPassRun& run, ui::ReportWriter& w) {
  const JournalTotals& t = run.Totals();
  if (!w.Line(PrintRow().At(5, "RECEIPTS")) || !w.Blank()) return false;
  // Receipts start at code 0, where ReceiptIncomeAccount puts uncategorized income; that row has
  // fixed text and needs no chart record.
  for (size_t code = 0; code < kChartCodes; ++code) {
    const int64_t cents = t.receiptsByIncome[code];
    if (cents == 0) continue;
    PrintRow row;
    if (code == 0)
      row.At(15, "000 Uncategorized income");
    else
      row.Amount(15, "###", static_cast<double>(code))
          .At(19, ChartDescription(s, static_cast<int64_t>(code)));
    if (!w.Line(row.Amount(50, kStatementAmount, Dollars(cents)))) return false;
  }
  // The printed total is the stored totalReceipts, not a sum of the rows above, so the two agree
  // only while both are filled from the same receipts.
  if (!w.Blank() ||
      !w.Line(PrintRow()
                  .At(19, "TOTAL RECEIPTS")
                  .Amount(60, kStatementAmount, Dollars(t.totalReceipts))) ||
      !w.Blank())
    return false;

  if (!w.Line(PrintRow().At(5, "DISBURSEMENTS")) || !w.Blank()) return false;
  int64_t disbursed = 0;
  for (size_t code = 1; code < kChartCodes; ++code) {
    const int64_t cents = t.disbursementsByExpense[code];
    if (cents == 0) continue;
    // Added up from the rows being listed, so the total below matches them.
    disbursed += cents;
    if (!w.Line(PrintRow()
                    .Amount(15, "###", static_cast<double>(code))
                    .At(19, ChartDescription(s, static_cast<int64_t>(code)))
                    .Amount(50, kStatementAmount, Dollars(cents))))
      return false;
  }
  // The net is subtracted in cents before conversion: 125000 received less 30025 disbursed gives
  // 94975, printed as 949.75.
  return w.Blank() &&
         w.Line(PrintRow()
                    .At(19, "TOTAL DISBURSEMENTS")
                    .Amount(60, kStatementAmount, Dollars(disbursed))) &&
         w.Blank() &&
         w.Line(PrintRow()
                    .At(5, "NET CASH FLOW")
                    .Amount(60, kStatementAmount, Dollars(t.totalReceipts - disbursed)));
}

bool PrintBudgetReport(data::Session& s, const JournalPassRun& run, ui::ReportWriter& w) {
  const JournalTotals& t = run.Totals();
  auto percentOf = [](PrintRow& row, double actual, double budget) {
    // The column stays blank when either side is zero, which also avoids dividing by zero. An
    // actual of 150 against a budget of 200 gives 75%.
    if (actual != 0 && budget != 0) row.Amount(72, kPercent, actual / budget * 100);
  };
  double budgetTotal = 0;
  int64_t actualTotal = 0;
  // The chart may hold more accounts than the total arrays have elements, so the loop stops at 999
  // at the latest.
  const int64_t last = std::min<int64_t>(ledger::ChartSize(s), kChartCodes - 1);
  for (int64_t code = 1; code <= last; ++code) {
    const int64_t spent = t.disbursementsByExpense[static_cast<size_t>(code)];
    // Receipts are used only when the disbursements are exactly zero. An account with both shows
    // its disbursements alone.
    const int64_t actual = spent != 0 ? spent : t.receiptsByIncome[static_cast<size_t>(code)];
    const double budget = ChartBudget(s, code);
    if (budget == 0 && actual == 0) continue;
    budgetTotal += budget;
    actualTotal += actual;
    PrintRow row;
    row.Amount(1, "###", static_cast<double>(code))
        .At(5, ChartDescription(s, code))
        .Amount(36, kStatementAmount, budget)
        .Amount(51, kStatementAmount, Dollars(actual));
    percentOf(row, Dollars(actual), budget);
    if (!w.Line(row)) return false;
  }
  PrintRow totals;
  totals.At(5, "TOTALS")
      .Amount(36, kStatementAmount, budgetTotal)
      .Amount(51, kStatementAmount, Dollars(actualTotal));
  // The overall percentage comes from the two sums, not from averaging the rows: 50 of 100 and 300
  // of 300 give 350 / 400, or 87.5%.
  percentOf(totals, Dollars(actualTotal), budgetTotal);
  return w.Blank() && w.Line(totals) && w.Blank(2);
}

std::vector<RankedEmployee> RankEmployees(JournalTotals& t) {
  // Has to come first: it gives the held initials their places under the names gathered so far,
  // before place 50 is renamed, and brings their receipts into the slots.
  t.SettleReceipts();
  const size_t lastPlace = static_cast<size_t>(t.PlaceSlot(kInitialsPlaces));
  t.NameLastPlace(kUnnamed);
  // This is the first place that is named UNNAMED or still free, and place 50 only when no earlier
  // one qualifies. With 10 headers and three names taken, it is place 4, slot 14.
  const size_t unnamed = static_cast<size_t>(t.PlaceSlot(t.InitialsPlace(kUnnamed)));
  t.production[unnamed] += t.production[0];
  t.receipts[unnamed] += t.receipts[0];
  t.production[0] = t.receipts[0] = 0;

  std::vector<int64_t> slots;
  // Slots are collected in ascending order, which the stable sort keeps for equal production. A
  // slot with receipts but no production is left out.
  for (size_t slot = 1; slot <= lastPlace; ++slot)
    if (t.production[slot] > 0) slots.push_back(static_cast<int64_t>(slot));
  std::stable_sort(slots.begin(), slots.end(), [&](int64_t a, int64_t b) {
    return t.production[static_cast<size_t>(a)] > t.production[static_cast<size_t>(b)];
  });
  std::vector<RankedEmployee> ranked;
  for (int64_t slot : slots) {
    const auto i = static_cast<size_t>(slot);
    // The rank is the position in the list, so equal production still gets different ranks: 500,
    // 500 and 300 rank 1, 2 and 3.
    ranked.push_back({static_cast<int>(ranked.size()) + 1, slot, t.production[i], t.receipts[i]});
    t.production[i] = t.receipts[i] = 0;
  }
  return ranked;
}

std::string SlotName(data::Session& s, const JournalPassRun& run, int64_t slot) {
  const JournalTotals& t = run.Totals();
  // Place numbers start at 1 and the array at 0: with 10 headers, slot 14 is place 4, held in
  // initials[3].
  if (slot > t.headerCount) return t.initials[static_cast<size_t>(slot - t.headerCount - 1)];
  const auto& headers = run.Headers();
  if (slot < 1 || slot >= static_cast<int64_t>(headers.size())) return kUnnamed;
  const int64_t lookup = headers[static_cast<size_t>(slot)].lookupRecord;
  if (lookup < 1 || lookup > s.state.counts.LookupCount) return "";
  return data::TrimRight(ui::ReadLookup(s, lookup).LkpName);
}

bool PrintProductivity(data::Session& s, JournalPassRun& run, ui::ReportWriter& w) {
  int64_t production = 0;
  int64_t receipts = 0;
  // Ranking finishes before the first SlotName call, so the names are read from the table after
  // the renaming.
  for (const RankedEmployee& e : RankEmployees(run.Totals())) {
    production += e.production;
    receipts += e.receipts;
    if (!w.Line(PrintRow()
                    .At(6, std::to_string(e.rank) + ".")
                    .At(12, SlotName(s, run, e.slot))
                    .Amount(48, kProductivityAmount, Dollars(e.production))
                    .Amount(61, kProductivityAmount, Dollars(e.receipts))))
      return false;
  }
  return w.Blank() &&
         w.Line(PrintRow()
                    .At(23, "TOTALS")
                    .Amount(48, kProductivityAmount, Dollars(production))
                    .Amount(61, kProductivityAmount, Dollars(receipts))) &&
         w.NewPage();
}

}  // namespace kestrel::reports
