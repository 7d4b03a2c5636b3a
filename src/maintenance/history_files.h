// Whole-file work shared by the history moves: reading a run of records into memory in one
// block, writing a work file from scratch and making it durable, and the bytes of one record
// with a few fields changed through the layout's table.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "data/record_codec.h"
#include "data/session.h"
#include "platform/file_system.h"
#include "platform/status.h"

namespace kestrel::maintenance {

// Records first .. first + count - 1 of `file` as one block of bytes (missing ones blank).
platform::Status ReadRecords(platform::RecordFile& file, int64_t first, int64_t count,
                             std::vector<uint8_t>* bytes);

// Opens `dosName` (creating it), cuts it to nothing, writes `bytes` (whole records from record
// 1) and makes it durable; the file is closed afterwards.
platform::Status WriteWorkFile(data::Session& s, const std::string& dosName, int recordLength,
                               std::span<const uint8_t> bytes);

// Writes `bytes` (whole records) at record `first` of the open file and makes it durable.
platform::Status WriteRecordsDurably(platform::RecordFile& file, int64_t first,
                                     std::span<const uint8_t> bytes);

// Writes record 1 of `dosName` through a session file, so that inside an update the write is
// held and committed with the rest of it.
platform::Status WriteControlRecord(data::Session& s, const std::string& dosName, int recordLength,
                                    std::span<const uint8_t> bytes);

// Record `n` of a block read by ReadRecords from record 1.
inline std::span<uint8_t> RecordAt(std::vector<uint8_t>& block, int recordLength, int64_t n) {
  return std::span<uint8_t>(block).subspan(static_cast<size_t>(n - 1) * recordLength,
                                           static_cast<size_t>(recordLength));
}

// Encodes the named fields of `values` into the record bytes `out`, leaving every other byte.
template <class T, class... M>
platform::Status EncodeFields(std::span<uint8_t> out, const T& values, M T::*... members) {
  platform::Status s;
  ((s = s.ok() ? data::EncodeField(members, values, out) : s), ...);
  return s;
}

}  // namespace kestrel::maintenance
