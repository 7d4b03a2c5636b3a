// Menu 9.2, the expense and deposit summary: the entries of one ledger (checkbook) account that
// match the operator's criteria — a date range and up to ten values each for the payee or
// description, the expense account code, the reference account and the memo — with their
// total, on the screen, on paper (every line, or the total only) and in an export text file.
//
// The entry file is read in block scans from its first entry to its last, whatever an earlier
// report found: the criteria of one report say nothing about where the entries of the next one
// lie, and postings in between move entries. The keyboard is tested every kRefreshEvery
// records and at every full screen, not per record.
//
// The export file holds the entry lines as the screen shows them (CR LF line ends). It is
// written whole when the listing has ended, through a temporary name and a rename, so a
// stopped report, a full disk or a crash never leaves part of one under the operator's name.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/run_state.h"
#include "data/session.h"
#include "ledger/ledger_account.h"
#include "platform/status.h"
#include "ui/report_writer.h"

namespace kestrel::reports {

inline constexpr char kSummaryTitle[] = "EXPENSE / DEPOSIT SUMMARY REPORT";
inline constexpr int kMostSummaryValues = 10;
// Listing lines on one screen below the heading.
inline constexpr int kSummaryScreenLines = 22;

inline constexpr char kExpenseSummaryPaperPrompt[] = "PAPER PRINTOUT? [Y/N]";
inline constexpr char kExpenseSummaryModePrompt[] =
    "9  Print [D]etail lines or [T]otals only?  [D/T]";
inline constexpr char kSummaryExportPrompt[] =
    "8  Enter EXPORT FILE drive\\path\\name  (D:\\P\\N)  [C/R]=None";

// The value a typed reference account stands for: the part after its first "-" ("A12-47"
// gives "47"), or the whole answer when it has none; blanks taken off.
std::string ReferenceValueOf(std::string_view typed);

// The criteria an entry must meet besides its date and a non-zero amount. `memo` is the text
// of the entry's memo record (blank or empty when it has none).
bool MatchesSummaryCriteria(const data::ExpenseSummaryCriteria& c,
                            const ledger::LedgerEntryRecord& entry, std::string_view memo);

// The lines of a listed entry: the check number (when above zero) at column 1, the date at 9,
// the payee/description at 19, the expense code at 50, the reference at 54 and the absolute
// amount with "CR" after a negative one at 66; then "*" and the memo at column 18 when it
// is not blank.
std::vector<std::string> SummaryEntryLines(const data::Session& s,
                                           const ledger::LedgerEntryRecord& entry,
                                           std::string_view memo);

// The criteria lines of the headings: the account, the dates, and each of payee, expense code
// (with its chart description; EXPACC2 must be open), reference and memo that was given exactly
// one value.
std::vector<std::string> SummaryCriteriaLines(data::Session& s,
                                              const data::ExpenseSummaryCriteria& c);

// The column heads; `dateColumn` is 11 on the screen and 12 on paper.
std::string SummaryHeads(int dateColumn);

// The total lines: on the screen the absolute total with "CR" after a negative one, on paper
// the total with a minus after a negative one.
std::string SummaryScreenTotal(int64_t cents);
std::string SummaryPaperTotal(int64_t cents);

// One listed entry: its record, the entry, its memo text and its lines.
struct SummaryEntry {
  int64_t record = 0;
  ledger::LedgerEntryRecord entry;
  std::string memo;
  std::vector<std::string> lines;
};

// Goes over entries 2 .. last of the open account in block scans and calls `listed` for every
// entry with a non-zero amount, a date from `c.StartDate` to `c.EndDate` (both included) and
// the criteria met, in file order; `poll` every kRefreshEvery records. Either returning false
// stops the scan (*stopped is then true). `totalCents` receives the sum of the listed amounts.
platform::Status ScanExpenseSummary(data::Session& s, ledger::LedgerAccount& account,
                                    const data::ExpenseSummaryCriteria& c,
                                    const std::function<bool(const SummaryEntry&)>& listed,
                                    const std::function<bool()>& poll, int64_t* totalCents,
                                    bool* stopped);

// How the report goes to paper.
enum class SummaryPaper { kNone, kDetail, kTotals };

// The report with its criteria given: the listing on the screen (a screen at a time), on
// `paper` (started by the caller; may be null) and into `exportLines` (may be null), and the
// totals. False when the operator stopped it. The caller ends the paper (Finish) either way.
bool ListExpenseSummary(data::Session& s, ledger::LedgerAccount& account,
                        const data::ExpenseSummaryCriteria& c, ui::ReportWriter* paper,
                        SummaryPaper mode, std::vector<std::string>* exportLines);

// The page heading of the printed report.
ui::ReportWriter::Options SummaryPaperOptions(data::Session& s,
                                              const data::ExpenseSummaryCriteria& c);

// Menu function 9.2.
void ExpenseDepositSummary(data::Session& s);

}  // namespace kestrel::reports
