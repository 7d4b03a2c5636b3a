/*
 * Appends an entry by running a fixed series of writes inside one journaled update, each step
 * returning at its first failure. The steps share the counts in the run state: EntryCountInUse
 * gives the new entry its record number and DescriptionCount places its text lines. Record 1 of
 * ACCOUNT and of ADEMESS keeps those counts on disk, so the file and the run state have to move
 * together. Existing records are changed through RewriteFields, which is given the fields to
 * write, so a mostly empty record can carry a single new value.
 */
#include "accounts/write_entry.h"

#include <algorithm>
#include <initializer_list>

#include "accounts/posting_records.h"
#include "data/journaled.h"
#include "data/money.h"
#include "data/record_codec.h"
#include "data/text_records.h"

namespace kestrel::accounts {

using data::EntryRecord;
using data::HeaderRecord;
using platform::RecordFile;
using platform::Status;

namespace {

Status SyncAll(bool on, std::initializer_list<RecordFile*> files) {
  if (!on) return Status::Ok();
  for (RecordFile* file : files) {
    Status s = file->Sync();
    if (!s.ok()) return s;
  }
  return Status::Ok();
}

// Stores the lines in consecutive records after the current count, then raises the count in the
// run state and in record 1. With a count of 40, three lines go to records 41 to 43 and the count
// becomes 43.
Status WriteDescription(data::Session& s, const std::vector<std::string>& lines, int64_t* first) {
  RecordFile* file = s.File(data::kDescriptionChannel);
  int64_t count = s.state.counts.DescriptionCount;
  *first = count + 1;
  for (size_t i = 0; i < lines.size(); ++i) {
    data::DescriptionRecord line;
    line.DescText = lines[i].substr(0, kDescriptionWidth);
    // Every line but the last is marked "1", so three lines carry "1", "1", "0" and a reader knows
    // where the text ends.
    line.DescContinued = i + 1 < lines.size() ? "1" : "0";
    Status st = data::WriteRecord(*file, count + 1 + static_cast<int64_t>(i), line);
    if (!st.ok()) return st;
  }
  count += static_cast<int64_t>(lines.size());
  s.state.counts.DescriptionCount = count;
  data::DescriptionRecord control;
  Status st = data::ReadRecord(*file, 1, &control);
  // A missing control record is no failure: the count is then set on an empty one.
  if (!st.ok() && !st.IsNotFound()) return st;
  st = data::SetDescriptionCount(&control, count);
  if (!st.ok()) return st;
  return RewriteFields(*file, 1, control, &data::DescriptionRecord::DescText);
}

}  // namespace

CachedTotal CachedTotalOfKind(std::string_view lookupKind) {
  if (lookupKind == "1") return CachedTotal::kReceivables;
  if (lookupKind == "2") return CachedTotal::kPayables;
  return CachedTotal::kNone;
}

CachedTotal CachedTotalOf(AccountKind kind) { return CachedTotalOfKind(LookupKindOf(kind)); }

Status AddToCachedTotal(data::Session& s, CachedTotal total, int64_t cents) {
  if (total == CachedTotal::kNone) return Status::Ok();
  RecordFile* file = s.File(data::kBalanceChannel);
  if (!file) return Status::Invalid("BALSHT is not open");
  // The enum value doubles as the BALSHT record number, so renumbering CachedTotal would redirect
  // the totals.
  const int64_t n = static_cast<int64_t>(total);
  data::BalanceRecord record;
  Status st = data::ReadRecord(*file, n, &record);
  if (!st.ok() && !st.IsNotFound()) return st;
  // Works in cents and takes either sign: 15000 with -2500 added becomes 12500.
  st = data::SetBalanceCents(&record, data::BalanceCents(record) + cents);
  if (!st.ok()) return st;
  return RewriteFields(*file, n, record, &data::BalanceRecord::BalValue);
}

Status WriteEntryCount(data::Session& s, int64_t inUse) {
  RecordFile* file = s.File(data::kAccountChannel);
  if (!file) return Status::Invalid("ACCOUNT is not open");
  EntryRecord control;
  // In record 1 the amount field holds the number of records in use and the link field the number
  // of headers; neither is an amount or a link there.
  control.EntAmount = static_cast<double>(inUse);
  control.EntNextEntry = s.state.counts.AccountHeaderCount;
  Status st = RewriteFields(*file, 1, control, &EntryRecord::EntAmount, &EntryRecord::EntNextEntry);
  // The run state follows only after the write succeeds. It stays at 1 or more because record 1 is
  // the control record, so the first entry goes to record 2.
  if (st.ok()) s.state.counts.EntryCountInUse = std::max<int64_t>(1, inUse);
  return st;
}

// Follows links from `last` while they lead to entries of the same account. If the header names
// 12, 12 links to 15 and 15 links to 0, the end is 15. A missing record ends the walk at the last
// good entry, while other read errors are returned.
Status ChainEndFrom(data::Session& s, int64_t headerRecord, int64_t last, int64_t* end) {
  *end = last;
  RecordFile* file = s.File(data::kAccountChannel);
  if (!file || last < 2) return Status::Ok();
  const int64_t inUse = s.state.counts.EntryCountInUse;
  // Each step moves to a later-posted entry, so at most records-in-use steps: a damaged link
  // that loops back can never keep this going.
  for (int64_t steps = 0; steps < inUse; ++steps) {
    EntryRecord entry;
    Status st = data::ReadRecord(*file, *end, &entry);
    if (!st.ok()) return st.IsNotFound() ? Status::Ok() : st;
    const int64_t next = entry.EntNextEntry;
    // Stops at a link that is 0, names the control record, lies past the records in use or points
    // to itself.
    if (next < 2 || next > inUse || next == *end) return Status::Ok();
    EntryRecord following;
    st = data::ReadRecord(*file, next, &following);
    if (!st.ok()) return st.IsNotFound() ? Status::Ok() : st;
    // A link into another account's entry is not followed, so the new entry cannot be hung onto a
    // foreign chain.
    if (following.EntHeaderRecord != headerRecord) return Status::Ok();
    *end = next;
  }
  return Status::Ok();
}

namespace {

Status WriteEntrySteps(data::Session& s, const NewEntry& request, WrittenEntry* written) {
  RecordFile* account = s.File(data::kAccountChannel);
  RecordFile* headers = s.File(data::kHeaderChannel);
  RecordFile* descriptions = s.File(data::kDescriptionChannel);
  // All the checks and the header read come before the first write, so a refused request changes
  // nothing. BALSHT must be open even when no cached total moves.
  if (!account || !headers || !descriptions || !s.File(data::kBalanceChannel))
    return Status::Invalid("the company files are not open");
  const int64_t headerRecord = request.entry.EntHeaderRecord;
  if (headerRecord < 1 || headerRecord > s.state.counts.AccountHeaderCount)
    return Status::Invalid("no account header " + std::to_string(headerRecord));
  if (request.description.size() > static_cast<size_t>(kMaxDescriptionLines))
    return Status::Invalid("a description holds at most 10 lines");

  HeaderRecord header;
  Status st = data::ReadRecord(*headers, headerRecord, &header);
  if (!st.ok()) return st;

  // 1. The new record and the entry's own fields.
  const int64_t record = s.state.counts.EntryCountInUse + 1;
  EntryRecord entry = request.entry;
  entry.EntNextEntry = 0;
  int64_t firstDescription = 0;
  if (!request.description.empty()) {
    // The entry is written before its lines, so the number of the first line is worked out ahead.
    // WriteDescription arrives at the same number because the count has not moved in between.
    // Without lines the caller's EntReference is kept.
    firstDescription = s.state.counts.DescriptionCount + 1;
    entry.EntReference = firstDescription;
  }

  // 2. The entry, 3. its description lines and the ADEMESS count.
  st = data::WriteRecord(*account, record, entry);
  if (!st.ok()) return st;
  if (!request.description.empty()) {
    st = WriteDescription(s, request.description, &firstDescription);
    if (!st.ok()) return st;
  }
  st = SyncAll(request.syncEachStep, {account, descriptions});
  if (!st.ok()) return st;

  // 4. ACCOUNT record 1 counts the new record.
  st = WriteEntryCount(s, record);
  if (!st.ok()) return st;
  st = SyncAll(request.syncEachStep, {account});
  if (!st.ok()) return st;

  // 5. The link from the previous last entry — the true end of the chain, which lies past the
  // header's last entry when an earlier posting was cut short after linking.
  int64_t previous = 0;
  // A header with no last entry has nothing to link from, so `previous` stays 0.
  if (header.HdrLastEntry > 0) {
    st = ChainEndFrom(s, headerRecord, header.HdrLastEntry, &previous);
    if (!st.ok()) return st;
    EntryRecord link;
    link.EntNextEntry = record;
    // Only the link field is written; the rest of `link` is blank and must not reach the previous
    // entry.
    st = RewriteFields(*account, previous, link, &EntryRecord::EntNextEntry);
    if (!st.ok()) return st;
    st = SyncAll(request.syncEachStep, {account});
    if (!st.ok()) return st;
  }

  // 6., 7. The header: first entry, balance in cents, last entry.
  if (header.HdrFirstEntry == 0) header.HdrFirstEntry = record;
  // The same cents go to the header and to the cached total, which keeps the two in step: 19.99
  // adds 1999 to each.
  const int64_t cents = data::CentsOf(entry.EntAmount);
  header.HdrBalance += cents;
  header.HdrLastEntry = record;
  st = RewriteFields(*headers, headerRecord, header, &HeaderRecord::HdrFirstEntry,
                     &HeaderRecord::HdrLastEntry, &HeaderRecord::HdrBalance);
  if (!st.ok()) return st;
  st = SyncAll(request.syncEachStep, {headers});
  if (!st.ok()) return st;

  // 8. The cached total of the account's kind.
  st = AddToCachedTotal(s, request.total, cents);
  if (!st.ok()) return st;
  if (request.total != CachedTotal::kNone) {
    st = SyncAll(request.syncEachStep, {s.File(data::kBalanceChannel)});
    if (!st.ok()) return st;
  }

  // Filled in only after every step has succeeded; a failed step leaves the caller's result as it
  // was.
  if (written) {
    written->record = record;
    written->firstDescription = firstDescription;
    written->previousLast = previous;
  }
  return Status::Ok();
}

}  // namespace

Status WriteEntry(data::Session& s, const NewEntry& request, WrittenEntry* written) {
  return data::Journaled(s, [&] { return WriteEntrySteps(s, request, written); });
}

}  // namespace kestrel::accounts
