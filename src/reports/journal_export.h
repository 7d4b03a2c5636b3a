// The company's books as a plain-text accounting journal in the common format that hledger and
// ledger read, so that users can take their books to those tools and anyone can check every
// balance of this program with an independent one.
//
// One transaction per detail entry and per ledger entry, in date order (entries of one date in
// file order, the detail entries first), each with two postings; before them one transaction
// of the opening balances (the balances carried forward, and the part of each ledger account's
// balance that its entries do not explain), dated the day before the first entry:
//
//   1995-01-05 Received on account
//       assets:receivable:AD-1 John Adams    -100.00
//       income:101 Income from sales & operations    100.00
//
// Accounts:
//   assets:receivable:<ID>-<record> <name>    receivable accounts (look-up kind "1")
//   liabilities:payable:<ID>-<record> <name>  payable accounts ("2"): a positive balance is
//                                             owed, so it is negative here
//   expenses:payroll:<ID>-<record> <name>     employees ("5")
//   assets:bank:<CODE>                        ledger (checkbook) accounts; money out is negative
//   expenses:<code> <description>             chart codes 1-100
//   income:<code> <description>               chart codes 101 and up
//   equity:opening balances                   the other side of the opening balances
//   equity:unallocated                        the other side where the data set names none
// The other side of an entry is the chart account its income or expense code names (detail
// entries of items 1 and 2, ledger entries with a code), else equity:unallocated. Names are the
// index names in reading order; a character a journal account name cannot hold becomes a
// blank, and runs of blanks one blank. Dates follow the century rule of the dates (two-digit
// years above 79 are 19xx); an entry without a valid date takes the opening date. Text is
// converted from the files' code page 437 to UTF-8.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "data/session.h"
#include "platform/status.h"

namespace kestrel::reports {

inline constexpr char kOpeningAccount[] = "equity:opening balances";
inline constexpr char kUnallocatedAccount[] = "equity:unallocated";

// Where the journal text goes, a block at a time.
using JournalSink = std::function<platform::Status(std::string_view)>;

struct JournalExportResult {
  int64_t transactions = 0;  // entries written, the opening balances not counted
  int64_t accounts = 0;      // accounts named in the journal
};

// An account name part: characters a journal account name cannot hold (":" which separates
// its parts, ";" "(" ")" "[" "]" "@" "=" "*" "!" "|" "#" "\"", tabs and control characters)
// become blanks, runs of blanks one blank (two would end the name), no blank at either end.
std::string JournalNamePart(std::string_view text);
// YYYY-MM-DD of a YYYYMMDD key.
std::string JournalDate(int64_t dateKey);
// Cents as a decimal amount: -1234 -> "-12.34".
std::string JournalAmount(int64_t cents);

// Writes the journal of the open company files (OpenCompanyFiles and ComputeFileCounts done).
// Reads only; the ledger account files are opened and closed again.
platform::Status ExportJournal(data::Session& s, const JournalSink& sink,
                               JournalExportResult* result = nullptr);

}  // namespace kestrel::reports
