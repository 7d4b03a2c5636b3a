// PrintInvoiceForms and InvoiceHeading: the printed copies of an invoice — invoices (the first
// one unmarked, the others marked "(COPY)") followed by packing slips, or pick sheets — with the
// business heading, the address blocks, the lines, the totals and the invoice message lines.
//
// Copies k = 1 .. extra + invoices + packingSlips. Copies up to extra + invoices are invoices
// (pick sheets when preparing pick sheets) and carry prices and totals; the rest are packing
// slips, or, when preparing pick sheets, further pick sheets without prices: the packing-slip
// count the invoices last used adds that many pick sheets, one for each packing slip the
// goods would travel with. Each copy's pages are numbered from 1; a page is full once more than 6 x
// paper length
// - 10 lines are printed on it.
#pragma once

#include <string>

#include "data/session.h"
#include "invoicing/invoice.h"
#include "platform/status.h"

namespace kestrel::invoicing {

inline constexpr char kShippingName[] = "Shipping & handling charges";
inline constexpr char kLoadInvoiceFormPrompt[] =
    "Load INVOICE FORM in printer. Press C/R when ready";

struct FormPlan {
  int extra = 0;  // the copy added for a separate bill-to account
  int invoices = 1;
  int packingSlips = 0;
  bool pickSheets = false;  // menu 5.3: every copy is a pick sheet

  int Copies() const { return extra + invoices + packingSlips; }
  bool Priced(int copy) const { return copy <= extra + invoices; }
};

// Sends ESC "8", which loads a single sheet.
platform::Status LoadSingleSheet(data::Session& s);

// Asks for the next single sheet ("Load INVOICE FORM ..."), then loads it. False on Esc/F10.
bool AskForInvoiceForm(data::Session& s);

// Prints every copy of the plan. The printer must be ready (and a first single sheet loaded).
// `cancelled` tells that the operator gave up at a form prompt between single sheets.
platform::Status PrintInvoiceForms(data::Session& s, const Invoice& invoice,
                                   const InvoiceTotals& totals, const FormPlan& plan,
                                   bool* cancelled = nullptr);

// The form heading of copy `copy`, page `page`; `pageLines` is the printed line count, set to
// the line count of a page below its heading.
platform::Status InvoiceHeading(data::Session& s, const Invoice& invoice, const FormPlan& plan,
                                int copy, int page, int& pageLines);

// "Telephone:  (207) 555-1234" from the ten characters the header holds.
std::string TelephoneText(const std::string& digits);

}  // namespace kestrel::invoicing
