#include "data/money.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace kestrel::data {
namespace {

// The slow path for amounts whose cents value lies within a few units of the last place of a
// half cent: round the amount's 15-significant-digit decimal form, which is the amount as typed.
int64_t CentsFromDecimal(double dollars) {
  char text[40];
  std::snprintf(text, sizeof text, "%.14e", std::fabs(dollars));
  // text is "d.dddddddddddddde+XX": 15 digits and a decimal exponent.
  char digits[16];
  int count = 0;
  const char* p = text;
  for (; *p && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') digits[count++] = *p;
  }
  int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
  // value = 0.d1d2...d15 x 10^(exponent + 1); cents keep exponent + 3 leading digits.
  int keep = exponent + 3;
  int64_t cents = 0;
  if (keep > 0) {
    for (int i = 0; i < keep; ++i) cents = cents * 10 + (i < count ? digits[i] - '0' : 0);
  }
  if (keep >= 0 && keep < count && digits[keep] >= '5') ++cents;
  return dollars < 0 ? -cents : cents;
}

}  // namespace

int64_t CentsOf(double dollars) {
  if (std::isnan(dollars)) return 0;
  double scaled = dollars * 100.0;
  if (scaled >= 9.2e18) return std::numeric_limits<int64_t>::max();
  if (scaled <= -9.2e18) return std::numeric_limits<int64_t>::min();
  double whole = std::floor(scaled);
  double fraction = scaled - whole;  // exact
  double magnitude = std::fabs(scaled);
  double ulp = std::nextafter(magnitude, std::numeric_limits<double>::infinity()) - magnitude;
  // The amount's own binary error and the product's rounding stay below two units in the last
  // place; outside that band around a half cent the nearest integer is the decimal answer.
  if (std::fabs(fraction - 0.5) > 8 * ulp) {
    return static_cast<int64_t>(fraction > 0.5 ? whole + 1 : whole);
  }
  return CentsFromDecimal(dollars);
}

double DollarsOf(int64_t cents) { return static_cast<double>(cents) / 100.0; }

}  // namespace kestrel::data
