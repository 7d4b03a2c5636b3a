// Money: the one conversion from dollar amounts (as the detail entries hold them) to whole cents
// (as balances and totals hold them). Every balance update goes through CentsOf so that the
// same amount always moves a balance by the same number of cents.
#pragma once

#include <cstdint>

namespace kestrel::data {

// amount x 100 rounded half away from zero, as the decimal amount the operator typed: a double
// such as 1.115 (really 1.11499999...) gives 112, -2.675 gives -268. Works from the amount's
// nearest 15-digit decimal, which is exactly what was typed for any amount a field can hold.
// NaN gives 0; values beyond the int64 range are clamped.
int64_t CentsOf(double dollars);

// cents / 100 as a dollar amount (the nearest double).
double DollarsOf(int64_t cents);

}  // namespace kestrel::data
