// The account display (menu 2.4, 3.4, 6.4): the header screen and, on request, the account's
// entries with a prior balance and the balance due (account_entries.h) — on the screen, or on
// paper through the account form (account_form.h).
#pragma once

#include "accounts/account_entries.h"
#include "data/session.h"

namespace kestrel::accounts {

// ShowAccount: menu x.4.
void ShowAccount(data::Session& s);

}  // namespace kestrel::accounts
