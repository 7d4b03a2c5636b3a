// The billing interval of an account (HdrInterval) and what it means to the bill run and the
// regular payables: how far the next billing or payment date moves on, and which part of a
// year the interval's interest covers.
//
// Month intervals keep the day as it is (01-31 plus one month is 02-31, a date that still
// compares correctly as YYYYMMDD); day intervals roll over into the next month by a calendar
// in which February always has 28 days.
#pragma once

#include <cstdint>
#include <string_view>

#include "data/header_record.h"

namespace kestrel::billing {

struct NextDate {
  int64_t year = 0;  // four digits
  int64_t month = 0;
  int64_t day = 0;
  bool operator==(const NextDate&) const = default;
};

NextDate NextDateOf(const data::HeaderRecord& header);
void SetNextDate(data::HeaderRecord* header, const NextDate& date);
// YYYYMMDD, as dates are compared.
int64_t KeyOf(const NextDate& date);

// One interval on: "1"-"6" that many months, "B" twelve months, "7" seven days, "C" fourteen,
// "D" twenty; any other code one month.
NextDate AdvanceNextDate(const NextDate& date, std::string_view interval);

// Moved on by whole intervals until it is not earlier than `todayKey` (unchanged when it is
// not earlier already).
NextDate AdvanceUntilNotBefore(const NextDate& date, std::string_view interval, int64_t todayKey);

// The part of a year one interval stands for, in single precision as interest is computed.
float IntervalYearFraction(std::string_view interval);

}  // namespace kestrel::billing
