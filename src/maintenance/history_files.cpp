/*
 * Reads and writes runs of fixed-length records as single blocks, so that a history move can build
 * a file in memory and store it whole; WriteControlRecord alone does not sync, leaving that to the
 * caller's update.
 */
#include "maintenance/history_files.h"

#include <algorithm>

#include "data/company_files.h"

namespace kestrel::maintenance {

using platform::Status;

Status ReadRecords(platform::RecordFile& file, int64_t first, int64_t count,
                   std::vector<uint8_t>* bytes) {
  // Blanks go in first because a not-found read counts as success below; a count of 0 or less
  // gives an empty buffer.
  bytes->assign(static_cast<size_t>(std::max<int64_t>(count, 0)) * file.RecordLength(), ' ');
  if (count <= 0) return Status::Ok();
  Status st = file.ReadBlock(first, count, *bytes);
  return st.IsNotFound() ? Status::Ok() : st;
}

Status WriteRecordsDurably(platform::RecordFile& file, int64_t first,
                           std::span<const uint8_t> bytes) {
  const int64_t count = static_cast<int64_t>(bytes.size()) / file.RecordLength();
  if (count > 0) {
    Status st = file.WriteBlock(first, count, bytes);
    if (!st.ok()) return st;
  }
  // Runs even without records, so that WriteWorkFile's cut to nothing is made durable too.
  return file.Sync();
}

Status WriteWorkFile(data::Session& s, const std::string& dosName, int recordLength,
                     std::span<const uint8_t> bytes) {
  std::unique_ptr<platform::RecordFile> file;
  Status st = s.platform.files.OpenRecordFile(dosName, recordLength, &file);
  if (!st.ok()) return st;
  // Without this, records of a longer left-over work file would remain behind the new ones.
  st = file->Truncate(0);
  if (!st.ok()) return st;
  return WriteRecordsDurably(*file, 1, bytes);
}

Status WriteControlRecord(data::Session& s, const std::string& dosName, int recordLength,
                          std::span<const uint8_t> bytes) {
  std::unique_ptr<platform::RecordFile> file;
  Status st = data::OpenRecordFileWaiting(s, dosName, recordLength, &file);
  if (!st.ok()) return st;
  return file->Write(1, bytes);
}

}  // namespace kestrel::maintenance
