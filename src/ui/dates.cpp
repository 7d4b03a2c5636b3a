#include "ui/dates.h"

#include <algorithm>

#include "data/date_key.h"
#include "data/text.h"

namespace kestrel::ui {

namespace {

bool AllDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return data::IsDigit(c); });
}

bool IsFunction(std::string_view group, std::string_view item, std::string_view g,
                std::string_view i) {
  return group == g && item == i;
}

// Where "99-99-99" (no next regular date) is an answer: the receivable and payable header
// dialogues.
bool TakesNoNextDate(std::string_view group, std::string_view item) {
  return IsFunction(group, item, "2", "3") || IsFunction(group, item, "3", "3");
}

// Where "00-00-00" (no date) is an answer: ledger editing.
bool TakesNoDate(std::string_view group, std::string_view item) {
  return IsFunction(group, item, "1", "6");
}

// Next regular dates (2.3, 3.3, 6.3) and payable due dates (3.1) lie ahead by nature.
bool TakesFutureDates(std::string_view group, std::string_view item) {
  return IsFunction(group, item, "2", "3") || IsFunction(group, item, "3", "3") ||
         IsFunction(group, item, "6", "3") || IsFunction(group, item, "3", "1");
}

// "a-b" or "a-b-c..." with its first two fields exchanged; a text without "-" as it is.
std::string ExchangeFirstFields(std::string_view text) {
  size_t first = text.find('-');
  if (first == std::string_view::npos) return std::string(text);
  size_t second = text.find('-', first + 1);
  std::string_view a = text.substr(0, first);
  std::string_view b = text.substr(
      first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1);
  std::string out(b);
  out += '-';
  out += a;
  if (second != std::string_view::npos) out += text.substr(second);
  return out;
}

// Three digits typed day first, as a month-first text with "-" between month and day, or
// nothing when the digits cannot be read one way only.
std::optional<std::string> DayFirstThreeDigits(std::string_view abc) {
  char a = abc[0], b = abc[1], c = abc[2];
  // a0c: day a of month 0c.
  if (b == '0') return std::string{'0', c, '-', a};
  // abc with b above 1 (or a day beginning with 0): day ab of month c. The "-" keeps month 1
  // from running into the day (1ab alone reads as an ambiguous month-first text) and lets a
  // month 0 be refused instead of turning into another date.
  if (b > '1' || a == '0') return std::string{c, '-', a, b};
  // 4-9 cannot begin a day of two digits: day a of month bc.
  if (a > '3') return std::string{b, c, '-', a};
  return std::nullopt;
}

// The international day-month order turned into month-day order; nothing when refused.
std::optional<std::string> ToMonthFirst(std::string_view text) {
  if (text.find('-') != std::string_view::npos) return ExchangeFirstFields(text);
  if (!AllDigits(text)) return std::nullopt;
  switch (text.size()) {
    case 2:
      return std::string{text[1], text[0]};
    case 3:
      return DayFirstThreeDigits(text);
    case 4:
      return std::string(text.substr(2)) + "-" + std::string(text.substr(0, 2));
    case 5: {
      auto monthDay = DayFirstThreeDigits(text.substr(0, 3));
      if (!monthDay) return std::nullopt;
      return *monthDay + "-" + std::string(text.substr(3));
    }
    default:
      // One digit is refused by the parse; six or more digits cannot be told apart from the
      // month-first six-digit form and are refused here.
      if (text.size() >= 6) return std::nullopt;
      return std::string(text);
  }
}

// A month-first text of 2-8 characters read by its length into "MM-DD-YY"; missing fields
// keep the template's ("00", "00", this year). Nothing when the form is not one of the known.
std::optional<std::string> ParseMonthFirst(std::string_view t, std::string_view thisYear) {
  std::string month = "00", day = "00", year(thisYear);
  // A field typed as one character lands in the second position ("3" is "03").
  auto set = [](std::string& field, std::string_view chars) {
    field = chars.size() == 1 ? "0" + std::string(chars) : std::string(chars);
  };
  auto at = [&](size_t position) { return t[position - 1]; };  // 1-based, as the forms read
  auto part = [&](size_t from, size_t count) { return t.substr(from - 1, count); };

  switch (t.size()) {
    case 2:  // MD
      set(month, part(1, 1));
      set(day, part(2, 1));
      break;
    case 3:
      if (at(2) == '-') {  // M-D
        set(month, part(1, 1));
        set(day, part(3, 1));
      } else if (at(1) >= '2' && at(1) <= '9') {  // MDD
        set(month, part(1, 1));
        set(day, part(2, 2));
      } else if (at(1) == '0') {  // 0MD
        set(month, part(1, 2));
        set(day, part(3, 1));
      } else if (at(2) >= '3' && at(2) <= '9') {  // 1DD with a day of 30 and more
        set(month, part(1, 1));
        set(day, part(2, 2));
      } else {
        return std::nullopt;  // 1-1x and 1-2x or 11-x and 12-x: cannot be told apart
      }
      break;
    case 4:
      if (at(2) == '-') {  // M-DD
        set(month, part(1, 1));
        set(day, part(3, 2));
      } else if (at(3) == '-') {  // MM-D
        set(month, part(1, 2));
        set(day, part(4, 1));
      } else if (part(1, 2) <= "12") {  // MMDD
        set(month, part(1, 2));
        set(day, part(3, 2));
      } else {  // MDYY
        set(month, part(1, 1));
        set(day, part(2, 1));
        set(year, part(3, 2));
      }
      break;
    case 5:
      if (at(3) == '-') {  // MM-DD
        set(month, part(1, 2));
        set(day, part(4, 2));
      } else if (at(1) == '0') {  // 0MDYY
        set(month, part(1, 2));
        set(day, part(3, 1));
        set(year, part(4, 2));
      } else {
        return std::nullopt;
      }
      break;
    case 6:
      if (at(2) == '-' && at(4) == '-') {  // M-D-YY
        set(month, part(1, 1));
        set(day, part(3, 1));
      } else {  // MMDDYY
        set(month, part(1, 2));
        set(day, part(3, 2));
      }
      set(year, part(5, 2));
      break;
    case 7:
      if (at(5) != '-') return std::nullopt;
      if (at(2) == '-') {  // M-DD-YY
        set(month, part(1, 1));
        set(day, part(3, 2));
      } else if (at(3) == '-') {  // MM-D-YY
        set(month, part(1, 2));
        set(day, part(4, 1));
      } else {
        return std::nullopt;
      }
      set(year, part(6, 2));
      break;
    case 8:  // MM-DD-YY
      if (at(3) != '-' || at(6) != '-') return std::nullopt;
      set(month, part(1, 2));
      set(day, part(4, 2));
      set(year, part(7, 2));
      break;
    default:
      return std::nullopt;
  }
  return month + "-" + day + "-" + year;
}

