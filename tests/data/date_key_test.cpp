/*
 * Checks the functions that turn a six-digit month-day-year date, held as text or as a number,
 * into a year-month-day integer whose order is the order in time. Text and number forms are run
 * against the same expected keys, so the two routes must agree. The last tests read today's date
 * from two profile elements, one holding the date and one its day-month order. Dates that cannot
 * be read come back as key 0, an empty text or no value.
 */
#include "data/date_key.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kestrel::data {
namespace {

TEST(DateKey, CenturyRuleSplitsAtEighty) {
  struct Case {
    int yy;
    int year;
  } cases[] = {{0, 2000}, {1, 2001}, {79, 2079}, {80, 1980}, {95, 1995}, {99, 1999}};
  for (const auto& c : cases) EXPECT_EQ(FullYear(c.yy), c.year) << c.yy;
}

// The key is year * 10000 + month * 100 + day, so 06-15-95 gives 19950615. No calendar check is
// made: 99-99-99 becomes 19990000 + 9900 + 99 = 19999999. All zeros is a readable date in 2000,
// not the 0 that marks an unreadable one.
TEST(DateKey, OfTextSortsByTime) {
  struct Case {
    const char* text;
    int64_t key;
  } cases[] = {
      {"06-15-95", 19950615},
      {"12-31-79", 20791231},
      {"01-01-80", 19800101},
      {"02-29-00", 20000229},
      {"1-5-94", 19940105},
      {"1-05-94", 19940105},
      {" 1- 5-94", 19940105},
      {"123194", 19941231},
      {"99-99-99", 19999999},
      {"00-00-00", 20000000},
      {"", 0},
      {"        ", 0},
      {"  -  -  ", 0},
      {"AB-CD-EF", 0},
      {"06-15", 0},
      {"06-15-1995", 0},
      {"12345", 0},
      {"061595x", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(DateKey(c.text), c.key) << '"' << c.text << '"';

  // The reason the key exists: as MMDDYY, 12-31-94 would sort after 01-01-95, and 01-01-80
  // after 12-31-79 (which is 2079).
  EXPECT_LT(DateKey("12-31-94"), DateKey("01-01-95"));
  EXPECT_LT(DateKey("12-31-99"), DateKey("01-01-00"));
  EXPECT_LT(DateKey("01-01-80"), DateKey("12-31-79"));
}

// As a number the date loses its leading zero, so 10180 has to be read as 01-01-80. The fraction
// is rounded, not cut: 61593.9996 must give 61594, or the year would slip to 93.
TEST(DateKey, OfNumberAgreesWithText) {
  struct Case {
    double number;
    const char* text;
    int64_t key;
  } cases[] = {
      {61595, "06-15-95", 19950615},
      {123179, "12-31-79", 20791231},
      {10180, "01-01-80", 19800101},
      {10100, "01-01-00", 20000101},
      {999999, "99-99-99", 19999999},
      {0, "00-00-00", 20000000},
      // A 4-byte float field may hand back a value a hair off the whole number.
      {61593.9996, "06-15-94", 19940615},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DateKeyOfNumber(c.number), c.key) << c.number;
    EXPECT_EQ(DateTextOfNumber(c.number), c.text) << c.number;
    EXPECT_EQ(DateKey(c.text), c.key) << c.text;
  }
  EXPECT_EQ(DateKeyOfNumber(-1), 0);
  // More than six digits, as a damaged field holds them, is no date either.
  EXPECT_EQ(DateKeyOfNumber(1000000), 0);
  EXPECT_EQ(DateKeyOfNumber(1.7e38), 0);
  EXPECT_EQ(DateKeyOfNumber(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(DateTextOfNumber(std::numeric_limits<double>::infinity()), "00-00-00");
}

// Blank and unreadable texts give 0, the same number as 00-00-00, so the number alone cannot tell
// them apart.
TEST(DateKey, TextToNumberAndBack) {
  const char* texts[] = {"06-15-95", "12-31-79", "01-01-00", "99-99-99", "00-00-00", "02-30-95"};
  for (const char* t : texts) EXPECT_EQ(DateTextOfNumber(DateNumberOf(t)), t);
  EXPECT_EQ(DateNumberOf("06-15-95"), 61595);
  EXPECT_EQ(DateNumberOf("1-5-94"), 10594);
  EXPECT_EQ(DateNumberOf("  -  -  "), 0);
  EXPECT_EQ(DateNumberOf("garbage"), 0);
}

TEST(DateKey, TodayFromElement76InEitherFormat) {
  Profile american{};
  american[76] = "06-15-1995";
  Profile international{};
  international[75] = "I";
  international[76] = "15-06-1995";  // 15 June

  EXPECT_EQ(TodayDate(american), "06-15-95");
  EXPECT_EQ(TodayDate(international), "06-15-95");
  EXPECT_EQ(TodayKey(american), 19950615);
  EXPECT_EQ(TodayKey(international), 19950615);
  auto today = TodayOf(international);
  ASSERT_TRUE(today.has_value());
  EXPECT_EQ(today->year, 1995);
  EXPECT_EQ(today->month, 6);
  EXPECT_EQ(today->day, 15);

  // A year after 2079 is kept as four digits: the key is not built from the short year.
  Profile late{};
  late[76] = "01-02-2085";
  EXPECT_EQ(TodayKey(late), 20850102);
  EXPECT_EQ(TodayDate(late), "01-02-85");

  Profile unset{};
  EXPECT_EQ(TodayDate(unset), "");
  EXPECT_EQ(TodayKey(unset), 0);
  EXPECT_FALSE(TodayOf(unset).has_value());
  // Slashes are not accepted as separators, even with four year digits.
  unset[76] = "06/15/1995";
  EXPECT_FALSE(TodayOf(unset).has_value());
}

TEST(DateKey, OnlyCapitalIMeansInternational) {
  Profile p{};
  EXPECT_FALSE(IsInternationalDates(p));
  p[75] = "A";
  EXPECT_FALSE(IsInternationalDates(p));
  p[75] = "i";
  EXPECT_FALSE(IsInternationalDates(p));
  p[75] = "I";
  EXPECT_TRUE(IsInternationalDates(p));
}

}  // namespace
}  // namespace kestrel::data
