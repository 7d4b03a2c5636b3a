/*
 * Keeps the chart as fixed-length records numbered by code, and builds it from its older forms
 * when it holds at most one record. Reading, growing and writing share one open channel and the
 * size held in the session's counts; they call OpenChart themselves, while ChartSize just returns
 * the size last taken. PrepareChart drives the conversion: the text file becomes an old-form
 * chart, and a second pass turns that into the current form. Both steps write through ReplaceFile,
 * and a converted source is deleted only after its successor is in place.
 */
#include "ledger/chart.h"

#include <memory>
#include <vector>

#include "data/company_files.h"
#include "ledger/ledger_records.h"

namespace kestrel::ledger {

using platform::Status;

namespace {

platform::FileSystem& Files(data::Session& s) { return s.platform.files; }

// A file that disappears between the Exists test and the Delete still counts as deleted, so
// NotFound isn't passed on.
Status DeleteIfPresent(data::Session& s, const std::string& name) {
  if (!Files(s).Exists(name)) return Status::Ok();
  Status st = Files(s).Delete(name);
  return st.IsNotFound() ? Status::Ok() : st;
}

// Writes `records` as a new file `base` (under the temporary name `tempBase` first) and puts
// it in place of whatever `base` held. `base` must not be open.
template <class T>
Status ReplaceFile(data::Session& s, const char* base, const char* tempBase,
                   const std::vector<T>& records) {
  const std::string name = s.DataFileName(base);
  const std::string temp = s.DataFileName(tempBase);
  // A temporary file left by an interrupted run is removed first; otherwise its surplus records
  // could survive behind the new ones.
  Status st = DeleteIfPresent(s, temp);
  if (!st.ok()) return st;
  {
    std::unique_ptr<platform::RecordFile> file;
    st = data::OpenRecordFileWaiting(s, temp, T::kRecordLength, &file);
    if (!st.ok()) return st;
    for (size_t i = 0; i < records.size(); ++i) {
      // Record numbers start at 1, so element 0 becomes record 1 and the position in the vector
      // fixes the code.
      st = data::WriteRecord(*file, static_cast<int64_t>(i) + 1, records[i]);
      if (!st.ok()) return st;
    }
    // The data must be written out before the old file is deleted below. The enclosing block then
    // closes the handle ahead of the rename.
    st = file->Sync();
    if (!st.ok()) return st;
  }
  // Between this delete and the rename only the temporary file holds the new data. A stop here
  // loses nothing, because the callers still have their source file and can build it again.
  st = DeleteIfPresent(s, name);
  if (!st.ok()) return st;
  return Files(s).Rename(temp, name);
}

// Step 2: EXPACC into the chart. Sets `converted` when EXPACC held records.
Status ConvertOldChart(data::Session& s, bool* converted) {
  *converted = false;
  const std::string oldName = s.DataFileName(kOldChartBase);
  std::vector<data::LedgerAccountRecord> chart;
  {
    std::unique_ptr<platform::RecordFile> old;
    // Must be asked before the open, which creates a missing file and would make the answer true
    // every time.
    bool existed = Files(s).Exists(oldName);
    Status st = data::OpenRecordFileWaiting(s, oldName, OldChartRecord::kRecordLength, &old);
    if (!st.ok()) return st;
    st = data::ScanRecords<OldChartRecord>(*old, 1, 0, [&](int64_t, const OldChartRecord& r) {
      data::LedgerAccountRecord record;
      // Only the description is carried over; the other fields keep their defaults. Blank records
      // are copied too, so old record 7 stays code 7.
      record.LedDescription = r.LedDescription;
      chart.push_back(record);
      return true;
    });
    if (!st.ok()) return st;
    if (chart.empty()) {
      // The handle has to be released before the file can be deleted by name.
      old.reset();
      // Opening created it; an empty file must not be left behind.
      return existed ? Status::Ok() : DeleteIfPresent(s, oldName);
    }
  }
  // ReplaceFile deletes and renames by name, so the chart's own channel must be closed first;
  // OpenChart below reopens it on the new file and takes the new size.
  s.Close(data::kLedgerChartChannel);
  Status st = ReplaceFile(s, data::kLedgerChartBase, kNewChartBase, chart);
  if (!st.ok()) return st;
  st = OpenChart(s);
  if (!st.ok()) return st;
  *converted = true;
  return DeleteIfPresent(s, oldName);
}

// Step 3: the text file PL into EXPACC. Sets `needsNewCompany` when PL is shorter than two
// bytes.
Status ConvertChartText(data::Session& s, bool* needsNewCompany) {
  *needsNewCompany = false;
  const std::string textName = s.DataFileName(kChartTextBase);
  int64_t length = 0;
  Status st = Files(s).FileLength(textName, &length);
  if (!st.ok() && !st.IsNotFound()) return st;
  if (st.IsNotFound() || length < 2) {
    *needsNewCompany = true;
    return DeleteIfPresent(s, textName);
  }
  std::vector<std::string> lines;
  st = Files(s).ReadLines(textName, &lines);
  if (!st.ok()) return st;
  std::vector<OldChartRecord> records;
  // Each line read becomes one record, blank ones included; dropping a blank line would shift
  // every later code down by one.
  for (const std::string& line : lines) records.push_back(OldChartRecord{line});
  st = ReplaceFile(s, kOldChartBase, kNewOldChartBase, records);
  if (!st.ok()) return st;
  return Files(s).Delete(textName);
}

}  // namespace

Status OpenChart(data::Session& s) {
  if (!s.File(data::kLedgerChartChannel)) {
    Status st = data::OpenDataFile(s, data::kLedgerChartFile);
    if (!st.ok()) return st;
  }
  // Taken again even when the channel was already open, so the stored size follows the file.
  s.state.counts.LedgerAccountCount = s.File(data::kLedgerChartChannel)->RecordCount();
  return Status::Ok();
}

int64_t ChartSize(const data::Session& s) { return s.state.counts.LedgerAccountCount; }

Status ReadChartAccount(data::Session& s, int64_t code, data::LedgerAccountRecord* out) {
  *out = data::LedgerAccountRecord{};
  Status st = OpenChart(s);
  if (!st.ok()) return st;
  // Codes outside the chart succeed with the blank record set above, so the status alone doesn't
  // tell a caller whether the code exists.
  if (code < 1 || code > ChartSize(s)) return Status::Ok();
  st = data::ReadRecord(*s.File(data::kLedgerChartChannel), code, out);
  return st.IsNotFound() ? Status::Ok() : st;
}

bool IsDefinedCode(data::Session& s, int64_t code) {
  data::LedgerAccountRecord record;
  // A failed read makes the code count as undefined, not as an error.
  if (!ReadChartAccount(s, code, &record).ok()) return false;
  return record.LedDescription.find_first_not_of(' ') != std::string::npos;
}

Status GrowChart(data::Session& s, int64_t code) {
  Status st = OpenChart(s);
  if (!st.ok()) return st;
  platform::RecordFile& file = *s.File(data::kLedgerChartChannel);
  const data::LedgerAccountRecord blank;
  // With 10 records and code 12, this writes blank records 11 and 12; a code already within the
  // chart writes nothing. The upper limit isn't checked here but in WriteChartAccount.
  for (int64_t n = ChartSize(s) + 1; n <= code; ++n) {
    st = data::WriteRecord(file, n, blank);
    if (!st.ok()) return st;
  }
  s.state.counts.LedgerAccountCount = file.RecordCount();
  return Status::Ok();
}

Status WriteChartAccount(data::Session& s, int64_t code, const data::LedgerAccountRecord& record) {
  if (code < 1 || code > kHighestChartCode) return Status::Invalid("no such chart code");
  Status st = GrowChart(s, code);
  if (!st.ok()) return st;
  st = data::WriteRecord(*s.File(data::kLedgerChartChannel), code, record);
  if (!st.ok()) return st;
  s.state.counts.LedgerAccountCount = s.File(data::kLedgerChartChannel)->RecordCount();
  return Status::Ok();
}

Status PrepareChart(data::Session& s, ChartPreparation* result) {
  *result = ChartPreparation::kReady;
  // Step 3 feeds EXPACC and starts again at step 1, so this runs at most twice.
  for (int pass = 0; pass < 2; ++pass) {
    s.Close(data::kLedgerChartChannel);
    Status st = OpenChart(s);
    if (!st.ok()) return st;
    // Zero or one record counts as no chart yet, and the older forms are then tried.
    if (ChartSize(s) > 1) return Status::Ok();

    bool converted = false;
    st = ConvertOldChart(s, &converted);
    if (!st.ok() || converted) return st;

    bool needsNewCompany = false;
    st = ConvertChartText(s, &needsNewCompany);
    if (!st.ok()) return st;
    if (needsNewCompany) {
      *result = ChartPreparation::kNeedsNewCompany;
      return Status::Ok();
    }
  }
  return Status::Ok();
}

}  // namespace kestrel::ledger
