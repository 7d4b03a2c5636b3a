#include "billing/billing_dates.h"

#include <gtest/gtest.h>

#include <string>

#include "billing/bill_post.h"

namespace kestrel::billing {
namespace {

std::string Text(const NextDate& d) {
  return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

TEST(AdvanceNextDate, MonthAndDayIntervals) {
  struct Case {
    NextDate from;
    const char* interval;
    NextDate to;
  } cases[] = {
      {{1995, 12, 28}, "7", {1996, 1, 4}},  // past December into January
      {{1995, 2, 25}, "7", {1995, 3, 4}},   // February has 28 days
      {{1996, 2, 25}, "7", {1996, 3, 4}},   // in a leap year too
      {{1995, 1, 31}, "1", {1995, 2, 31}},  // a months interval keeps the day
      {{1995, 4, 20}, "C", {1995, 5, 4}},   // April has 30
      {{1995, 4, 10}, "D", {1995, 4, 30}},  // the 30th itself stays
      {{1995, 7, 20}, "D", {1995, 8, 9}},
      {{1995, 8, 20}, "6", {1996, 2, 20}},  // months across the year
      {{1995, 3, 15}, "B", {1996, 3, 15}},
      {{1995, 12, 15}, "X", {1996, 1, 15}},  // any other code: one month
      {{1995, 5, 15}, " ", {1995, 6, 15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Text(c.from) + " + " + c.interval);
    EXPECT_EQ(Text(AdvanceNextDate(c.from, c.interval)), Text(c.to));
  }
}

TEST(AdvanceNextDate, OnUntilNotBeforeToday) {
  EXPECT_EQ(Text(AdvanceUntilNotBefore({1995, 3, 15}, "1", 19950615)), "1995-6-15");
  EXPECT_EQ(Text(AdvanceUntilNotBefore({1995, 3, 15}, "1", 19950616)), "1995-7-15");
  EXPECT_EQ(Text(AdvanceUntilNotBefore({1995, 9, 1}, "1", 19950615)), "1995-9-1");
  EXPECT_EQ(Text(AdvanceUntilNotBefore({1994, 12, 28}, "7", 19950110)), "1995-1-11");
}

TEST(AdvanceNextDate, AfterARunTheDateLiesAfterToday) {
  struct Case {
    NextDate from;
    const char* interval;
    NextDate to;
  } cases[] = {
      {{1995, 6, 15}, "1", {1995, 7, 15}},  // due today: a run today must not find it due again
      {{1995, 3, 15}, "1", {1995, 7, 15}},  // three intervals back: the first date after today
      {{1995, 6, 1}, "C", {1995, 6, 29}},
      {{1995, 6, 10}, "B", {1996, 6, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Text(c.from) + " + " + c.interval);
    data::HeaderRecord h;
    SetNextDate(&h, c.from);
    h.HdrInterval = c.interval;
    EXPECT_EQ(Text(NextDateAfterRun(h, 19950615)), Text(c.to));
  }
}

TEST(IntervalYearFraction, MonthsAndDays) {
  EXPECT_FLOAT_EQ(IntervalYearFraction("1"), 1.0f / 12.0f);
  EXPECT_FLOAT_EQ(IntervalYearFraction("3"), 0.25f);
  EXPECT_FLOAT_EQ(IntervalYearFraction("6"), 0.5f);
  EXPECT_FLOAT_EQ(IntervalYearFraction("B"), 1.0f);
  EXPECT_FLOAT_EQ(IntervalYearFraction("7"), 0.01917808f);
  EXPECT_FLOAT_EQ(IntervalYearFraction("C"), 0.03835616f);
  EXPECT_FLOAT_EQ(IntervalYearFraction("D"), 0.05479452f);
  EXPECT_FLOAT_EQ(IntervalYearFraction("Z"), 0.08333334f);
}

}  // namespace
}  // namespace kestrel::billing
