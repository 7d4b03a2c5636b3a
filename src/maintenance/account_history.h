// Moving old receivable, payable and employee detail entries out of the active files (menu
// 8.2), without a screen.
//
// The entries from ACCOUNT record 2 on are taken in file order up to the first one dated after
// the cut-off (an entry without a date counts as old). Each is appended to the history entry
// file "A:HACCOUNT" + suffix after the records already there (its record 1 keeps the next
// free record in EntAmount); its free-text description goes to the next free records of the
// history description file "A:HADEMESS" + suffix (record 1 keeps the count, as in ADEMESS)
// and the history entry's reference follows it there, so that a disk filled over several runs
// never has one run's descriptions written over another's. The cents of each moved entry go
// into its account's balance carried forward, so no balance changes.
//
// The remaining entries are compacted into the work file DataPrefix + "HACCOUNT" + suffix from
// record 2 on, their links lowered by the number moved (a link into the moved entries becomes
// 0) and each header's first and last entry set from the new records; the descriptions from
// the first one still needed (after the last moved one, or earlier when a remaining entry
// refers to an earlier one) go to DataPrefix + "HADEMESS" + suffix from record 2 on, the
// references lowered by the same shift.
//
// Order of the writes. The history records past the history's count and both work files are
// written and made durable first; nothing active has changed, and a crash leaves the old data
// set (the uncounted history records are written over by the next run). Then one journaled
// update (data/journaled.h): the headers that change, record 1 of each history file (the
// counts that take the moved entries in), and the two replacements, HACCOUNT taking ACCOUNT's
// place and then HADEMESS taking ADEMESS's (each: the active file deleted, the work file
// renamed). The journal makes that update whole: once its intent is durable the next opening
// of the company finishes it, before that nothing of it reached the files. So a crash leaves
// either the old data set or the new one, every balance unchanged and every moved entry
// counted in the history exactly once.
#pragma once

#include <cstdint>
#include <string>

#include "data/session.h"
#include "platform/status.h"

namespace kestrel::maintenance {

inline constexpr char kHistoryDrive[] = "A:";
inline constexpr char kHistoryEntryBase[] = "HACCOUNT";
inline constexpr char kHistoryDescriptionBase[] = "HADEMESS";

// "A:" + base + CompanySuffix.
std::string HistoryFileName(const data::Session& s, const std::string& base);

struct AccountHistoryResult {
  int64_t moved = 0;               // entries moved to the history file
  int64_t firstMovedDate = 0;      // EntDate (MMDDYY) of the first one moved
  int64_t descriptionRecords = 0;  // description records copied to the history
};

// True when an entry dated `entDate` (MMDDYY, 0 = none) is on or before the cut-off
// `cutoffKey` (YYYYMMDD).
bool IsOldEntry(int64_t entDate, int64_t cutoffKey);

// The move over the open company files (OpenCompanyFiles and ComputeFileCounts done) with the
// cut-off date "MM-DD-YY". The files are open again, and counted, afterwards.
platform::Status MoveAccountEntriesToHistory(data::Session& s, const std::string& cutoff,
                                             AccountHistoryResult* result);

}  // namespace kestrel::maintenance
