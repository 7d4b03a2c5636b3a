// Menu 9.1 "Journals, cash flow, budget & employee productivity": one guided pass over a date
// range — the RECEIVABLES, CASH RECEIVED, PAYABLES and CASH PAID journals with their
// summaries, the disbursement journal of one or more ledger accounts, the cash flow statement,
// the budget report and the employee productivity report, the later ones built from the totals
// the earlier ones gathered (journal_listing.h, journal_statements.h).
#pragma once

#include <string>
#include <vector>

#include "data/session.h"
#include "platform/status.h"
#include "reports/journal_listing.h"

namespace kestrel::reports {

inline constexpr char kJournalPaperPrompt[] = "Paper printout for JOURNALS?  [Y/N]";
inline constexpr char kDetailOrSummaryPrompt[] =
    "Select transaction [D]etail lines or [S]ummary lines only report  [D/S]";
inline constexpr char kItemSummaryPrompt[] = "9.1.3  Print SUMMARY by item description?  [Y/N]";
inline constexpr char kAccountSummaryPrompt[] = "9.1.4  Print SUMMARY by account name?  [Y/N]";
inline constexpr char kSummaryPaperPrompt[] = "Paper printout for SUMMARY?  [Y/N]";
inline constexpr char kFirstLedgerPrompt[] =
    "5  Enter LEDGER ACCOUNT CODE for disbursement journal  F6=LB";
inline constexpr char kNextLedgerPrompt[] =
    "6  Enter next LEDGER ACCOUNT CODE for journal. C/R=NONE F6=LB";
inline constexpr char kJournalCodeRefused[] =
    "0 INVALID ACCOUNT CODE OR PUNCTUATION. RE-DO. Press C/R";
inline constexpr char kCashFlowPrompt[] = "9.1.7  Print CASH FLOW STATEMENT?  [Y/N]";
inline constexpr char kBudgetPrompt[] = "9.1.8  Print BUDGET REPORT?  [Y/N]";
inline constexpr char kProductivityPrompt[] = "9.1.9  Print EMPLOYEE PRODUCTIVITY REPORT?  [Y/N]";

// Menu function 9.1; back to the main menu.
void JournalPass(data::Session& s);

// The whole pass without questions, as the operator who answers Y to every report would run
// it: the four journals on the screen and on paper in `mode`, the disbursement journal of
// `ledgerCodes`, the cash flow statement, the budget and the productivity report. The printer
// must be ready. For the benchmarks and the tests of the pass as a whole.
platform::Status PrintJournalPass(data::Session& s, const std::string& fromDate,
                                  const std::string& toDate, PaperMode mode,
                                  const std::vector<std::string>& ledgerCodes);

}  // namespace kestrel::reports
