// The invoice being prepared, as it is held in memory from its first prompt until it is posted
// or aborted, and the totals computed from it before printing and posting.
//
// Amounts follow the files: quantities and unit prices in dollars as typed (a quantity is held
// as the 4-byte number it will be stored as), extensions and taxes in whole cents, shipping and
// the amount received in dollars.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kestrel::invoicing {

inline constexpr int kMaxInvoiceLines = 512;
inline constexpr int kTaxCount = 4;
inline constexpr int64_t kShippingItem = 13;
inline constexpr int64_t kInvoiceEntryItem = 10;
inline constexpr int64_t kReceiptItem = 1;

struct InvoiceLine {
  int64_t item = 0;  // 0: an empty line
  double quantity = 0;
  double unitPrice = 0;
  int64_t extensionCents = 0;
  std::array<int64_t, kTaxCount> taxCents{};
  bool entered = false;     // a quantity was typed
  std::string description;  // as the line description file holds it (wild cards filled)
  std::string remarks;      // the item's remarks line, for printing; empty when none
};

// One side of the address block: the account number and the name and address as printed.
struct InvoiceParty {
  int64_t record = 0;  // ACCTHDR record; 0 = none
  std::string accountNumber;
  std::string name;  // reading order
  std::array<std::string, 3> address;
  std::string telephone;  // 10 characters as the header holds them
};

struct Invoice {
  double number = 0;
  std::string date;  // MM-DD-YY
  InvoiceParty shipTo;
  InvoiceParty billTo;
  int64_t salesman = 0;            // employee ACCTHDR record; 0 = none
  double ratePercent = 0;          // the bill-to account's HdrRatePercent
  std::vector<InvoiceLine> lines;  // index 0 is line 1; lines.size() is at least the line count
  double shipping = 0;
  double received = 0;
  int64_t checkNumber = 0;
  std::string purchaseOrder;
  std::string comment;

  // The highest line that holds an item.
  int LineCount() const;
  // A separate bill-to account pays: it is charged and both addresses print.
  bool SeparateBillTo() const { return billTo.record != 0 && billTo.record != shipTo.record; }
  int64_t ChargedAccount() const { return SeparateBillTo() ? billTo.record : shipTo.record; }
};

struct InvoiceTotals {
  int64_t extensionCents = 0;
  std::array<int64_t, kTaxCount> taxCents{};
  int64_t totalTaxCents = 0;
  // (extensions + taxes) / 100 + shipping, in dollars.
  double invoiceTotal = 0;
};

InvoiceTotals ComputeTotals(const Invoice& invoice);

// Rounds to a whole cent the way invoice lines do: add 0.5 (or -0.5 when negative) and drop
// the fraction.
int64_t RoundToCent(double cents);
// Quantity x 100 x unit price, rounded to a whole cent.
int64_t ExtensionCents(double quantity, double unitPrice);
// The unit price from a level price and the customer's discount (negative) or markup percent,
// not rounded.
double AdjustedPrice(double base, double ratePercent);
// The month-day-year number of an MM-DD-YY date (062395).
int64_t DateNumberOf(const std::string& mmddyy);

}  // namespace kestrel::invoicing
