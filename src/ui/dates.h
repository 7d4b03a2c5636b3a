// Dates as the operator types and reads them. Every typed date goes through NormalizeDate,
// which accepts the short forms (12, 315, 1/5, 01395 ...), turns them into the internal text
// MM-DD-YY, checks the ranges and, in most functions, refuses dates after today. Operators
// with international dates (element 75 "I") type and read DD-MM-YY; the internal text is
// always month first.
//
// The held forms of dates and their comparison key are in data/date_key.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/run_state.h"

namespace kestrel::ui {

// The special answers: no next regular date (account headers) and no date (ledger editing).
inline constexpr std::string_view kNoNextDate = "99-99-99";
inline constexpr std::string_view kNoDate = "00-00-00";

// The internal date as the operator reads it: DD-MM-YY for international dates, else as it is.
std::string ToOperatorFormat(const data::Profile& profile, std::string_view internalDate);

// The prompt of a date question: the text, "(MM-DD-YY)" or "(DD-MM-YY)", " C/R=" and the
// default in the operator's format (today when no default is given).
std::string DatePrompt(const data::Profile& profile, std::string_view text,
                       std::string_view defaultDate = {});

// The typed answer to a date question as the internal date "MM-DD-YY", or nothing when it is
// refused (the caller beeps and asks again). `defaultDate` (internal form, may be empty) is
// what an empty answer means; without one an empty answer means today. The menu function
// decides the special answers and whether dates after today are refused.
std::optional<std::string> NormalizeDate(std::string_view typed, std::string_view defaultDate,
                                         std::string_view menuGroup, std::string_view menuItem,
                                         const data::Profile& profile);
// The same for the current menu function of the run.
std::optional<std::string> NormalizeDate(const data::RunState& state, std::string_view typed,
                                         std::string_view defaultDate = {});

}  // namespace kestrel::ui
