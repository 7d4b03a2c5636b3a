// What the demonstration company is made of: Harbor Point Office Supply, a small office supply
// shop with a service counter in the fictional town of Port Alder. Its pricelist, its regular
// customers, vendors and staff are written out here; larger data sets (for the benchmarks) add
// customers and vendors put together from the name and street lists. Telephone numbers use the
// 555 exchange, taxpayer IDs begin with 9, so nothing here is anybody's real number.
#pragma once

#include <span>

namespace kestrel::start {

struct DemoBusiness {
  const char* name;
  const char* address[4];
  const char* billMessage;
  const char* invoiceMessage[3];
};
const DemoBusiness& DemoBusinessProfile();

// A pricelist item: the level A price; B, C and D are 5, 10 and 15 per cent off it.
struct DemoItem {
  const char* description;
  double price;
  const char* remarks;  // "" for none
};
std::span<const DemoItem> DemoItems();

// The hourly rates of service time, levels A-D.
inline constexpr double kDemoHourlyRates[4] = {65.00, 60.00, 55.00, 50.00};

struct DemoCustomer {
  const char* name;  // as typed, with "*" before the word it is filed under
  const char* address1;
  const char* address2;
  const char* address3;  // "" for none
  char priceLevel;       // 'A'-'D'
  int creditLimit;       // dollars, 0 = none
  int ratePercent;       // negative: discount
  bool chargesInterest;
  bool serviceContract;  // billed the monthly service contract
  const char* remarks;
};
std::span<const DemoCustomer> DemoCustomers();

// How a vendor bills the shop, and so how the demo pays it.
enum class VendorHabit {
  kSupplier,   // invoices for stock every few weeks, paid on account by check
  kRent,       // the same regular payment every month, paid on account by check
  kUtility,    // paid by a check written in the checkbook when the bill comes
  kQuarterly,  // paid by check every third month
  kPayroll,    // payroll taxes, paid by check after each month's payrolls
};

struct DemoVendor {
  const char* name;
  const char* address1;
  const char* address2;
  int expenseCode;  // income/expense account of the chart
  VendorHabit habit;
  int typicalAmount;  // dollars per bill
  const char* remarks;
};
std::span<const DemoVendor> DemoVendors();

struct DemoEmployee {
  const char* name;
  const char* address1;
  const char* address2;
  double hourlyWage;
  int exemptions;
  bool technician;  // credited with service time
  const char* remarks;
};
std::span<const DemoEmployee> DemoEmployees();

// Parts for generated names and addresses.
std::span<const char* const> DemoFirstNames();
std::span<const char* const> DemoLastNames();
std::span<const char* const> DemoBusinessWords();
std::span<const char* const> DemoBusinessKinds();
std::span<const char* const> DemoStreets();
std::span<const char* const> DemoTowns();  // "Town, ST 97xxx"

// Free-text descriptions of vendor invoices (item 0), up to three lines each.
struct DemoText {
  const char* lines[3];  // nullptr ends the description early
};
std::span<const DemoText> DemoPurchaseTexts();
std::span<const DemoText> DemoServiceTexts();

}  // namespace kestrel::start
