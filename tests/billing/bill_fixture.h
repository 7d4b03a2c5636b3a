// A receivable and payable company for the bill run and regular payables tests: the account
// fixture's company with the billing elements of the profile set (minimum bill 5.00, interest
// 18 % a year, time billed as "Professional services" with initials and hours shown), and
// readers for what the tests look at in the files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "accounts/account_fixture.h"
#include "billing/bill_compose.h"
#include "data/records.h"
#include "support/harness.h"

namespace kestrel::billing::bill_test {

using accounts::account_test::AccountCompany;
using accounts::account_test::EntrySpec;

inline constexpr int64_t kToday = 61595;  // 06-15-95

class BillCompany : public AccountCompany {
 public:
  explicit BillCompany(kestrel::testing::TestSession& t, const std::string& group = "2");

  // A receivable due today (interval `interval`, next date `nextDate` as YYYYMMDD) with a
  // balance of `balance` cents; the index name "Smith, John" unless given.
  int64_t AddDue(int64_t balance, const std::string& interval = "1", int64_t nextDate = 19950615,
                 const std::string& name = "Smith, John", const std::string& id = "");

  // `count` receivables named "Aaa 1" ... that are never due: index records enough that a
  // scan looks at the keyboard before it reaches the accounts after them.
  void AddIdleCustomers(int count);

  BillSettings Settings(bool draft = false);
  // The account as a scan hands it to the bill.
  accounts::Account AccountOf(int64_t n);
  // The entries of account n in chain order, read from the file.
  std::vector<data::EntryRecord> Chain(int64_t n);
  // BALSHT record n's cached total in cents.
  int64_t Total(int n);
  void SetTotal(int n, int64_t cents);
};

// The lines of a bill without flags and trailing blanks: what the printer prints of them.
std::vector<std::string> Printable(const std::vector<std::string>& workLines);

}  // namespace kestrel::billing::bill_test
