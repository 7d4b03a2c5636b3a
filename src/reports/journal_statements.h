// The printed statements at the end of the journals pass (menu 9.1), made from the totals the
// journals gathered: the cash flow statement, the budget report against the chart's budgets,
// and the employee productivity report with its ranking.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/session.h"
#include "reports/journal_listing.h"
#include "reports/journal_totals.h"
#include "ui/report_writer.h"

namespace kestrel::reports {

// The heading of the three statements: company heading, the title at `titleColumn`, the date
// range as the journals show it with "PAGE n" at column 69, three blank lines; then the column
// heads and a blank line when there are any.
void PrintStatementHeading(data::Session& s, ui::ReportWriter& w, const std::string& title,
                           int titleColumn, const JournalPassRun& run,
                           const std::string& heads = "");
// The column heads of the budget report.
std::string BudgetHeads();

// The cash flow statement: receipts by income account (account 0 as "000 Uncategorized
// income"), the total receipts, disbursements by expense account, their total and the net
// cash flow. False when the report was stopped.
bool PrintCashFlow(data::Session& s, const JournalPassRun& run, ui::ReportWriter& w);

// The budget report: every chart account from 1 with a budget or an actual amount (its
// disbursements, else its receipts), the percentage of the budget when both are not zero,
// and the totals.
bool PrintBudgetReport(data::Session& s, const JournalPassRun& run, ui::ReportWriter& w);

struct RankedEmployee {
  int rank = 0;
  int64_t slot = 0;
  int64_t production = 0;  // cents
  int64_t receipts = 0;    // cents
};

// The ranking of the productivity report. Place 50 of the initials table is named "UNNAMED"
// and slot 0's amounts go to the place so named; then the slots with production above zero in
// order of production, the lowest slot first on equal production. Changes `totals`.
std::vector<RankedEmployee> RankEmployees(JournalTotals& totals);

// The name of a slot: the look-up name of the employee's account, or the initials.
std::string SlotName(data::Session& s, const JournalPassRun& run, int64_t slot);

// The employee productivity report: the ranked employees and the totals of those listed.
bool PrintProductivity(data::Session& s, JournalPassRun& run, ui::ReportWriter& w);

// The options of the three statements' writers: their own heading and page length.
ui::ReportWriter::Options StatementOptions(data::Session& s, const JournalPassRun& run,
                                           const std::string& title, int titleColumn,
                                           const std::string& heads = "");
// The productivity report's own heading: the range always as FROM / TO, "PAGE n" at column
// 70, the column heads.
ui::ReportWriter::Options ProductivityOptions(data::Session& s, const JournalPassRun& run);

}  // namespace kestrel::reports
