#include "ui/picture.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kestrel::ui {
namespace {

// A number as decimal digits: value = 0.d1d2d3... x 10^pointAt. Working on the digits rather
// than on the binary value is what makes 2.675 round to 2.68 as the operator expects.
struct Decimal {
  bool negative = false;
  std::string digits;  // significant digits, no leading or trailing zeros; empty for zero
  int pointAt = 0;
};

// The value to 15 significant digits, all a double holds reliably. std::to_chars gives the
// digits printf's "%.14e" gives (both round the exact binary value), without printf's cost.
Decimal ToDecimal(double value) {
  Decimal d;
  if (value == 0 || !std::isfinite(value)) return d;
  d.negative = value < 0;
  char buf[40];
  const std::to_chars_result r =
      std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
  // d.dddddddddddddde+XX
  const char* e = std::find(buf, r.ptr, 'e');
  d.digits.reserve(15);
  d.digits.push_back(buf[0]);
  d.digits.append(buf + 2, static_cast<size_t>(e - (buf + 2)));
  int exponent = 0;
  std::from_chars(e + (e[1] == '+' ? 2 : 1), r.ptr, exponent);
  d.pointAt = exponent + 1;
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// Keeps `keep` leading digits, rounding half away from zero.
void KeepDigits(Decimal& d, int keep) {
  if (keep >= static_cast<int>(d.digits.size())) return;
  if (keep < 0) {
    d.digits.clear();
  } else {
    bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
      int i = keep - 1;
      while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
      if (i < 0) {
        d.digits.insert(0, "1");
        ++d.pointAt;
      } else {
        ++d.digits[i];
      }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  }
  if (d.digits.empty()) d = Decimal{};
}

// The digits before the point, without leading zeros ("" below 1).
std::string IntegerDigits(const Decimal& d) {
  if (d.pointAt <= 0) return "";
  std::string digits = d.digits.substr(0, d.pointAt);
  digits.resize(d.pointAt, '0');
  return digits;
}

std::string FractionDigits(const Decimal& d, int places) {
  std::string digits;
  for (int i = 0; i < places; ++i) {
    int at = d.pointAt + i;
    digits += (at >= 0 && at < static_cast<int>(d.digits.size())) ? d.digits[at] : '0';
  }
  return digits;
}

std::string Grouped(const std::string& digits) {
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

bool StartsWith(const std::string& text, size_t at, const char* what) {
  return text.compare(at, std::char_traits<char>::length(what), what) == 0;
}

bool FieldStartsAt(const std::string& picture, size_t at) {
  if (at >= picture.size()) return false;
  char c = picture[at];
  if (c == '#') return true;
  if (c == '.') return at + 1 < picture.size() && picture[at + 1] == '#';
  if (StartsWith(picture, at, "$$") || StartsWith(picture, at, "**")) return true;
  if (c == '+')
    return at + 1 < picture.size() && picture[at + 1] != '+' && FieldStartsAt(picture, at + 1);
  return false;
}

enum class Sign { kInFront, kLeadingPlus, kTrailingPlus, kTrailingMinus };

struct Field {
  int positions = 0;  // before the point, "$" and sign positions included
  int places = 0;
  bool point = false;
  bool commas = false;
  bool dollar = false;
  bool asterisks = false;
  Sign sign = Sign::kInFront;
};

// Reads the field that starts at `at`; returns the position after it.
size_t ReadField(const std::string& picture, size_t at, Field& f) {
  size_t n = picture.size();
  if (picture[at] == '+') {
    f.sign = Sign::kLeadingPlus;
    ++f.positions;
    ++at;
  }
  if (StartsWith(picture, at, "**$")) {
    f.asterisks = f.dollar = true;
    f.positions += 3;
    at += 3;
  } else if (StartsWith(picture, at, "**")) {
    f.asterisks = true;
    f.positions += 2;
    at += 2;
  } else if (StartsWith(picture, at, "$$")) {
    f.dollar = true;
    f.positions += 2;
    at += 2;
  }
  for (; at < n && (picture[at] == '#' || picture[at] == ','); ++at) {
    if (picture[at] == ',') f.commas = true;
    ++f.positions;
  }
  if (at < n && picture[at] == '.') {
    f.point = true;
    for (++at; at < n && picture[at] == '#'; ++at) ++f.places;
  }
  if (f.sign == Sign::kInFront && at < n && (picture[at] == '-' || picture[at] == '+')) {
    f.sign = picture[at] == '-' ? Sign::kTrailingMinus : Sign::kTrailingPlus;
    ++at;
  }
  return at;
}

std::string FormatField(const Field& f, double value) {
  Decimal d = ToDecimal(value);
  KeepDigits(d, d.pointAt + f.places);
  bool negative = d.negative;  // a value that rounds to zero has no sign

  std::string sign;
  if (f.sign == Sign::kLeadingPlus) sign = negative ? "-" : "+";
  if (f.sign == Sign::kInFront && negative) sign = "-";
  std::string trailing;
  if (f.sign == Sign::kTrailingMinus) trailing = negative ? "-" : " ";
  if (f.sign == Sign::kTrailingPlus) trailing = negative ? "-" : "+";

  std::string digits = IntegerDigits(d);
  int room = f.positions - static_cast<int>(sign.size()) - (f.dollar ? 1 : 0);
  // Below 1 a zero stands before the point when there is a position for it, and a field
  // without decimals always shows one.
  if (digits.empty() && (room >= 1 || !f.point)) digits = "0";
  if (f.commas) digits = Grouped(digits);

  std::string number = sign + (f.dollar ? "$" : "") + digits;
  int used = static_cast<int>(number.size());
  if (f.point) number += "." + FractionDigits(d, f.places);
  number += trailing;
  if (used > f.positions) return "%" + number;
  return std::string(f.positions - used, f.asterisks ? '*' : ' ') + number;
}

}  // namespace

std::string FormatPicture(const std::string& picture, double value) {
  std::string out;
  size_t at = 0;
  while (at < picture.size() && !FieldStartsAt(picture, at)) out += picture[at++];
  if (at == picture.size()) return out;
  Field field;
  at = ReadField(picture, at, field);
  out += FormatField(field, value);
  while (at < picture.size() && !FieldStartsAt(picture, at)) out += picture[at++];
  return out;
}

std::string PlainNumber(double value) {
  Decimal d = ToDecimal(value);
  KeepDigits(d, 7);
  if (d.digits.empty()) return " 0";
  std::string out = d.negative ? "-" : " ";
  const std::string& g = d.digits;
  int k = static_cast<int>(g.size());
  int p = d.pointAt;
  // Fixed notation whenever it needs no more than 7 digits.
  int fixedDigits = p >= k ? p : (p > 0 ? k : k - p);
  if (fixedDigits <= 7) {
    if (p >= k) return out + g + std::string(p - k, '0');
    if (p > 0) return out + g.substr(0, p) + "." + g.substr(p);
    return out + "." + std::string(-p, '0') + g;
  }
  int exponent = p - 1;
  char tail[16];
  std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  out += g.substr(0, 1);
  if (k > 1) out += "." + g.substr(1);
  return out + tail;
}

}  // namespace kestrel::ui
