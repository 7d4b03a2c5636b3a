/*
 * Steps a billing date forward by an account's interval code. MonthsOf and DaysOf split the codes
 * between them, and an unknown code falls to MonthsOf as one month, so AdvanceNextDate always
 * moves on. Dates are compared through KeyOf; AdvanceUntilNotBefore repeats the step until that
 * key reaches today's.
 */
#include "billing/billing_dates.h"

namespace kestrel::billing {
namespace {

constexpr int64_t kFebruary = 2;

// Months of a months interval; 0 for a days interval.
int64_t MonthsOf(std::string_view interval) {
  if (interval.size() == 1 && interval[0] >= '1' && interval[0] <= '6') return interval[0] - '0';
  if (interval == "B") return 12;
  if (interval == "7" || interval == "C" || interval == "D") return 0;
  return 1;
}

int64_t DaysOf(std::string_view interval) {
  if (interval == "7") return 7;
  if (interval == "C") return 14;
  if (interval == "D") return 20;
  return 0;
}

int64_t LastDayOf(int64_t month) {
  if (month == kFebruary) return 28;
  if (month == 4 || month == 6 || month == 9 || month == 11) return 30;
  return 31;
}

}  // namespace

NextDate NextDateOf(const data::HeaderRecord& header) {
  return {header.HdrNextYear, header.HdrNextMonth, header.HdrNextDay};
}

void SetNextDate(data::HeaderRecord* header, const NextDate& date) {
  header->HdrNextYear = date.year;
  header->HdrNextMonth = date.month;
  header->HdrNextDay = date.day;
}

int64_t KeyOf(const NextDate& date) { return date.year * 10000 + date.month * 100 + date.day; }

NextDate AdvanceNextDate(const NextDate& date, std::string_view interval) {
  NextDate next = date;
  if (const int64_t months = MonthsOf(interval); months > 0) {
    next.month += months;
    // One subtraction is enough, as no code adds more than 12: month 11 and code "3" give 14,
    // which becomes month 2 of the next year.
    if (next.month > 12) {
      next.month -= 12;
      ++next.year;
    }
    return next;
  }
  next.day += DaysOf(interval);
  const int64_t last = LastDayOf(next.month);
  // At most 20 days are added, so one rollover is enough: January 20 and code "C" give 34, which
  // becomes February 3.
  if (next.day > last) {
    next.day -= last;
    ++next.month;
    if (next.month > 12) {
      next.month = 1;
      ++next.year;
    }
  }
  return next;
}

NextDate AdvanceUntilNotBefore(const NextDate& date, std::string_view interval, int64_t todayKey) {
  NextDate next = date;
  // Every step moves the key forward, so this ends; the bound only keeps a damaged year (0)
  // from costing more than a moment.
  for (int steps = 0; KeyOf(next) < todayKey && steps < 1000000; ++steps)
    next = AdvanceNextDate(next, interval);
  return next;
}

float IntervalYearFraction(std::string_view interval) {
  if (interval.size() == 1 && interval[0] >= '1' && interval[0] <= '6')
    return static_cast<float>(interval[0] - '0') / 12.0f;
  // The day codes are 7, 14 and 20 days over 365; an unknown code gets one month, 1/12, matching
  // MonthsOf.
  if (interval == "7") return 0.01917808f;
  if (interval == "B") return 1.0f;
  if (interval == "C") return 0.03835616f;
  if (interval == "D") return 0.05479452f;
  return 0.08333334f;
}

}  // namespace kestrel::billing
