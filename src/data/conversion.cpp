#include "data/conversion.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "data/bottom_line.h"
#include "data/company_files.h"
#include "data/invoice_records.h"
#include "data/records.h"
#include "data/standard_chart.h"

namespace kestrel::data {

using platform::RecordFile;
using platform::Status;

namespace {

enum class Stage { kA, kB, kC };

constexpr int kInvoiceWithInventoryLength = InvoiceRecord::kRecordLength;
constexpr int kInvoiceLength = InvoiceRecord::kShortLength;
constexpr int64_t kInvoiceItem = 10;

// The part of an invoice-file record (INVOIC1 or INVOIC2, the same at the start) that the
// stage C search reads. A tax record has "TAX " where the account is and a tax total where
// the invoice number would be.
struct InvoiceKey {
  static constexpr int kRecordLength = kInvoiceWithInventoryLength;
  static std::span<const Field<InvoiceKey>> Fields() {
    static const Field<InvoiceKey> kFields[] = {
        {"InvAccountRecord", 0, 4, FieldCode::kS4, &InvoiceKey::InvAccountRecord, kTaxMarker},
        {"InvNumber", 4, 4, FieldCode::kS4, &InvoiceKey::InvNumber},
    };
    return kFields;
  }
  MarkedNumber InvAccountRecord;
  double InvNumber = 0;
};

// The data set's files by base name.
class DataSet {
 public:
  explicit DataSet(Session& session) : session_(session), fs_(session.platform.files) {}

  std::string Name(const char* base) const { return session_.DataFileName(base); }
  bool Exists(const char* base) { return fs_.Exists(Name(base)); }
  int64_t Length(const char* base) {
    int64_t length = 0;
    return fs_.FileLength(Name(base), &length).ok() ? length : 0;
  }
  Status Delete(const char* base) {
    if (!Exists(base)) return Status::Ok();
    return fs_.Delete(Name(base));
  }
  Status Rename(const char* from, const char* to) { return fs_.Rename(Name(from), Name(to)); }
  Status Open(const char* base, int length, std::unique_ptr<RecordFile>* out) {
    return OpenRecordFileWaiting(session_, Name(base), length, out);
  }
  platform::FileSystem& fs() { return fs_; }

