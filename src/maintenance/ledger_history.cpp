/*
 * Splits one ledger account's entries at the cut-off date and builds both halves in memory before
 * writing either. Gather is run once for the entries that go and once for those that stay, and
 * gives each half its own closely packed, renumbered memos. The order of writing carries the
 * protection against a crash: the history records and work files come first, while nothing counts
 * them yet, and the journaled update then writes the history control records and replaces the
 * active files together.
 */
#include "maintenance/ledger_history.h"

#include <algorithm>
#include <vector>

#include "data/date_key.h"
#include "data/journaled.h"
#include "ledger/ledger_records.h"
#include "maintenance/account_history.h"
#include "maintenance/history_files.h"

namespace kestrel::maintenance {

using ledger::LedgerAccount;
using ledger::LedgerControlRecord;
using ledger::LedgerEntryRecord;
using ledger::LedgerMemoRecord;
using platform::Status;

namespace {

constexpr int kEntryLength = LedgerEntryRecord::kRecordLength;
constexpr int kMemoLength = LedgerMemoRecord::kRecordLength;

bool IsOld(const std::string& date, int64_t cutoffKey) {
  return ledger::IsBlankLedgerDate(date) || data::DateKey(date) <= cutoffKey;
}

// Entries with their memos gathered into a new pair of files: entry bytes from record 2, memo
// records from record 2, each entry's memo reference pointing at its memo's new record.
struct Gathered {
  std::vector<uint8_t> entries;
  std::vector<uint8_t> memos;
  int64_t memoCount = 1;  // records of the memo file, record 1 included
};

// Copies the entries and, in their order, the memos they refer to. The memo block starts at record
// 1, so memo n begins at (n - 1) * kMemoLength. New numbers start at 2: if the first two memos met
// are 7 and 9, they become 2 and 3. A reference below 2 or above memoCount becomes 0, meaning no
// memo.
Status Gather(std::span<const uint8_t> from, const std::vector<uint8_t>& memos, int64_t memoCount,
              Gathered* into) {
  into->entries.assign(from.begin(), from.end());
  LedgerEntryRecord e;
  for (size_t at = 0; at < into->entries.size(); at += kEntryLength) {
    std::span<uint8_t> bytes = std::span<uint8_t>(into->entries).subspan(at, kEntryLength);
    data::DecodeRecord<LedgerEntryRecord>(bytes, &e);
    if (e.GlMemoRecord >= 2 && e.GlMemoRecord <= memoCount) {
      const auto memo = memos.begin() + (e.GlMemoRecord - 1) * kMemoLength;
      into->memos.insert(into->memos.end(), memo, memo + kMemoLength);
      e.GlMemoRecord = ++into->memoCount;
    } else {
      e.GlMemoRecord = 0;
    }
    // Only the memo reference is encoded; the rest of the entry keeps the bytes it was read with.
    Status st = EncodeFields(bytes, e, &LedgerEntryRecord::GlMemoRecord);
    if (!st.ok()) return st;
  }
  return Status::Ok();
}

std::vector<uint8_t> MemoCountRecord(int64_t value) {
  std::vector<uint8_t> bytes(kMemoLength, ' ');
  LedgerMemoRecord record;
  record.GlMemoText = std::to_string(value);
  data::EncodeRecord(record, std::span<uint8_t>(bytes)).IgnoreError();
  return bytes;
}

}  // namespace

// An Ok status has three outcomes, which the caller reads from the result: the disk was already
// used, nothing was old enough (moved is 0), or the entries were moved.
Status MoveLedgerEntriesToHistory(data::Session& s, LedgerAccount& account,
                                  const std::string& cutoff, LedgerHistoryResult* result) {
  *result = LedgerHistoryResult{};
  if (!account.IsOpen()) return Status::Invalid("the ledger account is not open");
  const int64_t cutoffKey = data::DateKey(cutoff);
  if (cutoffKey == 0) return Status::Invalid("no cut-off date");
  const std::string& code = account.code;
  const std::string history = HistoryFileName(s, kLedgerHistoryPrefix + code);
  const std::string memoHistory = HistoryFileName(s, kLedgerMemoHistoryPrefix + code);
  const std::string work = s.DataFileName(kLedgerHistoryPrefix + code);
  const std::string memoWork = s.DataFileName(kLedgerMemoHistoryPrefix + code);
  // If drive A led to the data folder, the work file and the history file would be one file, and
  // writing the first would cut the second to nothing.
  if (s.platform.files.HostPath(history) == s.platform.files.HostPath(work))
    return Status::Invalid("the history files cannot go where the data files are");

  std::unique_ptr<platform::RecordFile> historyFile, memoHistoryFile;
  Status st = s.platform.files.OpenRecordFile(history, kEntryLength, &historyFile);
  if (!st.ok()) return st;
  st = s.platform.files.OpenRecordFile(memoHistory, kMemoLength, &memoHistoryFile);
  if (!st.ok()) return st;
  LedgerControlRecord historyControl;
  st = data::ReadRecord(*historyFile, 1, &historyControl);
  // A new history file has no record 1 yet, so not-found is no error here.
  if (!st.ok() && !st.IsNotFound()) return st;
  if (historyControl.GlNextFree > ledger::kFirstEntryRecord) {
    result->diskUsed = true;
    return Status::Ok();
  }

  const int64_t nextFree = account.NextFree();
  std::vector<uint8_t> entries;
  st = ReadRecords(*account.entries, 1, nextFree - 1, &entries);
  if (!st.ok()) return st;
  int64_t moved = 0;
  LedgerEntryRecord e;
  for (int64_t n = ledger::kFirstEntryRecord; n < nextFree; ++n) {
    data::DecodeRecord<LedgerEntryRecord>(RecordAt(entries, kEntryLength, n), &e);
    // Stopping at the first later entry makes the moved ones an unbroken run from record 2, which
    // the two slices below rely on. An old entry standing behind a later one stays in the ledger.
    if (!IsOld(e.GlDate, cutoffKey)) break;
    if (moved == 0) result->firstMovedDate = e.GlDate;
    ++moved;
  }
  if (moved == 0) return Status::Ok();

  std::vector<uint8_t> memos;
  st = ReadRecords(*account.memos, 1, account.memoCount, &memos);
  if (!st.ok()) return st;
  const std::span<const uint8_t> all(entries);
  Gathered gone, kept;
  // Offsets count from record 1, which holds no entry. With next free record 12 and 4 entries
  // moved, records 2 to 5 go and 6 to 11 stay; the compacted file then ends at record 7 and its
  // next free record is 12 - 4 = 8.
  st = Gather(all.subspan(kEntryLength, static_cast<size_t>(moved) * kEntryLength), memos,
              account.memoCount, &gone);
  if (!st.ok()) return st;
  st = Gather(all.subspan(static_cast<size_t>(1 + moved) * kEntryLength), memos, account.memoCount,
              &kept);
  if (!st.ok()) return st;

  // The work files: record 1 keeps the balance and every byte its fields do not cover.
  std::vector<uint8_t> workEntries(entries.begin(), entries.begin() + kEntryLength);
  LedgerControlRecord control;
  control.GlNextFree = nextFree - moved;
  // The other fields of control hold only defaults, so encoding the whole record would wipe out
  // the balance.
  st = EncodeFields(std::span<uint8_t>(workEntries), control, &LedgerControlRecord::GlNextFree);
  if (!st.ok()) return st;
  workEntries.insert(workEntries.end(), kept.entries.begin(), kept.entries.end());
  // This count is the last memo record in use, whereas the memo history gets the next free one:
  // three memos give 4 here but would give 5 there.
  std::vector<uint8_t> workMemos = MemoCountRecord(kept.memoCount);
  workMemos.insert(workMemos.end(), kept.memos.begin(), kept.memos.end());

  std::vector<uint8_t> historyRecord1(kEntryLength, ' ');
  historyControl = LedgerControlRecord{};
  historyControl.GlNextFree = ledger::kFirstEntryRecord + moved;
  st = EncodeFields(std::span<uint8_t>(historyRecord1), historyControl,
                    &LedgerControlRecord::GlNextFree);
  if (!st.ok()) return st;

  // Record 1 is left alone at this point. Until the update below writes it, the history file still
  // counts as unused and the move can be run again.
  st = WriteRecordsDurably(*historyFile, ledger::kFirstEntryRecord, gone.entries);
  if (!st.ok()) return st;
  st = WriteRecordsDurably(*memoHistoryFile, 2, gone.memos);
  if (!st.ok()) return st;
  // The update opens both history files again through the session, so these handles are given up
  // first.
  historyFile.reset();
  memoHistoryFile.reset();
  st = WriteWorkFile(s, work, kEntryLength, workEntries);
  if (!st.ok()) return st;
  st = WriteWorkFile(s, memoWork, kMemoLength, workMemos);
  if (!st.ok()) return st;
  st = data::Journaled(s, [&] {
    Status w = WriteControlRecord(s, history, kEntryLength, historyRecord1);
    if (!w.ok()) return w;
    w = WriteControlRecord(s, memoHistory, kMemoLength, MemoCountRecord(gone.memoCount + 1));
    if (!w.ok()) return w;
    // The account's files must be closed before the journal is told to replace them.
    ledger::CloseLedgerAccount(account);
    s.journal->ReplaceFile(work, ledger::LedgerEntryFileName(s, code));
    s.journal->ReplaceFile(memoWork, ledger::LedgerMemoFileName(s, code));
    return Status::Ok();
  });
  if (!st.ok()) return st;
  // Set only after the update has succeeded, so a failed move reports 0, although firstMovedDate
  // may already be filled in.
  result->moved = moved;
  return Status::Ok();
}

}  // namespace kestrel::maintenance
