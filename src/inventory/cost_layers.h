// The stock an item of PR1 carries: three cost layers (newest, intermediate, oldest), each with
// its units on hand, unit cost and vendor, plus units on order, a reorder level and the units
// sold this year and last. These are the operations on an item record in memory; none of them
// touches a file or the screen. The caller writes the record afterwards, so that an invoice
// line (IssueUnits, then CountSale) or a receipt changes the record in one write.
//
// All layer arithmetic is done in 4-byte floating point, the precision the fields are stored
// in, so the results are the ones the stored numbers give step by step; costs are never
// rounded to cents here.
#pragma once

#include <string_view>

#include "data/item_record.h"
#include "data/run_state.h"

namespace kestrel::inventory {

// Which layer an issue takes first. Element 18 "L" is LIFO; anything else is FIFO.
enum class CostMethod { kFifo, kLifo };
CostMethod CostMethodOf(const data::Profile& profile);

// An item is kept in stock once it has a newest cost or newest units. An item whose layers
// have all been emptied to 0 units and whose newest cost is 0 is not tracked either. One that
// still holds units in an older layer stays tracked even after a LIFO issue has emptied the
// newest layer and set its cost to 0; otherwise those units could never be sold off again.
bool IsTrackedItem(const data::ItemRecord& item);

// newest + intermediate + oldest units.
double TotalOnHand(const data::ItemRecord& item);
// Units times cost summed over the three layers, in dollars.
double StockValue(const data::ItemRecord& item);

// Takes `quantity` units out of the layers for an invoice line and returns their cost.
// LIFO empties the newest layer first, then the intermediate, and lets the oldest go negative;
// FIFO empties the oldest first, then the intermediate, and lets the newest go negative. A
// layer emptied by the issue gets the cost 0. An untracked item costs 0 and is left as it is.
double IssueUnits(data::ItemRecord* item, double quantity, CostMethod method);

// Counts `quantity` units sold on an invoice dated `invoiceDate` (MM-DD-YY; its last two
// characters are the year) in the item's volume fields:
//   - volume year blank or the invoice's year: this year's volume grows, the year is set;
//   - the invoice is dated in the year before the volume year: last year's volume grows;
//   - the invoice is dated in the year after: this year's volume becomes last year's and the
//     invoice starts the new year;
//   - the invoice is two or more years later: both volumes start afresh with it.
// An invoice dated two or more years before the volume year changes nothing: it belongs to
// neither counted year, and starting afresh with it would throw away the current counts.
// Two-digit years compare as dates do (80-99 are 19xx), so 99 is the year before 00.
void CountSale(data::ItemRecord* item, double quantity, std::string_view invoiceDate);

}  // namespace kestrel::inventory
