// Posting the regular payables (menu 3.8): every vendor account whose next payment date has
// come and that still has scheduled payments gets one payable entry for its regular amount;
// its balance, payments remaining and next payment date are brought up to date, and the
// payables total moves with the balance. The payables aging report follows.
//
// There is no draft: each account is posted as the scan reaches it, in one operation, so a run
// stopped part way leaves the accounts it reached posted and no longer due.
#pragma once

#include <cstdint>
#include <string>

#include "data/header_record.h"
#include "data/session.h"
#include "platform/status.h"

namespace kestrel::billing {

inline constexpr const char* kRegularPayablesStatus =
    "3.5.1  Posting REGULAR PAYABLES DUE.  Press Esc for menu...";
inline constexpr int64_t kRegularPayableItem = 11;
// The next payment date of an account whose scheduled payments have all been made.
inline constexpr int64_t kNoMorePaymentsMarker = 99;

// True when the account is due a regular payment today.
bool RegularPaymentDue(const data::HeaderRecord& header, int64_t todayKey);

// Posts account `n`'s regular payment: the entry (kind "6", item 11, today), the header with
// the new balance, one payment fewer (unless 999) and the next payment date (past today, or the
// marker 99-99-99 when no payment remains), and the payables total; one journaled update.
platform::Status PostRegularPayment(data::Session& s, int64_t n, const data::HeaderRecord& before,
                                    const std::string& idCode, int64_t todayKey,
                                    int64_t todayNumber);

struct RegularPayablesRun {
  int posted = 0;
  bool stopped = false;  // Esc during the scan
};
// The scan and the postings, without the aging report.
RegularPayablesRun PostDueRegularPayables(data::Session& s);

// Menu function 3.8.
void PostRegularPayables(data::Session& s);

}  // namespace kestrel::billing
