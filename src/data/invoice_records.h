// The invoicing files: the invoice history (INVOIC1 / INVOIC2, channel 2), the quarterly sales
// history (SLSGN) and the two work files of invoicing (the line descriptions IDES and the item
// summary TEMPFIL). Each file is named DataPrefix + base + CompanySuffix.
//
// INVOIC2 (44 bytes, inventory control "Y") and INVOIC1 (32 bytes, "N"): one record per invoice
// line, the same fields except that INVOIC1 has no cost and keeps the tax at 28.
//   offset width code      field             meaning
//    0      4   S4        InvAccountRecord  ACCTHDR record of the account charged; the four
//                                           characters "TAX " in a tax record
//    4      4   S4        InvNumber         invoice number (record 1: the last number used)
//    8      4   S4        InvQuantity       quantity
//   12      4   S4        InvItem           item number; 13 = shipping and handling
//   16     12   num-text  InvExtension      quantity x unit price, dollars, not rounded
//   28     12   num-text  InvCost           (INVOIC2 only) cost of goods of the line
//   40 (28)  4  S4        InvTax            the line's sales tax, dollars
// Record 1 is the control record: InvAccountRecord = the number of records, InvNumber = the
// last invoice number. A tax record ("TAX ") carries the invoice's four tax totals in dollars:
// tax 1 at 4, tax 2 at 8, tax 3 at 12 and tax 4 as an S4 at 16 followed by 8 blanks; its cost
// and tax fields hold 0.
//
// SLSGN (48 bytes): six D8 numbers, all cents — SalesTotal, SalesCost, SalesTax1..SalesTax4 at
// 0, 8, ... 40. Record 4 x (year - 1980) + quarter holds that quarter; record 1's SalesTotal is
// the last year covered; record 5's SalesTotal is 1 once the file has had its one-time
// correction (see invoicing/sales_history.h).
//
// IDES (30 bytes): record n = the description of invoice line n, text.
// TEMPFIL (16 bytes): record n = item n: TempUnits (D8, units invoiced) at 0, TempDollars (D8)
// at 8.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "data/record_codec.h"

namespace kestrel::data {

inline constexpr char kInvoiceWithInventoryBase[] = "INVOIC2";
inline constexpr char kInvoiceBase[] = "INVOIC1";
inline constexpr char kSalesHistoryBase[] = "SLSGN";
inline constexpr char kLineDescriptionBase[] = "IDES";
inline constexpr char kItemSummaryBase[] = "TEMPFIL";
inline constexpr char kTaxMarker[] = "TAX ";
inline constexpr int64_t kInvoiceControlRecord = 1;

struct InvoiceRecord {
  static constexpr int kRecordLength = 44;  // INVOIC2
  static constexpr int kShortLength = 32;   // INVOIC1
  // The table of INVOIC2; ShortInvoiceRecord has the INVOIC1 table.
  static std::span<const Field<InvoiceRecord>> Fields();

  MarkedNumber InvAccountRecord;  // marker "TAX "
  double InvNumber = 0;
  double InvQuantity = 0;
  int64_t InvItem = 0;
  double InvExtension = 0;
  double InvCost = 0;
  double InvTax = 0;

  bool IsTaxRecord() const { return InvAccountRecord.Is(kTaxMarker); }
  bool operator==(const InvoiceRecord&) const = default;
};

struct ShortInvoiceRecord : InvoiceRecord {
  static constexpr int kRecordLength = 32;
  static std::span<const Field<ShortInvoiceRecord>> Fields();
};

// A tax record as it sits in the file (the fourth total is an S4 where a line has its text
// extension).
struct InvoiceTaxRecord {
  static constexpr int kRecordLength = 44;
  static std::span<const Field<InvoiceTaxRecord>> Fields();

  std::string InvTaxMarker = kTaxMarker;
  double InvTax1 = 0;
  double InvTax2 = 0;
  double InvTax3 = 0;
  double InvTax4 = 0;
  double InvCost = 0;
  double InvTax = 0;

  bool operator==(const InvoiceTaxRecord&) const = default;
};

struct ShortInvoiceTaxRecord : InvoiceTaxRecord {
  static constexpr int kRecordLength = 32;
  static std::span<const Field<ShortInvoiceTaxRecord>> Fields();
};

// The invoice file's base name by profile element 17: INVOIC2 with inventory control.
const char* InvoiceBaseOf(const std::string& inventoryControl);
int InvoiceLengthOf(const std::string& inventoryControl);

// Reads or writes record n of an open invoice file in the layout its record length names.
platform::Status ReadInvoiceRecord(platform::RecordFile& file, int64_t n, InvoiceRecord* record);
platform::Status WriteInvoiceRecord(platform::RecordFile& file, int64_t n,
                                    const InvoiceRecord& record);
platform::Status WriteInvoiceTaxRecord(platform::RecordFile& file, int64_t n,
                                       const InvoiceTaxRecord& record);
// Decodes one record's bytes by their length (for block scans).
void DecodeInvoiceRecord(std::span<const uint8_t> bytes, InvoiceRecord* record);

struct SalesRecord {
  static constexpr int kRecordLength = 48;
  static std::span<const Field<SalesRecord>> Fields();

  double SalesTotal = 0;
  double SalesCost = 0;
  double SalesTax1 = 0;
  double SalesTax2 = 0;
  double SalesTax3 = 0;
  double SalesTax4 = 0;

  bool operator==(const SalesRecord&) const = default;
};

struct LineDescriptionRecord {
  static constexpr int kRecordLength = 30;
  static std::span<const Field<LineDescriptionRecord>> Fields();

  std::string DescText;

  bool operator==(const LineDescriptionRecord&) const = default;
};

struct ItemSummaryRecord {
  static constexpr int kRecordLength = 16;
  static std::span<const Field<ItemSummaryRecord>> Fields();

  double TempUnits = 0;
  double TempDollars = 0;

  bool operator==(const ItemSummaryRecord&) const = default;
};

}  // namespace kestrel::data
