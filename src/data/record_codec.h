// Record codec: one encoder and one decoder for every fixed-length record of the data files,
// driven by each layout's table of fields (name, offset, width, code, member). A layout is a
// struct with
//     static constexpr int kRecordLength;                 // the current length in bytes
//     static std::span<const Field<T>> Fields();          // in offset order
// Records shorter than kRecordLength (earlier releases' layouts, PR2 beside PR1) are the same
// table cut at that length: fields past the end are not written and read as their defaults.
//
// Member types: text/rtext -> std::string; S4, D8, num-text -> double (amounts, rates,
// quantities) or int64_t (record numbers, MMDDYY dates, counts, cents; an S4 written from an
// int64_t must hold it exactly, so a record number above 2^24 is an error, never a wrong
// link); I2 -> int64_t; an S4 that may hold marker characters -> MarkedNumber.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "data/codec.h"
#include "platform/file_system.h"
#include "platform/status.h"

namespace kestrel::data {

// An S4 field that, in some records, holds four marker characters instead of a number (the
// ACCOUNT control record's "####" and "%%%%", an item's "FFFF" reorder level). The field's
// table entry names the marker it may hold; reading gives the marker when the four bytes are
// exactly those characters, else the number.
struct MarkedNumber {
  double value = 0;
  std::string marker;  // empty: the field holds `value`

