// The field tables of the shared layouts; each header documents its layout byte by byte.
#include "data/records.h"

namespace kestrel::data {

using C = FieldCode;

// Each row gives a field's name, offset, width, code and member. The rows join without a gap:
// every offset is the previous offset plus the previous width, so EntAmount at 10 with width 12
// puts EntBilledDate at 22, and the last row ends the record at 58 bytes. A changed width moves
// every offset after it.
std::span<const Field<EntryRecord>> EntryRecord::Fields() {
  using R = EntryRecord;
  // A function-local static, so the span returned below stays valid for the rest of the run; a
  // plain local array would leave it dangling. The other tables rely on the same thing.
  static const Field<R> kFields[] = {
      {"EntAccountId", 0, 6, C::kRText, &R::EntAccountId},
      {"EntHeaderRecord", 6, 4, C::kS4, &R::EntHeaderRecord},
      {"EntAmount", 10, 12, C::kNumText, &R::EntAmount},
      {"EntBilledDate", 22, 4, C::kS4, &R::EntBilledDate},
      {"EntDate", 26, 4, C::kS4, &R::EntDate},
      {"EntKind", 30, 1, C::kText, &R::EntKind},
      {"EntItemNumber", 31, 4, C::kS4, &R::EntItemNumber},
      {"EntReference", 35, 4, C::kS4, &R::EntReference},
      {"EntEmployeeInitials", 39, 3, C::kRText, &R::EntEmployeeInitials},
      {"EntHours", 42, 4, C::kS4, &R::EntHours, kHoursMarker},
      {"EntNextEntry", 46, 4, C::kS4, &R::EntNextEntry},
      {"EntEmployeeRecord", 50, 4, C::kS4, &R::EntEmployeeRecord},
      {"EntInvoiceRecord", 54, 4, C::kS4, &R::EntInvoiceRecord, kInvoiceMarker},
  };
  return kFields;
}

// The rows cover bytes 0 to 173 without a gap. HdrReserved94 keeps byte 94 accounted for, so that
// HdrChargeInterest still starts at 95.
std::span<const Field<HeaderRecord>> HeaderRecord::Fields() {
  using R = HeaderRecord;
  static const Field<R> kFields[] = {
      {"HdrAddress1", 0, 30, C::kText, &R::HdrAddress1},
      {"HdrAddress2", 30, 30, C::kText, &R::HdrAddress2},
      {"HdrAddress3Record", 60, 4, C::kS4, &R::HdrAddress3Record},
      {"HdrTelephone", 64, 10, C::kRText, &R::HdrTelephone},
      {"HdrFirstEntry", 74, 4, C::kS4, &R::HdrFirstEntry},
      {"HdrLastEntry", 78, 4, C::kS4, &R::HdrLastEntry},
      {"HdrLedgerCode", 82, 3, C::kRText, &R::HdrLedgerCode},
      {"HdrNextYear", 85, 4, C::kS4, &R::HdrNextYear},
      {"HdrNextMonth", 89, 2, C::kI2, &R::HdrNextMonth},
      {"HdrNextDay", 91, 2, C::kI2, &R::HdrNextDay},
      {"HdrPriceLevel", 93, 1, C::kText, &R::HdrPriceLevel},
      {"HdrReserved94", 94, 1, C::kText, &R::HdrReserved94},
      {"HdrChargeInterest", 95, 1, C::kText, &R::HdrChargeInterest},
      {"HdrRegularAmount", 96, 9, C::kNumText, &R::HdrRegularAmount},
      {"HdrTaxpayerId", 105, 9, C::kText, &R::HdrTaxpayerId},
      {"HdrRemarksRecord", 114, 4, C::kS4, &R::HdrRemarksRecord},
      {"HdrCreditLimit", 118, 8, C::kNumText, &R::HdrCreditLimit},
      {"HdrRatePercent", 126, 4, C::kS4, &R::HdrRatePercent},
      {"HdrBalance", 130, 12, C::kNumText, &R::HdrBalance},
      {"HdrCarriedBalance", 142, 12, C::kNumText, &R::HdrCarriedBalance},
      {"HdrUnbilledTime", 154, 4, C::kS4, &R::HdrUnbilledTime},
      {"HdrInterval", 158, 1, C::kText, &R::HdrInterval},
      {"HdrLookupRecord", 159, 4, C::kS4, &R::HdrLookupRecord},
      {"HdrPaymentsLeft", 163, 3, C::kNumText, &R::HdrPaymentsLeft},
      {"HdrEmployeeRecord", 166, 4, C::kS4, &R::HdrEmployeeRecord},
      {"HdrRegularItem", 170, 4, C::kS4, &R::HdrRegularItem},
  };
  return kFields;
}

// The widths 1, 31, 2, 6 and 4 add up to a record of 44 bytes.
std::span<const Field<LookupRecord>> LookupRecord::Fields() {
  using R = LookupRecord;
  static const Field<R> kFields[] = {
      {"LkpKind", 0, 1, C::kText, &R::LkpKind},
      {"LkpName", 1, 31, C::kText, &R::LkpName},
      {"LkpSplit", 32, 2, C::kRText, &R::LkpSplit},
      {"LkpAccountId", 34, 6, C::kRText, &R::LkpAccountId},
      {"LkpHeaderRecord", 40, 4, C::kS4, &R::LkpHeaderRecord},
  };
  return kFields;
}

std::span<const Field<MessageRecord>> MessageRecord::Fields() {
  using R = MessageRecord;
  static const Field<R> kFields[] = {
      {"MsgText", 0, 30, C::kText, &R::MsgText},
  };
  return kFields;
}

// DescText holds either words or a count written as text; DescriptionCountOf and
// SetDescriptionCount use it the second way.
std::span<const Field<DescriptionRecord>> DescriptionRecord::Fields() {
  using R = DescriptionRecord;
  static const Field<R> kFields[] = {
      {"DescText", 0, 30, C::kText, &R::DescText},
      {"DescContinued", 30, 1, C::kText, &R::DescContinued},
  };
  return kFields;
}

// BalValue is text, 12 bytes wide, which is why SetBalanceCents formats to a width of 12.
std::span<const Field<BalanceRecord>> BalanceRecord::Fields() {
  using R = BalanceRecord;
  static const Field<R> kFields[] = {
      {"BalDescription", 0, 30, C::kText, &R::BalDescription},
      {"BalValue", 30, 12, C::kRText, &R::BalValue},
  };
  return kFields;
}

std::span<const Field<LedgerAccountRecord>> LedgerAccountRecord::Fields() {
  using R = LedgerAccountRecord;
  static const Field<R> kFields[] = {
      {"LedDescription", 0, 30, C::kText, &R::LedDescription},
      {"LedBudget", 30, 4, C::kS4, &R::LedBudget},
      {"LedReserved", 34, 4, C::kS4, &R::LedReserved},
  };
  return kFields;
}

// The rows end at byte 104. ItemVolumeYear takes 2 bytes at 94, not 4 like its neighbours, so the
// next row starts at 96.
std::span<const Field<ItemRecord>> ItemRecord::Fields() {
  using R = ItemRecord;
  static const Field<R> kFields[] = {
      {"ItemDescription", 0, 30, C::kText, &R::ItemDescription},
      {"ItemPriceA", 30, 4, C::kS4, &R::ItemPriceA},
      {"ItemPriceB", 34, 4, C::kS4, &R::ItemPriceB},
      {"ItemPriceC", 38, 4, C::kS4, &R::ItemPriceC},
      {"ItemPriceD", 42, 4, C::kS4, &R::ItemPriceD},
      {"ItemRemarksRecord", 46, 4, C::kS4, &R::ItemRemarksRecord},
      {"ItemUnitsNewest", 50, 4, C::kS4, &R::ItemUnitsNewest},
      {"ItemUnitsIntermediate", 54, 4, C::kS4, &R::ItemUnitsIntermediate},
      {"ItemUnitsOldest", 58, 4, C::kS4, &R::ItemUnitsOldest},
      {"ItemCostNewest", 62, 4, C::kS4, &R::ItemCostNewest},
      {"ItemCostIntermediate", 66, 4, C::kS4, &R::ItemCostIntermediate},
      {"ItemCostOldest", 70, 4, C::kS4, &R::ItemCostOldest},
      {"ItemVendorNewest", 74, 4, C::kS4, &R::ItemVendorNewest},
      {"ItemVendorIntermediate", 78, 4, C::kS4, &R::ItemVendorIntermediate},
      {"ItemVendorOldest", 82, 4, C::kS4, &R::ItemVendorOldest},
      {"ItemReorderLevel", 86, 4, C::kS4, &R::ItemReorderLevel, kNoReorderMarker},
      {"ItemUnitsOnOrder", 90, 4, C::kS4, &R::ItemUnitsOnOrder},
      {"ItemVolumeYear", 94, 2, C::kText, &R::ItemVolumeYear},
      {"ItemVolumeThisYear", 96, 4, C::kS4, &R::ItemVolumeThisYear},
      {"ItemVolumeLastYear", 100, 4, C::kS4, &R::ItemVolumeLastYear},
  };
  return kFields;
}

// Gives the starting content of record n of a new lookup file, counted from 1. The first and the
// last record get filler names; for every other n the record stays as its constructor leaves it.
LookupRecord NewLookupRecord(int n) {
  LookupRecord record;
  if (n == 1) {
    // Built from a character: assigning the literal trips a false -Wrestrict in GCC 12.
    record.LkpKind = std::string(1, '#');
    // In ASCII '@' comes just before 'A', so this name sorts ahead of any name that starts with a
    // letter.
    record.LkpName = std::string(kLookupNameWidth, '@');
  } else if (n == kNewLookupRecords) {
    // In ASCII '{' comes just after 'z', so this name sorts behind any name that starts with a
    // letter.
    record.LkpName = std::string(kLookupNameWidth, '{');
  }
  return record;
}

// The counterpart of SetBalanceCents: the stored text is parsed and taken as a whole number of
// cents, so a text of 1234 means 12.34.
int64_t BalanceCents(const BalanceRecord& record) {
  return WholeNumberOf(ParseNumber(record.BalValue));
}

// Stores cents as text without leading blanks. When the number cannot be formatted to 12
// characters, the failure is returned and the record keeps its old value.
platform::Status SetBalanceCents(BalanceRecord* record, int64_t cents) {
  std::string text;
  platform::Status s = FormatNumText(cents, 12, &text);
  // Eight blanks followed by 1234 become 1234. The text must hold at least one non-blank
  // character, since substr throws when the search finds none.
  if (s.ok()) record->BalValue = text.substr(text.find_first_not_of(' '));
  return s;
}

int64_t DescriptionCountOf(const DescriptionRecord& record) {
  return WholeNumberOf(ParseNumber(record.DescText));
}

// Replaces the whole of DescText and leaves DescContinued alone. The result is Ok for every count.
platform::Status SetDescriptionCount(DescriptionRecord* record, int64_t count) {
  record->DescText = FormatNumber(count);
  return platform::Status::Ok();
}

}  // namespace kestrel::data
