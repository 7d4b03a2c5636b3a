// EXPACC2: the chart of income and expense (ledger) accounts with budgets (38-byte records,
// channel 15). The record number is the account code: 1-100 expense accounts, 101 and up
// income accounts.
//
//   offset width code  field           meaning
//    0     30   text  LedDescription  account description
//   30      4   S4    LedBudget       budget
//   34      4   S4    LedReserved     always 0
#pragma once

#include <span>
#include <string>

#include "data/record_codec.h"

namespace kestrel::data {

inline constexpr char kLedgerChartBase[] = "EXPACC2";
inline constexpr int kLastExpenseAccount = 100;

struct LedgerAccountRecord {
  static constexpr int kRecordLength = 38;
  static std::span<const Field<LedgerAccountRecord>> Fields();

  std::string LedDescription;
  double LedBudget = 0;
  double LedReserved = 0;

  bool operator==(const LedgerAccountRecord&) const = default;
};

}  // namespace kestrel::data