 private:
  Session& session_;
  platform::FileSystem& fs_;
};

// What the journal of an upgrade in progress knows (see conversion.h).
struct Journal {
  int headerLength = HeaderRecord::kRecordLength;
  bool headerSwapPending = false;
  bool chartOwed = false;
};

bool ReadJournal(DataSet& files, Journal* journal) {
  std::vector<std::string> lines;
  if (!files.Exists(kUpgradeJournalBase)) return false;
  if (!files.fs().ReadLines(files.Name(kUpgradeJournalBase), &lines).ok()) return false;
  Journal read;
  bool haveLength = false;
  for (const std::string& line : lines) {
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = line.substr(0, eq);
    int64_t value = WholeNumberOf(ParseNumber(line.substr(eq + 1)));
    if (key == "ACCTHDR") {
      read.headerLength = static_cast<int>(value);
      haveLength = true;
    } else if (key == "PENDING") {
      read.headerSwapPending = value != 0;
    } else if (key == "CHART") {
      read.chartOwed = value != 0;
    }
  }
  bool knownLength = read.headerLength == HeaderRecord::kOldestLength ||
                     read.headerLength == HeaderRecord::kMiddleLength ||
                     read.headerLength == HeaderRecord::kRecordLength;
  if (!haveLength || !knownLength) return false;
  *journal = read;
  return true;
}

Status WriteJournal(DataSet& files, const Journal& journal) {
  return files.fs().WriteLines(files.Name(kUpgradeJournalBase),
                               {"ACCTHDR=" + std::to_string(journal.headerLength),
                                std::string("PENDING=") + (journal.headerSwapPending ? "1" : "0"),
                                std::string("CHART=") + (journal.chartOwed ? "1" : "0")});
}

// Puts the complete file `fresh` in the place of `real`, keeping the old one as `old` until
// then. Safe to repeat from any point it was stopped at.
Status SwapIn(DataSet& files, const char* real, const char* fresh, const char* old) {
  if (files.Exists(fresh)) {
    if (files.Exists(real)) {
      if (files.Exists(old)) {
        // `real` was renamed away already; what stands there now is an empty file made since.
        if (files.Length(real) != 0)
          return Status::Corrupt(files.Name(real) + ", " + files.Name(fresh) + " and " +
                                 files.Name(old) + " all hold data");
        Status s = files.Delete(real);
        if (!s.ok()) return s;
      } else {
        Status s = files.Rename(real, old);
        if (!s.ok()) return s;
      }
    }
    Status s = files.Rename(fresh, real);
    if (!s.ok()) return s;
  }
  return files.Delete(old);
}

// A leftover old copy without a journal entry for it: it is the data when the real file is
// missing or empty, else the remains of a finished swap.
Status SettleOldCopy(DataSet& files, const char* real, const char* old) {
  if (!files.Exists(old)) return Status::Ok();
  if (files.Exists(real) && files.Length(real) > 0) return files.Delete(old);
  Status s = files.Delete(real);
  if (!s.ok()) return s;
  return files.Rename(old, real);
}

Status EnsureOpen(Session& session, const SharedFile& file) {
  if (session.File(file.channel)) return Status::Ok();
  return OpenDataFile(session, file);
}

Status WriteNewControlRecord(RecordFile& account) {
  std::vector<uint8_t> bytes(EntryRecord::kRecordLength, ' ');
  EntryRecord markers;
  markers.EntEmployeeInitials = kInitialsMarker;
  markers.EntHours = MarkedNumber::Marker(kHoursMarker);
  markers.EntInvoiceRecord = MarkedNumber::Marker(kInvoiceMarker);
  for (Status s : {EncodeField(&EntryRecord::EntEmployeeInitials, markers, std::span(bytes)),
                   EncodeField(&EntryRecord::EntHours, markers, std::span(bytes)),
                   EncodeField(&EntryRecord::EntInvoiceRecord, markers, std::span(bytes))}) {
    if (!s.ok()) return s;
  }
  Status s = account.Write(EntControlRecord, bytes);
  if (!s.ok()) return s;
  return account.Sync();
}

// The first 58 bytes of ACCOUNT as they are on disk (blank past the end of a shorter file).
Status ReadHead(DataSet& files, RecordFile& account, std::vector<uint8_t>* head) {
  head->assign(EntryRecord::kRecordLength, ' ');
  int64_t length = account.Length();
  if (length >= EntryRecord::kRecordLength) return account.Read(EntControlRecord, *head);
  std::unique_ptr<RecordFile> shortView;
  Status s = files.Open(kAccountBase, static_cast<int>(length), &shortView);
  if (!s.ok()) return s;
  return shortView->Read(EntControlRecord,
                         std::span<uint8_t>(head->data(), static_cast<size_t>(length)));
}

// The invoice numbers of the invoice file by record (NaN where no entry may match: the
// control record 1, whose number is the last one used, and tax records).
std::vector<double> LoadInvoiceNumbers(Session& session, DataSet& files, Status* status) {
  constexpr double kNoMatch = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> numbers(1, kNoMatch);
  bool withInventory = session.state.profile[17] != "N";
  const char* base = withInventory ? kInvoiceWithInventoryBase : kInvoiceBase;
  int length = withInventory ? kInvoiceWithInventoryLength : kInvoiceLength;
  if (!files.Exists(base)) return numbers;  // no invoices: nothing to find, nothing to create
  std::unique_ptr<RecordFile> invoices;
  *status = files.Open(base, length, &invoices);
  if (!status->ok()) return numbers;
  *status = ScanRecords<InvoiceKey>(*invoices, 1, 0, [&](int64_t n, const InvoiceKey& key) {
    bool matchable = n > 1 && !key.InvAccountRecord.Is(kTaxMarker);
    numbers.push_back(matchable ? key.InvNumber : kNoMatch);
    return true;
  });
  return numbers;
}

// The stage C search: forward from where the last successful search stopped; a miss gives 0
// and starts the next search at record 1 again.
class InvoiceSearch {
 public:
  explicit InvoiceSearch(std::vector<double> numbers) : numbers_(std::move(numbers)) {}

