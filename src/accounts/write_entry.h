// WriteEntry: appending one detail entry to an account — the entry at the end of ACCOUNT, its
// free-text description in ADEMESS, the link from the account's previous last entry, the
// header's first/last links and balance, and the cached receivable or payable total in BALSHT.
// Account postings (2.1 ... 6.2), invoice posting and the bill run all add entries this way.
//
// The writes form one journaled update (data/journaled.h): after a crash the next start finds
// all of them or none. Inside an update that an outer operation opened (a posting with its
// autopost, a bill run's account) they join it.
//
// Order of the writes, and what a crash between them left before the journal (and what a data
// set written without it may still show). The entry and its description
// are written before anything points at them, and each group of writes is made durable before
// the next one refers to it:
//   1. entry record R (= records in use + 1), then the description lines and the ADEMESS count;
//      crash here: R lies beyond the count in ACCOUNT record 1, nothing reaches it, the next
//      posting writes over it; the description lines are at most unused records.
//   2. ACCOUNT record 1 (records in use = R); crash here: R is counted but no chain reaches
//      it (an orphan). Chain walks do not see it; a reader that scans the file does.
//   3. the previous last entry's link to R; crash here: the chain reaches R but the header's
//      last-entry field and balance lag one entry behind. Drawing the header screen recomputes
//      the balance from the chain, and WriteEntry itself follows a link that runs past the
//      header's last entry before it appends, so the next posting does not cut R off.
//   4. the header (first entry when it had none, last entry R, balance + the entry's cents);
//      crash here: only the BALSHT total lags; the aging reports recompute it.
//   5. the BALSHT total.
// A chain repair would mend the orphan of step 2 by linking every counted entry that no chain
// reaches onto the end of its own account's chain (the account named by its header record and
// ID code) and adding its cents to the header balance, and would set every header's last-entry
// field to the real end of its chain and every cached total to the sum of its balances.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "accounts/account_balance.h"
#include "accounts/account_kind.h"
#include "data/entry_record.h"
#include "data/header_record.h"
#include "data/session.h"
#include "platform/status.h"

namespace kestrel::accounts {

// The cached total of BALSHT that postings to an account move: record 1 for receivables,
// record 2 for payables. Employee accounts have no total of their own and move none.
enum class CachedTotal { kNone = 0, kReceivables = 1, kPayables = 2 };

// By the account's look-up kind: "1" receivables, "2" payables, anything else none.
CachedTotal CachedTotalOfKind(std::string_view lookupKind);
CachedTotal CachedTotalOf(AccountKind kind);

// A free-text description holds at most this many lines of kDescriptionWidth characters.
inline constexpr int kMaxDescriptionLines = 10;
inline constexpr int kDescriptionWidth = 30;

struct NewEntry {
  // The entry as it is to be stored: EntHeaderRecord names the account. EntNextEntry is set to
  // 0 here and, when there are description lines, EntReference to the first of them.
  data::EntryRecord entry;
  // Free-text description lines (item 0); none for an item description.
  std::vector<std::string> description;
  CachedTotal total = CachedTotal::kNone;
  // Makes each step durable before the next one refers to it (see above). A caller that adds
  // many entries in one run may turn this off and sync the files once at its end.
  bool syncEachStep = true;
};

struct WrittenEntry {
  int64_t record = 0;            // R
  int64_t firstDescription = 0;  // ADEMESS record of the first description line; 0 = none
  int64_t previousLast = 0;      // the entry now linked to R; 0 when R is the first
};

// Appends the entry to its account's chain (see the order above). Returns the first failure;
// the record counts in the run state follow what was written. The header must lie within
// AccountHeaderCount.
platform::Status WriteEntry(data::Session& s, const NewEntry& entry,
                            WrittenEntry* written = nullptr);

// The record after `last` when the chain runs on past it: an entry whose link points at a
// further entry of the same account (records in use only). Used to find the true end of a
// chain whose header lags behind it.
platform::Status ChainEndFrom(data::Session& s, int64_t headerRecord, int64_t last, int64_t* end);

// Adds `cents` to the cached total (nothing for kNone).
platform::Status AddToCachedTotal(data::Session& s, CachedTotal total, int64_t cents);

// Rewrites ACCOUNT record 1 with `inUse` records in use and the header count, keeping its
// format markers; the run state's EntryCountInUse follows.
platform::Status WriteEntryCount(data::Session& s, int64_t inUse);

}  // namespace kestrel::accounts
