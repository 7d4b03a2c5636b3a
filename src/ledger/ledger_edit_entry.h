// Corrections of ledger entries as operations on the open account, without a screen: finding a
// check by its number and writing an edited entry back in place with its memo, keeping the
// balance of record 1 right.
//
// An entry is corrected where it lies: its record number, and so the order of the entries,
// never changes, also when its date does. Record 1's balance moves by the cents value of the
// old amount less that of the new one, so that it stays the balance of all entries.
#pragma once

#include <cstdint>
#include <string>

#include "data/session.h"
#include "ledger/ledger_account.h"
#include "ledger/ledger_records.h"
#include "platform/status.h"

namespace kestrel::ledger {

// The last entry record (from the end backwards) whose check number is `checkNumber` (above 0);
// 0 when no entry holds it. Every entry is looked at: checks keep the order they were written
// in, which need not be the order of their numbers, and deposits lie between them.
platform::Status FindLedgerCheck(LedgerAccount& account, int64_t checkNumber, int64_t* record);

// The balance record 1 holds after entry `record` becomes `entry`: the balance plus the cents
// value of the amount on file less the cents value of the new amount.
platform::Status BalanceAfterEdit(LedgerAccount& account, int64_t record,
                                  const LedgerEntryRecord& entry, int64_t* balanceCents);

// True when the amount and the balance it leaves fit their ten-character fields; a rewrite
// that does not is refused before anything is written.
bool FitsLedgerEdit(LedgerAccount& account, int64_t record, const LedgerEntryRecord& entry);

// Writes the edited entry back at `record` (2 .. next free - 1): the balance of record 1 is
// moved by the change of amount; `memo` goes to the entry's memo record, and an entry without
// one that now has a memo text gets a new record (memo count + 1); an entry whose memo record
// is 0 keeps no memo. Then the account is opened again and `entry` and `memo` are read back.
platform::Status RewriteLedgerEntry(data::Session& s, LedgerAccount& account, int64_t record,
                                    LedgerEntryRecord* entry, std::string* memo);

}  // namespace kestrel::ledger
