// The ledger autoposting of an account posting: after a cash item is written to the account,
// the same amount can go into a ledger (checkbook) account — a deposit for money received, a
// check for money paid out. The entry it makes is built here from what the account posting
// wrote; the questions around it are part of the posting dialogue.
#pragma once

#include <cstdint>
#include <string>

#include "accounts/account_kind.h"
#include "data/entry_record.h"
#include "ledger/ledger_entries.h"

namespace kestrel::accounts {

// Money paid out by check: item 2 (disbursement) of every kind, and item 1 (paid on account)
// of a payable or employee account.
bool AutopostIsCheck(AccountKind kind, int64_t item);

struct AutopostSource {
  AccountKind kind = AccountKind::kReceivable;
  data::EntryRecord entry;    // the account entry as written (signed amount, item, header)
  std::string date;           // the transaction date "MM-DD-YY"
  std::string code;           // the income/expense code of the posting; blank = none
  std::string payeeName;      // the account's name, "*" replaced by a blank
  std::string accountNumber;  // ID code, "-", header record number
  std::string itemName;       // the name of the entry's item
};

// The ledger entry: the account entry's amount for a receivable, its negation for a payable,
// for an employee the amount that makes the check money paid out (money received is negative
// in a ledger, money paid out positive); payee
// "Deposit" (receivable items 1 and 6) or "Offset deposit" (items 3-5) with no code, else the
// account's name (first 30 characters) and the posting's code; the account number as the
// reference, left-aligned; a memo holding the item's name for items above 2. A check carries
// `checkNumber` ("000000" on an account that is not a checking account).
ledger::LedgerEntry AutopostedLedgerEntry(const AutopostSource& source,
                                          const std::string& checkNumber);

}  // namespace kestrel::accounts
