// CentsOf: every dollars-to-cents step of the system, rounding half away from zero on the
// decimal amount as typed.
#include "data/money.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace kestrel::data {
namespace {

TEST(DataMoney, RoundsTheTypedAmountHalfAwayFromZero) {
  struct Case {
    double dollars;
    int64_t cents;
  } cases[] = {
      {1.115, 112},
      {0.285, 29},
      {-2.675, -268},
      {12.34, 1234},
      {1e7 + 0.01, 1000000001},
      {0, 0},
      {-0.0, 0},
      {0.005, 1},
      {-0.005, -1},
      {0.0049999, 0},
      {1.005, 101},
      {1.015, 102},
      {-1.115, -112},
      {2.5, 250},
      {0.994999, 99},
      {99999.995, 10000000},
      {123456789.125, 12345678913},
      {-0.01, -1},
      {0.07, 7},
      {4.35, 435},
      {1e-30, 0},
      {80.135, 8014},
  };
  for (const Case& c : cases) EXPECT_EQ(CentsOf(c.dollars), c.cents) << c.dollars;
}

TEST(DataMoney, EveryTypedHalfCentRoundsAway) {
  // Amounts typed with three decimals ending in 5, read the way a field would be parsed.
  for (int64_t c = 0; c < 2000000; c += 37) {
    char text[40];
    std::snprintf(text, sizeof text, "%lld.%02lld5", static_cast<long long>(c / 100),
                  static_cast<long long>(c % 100));
    double typed = std::strtod(text, nullptr);
    ASSERT_EQ(CentsOf(typed), c + 1) << text;
    ASSERT_EQ(CentsOf(-typed), -(c + 1)) << text;
    ASSERT_EQ(CentsOf(DollarsOf(c)), c);
  }
}

TEST(DataMoney, NonFiniteAndHugeValuesDoNotMisbehave) {
  EXPECT_EQ(CentsOf(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(CentsOf(1e300), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(CentsOf(-1e300), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(CentsOf(std::numeric_limits<double>::infinity()), std::numeric_limits<int64_t>::max());
}

}  // namespace
}  // namespace kestrel::data
