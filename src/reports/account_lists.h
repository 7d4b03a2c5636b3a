// Customer and vendor lists (menu 9.6 "Client/Customer list/labels/envelope", 9.7 "Vendor/
// Receivable list/labels/envelope"): the accounts of one kind, in name-index order and within a
// range of account (header record) numbers, printed either as a list with their addresses,
// remarks and telephone, or as mailing labels — on label forms or envelopes, or into an export
// text file for other programs (reports/labels.h).
//
// The walk over the index is an operation of its own (WalkListedAccounts), so the list, the
// labels and the export file take exactly the same accounts; the dialogue asks the options and
// hands each account to the output chosen.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "accounts/account_file.h"
#include "accounts/account_kind.h"
#include "data/session.h"
#include "platform/status.h"
#include "ui/report_writer.h"

namespace kestrel::reports {

inline constexpr const char* kListFormatPrompt =
    "7.6.0  Select [L]ist or [M]ailing label/envelope  format?  [L/M]";
inline constexpr const char* kStartAccountPrompt =
    "1  Enter starting ACCOUNT NUMBER (XXXXX)  F6=LB  C/R=";
inline constexpr const char* kEndAccountPrompt =
    "2  Enter ending ACCOUNT NUMBER (XXXXX)  F6=LB  C/R=";
inline constexpr const char* kExportFilePrompt =
    "3  Enter EXPORT FILE drive\\path\\name  (D:\\P\\N)  [C/R]=None";
inline constexpr const char* kListStatus =
    "Printing CUSTOMER / VENDOR LIST...Press SPACE BAR to interrupt, Esc for menu.";
inline constexpr const char* kListInterrupted =
    " Printing labels interrupted.  Press SPACE BAR to continue.";

// Where a list entry's text starts after the account number.
inline constexpr int kListNameColumn = 15;
// The name and the three address lines together this long or longer: the second address
// line starts a line of its own.
inline constexpr int kListLineBreakLength = 60;
// Lines of the page heading (company heading included).
inline constexpr int kListHeadingLines = 13;

// The accounts a list takes: look-up kind and the range of header record numbers.
struct ListRange {
  accounts::AccountKind kind = accounts::AccountKind::kReceivable;
  int64_t start = 1;
  int64_t end = 0;
};

// Calls visit(account) for each account of the range in name-index order, until it returns
// false. The index is read from record 2 up to the end sentinel (free slots skipped); an entry
// is taken when its kind matches and its header record number lies in the range. When start
// and end are the same account the walk starts at that account's own index record (from
// record 2 when the header does not point to an index record that names it) and ends after it.
// The account handed over carries the walked index record as its look-up record. Index
// entries naming a header the file does not hold are passed over. Returns the first read
// error.
platform::Status WalkListedAccounts(data::Session& s, const ListRange& range,
                                    const std::function<bool(const accounts::Account&)>& visit);

// The lines of one list entry (without the blank line that follows it): the account number at
// column 1 and the index name with the address at column 15, broken before the second address
// line when name and address lines come to 60 characters or more; then, for an account with
// remarks or a telephone, the remarks, three blanks and "Phone: " with the telephone.
std::vector<std::string> ListEntryLines(const accounts::Account& account);

// "AAA-EEE-NNNN", or "EEE-NNNN" without an area code; empty without a number.
std::string ListedTelephone(const std::string& storedTelephone);

// The list's page heading: company heading, title, date, column heads with the page number.
void PrintListHeading(data::Session& s, accounts::AccountKind kind, ui::ReportWriter& w);

// The answers of the options questions.
struct ListOptions {
  bool EscPressed = false;
  bool labels = false;
  ListRange range;
  std::string exportFile;  // labels only; empty: the labels are printed
};

// Menu functions 9.6 (customers) and 9.7 (vendors): the options, then the list, the printed
// labels or the export file; back to the main menu.
void AccountListOrLabels(data::Session& s, accounts::AccountKind kind);
void CustomerListOrLabels(data::Session& s);
void VendorListOrLabels(data::Session& s);

}  // namespace kestrel::reports
