// PostInvoice: making a printed invoice part of the books. In this order:
//   1. the tax record ("TAX " and the four tax totals in dollars), when the invoice has tax;
//   2. per line: with inventory control, the stock issue and the sales volume of its item
//      (an untracked item is left as it is), and, when the quantity is not 0, the line record
//      with its unrounded extension (quantity x unit price in 4-byte precision), its cost of
//      goods and its tax in dollars;
//   3. invoice record 1: the records so far and this invoice's number as the last one used;
//   4. the invoice entry (item 10) on the charged account through WriteEntry: header balance
//      and the receivables total rise by the invoice total;
//   5. when money came with the invoice, the receipt entry (item 1, minus the amount received);
//   6. the sales history record of the invoice's quarter: sales, cost and the four taxes, cents;
//   7. the shipping record (item 13), when there is shipping.
// The whole posting is one update of the recovery journal: after a crash the next opening of
// the company finds either all of it or none of it.
#pragma once

#include <cstdint>

#include "data/session.h"
#include "invoicing/invoice.h"
#include "platform/status.h"

namespace kestrel::invoicing {

struct PostedInvoice {
  int64_t firstRecord = 0;   // the invoice file's first record of this invoice
  int64_t invoiceEntry = 0;  // ACCOUNT record of the invoice entry
  int64_t receiptEntry = 0;  // ACCOUNT record of the receipt entry; 0 = none
  double salesTotal = 0;     // sum of the unrounded extensions, dollars
  double costTotal = 0;      // cost of goods, dollars
};

// Posts the invoice. The company files, the invoice files (OpenInvoiceFiles) and the item file
// must be open. The invoice number becomes the last one used.
platform::Status PostInvoice(data::Session& s, const Invoice& invoice,
                             PostedInvoice* posted = nullptr);

}  // namespace kestrel::invoicing
