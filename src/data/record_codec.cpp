/*
 * Converts single field values to and from record bytes, and walks a record file block by block.
 * The header's templates pick a field, cut out its bytes and pass a reference with one pointer
 * set; that pointer and the field code together choose the conversion. Encoding refuses what does
 * not fit, with the field's name in the message, while decoding reports no errors. A scan is
 * driven by Next, then Bytes, with status telling an end from a failure.
 */
#include "data/record_codec.h"

#include <algorithm>

namespace kestrel::data {

using platform::Status;

namespace detail {
namespace {

// A failure comes back as Invalid whatever its kind was; only its message is carried over.
Status Named(std::string_view name, const Status& s) {
  if (s.ok()) return s;
  return Status::Invalid(std::string(name) + ": " + s.message());
}

Status Mismatch(std::string_view name) {
  return Status::Invalid(std::string(name) + ": field code does not suit the member");
}

}  // namespace

// Shorter records pass, as they are earlier layouts: for an 80-byte layout 60 is accepted, 0 and
// 81 are not.
Status CheckLength(size_t size, int recordLength) {
  if (size == 0 || size > static_cast<size_t>(recordLength))
    return Status::Invalid("record length " + std::to_string(size) + " does not suit a " +
                           std::to_string(recordLength) + "-byte layout");
  return Status::Ok();
}

Status EncodeValue(std::string_view name, FieldCode code, std::string_view marker,
                   const ValueIn& value, std::span<uint8_t> out) {
  if (value.text) {
    if (code == FieldCode::kText) {
      EncodeText(*value.text, out);
    } else if (code == FieldCode::kRText) {
      EncodeRText(*value.text, out);
    } else {
      return Mismatch(name);
    }
    return Status::Ok();
  }
  if (value.real) {
    switch (code) {
      case FieldCode::kS4:
        return Named(name, EncodeS4(*value.real, out));
      case FieldCode::kD8:
        return Named(name, EncodeD8(*value.real, out));
      case FieldCode::kNumText:
        return Named(name, EncodeNumText(*value.real, out));
      default:
        return Mismatch(name);
    }
  }
  if (value.whole) {
    int64_t whole = *value.whole;
    double asReal = static_cast<double>(whole);
    // A record number or date that the field would round is refused rather than stored wrong.
    constexpr int64_t kLimit = int64_t{1} << 62;
    // Tested before the casts back to int64_t below: the largest int64_t rounds up to 2^63 as a
    // double, and converting that back would be undefined.
    bool inRange = whole >= -kLimit && whole <= kLimit;
    auto inexact = [&] {
      return Status::Invalid(std::string(name) + ": " + std::to_string(whole) +
                             " cannot be held exactly");
    };
    switch (code) {
      case FieldCode::kS4:
        if (!inRange || !IsExactInS4(asReal) || static_cast<int64_t>(asReal) != whole)
          return inexact();
        return Named(name, EncodeS4(asReal, out));
      case FieldCode::kD8:
        // The round trip exposes rounding: 9007199254740993 becomes 9007199254740992 as a double,
        // so it is refused.
        if (!inRange || static_cast<int64_t>(asReal) != whole) return inexact();
        return Named(name, EncodeD8(asReal, out));
      case FieldCode::kI2:
        return Named(name, EncodeI2(whole, out));
      case FieldCode::kNumText:
        return Named(name, EncodeNumText(whole, out));
      default:
        return Mismatch(name);
    }
  }
  if (value.marked) {
    if (code != FieldCode::kS4) return Mismatch(name);
    if (value.marked->IsMarker()) {
      // Only the marker in the field's own table entry may be written: a field declared with
      // "####" refuses "%%%%", and one declared without a marker refuses both.
      if (marker.empty() || value.marked->marker != marker)
        return Status::Invalid(std::string(name) + ": cannot hold the marker \"" +
                               value.marked->marker + "\"");
      EncodeText(value.marked->marker, out);
      return Status::Ok();
    }
    return Named(name, EncodeS4(value.marked->value, out));
  }
  return Mismatch(name);
}

void DecodeValue(FieldCode code, std::string_view marker, std::span<const uint8_t> in,
                 const ValueOut& value) {
  if (value.text) {
    *value.text = code == FieldCode::kRText ? DecodeRText(in) : DecodeText(in);
    return;
  }
  double number = 0;
  switch (code) {
    case FieldCode::kS4:
      number = DecodeS4(in);
      break;
    case FieldCode::kD8:
      number = DecodeD8(in);
      break;
    case FieldCode::kI2:
      number = static_cast<double>(DecodeI2(in));
      break;
    case FieldCode::kNumText:
      number = DecodeNumText(in);
      break;
    // A text code on a numeric member reads as 0 here, whereas EncodeValue refuses the same
    // pairing.
    default:
      break;
  }
  if (value.real) *value.real = number;
  if (value.whole) *value.whole = WholeNumberOf(number);
  if (value.marked) {
    // The lengths are compared first because std::equal steps through the marker for as many bytes
    // as the field has.
    bool isMarker = !marker.empty() && in.size() == marker.size() &&
                    std::equal(in.begin(), in.end(), marker.begin(),
                               [](uint8_t b, char c) { return b == static_cast<uint8_t>(c); });
    *value.marked = isMarker ? MarkedNumber::Marker(marker) : MarkedNumber::Number(number);
  }
}

}  // namespace detail

// The end is fixed at construction, so records appended during the pass are not visited when last
// is 0.
RecordScan::RecordScan(platform::RecordFile& file, int64_t first, int64_t last)
    : file_(file),
      next_(std::max<int64_t>(first, 1)),
      last_(last > 0 ? last : file.RecordCount()) {}

bool RecordScan::Next() {
  if (!status_.ok() || next_ > last_) return false;
  // After Refresh the block count is 0, which makes this true for any record and forces a new
  // read.
  if (next_ < blockFirst_ || next_ >= blockFirst_ + blockCount_) {
    // With 128-byte records a block holds 8192; a pass to record 10000 reads 8192, then the
    // remaining 1808. The lower bound of 1 covers records longer than a block.
    int64_t perBlock = std::max<int64_t>(1, kBlockBytes / file_.RecordLength());
    int64_t count = std::min(perBlock, last_ - next_ + 1);
    block_.resize(static_cast<size_t>(count * file_.RecordLength()));
    Status s = file_.ReadBlock(next_, count, block_);
    // NotFound does not stop the pass, so an explicit last beyond the end of the file is still
    // counted through. Other errors are kept and make each later call return false.
    if (!s.ok() && !s.IsNotFound()) {
      status_ = s;
      return false;
    }
    blockFirst_ = next_;
    blockCount_ = count;
  }
  current_ = next_++;
  return true;
}

// Valid only after Next returned true. The span points into the block, so a later Next may
// overwrite it, and after Refresh the offset is meaningless until Next has run again. With the
// block starting at 8193, record 8195 of 128 bytes lies at offset 256.
std::span<const uint8_t> RecordScan::Bytes() const {
  size_t length = static_cast<size_t>(file_.RecordLength());
  return std::span<const uint8_t>(block_).subspan((current_ - blockFirst_) * length, length);
}

}  // namespace kestrel::data
