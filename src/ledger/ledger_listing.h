// Menu 1.5, the listing of a ledger account: the entries of a date range on the screen and, on
// request, on paper, with the total of the listed amounts and the account's balance.
#pragma once

#include <cstdint>

#include "data/session.h"
#include "ledger/ledger_records.h"

namespace kestrel::ledger {

inline constexpr char kListingTitle[] = "1.5 - LISTING TRANSACTIONS";

// True when the listing of the dates fromKey..toKey (YYYYMMDD, both included) shows the entry:
// its date lies in the range and it has an amount or a check number (a voided check is still
// listed). An entry without a date lies in no range.
bool ListsLedgerEntry(const LedgerEntryRecord& entry, int64_t fromKey, int64_t toKey);

// Menu 1.5: the ledger code, the starting and ending dates (C/R = today), "Paper printout?
// [Y/N]", then the listing. Changes no file.
void ListLedger(data::Session& s);

}  // namespace kestrel::ledger
