/*
 * Converts between what an operator types or reads and what the account header stores. The
 * functions keep no state and change no record: a reader takes the typed text and returns the
 * value to store or nullopt, and storing it is left to the caller. Telephone, taxpayer ID, ID code
 * and price level test for a lone "0" before anything else, because the later tests would refuse
 * it or keep it as data. The interval and date functions work in pairs, so a change of form on one
 * side needs the other changed too.
 */
#include "accounts/account_header_fields.h"

#include <cstdlib>

#include "data/codec.h"
#include "data/text.h"

namespace kestrel::accounts {
namespace {

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!data::IsDigit(c)) return false;
  return true;
}

// Position p (1-based) of `text` holds c.
bool At(std::string_view text, size_t p, char c) { return text.size() >= p && text[p - 1] == c; }

// Keeps the last two digits of the absolute value: 2024 gives "24", 5 gives "05". Without llabs a
// negative remainder would yield characters below '0'.
std::string TwoDigits(int64_t value) {
  int64_t v = std::llabs(value) % 100;
  return std::string(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10);
}

}  // namespace

std::string TelephoneDigits(const data::HeaderRecord& header) {
  return data::RightAligned(header.HdrTelephone, 10);
}

std::optional<std::string> TelephoneAnswer(std::string_view stored, std::string_view typed) {
  // The fixed positions below need the stored number at ten characters. With "2125550147" stored,
  // "555-0199" gives "2125550199" and "0123" gives "2125550123".
  const std::string old = data::RightAligned(stored, 10);
  std::string t(typed);
  if (t == "0") return std::string(10, ' ');
  switch (t.size()) {
    case 10:
      return t;
    case 12:
      if (At(t, 4, '-') && At(t, 8, '-')) return t.substr(0, 3) + t.substr(4, 3) + t.substr(8, 4);
      return std::nullopt;
    case 8:
      if (At(t, 4, '-')) return old.substr(0, 3) + t.substr(0, 3) + t.substr(4, 4);
      return std::nullopt;
    case 7:
      return old.substr(0, 3) + t;
    case 4:
      return old.substr(0, 6) + t;
    default:
      return std::nullopt;
  }
}

std::string TelephoneShown(std::string_view stored) {
  const std::string t = data::RightAligned(stored, 10);
  if (t.find_first_not_of(' ') == std::string::npos) return std::string(12, ' ');
  std::string local = t.substr(3, 3) + "-" + t.substr(6, 4);
  if (t.substr(0, 3) == "   ") return "    " + local;
  return t.substr(0, 3) + "-" + local;
}

std::optional<std::string> TaxpayerIdAnswer(std::string_view typed) {
  std::string t(typed);
  if (t == "0") return std::string();
  // Up to nine characters pass as they are, so only the two dashed forms need taking apart, and
  // both shrink to nine: "12-3456789" becomes "123456789".
  if (t.size() < 10) return t;
  if (t.size() == 10 && At(t, 3, '-')) return t.substr(0, 2) + t.substr(3, 7);
  if (t.size() == 11 && At(t, 4, '-') && At(t, 7, '-'))
    return t.substr(0, 3) + t.substr(4, 2) + t.substr(7, 4);
  return std::nullopt;
}

std::optional<std::string> IntervalCodeAnswer(std::string_view typed) {
  // The length limit bounds what atoi gets, yet leading zeros pass: "012" is 12 and is stored as
  // "B". 8 to 11 match no case and are refused.
  if (!AllDigits(typed) || typed.size() > 3) return std::nullopt;
  int value = std::atoi(std::string(typed).c_str());
  if (value >= 0 && value <= 7) return std::string(1, static_cast<char>('0' + value));
  if (value == 12) return std::string("B");
  if (value == 14) return std::string("C");
  if (value == 20) return std::string("D");
  return std::nullopt;
}

int IntervalNumberOf(std::string_view code) {
  if (code.empty() || code[0] == ' ') return 1;
  char c = code[0];
  if (data::IsDigit(c)) return c - '0';
  if (c == 'B') return 12;
  if (c == 'C') return 14;
  if (c == 'D') return 20;
  return 1;
}

std::string IntervalUnitOf(int number) {
  if (number == 1) return " month";
  if (number == 12 || number < 7) return "months";
  return "  days";
}

std::optional<NextDate> NextDateOf(std::string_view text) {
  std::string t(text);
  // At most one zero goes in, since the first insertion makes the text eight long: "3-05-24"
  // becomes "03-05-24", while "3-5-24" is refused.
  if (t.size() == 7 && At(t, 2, '-')) t.insert(0, "0");
  if (t.size() == 7 && At(t, 5, '-')) t.insert(3, "0");
  if (t.size() != 8 || !At(t, 3, '-') || !At(t, 6, '-')) return std::nullopt;
  const std::string mm = t.substr(0, 2), dd = t.substr(3, 2), yy = t.substr(6, 2);
  if (!AllDigits(mm) || !AllDigits(dd) || !AllDigits(yy)) return std::nullopt;
  NextDate date;
  // Both sides are two digits, so text order equals number order: "79" gives 2079, "80" gives
  // 1980. Month and day are not range-checked, so "99-99-99" gives 1999, 99, 99.
  date.year = (yy < "80" ? 2000 : 1900) + std::atoi(yy.c_str());
  date.month = std::atoi(mm.c_str());
  date.day = std::atoi(dd.c_str());
  return date;
}

std::string NextDateText(const data::HeaderRecord& header) {
  return TwoDigits(header.HdrNextMonth) + "-" + TwoDigits(header.HdrNextDay) + "-" +
         TwoDigits(header.HdrNextYear);
}

std::optional<std::string> IdCodeAnswer(std::string_view typed) {
  if (typed == "0") return std::string();
  if (typed.empty() || typed.size() > 6 || !data::IsDigit(typed[0])) return std::nullopt;
  return std::string(typed);
}

std::optional<std::string> PriceLevelAnswer(std::string_view typed) {
  if (typed == "0") return std::string();
  if (typed.size() != 1) return std::nullopt;
  char c = typed[0];
  if (c >= 'a' && c <= 'd') c = static_cast<char>(c - 'a' + 'A');
  if (c < 'A' || c > 'D') return std::nullopt;
  return std::string(1, c);
}

std::optional<std::string> ExemptionsAnswer(std::string_view typed) {
  // This compares text, not numbers: "10" sorts between "0" and "9" and gives "1", while "95"
  // sorts after "9" and is refused.
  if (typed.empty() || typed < std::string_view("0") || typed > std::string_view("9"))
    return std::nullopt;
  return std::string(1, typed[0]);
}

std::optional<std::string> YesNoAnswer(std::string_view typed) {
  if (typed == "y" || typed == "Y") return std::string("Y");
  if (typed == "n" || typed == "N") return std::string("N");
  return std::nullopt;
}

std::optional<double> PlainNumberAnswer(std::string_view typed) {
  size_t i = 0;
  if (i < typed.size() && (typed[i] == '-' || typed[i] == '+')) ++i;
  bool digits = false, point = false;
  for (; i < typed.size(); ++i) {
    if (data::IsDigit(typed[i])) {
      digits = true;
    } else if (typed[i] == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  // A sign or a point alone holds no digit and is refused; "-.5" and "5." pass.
  if (!digits) return std::nullopt;
  return data::ParseNumber(typed);
}

}  // namespace kestrel::accounts
