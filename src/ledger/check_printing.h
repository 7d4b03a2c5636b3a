// Printing the checks of a ledger account on its check layout: finding the starting check,
// composing each check from its entry, its memo and its payee's address, and recording the last
// check printed. The dialogue of 1.9 calls these.
#pragma once

#include <cstdint>
#include <functional>

#include "data/session.h"
#include "ledger/check_layout.h"
#include "ledger/ledger_account.h"
#include "platform/status.h"

namespace kestrel::ledger {

// The entry record of check `number`, searched from the last entry back; 0 when a lower check
// number (or the first entry) comes first. Entries without a check number are passed over.
platform::Status FindCheckEntry(LedgerAccount& account, int64_t number, int64_t* record);

// The check that entry `entry` prints: payee, date in the operator's format, amount, memo and
// the payee account's address.
platform::Status CheckDataOf(data::Session& s, LedgerAccount& account,
                             const LedgerEntryRecord& entry, CheckData* check);

// Prints the checks from entry record `from` on, each entry with a check number up to
// `lastNumber` (the first above it ends the run), one form of the layout's lines each; `stop`
// is asked after every check. A check counts as printed once all its lines reached the
// printer. The number of the last check printed is written into record 1 (made durable)
// whatever ended the run; `*lastPrinted` is 0 when none was printed. The returned status is
// that of the files; how the job reached the printer is `*printed`.
platform::Status PrintCheckRange(data::Session& s, LedgerAccount& account,
                                 const CheckLayout& layout, int64_t from, int64_t lastNumber,
                                 const std::function<bool()>& stop, int64_t* lastPrinted,
                                 platform::Status* printed);

}  // namespace kestrel::ledger