  static MarkedNumber Number(double v) { return MarkedNumber{v, {}}; }
  static MarkedNumber Marker(std::string_view text) { return MarkedNumber{0, std::string(text)}; }
  bool IsMarker() const { return !marker.empty(); }
  bool Is(std::string_view text) const { return marker == text; }
  int64_t Whole() const { return WholeNumberOf(value); }
  bool operator==(const MarkedNumber&) const = default;
};

template <class T>
using FieldMember = std::variant<std::string T::*, double T::*, int64_t T::*, MarkedNumber T::*>;

template <class T>
struct Field {
  std::string_view name;
  int offset;
  int width;
  FieldCode code;
  FieldMember<T> member;
  std::string_view marker = {};  // MarkedNumber fields: the characters they may hold
};

namespace detail {

// One field's value, pointing at exactly one of the member kinds (const ones for writing).
template <bool kConst>
struct ValueRefOf {
  template <class V>
  using Ptr = std::conditional_t<kConst, const V*, V*>;
  Ptr<std::string> text = nullptr;
  Ptr<double> real = nullptr;
  Ptr<int64_t> whole = nullptr;
  Ptr<MarkedNumber> marked = nullptr;
};
using ValueIn = ValueRefOf<true>;
using ValueOut = ValueRefOf<false>;

platform::Status EncodeValue(std::string_view name, FieldCode code, std::string_view marker,
                             const ValueIn& value, std::span<uint8_t> out);
void DecodeValue(FieldCode code, std::string_view marker, std::span<const uint8_t> in,
                 const ValueOut& value);

template <class Ref, class T, class R>
Ref RefOf(const Field<T>& field, R& record) {
  Ref ref;
  std::visit(
      [&](auto member) {
        auto* p = &(record.*member);
        using V = std::remove_cv_t<std::remove_pointer_t<decltype(p)>>;
        if constexpr (std::is_same_v<V, std::string>) ref.text = p;
        if constexpr (std::is_same_v<V, double>) ref.real = p;
        if constexpr (std::is_same_v<V, int64_t>) ref.whole = p;
        if constexpr (std::is_same_v<V, MarkedNumber>) ref.marked = p;
      },
      field.member);
  return ref;
}

template <class T>
platform::Status EncodeOne(const Field<T>& field, const T& record, std::span<uint8_t> out) {
  if (field.offset + field.width > static_cast<int>(out.size())) {
    if (field.offset < static_cast<int>(out.size()))
      return platform::Status::Invalid(std::string(field.name) + ": cut by the record length");
    return platform::Status::Ok();  // beyond this (shorter) layout
  }
  return EncodeValue(field.name, field.code, field.marker, RefOf<ValueIn>(field, record),
                     out.subspan(field.offset, field.width));
}

platform::Status CheckLength(size_t size, int recordLength);

}  // namespace detail

// Writes every field of `record` that lies inside `out` (which is first filled with blanks).
// A value that a field cannot hold is an error naming the field.
template <class T>
platform::Status EncodeRecord(const T& record, std::span<uint8_t> out) {
  platform::Status s = detail::CheckLength(out.size(), T::kRecordLength);
  if (!s.ok()) return s;
  std::fill(out.begin(), out.end(), ' ');
  for (const Field<T>& field : T::Fields()) {
    s = detail::EncodeOne(field, record, out);
    if (!s.ok()) return s;
  }
  return platform::Status::Ok();
}

// Writes only the fields that start at `fromOffset` or later, leaving the bytes before it as
// they are (for lengthening a record of an earlier, shorter layout).
template <class T>
platform::Status EncodeFieldsFrom(const T& record, int fromOffset, std::span<uint8_t> out) {
  platform::Status s = detail::CheckLength(out.size(), T::kRecordLength);
  if (!s.ok()) return s;
  for (const Field<T>& field : T::Fields()) {
    if (field.offset < fromOffset) continue;
    s = detail::EncodeOne(field, record, out);
    if (!s.ok()) return s;
  }
  return platform::Status::Ok();
}

// Writes the one field of `member` into the record bytes `out`, leaving every other byte.
template <class T, class M>
platform::Status EncodeField(M T::*member, const T& record, std::span<uint8_t> out) {
  for (const Field<T>& field : T::Fields()) {
    const auto* p = std::get_if<M T::*>(&field.member);
    if (p && *p == member) return detail::EncodeOne(field, record, out);
  }
  return platform::Status::Invalid("no such field in the layout");
}

namespace detail {

// Reads one field into its member; a field past the end of `in` gives the member's default.
// A small record of numbers only (16 bytes) never holds the text alternatives of the member
// variant, but GCC takes the visit of those alternatives for reads past the end of its
// defaults object; the visit only ever runs the alternative the field names.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
template <class T>
void DecodeOne(const Field<T>& field, std::span<const uint8_t> in, T* record) {
  if (field.offset + field.width > static_cast<int>(in.size())) {
    static const T kDefaults{};
    std::visit([&](auto member) { (*record).*member = kDefaults.*member; }, field.member);
    return;
  }
  DecodeValue(field.code, field.marker, in.subspan(field.offset, field.width),
              RefOf<ValueOut>(field, *record));
}
#pragma GCC diagnostic pop

template <class T, class M>
const Field<T>* FieldOf(M T::*member) {
  for (const Field<T>& field : T::Fields()) {
    const auto* p = std::get_if<M T::*>(&field.member);
    if (p && *p == member) return &field;
  }
  return nullptr;
}

}  // namespace detail

// Reads only the fields of `members` from the record bytes `in`, leaving every other member of
// `record` as it is. A member that is no field of the layout is an error and reads nothing.
template <class T, class... M>
platform::Status DecodeFields(std::span<const uint8_t> in, T* record, M T::*... members) {
  const Field<T>* fields[] = {detail::FieldOf(members)...};
  for (const Field<T>* field : fields)
    if (field == nullptr) return platform::Status::Invalid("no such field in the layout");
  for (const Field<T>* field : fields) detail::DecodeOne(*field, in, record);
  return platform::Status::Ok();
}

// The same choice of fields looked up in the layout's table once, for passes that decode many
// records and need a few fields of each (a chain walk summing amounts). The number and
// text fields most layouts use are read without going through the general decoder.
template <class T>
class FieldSelection {
 public:
  template <class... M>
  explicit FieldSelection(M T::*... members) {
    (Add(members), ...);
  }

  // False when some member given is no field of the layout (it is then never read).
  bool ok() const { return ok_; }
  template <class M>
  bool Includes(M T::*member) const {
    const Field<T>* field = detail::FieldOf(member);
    for (const Chosen& c : chosen_)
      if (c.field == field) return field != nullptr;
    return false;
  }

  void Decode(std::span<const uint8_t> in, T* record) const {
    for (const Chosen& c : chosen_) {
      const Field<T>& f = *c.field;
      if (f.offset + f.width > static_cast<int>(in.size())) {
        detail::DecodeOne(f, in, record);  // past a shorter layout's end: the default
        continue;
      }
      const std::span<const uint8_t> bytes = in.subspan(f.offset, f.width);
      switch (c.path) {
        case Path::kS4Whole:
          (*record).*std::get<int64_t T::*>(f.member) = WholeNumberOf(DecodeS4(bytes));
          break;
        case Path::kS4Real:
          (*record).*std::get<double T::*>(f.member) = DecodeS4(bytes);
          break;
        case Path::kNumTextReal:
          (*record).*std::get<double T::*>(f.member) = DecodeNumText(bytes);
          break;
        case Path::kText: {
          // As DecodeText, into the member's own storage: no string is made per record.
          size_t end = bytes.size();
          while (end > 0 && bytes[end - 1] == ' ') --end;
          ((*record).*std::get<std::string T::*>(f.member))
              .assign(reinterpret_cast<const char*>(bytes.data()), end);
          break;
        }
        case Path::kRText: {
          size_t start = 0;
          while (start < bytes.size() && bytes[start] == ' ') ++start;
          ((*record).*std::get<std::string T::*>(f.member))
              .assign(reinterpret_cast<const char*>(bytes.data()) + start, bytes.size() - start);
          break;
        }
        case Path::kGeneral:
          detail::DecodeOne(f, in, record);
          break;
      }
    }
  }

