// The standard chart of income and expense accounts a new company starts with (EXPACC2
// records 1-104; the record number is the account code). Records 101-104 are also what an
// upgrade from the oldest layout adds to a chart that has no income accounts yet.
#pragma once

#include <string_view>

namespace kestrel::data {

inline constexpr int kStandardChartRecords = 104;
inline constexpr int kFirstIncomeAccount = 101;

// The description of standard chart record 1..104 ("" for the blank ones).
std::string_view StandardChartDescription(int record);

}  // namespace kestrel::data
