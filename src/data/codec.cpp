/*
 * Converts numbers and text to and from the fixed-width byte fields of the data files: S4 and D8
 * binary floats, I2 integers, text set left or right, and numbers written as text. The number
 * encoders refuse a value the field cannot hold and leave the field untouched, while the decoders
 * have no error to return and give 0 for a number they cannot read. PackFloat serves both float
 * encoders. FormatNumText builds on Decompose and Render, and reads its shortened candidates back
 * with ParseNumber to check them.
 */
#include "data/codec.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "data/money.h"

namespace kestrel::data {

using platform::Status;

namespace {

// Splits a non-negative finite value into the mantissa (leading bit at bit `bits` - 1) and the
// biased exponent of the file format, rounding to nearest. e = 0 means the value is 0.
Status PackFloat(double value, int bits, int* biasedExponent, uint64_t* mantissa) {
  if (!std::isfinite(value)) return Status::Invalid("not a number");
  double magnitude = std::fabs(value);
  if (magnitude == 0) {
    *biasedExponent = 0;
    *mantissa = 0;
    return Status::Ok();
  }
  int exponent = 0;
  // For 10 with 24 bits: 0.625 x 2^4, scaled 10485760, biased exponent 132. Dropping the leading
  // bit leaves 2097152, and EncodeS4 stores the bytes 00 00 20 84. The leading bit is always 1, so
  // the file need not hold it.
  double fraction = std::frexp(magnitude, &exponent);  // [0.5, 1)
  double scaled = std::nearbyint(std::ldexp(fraction, bits));
  // Rounding can carry past the top bit: 16777215.5 in 24 bits becomes 2^24, which is halved to
  // 2^23 with the exponent one higher.
  if (scaled >= std::ldexp(1.0, bits)) {
    scaled = std::ldexp(1.0, bits - 1);
    ++exponent;
  }
  int biased = exponent + 128;
  // Exponent 0 is kept for the value 0 and 255 is the most a byte holds, so values from 2^127 up
  // are refused.
  if (biased > 255) return Status::Invalid("number too large for the field");
  if (biased < 0) {
    *biasedExponent = 0;  // far below the smallest value: 0
    *mantissa = 0;
    return Status::Ok();
  }
  if (biased == 0) {
    // Between half the smallest value and the smallest: the nearest is the smallest.
    biased = 1;
    scaled = std::ldexp(1.0, bits - 1);
  }
  *biasedExponent = biased;
  *mantissa = static_cast<uint64_t>(scaled) - (uint64_t{1} << (bits - 1));
  return Status::Ok();
}

// Digits (without leading or trailing zeros) and the decimal exponent of a positive finite
// value: value = 0.d1d2d3... x 10^(pointPosition). `significant` 0 asks for the shortest
// digits that read back as the same double.
void Decompose(double magnitude, int significant, std::string* digits, int* pointPosition) {
  char text[64];
  if (significant == 0) {
    auto result =
        std::to_chars(text, text + sizeof text - 1, magnitude, std::chars_format::scientific);
    *result.ptr = '\0';
  } else {
    std::snprintf(text, sizeof text, "%.*e", significant - 1, magnitude);
  }
  digits->clear();
  const char* p = text;
  for (; *p && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') digits->push_back(*p);
  }
  // The text is d.ddd with its exponent, while the point position counts from before the first
  // digit, hence one more: 1234.5 is 1.2345e+03, giving digits 12345 and position 4.
  int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
  while (digits->size() > 1 && digits->back() == '0') digits->pop_back();
  *pointPosition = exponent + 1;
}

// BASIC-style body (no sign) from digits and the point position.
std::string Render(const std::string& digits, int pointPosition) {
  // Never uses an exponent: digit 5 at position -1 gives .05, 12 at position 4 gives 1200, and
  // 12345 at position 4 gives 1234.5.
  if (digits == "0") return "0";
  int count = static_cast<int>(digits.size());
  if (pointPosition <= 0) return "." + std::string(-pointPosition, '0') + digits;
  if (pointPosition >= count) return digits + std::string(pointPosition - count, '0');
  return digits.substr(0, pointPosition) + "." + digits.substr(pointPosition);
}

// BASIC-style body of a positive value rounded to `places` digits after the point.
std::string FixedBody(double magnitude, int places) {
  // Holds the longest case: 309 digits before the point of the largest double, the point, and the
  // 15 places FormatNumText asks for at most.
  char text[400];
  std::snprintf(text, sizeof text, "%.*f", places, magnitude);
  std::string body = text;
  if (body.find('.') != std::string::npos) {
    while (body.back() == '0') body.pop_back();
    if (body.back() == '.') body.pop_back();
  }
  if (body.size() > 1 && body[0] == '0') body.erase(0, 1);
  return body;
}

std::string SignedText(bool negative, const std::string& body) {
  return (negative ? "-" : " ") + body;
}

// Applies the field rule: as it is, else without the leading blank, else it does not fit.
bool FitText(std::string text, int width, std::string* out) {
  // A positive number may give up its sign place: " 12345" fits 5 characters as "12345", but
  // "-12345" does not.
  if (static_cast<int>(text.size()) > width && text[0] == ' ') text.erase(0, 1);
  if (static_cast<int>(text.size()) > width) return false;
  *out = std::string(width - text.size(), ' ') + text;
  return true;
}

Status DoesNotFit(const std::string& text, int width) {
  return Status::Invalid("number \"" + text + "\" does not fit a field of " +
                         std::to_string(width) + " characters");
}

}  // namespace

// ---- S4 / D8 -------------------------------------------------------------------------------

Status EncodeS4(double value, std::span<uint8_t> out) {
  if (out.size() != 4) return Status::Invalid("S4 field must be 4 bytes");
  int e = 0;
  uint64_t m = 0;
  Status s = PackFloat(value, 24, &e, &m);
  if (!s.ok()) return s;
  if (e == 0) {
    std::fill(out.begin(), out.end(), 0);
    return Status::Ok();
  }
  out[0] = static_cast<uint8_t>(m & 0xff);
  out[1] = static_cast<uint8_t>((m >> 8) & 0xff);
  out[2] = static_cast<uint8_t>(((m >> 16) & 0x7f) | (std::signbit(value) ? 0x80 : 0));
  out[3] = static_cast<uint8_t>(e);
  return Status::Ok();
}

// A fraction held in 24 bits stands for the shortest decimal that rounds to it: a price typed
// as 2.675 is stored as 2.67499995..., and every reader (pictures, cents, comparisons) must see
// 2.675 again, as the system always showed it. Whole numbers are exact and pass straight through.
double DecimalOfSingle(double exact) {
  if (exact == std::floor(exact)) return exact;
  const double magnitude = std::fabs(exact);
  // Below float's normal range, where the S4 format still has values, the cast would lose digits,
  // so the exact value is returned.
  if (magnitude < static_cast<double>(std::numeric_limits<float>::min()) ||
      magnitude > static_cast<double>(std::numeric_limits<float>::max()))
    return exact;
  char text[32];
  auto written = std::to_chars(text, text + sizeof text, static_cast<float>(exact));
  if (written.ec != std::errc()) return exact;
  double decimal = exact;
  if (std::from_chars(text, written.ptr, decimal).ec != std::errc()) return exact;
  return decimal;
}

double DecodeS4(std::span<const uint8_t> in) {
  if (in.size() < 4 || in[3] == 0) return 0;
  // value = 1.m x 2^(e - 129): the same bits as a double with exponent field e - 129 + 1023.
  uint64_t mantissa = in[0] | (in[1] << 8) | ((in[2] & 0x7fu) << 16);
  // For the exponent byte 132, 132 + 894 is 1026, a double's field for 2^3, so 10 comes back as
  // 1.25 x 8.
  uint64_t bits =
      (uint64_t{in[2] & 0x80u} << 56) | (uint64_t{in[3] + 894u} << 52) | (mantissa << 29);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return DecimalOfSingle(value);
}

Status EncodeD8(double value, std::span<uint8_t> out) {
  if (out.size() != 8) return Status::Invalid("D8 field must be 8 bytes");
  int e = 0;
  uint64_t m = 0;
  // 56 bits exceed a double's 53, so the digits survive exactly and only the narrower exponent
  // range can refuse or flatten a value.
  Status s = PackFloat(value, 56, &e, &m);
  if (!s.ok()) return s;
  if (e == 0) {
    std::fill(out.begin(), out.end(), 0);
    return Status::Ok();
  }
  for (int i = 0; i < 6; ++i) out[i] = static_cast<uint8_t>((m >> (8 * i)) & 0xff);
  out[6] = static_cast<uint8_t>(((m >> 48) & 0x7f) | (std::signbit(value) ? 0x80 : 0));
  out[7] = static_cast<uint8_t>(e);
  return Status::Ok();
}

double DecodeD8(std::span<const uint8_t> in) {
  if (in.size() < 8 || in[7] == 0) return 0;
  uint64_t m = 0;
  for (int i = 0; i < 6; ++i) m |= uint64_t{in[i]} << (8 * i);
  m |= uint64_t{in[6] & 0x7fu} << 48;
  // The 56 bits are read as a whole number, so the exponent gives up 56 beside the bias. Unlike
  // DecodeS4, no shorter decimal is looked for.
  double value = std::ldexp(static_cast<double>((uint64_t{1} << 55) | m), in[7] - 128 - 56);
  return (in[6] & 0x80) ? -value : value;
}

double RoundToS4(double value) {
  uint8_t bytes[4];
  // A value S4 cannot hold comes back unchanged; 0.123456789 comes back as 0.12345679.
  if (!EncodeS4(value, bytes).ok()) return value;
  return DecodeS4(bytes);
}

bool IsExactInS4(double value) {
  uint8_t bytes[4];
  if (!EncodeS4(value, bytes).ok()) return false;
  // Compared after the trip through DecimalOfSingle, so 2.675 counts as exact, while 16777217 does
  // not, since it becomes 16777216.
  return DecodeS4(bytes) == value;
}

// ---- I2 ------------------------------------------------------------------------------------

Status EncodeI2(int64_t value, std::span<uint8_t> out) {
  if (out.size() != 2) return Status::Invalid("I2 field must be 2 bytes");
  if (value < -32768 || value > 32767) return Status::Invalid("number too large for an I2 field");
  uint16_t bits = static_cast<uint16_t>(static_cast<int16_t>(value));
  out[0] = static_cast<uint8_t>(bits & 0xff);
  out[1] = static_cast<uint8_t>(bits >> 8);
  return Status::Ok();
}

int64_t DecodeI2(std::span<const uint8_t> in) {
  if (in.size() < 2) return 0;
  return static_cast<int16_t>(static_cast<uint16_t>(in[0] | (in[1] << 8)));
}

// ---- text / rtext --------------------------------------------------------------------------

void EncodeText(std::string_view value, std::span<uint8_t> out) {
  size_t n = std::min(value.size(), out.size());
  std::copy(value.begin(), value.begin() + n, out.begin());
  std::fill(out.begin() + n, out.end(), ' ');
}

void EncodeRText(std::string_view value, std::span<uint8_t> out) {
  // Too long a value loses its end here as well, not its beginning, although the field is filled
  // from the right.
  size_t n = std::min(value.size(), out.size());
  size_t pad = out.size() - n;
  std::fill(out.begin(), out.begin() + pad, ' ');
  std::copy(value.begin(), value.begin() + n, out.begin() + pad);
}

std::string DecodeText(std::span<const uint8_t> in) {
  size_t end = in.size();
  while (end > 0 && in[end - 1] == ' ') --end;
  return std::string(in.begin(), in.begin() + end);
}

std::string DecodeRText(std::span<const uint8_t> in) {
  size_t start = 0;
  while (start < in.size() && in[start] == ' ') ++start;
  return std::string(in.begin() + start, in.end());
}

// ---- num-text ------------------------------------------------------------------------------

std::string FormatNumber(double value) {
  if (!std::isfinite(value)) return "";
  if (value == 0) return " 0";
  std::string digits;
  int point = 0;
  Decompose(std::fabs(value), 0, &digits, &point);
  // Only a value that needs more than 15 digits is rounded to 15: 0.1 + 0.2 has the shortest form
  // 0.30000000000000004 and is written as .3.
  if (digits.size() > 15) Decompose(std::fabs(value), 15, &digits, &point);
  return SignedText(value < 0, Render(digits, point));
}

std::string FormatNumber(int64_t value) {
  // Negated as unsigned, because the smallest int64_t has no positive counterpart.
  if (value < 0) return "-" + std::to_string(-static_cast<uint64_t>(value));
  return " " + std::to_string(value);
}

Status FormatNumText(double value, int width, std::string* out) {
  if (!std::isfinite(value)) return Status::Invalid("not a number");
  std::string text = FormatNumber(value);
  if (FitText(text, width, out)) return Status::Ok();
  // Too long: give up digits after the point, but never a cent of the value.
  size_t point = text.find('.');
  int decimals = point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
  int64_t cents = CentsOf(value);
  // 12.3401 in 5 characters: 3 places give 12.34, which keeps the cents and fits. 123.45 in 5
  // characters fails, since 1 place would change the cents. A negative value that shortens to 0
  // loses its minus.
  for (int places = std::min(decimals - 1, 15); places >= 0; --places) {
    std::string body = FixedBody(std::fabs(value), places);
    std::string candidate = SignedText(value < 0 && body != "0", body);
    if (CentsOf(ParseNumber(candidate)) != cents) break;
    if (FitText(candidate, width, out)) return Status::Ok();
  }
  return DoesNotFit(text, width);
}

Status FormatNumText(int64_t value, int width, std::string* out) {
  std::string text = FormatNumber(value);
  if (FitText(text, width, out)) return Status::Ok();
  return DoesNotFit(text, width);
}

Status EncodeNumText(double value, std::span<uint8_t> out) {
  std::string text;
  Status s = FormatNumText(value, static_cast<int>(out.size()), &text);
  if (s.ok()) std::copy(text.begin(), text.end(), out.begin());
  return s;
}

Status EncodeNumText(int64_t value, std::span<uint8_t> out) {
  std::string text;
  Status s = FormatNumText(value, static_cast<int>(out.size()), &text);
  if (s.ok()) std::copy(text.begin(), text.end(), out.begin());
  return s;
}

double ParseNumber(std::string_view text) {
  // Zero bytes are skipped like blanks, so a field of nothing but zero bytes reads as 0. Reading
  // stops at the first character that is no part of a number: "12AB" gives 12.
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\0')) ++i;
  size_t start = i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  size_t digitsStart = i;
  size_t digits = 0;
  auto skipDigits = [&] {
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      ++i;
      ++digits;
    }
  };
  skipDigits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    skipDigits();
  }
  if (digits == 0) return 0;
  size_t mantissaEnd = i;
  std::string exponent;
  // D marks an exponent as well as E and is turned into the e that from_chars expects; without
  // digits after it the letter is ignored, so "5E" is 5.
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    size_t j = i + 1;
    std::string sign;
    if (j < text.size() && (text[j] == '-' || text[j] == '+')) sign = text[j++];
    size_t firstDigit = j;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
    if (j > firstDigit)
      exponent = "e" + sign + std::string(text.substr(firstDigit, j - firstDigit));
  }
  double value = 0;
  // from_chars takes a leading minus but no plus, so a plus sign goes the longer way, as an
  // exponent does.
  if (exponent.empty() && !(start < digitsStart && text[start] == '+')) {
    // The common form, read in place.
    auto result = std::from_chars(text.data() + start, text.data() + mantissaEnd, value);
    return result.ec == std::errc() ? value : 0;
  }
  std::string number = std::string(text.substr(digitsStart, mantissaEnd - digitsStart)) + exponent;
  auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  if (result.ec != std::errc()) return 0;
  return negative ? -value : value;
}

