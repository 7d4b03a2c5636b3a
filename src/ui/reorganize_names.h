// Menu function 8.1, "Reorganize name file": rebuilds the look-up index LOOKUP with one free
// slot after every name, so that the insertions of the account dialogue find room at once
// again, and drops the free slots, junk records and duplicates that years of renaming left.
//
// The new index is written under the name LOOKUPB and put in place only when it is complete:
//   1. LOOKUPB is written and made durable; LOOKUP is not touched.
//   2. LOOKUP is renamed LOOKUPO (the old index, kept as the mark of a swap under way).
//   3. LOOKUPB is renamed LOOKUP.
//   4. Every header's HdrLookupRecord is pointed at its record in the new index (durable).
//   5. LOOKUPO is deleted.
// A run cut short at any point is put right by RecoverNameFile, which the company's start
// calls before it opens the files (and 8.1 before it rebuilds): before step 2 the unfinished
// LOOKUPB is thrown away; between steps 2 and 3 the complete LOOKUPB is put in place (over the
// empty index an open may have created meanwhile); after step 3 steps 4 and 5 are done again.
#pragma once

#include "data/session.h"
#include "platform/status.h"

namespace kestrel::ui {

inline constexpr char kNewLookupBase[] = "LOOKUPB";
inline constexpr char kOldLookupBase[] = "LOOKUPO";

// The rebuild over the open company files (ACCTHDR on channel 3, LOOKUP on channel 5, with
// their counts); LOOKUP is open again on channel 5 afterwards, LookupCount set. On a failure
// before the swap LOOKUP is left as it was; a failure after it is finished by RecoverNameFile.
platform::Status RebuildNameFile(data::Session& s);

// Finishes or undoes a rebuild that was cut short (see above); does nothing when none was.
// Opens ACCTHDR and LOOKUP on their channels when it has work to do; a channel that was open
// is open again afterwards. Refuses (Corrupt, touching nothing) when the index in place holds
// names although the swap had not been finished.
platform::Status RecoverNameFile(data::Session& s);

// Menu 8.1: the "8.1 - REORGANIZING NAME FILE" screen, the company files opened, the rebuild,
// and back to the main menu.
void ReorganizeNameFile(data::Session& s);

}  // namespace kestrel::ui
