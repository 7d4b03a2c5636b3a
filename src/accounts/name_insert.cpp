#include "accounts/name_insert.h"

#include <algorithm>
#include <vector>

#include "data/journaled.h"
#include "data/record_codec.h"
#include "ui/name_index.h"
#include "ui/screen_services.h"

namespace kestrel::accounts {
namespace {

using data::LookupRecord;
using platform::Status;

// The longest shift made the plain way. A shift costs a record move and a header rewrite per
// record, so this bounds an add's cost by the shift; up to it every add leaves the index exactly
// as the one-by-one shift does, which is all a company of a few hundred names, or one
// reorganized now and then, ever sees.
constexpr int64_t kMostShifted = 64;
// The smallest window a re-spread rewrites: twice the longest shift, so that a window dense
// enough to have needed the longer shift still has room to spread.
constexpr int64_t kSmallestWindow = 2 * kMostShifted;
// How full a window may be and still take the new entry, from the smallest window to the whole
// index (falling evenly by level in between): a window spread at 0.9 has a free slot at least
// every tenth record, the whole index at 0.5 every other one, as 8.1 leaves it. Falling bounds
// make a window too full only after many adds within it since it was last spread, which keeps
// the records moved per add, on average, to a few times the square of the levels whatever the
// order of names.
constexpr double kFullestSmallWindow = 0.9;
constexpr double kFullestIndex = 0.5;
// An index too full as a whole is spread over a file of three records per entry, so that it
// takes half as many entries again before it must grow again.
constexpr int64_t kRecordsPerEntryGrown = 3;

// Look-up record 1 keeps the number of records in use in its header-record field.
Status WriteLookupCount(data::Session& s, int64_t count) {
  LookupRecord first;
  Status status = ReadLookupRecord(s, 1, &first);
  if (!status.ok()) return status;
  first.LkpHeaderRecord = count;
  return WriteLookupRecord(s, 1, first);
}

// Makes record n the last one in use when it lies past the count.
Status CoverRecord(data::Session& s, int64_t n) {
  int64_t& count = s.state.counts.LookupCount;
  if (n <= count) return Status::Ok();
  count = n;
  return WriteLookupCount(s, count);
}

// The account's own entry, found through its header, becomes a free slot. An entry that points
// to another header belongs to that account and stays; the sentinels never move out.
Status FreeOldEntry(data::Session& s, const Account& account) {
  const int64_t old = account.header.HdrLookupRecord;
  if (old <= 1 || old > s.state.counts.LookupCount) return Status::Ok();
  LookupRecord record;
  Status status = ReadLookupRecord(s, old, &record);
  if (!status.ok()) return status;
  if (record.LkpHeaderRecord != account.headerRecord || ui::IsStartSentinel(record) ||
      ui::IsEndSentinel(record))
    return Status::Ok();
  return WriteLookupRecord(s, old, ui::FreeSlotRecord());
}

// An entry that changed record, and the header it names.
struct Link {
  int64_t header;
  int64_t to;
};

// Tells each header in `links` the record its entry now lies at (a header named twice, as a
// damaged index may do, gets the later one). A header number outside the file (a damaged
// entry) is left alone rather than written far past the end of ACCTHDR. Headers close to each
// other are read as one block, so that an index whose neighbours were added one after the
// other (names typed in order) costs few reads.
Status Relink(data::Session& s, const Account& account, std::vector<Link> links) {
  // Headers at most this far apart are read together.
  constexpr int64_t kMostGap = 16;
  constexpr int64_t kMostBlock = 1024;
  platform::RecordFile* headers = s.File(data::kHeaderChannel);
  if (!headers) return Status::IoError("ACCTHDR is not open");
  std::erase_if(links, [&](const Link& link) {
    return link.header <= 0 ||
           !(IsAccountRecord(s, link.header) || link.header == account.headerRecord);
  });
  std::stable_sort(links.begin(), links.end(),
                   [](const Link& a, const Link& b) { return a.header < b.header; });
  const size_t length = static_cast<size_t>(headers->RecordLength());
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < links.size();) {
    size_t end = i + 1;
    while (end < links.size() && links[end].header - links[end - 1].header <= kMostGap &&
           links[end].header - links[i].header < kMostBlock)
      ++end;
    const int64_t first = links[i].header;
    const int64_t records = links[end - 1].header - first + 1;
    bytes.assign(static_cast<size_t>(records) * length, ' ');
    Status status = headers->ReadBlock(first, records, bytes);
    if (!status.ok() && !status.IsNotFound()) return status;
    for (size_t k = i; k < end; ++k) {
      data::HeaderRecord carrier;
      carrier.HdrLookupRecord = links[k].to;
      const std::span<uint8_t> record = std::span<uint8_t>(bytes).subspan(
          static_cast<size_t>(links[k].header - first) * length, length);
      status = data::EncodeField(&data::HeaderRecord::HdrLookupRecord, carrier, record);
      if (!status.ok()) return status;
    }
    for (size_t k = i; k < end; ++k) {
      if (k + 1 < end && links[k + 1].header == links[k].header) continue;
      status = headers->Write(links[k].header,
                              std::span<const uint8_t>(bytes).subspan(
                                  static_cast<size_t>(links[k].header - first) * length, length));
      if (!status.ok()) return status;
    }
    i = end;
  }
  return Status::Ok();
}

// Index records as bytes side by side, with the two fields a re-spread looks at.
class IndexBlock {
 public:
  Status Read(platform::RecordFile& lookup, int64_t first, int64_t records) {
    first_ = first;
    records_ = records;
    bytes_.assign(static_cast<size_t>(records * data::LookupRecord::kRecordLength), ' ');
    Status status = lookup.ReadBlock(first, records, bytes_);
    return status.IsNotFound() ? Status::Ok() : status;
  }
  int64_t First() const { return first_; }
  int64_t Records() const { return records_; }
  std::span<const uint8_t> Bytes(int64_t n) const {
    return std::span<const uint8_t>(bytes_).subspan(
        static_cast<size_t>((n - first_) * data::LookupRecord::kRecordLength),
        data::LookupRecord::kRecordLength);
  }
  bool IsEntry(int64_t n) {
    fields_.Decode(Bytes(n), &record_);
    return !ui::IsFreeSlot(record_);
  }
  int64_t HeaderOf(int64_t n) {
    fields_.Decode(Bytes(n), &record_);
    return record_.LkpHeaderRecord;
  }

