// PostAccountEntry: posting one transaction to a receivable, payable or employee account
// (menu 2.1, 2.2, 3.1, 3.2, 6.1, 6.2) — the account, the date, the description (an item of the
// pricelist or free text), the check or invoice number, the amount (a price level, time
// billing, discount or markup), the employee credited, the income or expense code, the
// confirmation; then WriteEntry and, for the cash items, the posting of the same amount to a
// ledger account. Nothing is written before the confirmation except the changes to the
// pricelist that the description and price questions make (new item records, a name for a
// blank item, a level price).
#pragma once

#include "data/session.h"

namespace kestrel::accounts {

// The step code through which the account dialogue (F9 at the account prompt) comes back to
// the posting, which then goes on with the account added (or asks for one again).
inline constexpr int kResumePostingStep = 2101;

// Menu 2.1 ... 6.2: the posting of the current menu choice (it opens the company's files
// itself); the menu returns afterwards.
void PostAccountEntry(data::Session& s);

// The re-entry step after F9: the posting again, with the account the dialogue handed back.
void ResumePostingStep(data::Session& s);

}  // namespace kestrel::accounts
