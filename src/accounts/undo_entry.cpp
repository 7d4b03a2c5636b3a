/*
 * Finds the end of an account's entry chain and takes that entry off again. FindLastEntry must run
 * first, because the removal relies on its record number, its predecessor and the entry as read.
 * UndoLastEntry wraps UndoSteps in a journaled update; the steps change the account, header and
 * balance files through the session and stop at the first failing status.
 */
#include "accounts/undo_entry.h"

#include "accounts/posting_records.h"
#include "data/journaled.h"
#include "data/money.h"
#include "data/record_codec.h"

namespace kestrel::accounts {

using data::EntryRecord;
using data::HeaderRecord;
using platform::RecordFile;
using platform::Status;

// Looks one entry ahead and moves on only once the follower is known to belong to the account, so
// `found` keeps the last accepted entry and its predecessor. An unusable first link returns Ok
// with `last` 0, not an error.
Status FindLastEntry(data::Session& s, int64_t headerRecord, const HeaderRecord& header,
                     LastEntry* found) {
  *found = LastEntry{};
  RecordFile* file = s.File(data::kAccountChannel);
  if (!file) return Status::Invalid("ACCOUNT is not open");
  const int64_t inUse = s.state.counts.EntryCountInUse;
  int64_t current = header.HdrFirstEntry;
  if (current < 2 || current > inUse) return Status::Ok();
  int64_t previous = 0;
  EntryRecord entry;
  Status st = data::ReadRecord(*file, current, &entry);
  if (!st.ok()) return st;
  // The comparisons below catch loops of one or two entries; the step limit ends longer ones,
  // since a sound chain cannot have more links than records in use.
  for (int64_t steps = 0; steps < inUse; ++steps) {
    const int64_t next = entry.EntNextEntry;
    if (next < 2 || next > inUse || next == current || next == previous) break;
    EntryRecord following;
    st = data::ReadRecord(*file, next, &following);
    if (!st.ok()) return st;
    if (following.EntHeaderRecord != headerRecord) break;
    previous = current;
    current = next;
    entry = following;
  }
  found->last = current;
  found->previous = previous;
  found->entry = entry;
  return Status::Ok();
}

EntryRecord EmptiedEntry() { return EntryRecord{}; }

namespace {

Status UndoSteps(data::Session& s, int64_t headerRecord, CachedTotal total, const LastEntry& last) {
  RecordFile* account = s.File(data::kAccountChannel);
  RecordFile* headers = s.File(data::kHeaderChannel);
  if (!account || !headers) return Status::Invalid("the company files are not open");
  if (last.last < 2) return Status::Invalid("the account has no entry to undo");

  // Read again from the file, so the balance is reduced from its stored value and not from a copy
  // the caller holds.
  HeaderRecord header;
  Status st = data::ReadRecord(*headers, headerRecord, &header);
  if (!st.ok()) return st;
  // Signed like the entry: undoing a credit stored as -50.00 gives -5000, so subtracting it raises
  // the balance by 5000 cents, and the cached total gets +5000.
  const int64_t cents = data::CentsOf(last.entry.EntAmount);

  // 1. The entry goes first: from here on no reader counts its amount.
  st = data::WriteRecord(*account, last.last, EmptiedEntry());
  if (!st.ok()) return st;
  st = account->Sync();
  if (!st.ok()) return st;

  // 2. The header no longer names it.
  header.HdrLastEntry = last.previous;
  header.HdrBalance -= cents;
  if (last.previous == 0) {
    header.HdrFirstEntry = 0;
    header.HdrLastEntry = 0;
  }
  st = RewriteFields(*headers, headerRecord, header, &HeaderRecord::HdrFirstEntry,
                     &HeaderRecord::HdrLastEntry, &HeaderRecord::HdrBalance);
  if (!st.ok()) return st;
  st = headers->Sync();
  if (!st.ok()) return st;

  // 3. The chain ends at the entry before it.
  if (last.previous > 0) {
    // Only the named field is encoded, so the blank rest of `link` never reaches the previous
    // entry.
    EntryRecord link;
    link.EntNextEntry = 0;
    st = RewriteFields(*account, last.previous, link, &EntryRecord::EntNextEntry);
    if (!st.ok()) return st;
  }

  // 4. The cached total.
  st = AddToCachedTotal(s, total, -cents);
  if (!st.ok()) return st;

  // 5. The last record of the file is given back.
  if (last.last == s.state.counts.EntryCountInUse) {
    st = WriteEntryCount(s, last.last - 1);
    if (!st.ok()) return st;
  }
  // Covers the cleared link and the lowered count, both written after the first sync of this file.
  st = account->Sync();
  if (!st.ok()) return st;
  if (total != CachedTotal::kNone) return s.File(data::kBalanceChannel)->Sync();
  return Status::Ok();
}

}  // namespace

Status UndoLastEntry(data::Session& s, int64_t headerRecord, CachedTotal total,
                     const LastEntry& last) {
  return data::Journaled(s, [&] { return UndoSteps(s, headerRecord, total, last); });
}

}  // namespace kestrel::accounts
