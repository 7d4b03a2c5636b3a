/*
 * Opens and maintains the invoicing files, each on its session channel. OpenInvoiceFiles loads the
 * record count and last number into the run state, then opens the sales history, where missing
 * quarters are added and an older layout is corrected in one journaled step. Sales records are
 * found by arithmetic from year and quarter, while records 1 and 5 serve as year header and
 * correction mark. The line description functions work on a separate file that lasts for one
 * invoice.
 */
#include "invoicing/invoice_files.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "data/codec.h"
#include "data/company_files.h"
#include "data/journaled.h"
#include "data/record_codec.h"

namespace kestrel::invoicing {

using data::SalesRecord;
using platform::RecordFile;
using platform::Status;

platform::RecordFile* InvoiceFile(data::Session& s) { return s.File(data::kInvoiceChannel); }
platform::RecordFile* SalesHistoryFile(data::Session& s) { return s.File(kSalesHistoryChannel); }

Status OpenInvoiceFiles(data::Session& s) {
  const std::string& inventory = s.state.profile[17];
  Status st = data::OpenDataFile(s, data::kInvoiceChannel, data::InvoiceBaseOf(inventory),
                                 data::InvoiceLengthOf(inventory));
  if (!st.ok()) return st;
  RecordFile& invoices = *InvoiceFile(s);
  // Record 1 is the control record, so even an empty file counts as 1 and the next record goes to
  // 2 or later.
  s.state.counts.InvoiceCount = std::max<int64_t>(1, invoices.RecordCount());
  data::InvoiceRecord control;
  st = data::ReadInvoiceRecord(invoices, data::kInvoiceControlRecord, &control);
  // A missing control record is accepted and gives a last number of 0; any other failure ends the
  // opening.
  if (!st.ok() && !st.IsNotFound()) return st;
  s.state.counts.InvLastNumber = st.ok() ? control.InvNumber : 0;
  return OpenSalesHistory(s, CurrentYearOf(s));
}

// The second quarter of 1995 is 4 * 15 + 2 = 62.
int64_t SalesRecordOf(int year, int quarter) { return 4 * (year - kFirstSalesYear) + quarter; }

int64_t SalesRecordOfDate(const std::string& mmddyy) {
  if (mmddyy.size() < 8) return 0;
  const int month = static_cast<int>(data::ParseNumber(mmddyy.substr(0, 2)));
  const std::string yy = mmddyy.substr(6, 2);
  const int year = (yy >= "80" ? 1900 : 2000) + static_cast<int>(data::ParseNumber(yy));
  // For 06-23-95 the first quarter of 1995 is 61 and (6 - 1) / 3 adds 1, giving 62.
  return SalesRecordOf(year, 1) + (month - 1) / 3;
}

int CurrentYearOf(const data::Session& s) {
  const std::string& today = s.state.Today();
  // Without a usable date the answer is 1980, for which ExtendToYear has nothing to add.
  if (today.size() < 4) return kFirstSalesYear;
  return static_cast<int>(data::ParseNumber(today.substr(today.size() - 4)));
}

namespace {

// A record the file does not hold yet reads as zeros, never as blanks taken for numbers.
Status ReadSales(RecordFile& file, int64_t n, SalesRecord* record) {
  *record = SalesRecord{};
  if (n > file.RecordCount()) return Status::Ok();
  return data::ReadRecord(file, n, record);
}

Status WriteZeros(RecordFile& file, int64_t first, int64_t last) {
  if (last < first) return Status::Ok();
  std::vector<uint8_t> bytes(static_cast<size_t>((last - first + 1) * SalesRecord::kRecordLength));
  for (int64_t n = 0; n <= last - first; ++n) {
    Status st = data::EncodeRecord(
        SalesRecord{},
        std::span<uint8_t>(bytes).subspan(static_cast<size_t>(n * SalesRecord::kRecordLength),
                                          SalesRecord::kRecordLength));
    if (!st.ok()) return st;
  }
  return file.WriteBlock(first, last - first + 1, bytes);
}

// The one-time correction of files written by an older layout of the quarters.
Status CorrectOlderLayout(RecordFile& file) {
  SalesRecord mark;
  Status st = ReadSales(file, kSalesMarkRecord, &mark);
  if (!st.ok() || mark.SalesTotal == 1) return st;
  mark.SalesTotal = 1;
  st = data::WriteRecord(file, kSalesMarkRecord, mark);
  if (!st.ok()) return st;
  // The order matters: 33 and 34 are copied out before 36 and 37 land on them, and 36 and 37 are
  // copied out before record 6 replaces them.
  constexpr std::array<std::pair<int64_t, int64_t>, 6> kMoves = {
      {{33, 30}, {34, 31}, {36, 33}, {37, 34}, {6, 36}, {6, 37}}};
  for (auto [from, to] : kMoves) {
    SalesRecord record;
    st = ReadSales(file, from, &record);
    if (!st.ok()) return st;
    st = data::WriteRecord(file, to, record);
    if (!st.ok()) return st;
  }
  return Status::Ok();
}

}  // namespace

namespace {

Status ExtendToYear(RecordFile& file, int currentYear) {
  const bool empty = file.RecordCount() == 0;
  SalesRecord header;
  Status st = ReadSales(file, kSalesHeaderRecord, &header);
  if (!st.ok()) return st;
  // A header that names no year after 1980 (a new file) gets every record from 1 on.
  const int lastYear =
      std::max(kFirstSalesYear, empty ? kFirstSalesYear : static_cast<int>(header.SalesTotal));
  // A header at or past the current year, as after a clock set back, leaves the file as it is.
  if (lastYear >= currentYear) return Status::Ok();
  // Going from 1995 to 1997 writes records 65 to 72; the quarters already held are not touched.
  const int64_t first = lastYear == kFirstSalesYear ? 1 : SalesRecordOf(lastYear, 4) + 1;
  st = WriteZeros(file, first, SalesRecordOf(currentYear, 4));
  if (!st.ok()) return st;
  // When `first` is 1 the zeros cover record 1 too, so the header has to be written after them.
  header = SalesRecord{};
  header.SalesTotal = currentYear;
  return data::WriteRecord(file, kSalesHeaderRecord, header);
}

}  // namespace

Status OpenSalesHistory(data::Session& s, int currentYear) {
  Status st = data::OpenDataFile(s, kSalesHistoryChannel, data::kSalesHistoryBase,
                                 SalesRecord::kRecordLength);
  if (!st.ok()) return st;
  RecordFile& file = *SalesHistoryFile(s);
  // The new quarters, the header and the correction reach the file together or not at all: a
  // correction cut short half-way would move records a second time at the next opening.
  return data::Journaled(s, [&] {
    // The extension goes first: in a new file it writes zeros from record 1 on and would wipe a
    // mark already set in record 5.
    Status extended = ExtendToYear(file, currentYear);
    return extended.ok() ? CorrectOlderLayout(file) : extended;
  });
}

Status SetNextInvoiceNumber(data::Session& s, double n) {
  RecordFile* invoices = InvoiceFile(s);
  if (!invoices) return Status::Invalid("invoice file not open");
  data::InvoiceRecord control;
  Status st = data::ReadInvoiceRecord(*invoices, data::kInvoiceControlRecord, &control);
  if (!st.ok() && !st.IsNotFound()) return st;
  if (st.IsNotFound()) control.InvAccountRecord = data::MarkedNumber::Number(1);
  // To make 501 the next number, 500 is stored. The control record was read first so that its
  // other fields are kept, and the count in memory follows only once the write has succeeded.
  control.InvNumber = n - 1;
  st = data::WriteInvoiceRecord(*invoices, data::kInvoiceControlRecord, control);
  if (!st.ok()) return st;
  s.state.counts.InvLastNumber = n - 1;
  return invoices->Sync();
}

Status OpenLineDescriptions(data::Session& s) {
  Status st = data::OpenDataFile(s, kLineDescriptionChannel, data::kLineDescriptionBase,
                                 data::LineDescriptionRecord::kRecordLength);
  if (!st.ok()) return st;
  // Descriptions left from an earlier invoice would otherwise still be there to read.
  return s.File(kLineDescriptionChannel)->Truncate(0);
}

Status WriteLineDescription(data::Session& s, int line, const std::string& text) {
  RecordFile* file = s.File(kLineDescriptionChannel);
  if (!file) return Status::Invalid("line description file not open");
  return data::WriteRecord(*file, line, data::LineDescriptionRecord{text});
}

std::string ReadLineDescription(data::Session& s, int line) {
  RecordFile* file = s.File(kLineDescriptionChannel);
  // A closed file, a line past the end and a failed read all give an empty text, so a caller
  // cannot tell them from an empty description.
  if (!file || line > file->RecordCount()) return "";
  data::LineDescriptionRecord record;
  if (!data::ReadRecord(*file, line, &record).ok()) return "";
  return record.DescText;
}

Status DeleteLineDescriptions(data::Session& s) {
  // Closed before it is deleted; a file that is already gone counts as success, so the call can be
  // repeated.
  s.Close(kLineDescriptionChannel);
  const std::string name = s.DataFileName(data::kLineDescriptionBase);
  if (!s.platform.files.Exists(name)) return Status::Ok();
  return s.platform.files.Delete(name);
}

}  // namespace kestrel::invoicing
