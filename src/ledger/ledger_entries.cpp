#include "ledger/ledger_entries.h"

#include <algorithm>
#include <vector>

#include "data/date_key.h"
#include "data/money.h"

namespace kestrel::ledger {

using platform::Status;

namespace {

constexpr size_t kLength = LedgerEntryRecord::kRecordLength;
// The search starts with a small block, since most entries are dated today and go last, and
// doubles it up to about a megabyte for entries that go far back.
constexpr int64_t kFirstBlock = 64;
constexpr int64_t kLargestBlock = (1 << 20) / static_cast<int64_t>(kLength);

// True when the new entry goes after the existing entry `e` (the search stops there).
bool GoesAfter(const LedgerOrderFields& e, int64_t newKey, int64_t newCheck) {
  if (IsBlankLedgerDate(e.GlDate)) return false;
  int64_t check = CheckNumberOf(e.GlCheckNumber);
  if (newCheck > 0 && check > 0) return true;
  int64_t key = data::DateKey(e.GlDate);
  if (newKey != key) return newKey > key;
  return newCheck >= check;
}

}  // namespace

Status InsertLedgerEntry(LedgerAccount& account, std::string_view date, int64_t checkNumber,
                         int64_t* record) {
  if (!account.IsOpen()) return Status::Invalid("ledger account not open");
  platform::RecordFile& file = *account.entries;
  int64_t j = account.NextFree() - 1;
  const int64_t lastRecord = j;
  // An entry without a date goes after everything, as undated entries sort last.
  if (IsBlankLedgerDate(date)) {
    *record = j + 1;
    return Status::Ok();
  }
  const int64_t key = data::DateKey(date);

  std::vector<uint8_t> block;
  int64_t blockRecords = kFirstBlock;
  bool stopped = false;
  while (j >= kFirstEntryRecord && !stopped) {
    const int64_t count = std::min(blockRecords, j - kFirstEntryRecord + 1);
    const int64_t first = j - count + 1;
    block.assign(static_cast<size_t>(count) * kLength, ' ');
    Status st = file.ReadBlock(first, count, block);
    if (!st.ok() && !st.IsNotFound()) return st;

    int64_t moveFrom = j + 1;
    for (int64_t n = j; n >= first; --n) {
      LedgerOrderFields fields;
      data::DecodeRecord<LedgerOrderFields>(std::span<const uint8_t>(block).subspan(
                                                static_cast<size_t>(n - first) * kLength, kLength),
                                            &fields);
      if (GoesAfter(fields, key, checkNumber)) {
        stopped = true;
        break;
      }
      moveFrom = n;
    }
    // Records moveFrom..j move down one. Blocks go from the end towards the front, so the
    // record a block overwrites has always been copied already. The last record goes on its
    // own first: it is the one write that lengthens the file (and may find the disk full),
    // and a block write that fails after it has lost nothing.
    int64_t top = j;
    if (moveFrom <= top && top == lastRecord) {
      st = file.Write(top + 1, std::span<const uint8_t>(block).subspan(
                                   static_cast<size_t>(top - first) * kLength, kLength));
      if (!st.ok()) return st;
      --top;
    }
    if (moveFrom <= top) {
      st = file.WriteBlock(
          moveFrom + 1, top - moveFrom + 1,
          std::span<const uint8_t>(block).subspan(static_cast<size_t>(moveFrom - first) * kLength));
      if (!st.ok()) return st;
    }
    j = moveFrom - 1;
    blockRecords = std::min(blockRecords * 2, kLargestBlock);
  }
  *record = j + 1;
  return Status::Ok();
}

int64_t BalanceAfter(const LedgerAccount& account, double amount) {
  return account.control.GlBalance - data::CentsOf(amount);
}

bool FitsLedgerFields(const LedgerAccount& account, double amount) {
  std::string text;
  if (!data::FormatNumText(amount, 10, &text).ok()) return false;
  return data::FormatNumText(BalanceAfter(account, amount), 10, &text).ok();
}

Status WriteLedgerEntry(LedgerAccount& account, const LedgerEntry& entry, int64_t* record) {
  if (!account.IsOpen()) return Status::Invalid("ledger account not open");

  LedgerEntryRecord r;
  r.GlAmount = entry.amount;
  r.GlDate = entry.date;
  r.GlCheckNumber = entry.checkNumber;
  r.GlPayee = entry.payee;
  r.GlCode = entry.code;
  r.GlReference = entry.reference;
  r.GlMemoRecord = entry.memo.empty() ? 0 : account.memoCount + 1;
  r.GlHeaderRecord = entry.headerRecord;

  LedgerControlRecord next = account.control;
  next.GlBalance = BalanceAfter(account, entry.amount);
  next.GlNextFree = account.NextFree() + 1;
  if (entry.isCheck) next.GlLastCheck = entry.checkNumber;

  // Everything is encoded before anything is written: an amount or balance too long for its
  // field refuses the whole entry instead of leaving half of it in the files.
  std::vector<uint8_t> entryBytes(kLength, ' ');
  Status st = data::EncodeRecord(r, std::span<uint8_t>(entryBytes));
  if (!st.ok()) return st;
  std::vector<uint8_t> controlBytes = account.controlBytes;
  controlBytes.resize(kLength, ' ');
  st = data::EncodeFieldsFrom(next, 0, std::span<uint8_t>(controlBytes));
  if (!st.ok()) return st;

  if (r.GlMemoRecord > 0) {
    LedgerMemoRecord memo{entry.memo};
    st = data::WriteRecord(*account.memos, r.GlMemoRecord, memo);
    if (!st.ok()) return st;
    account.memoCount = r.GlMemoRecord;
  }

  int64_t at = 0;
  st = InsertLedgerEntry(account, entry.date, CheckNumberOf(entry.checkNumber), &at);
  if (!st.ok()) return st;
  st = account.entries->Write(at, entryBytes);
  if (!st.ok()) return st;

  account.control = next;
  st = WriteLedgerControl(account);
  if (!st.ok()) return st;
  if (record) *record = at;
  return Status::Ok();
}

}  // namespace kestrel::ledger
