/*
 * Keeps the files of a ledger account: an entry file whose control record holds the balance and
 * counters, a memo file, and a registration in the shared balance file. OpenLedgerFiles fills the
 * LedgerAccount object that the other functions work on and reads its control record. That record
 * is written as a whole, with its raw bytes held beside the decoded fields, so a changed field
 * reaches the file only through WriteLedgerControl.
 */
#include "ledger/ledger_account.h"

#include <algorithm>

#include "data/company_files.h"
#include "data/journaled.h"
#include "data/text.h"
#include "data/text_records.h"
#include "ui/name_index.h"

namespace kestrel::ledger {

using platform::Status;

namespace {

// Entries converted per block write.
constexpr int64_t kConversionBlock = 4096;
// The first BALSHT record that registers a ledger account.
constexpr int64_t kFirstRegistration = 3;

Status EnsureBalanceFile(data::Session& s) {
  if (s.File(data::kBalanceChannel)) return Status::Ok();
  Status st = data::OpenDataFile(s, data::kBalanceFile);
  if (!st.ok()) return st;
  s.state.counts.BalanceLineCount = s.File(data::kBalanceChannel)->RecordCount();
  return Status::Ok();
}

// Whether the file was empty has to be noted right after opening, before anything is written,
// because DiscardLedgerAccount decides by it what to delete.
Status OpenOne(data::Session& s, const std::string& name, int recordLength,
               std::unique_ptr<platform::RecordFile>* out, bool* wasEmpty) {
  Status st = data::OpenRecordFileWaiting(s, name, recordLength, out);
  if (!st.ok()) return st;
  *wasEmpty = (*out)->Length() == 0;
  return Status::Ok();
}

Status DeleteIfPresent(data::Session& s, const std::string& name) {
  return data::DeleteRecordFile(s, name);
}

}  // namespace

int64_t LedgerAccount::NextFree() const {
  // No further than the records the entry file holds: a damaged count would otherwise send
  // passes over the entries far past its end, and the next entry with them.
  const int64_t held = entries ? entries->RecordCount() : control.GlNextFree - 1;
  // With 50 records held, a stored count of 900 gives 51, and one below kFirstEntryRecord gives
  // kFirstEntryRecord.
  return std::clamp<int64_t>(control.GlNextFree, kFirstEntryRecord,
                             std::max<int64_t>(kFirstEntryRecord, held + 1));
}

std::optional<std::string> LedgerCodeOf(std::string_view typed) {
  std::string code = data::Upper(typed);
  size_t start = code.find_first_not_of(' ');
  code = start == std::string::npos ? std::string() : code.substr(start);
  if (code.empty() || code.size() > kLongestLedgerCode) return std::nullopt;
  // The code becomes part of two file names, so characters that would act as a path, an extension
  // or a separator are refused.
  if (code.find_first_of("\\./,") != std::string::npos) return std::nullopt;
  return code;
}

std::string LedgerEntryFileName(const data::Session& s, std::string_view code) {
  return s.DataFileName(kEntryFilePrefix + std::string(code));
}

std::string LedgerMemoFileName(const data::Session& s, std::string_view code) {
  return s.DataFileName(kMemoFilePrefix + std::string(code));
}

Status FindLedgerRegistration(data::Session& s, std::string_view code, int64_t* record) {
  *record = 0;
  Status st = EnsureBalanceFile(s);
  if (!st.ok()) return st;
  platform::RecordFile& file = *s.File(data::kBalanceChannel);
  if (file.RecordCount() < kFirstRegistration) return Status::Ok();
  // The code field is right-aligned: what is left after its leading blanks must be the code
  // itself, so "    CHECKING" names CHECKING but not HECKING, and "CHECKING    " neither.
  return data::ScanRecords<data::BalanceRecord>(file, kFirstRegistration, 0,
                                                [&](int64_t n, const data::BalanceRecord& r) {
                                                  // Returning true goes on with the scan and false
                                                  // ends it, so the first match counts. A code that is
                                                  // not registered leaves *record at 0.
                                                  if (r.BalValue != code) return true;
                                                  *record = n;
                                                  return false;
                                                });
}

// Files opened before in the same object are closed first and its fields reset. LastLedgerCode is
// set as soon as the entry file is open, even if a later step fails, and files opened before a
// failure stay open.
Status OpenLedgerFiles(data::Session& s, std::string_view code, LedgerAccount* account) {
  CloseLedgerAccount(*account);
  account->code = std::string(code);
  account->control = LedgerControlRecord{};
  account->balanceRecord = 0;
  account->memoCount = 1;

  Status st = OpenOne(s, LedgerEntryFileName(s, code), LedgerEntryRecord::kRecordLength,
                      &account->entries, &account->entryFileWasEmpty);
  if (!st.ok()) return st;
  s.state.LastLedgerCode = account->code;

  st = FindLedgerRegistration(s, code, &account->balanceRecord);
  if (!st.ok()) return st;

  st = OpenOne(s, LedgerMemoFileName(s, code), LedgerMemoRecord::kRecordLength, &account->memos,
               &account->memoFileWasEmpty);
  if (!st.ok()) return st;
  account->memoCount = std::max<int64_t>(1, account->memos->RecordCount());

  return ReadLedgerControl(*account);
}

// The buffer is filled with blanks first, so a new file without the record decodes from blanks and
// counts as success. The raw bytes are kept for WriteLedgerControl.
Status ReadLedgerControl(LedgerAccount& account) {
  account.controlBytes.assign(LedgerControlRecord::kRecordLength, ' ');
  Status st = account.entries->Read(kAccountRecord, account.controlBytes);
  if (!st.ok() && !st.IsNotFound()) return st;
  data::DecodeRecord<LedgerControlRecord>(account.controlBytes, &account.control);
  return Status::Ok();
}

// Fields are encoded over a copy of the bytes read, so bytes that belong to no field survive.
// controlBytes takes the new bytes only after the write succeeded, and so is not ahead of the
// file.
Status WriteLedgerControl(LedgerAccount& account) {
  std::vector<uint8_t> bytes = account.controlBytes;
  bytes.resize(LedgerControlRecord::kRecordLength, ' ');
  Status st = data::EncodeFieldsFrom(account.control, 0, std::span<uint8_t>(bytes));
  if (!st.ok()) return st;
  st = account.entries->Write(kAccountRecord, bytes);
  if (!st.ok()) return st;
  account.controlBytes = std::move(bytes);
  return Status::Ok();
}

Status CreateLedgerAccount(LedgerAccount& account) {
  account.control = LedgerControlRecord{};
  account.control.GlBalance = 0;
  account.control.GlLastCheck = "0";
  account.control.GlFormatMark = kFormatMark;
  account.control.GlNextFree = kFirstEntryRecord;
  account.control.GlLastCheckPrinted = 0;
  return WriteLedgerControl(account);
}

bool NeedsFormatConversion(const LedgerAccount& account) {
  return account.control.GlFormatMark.empty() || account.control.GlFormatMark[0] != '#';
}

// Blanks the lead field of the entries and leaves their other bytes alone, 4096 at a time: 10000
// entries go in blocks of 4096, 4096 and 1808. An interrupted run can be repeated, because the
// mark is written last and blanking a blank field changes nothing.
Status ConvertLedgerFormat(LedgerAccount& account) {
  if (!NeedsFormatConversion(account)) return Status::Ok();
  platform::RecordFile& file = *account.entries;
  const size_t length = LedgerEntryRecord::kRecordLength;
  const int64_t last = account.NextFree() - 1;
  const LedgerCodeLead blank{" "};
  std::vector<uint8_t> block;
  for (int64_t first = kFirstEntryRecord; first <= last; first += kConversionBlock) {
    int64_t count = std::min(kConversionBlock, last - first + 1);
    block.assign(static_cast<size_t>(count) * length, ' ');
    Status st = file.ReadBlock(first, count, block);
    if (!st.ok() && !st.IsNotFound()) return st;
    for (int64_t i = 0; i < count; ++i) {
      st = data::EncodeField(
          &LedgerCodeLead::GlCodeLead, blank,
          std::span<uint8_t>(block).subspan(static_cast<size_t>(i) * length, length));
      if (!st.ok()) return st;
    }
    st = file.WriteBlock(first, count, block);
    if (!st.ok()) return st;
  }
  // The entries are made durable before the mark says they are converted.
  Status st = file.Sync();
  if (!st.ok()) return st;
  account.control.GlFormatMark = kFormatMark;
  return WriteLedgerControl(account);
}

Status RegisterLedgerAccount(data::Session& s, LedgerAccount& account,
                             std::string_view description) {
  Status st = EnsureBalanceFile(s);
  if (!st.ok()) return st;
  platform::RecordFile& file = *s.File(data::kBalanceChannel);
  // The larger of the stored count and the records held wins: count 7 with 9 records gives record
  // 10, and an empty file gives 3.
  int64_t& count = s.state.counts.BalanceLineCount;
  // Records 1 and 2 are the cached totals; a registration never takes their place.
  int64_t record = std::max<int64_t>({count, file.RecordCount(), kFirstRegistration - 1}) + 1;
  data::BalanceRecord r;
  r.BalDescription = std::string(description);
  r.BalValue = account.code;
  st = data::WriteRecord(file, record, r);
  if (!st.ok()) return st;
  count = record;
  account.balanceRecord = record;
  return Status::Ok();
}

// Releases only the files. The code and the two empty flags stay, and DiscardLedgerAccount relies
// on them after this call.
void CloseLedgerAccount(LedgerAccount& account) {
  account.entries.reset();
  account.memos.reset();
}

// Only files that were empty when opened are deleted, so entries or memos that were there before
// stay. The files are closed before that.
Status DiscardLedgerAccount(data::Session& s, LedgerAccount& account) {
  CloseLedgerAccount(account);
  if (account.code.empty()) return Status::Ok();
  if (account.entryFileWasEmpty) {
    Status st = DeleteIfPresent(s, LedgerEntryFileName(s, account.code));
    if (!st.ok()) return st;
  }
  if (account.memoFileWasEmpty) {
    Status st = DeleteIfPresent(s, LedgerMemoFileName(s, account.code));
    if (!st.ok()) return st;
  }
  return Status::Ok();
}

Status MarkNotChecking(LedgerAccount& account) {
  account.control.GlLastCheck = kNotCheckingMark;
  return WriteLedgerControl(account);
}

// A record that is not there counts as success, so a pass over the entries goes on past it.
Status ReadLedgerEntry(LedgerAccount& account, int64_t record, LedgerEntryRecord* entry) {
  Status st = data::ReadRecord(*account.entries, record, entry);
  if (st.IsNotFound()) return Status::Ok();
  return st;
}

// No memo number, no open memo file or a missing record gives an empty text and success.
Status ReadLedgerMemo(LedgerAccount& account, int64_t record, std::string* text) {
  text->clear();
  if (record < 1 || !account.memos) return Status::Ok();
  LedgerMemoRecord memo;
  Status st = data::ReadRecord(*account.memos, record, &memo);
  if (!st.ok() && !st.IsNotFound()) return st;
  *text = memo.GlMemoText;
  return Status::Ok();
}

}  // namespace kestrel::ledger
