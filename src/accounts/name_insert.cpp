#include "accounts/name_insert.h"

#include <vector>

#include "data/journaled.h"
#include "data/record_codec.h"
#include "ui/name_index.h"
#include "ui/screen_services.h"

namespace kestrel::accounts {
namespace {

using data::LookupRecord;
using platform::Status;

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

Status InsertSteps(data::Session& s, Account& account, const IndexName& name, AccountKind kind,
                   int64_t* movedRecords) {
  if (movedRecords) *movedRecords = 0;
  platform::RecordFile* lookup = s.File(data::kLookupChannel);
  if (!lookup) return Status::IoError("LOOKUP is not open");

  Status status = WriteHeader(s, account.headerRecord, account.header);
  if (!status.ok()) return status;
  status = FreeOldEntry(s, account);
  if (!status.ok()) return status;

  const int64_t place = ui::FindPlace(s, name.name);  // R: the new entry goes at R + 1

  ui::ShowPromptLine(s, kNameDelayNote);
  s.platform.screen.Present();

  // The records from R + 1 up to the first free slot, which the entry pushes down by one: their
  // bytes side by side, and the header each one names.
  const int64_t count = s.state.counts.LookupCount;
  std::vector<uint8_t> pushed;
  std::vector<int64_t> pushedHeaders;
  int64_t freeSlot = count + 1;
  if (place + 1 <= count) {
    data::RecordScan scan(*lookup, place + 1, count);
    LookupRecord record;
    while (scan.Next()) {
      data::DecodeRecord<LookupRecord>(scan.Bytes(), &record);
      if (ui::IsFreeSlot(record)) {
        freeSlot = scan.Number();
        break;
      }
      pushed.insert(pushed.end(), scan.Bytes().begin(), scan.Bytes().end());
      pushedHeaders.push_back(record.LkpHeaderRecord);
    }
    if (!scan.status().ok()) return scan.status();
  }
  const int64_t moved = static_cast<int64_t>(pushedHeaders.size());

  if (moved > 0) {
    // One block, one record further on; written from its far end, so that no record is
    // overwritten before it has moved.
    status = lookup->WriteBlock(place + 2, moved, std::span<const uint8_t>(pushed));
    if (!status.ok()) return status;
    status = CoverRecord(s, freeSlot);
    if (!status.ok()) return status;
  }
  for (int64_t i = moved - 1; i >= 0; --i) {
    const int64_t header = pushedHeaders[static_cast<size_t>(i)];
    // A header number outside the file (a damaged entry) is left alone rather than written
    // far past the end of ACCTHDR.
    if (header > 0 && (IsAccountRecord(s, header) || header == account.headerRecord)) {
      status = WriteHeaderLookupRecord(s, header, place + 2 + i);
      if (!status.ok()) return status;
    }
  }
  if (movedRecords) *movedRecords = moved;

  LookupRecord entry;
  entry.LkpKind = LookupKindOf(kind);
  entry.LkpName = name.name;
  entry.LkpSplit = SplitText(name.split);
  entry.LkpAccountId = account.lookup.LkpAccountId;
  entry.LkpHeaderRecord = account.headerRecord;
  const int64_t at = place + 1;
  status = WriteLookupRecord(s, at, entry);
  if (!status.ok()) return status;
  status = CoverRecord(s, at);
  if (!status.ok()) return status;

  status = WriteHeaderLookupRecord(s, account.headerRecord, at);
  if (!status.ok()) return status;
  account.header.HdrLookupRecord = at;
  // The entry as the file holds it, so that saving the account later writes it back unchanged.
  return ReadLookupRecord(s, at, &account.lookup);
}

}  // namespace

Status InsertNameEntry(data::Session& s, Account& account, const IndexName& name, AccountKind kind,
                       int64_t* movedRecords) {
  // The moves of the index, the header links and the new entry stand or fall together.
  Account before = account;
  Status status =
      data::Journaled(s, [&] { return InsertSteps(s, account, name, kind, movedRecords); });
  if (!status.ok()) account = before;
  return status;
}

}  // namespace kestrel::accounts
