// The chart of income and expense accounts (EXPACC2, channel 15) as operations: its size, the
// codes in use, growing it to a new code, writing a code's description and budget, and the
// conversion of the older chart forms (EXPACC and the text file PL) once per run.
//
// The record number is the code (1-999). The chart holds file length / 38 codes; a code is
// defined when it lies within the chart and its description is not blank. Code 0 is no code,
// or a check spread over several expense accounts.
#pragma once

#include <cstdint>
#include <string>

#include "data/ledger_account_record.h"
#include "data/session.h"
#include "platform/status.h"

namespace kestrel::ledger {

inline constexpr int64_t kHighestChartCode = 999;
// Temporary names of the conversions: the new file is complete before it takes its place.
inline constexpr char kNewChartBase[] = "NEXPACC2";
inline constexpr char kNewOldChartBase[] = "NEXPACC";

// Opens the chart on its channel when it is not open and takes its size from the file.
platform::Status OpenChart(data::Session& s);

// The number of codes in the chart (LedgerAccountCount).
int64_t ChartSize(const data::Session& s);

// Record `code` of the chart (blank beyond its end).
platform::Status ReadChartAccount(data::Session& s, int64_t code, data::LedgerAccountRecord* out);

// Within the chart and with a description.
bool IsDefinedCode(data::Session& s, int64_t code);

// Writes blank records from the chart size + 1 up to `code` and takes the size again.
platform::Status GrowChart(data::Session& s, int64_t code);

// Rewrites record `code` (growing the chart first when it lies beyond the end).
platform::Status WriteChartAccount(data::Session& s, int64_t code,
                                   const data::LedgerAccountRecord& record);

enum class ChartPreparation {
  kReady,
  // Neither a chart nor an older form of it exists: the company's data set is new, and the
  // company initialization must create the standard chart.
  kNeedsNewCompany,
};

// Run once per program run before the chart is used. A chart of more than one record is left
// alone. Otherwise an older chart EXPACC (30-byte records, description only) is copied into
// it record for record (budgets 0) and deleted; without one, the description lines of the text
// file PL become EXPACC records 1, 2, 3 ... and PL is deleted, and the copy follows. A PL
// shorter than two bytes (or none) is deleted and the answer is kNeedsNewCompany. Each
// converted file is written under a temporary name and renamed into place, so an interrupted
// conversion starts again at the next run with nothing lost.
platform::Status PrepareChart(data::Session& s, ChartPreparation* result);

}  // namespace kestrel::ledger
