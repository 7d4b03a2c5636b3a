// Writing entries into a ledger account: finding the place of a new entry in date order and
// moving the later entries down (InsertLedgerEntry), and writing the entry, its memo and the
// account record (WriteLedgerEntry). Both work on the open account without a screen; the
// checkbook postings and the autoposting of account postings call them.
//
// Order of entries: records 2 .. next free - 1 are kept in date order (compared as YYYYMMDD,
// two-digit years below 80 counting as 20YY), entries without a date after all others, and
// entries of one date by check number; a check goes right after the last check before it, so
// checks keep the order they were written in, and entries of one date without check numbers
// keep their posting order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ledger/ledger_account.h"
#include "platform/status.h"

namespace kestrel::ledger {

// What a posting puts into a new entry.
struct LedgerEntry {
  double amount = 0;        // dollars: positive takes money out, negative puts it in
  std::string date;         // "MM-DD-YY"
  std::string checkNumber;  // the field's text; blank when none, "000000" on a non-checking
                            // account
  std::string payee;
  std::string code;       // income/expense code, blank when none
  std::string reference;  // as it goes into the field (the caller aligns it)
  std::string memo;       // empty: the entry has no memo
  int64_t headerRecord = 0;
  // A check: the account record's last check number becomes `checkNumber`.
  bool isCheck = false;
};

// The record where an entry of `date` and check number `checkNumber` (0 = none) goes; the
// entries from there to the last are moved down one record, in large blocks from the end, so
// that a write failing half-way leaves every entry in the file at least once (one of them
// twice). The account record is not changed (the caller writes the entry there and raises the
// next free record).
platform::Status InsertLedgerEntry(LedgerAccount& account, std::string_view date,
                                   int64_t checkNumber, int64_t* record);

// The account's balance in cents after an entry of `amount` dollars: balance - CentsOf(amount).
int64_t BalanceAfter(const LedgerAccount& account, double amount);

// True when the entry's amount and the balance it leaves fit their fields (10 characters each);
// WriteLedgerEntry refuses an entry that does not, before it writes anything.
bool FitsLedgerFields(const LedgerAccount& account, double amount);

// Places the entry (InsertLedgerEntry), writes its memo to a new memo record, writes the
// entry, and rewrites record 1 with the new balance, the raised next free record and (for a
// check) the last check number. `record` (optional) receives the entry's record. Several
// records change: a caller makes the call inside a journaled update (data/journaled.h), as the
// checkbook posting and the autoposting do, so that a crash leaves all of them or none.
platform::Status WriteLedgerEntry(LedgerAccount& account, const LedgerEntry& entry,
                                  int64_t* record = nullptr);

}  // namespace kestrel::ledger
