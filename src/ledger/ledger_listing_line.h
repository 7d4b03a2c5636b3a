// What the listing and editing functions of a ledger account share: the start of such a
// function (menu 1.5 and up) and the entry line, on the screen and on paper.
//
// The entry line: the check number at column 1 (not on an account marked "000000"), the date
// at 9 in the operator's format, the payee or description at 19, the income/expense code at 50,
// the reference at 55 and the amount at 67 ("$$#####,,.##  ", or the absolute value with "CR"
// for money in). The memo line under it: "*" at column 18 and the memo text.
#pragma once

#include <string>

#include "data/session.h"
#include "ledger/ledger_account.h"
#include "ledger/ledger_records.h"

namespace kestrel::ledger {

// Makes menu function 1.`item` the current one (its step prefix, the ledger colours), opens the
// company's files as the dispatcher left them and sets the step code back to the menu. False
// when the operator gave up waiting for a file another workstation holds.
bool StartLedgerFunction(data::Session& s, const char* item);

// The entry line as printed and shown (trailing blanks removed).
std::string LedgerEntryLineText(const data::Session& s, const LedgerAccount& account,
                                const LedgerEntryRecord& entry);
// The memo line, or "" when the memo text is blank.
std::string LedgerMemoLineText(const std::string& memo);
// The memo text of the entry's memo record ("" when it has none).
std::string LedgerEntryMemo(LedgerAccount& account, const LedgerEntryRecord& entry);

// A typed amount with more than two places after the point, which is no amount of money.
bool AmountHasMoreThanTwoDecimals(const std::string& text);

// Shows the entry on `row` and its memo line on the next row; that row is cleared when the
// entry has no memo. Returns the rows the entry takes in a listing: 2 with a memo, else 1.
int ShowLedgerEntryLine(data::Session& s, int row, const LedgerAccount& account,
                        const LedgerEntryRecord& entry, const std::string& memo);
// The same for the lines made already (LedgerEntryLineText, and LedgerMemoLineText or "" for an
// entry without a memo), for a listing that prints them as well and makes each line once.
int ShowLedgerLines(data::Session& s, int row, const std::string& line,
                    const std::string& memoLine);

}  // namespace kestrel::ledger
