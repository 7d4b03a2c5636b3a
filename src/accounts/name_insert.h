// Placing an account's name in the look-up index (LOOKUP) whenever a name is entered.
//
// The account's old entry becomes a free slot; the new entry goes right after the record R
// that the halving search of the index names (the last entry sorting before the new key). When
// record R + 1 is free it is simply taken. Otherwise every record from R + 1 up to the first
// free slot after it moves down by one — the end sentinel like any other — and each moved
// entry's header is told its new place; with no free slot left the file grows by one record
// and look-up record 1 keeps the new count. Free slots spread through the index keep most
// insertions cheap; 8.1 (reorganize name file) spreads them again once they are used up.
//
// Without 8.1 those shifts would grow with the index until every add moved most of it. So a
// shift of more than 64 records is not made: the smallest aligned window of records around
// the place (128, 256, 512 ... records) that is not too full is spread again instead, its
// entries in the same order with free slots evenly between them and the new entry in its
// place; when the whole index is too full it is spread over a larger file. The bounds on how
// full a window may be fall with its size, which keeps the records moved per add, on average,
// to a small multiple of the square of the index's levels for any order of names.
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
// given) receives the number of entries that changed record.
platform::Status InsertNameEntry(data::Session& s, Account& account, const IndexName& name,
                                 AccountKind kind, int64_t* movedRecords = nullptr);

// What one placement did to the index.
struct NamePlacement {
  int64_t moved = 0;      // entries that changed record
  bool respread = false;  // part or all of the index was spread again
  bool grew = false;      // the index was spread over a larger file
};
platform::Status InsertNameEntry(data::Session& s, Account& account, const IndexName& name,
                                 AccountKind kind, NamePlacement* placement);

}  // namespace kestrel::accounts
