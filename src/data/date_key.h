// Dates as the files hold them, and the one way they are compared.
//
// A date is held either as the text "MM-DD-YY" or as the number MMDDYY (month x 10000 + day x
// 100 + two-digit year) in a floating-point field. Neither sorts by time, so every comparison
// goes through DateKey: the number YYYYMMDD, where a two-digit year above 79 is 19YY and any
// other is 20YY. The special values keep their plain arithmetic keys ("99-99-99" is 19999999,
// "00-00-00" and the number 0 are 20000000); callers that give them a meaning test for them
// before comparing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/run_state.h"

namespace kestrel::data {

// The four-digit year of a two-digit year: 80-99 are 1980-1999, 00-79 are 2000-2079.
int FullYear(int twoDigitYear);

// YYYYMMDD of a four-digit year, month and day, as they are.
int64_t DateKeyOfParts(int year, int month, int day);

// YYYYMMDD of a date held as text: "MM-DD-YY", also the shorter "M-D-YY" forms of older
// records and six digits "MMDDYY". 0 for a text that holds no date (blank, letters).
int64_t DateKey(std::string_view mmddyy);

// YYYYMMDD of a date held as the number MMDDYY (the number is rounded to a whole number
// first). 0 for a negative or non-finite number, or one of more than six digits.
int64_t DateKeyOfNumber(double mmddyy);

// The number MMDDYY of a date text (see DateKey for the forms read); 0 when the text holds no
// date.
double DateNumberOf(std::string_view mmddyy);

// The text "MM-DD-YY" of the number MMDDYY; "00-00-00" for a negative or non-finite number.
std::string DateTextOfNumber(double mmddyy);

// True when element 75 asks for dates typed and shown as DD-MM-YY.
bool IsInternationalDates(const Profile& profile);

// Today from element 76 (MM-DD-YYYY, or DD-MM-YYYY with international dates).
struct CalendarDate {
  int year = 0;  // four digits
  int month = 0;
  int day = 0;
};
// Nothing when element 76 does not hold a date of that form.
std::optional<CalendarDate> TodayOf(const Profile& profile);

// Today as the internal text "MM-DD-YY", whatever the operator's format; empty when element 76
// is shorter than a date.
std::string TodayDate(const Profile& profile);

// YYYYMMDD of today (0 when element 76 holds no date).
int64_t TodayKey(const Profile& profile);

}  // namespace kestrel::data
