/*
 * Moves the oldest entries of the account file, with their description texts, to history files and
 * closes the gaps they leave. The new state is built in memory first: one pass finds the entries
 * to go and adds their cents to the carried balances, later passes renumber the moved and the
 * remaining records and rebuild each header's first and last entry. Only then does writing begin,
 * with the history records and work files ahead of the journaled update that makes them count. The
 * counts in the session state must match the open files on entry, because they bound what is read.
 */
#include "maintenance/account_history.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "data/company_files.h"
#include "data/date_key.h"
#include "data/journaled.h"
#include "data/money.h"
#include "data/records.h"
#include "maintenance/history_files.h"

namespace kestrel::maintenance {

using data::DescriptionRecord;
using data::EntryRecord;
using data::HeaderRecord;
using platform::Status;

namespace {

constexpr int kEntryLength = EntryRecord::kRecordLength;
constexpr int kDescriptionLength = DescriptionRecord::kRecordLength;
constexpr int kHeaderLength = HeaderRecord::kRecordLength;

// The description records as the move sees them: all of ADEMESS in memory.
struct Descriptions {
  std::vector<uint8_t> bytes;  // records 1 .. count
  int64_t count = 1;

  // Record 1 holds the count and no text, so a reference to it, or to a record past the count, is
  // no description.
  bool IsLine(int64_t n) const { return n >= 2 && n <= count; }
  // Record numbers start at 1, so record 3 begins at byte 2 * kDescriptionLength. There is no
  // range check here; callers test IsLine first.
  std::span<const uint8_t> Record(int64_t n) const {
    return std::span<const uint8_t>(bytes).subspan(static_cast<size_t>(n - 1) * kDescriptionLength,
                                                   kDescriptionLength);
  }
  // The last record of the description that starts at `n` (its continuation records).
  int64_t EndOf(int64_t n) const {
    // A "1" in DescContinued says that the next record belongs to the same text. With records 5
    // and 6 marked and 7 not, EndOf(5) is 7. The bound on count ends the walk even when the last
    // record is marked.
    DescriptionRecord line;
    while (n < count) {
      data::DecodeRecord<DescriptionRecord>(Record(n), &line);
      if (line.DescContinued != "1") break;
      ++n;
    }
    return n;
  }
};

// EntReference is taken as a description record only while EntItemNumber is 0; with an item number
// the reference is left as it stands throughout the move.
bool HasDescription(const EntryRecord& e) { return e.EntItemNumber == 0 && e.EntReference > 0; }

Status OpenFile(data::Session& s, const std::string& name, int length,
                std::unique_ptr<platform::RecordFile>* file) {
  return s.platform.files.OpenRecordFile(name, length, file);
}

}  // namespace

std::string HistoryFileName(const data::Session& s, const std::string& base) {
  return kHistoryDrive + base + s.state.CompanySuffix;
}

// Both sides are compared as YYYYMMDD, since MMDDYY numbers do not sort by time: 123198 is larger
// than 010599 although it is the earlier day. The cut-off day itself counts as old.
bool IsOldEntry(int64_t entDate, int64_t cutoffKey) {
  return entDate <= 0 || data::DateKeyOfNumber(static_cast<double>(entDate)) <= cutoffKey;
}

Status MoveAccountEntriesToHistory(data::Session& s, const std::string& cutoff,
                                   AccountHistoryResult* result) {
  *result = AccountHistoryResult{};
  platform::RecordFile* account = s.File(data::kAccountChannel);
  platform::RecordFile* headerFile = s.File(data::kHeaderChannel);
  platform::RecordFile* descriptionFile = s.File(data::kDescriptionChannel);
  if (!account || !headerFile || !descriptionFile)
    return Status::Invalid("the company files are not open");
  const int64_t cutoffKey = data::DateKey(cutoff);
  // With a key of 0 the undated entries would still count as old and be moved, so a cut-off that
  // yields no date is refused before anything is read.
  if (cutoffKey == 0) return Status::Invalid("no cut-off date");

  const std::string historyEntries = HistoryFileName(s, kHistoryEntryBase);
  const std::string historyDescriptions = HistoryFileName(s, kHistoryDescriptionBase);
  const std::string workEntries = s.DataFileName(kHistoryEntryBase);
  const std::string workDescriptions = s.DataFileName(kHistoryDescriptionBase);
  // With the data on drive A the work files would be the history files themselves.
  if (s.platform.files.HostPath(historyEntries) == s.platform.files.HostPath(workEntries))
    return Status::Invalid("the history files cannot go where the data files are");

  // The entry count includes record 1, the control record, so entries run from 2 to inUse. Headers
  // have no such record and run from 1 to headerCount.
  const int64_t inUse = s.state.counts.EntryCountInUse;
  const int64_t headerCount = s.state.counts.AccountHeaderCount;

  // Everything is worked out in memory before anything is written.
  std::vector<uint8_t> entries;
  Status st = ReadRecords(*account, 1, inUse, &entries);
  if (!st.ok()) return st;
  std::vector<uint8_t> headerBytes;
  st = ReadRecords(*headerFile, 1, headerCount, &headerBytes);
  if (!st.ok()) return st;
  Descriptions descriptions;
  descriptions.count = s.state.counts.DescriptionCount;
  st = ReadRecords(*descriptionFile, 1, descriptions.count, &descriptions.bytes);
  if (!st.ok()) return st;

  // Indexed by header record number, with slot 0 unused. Each slot starts from the balance already
  // carried, so amounts from earlier moves are kept.
  std::vector<int64_t> carried(static_cast<size_t>(headerCount) + 1, 0);
  for (int64_t h = 1; h <= headerCount; ++h) {
    HeaderRecord header;
    data::DecodeRecord<HeaderRecord>(RecordAt(headerBytes, kHeaderLength, h), &header);
    carried[h] = header.HdrCarriedBalance;
  }
  auto isHeader = [&](int64_t h) { return h >= 1 && h <= headerCount; };

  // The entries that go: from record 2 up to the first one dated after the cut-off.
  int64_t moved = 0;
  int64_t lastMovedDescription = 1;
  EntryRecord e;
  // The first newer entry ends the move, so an old entry lying behind it stays. The moved entries
  // are therefore one unbroken block, and a single number, moved, is enough to renumber all that
  // remain.
  for (int64_t n = 2; n <= inUse; ++n) {
    data::DecodeRecord<EntryRecord>(RecordAt(entries, kEntryLength, n), &e);
    if (!IsOldEntry(e.EntDate, cutoffKey)) break;
    if (moved == 0) result->firstMovedDate = e.EntDate;
    ++moved;
    // Added up in whole cents, so that the carried balance takes on no rounding error from the
    // amounts.
    if (isHeader(e.EntHeaderRecord)) carried[e.EntHeaderRecord] += data::CentsOf(e.EntAmount);
    if (HasDescription(e) && descriptions.IsLine(e.EntReference))
      lastMovedDescription = std::max(lastMovedDescription, descriptions.EndOf(e.EntReference));
  }
  // With inUse 10 and moved 3, records 2 to 4 go, firstKept is 5, and records 5 to 10 become 2 to
  // 7.
  const int64_t firstKept = 2 + moved;

  // The descriptions kept start after the last moved one, or at the earliest one a remaining
  // entry still refers to, so that no remaining entry loses its text.
  int64_t keptFrom = lastMovedDescription + 1;
  // If the moved texts end at record 12 but a remaining entry refers to record 9, keptFrom drops
  // from 13 to 9. Records 9 to 12 then stay in the active file as well as going to the history
  // where moved entries use them.
  for (int64_t n = firstKept; n <= inUse; ++n) {
    data::DecodeRecord<EntryRecord>(RecordAt(entries, kEntryLength, n), &e);
    if (HasDescription(e) && descriptions.IsLine(e.EntReference))
      keptFrom = std::min(keptFrom, e.EntReference);
  }
  // Brings record keptFrom to record 2, just behind the count record: with keptFrom 9 the shift is
  // 7.
  const int64_t descriptionShift = keptFrom - 2;

  // The history records, appended after the history's count; its descriptions likewise.
  std::unique_ptr<platform::RecordFile> historyEntryFile, historyDescriptionFile;
  st = OpenFile(s, historyEntries, kEntryLength, &historyEntryFile);
  if (!st.ok()) return st;
  st = OpenFile(s, historyDescriptions, kDescriptionLength, &historyDescriptionFile);
  if (!st.ok()) return st;
  EntryRecord historyControl;
  std::vector<uint8_t> historyControlBytes;
  st = ReadRecords(*historyEntryFile, 1, 1, &historyControlBytes);
  if (!st.ok()) return st;
  data::DecodeRecord<EntryRecord>(historyControlBytes, &historyControl);
  // EntAmount of the history's record 1 is the next free record, not a count. A value below 2
  // means no entries yet, and the first one goes to record 2.
  const int64_t historyFirst = std::max<int64_t>(2, data::WholeNumberOf(historyControl.EntAmount));
  if (data::WholeNumberOf(historyControl.EntAmount) < 2) {
    // A new disk: record 1 as ACCOUNT's, so that the layout markers are there.
    historyControlBytes.assign(RecordAt(entries, kEntryLength, 1).begin(),
                               RecordAt(entries, kEntryLength, 1).end());
  }
  DescriptionRecord historyDescriptionControl;
  std::vector<uint8_t> historyDescriptionControlBytes;
  st = ReadRecords(*historyDescriptionFile, 1, 1, &historyDescriptionControlBytes);
  if (!st.ok()) return st;
  data::DecodeRecord<DescriptionRecord>(historyDescriptionControlBytes, &historyDescriptionControl);
  int64_t historyDescriptionCount =
      std::max<int64_t>(1, data::DescriptionCountOf(historyDescriptionControl));
  // Held apart because historyDescriptionCount grows as texts are gathered below, while the write
  // has to start at the first free record as it was before.
  const int64_t historyDescriptionFirst = historyDescriptionCount + 1;

  // A copy, so that changing the references of the moved entries leaves the entries buffer as it
  // was read.
  std::vector<uint8_t> movedBytes(
      RecordAt(entries, kEntryLength, 2).begin(),
      RecordAt(entries, kEntryLength, 2).begin() + static_cast<size_t>(moved) * kEntryLength);
  std::vector<uint8_t> movedDescriptions;
  for (int64_t i = 0; i < moved; ++i) {
    std::span<uint8_t> bytes = RecordAt(movedBytes, kEntryLength, i + 1);
    data::DecodeRecord<EntryRecord>(bytes, &e);
    if (!HasDescription(e) || !descriptions.IsLine(e.EntReference)) continue;
    const int64_t end = descriptions.EndOf(e.EntReference);
    const int64_t lines = end - e.EntReference + 1;
    for (int64_t d = e.EntReference; d <= end; ++d) {
      std::span<const uint8_t> line = descriptions.Record(d);
      movedDescriptions.insert(movedDescriptions.end(), line.begin(), line.end());
    }
    // Set only after the old reference has served to find and copy the text. With a history count
    // of 20, a three-line text goes to records 21 to 23, the entry refers to 21, and the count
    // becomes 23.
    e.EntReference = historyDescriptionCount + 1;
    st = EncodeFields(bytes, e, &EntryRecord::EntReference);
    if (!st.ok()) return st;
    historyDescriptionCount += lines;
    result->descriptionRecords += lines;
  }

  // The compacted entry file: record 1 and the remaining entries from record 2 on.
  const int64_t newInUse = inUse - moved;
  std::vector<int64_t> first(static_cast<size_t>(headerCount) + 1, 0);
  std::vector<int64_t> last(static_cast<size_t>(headerCount) + 1, 0);
  std::vector<uint8_t> work(static_cast<size_t>(newInUse) * kEntryLength, ' ');
  std::copy_n(entries.begin(), kEntryLength, work.begin());
  std::copy(entries.begin() + static_cast<size_t>(firstKept - 1) * kEntryLength, entries.end(),
            work.begin() + kEntryLength);
  for (int64_t n = 2; n <= newInUse; ++n) {
    std::span<uint8_t> bytes = RecordAt(work, kEntryLength, n);
    data::DecodeRecord<EntryRecord>(bytes, &e);
    // A link into the moved entries has nothing left to point at.
    e.EntNextEntry = e.EntNextEntry < firstKept ? 0 : e.EntNextEntry - moved;
    if (HasDescription(e) && e.EntReference >= keptFrom) e.EntReference -= descriptionShift;
    st = EncodeFields(bytes, e, &EntryRecord::EntNextEntry, &EntryRecord::EntReference);
    if (!st.ok()) return st;
    if (isHeader(e.EntHeaderRecord)) {
      // Records are visited in ascending order, so the first hit sets first and each later one
      // overwrites last. An account with no entries left keeps 0 in both.
      if (first[e.EntHeaderRecord] == 0) first[e.EntHeaderRecord] = n;
      last[e.EntHeaderRecord] = n;
    }
  }
  // In record 1, EntAmount holds the number of records in use and EntNextEntry the number of
  // headers. Only these two are named for encoding; the rest comes from the old record 1 copied
  // above.
  EntryRecord control;
  control.EntAmount = static_cast<double>(newInUse);
  control.EntNextEntry = headerCount;
  st = EncodeFields(RecordAt(work, kEntryLength, 1), control, &EntryRecord::EntAmount,
                    &EntryRecord::EntNextEntry);
  if (!st.ok()) return st;

  // The compacted description file.
  const int64_t newDescriptionCount = descriptions.count - descriptionShift;
  std::vector<uint8_t> workDescriptionBytes(descriptions.bytes.begin(),
                                            descriptions.bytes.begin() + kDescriptionLength);
  workDescriptionBytes.insert(
      workDescriptionBytes.end(),
      descriptions.bytes.begin() + static_cast<size_t>(keptFrom - 1) * kDescriptionLength,
      descriptions.bytes.end());
  DescriptionRecord descriptionControl;
  st = data::SetDescriptionCount(&descriptionControl, newDescriptionCount);
  if (!st.ok()) return st;
  st = EncodeFields(RecordAt(workDescriptionBytes, kDescriptionLength, 1), descriptionControl,
                    &DescriptionRecord::DescText);
  if (!st.ok()) return st;

  // The update: the headers that change and the two history counts.
  std::vector<std::pair<int64_t, std::vector<uint8_t>>> headerImages;
  for (int64_t h = 1; h <= headerCount; ++h) {
    std::span<uint8_t> bytes = RecordAt(headerBytes, kHeaderLength, h);
    std::vector<uint8_t> after(bytes.begin(), bytes.end());
    HeaderRecord header;
    header.HdrCarriedBalance = carried[h];
    header.HdrFirstEntry = first[h];
    header.HdrLastEntry = last[h];
    st = EncodeFields(std::span<uint8_t>(after), header, &HeaderRecord::HdrCarriedBalance,
                      &HeaderRecord::HdrFirstEntry, &HeaderRecord::HdrLastEntry);
    if (!st.ok()) return st;
    // Headers whose bytes come out the same are left out, so the journaled update carries only
    // real changes.
    if (!std::equal(after.begin(), after.end(), bytes.begin()))
      headerImages.emplace_back(h, std::move(after));
  }
  // The next free record after this run: 2 + 3 = 5 when three entries go to an empty history.
  historyControl.EntAmount = static_cast<double>(historyFirst + moved);
  st = EncodeFields(std::span<uint8_t>(historyControlBytes), historyControl,
                    &EntryRecord::EntAmount);
  if (!st.ok()) return st;
  st = data::SetDescriptionCount(&historyDescriptionControl, historyDescriptionCount);
  if (!st.ok()) return st;
  st = EncodeFields(std::span<uint8_t>(historyDescriptionControlBytes), historyDescriptionControl,
                    &DescriptionRecord::DescText);
  if (!st.ok()) return st;

  // Now the writes: history records and work files first, all durable, then the update.
  st = WriteRecordsDurably(*historyEntryFile, historyFirst, movedBytes);
  if (!st.ok()) return st;
  st = WriteRecordsDurably(*historyDescriptionFile, historyDescriptionFirst, movedDescriptions);
  if (!st.ok()) return st;
  // The handles are given up here because the update goes on to write record 1 of both files by
  // name.
  historyEntryFile.reset();
  historyDescriptionFile.reset();
  st = WriteWorkFile(s, workEntries, kEntryLength, work);
  if (!st.ok()) return st;
  st = WriteWorkFile(s, workDescriptions, kDescriptionLength, workDescriptionBytes);
  if (!st.ok()) return st;
  st = data::Journaled(s, [&] {
    Status w;
    for (const auto& [h, bytes] : headerImages) {
      w = headerFile->Write(h, bytes);
      if (!w.ok()) return w;
    }
    w = WriteControlRecord(s, historyEntries, kEntryLength, historyControlBytes);
    if (!w.ok()) return w;
    w = WriteControlRecord(s, historyDescriptions, kDescriptionLength,
                           historyDescriptionControlBytes);
    if (!w.ok()) return w;
    // The active files go out of use before the work files take their names.
    s.Close(data::kAccountChannel);
    s.Close(data::kDescriptionChannel);
    s.journal->ReplaceFile(workEntries, s.DataFileName(data::kAccountBase));
    s.journal->ReplaceFile(workDescriptions, s.DataFileName(data::kDescriptionBase));
    return Status::Ok();
  });
  // Done whether or not the update succeeded; the company files are opened again only after
  // success.
  s.CloseAll();
  if (!st.ok()) return st;
  // Set only once the update has gone through, so it is still 0 on any earlier error return, when
  // firstMovedDate and descriptionRecords may already be filled.
  result->moved = moved;
  st = data::OpenCompanyFiles(s);
  if (!st.ok()) return st;
  // The counts in the session state still describe the files before the move, so they are taken
  // afresh from the replaced ones.
  return data::ComputeFileCounts(s);
}

}  // namespace kestrel::maintenance
