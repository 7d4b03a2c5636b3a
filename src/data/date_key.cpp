#include "data/date_key.h"

#include <cmath>
#include <cstdio>

namespace kestrel::data {

namespace {

// A field of 1-`maxDigits` digits, blanks around it allowed (older records were written with
// the blanks of a number's text); nothing for anything else.
std::optional<int> FieldValue(std::string_view field, size_t maxDigits) {
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
  if (field.empty() || field.size() > maxDigits) return std::nullopt;
  int value = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

struct DateFields {
  int month = 0;
  int day = 0;
  int year = 0;  // two digits
};

std::optional<DateFields> ParseHeldDate(std::string_view text) {
  size_t first = text.find('-');
  if (first == std::string_view::npos) {
    if (text.size() != 6) return std::nullopt;
    auto number = FieldValue(text, 6);
    if (!number) return std::nullopt;
    return DateFields{*number / 10000, *number / 100 % 100, *number % 100};
  }
  size_t second = text.find('-', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  auto month = FieldValue(text.substr(0, first), 2);
  auto day = FieldValue(text.substr(first + 1, second - first - 1), 2);
  auto year = FieldValue(text.substr(second + 1), 2);
  if (!month || !day || !year) return std::nullopt;
  return DateFields{*month, *day, *year};
}

std::optional<int64_t> WholeNumber(double value) {
  // Far beyond any date: no whole number the conversion below could hold.
  if (!std::isfinite(value) || value < 0 || value > 1e15) return std::nullopt;
  return static_cast<int64_t>(std::llround(value));
}

}  // namespace

int FullYear(int twoDigitYear) {
  return twoDigitYear > 79 ? 1900 + twoDigitYear : 2000 + twoDigitYear;
}

int64_t DateKeyOfParts(int year, int month, int day) {
  return static_cast<int64_t>(year) * 10000 + static_cast<int64_t>(month) * 100 + day;
}

int64_t DateKey(std::string_view mmddyy) {
  auto d = ParseHeldDate(mmddyy);
  if (!d) return 0;
  return DateKeyOfParts(FullYear(d->year), d->month, d->day);
}

int64_t DateKeyOfNumber(double mmddyy) {
  auto n = WholeNumber(mmddyy);
  // Six digits at most: anything longer is a damaged field, no date.
  if (!n || *n > 999999) return 0;
  return DateKeyOfParts(FullYear(static_cast<int>(*n % 100)), static_cast<int>(*n / 10000),
                        static_cast<int>(*n / 100 % 100));
}

double DateNumberOf(std::string_view mmddyy) {
  auto d = ParseHeldDate(mmddyy);
  if (!d) return 0;
  return d->month * 10000.0 + d->day * 100.0 + d->year;
}

std::string DateTextOfNumber(double mmddyy) {
  int64_t n = WholeNumber(mmddyy).value_or(0);
  // A number beyond MMDDYY cannot be a date; its low six digits are shown rather than a wider
  // text that would break the eight-character fields it is shown in.
  n %= 1000000;
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%02d", static_cast<int>(n / 10000),
                static_cast<int>(n / 100 % 100), static_cast<int>(n % 100));
  return text;
}

bool IsInternationalDates(const Profile& profile) { return profile[75] == "I"; }

std::optional<CalendarDate> TodayOf(const Profile& profile) {
  const std::string& today = profile[76];
  if (today.size() != 10 || today[2] != '-' || today[5] != '-') return std::nullopt;
  auto first = FieldValue(std::string_view(today).substr(0, 2), 2);
  auto second = FieldValue(std::string_view(today).substr(3, 2), 2);
  auto year = FieldValue(std::string_view(today).substr(6, 4), 4);
  if (!first || !second || !year) return std::nullopt;
  if (IsInternationalDates(profile)) return CalendarDate{*year, *second, *first};
  return CalendarDate{*year, *first, *second};
}

std::string TodayDate(const Profile& profile) {
  const std::string& today = profile[76];
  if (today.size() < 8) return "";
  std::string date = today.substr(0, 6) + today.substr(today.size() - 2);
  if (IsInternationalDates(profile))
    date = date.substr(3, 2) + "-" + date.substr(0, 2) + date.substr(5);
  return date;
}

int64_t TodayKey(const Profile& profile) {
  auto today = TodayOf(profile);
  if (!today) return 0;
  return DateKeyOfParts(today->year, today->month, today->day);
}

}  // namespace kestrel::data