 private:
  data::FieldSelection<LookupRecord> fields_{&LookupRecord::LkpName,
                                             &LookupRecord::LkpHeaderRecord};
  LookupRecord record_;
  int64_t first_ = 0;
  int64_t records_ = 0;
  std::vector<uint8_t> bytes_;
};

// Rewrites the records from `first` on so that the entries of `block` (all of which lie from
// `first` on) and the new entry after record `place` come in the same order, spread evenly
// over `records` records with free slots between them, the last entry on the last record.
// Records whose bytes stay the same are not written; the others go out as runs of consecutive
// records, and each entry that changed record has its header told. `at` receives the record
// the new entry took; `moved` counts the entries that changed record.
Status SpreadWindow(data::Session& s, platform::RecordFile& lookup, const Account& account,
                    IndexBlock& block, int64_t first, int64_t records, int64_t place,
                    std::span<const uint8_t> newEntry, int64_t* at, int64_t* moved) {
  constexpr size_t kLength = data::LookupRecord::kRecordLength;
  struct Placed {
    int64_t from;  // 0: the new entry
    std::span<const uint8_t> bytes;
  };
  std::vector<Placed> entries;
  bool placedNew = false;
  for (int64_t n = block.First(); n < block.First() + block.Records(); ++n) {
    if (!placedNew && n > place) {
      entries.push_back({0, newEntry});
      placedNew = true;
    }
    if (block.IsEntry(n)) entries.push_back({n, block.Bytes(n)});
  }
  if (!placedNew) entries.push_back({0, newEntry});

  std::vector<uint8_t> freeSlot(kLength, ' ');
  Status status = data::EncodeRecord(ui::FreeSlotRecord(), std::span<uint8_t>(freeSlot));
  if (!status.ok()) return status;
  std::vector<uint8_t> spread(static_cast<size_t>(records) * kLength);
  for (int64_t r = 0; r < records; ++r)
    std::copy(freeSlot.begin(), freeSlot.end(),
              spread.begin() + static_cast<ptrdiff_t>(r * kLength));

  std::vector<Link> links;
  const int64_t m = static_cast<int64_t>(entries.size());
  for (int64_t i = 0; i < m; ++i) {
    const int64_t to = first + (i + 1) * records / m - 1;
    std::copy(entries[i].bytes.begin(), entries[i].bytes.end(),
              spread.begin() + static_cast<ptrdiff_t>((to - first) * kLength));
    if (entries[i].from == 0) {
      *at = to;
    } else if (entries[i].from != to) {
      ++*moved;
      links.push_back({block.HeaderOf(entries[i].from), to});
    }
  }

  // Runs of records that change, each as one block.
  auto changed = [&](int64_t n) {
    if (n >= block.First() + block.Records()) return true;
    const std::span<const uint8_t> old = block.Bytes(n);
    return !std::equal(old.begin(), old.end(),
                       spread.begin() + static_cast<ptrdiff_t>((n - first) * kLength));
  };
  for (int64_t n = first; n < first + records;) {
    if (!changed(n)) {
      ++n;
      continue;
    }
    int64_t end = n + 1;
    while (end < first + records && changed(end)) ++end;
    status = lookup.WriteBlock(
        n, end - n,
        std::span<const uint8_t>(spread).subspan(static_cast<size_t>((n - first)) * kLength,
                                                 static_cast<size_t>(end - n) * kLength));
    if (!status.ok()) return status;
    n = end;
  }
  return Relink(s, account, std::move(links));
}

// Places the new entry after record `place` when the records after it are too crowded to
// shift: the smallest aligned window around record place + 1 (128, 256, 512 ... records of
// 2 .. count) that is not too full with it is spread again; when even the whole index is, it
// is spread over a larger file and record 1 keeps the new count.
Status Respread(data::Session& s, platform::RecordFile& lookup, const Account& account,
                int64_t place, std::span<const uint8_t> newEntry, int64_t* at,
                NamePlacement* placement) {
  const int64_t count = s.state.counts.LookupCount;
  const int64_t span = count - 1;      // records 2 .. count: every record but the start sentinel
  const int64_t position = place - 1;  // record place + 1, counted from 0 at record 2
  int levels = 0;
  while ((kSmallestWindow << levels) < span) ++levels;
  IndexBlock block;
  placement->respread = true;
  for (int level = 0; level <= levels; ++level) {
    const int64_t size = kSmallestWindow << level;
    const int64_t from = level == levels ? 0 : position / size * size;
    const int64_t to = std::min(from + size, span);
    Status status = block.Read(lookup, from + 2, to - from);
    if (!status.ok()) return status;
    int64_t entries = 1;
    for (int64_t n = from + 2; n < to + 2; ++n) entries += block.IsEntry(n) ? 1 : 0;
    const double fullest =
        levels == 0 ? kFullestIndex
                    : kFullestSmallWindow - (kFullestSmallWindow - kFullestIndex) * level / levels;
    if (static_cast<double>(entries) <= fullest * static_cast<double>(to - from))
      return SpreadWindow(s, lookup, account, block, from + 2, to - from, place, newEntry, at,
                          &placement->moved);
    if (level == levels) {
      const int64_t grown = std::max(entries * kRecordsPerEntryGrown, span + 1);
      status =
          SpreadWindow(s, lookup, account, block, 2, grown, place, newEntry, at, &placement->moved);
      if (!status.ok()) return status;
      placement->grew = true;
      return CoverRecord(s, grown + 1);
    }
  }
  return Status::Ok();  // not reached: the last level spreads or grows
}

// The records from R + 1 up to the first free slot move down by one, the end sentinel like any
// other, and each moved entry's header is told its new place.
Status Shift(data::Session& s, platform::RecordFile& lookup, const Account& account, int64_t place,
             int64_t freeSlot, const std::vector<uint8_t>& pushed,
             const std::vector<int64_t>& pushedHeaders) {
  const int64_t moved = static_cast<int64_t>(pushedHeaders.size());
  if (moved == 0) return Status::Ok();
  // One block, one record further on; written from its far end, so that no record is
  // overwritten before it has moved.
  Status status = lookup.WriteBlock(place + 2, moved, std::span<const uint8_t>(pushed));
  if (!status.ok()) return status;
  status = CoverRecord(s, freeSlot);
  if (!status.ok()) return status;
  // From the far end, as the records moved: of two entries naming one header the nearer one
  // is told last.
  std::vector<Link> links;
  for (int64_t i = moved - 1; i >= 0; --i)
    links.push_back({pushedHeaders[static_cast<size_t>(i)], place + 2 + i});
  return Relink(s, account, std::move(links));
}

Status InsertSteps(data::Session& s, Account& account, const IndexName& name, AccountKind kind,
                   NamePlacement* placement) {
  platform::RecordFile* lookup = s.File(data::kLookupChannel);
  if (!lookup) return Status::IoError("LOOKUP is not open");

  Status status = WriteHeader(s, account.headerRecord, account.header);
  if (!status.ok()) return status;
  status = FreeOldEntry(s, account);
  if (!status.ok()) return status;

  const int64_t place = ui::FindPlace(s, name.name);  // R: the new entry goes at R + 1

  ui::ShowPromptLine(s, kNameDelayNote);
  s.platform.screen.Present();

  LookupRecord entry;
  entry.LkpKind = LookupKindOf(kind);
  entry.LkpName = name.name;
  entry.LkpSplit = SplitText(name.split);
  entry.LkpAccountId = account.lookup.LkpAccountId;
  entry.LkpHeaderRecord = account.headerRecord;

  // The records from R + 1 up to the first free slot, which the entry pushes down by one: their
  // bytes side by side, and the header each one names. Looked for no further than a shift
  // is made.
  const int64_t count = s.state.counts.LookupCount;
  std::vector<uint8_t> pushed;
  std::vector<int64_t> pushedHeaders;
  int64_t freeSlot = count + 1;
  bool crowded = false;
  if (place + 1 <= count) {
    IndexBlock block;
    status = block.Read(*lookup, place + 1, std::min(count, place + 1 + kMostShifted) - place);
    if (!status.ok()) return status;
    for (int64_t n = place + 1; n < place + 1 + block.Records(); ++n) {
      if (!block.IsEntry(n)) {
        freeSlot = n;
        break;
      }
      if (static_cast<int64_t>(pushedHeaders.size()) == kMostShifted) {
        crowded = true;
        break;
      }
      const std::span<const uint8_t> bytes = block.Bytes(n);
      pushed.insert(pushed.end(), bytes.begin(), bytes.end());
      pushedHeaders.push_back(block.HeaderOf(n));
    }
  }

  int64_t at = place + 1;
  if (crowded) {
    std::vector<uint8_t> bytes(data::LookupRecord::kRecordLength, ' ');
    status = data::EncodeRecord(entry, std::span<uint8_t>(bytes));
    if (!status.ok()) return status;
    status = Respread(s, *lookup, account, place, bytes, &at, placement);
    if (!status.ok()) return status;
  } else {
    status = Shift(s, *lookup, account, place, freeSlot, pushed, pushedHeaders);
    if (!status.ok()) return status;
    placement->moved = static_cast<int64_t>(pushedHeaders.size());
    status = WriteLookupRecord(s, at, entry);
    if (!status.ok()) return status;
    status = CoverRecord(s, at);
    if (!status.ok()) return status;
  }

  status = WriteHeaderLookupRecord(s, account.headerRecord, at);
  if (!status.ok()) return status;
  account.header.HdrLookupRecord = at;
  // The entry as the file holds it, so that saving the account later writes it back unchanged.
  return ReadLookupRecord(s, at, &account.lookup);
}

}  // namespace

Status InsertNameEntry(data::Session& s, Account& account, const IndexName& name, AccountKind kind,
                       NamePlacement* placement) {
  // The moves of the index, the header links and the new entry stand or fall together.
  Account before = account;
  NamePlacement done;
  Status status = data::Journaled(s, [&] { return InsertSteps(s, account, name, kind, &done); });
  if (!status.ok()) {
    account = before;
    done = NamePlacement{};
  }
  if (placement) *placement = done;
  return status;
}

Status InsertNameEntry(data::Session& s, Account& account, const IndexName& name, AccountKind kind,
                       int64_t* movedRecords) {
  NamePlacement placement;
  Status status = InsertNameEntry(s, account, name, kind, &placement);
  if (movedRecords) *movedRecords = placement.moved;
  return status;
}

}  // namespace kestrel::accounts
