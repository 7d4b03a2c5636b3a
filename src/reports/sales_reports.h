// Menu 9.5, the income from sales and the sales tax screens: the quarterly sales history that
// invoice posting keeps (SLSGN, data/invoice_records.h) shown per year and quarter — total
// sales, cost of goods and gross income with their totals, then the four sales taxes of the
// company profile. Both are screens only; each waits for a key.
#pragma once

#include <string>
#include <vector>

#include "data/invoice_records.h"
#include "data/session.h"
#include "platform/status.h"

namespace kestrel::reports {

inline constexpr char kIncomeHeads[] =
    "   YEAR   QUARTER       TOTAL SALES        COST OF GOODS         GROSS INCOME";

// The records of SLSGN from record 1 on (index 0 is record 1).
platform::Status ReadSalesHistory(data::Session& s, std::vector<data::SalesRecord>* records);

// The lines of the income screen below its heads: one per quarter from the first quarter of
// 1982 to the fourth of `currentYear` whose total sales are not zero, a blank line and the
// totals of the quarters listed.
std::vector<std::string> IncomeLines(const std::vector<data::SalesRecord>& records,
                                     int currentYear);

// The heads of the tax screen: "   YEAR   QUARTER " and the four tax names of elements 71-74,
// each ending in column 31, 47, 63 and 79.
std::string TaxHeads(const data::Profile& profile);

// The lines of the tax screen: one per quarter from the first quarter of 1981 to the fourth
// of `currentYear` (or the end of the file) whose taxes add up to at least a cent either way.
std::vector<std::string> TaxLines(const std::vector<data::SalesRecord>& records, int currentYear);

// Menu function 9.5: both screens in turn.
void SalesReports(data::Session& s);

}  // namespace kestrel::reports