// The range check, and the refusal of dates after today where the function asks for it.
std::optional<std::string> CheckDate(std::string date, std::string_view group,
                                     std::string_view item, const data::Profile& profile) {
  std::string_view month = std::string_view(date).substr(0, 2);
  std::string_view day = std::string_view(date).substr(3, 2);
  std::string_view year = std::string_view(date).substr(6, 2);
  // Digits only: a character comparison alone would let "0:" pass as a month.
  if (!AllDigits(month) || !AllDigits(day) || !AllDigits(year)) return std::nullopt;
  // The day is not compared with the length of its month: 02-31 passes.
  if (month < "01" || month > "12" || day < "01" || day > "31") return std::nullopt;
  if (!TakesFutureDates(group, item)) {
    int64_t today = data::TodayKey(profile);
    if (today != 0 && data::DateKey(date) > today) return std::nullopt;
  }
  return date;
}

}  // namespace

std::string ToOperatorFormat(const data::Profile& profile, std::string_view internalDate) {
  if (!data::IsInternationalDates(profile)) return std::string(internalDate);
  return ExchangeFirstFields(internalDate);
}

std::string DatePrompt(const data::Profile& profile, std::string_view text,
                       std::string_view defaultDate) {
  std::string prompt(text);
  prompt += data::IsInternationalDates(profile) ? "(DD-MM-YY)" : "(MM-DD-YY)";
  prompt += " C/R=";
  prompt += defaultDate.empty() ? ToOperatorFormat(profile, data::TodayDate(profile))
                                : ToOperatorFormat(profile, defaultDate);
  return prompt;
}

std::optional<std::string> NormalizeDate(std::string_view typed, std::string_view defaultDate,
                                         std::string_view menuGroup, std::string_view menuItem,
                                         const data::Profile& profile) {
  const std::string& today = profile[76];
  std::string thisYear = today.size() >= 2 ? today.substr(today.size() - 2) : "00";

  std::string text(typed);
  std::replace(text.begin(), text.end(), '/', '-');

  if (text.empty()) {
    if (!defaultDate.empty()) {
      // The function's own special value may be its default (a header without a next date);
      // Enter keeps it as typing it would.
      if (TakesNoNextDate(menuGroup, menuItem) && defaultDate == kNoNextDate)
        return std::string(kNoNextDate);
      if (TakesNoDate(menuGroup, menuItem) && defaultDate == kNoDate) return std::string(kNoDate);
      // The default is already month first; older records may hold it without leading zeros.
      auto date = ParseMonthFirst(defaultDate, thisYear);
      if (!date) return std::nullopt;
      return CheckDate(*date, menuGroup, menuItem, profile);
    }
    // Today as the operator's format writes it, read like a typed date.
    if (today.size() < 8) return std::nullopt;
    text = today.substr(0, 6) + today.substr(today.size() - 2);
  } else if (TakesNoNextDate(menuGroup, menuItem) && (text == kNoNextDate || text == "999999")) {
    return std::string(kNoNextDate);
  } else if (TakesNoDate(menuGroup, menuItem) && (text == kNoDate || text == "0")) {
    return std::string(kNoDate);
  }

  if (data::IsInternationalDates(profile)) {
    auto monthFirst = ToMonthFirst(text);
    if (!monthFirst) return std::nullopt;
    text = *monthFirst;
  }
  auto date = ParseMonthFirst(text, thisYear);
  if (!date) return std::nullopt;
  return CheckDate(*date, menuGroup, menuItem, profile);
}

std::optional<std::string> NormalizeDate(const data::RunState& state, std::string_view typed,
                                         std::string_view defaultDate) {
  return NormalizeDate(typed, defaultDate, state.MenuGroup, state.MenuItem, state.profile);
}

}  // namespace kestrel::ui
