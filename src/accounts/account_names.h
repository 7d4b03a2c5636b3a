// Account names and numbers as the operator types and reads them.
//
// A name is typed once, optionally with one "*" in front of the word by which it is to be
// alphabetized: "John*Smith". The look-up index holds the index form — the text after the "*",
// ", ", the text before it ("Smith, John") — and the split position, the place of the "*" in
// the typed text (5). A name without "*" is held as typed with split 0. Screens show the typed
// form rebuilt from the index form; printed names and payees have the "*" replaced by a blank.
//
// An account is shown by its account number: the ID code right-aligned in 6 characters, "-"
// and the header record number ("    12-47"; "      -47" without an ID code).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/lookup_record.h"

namespace kestrel::accounts {

struct IndexName {
  std::string name;  // the index form
  int split = 0;     // position of the "*" in the typed text; 0 = none
  bool operator==(const IndexName&) const = default;
};

// The index form of a typed name, or nothing when the name is refused: empty, "0", only "*",
// an index form that does not begin with a letter (its first two characters sort below "A ")
// or sorts above 31 "z", or one too long for the index. A leading "*" is dropped first.
std::optional<IndexName> IndexNameOf(std::string_view typed);

// The typed form rebuilt from the index form and the split position.
std::string TypedNameOf(std::string_view indexName, int split);
std::string TypedNameOf(const data::LookupRecord& lookup);
// The typed form with its "*" replaced by a blank, as printed forms and payees show it.
std::string PrintedNameOf(const data::LookupRecord& lookup);

// The split position as the look-up record holds it (two characters, right-aligned) and back.
std::string SplitText(int split);
int SplitOf(std::string_view text);

// The ID code as the look-up record holds it (right-aligned in 6 characters).
std::string PaddedIdCode(std::string_view idCode);
// "    12-47": the ID code in 6 characters, "-", the header record number.
std::string AccountNumberText(std::string_view idCode, int64_t headerRecord);
// "12-47" with an ID code, "47" without one, as bills print it.
std::string ShortAccountNumber(std::string_view idCode, int64_t headerRecord);

}  // namespace kestrel::accounts
