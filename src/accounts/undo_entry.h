// UndoLastEntry: taking the last entry off an account's chain (menu 2.7, 3.7). The operation
// works without a screen; UndoLastTransaction (undo_dialogue.h) asks for the account and the
// confirmation.
//
// The emptied record stays in the file (blank ID code, kind and code; amount 0; every number
// 0) and is only reused when it was the last record in use, whose count drops by one. A ledger
// posting made for the entry and the ADEMESS lines of a free-text description stay.
//
// The writes form one journaled update (data/journaled.h): all of them or none survive a crash.
// Order of the writes, so that a crash between two of them never leaves an entry with an
// amount that one reader counts and another does not:
//   1. the entry is emptied (its amount is 0 from then on, wherever it is still linked);
//   2. the header: last entry = the one before it (first and last 0 when it was the only one),
//      balance - the entry's cents;
//   3. the previous entry's link is cleared;
//   4. the BALSHT total;
//   5. ACCOUNT record 1, when the entry was the last record in use.
// A crash after 1 leaves an empty entry still linked (shown as an empty line; WriteEntry does
// not follow a link to an entry of no account) and balances that the header screen recomputes.
#pragma once

#include <cstdint>

#include "accounts/write_entry.h"
#include "data/entry_record.h"
#include "data/header_record.h"
#include "data/session.h"
#include "platform/status.h"

namespace kestrel::accounts {

struct LastEntry {
  int64_t last = 0;         // L; 0 when the account has no entries
  int64_t previous = 0;     // P, the entry before L; 0 when L is the only one
  data::EntryRecord entry;  // L as read
};

// Walks the chain of account `headerRecord` from its first entry to its end. A link outside
// the records in use, one that loops back, or one to an entry of another account (an emptied
// entry belongs to none) ends the walk.
platform::Status FindLastEntry(data::Session& s, int64_t headerRecord,
                               const data::HeaderRecord& header, LastEntry* found);

// The record an emptied entry becomes.
data::EntryRecord EmptiedEntry();

// Removes `last` (found by FindLastEntry for this account) from account `headerRecord`.
platform::Status UndoLastEntry(data::Session& s, int64_t headerRecord, CachedTotal total,
                               const LastEntry& last);

}  // namespace kestrel::accounts
