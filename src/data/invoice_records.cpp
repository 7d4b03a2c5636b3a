// The field tables of the invoicing files; invoice_records.h documents them byte by byte.
#include "data/invoice_records.h"

#include <vector>

namespace kestrel::data {

using C = FieldCode;
using platform::Status;

// Each entry gives a field's name, offset, width, code and member. The fields abut with no gap, so
// the last ends at 40 + 4 = 44, the record length; widening one means moving all that follow.
std::span<const Field<InvoiceRecord>> InvoiceRecord::Fields() {
  using R = InvoiceRecord;
  // Static because the returned span only points at the table, which has to outlive the call.
  static const Field<R> kFields[] = {
      {"InvAccountRecord", 0, 4, C::kS4, &R::InvAccountRecord, kTaxMarker},
      {"InvNumber", 4, 4, C::kS4, &R::InvNumber},
      {"InvQuantity", 8, 4, C::kS4, &R::InvQuantity},
      {"InvItem", 12, 4, C::kS4, &R::InvItem},
      {"InvExtension", 16, 12, C::kNumText, &R::InvExtension},
      {"InvCost", 28, 12, C::kNumText, &R::InvCost},
      {"InvTax", 40, 4, C::kS4, &R::InvTax},
  };
  return kFields;
}

// Without InvCost the tax moves up from 40 to 28 and ends at 28 + 4 = 32. The member stays in the
// struct, but this table never carries it to or from a file.
std::span<const Field<ShortInvoiceRecord>> ShortInvoiceRecord::Fields() {
  using R = ShortInvoiceRecord;
  static const Field<R> kFields[] = {
      {"InvAccountRecord", 0, 4, C::kS4, &R::InvAccountRecord, kTaxMarker},
      {"InvNumber", 4, 4, C::kS4, &R::InvNumber},
      {"InvQuantity", 8, 4, C::kS4, &R::InvQuantity},
      {"InvItem", 12, 4, C::kS4, &R::InvItem},
      {"InvExtension", 16, 12, C::kNumText, &R::InvExtension},
      {"InvTax", 28, 4, C::kS4, &R::InvTax},
  };
  return kFields;
}

// InvTax4 ends at 20 and InvCost starts at 28: bytes 20 to 27, the tail of a line's InvExtension,
// belong to no field here.
std::span<const Field<InvoiceTaxRecord>> InvoiceTaxRecord::Fields() {
  using R = InvoiceTaxRecord;
  static const Field<R> kFields[] = {
      {"InvTaxMarker", 0, 4, C::kText, &R::InvTaxMarker},
      {"InvTax1", 4, 4, C::kS4, &R::InvTax1},
      {"InvTax2", 8, 4, C::kS4, &R::InvTax2},
      {"InvTax3", 12, 4, C::kS4, &R::InvTax3},
      {"InvTax4", 16, 4, C::kS4, &R::InvTax4},
      {"InvCost", 28, 12, C::kNumText, &R::InvCost},
      {"InvTax", 40, 4, C::kS4, &R::InvTax},
  };
  return kFields;
}

std::span<const Field<ShortInvoiceTaxRecord>> ShortInvoiceTaxRecord::Fields() {
  using R = ShortInvoiceTaxRecord;
  static const Field<R> kFields[] = {
      {"InvTaxMarker", 0, 4, C::kText, &R::InvTaxMarker},
      {"InvTax1", 4, 4, C::kS4, &R::InvTax1},
      {"InvTax2", 8, 4, C::kS4, &R::InvTax2},
      {"InvTax3", 12, 4, C::kS4, &R::InvTax3},
      {"InvTax4", 16, 4, C::kS4, &R::InvTax4},
      {"InvTax", 28, 4, C::kS4, &R::InvTax},
  };
  return kFields;
}

std::span<const Field<SalesRecord>> SalesRecord::Fields() {
  using R = SalesRecord;
  static const Field<R> kFields[] = {
      {"SalesTotal", 0, 8, C::kD8, &R::SalesTotal}, {"SalesCost", 8, 8, C::kD8, &R::SalesCost},
      {"SalesTax1", 16, 8, C::kD8, &R::SalesTax1},  {"SalesTax2", 24, 8, C::kD8, &R::SalesTax2},
      {"SalesTax3", 32, 8, C::kD8, &R::SalesTax3},  {"SalesTax4", 40, 8, C::kD8, &R::SalesTax4},
  };
  return kFields;
}

std::span<const Field<LineDescriptionRecord>> LineDescriptionRecord::Fields() {
  using R = LineDescriptionRecord;
  static const Field<R> kFields[] = {{"DescText", 0, 30, C::kText, &R::DescText}};
  return kFields;
}

std::span<const Field<ItemSummaryRecord>> ItemSummaryRecord::Fields() {
  using R = ItemSummaryRecord;
  static const Field<R> kFields[] = {
      {"TempUnits", 0, 8, C::kD8, &R::TempUnits},
      {"TempDollars", 8, 8, C::kD8, &R::TempDollars},
  };
  return kFields;
}

// Exactly "Y" selects INVOIC2; an empty string or "y" gives INVOIC1. InvoiceLengthOf makes the
// same test, and the two must stay in step so that a file is opened with its own record length.
const char* InvoiceBaseOf(const std::string& inventoryControl) {
  return inventoryControl == "Y" ? kInvoiceWithInventoryBase : kInvoiceBase;
}

int InvoiceLengthOf(const std::string& inventoryControl) {
  return inventoryControl == "Y" ? InvoiceRecord::kRecordLength : InvoiceRecord::kShortLength;
}

// The open file's record length picks the table, not the profile; any length other than 32 is
// handled as the 44-byte layout.
Status ReadInvoiceRecord(platform::RecordFile& file, int64_t n, InvoiceRecord* record) {
  if (file.RecordLength() == InvoiceRecord::kShortLength) {
    ShortInvoiceRecord r;
    // The copy that follows does not wait for the status, so a failed read replaces the caller's
    // record too.
    Status s = ReadRecord(file, n, &r);
    *record = r;
    return s;
  }
  return ReadRecord(file, n, record);
}

Status WriteInvoiceRecord(platform::RecordFile& file, int64_t n, const InvoiceRecord& record) {
  if (file.RecordLength() == InvoiceRecord::kShortLength) {
    ShortInvoiceRecord r;
    // Assigns only the shared base part. The type of r then selects the 32-byte table, and the
    // cost is left out of the file.
    static_cast<InvoiceRecord&>(r) = record;
    return WriteRecord(file, n, r);
  }
  return WriteRecord(file, n, record);
}

// Tax totals need their own writer because bytes 16 to 19 hold InvTax4 as an S4, where
// WriteInvoiceRecord would put the text of InvExtension.
Status WriteInvoiceTaxRecord(platform::RecordFile& file, int64_t n,
                             const InvoiceTaxRecord& record) {
  if (file.RecordLength() == InvoiceRecord::kShortLength) {
    ShortInvoiceTaxRecord r;
    static_cast<InvoiceTaxRecord&>(r) = record;
    return WriteRecord(file, n, r);
  }
  return WriteRecord(file, n, record);
}

// The span must cover exactly one record, since its size alone tells the layouts apart.
void DecodeInvoiceRecord(std::span<const uint8_t> bytes, InvoiceRecord* record) {
  if (bytes.size() == InvoiceRecord::kShortLength) {
    // Decoding into a fresh record leaves InvCost 0, so a scan that reuses one record carries no
    // cost over from an earlier line.
    ShortInvoiceRecord r;
    DecodeRecord(bytes, &r);
    *record = r;
    return;
  }
  DecodeRecord(bytes, record);
}

}  // namespace kestrel::data
