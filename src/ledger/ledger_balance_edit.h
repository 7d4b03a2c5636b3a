// Menu 1.7: the balance kept in a ledger account's record 1, shown and overwritten by the
// operator without looking at the entries (for an account whose balance was carried over from
// elsewhere, or put right after a correction of the books).
#pragma once

#include <cstdint>

#include "data/session.h"
#include "ledger/ledger_account.h"
#include "platform/status.h"

namespace kestrel::ledger {

inline constexpr char kBalanceEditTitle[] = "1.7 - DISPLAY/EDIT ACCOUNT BALANCE";

// Record 1's balance becomes `balanceCents`; the other fields of record 1 stay as they are.
// A balance too long for its ten characters is refused and nothing is written.
platform::Status WriteLedgerBalance(LedgerAccount& account, int64_t balanceCents);

// Menu 1.7: the ledger code, the balance in a frame, then "1  Enter CORRECT BALANCE. If no
// change press C/R.     $": an empty answer changes nothing; an amount with more than two
// decimal places is refused; otherwise the balance becomes its cents value.
void SetLedgerBalance(data::Session& s);

}  // namespace kestrel::ledger
