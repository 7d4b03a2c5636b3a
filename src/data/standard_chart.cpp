/*
 * Looks a record number up in a fixed table of account descriptions and returns a view of the
 * text, or an empty view when the table has no entry.
 */
#include "data/standard_chart.h"

#include <map>

namespace kestrel::data {

std::string_view StandardChartDescription(int record) {
  // Built on the first call and then reused; the views point at string literals, so a caller may
  // keep one without copying it.
  static const std::map<int, std::string_view> kDescriptions = {
      {1, "Returns and allowances"},
      {2, "Inventory purchases"},
      {6, "Advertising"},
      {7, "Bad debts from sales"},
      {8, "Bank service charges"},
      {9, "Car and truck expenses"},
      {10, "Commissions"},
      {11, "Depletion"},
      {12, "Depreciation"},
      {13, "Dues and publications"},
      {14, "Employee benefit programs"},
      {15, "Freight"},
      {16, "Insurance (other than health)"},
      {17, "Mortgage interest"},
      {18, "Other interest"},
      {19, "Legal and professional svcs"},
      {20, "Office expense"},
      {21, "Pension & profit sharing plan"},
      {22, "Rent or lease-machnry & eqpmnt"},
      {23, "Rent or lease-other property"},
      {24, "Repairs"},
      {25, "Supplies"},
      {26, "Payroll Taxes"},
      {27, "Travel"},
      {28, "Meals & entertainment"},
      {29, "Utilities"},
      {30, "Wages"},
      {31, "Federal Income Taxes"},
      {32, "State Income Taxes"},
      {33, "Local Income Taxes"},
      {34, "Real Estste Taxes"},
      {101, "Income from sales & operations"},
      {102, "Interest income"},
      {103, "Short term capital gain income"},
      {104, "Long term capital gain income"},
  };
  auto it = kDescriptions.find(record);
  // Gaps such as 3 to 5 and 35 to 100 end here just like numbers outside the chart: record 50
  // gives an empty view, not an error.
  return it == kDescriptions.end() ? std::string_view() : it->second;
}

}  // namespace kestrel::data
