// Placing an account's name in the look-up index (LOOKUP) whenever a name is entered.
//
// The account's old entry becomes a free slot; the new entry goes right after the record R
// that the halving search of the index names (the last entry sorting before the new key). When
// record R + 1 is free it is simply taken. Otherwise every record from R + 1 up to the first
// free slot after it moves down by one — the end sentinel like any other — and each moved
// entry's header is told its new place; with no free slot left the file grows by one record
// and look-up record 1 keeps the new count. Free slots spread through the index keep most
// insertions cheap; 8.1 (reorganize name file) spreads them again once they are used up.
#pragma once

#include <cstdint>

#include "accounts/account_file.h"
#include "accounts/account_kind.h"
#include "accounts/account_names.h"
#include "data/session.h"
#include "platform/status.h"

namespace kestrel::accounts {

// Shown on row 25 while records may be shifting.
inline constexpr char kNameDelayNote[] =
    " Note:  To shorten this delay select the 8.1 Reorganize name file function.";

// Writes the account's header (so that it exists in the file), frees its old look-up entry
// when that entry is the account's own, and places the new entry: kind, index form, split
// position, the ID code of account.lookup and the header record number. Afterwards
// account.lookup is the new entry and account.header.HdrLookupRecord its record number, in
// memory and in the file; LookupCount is raised when the index grew. `movedRecords` (when
// given) receives the number of records shifted.
platform::Status InsertNameEntry(data::Session& s, Account& account, const IndexName& name,
                                 AccountKind kind, int64_t* movedRecords = nullptr);

}  // namespace kestrel::accounts
