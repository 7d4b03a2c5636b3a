// The header fields as the operator types and reads them: telephone forms, taxpayer ID forms,
// interval codes, the next regular date, ID codes, price levels and exemptions. Each answer
// reader gives the value to store, or nothing when the answer is refused (the dialogue beeps
// and asks again); an empty answer is the dialogue's own business (it keeps the field).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/header_record.h"

namespace kestrel::accounts {

// ---- telephone ------------------------------------------------------------------------------

// HdrTelephone as its ten characters: area code (3), exchange (3), number (4), blanks where
// not given.
std::string TelephoneDigits(const data::HeaderRecord& header);
// The answer to the telephone question against the stored number: "0" clears; 10 characters
// are the whole number; 12 with "-" at positions 4 and 8 its ten digits; 8 with "-" at
// position 4, or 7, exchange and number (the area code kept); 4 the number alone (area code
// and exchange kept). Returns the new ten characters.
std::optional<std::string> TelephoneAnswer(std::string_view stored, std::string_view typed);
// "AAA-EEE-NNNN", "    EEE-NNNN" without an area code, 12 blanks without a number.
std::string TelephoneShown(std::string_view stored);

// ---- taxpayer ID ----------------------------------------------------------------------------

// "0" clears; fewer than 10 characters are kept as typed; 10 characters with "-" at position
// 3 (12-3456789) or 11 with "-" at positions 4 and 7 (123-45-6789) give their nine digits.
std::optional<std::string> TaxpayerIdAnswer(std::string_view typed);

// ---- interval -------------------------------------------------------------------------------

// Months 1-6 and 12, days 7, 14 and 20, or 0: the code stored ("1"-"7", "0", "B" for 12, "C"
// for 14, "D" for 20). Only a whole number is an interval.
std::optional<std::string> IntervalCodeAnswer(std::string_view typed);
// The number a code stands for; a blank code is one month.
int IntervalNumberOf(std::string_view code);
// " month" for 1, "months" for 12 and below 7, "  days" otherwise.
std::string IntervalUnitOf(int number);

// ---- next regular date ----------------------------------------------------------------------

struct NextDate {
  int64_t year = 0;  // four digits
  int64_t month = 0;
  int64_t day = 0;
  bool operator==(const NextDate&) const = default;
};
// A date text "MM-DD-YY" (also "M-DD-YY" and "MM-D-YY") as the header stores it: year 2000 +
// YY when YY sorts below "80", else 1900 + YY. Nothing for any other text.
std::optional<NextDate> NextDateOf(std::string_view text);
// The stored next date as the internal text "MM-DD-YY" (zeros for blanks; "99-99-99" for a
// header without one).
std::string NextDateText(const data::HeaderRecord& header);

// ---- codes ----------------------------------------------------------------------------------

// At most 6 characters, the first a digit; "0" removes the code (an empty result).
std::optional<std::string> IdCodeAnswer(std::string_view typed);
// Receivables: "A"-"D" (either case); "0" clears (a blank level).
std::optional<std::string> PriceLevelAnswer(std::string_view typed);
// Employees: an answer that sorts from "0" to "9"; its first character.
std::optional<std::string> ExemptionsAnswer(std::string_view typed);
// "Y" or "N", either case.
std::optional<std::string> YesNoAnswer(std::string_view typed);

// A number typed plainly: an optional sign, digits and at most one point, nothing else.
std::optional<double> PlainNumberAnswer(std::string_view typed);

}  // namespace kestrel::accounts