 private:
  enum class Path { kS4Whole, kS4Real, kNumTextReal, kText, kRText, kGeneral };
  struct Chosen {
    const Field<T>* field;
    Path path;
  };

  template <class M>
  void Add(M T::*member) {
    const Field<T>* field = detail::FieldOf(member);
    if (field == nullptr) {
      ok_ = false;
      return;
    }
    Path path = Path::kGeneral;
    if constexpr (std::is_same_v<M, int64_t>) {
      if (field->code == FieldCode::kS4) path = Path::kS4Whole;
    } else if constexpr (std::is_same_v<M, double>) {
      if (field->code == FieldCode::kS4) path = Path::kS4Real;
      if (field->code == FieldCode::kNumText) path = Path::kNumTextReal;
    } else if constexpr (std::is_same_v<M, std::string>) {
      if (field->code == FieldCode::kText) path = Path::kText;
      if (field->code == FieldCode::kRText) path = Path::kRText;
    }
    chosen_.push_back({field, path});
  }

  std::vector<Chosen> chosen_;
  bool ok_ = true;
};

// Reads every field that lies inside `in`; fields past its end get their defaults.
template <class T>
void DecodeRecord(std::span<const uint8_t> in, T* record) {
  for (const Field<T>& field : T::Fields()) detail::DecodeOne(field, in, record);
}

// Reads record n (1-based). Past the end of the file the record reads as blanks and the
// status is NotFound; `record` is filled either way.
template <class T>
platform::Status ReadRecord(platform::RecordFile& file, int64_t n, T* record) {
  platform::Status s = detail::CheckLength(file.RecordLength(), T::kRecordLength);
  if (!s.ok()) return s;
  std::vector<uint8_t> bytes(file.RecordLength(), ' ');
  s = file.Read(n, bytes);
  DecodeRecord<T>(bytes, record);
  return s;
}

// Writes record n; a value that does not fit its field writes nothing at all.
template <class T>
platform::Status WriteRecord(platform::RecordFile& file, int64_t n, const T& record) {
  std::vector<uint8_t> bytes(file.RecordLength(), ' ');
  platform::Status s = EncodeRecord(record, std::span<uint8_t>(bytes));
  if (!s.ok()) return s;
  return file.Write(n, bytes);
}

// A pass over records first..last that reads them from the file in large blocks. The block
// read ahead is not refreshed by writes: a pass that writes a record it has not reached yet
// calls Refresh() after the write (writing the current or earlier records needs nothing).
class RecordScan {
 public:
  static constexpr int64_t kBlockBytes = 1 << 20;

  // last = 0: up to the last whole record the file holds now.
  explicit RecordScan(platform::RecordFile& file, int64_t first = 1, int64_t last = 0);

  // Moves to the next record; false at the end or after a read error (see status()).
  bool Next();
  int64_t Number() const { return current_; }
  std::span<const uint8_t> Bytes() const;
  const platform::Status& status() const { return status_; }
  void Refresh() { blockFirst_ = blockCount_ = 0; }

 private:
  platform::RecordFile& file_;
  int64_t next_;
  int64_t last_;
  int64_t current_ = 0;
  std::vector<uint8_t> block_;
  int64_t blockFirst_ = 0;
  int64_t blockCount_ = 0;
  platform::Status status_;
};

// Calls visit(n, record) for records first..last (last = 0: to the end) in order until it
// returns false. Returns the first read error.
template <class T>
platform::Status ScanRecords(platform::RecordFile& file, int64_t first, int64_t last,
                             const std::function<bool(int64_t, const T&)>& visit) {
  platform::Status s = detail::CheckLength(file.RecordLength(), T::kRecordLength);
  if (!s.ok()) return s;
  RecordScan scan(file, first, last);
  T record;
  while (scan.Next()) {
    DecodeRecord<T>(scan.Bytes(), &record);
    if (!visit(scan.Number(), record)) break;
  }
  return scan.status();
}

}  // namespace kestrel::data
