// Menu 8 items 2 and 3: moving old account entries (8.2) and old entries of one ledger account
// (8.3) to a history disk. The history disk is drive A, which here is a folder (the platform's
// drive mapping); the screen names that folder beside the disk prompts. Each item first asks
// whether a backup has been made; the work is done by MoveAccountEntriesToHistory and
// MoveLedgerEntriesToHistory, and a labelling screen ends it.
#pragma once

#include "data/session.h"

namespace kestrel::maintenance {

inline constexpr char kReorganizingMessage[] =
    "Disk file re-organization in progress.  Stand by...";
inline constexpr char kUsedLedgerDiskMessage[] =
    "Drive A diskette is unusable as it already contains previous history records.";

// Item 2 or 3 of menu 8 after the backup question; returns to the menu.
void ReorganizeMenuItem(data::Session& s, int item);

// The menu routes of 8.2 and 8.3.
void MoveAccountEntriesStep(data::Session& s);
void MoveLedgerEntriesStep(data::Session& s);

}  // namespace kestrel::maintenance
