/*
 * Computes invoice amounts from values in memory. Extensions and taxes are held as whole cents, so
 * ComputeTotals adds integers and turns to dollars only once, when shipping is added.
 */
#include "invoicing/invoice.h"

#include <cmath>

#include "data/codec.h"

namespace kestrel::invoicing {

int Invoice::LineCount() const {
  for (int n = static_cast<int>(lines.size()); n > 0; --n) {
    // Empty lines between items count: items 7, 0, 9, 0 give 3.
    if (lines[static_cast<size_t>(n - 1)].item != 0) return n;
  }
  return 0;
}

int64_t RoundToCent(double cents) {
  // The cast drops the fraction toward zero, so 312.5 gives 313 and -312.5 gives -313.
  return static_cast<int64_t>(cents < 0 ? cents - 0.5 : cents + 0.5);
}

int64_t ExtensionCents(double quantity, double unitPrice) {
  return RoundToCent(quantity * 100 * unitPrice);
}

double AdjustedPrice(double base, double ratePercent) { return base + base * (ratePercent / 100); }

InvoiceTotals ComputeTotals(const Invoice& invoice) {
  InvoiceTotals totals;
  const int count = invoice.LineCount();
  for (int n = 0; n < count; ++n) {
    const InvoiceLine& line = invoice.lines[static_cast<size_t>(n)];
    totals.extensionCents += line.extensionCents;
    for (int k = 0; k < kTaxCount; ++k) totals.taxCents[k] += line.taxCents[k];
  }
  for (int64_t tax : totals.taxCents) totals.totalTaxCents += tax;
  totals.invoiceTotal =
      static_cast<double>(totals.extensionCents + totals.totalTaxCents) / 100 + invoice.shipping;
  return totals;
}

int64_t DateNumberOf(const std::string& mmddyy) {
  if (mmddyy.size() < 8) return 0;
  // "06-23-95" becomes 62395; the separators are skipped, not checked.
  return static_cast<int64_t>(
      data::ParseNumber(mmddyy.substr(0, 2) + mmddyy.substr(3, 2) + mmddyy.substr(6, 2)));
}

}  // namespace kestrel::invoicing