  int64_t Find(const EntryRecord& entry) {
    if (entry.EntItemNumber != kInvoiceItem || entry.EntReference <= 0) return 0;
    double wanted = static_cast<double>(entry.EntReference);
    for (int64_t r = start_; r < static_cast<int64_t>(numbers_.size()); ++r) {
      if (numbers_[r] == wanted) {
        start_ = r;
        return r;
      }
    }
    start_ = 1;
    return 0;
  }

 private:
  std::vector<double> numbers_;
  int64_t start_ = 1;
};

// Writes records 1, 2, 3 ... of a new file in large blocks (one write per block through a
// second view of the file whose records are whole blocks), the tail record by record.
class SequentialWriter {
 public:
  SequentialWriter(DataSet& files, const char* base, int length)
      : files_(files),
        base_(base),
        length_(length),
        perBlock_(std::max<int64_t>(1, RecordScan::kBlockBytes / length)) {}

  Status Open() {
    Status s = files_.Open(base_, length_, &records_);
    if (!s.ok()) return s;
    return files_.Open(base_, static_cast<int>(perBlock_ * length_), &blocks_);
  }

  Status Add(std::span<const uint8_t> record) {
    buffer_.insert(buffer_.end(), record.begin(), record.begin() + length_);
    if (static_cast<int64_t>(buffer_.size()) < perBlock_ * length_) return Status::Ok();
    Status s = blocks_->Write(++blocksWritten_, buffer_);
    buffer_.clear();
    return s;
  }

  // Writes what is left and makes the whole file durable.
  Status Finish() {
    int64_t first = blocksWritten_ * perBlock_ + 1;
    for (size_t at = 0; at < buffer_.size(); at += length_) {
      Status s = records_->Write(first + static_cast<int64_t>(at / length_),
                                 std::span<const uint8_t>(buffer_.data() + at, length_));
      if (!s.ok()) return s;
    }
    buffer_.clear();
    Status s = records_->Sync();
    blocks_.reset();
    records_.reset();
    return s;
  }

