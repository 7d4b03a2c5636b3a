// Number pictures: the formatting masks that every screen and report uses for amounts, counts
// and percentages, and the plain numeric form in which numbers are shown without a mask.
//
// A picture is literal text around one numeric field. The field is made of:
//   #      a digit position
//   .      the decimal point; the #s after it are the decimal places
//   ,      (left of the point) thousands separators every three digits; also a digit position
//   $$     a dollar sign floating against the first digit; two positions, one for the "$"
//   **     leading blanks filled with "*"; two digit positions
//   **$    both: three positions, one for the "$"
//   +      at the start or end of the field: the sign, "+" or "-", always shown there
//   -      at the end of the field: "-" after a negative value, a blank after any other
// Without a sign position a negative value has its "-" in front of the digits, using one of the
// digit positions. Values are rounded half away from zero to the decimal places. A value that
// does not fit its field is shown whole, with a "%" in front, and the line grows by that much.
// Any other character (a single "$" or "*", "%", letters, blanks) is copied as it stands.
// Only the first field is filled; text from a second field on is left off.
#pragma once

#include <string>

namespace kestrel::ui {

std::string FormatPicture(const std::string& picture, double value);

// The plain numeric form of a number: a leading blank (or "-"), at most 7 significant digits,
// no leading zero before the point and no trailing zeros after it: " 12.5", "-3", " .5", " 0";
// numbers that need more than 7 digits in that form are written with an exponent
// (" 1.234568E+07", " 1E-08").
std::string PlainNumber(double value);

}  // namespace kestrel::ui
