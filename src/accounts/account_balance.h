// An account's balance recomputed from its chain of entries (ACCOUNT, HdrFirstEntry through
// EntNextEntry), and the points of the chain the displays and bills start from.
//
// Every drawing of the account header screen runs the walk and writes the result into
// HdrBalance, so that a stored balance that drifted from the entries is put right whenever the
// account is looked at.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "data/entry_record.h"
#include "data/header_record.h"
#include "data/session.h"
#include "platform/status.h"

namespace kestrel::accounts {

// An entry's billed date while it has not been billed.
inline constexpr int64_t kNotBilled = 999999;

struct BalanceWalk {
  // HdrCarriedBalance plus the cents value of every entry's amount, in chain order.
  int64_t running = 0;
  // The entry after the last entry at which the running balance was exactly 0; nothing when
  // it never was, 0 when it was after the last entry.
  std::optional<int64_t> zeroPoint;
  // The running balance after the last billed entry (billed date other than 999999); the
  // carried-forward balance when no entry is billed.
  int64_t billedBalance = 0;
  // The entry after the last billed entry; nothing when no entry is billed, 0 when the last
  // entry is billed.
  std::optional<int64_t> firstUnbilled;
  // The last entry the chain reached (0 for an account without entries), and whether the walk
  // reached the chain's true end (an entry whose next entry is 0).
  int64_t lastEntry = 0;
  bool reachedEnd = true;
  int64_t entries = 0;
};

// Visits the chain from `first` in order until `visit` returns false or the chain ends. A link
// that leaves the file, or a chain longer than the file (a loop in damaged links), ends the
// walk instead of running on. Returns the first read error.
platform::Status VisitChain(data::Session& s, int64_t first,
                            const std::function<bool(int64_t, const data::EntryRecord&)>& visit);

// The same walk reading only the fields of `fields` (which must include EntNextEntry, the link
// the walk follows); the entry's other members keep their defaults. For the long passes that
// need an entry's amount and dates but none of its text.
platform::Status VisitChain(data::Session& s, int64_t first,
                            const data::FieldSelection<data::EntryRecord>& fields,
                            const std::function<bool(int64_t, const data::EntryRecord&)>& visit);

// The walk over the account's entries, without writing anything.
platform::Status ComputeBalanceWalk(data::Session& s, const data::HeaderRecord& header,
                                    BalanceWalk* walk);

// The walk, then the running balance stored as the account's balance: in `header` and, for an
// account of the file, in its header record (only HdrBalance is rewritten).
platform::Status WalkAccountBalance(data::Session& s, int64_t headerRecord,
                                    data::HeaderRecord& header, BalanceWalk* walk = nullptr);

}  // namespace kestrel::accounts
