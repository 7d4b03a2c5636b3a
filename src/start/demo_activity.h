// The year of business of the demonstration company: what it plans (charges, receipts, vendor
// bills and payments, payrolls, checks, deposits, transfers) and how each piece is posted,
// through the same operations the posting dialogues call. Used by demo_company.cpp only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/session.h"
#include "platform/status.h"
#include "start/demo_catalogue.h"
#include "start/demo_company.h"
#include "start/demo_random.h"

namespace kestrel::start {

// An account of the demonstration company as the activity needs it.
struct DemoAccount {
  int64_t header = 0;
  std::string idCode;
  std::string payee;  // the name as checks show it
  // Customers.
  char priceLevel = 'A';
  double ratePercent = 0;
  bool contract = false;
  int paysPercent = 100;  // share of charges paid within the year
  bool openingBalance = false;
  // Vendors.
  int expenseCode = 0;
  VendorHabit habit = VendorHabit::kSupplier;
  int typicalAmount = 0;
  // Employees.
  double wage = 0;
  bool technician = false;
};

struct DemoBooks {
  std::vector<DemoAccount> customers;
  std::vector<DemoAccount> vendors;
  std::vector<DemoAccount> employees;
  // The real items and their level prices (index 0 is item 20).
  struct Priced {
    int64_t number = 0;
    double prices[4] = {0, 0, 0, 0};
  };
  std::vector<Priced> items;
  int64_t deliveryItem = 0;
  int64_t contractItem = 9;  // the regular payment item, named after the service contract
  double contractAmount = 45.00;
};

// The customer whose account is made long when the size asks for a long account.
inline constexpr int kLongCustomer = 0;

// Plans the year and posts it into the open company files and the two ledger accounts.
platform::Status PostDemoActivity(data::Session& s, const DemoSize& size, const DemoBooks& books,
                                  DemoRandom& random, DemoReport* report);

}  // namespace kestrel::start
