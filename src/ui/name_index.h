// The name look-up index (LOOKUP, channel 5): keys, the halving search, and the helpers every
// reader of the index shares.
//
// The index holds the accounts' names in ascending order of their key (the name upper-cased,
// compared by character code) between two sentinels: record 1 (31 x "@") sorts below every
// name, the record of 31 x "{" above every name. Free slots (records whose name is blank) lie
// between the entries so that a new name can usually be placed without moving records; every
// search and listing skips them.
//
// The searches halve the record range instead of scanning it, so a look-up costs a handful of
// record reads however many names the index holds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/lookup_record.h"
#include "data/session.h"
#include "platform/file_system.h"

namespace kestrel::ui {

// The key names are filed and searched by: letters become their base capitals (a-z to A-Z,
// accented letters of the PC set to the capital they are filed under, "\x90mile" as "EMILE");
// every other character (trailing blanks included) stays. A name that begins with an accented
// capital sorts among the names of its base letter, between the sentinels.
std::string UpperKey(std::string_view text);

// A free slot: its name is blank.
bool IsFreeSlot(const data::LookupRecord& record);
// The start (31 x "@") or end (31 x "{") sentinel, known by the first three characters.
bool IsStartSentinel(const data::LookupRecord& record);
bool IsEndSentinel(const data::LookupRecord& record);
// The record that marks a free slot: kind " ", name blank, split "00", ID blank, header 0.
data::LookupRecord FreeSlotRecord();

// The account kind of a menu group: the group digit minus one ("2" -> "1"); empty for groups
// that have no kind of their own.
std::string KindOfGroup(const std::string& menuGroup);

// Record numbers between which a search looks. SearchHigh 0 stands for the last record.
struct SearchBounds {
  int64_t SearchLow = 1;
  int64_t SearchHigh = 0;
};

struct PrefixMatch {
  int MatchCount = 0;      // 0, 1, or 2 for "more than one"
  int64_t first = 0;       // the first matching record; 0 when none
  int64_t SearchLow = 1;   // with a match the record before the first one (1 at least),
                           // without one the last record with a smaller key
  int64_t SearchHigh = 0;  // the first record with a greater prefix
};

// The record after which `key` belongs: the last entry whose key sorts below it (1, the start
// sentinel, when none does). The key is upper-cased and compared over the full name width.
int64_t FindPlace(platform::RecordFile& lookup, int64_t lookupCount, std::string_view key);
int64_t FindPlace(data::Session& s, std::string_view key);

// The entries whose key begins with the typed text (upper-cased here; trailing blanks count)
// within the bounds. The bounds a search returns are valid bounds for a longer text that begins
// with the same characters.
PrefixMatch FindByPrefix(platform::RecordFile& lookup, int64_t lookupCount, std::string_view typed,
                         SearchBounds bounds = {});
PrefixMatch FindByPrefix(data::Session& s, std::string_view typed, SearchBounds bounds = {});

// Look-up record n of the open index (a blank record when it cannot be read).
data::LookupRecord ReadLookup(data::Session& s, int64_t n);

}  // namespace kestrel::ui
