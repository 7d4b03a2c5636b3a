// The aging reports (menu 2.6 receivables, 3.6 payables): every account of the kind with a
// balance, its balance split by the age of its entries into four buckets (0-1 month, 1-2
// months, 2-3 months, over 3 months), the totals per bucket and each bucket's share of the
// total. Aging an account also puts right a stored balance that drifted from its entries, and a
// report that runs to its end stores the grand total as the cached receivable or payable total
// of BALSHT (record 1 or 2), which the balance sheet reads.
//
// Receivable entries are aged by the date they were billed (an entry not billed yet is current),
// payable entries by their entry date. Credits are aged as the oldest money and, when they are
// more than the older buckets hold, carried forward into the younger ones.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "accounts/account_kind.h"
#include "data/header_record.h"
#include "data/session.h"
#include "platform/status.h"

namespace kestrel::billing {

inline constexpr const char* kAgingStatusStart = "PRINTING ACCOUNT AGING REPORT FOR ";
inline constexpr const char* kAgingStatusEnd = ". To abort press Esc key.";

// The YYYYMMDD dates an entry is compared with: on or before `threeMonths` it is over three
// months old, and so on. The day of the month is kept as it is (05-31 gives 02-31), which
// still compares correctly as a number.
struct AgingCutOffs {
  int64_t threeMonths = 0;
  int64_t twoMonths = 0;
  int64_t oneMonth = 0;
};
AgingCutOffs AgingCutOffsOf(int64_t todayKey);

enum AgingBucket { kCurrentMonth = 0, kOneToTwoMonths, kTwoToThreeMonths, kOverThreeMonths };
inline constexpr int kAgingBuckets = 4;

// The bucket of an entry dated `dateKey` (YYYYMMDD).
AgingBucket BucketOfDate(const AgingCutOffs& cutOffs, int64_t dateKey);

struct AgedAccount {
  // Cents per bucket, after the credits have been carried forward.
  std::array<int64_t, kAgingBuckets> buckets{};
  // The sum of the buckets: the carried-forward balance plus every entry's cents.
  int64_t balance = 0;
};

// Ages the account's chain of entries (the carried-forward balance counts as over three
// months). Writes nothing.
platform::Status AgeAccount(data::Session& s, accounts::AccountKind kind,
                            const data::HeaderRecord& header, const AgingCutOffs& cutOffs,
                            AgedAccount* aged);

// The ages of many accounts at once, the entries read in one pass over ACCOUNT in blocks rather
// than a walk of each chain (forward_chains.h): aged[i] is what AgeAccount gives for headers[i].
// A chain the pass cannot follow is walked. Writes nothing.
platform::Status AgeAccounts(data::Session& s, accounts::AccountKind kind,
                             std::span<const data::HeaderRecord> headers,
                             const AgingCutOffs& cutOffs, std::vector<AgedAccount>* aged);

// A bucket's share of the total in percent, truncated to two decimals; 100 when the total is 0.
double BucketPercentage(int64_t bucketCents, int64_t totalCents);

// How a report run ended.
struct AgingRun {
  bool printed = false;  // the operator let the report print
  bool stopped = false;  // stopped before its end (Esc, or the printer failed)
  std::array<int64_t, kAgingBuckets> totals{};
  int64_t totalBalance = 0;
  int accounts = 0;  // accounts printed
};

// The report of `kind` (receivables or payables): the printer question, the accounts in name
// order, the totals; then, unless it was stopped, the BALSHT total. Returns to the menu (step
// code 0). The regular payables posting prints the payables report through here too.
AgingRun AgingReport(data::Session& s, accounts::AccountKind kind);

// Menu functions 2.6 and 3.6: the report of the menu group's kind.
void AgingReportStep(data::Session& s);

}  // namespace kestrel::billing