 private:
  DataSet& files_;
  const char* base_;
  int length_;
  int64_t perBlock_;
  int64_t blocksWritten_ = 0;
  std::vector<uint8_t> buffer_;
  std::unique_ptr<RecordFile> records_, blocks_;
};

// Copies ACCOUNT from `from`-byte to `to`-byte records through NACCT, adding the one new field,
// and puts the copy in place.
Status LengthenEntries(Session& session, DataSet& files, int from, int to, InvoiceSearch* search) {
  session.Close(kAccountChannel);
  Status s = files.Delete(kNewAccountBase);
  if (!s.ok()) return s;
  std::unique_ptr<RecordFile> source;
  s = files.Open(kAccountBase, from, &source);
  if (!s.ok()) return s;
  SequentialWriter copy(files, kNewAccountBase, to);
  s = copy.Open();
  if (!s.ok()) return s;

  // Even a file without one whole record gets a control record.
  int64_t count = std::max<int64_t>(1, source->RecordCount());
  std::vector<uint8_t> out(to, ' ');
  RecordScan scan(*source, 1, count);
  while (scan.Next()) {
    std::span<const uint8_t> in = scan.Bytes();
    std::copy(in.begin(), in.end(), out.begin());
    bool control = scan.Number() == EntControlRecord;
    EntryRecord added;
    if (to == EntryRecord::kMiddleLength) {
      added.EntEmployeeRecord = control ? 0 : -1;
      if (control) {
        added.EntEmployeeInitials = kInitialsMarker;
        s = EncodeField(&EntryRecord::EntEmployeeInitials, added, std::span(out));
        if (!s.ok()) return s;
      }
    } else if (control) {
      added.EntInvoiceRecord = MarkedNumber::Marker(kInvoiceMarker);
    } else {
      EntryRecord entry;
      DecodeRecord<EntryRecord>(in, &entry);
      added.EntInvoiceRecord = MarkedNumber::Number(static_cast<double>(search->Find(entry)));
    }
    s = EncodeFieldsFrom(added, from, std::span(out));
    if (!s.ok()) return s;
    s = copy.Add(out);
    if (!s.ok()) return s;
  }
  if (!scan.status().ok()) return scan.status();
  s = copy.Finish();
  if (!s.ok()) return s;
  source.reset();
  return SwapIn(files, kAccountBase, kNewAccountBase, kOldAccountBase);
}

// Brings ACCTHDR to `target`-byte records (new fields 0) unless it has them already.
Status LengthenHeaders(Session& session, DataSet& files, Journal* journal, int target) {
  int from = journal->headerLength;
  if (from >= target) return Status::Ok();
  session.Close(kHeaderChannel);
  Status s = files.Delete(kNewHeaderBase);
  if (!s.ok()) return s;
  std::unique_ptr<RecordFile> source;
  s = files.Open(kHeaderBase, from, &source);
  if (!s.ok()) return s;
  SequentialWriter copy(files, kNewHeaderBase, target);
  s = copy.Open();
  if (!s.ok()) return s;

  std::vector<uint8_t> out(target, ' ');
  RecordScan scan(*source);
  while (scan.Next()) {
    std::span<const uint8_t> in = scan.Bytes();
    std::copy(in.begin(), in.end(), out.begin());
    s = EncodeFieldsFrom(HeaderRecord{}, from, std::span(out));
    if (!s.ok()) return s;
    s = copy.Add(out);
    if (!s.ok()) return s;
  }
  if (!scan.status().ok()) return scan.status();
  s = copy.Finish();
  if (!s.ok()) return s;
  source.reset();

  // From here on the new file is complete: a restart finishes the swap instead of redoing it.
  journal->headerLength = target;
  journal->headerSwapPending = true;
  s = WriteJournal(files, *journal);
  if (!s.ok()) return s;
  s = SwapIn(files, kHeaderBase, kNewHeaderBase, kOldHeaderBase);
  if (!s.ok()) return s;
  journal->headerSwapPending = false;
  return WriteJournal(files, *journal);
}

// Completes a chart of at most 100 records: blank expense accounts up to 100, then the four
// standard income accounts. Records already there (from an interrupted run) are kept.
Status CompleteChart(Session& session, DataSet& files, Journal* journal) {
  if (!journal->chartOwed) return Status::Ok();
  Status s = EnsureOpen(session, kLedgerChartFile);
  if (!s.ok()) return s;
  RecordFile& chart = *session.File(kLedgerChartChannel);
  for (int64_t n = chart.RecordCount() + 1; n <= kStandardChartRecords; ++n) {
    LedgerAccountRecord record;
    if (n >= kFirstIncomeAccount)
      record.LedDescription = std::string(StandardChartDescription(static_cast<int>(n)));
    s = WriteRecord(chart, n, record);
    if (!s.ok()) return s;
  }
  s = chart.Sync();
  if (!s.ok()) return s;
  journal->chartOwed = false;
  return WriteJournal(files, *journal);
}

Status WriteHoursMarker(DataSet& files) {
  std::unique_ptr<RecordFile> account;
  Status s = files.Open(kAccountBase, EntryRecord::kMiddleLength, &account);
  if (!s.ok()) return s;
  std::vector<uint8_t> bytes(EntryRecord::kMiddleLength, ' ');
  s = account->Read(EntControlRecord, bytes);
  if (!s.ok()) return s;
  EntryRecord marker;
  marker.EntHours = MarkedNumber::Marker(kHoursMarker);
  s = EncodeField(&EntryRecord::EntHours, marker, std::span(bytes));
  if (!s.ok()) return s;
  s = account->Write(EntControlRecord, bytes);
  if (!s.ok()) return s;
  return account->Sync();
}

int HeaderLengthOfStage(Stage stage) {
  switch (stage) {
    case Stage::kA:
      return HeaderRecord::kOldestLength;
    case Stage::kB:
      return HeaderRecord::kMiddleLength;
    default:
      return HeaderRecord::kRecordLength;
  }
}

Status Upgrade(Session& session, Stage stage) {
  DataSet files(session);
  session.Close(kAccountChannel);
  Status s = EnsureOpen(session, kLedgerChartFile);
  if (!s.ok()) return s;

  Journal journal;
  if (!ReadJournal(files, &journal)) {
    journal.headerLength = HeaderLengthOfStage(stage);
    journal.chartOwed = stage == Stage::kA &&
                        session.File(kLedgerChartChannel)->RecordCount() <= kLastExpenseAccount;
    s = WriteJournal(files, journal);
    if (!s.ok()) return s;
  }

  if (stage == Stage::kA) {
    s = LengthenEntries(session, files, EntryRecord::kOldestLength, EntryRecord::kMiddleLength,
                        nullptr);
    if (!s.ok()) return s;
    s = LengthenHeaders(session, files, &journal, HeaderRecord::kMiddleLength);
    if (!s.ok()) return s;
    s = CompleteChart(session, files, &journal);
    if (!s.ok()) return s;
    stage = Stage::kB;
  }
  if (stage == Stage::kB) {
    // The headers and the chart are finished before "####" says so.
    s = LengthenHeaders(session, files, &journal, HeaderRecord::kRecordLength);
    if (!s.ok()) return s;
    s = CompleteChart(session, files, &journal);
    if (!s.ok()) return s;
    s = WriteHoursMarker(files);
    if (!s.ok()) return s;
    session.platform.screen.Beep();
  }
  s = LengthenHeaders(session, files, &journal, HeaderRecord::kRecordLength);
  if (!s.ok()) return s;
  s = CompleteChart(session, files, &journal);
  if (!s.ok()) return s;

  Status invoiceStatus;
  InvoiceSearch search(LoadInvoiceNumbers(session, files, &invoiceStatus));
  if (!invoiceStatus.ok()) return invoiceStatus;
  s = LengthenEntries(session, files, EntryRecord::kMiddleLength, EntryRecord::kRecordLength,
                      &search);
  if (!s.ok()) return s;

  s = files.Delete(kUpgradeJournalBase);
  if (!s.ok()) return s;
  s = OpenDataFile(session, kAccountFile);
  if (!s.ok()) return s;
  return OpenDataFile(session, kHeaderFile);
}

}  // namespace

Status RecoverInterruptedConversion(Session& session) {
  DataSet files(session);
  if (files.Exists(kOldAccountBase)) {
    session.Close(kAccountChannel);
    Status s = SettleOldCopy(files, kAccountBase, kOldAccountBase);
    if (!s.ok()) return s;
  }
  Status s = files.Delete(kNewAccountBase);
  if (!s.ok()) return s;

  Journal journal;
  if (ReadJournal(files, &journal) && journal.headerSwapPending) {
    session.Close(kHeaderChannel);
    s = SwapIn(files, kHeaderBase, kNewHeaderBase, kOldHeaderBase);
    if (!s.ok()) return s;
    journal.headerSwapPending = false;
    return WriteJournal(files, journal);
  }
  s = files.Delete(kNewHeaderBase);
  if (!s.ok()) return s;
  if (files.Exists(kOldHeaderBase)) {
    session.Close(kHeaderChannel);
    return SettleOldCopy(files, kHeaderBase, kOldHeaderBase);
  }
  return Status::Ok();
}

Status CheckAccountFormat(Session& session) {
  DataSet files(session);
  Status s = EnsureOpen(session, kAccountFile);
  if (!s.ok()) return s;
  RecordFile& account = *session.File(kAccountChannel);

  if (account.Length() == 0) {
    s = WriteNewControlRecord(account);
  } else {
    std::vector<uint8_t> head;
    s = ReadHead(files, account, &head);
    if (!s.ok() && !s.IsNotFound()) return s;
    EntryRecord control;
    DecodeRecord<EntryRecord>(head, &control);
    if (!control.EntInvoiceRecord.Is(kInvoiceMarker)) {
      ShowBottomLine(session.platform.screen, kUpgradeMessage);
      Stage stage = control.EntHours.Is(kHoursMarker)                ? Stage::kC
                    : control.EntEmployeeInitials == kInitialsMarker ? Stage::kB
                                                                     : Stage::kA;
      return Upgrade(session, stage);
    }
    s = Status::Ok();
  }
  if (!s.ok()) return s;
  // A journal left by an upgrade that stopped after its last step.
  s = files.Delete(kUpgradeJournalBase);
  if (!s.ok()) return s;
  return EnsureOpen(session, kHeaderFile);
}

}  // namespace kestrel::data
