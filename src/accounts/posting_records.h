// Rewriting a few fields of a record in place: the record is read as bytes, only the named
// fields are encoded into it through the layout's field table, and it is written back. The
// other bytes stay exactly as another function (or an earlier release) left them, which a
// decode-and-encode of the whole record would not promise for every field.
#pragma once

#include <cstdint>
#include <vector>

#include "data/record_codec.h"
#include "platform/file_system.h"
#include "platform/status.h"

namespace kestrel::accounts {

// Record n must exist (a record past the end is NotFound and nothing is written). When a value
// does not fit its field nothing is written either.
template <class T, class... M>
platform::Status RewriteFields(platform::RecordFile& file, int64_t n, const T& values,
                               M T::*... members) {
  std::vector<uint8_t> bytes(file.RecordLength(), ' ');
  platform::Status s = file.Read(n, bytes);
  if (!s.ok()) return s;
  std::span<uint8_t> out(bytes);
  ((s = s.ok() ? data::EncodeField(members, values, out) : s), ...);
  if (!s.ok()) return s;
  return file.Write(n, bytes);
}

}  // namespace kestrel::accounts
