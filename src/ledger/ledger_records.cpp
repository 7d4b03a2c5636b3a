// The field tables of the ledger account files; ledger_records.h documents them byte by byte.
#include "ledger/ledger_records.h"

#include "data/codec.h"

namespace kestrel::ledger {

using C = data::FieldCode;

// The eight fields lie end to end and fill the record: 10 + 8 + 6 + 30 + 3 + 11 + 4 + 4 = 76,
// which is kRecordLength. Widening one field means moving the offset of each field behind it, and
// then existing files no longer match.
std::span<const data::Field<LedgerEntryRecord>> LedgerEntryRecord::Fields() {
  using R = LedgerEntryRecord;
  // Static because the returned span only points at the table; a plain local array would be gone
  // by the time the caller reads it. The other tables here are static for the same reason.
  static const data::Field<R> kFields[] = {
      {"GlAmount", 0, 10, C::kNumText, &R::GlAmount},
      {"GlDate", 10, 8, C::kText, &R::GlDate},
      {"GlCheckNumber", 18, 6, C::kRText, &R::GlCheckNumber},
      {"GlPayee", 24, 30, C::kText, &R::GlPayee},
      {"GlCode", 54, 3, C::kRText, &R::GlCode},
      {"GlReference", 57, 11, C::kText, &R::GlReference},
      {"GlMemoRecord", 68, 4, C::kS4, &R::GlMemoRecord},
      {"GlHeaderRecord", 72, 4, C::kS4, &R::GlHeaderRecord},
  };
  return kFields;
}

// Describes bytes 0-9, 18-23, 54-56 and 68-75. GlFormatMark lies where an entry has GlCode, and
// GlNextFree where it has GlMemoRecord, so the record number has to decide which table is used.
std::span<const data::Field<LedgerControlRecord>> LedgerControlRecord::Fields() {
  using R = LedgerControlRecord;
  static const data::Field<R> kFields[] = {
      {"GlBalance", 0, 10, C::kNumText, &R::GlBalance},
      {"GlLastCheck", 18, 6, C::kRText, &R::GlLastCheck},
      // Left-aligned: the mark is "#" followed by two blanks.
      {"GlFormatMark", 54, 3, C::kText, &R::GlFormatMark},
      {"GlNextFree", 68, 4, C::kS4, &R::GlNextFree},
      {"GlLastCheckPrinted", 72, 4, C::kS4, &R::GlLastCheckPrinted},
  };
  return kFields;
}

// These offsets repeat those of the LedgerEntryRecord table and must change together with them.
std::span<const data::Field<LedgerTotalsFields>> LedgerTotalsFields::Fields() {
  using R = LedgerTotalsFields;
  static const data::Field<R> kFields[] = {
      {"GlAmount", 0, 10, C::kNumText, &R::GlAmount},
      {"GlDate", 10, 8, C::kText, &R::GlDate},
      {"GlCode", 54, 3, C::kRText, &R::GlCode},
  };
  return kFields;
}

std::span<const data::Field<LedgerOrderFields>> LedgerOrderFields::Fields() {
  using R = LedgerOrderFields;
  static const data::Field<R> kFields[] = {
      {"GlDate", 10, 8, C::kText, &R::GlDate},
      {"GlCheckNumber", 18, 6, C::kRText, &R::GlCheckNumber},
  };
  return kFields;
}

// Byte 54 is the first of the three that GlCode covers.
std::span<const data::Field<LedgerCodeLead>> LedgerCodeLead::Fields() {
  using R = LedgerCodeLead;
  static const data::Field<R> kFields[] = {
      {"GlCodeLead", 54, 1, C::kText, &R::GlCodeLead},
  };
  return kFields;
}

std::span<const data::Field<LedgerMemoRecord>> LedgerMemoRecord::Fields() {
  using R = LedgerMemoRecord;
  static const data::Field<R> kFields[] = {
      {"GlMemoText", 0, 30, C::kText, &R::GlMemoText},
  };
  return kFields;
}

std::span<const data::Field<OldChartRecord>> OldChartRecord::Fields() {
  using R = OldChartRecord;
  static const data::Field<R> kFields[] = {
      {"LedDescription", 0, 30, C::kText, &R::LedDescription},
  };
  return kFields;
}

int64_t CheckNumberOf(std::string_view field) {
  return data::WholeNumberOf(data::ParseNumber(field));
}

// Blanks at both ends are cut off before the comparison, so an empty field also gives true, while
// "00-00-01" gives false.
bool IsBlankLedgerDate(std::string_view date) {
  size_t first = date.find_first_not_of(' ');
  if (first == std::string_view::npos) return true;
  size_t last = date.find_last_not_of(' ');
  return date.substr(first, last - first + 1) == "00-00-00";
}

}  // namespace kestrel::ledger
