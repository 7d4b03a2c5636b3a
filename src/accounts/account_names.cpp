#include "accounts/account_names.h"

#include <algorithm>

#include "data/codec.h"
#include "data/text.h"
#include "ui/name_index.h"

namespace kestrel::accounts {
namespace {

int Compare(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    auto x = static_cast<unsigned char>(a[i]);
    auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

std::optional<IndexName> IndexNameOf(std::string_view typed) {
  std::string text(typed);
  if (text.empty() || text == "0") return std::nullopt;
  if (text.front() == '*') text.erase(0, 1);
  if (data::TrimRight(text).empty()) return std::nullopt;

  IndexName result;
  size_t star = text.find('*');
  if (star == std::string::npos) {
    result.name = data::TrimRight(text);
  } else {
    result.name = text.substr(star + 1) + ", " + text.substr(0, star);
    result.split = static_cast<int>(star) + 1;
  }
  if (data::TrimRight(result.name).size() > static_cast<size_t>(data::kLookupNameWidth))
    return std::nullopt;

  // A name must begin with a letter: a digit, a blank or punctuation in front would sort it
  // among the sentinels and out of reach of the search by typed letters.
  // The test is made on the key the index files it by, where an accented capital counts as
  // its base letter.
  const std::string padded = ui::UpperKey(data::Padded(result.name, data::kLookupNameWidth));
  if (Compare(padded.substr(0, 2), "A ") < 0) return std::nullopt;
  if (Compare(padded, std::string(data::kLookupNameWidth, 'z')) > 0) return std::nullopt;
  return result;
}

std::string TypedNameOf(std::string_view indexName, int split) {
  const std::string trimmed = data::TrimRight(indexName);
  const int length = static_cast<int>(trimmed.size());
  if (split <= 0) return trimmed;

  // The part before the "*" ends the index form; blanks it ended with (typed "3M *Company")
  // are lost among the blanks that fill the field. The separator ", " tells where the form
  // really ended, so the rebuilt name keeps every letter of both parts.
  const int width = std::max<int>(data::kLookupNameWidth, length);
  const std::string padded = data::Padded(trimmed, static_cast<size_t>(width) + 2);
  for (int full = std::max(length, split + 1); full <= width; ++full) {
    int comma = full - split - 1;
    if (padded[comma] == ',' && padded[comma + 1] == ' ')
      return padded.substr(comma + 2, split - 1) + "*" + padded.substr(0, comma);
  }
  // No separator where one belongs (a name written by other means): the plain rule.
  int before = std::min(split - 1, length);
  int after = std::max(0, length - split - 1);
  return trimmed.substr(length - before) + "*" + trimmed.substr(0, after);
}

std::string TypedNameOf(const data::LookupRecord& lookup) {
  return TypedNameOf(lookup.LkpName, SplitOf(lookup.LkpSplit));
}

std::string PrintedNameOf(const data::LookupRecord& lookup) {
  std::string name = TypedNameOf(lookup);
  std::replace(name.begin(), name.end(), '*', ' ');
  return name;
}

std::string SplitText(int split) {
  std::string text = std::to_string(std::clamp(split, 0, 99));
  return std::string(2 - text.size(), ' ') + text;
}

int SplitOf(std::string_view text) {
  double value = data::ParseNumber(text);
  if (value < 0 || value > 99) return 0;
  return static_cast<int>(value);
}

std::string PaddedIdCode(std::string_view idCode) {
  std::string id(idCode);
  id.erase(0,
           id.find_first_not_of(' ') == std::string::npos ? id.size() : id.find_first_not_of(' '));
  id = data::TrimRight(id);
  if (id.size() > 6) id.resize(6);
  return std::string(6 - id.size(), ' ') + id;
}

std::string AccountNumberText(std::string_view idCode, int64_t headerRecord) {
  return PaddedIdCode(idCode) + "-" + std::to_string(headerRecord);
}

std::string ShortAccountNumber(std::string_view idCode, int64_t headerRecord) {
  std::string id = PaddedIdCode(idCode);
  id.erase(0,
           id.find_first_not_of(' ') == std::string::npos ? id.size() : id.find_first_not_of(' '));
  if (id.empty()) return std::to_string(headerRecord);
  return id + "-" + std::to_string(headerRecord);
}

}  // namespace kestrel::accounts
