#include "ui/name_index.h"

#include <algorithm>

#include "data/text.h"

namespace kestrel::ui {
namespace {

using data::LookupRecord;

bool Begins(const std::string& name, char c) {
  return name.size() >= 3 && name[0] == c && name[1] == c && name[2] == c;
}

// The index as the searches see it: entries (non-free records) by record number, each with
// its upper-cased key. The last record read is kept, since a search often asks for it twice.
class IndexView {
 public:
  IndexView(platform::RecordFile& file, int64_t count) : file_(file), count_(count) {}

  int64_t Count() const { return count_; }

  const LookupRecord& Record(int64_t n) {
    if (n != cached_) {
      // A record that cannot be read counts as a free slot: the search goes past it.
      data::ReadRecord(file_, n, &record_).IgnoreError();
      key_ = UpperKey(record_.LkpName);
      cached_ = n;
    }
    return record_;
  }

  bool IsEntry(int64_t n) { return !IsFreeSlot(Record(n)); }

  // The first entry in [from, to), or `to` when there is none.
  int64_t NextEntry(int64_t from, int64_t to) {
    to = std::min(to, count_ + 1);
    for (int64_t n = std::max<int64_t>(from, 1); n < to; ++n)
      if (IsEntry(n)) return n;
    return to;
  }

  // Record n's key against the typed key over the typed key's length (names are blank-padded).
  // The sentinels sort below and above everything whatever is typed.
  int Compare(int64_t n, std::string_view typed) {
    const LookupRecord& r = Record(n);
    if (IsEndSentinel(r)) return 1;
    if (IsStartSentinel(r)) return -1;
    for (size_t i = 0; i < typed.size(); ++i) {
      unsigned char a = i < key_.size() ? static_cast<unsigned char>(key_[i]) : ' ';
      unsigned char b = static_cast<unsigned char>(typed[i]);
      if (a != b) return a < b ? -1 : 1;
    }
    return 0;
  }

  // Halving search. On entry every entry at or before `low` satisfies `before` and no entry at
  // or after `high` does; returns the last entry (or `low`) that does. Free slots found at a
  // probe are skipped forward to the next entry.
  template <class Before>
  int64_t Bisect(int64_t low, int64_t high, Before before) {
    while (high - low > 1) {
      int64_t probe = low + (high - low + 1) / 2;
      int64_t entry = NextEntry(probe, high);
      if (entry < high && before(entry)) {
        low = entry;
      } else {
        high = probe;
      }
    }
    return low;
  }

 private:
  platform::RecordFile& file_;
  int64_t count_;
  int64_t cached_ = -1;
  LookupRecord record_;
  std::string key_;
};

}  // namespace

std::string UpperKey(std::string_view text) {
  std::string key(text);
  for (char& c : key) c = data::BaseCapital(c);
  return key;
}

bool IsFreeSlot(const LookupRecord& record) {
  return record.LkpName.find_first_not_of(' ') == std::string::npos;
}

bool IsStartSentinel(const LookupRecord& record) { return Begins(record.LkpName, '@'); }

bool IsEndSentinel(const LookupRecord& record) { return Begins(record.LkpName, '{'); }

LookupRecord FreeSlotRecord() {
  LookupRecord record;
  record.LkpKind = " ";
  record.LkpSplit = "00";
  return record;
}

std::string KindOfGroup(const std::string& menuGroup) {
  if (menuGroup.size() != 1 || menuGroup[0] < '2' || menuGroup[0] > '9') return "";
  return std::string(1, static_cast<char>(menuGroup[0] - 1));
}

int64_t FindPlace(platform::RecordFile& lookup, int64_t lookupCount, std::string_view key) {
  if (lookupCount < 2) return 1;
  std::string full = UpperKey(key);
  full.resize(data::kLookupNameWidth, ' ');
  IndexView index(lookup, lookupCount);
  return index.Bisect(1, lookupCount + 1, [&](int64_t n) { return index.Compare(n, full) < 0; });
}

int64_t FindPlace(data::Session& s, std::string_view key) {
  platform::RecordFile* file = s.File(data::kLookupChannel);
  if (!file) return 1;
  return FindPlace(*file, s.state.counts.LookupCount, key);
}

PrefixMatch FindByPrefix(platform::RecordFile& lookup, int64_t lookupCount, std::string_view typed,
                         SearchBounds bounds) {
  PrefixMatch match;
  match.SearchHigh = std::max<int64_t>(lookupCount, 1);
  if (lookupCount < 2 || typed.empty()) return match;
  const std::string key = UpperKey(typed);
  IndexView index(lookup, lookupCount);

  // The record one past the last stands for "nothing above": the last record itself is only
  // known to be greater when an earlier search said so.
  int64_t low = std::max<int64_t>(bounds.SearchLow, 1);
  int64_t high = bounds.SearchHigh > 0 && bounds.SearchHigh < lookupCount ? bounds.SearchHigh
                                                                          : lookupCount + 1;
  if (low >= high) {
    low = 1;
    high = lookupCount + 1;
  }
  auto clampHigh = [&](int64_t n) { return std::min(n, lookupCount); };

  low = index.Bisect(low, high, [&](int64_t n) { return index.Compare(n, key) < 0; });
  int64_t first = index.NextEntry(low + 1, high);
  if (first >= high || index.Compare(first, key) != 0) {
    match.SearchLow = low;
    match.SearchHigh = clampHigh(first);
    return match;
  }

  match.first = first;
  match.SearchLow = std::max<int64_t>(first - 1, 1);
  int64_t next = index.NextEntry(first + 1, high);
  if (next >= high || index.Compare(next, key) != 0) {
    match.MatchCount = 1;
    match.SearchHigh = clampHigh(next);
    return match;
  }
  match.MatchCount = 2;
  int64_t lastMatch =
      index.Bisect(next, high, [&](int64_t n) { return index.Compare(n, key) <= 0; });
  match.SearchHigh = clampHigh(index.NextEntry(lastMatch + 1, high));
  return match;
}

PrefixMatch FindByPrefix(data::Session& s, std::string_view typed, SearchBounds bounds) {
  platform::RecordFile* file = s.File(data::kLookupChannel);
  if (!file) return PrefixMatch{};
  return FindByPrefix(*file, s.state.counts.LookupCount, typed, bounds);
}

LookupRecord ReadLookup(data::Session& s, int64_t n) {
  LookupRecord record;
  platform::RecordFile* file = s.File(data::kLookupChannel);
  if (file && n >= 1) data::ReadRecord(*file, n, &record).IgnoreError();
  return record;
}

}  // namespace kestrel::ui
