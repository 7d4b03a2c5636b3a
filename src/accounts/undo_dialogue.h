// "Undo last transactn" (menu 2.7, 3.7): the account prompt, the account's last entry shown
// with its entry line, "UNDO the above transaction?", then UndoLastEntry (undo_entry.h).
#pragma once

#include "data/session.h"

namespace kestrel::accounts {

// The function of the current menu choice; the menu returns afterwards.
void UndoLastTransaction(data::Session& s);

}  // namespace kestrel::accounts
