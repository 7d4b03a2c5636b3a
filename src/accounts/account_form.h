// The printed account form: the printout of the account display (x.4, P) and the bill or
// statement of one account (menu 2.5 for a receivable, 3.5 for a payable).
//
//   every page   company heading, a blank line
//   page 1       display: kind and account number, today, the next date; name and address at
//                column 11 beside the regular payment, interval, payments remaining,
//                description, expense code, price level and telephone; the balance block and
//                the remarks
//                bill: "In account with:", the account number (unless the profile's line 64
//                says "N"), today; name and address (column 13 for window envelopes)
//   later pages  "Page n" at column 60
//   every page   three blank lines, the column heads, a blank line
//   then         the prior balance, the entries, the balance due; on a bill the request to
//                write the account number on the check and the bill message (profile line 13)
//
// A bill prints the entries not billed yet, after the billed balance as its prior balance, and
// marks every entry it printed as billed today, so a second bill the same day shows only what
// was posted since.
#pragma once

#include "accounts/account_file.h"
#include "accounts/account_kind.h"
#include "data/session.h"

namespace kestrel::accounts {

enum class FormMode { kDisplay, kBill };

// PrintAccountForm: asks for the printer (once per run; Esc or F10 return without printing)
// and prints the form of the account. Returns true when the form was printed to its end.
bool PrintAccountForm(data::Session& s, Account& account, AccountKind kind, FormMode mode);

// Menu 2.5 and 3.5: the printer question, the account prompt, the header screen and the bill
// or statement; then the menu returns.
void PrintBillStep(data::Session& s);

}  // namespace kestrel::accounts
