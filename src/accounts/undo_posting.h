// UndoLastPosting: the undo of menu 2.7 and 3.7 as one operation — the last entry taken off the
// account (UndoLastEntry), and the ledger entry that the posting's autoposting wrote for it
// emptied as well, so that the bank balance and the account keep agreeing.
//
// The ledger entry looked for is the one the autoposting would have written for the entry, in
// the ledger account the profile names for the kind: same amount, date, payee, reference
// account, account header and (for a check) check number. When it is still there unchanged it
// is emptied in place, the way 1.6 deletes an entry (every field blank, amount 0, the balance
// moved back). When it is not (it was posted elsewhere, never posted, or corrected since), the
// ledger is left alone and the caller tells the operator which entry to correct with 1.6. The
// account and the ledger change in one journaled update: both or neither.
#pragma once

#include <cstdint>
#include <string>

#include "accounts/account_file.h"
#include "accounts/account_kind.h"
#include "accounts/undo_entry.h"
#include "data/session.h"
#include "ledger/ledger_entries.h"
#include "platform/status.h"

namespace kestrel::accounts {

struct LedgerUndo {
  enum class Outcome {
    kNone,      // the entry is of no item the autoposting posts, or no ledger is named
    kRemoved,   // the ledger entry was found unchanged and emptied
    kNotFound,  // no such entry in the ledger: `code` and `expected` say what to correct
  };
  Outcome outcome = Outcome::kNone;
  std::string code;              // the ledger account looked in
  ledger::LedgerEntry expected;  // the entry the autoposting would have written
};

platform::Status UndoLastPosting(data::Session& s, const Account& account, AccountKind kind,
                                 const LastEntry& last, LedgerUndo* ledger);

// The prompt-line message for the ledger's part of an undo; empty for kNone.
std::string LedgerUndoMessage(const LedgerUndo& ledger);

}  // namespace kestrel::accounts
