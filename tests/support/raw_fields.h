// Reading a data file's bytes by the offsets its layout documents, without the record codec,
// and the amounts of printed reports: for the tests that check a report against sums made
// independently from the files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/codec.h"

namespace kestrel::testing {

// `width` bytes from `at` as text.
inline std::string TextAt(const std::vector<uint8_t>& bytes, size_t at, size_t width) {
  return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                     bytes.begin() + static_cast<std::ptrdiff_t>(at + width));
}

// The 4-byte number at `at`.
inline double S4At(const std::vector<uint8_t>& bytes, size_t at) {
  return data::DecodeS4(std::span<const uint8_t>(bytes.data() + at, 4));
}

// Dollars to cents, rounded half away from zero (plain arithmetic, not the program's CentsOf).
inline int64_t Cents(double dollars) {
  return static_cast<int64_t>(dollars * 100 + (dollars < 0 ? -0.5 : 0.5));
}

// Cents of a printed amount such as "$1,234.56", "-$12.00" or "$5.00-".
inline int64_t CentsOfPrinted(const std::string& text) {
  std::string digits;
  bool negative = false;
  for (char c : text) {
    if (c == '-') negative = true;
    if (c >= '0' && c <= '9') digits += c;
  }
  const int64_t cents = digits.empty() ? 0 : std::stoll(digits);
  return negative ? -cents : cents;
}

}  // namespace kestrel::testing
