// Moving the old entries of one ledger (checkbook) account out of its files (menu 8.3),
// without a screen.
//
// The entries from record 2 on are taken in order (the file keeps them in date order) up to the
// first one dated after the cut-off (a blank or "00-00-00" date counts as old). They go to the
// ledger history file "A:H!" + code + suffix from record 2 on, their memos to the next records
// of "A:H#" + code + suffix with the moved entry's memo reference set to its new record; record
// 1 of the history file keeps the next free record in GlNextFree's field, record 1 of the memo
// history the next free memo record as text. A ledger account's history disk takes one move:
// a history file whose record 1 already counts moved entries is refused. Records past record 1
// that no count covers are what an interrupted move left, and are written over.
//
// The remaining entries are compacted into DataPrefix + "H!" + code + suffix, their memos into
// DataPrefix + "H#" + code + suffix (references renumbered; record 1 of the work memo file
// gets the memo count as text); record 1 keeps the balance and gets the new next free record.
// The history records and both work files are written and made durable first; then one
// journaled update (data/journaled.h) writes record 1 of each history file and replaces the
// active files (the work entry file taking "!" + code's place, then the work memo file taking
// "%#" + code's), so a crash leaves the old files or the new ones whole. When nothing is dated
// on or before the cut-off, nothing is written.
#pragma once

#include <cstdint>
#include <string>

#include "data/session.h"
#include "ledger/ledger_account.h"
#include "platform/status.h"

namespace kestrel::maintenance {

inline constexpr char kLedgerHistoryPrefix[] = "H!";
inline constexpr char kLedgerMemoHistoryPrefix[] = "H#";

struct LedgerHistoryResult {
  bool diskUsed = false;  // the history file already holds a move; nothing was done
  int64_t moved = 0;
  std::string firstMovedDate;  // GlDate of the first entry moved
};

// The move for the open account (OpenLedgerFiles done) with the cut-off "MM-DD-YY". The
// account's files are closed afterwards.
platform::Status MoveLedgerEntriesToHistory(data::Session& s, ledger::LedgerAccount& account,
                                            const std::string& cutoff, LedgerHistoryResult* result);

}  // namespace kestrel::maintenance
