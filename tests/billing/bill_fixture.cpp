/*
 * Builds receivables for the billing tests on top of the account fixture and reads the results
 * back through the session. The constructor fills the billing elements of the profile, from which
 * Settings works out its answer anew at each call, so a test may change the profile in between.
 * The readers and SetTotal use the session's files, so they need the company open.
 */
#include "billing/bill_fixture.h"

#include <gtest/gtest.h>

#include "accounts/account_balance.h"
#include "accounts/account_file.h"
#include "data/record_codec.h"
#include "data/text.h"

namespace kestrel::billing::bill_test {

BillCompany::BillCompany(kestrel::testing::TestSession& t, const std::string& group)
    : AccountCompany(t, group, "8") {
  data::Profile& p = State().profile;
  p[7] = "5";
  p[8] = ".18";
  p[10] = "Professional services";
  p[12] = "YY";
}

int64_t BillCompany::AddDue(int64_t balance, const std::string& interval, int64_t nextDate,
                            const std::string& name, const std::string& id) {
  data::HeaderRecord h = NewHeader();
  h.HdrAddress1 = "12 Quay Street";
  h.HdrAddress2 = "Gosport";
  h.HdrBalance = balance;
  h.HdrInterval = interval;
  h.HdrChargeInterest = "Y";
  h.HdrPriceLevel = "A";
  // Splits YYYYMMDD by place: 19950615 gives 1995, then 199506 % 100 = 6, then 15.
  h.HdrNextYear = nextDate / 10000;
  h.HdrNextMonth = nextDate / 100 % 100;
  h.HdrNextDay = nextDate % 100;
  return AddAccount("1", name, h, id);
}

void BillCompany::AddIdleCustomers(int count) {
  for (int i = 1; i <= count; ++i) AddAccount("1", "Aaa " + std::to_string(i));
}

BillSettings BillCompany::Settings(bool draft) { return BillSettingsOf(State().profile, draft); }

accounts::Account BillCompany::AccountOf(int64_t n) {
  accounts::Account a;
  EXPECT_TRUE(accounts::LoadAccount(S(), n, &a).ok());
  return a;
}

std::vector<data::EntryRecord> BillCompany::Chain(int64_t n) {
  std::vector<data::EntryRecord> entries;
  EXPECT_TRUE(
      accounts::VisitChain(S(), Header(n).HdrFirstEntry, [&](int64_t, const data::EntryRecord& e) {
        entries.push_back(e);
        return true;
      }).ok());
  return entries;
}

int64_t BillCompany::Total(int n) {
  data::BalanceRecord r;
  data::ReadRecord(*S().File(data::kBalanceChannel), n, &r).IgnoreError();
  return data::BalanceCents(r);
}

void BillCompany::SetTotal(int n, int64_t cents) {
  data::BalanceRecord r;
  // Read first so that SetBalanceCents changes the stored record rather than a blank one.
  data::ReadRecord(*S().File(data::kBalanceChannel), n, &r).IgnoreError();
  // A failed ASSERT leaves only this function; the calling test runs on.
  ASSERT_TRUE(data::SetBalanceCents(&r, cents).ok());
  ASSERT_TRUE(data::WriteRecord(*S().File(data::kBalanceChannel), n, r).ok());
}

std::vector<std::string> Printable(const std::vector<std::string>& workLines) {
  std::vector<std::string> out;
  // Drops the flag in column one, so "0  Total" becomes "  Total"; substr throws on an empty line,
  // so each needs its flag.
  for (const std::string& line : workLines) out.push_back(data::TrimRight(line.substr(1)));
  return out;
}

}  // namespace kestrel::billing::bill_test
