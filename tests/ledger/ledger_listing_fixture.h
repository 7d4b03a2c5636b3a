// A ledger account for the listing, editing and balance tests: a registered account with a
// handful of entries written through the posting operations, and the bytes of its files.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ledger/ledger_account.h"
#include "ledger/ledger_entries.h"
#include "ledger_fixture.h"

namespace kestrel::ledger::testing {

class LedgerListCompany : public ::testing::Test {
 protected:
  using Ended = kestrel::testing::TestSession::Ended;

  // An existing, registered account (no description question); lastCheck "000000" makes it a
  // non-checking account.
  void MakeAccount(const std::string& code, const std::string& lastCheck = "100") {
    LedgerAccount account;
    c.Open(code, &account);
    account.control.GlLastCheck = lastCheck;
    ASSERT_TRUE(WriteLedgerControl(account).ok());
    ASSERT_TRUE(RegisterLedgerAccount(c.t.Session(), account, code + " account").ok());
  }

  // Posts an entry into `code` as the postings would; returns its record.
  int64_t Post(const std::string& code, double amount, const std::string& date,
               const std::string& check = "", const std::string& payee = "",
               const std::string& memo = "", const std::string& expenseCode = "") {
    LedgerAccount account;
    c.Open(code, &account);
    LedgerEntry e;
    e.amount = amount;
    e.date = date;
    e.checkNumber = check;
    e.payee = payee;
    e.memo = memo;
    e.code = expenseCode;
    e.isCheck = !check.empty();
    int64_t record = 0;
    platform::Status s = WriteLedgerEntry(account, e, &record);
    EXPECT_TRUE(s.ok()) << s.ToString();
    return record;
  }

  Ended Run(void (*function)(data::Session&), const std::string& keys) {
    c.t.Keys(keys);
    return c.t.Run(function);
  }

  // Record 1's balance field and an entry's amount field, as the file holds them.
  std::string Balance(const std::string& file = "!CHK.001") { return c.Field(file, 1, 0, 10); }
  std::string Amount(int64_t record, const std::string& file = "!CHK.001") {
    return c.Field(file, record, 0, 10);
  }
  std::string Memo(int64_t record, const std::string& file = "%#CHK.001") {
    return c.Field(file, record, 0, 30, 30);
  }
  std::string Prompt() { return c.t.RowTrimmed(25); }

  LedgerCompany c;
};

}  // namespace kestrel::ledger::testing