bool IsNumberText(std::string_view text) {
  // Stricter than ParseNumber: the whole text between the blanks must be a number, so "12AB", "5E"
  // and a blank field are refused here though ParseNumber reads them as 12, 5 and 0.
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  size_t i = 0;
  auto digitsFrom = [&] {
    const size_t from = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i - from;
  };
  if (text[i] == '-' || text[i] == '+') ++i;
  size_t digits = digitsFrom();
  if (i < text.size() && text[i] == '.') {
    ++i;
    digits += digitsFrom();
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    if (digitsFrom() == 0) return false;
  }
  return i == text.size();
}

double DecodeNumText(std::span<const uint8_t> in) {
  return ParseNumber(std::string_view(reinterpret_cast<const char*>(in.data()), in.size()));
}

int64_t WholeNumberOf(double value) {
  constexpr double kLimit = 9007199254740992.0;  // 2^53
  if (std::isnan(value)) return 0;
  // Must come before the cast, which is undefined for doubles outside int64_t; infinities end at
  // the limit, and NaN is dealt with above.
  value = std::clamp(value, -kLimit, kLimit);
  // Nearest, halves away from zero; exact below 2^53.
  int64_t whole = static_cast<int64_t>(value);
  // Testing the fraction gives 3 for 2.5 and -3 for -2.5; adding 0.5 first would round
  // 0.49999999999999994 up to 1.
  double fraction = value - static_cast<double>(whole);
  if (fraction >= 0.5) ++whole;
  if (fraction <= -0.5) --whole;
  return whole;
}

}  // namespace kestrel::data
