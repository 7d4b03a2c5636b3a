// The file maintenance operations of menu 8 that its hidden selections run, without a screen:
// deleting the invoice and sales history files ("&"), shortening the item file ("$") and
// deleting every detail entry ("%"). The chain repair ("!") is in chain_repair.h.
#pragma once

#include <cstdint>

#include "data/session.h"
#include "platform/status.h"

namespace kestrel::maintenance {

// The item file never keeps fewer records than the reserved items and the template.
inline constexpr int64_t kFewestItems = 20;

// Closes every file and deletes the sales history file and the invoice file (INVOIC2 with
// inventory control, INVOIC1 without). A file that is not there is no failure.
platform::Status DeleteSalesHistory(data::Session& s);

// Keeps items 1 to `highest` (at least 20, at most the records the open item file holds) and
// makes it the highest item. The file is cut in place rather than copied to NPR1/NPR2 and
// renamed back, so that no moment exists at which the company has no item file. `kept` gets
// the number kept.
platform::Status ShortenItemFile(data::Session& s, int64_t highest, int64_t* kept = nullptr);

// Empties every account's chain: with `zeroBalances` the balance becomes 0, and the balance
// carried forward becomes the balance, so an account keeps its balance without its entries
// (or has 0). The receivable and payable totals follow the balances; then ACCOUNT counts no
// entries. A run cut off part way is finished by running it again.
platform::Status DeleteAllEntries(data::Session& s, bool zeroBalances);

}  // namespace kestrel::maintenance
