/*
 * Finds a check in an open ledger account and writes a corrected entry back in place, moving the
 * account's balance by the change of amount. RewriteLedgerEntry runs RewriteSteps inside a
 * journal: record 1 is read again, the new balance worked out, everything encoded, and then memo,
 * entry and record 1 are written in that order. Afterwards the account is reopened and the
 * caller's entry and memo are replaced by what the files hold.
 */
#include "ledger/ledger_edit_entry.h"

#include <algorithm>
#include <vector>

#include "data/codec.h"
#include "data/journaled.h"
#include "data/money.h"
#include "data/record_codec.h"

namespace kestrel::ledger {

using platform::Status;

namespace {

constexpr size_t kLength = LedgerEntryRecord::kRecordLength;
// Records read per block when the search goes backwards through the file.
constexpr int64_t kSearchBlock = (1 << 20) / static_cast<int64_t>(kLength);

bool IsEntryRecord(const LedgerAccount& account, int64_t record) {
  return record >= kFirstEntryRecord && record < account.NextFree();
}

}  // namespace

Status FindLedgerCheck(LedgerAccount& account, int64_t checkNumber, int64_t* record) {
  *record = 0;
  if (!account.IsOpen()) return Status::Invalid("ledger account not open");
  if (checkNumber <= 0) return Status::Ok();
  std::vector<uint8_t> block;
  for (int64_t last = account.NextFree() - 1; last >= kFirstEntryRecord;) {
    const int64_t count = std::min(kSearchBlock, last - kFirstEntryRecord + 1);
    const int64_t first = last - count + 1;
    // The block is filled with blanks before reading, and NotFound is tolerated, so a file shorter
    // than record 1 says does not stop the search.
    block.assign(static_cast<size_t>(count) * kLength, ' ');
    Status st = account.entries->ReadBlock(first, count, block);
    if (!st.ok() && !st.IsNotFound()) return st;
    // Going down from the last record makes the latest entry win when a check number occurs twice.
    for (int64_t n = last; n >= first; --n) {
      LedgerOrderFields fields;
      data::DecodeRecord<LedgerOrderFields>(std::span<const uint8_t>(block).subspan(
                                                static_cast<size_t>(n - first) * kLength, kLength),
                                            &fields);
      if (CheckNumberOf(fields.GlCheckNumber) == checkNumber) {
        *record = n;
        return Status::Ok();
      }
    }
    last = first - 1;
  }
  return Status::Ok();
}

// The old amount is taken from the file, not from the caller, who holds only the edited entry.
// With a balance of 100000 cents, changing 25.00 to 40.00 gives 100000 + 2500 - 4000 = 98500.
Status BalanceAfterEdit(LedgerAccount& account, int64_t record, const LedgerEntryRecord& entry,
                        int64_t* balanceCents) {
  LedgerEntryRecord onFile;
  Status st = ReadLedgerEntry(account, record, &onFile);
  if (!st.ok()) return st;
  *balanceCents =
      account.control.GlBalance + data::CentsOf(onFile.GlAmount) - data::CentsOf(entry.GlAmount);
  return Status::Ok();
}

// An entry that cannot be read counts as not fitting, so the caller refuses the change.
bool FitsLedgerEdit(LedgerAccount& account, int64_t record, const LedgerEntryRecord& entry) {
  int64_t balance = 0;
  if (!BalanceAfterEdit(account, record, entry, &balance).ok()) return false;
  std::string text;
  return data::FormatNumText(entry.GlAmount, 10, &text).ok() &&
         data::FormatNumText(balance, 10, &text).ok();
}

namespace {

Status RewriteSteps(data::Session& s, LedgerAccount& account, int64_t record,
                    LedgerEntryRecord* entry, std::string* memo) {
  if (!account.IsOpen()) return Status::Invalid("ledger account not open");
  // Must come before the range test and the balance, which both use the fields of record 1 as the
  // file now has them.
  Status st = ReadLedgerControl(account);
  if (!st.ok()) return st;
  if (!IsEntryRecord(account, record)) return Status::Invalid("not an entry of the account");

  int64_t balance = 0;
  st = BalanceAfterEdit(account, record, *entry, &balance);
  if (!st.ok()) return st;

  LedgerEntryRecord r = *entry;
  // A new memo needs a text and no record yet. With a memo count of 4 it goes to record 5, and the
  // count becomes 5 once it is written.
  const bool newMemo = r.GlMemoRecord <= 0 && !memo->empty();
  if (r.GlMemoRecord < 0) r.GlMemoRecord = 0;
  if (newMemo) r.GlMemoRecord = account.memoCount + 1;

  // Everything is encoded first: a value too long for its field leaves the files as they were.
  std::vector<uint8_t> entryBytes(kLength, ' ');
  st = data::EncodeRecord(r, std::span<uint8_t>(entryBytes));
  if (!st.ok()) return st;
  LedgerControlRecord control = account.control;
  control.GlBalance = balance;
  // This copy only tests that the new balance can be encoded; WriteLedgerControl later writes from
  // account.control, which stays unchanged until the entry is written.
  std::vector<uint8_t> controlBytes = account.controlBytes;
  controlBytes.resize(kLength, ' ');
  st = data::EncodeFieldsFrom(control, 0, std::span<uint8_t>(controlBytes));
  if (!st.ok()) return st;

  // The memo before the entry that points to it.
  if (r.GlMemoRecord > 0) {
    st = data::WriteRecord(*account.memos, r.GlMemoRecord, LedgerMemoRecord{*memo});
    if (!st.ok()) return st;
    // Rewriting an older memo leaves the count alone; only a record beyond it raises it.
    account.memoCount = std::max(account.memoCount, r.GlMemoRecord);
  }
  st = account.entries->Write(record, entryBytes);
  if (!st.ok()) return st;
  account.control = control;
  st = WriteLedgerControl(account);
  if (!st.ok()) return st;

  // Read back from the files, as the next field is edited from what they hold.
  const std::string code = account.code;
  CloseLedgerAccount(account);
  st = OpenLedgerFiles(s, code, &account);
  if (!st.ok()) return st;
  st = ReadLedgerEntry(account, record, entry);
  if (!st.ok()) return st;
  return ReadLedgerMemo(account, entry->GlMemoRecord, memo);
}

}  // namespace

Status RewriteLedgerEntry(data::Session& s, LedgerAccount& account, int64_t record,
                          LedgerEntryRecord* entry, std::string* memo) {
  // The memo, the entry and the account's balance stand or fall together.
  return data::Journaled(s, [&] { return RewriteSteps(s, account, record, entry, memo); });
}

}  // namespace kestrel::ledger
