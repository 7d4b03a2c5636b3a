// The writes of a bill run and of the regular payables: new entries appended to an account's
// chain, and each billed account's changes written as one journaled update — the billed
// stamps, the new entries, the header (links, balance, unbilled time, payments remaining, next
// date) and the cached receivable or payable total — so that a run cut off anywhere leaves
// every account either billed completely or untouched.
#pragma once

#include <cstdint>
#include <string>

#include "accounts/write_entry.h"
#include "billing/bill_compose.h"
#include "billing/billing_dates.h"
#include "data/entry_record.h"
#include "data/header_record.h"
#include "data/session.h"
#include "platform/status.h"

namespace kestrel::billing {

// An entry a run creates: today as its date and billed date, every other number 0 and the
// employee initials "0"; the account's ID code and header record.
data::EntryRecord CreatedEntry(const std::string& idCode, int64_t headerRecord,
                               const std::string& kind, int64_t item, double amount,
                               int64_t todayNumber);

// Appends `entry` at records in use + 1 and links it after the true end of the account's chain
// (it becomes the first entry of an account without any). Writes the entry, the link and
// ACCOUNT record 1; the header's first and last entry are set in `header` only, for the
// caller to write with its other changes.
platform::Status PostNewEntry(data::Session& s, int64_t headerRecord, data::HeaderRecord* header,
                              data::EntryRecord entry, int64_t* record = nullptr);

// The next billing or payment date after a run has dealt with the account: one interval on at
// least, and on until it lies after today, so that a run again today finds it not due.
NextDate NextDateAfterRun(const data::HeaderRecord& header, int64_t todayKey);

// A final run's changes to one billed account, as one journaled update (all or nothing; it
// joins an update the caller has open): every entry printed for the first time stamped with
// today, the interest, time and regular-charge entries, and the header with the balance due,
// the unbilled time cleared, one payment fewer (unless 999), the next billing date moved on;
// then the receivables total moved by the balance's change.
platform::Status WriteBilledAccount(data::Session& s, const BillSettings& settings,
                                    int64_t headerRecord, const data::HeaderRecord& before,
                                    const std::string& idCode, const ComposedBill& bill);

}  // namespace kestrel::billing
