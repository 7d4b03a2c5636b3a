/*
 * Trims, pads, upper-cases and classifies text held as single bytes, without using the locale. The
 * string helpers return new strings and leave their input alone. Letter tests and accent removal
 * share one table lookup, so both agree on which bytes are accented letters.
 */
#include "data/text.h"

namespace kestrel::data {

bool IsBlank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

std::string Trim(std::string_view text) { return TrimLeft(TrimRight(text)); }

std::string TrimRight(std::string_view text) {
  size_t last = text.find_last_not_of(' ');
  if (last == std::string_view::npos) return "";
  return std::string(text.substr(0, last + 1));
}

std::string TrimLeft(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  // Needed because substr throws when its start is npos.
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first));
}

std::string Padded(std::string_view text, size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

std::string RightAligned(std::string_view text, size_t width) {
  if (text.size() >= width) return std::string(text.substr(0, width));
  return std::string(width - text.size(), ' ') + std::string(text);
}

std::string RightAlignedTail(std::string_view text, size_t width) {
  // With width 3, "12345" becomes "345" here but "123" in RightAligned.
  if (text.size() >= width) return std::string(text.substr(text.size() - width));
  return std::string(width - text.size(), ' ') + std::string(text);
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Upper(c);
  return out;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::optional<int64_t> DigitsValue(std::string_view text, size_t maxDigits) {
  const std::string digits = Trim(text);
  // Leading zeros count towards the limit: "007" with maxDigits 2 gives nothing. A maxDigits of up
  // to 18 keeps the value within int64_t.
  if (digits.empty() || digits.size() > maxDigits) return std::nullopt;
  int64_t value = 0;
  for (char c : digits) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

namespace {

// The base capital of CP437 0x80-0xA5, '\0' where the character is no letter.
constexpr char kAccentedBase[] = "CUEAAAACEEEIIIAAEAAOOOUUYOU\0\0\0\0\0AIOUNN";

char AccentedBase(unsigned char u) {
  if (u == 0xE1) return 'S';  // sharp s
  if (u < 0x80 || u > 0xA5) return '\0';
  // 0x90 is index 16, an 'E'; the five zeros stand at 0x9B to 0x9F.
  return kAccentedBase[u - 0x80];
}

}  // namespace

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         AccentedBase(static_cast<unsigned char>(c)) != '\0';
}

char BaseCapital(char c) {
  // The cast matters where char is signed: 0x90 would otherwise be negative.
  const char base = AccentedBase(static_cast<unsigned char>(c));
  return base != '\0' ? base : Upper(c);
}

}  // namespace kestrel::data
