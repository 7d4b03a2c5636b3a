// Menu 1.6, the correction of ledger entries: the operator browses the entries of one ledger
// account (from the last, or from a check found by its number) and corrects any field of one;
// "0" empties a field, so an entry is emptied by answering "0" to its fields. The entry is
// written back after every field (RewriteLedgerEntry), in place, with the balance moved by the
// change of its amount.
#pragma once

#include "data/session.h"

namespace kestrel::ledger {

inline constexpr char kEditTitle[] = "1.6 - EDITING TRANSACTIONS:";
inline constexpr char kNoRecordsMessage[] = "No records on file for account.  Press C/R.";

void EditLedger(data::Session& s);

}  // namespace kestrel::ledger
