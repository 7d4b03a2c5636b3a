// Session tests of the balance edit (1.7): the balance shown in its frame and overwritten in
// record 1, which keeps every other byte.
#include "ledger/ledger_balance_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ledger_listing_fixture.h"
#include "ui/colours.h"

namespace kestrel::ledger {
namespace {

using testing::LedgerListCompany;

class LedgerBalanceEditSession : public LedgerListCompany {
 protected:
  void SetUp() override {
    MakeAccount("CHK");
    Post("CHK", 25.50, "06-10-95", "101", "PHONE COMPANY");
  }
};

TEST_F(LedgerBalanceEditSession, ShowsTheBalanceInItsFrame) {
  ASSERT_EQ(Run(&SetLedgerBalance, R"("CHK" Enter)"), Ended::kScriptEnded);
  EXPECT_EQ(c.t.RowTrimmed(1), kBalanceEditTitle);
  EXPECT_EQ(c.t.Row(11).substr(9, 1), "\xC9");
  EXPECT_EQ(c.t.Row(13).substr(70, 1), "\xBC");
  EXPECT_EQ(c.t.Row(12).substr(21, 20), "CHK ACCOUNT BALANCE:");
  EXPECT_EQ(c.t.Row(12).substr(46, 15), "        -$25.50");
  EXPECT_EQ(c.t.AttributeAt(12, 47), ui::kReverseVideo);
  EXPECT_NE(Prompt().find("1  Enter CORRECT BALANCE. If no change press C/R.     $"),
            std::string::npos);
}

TEST_F(LedgerBalanceEditSession, AnswersAndWhatRecordOneHolds) {
  struct Case {
    const char* keys;
    const char* balance;
    int beeps;
  };
  const Case kCases[] = {
      {R"("1234.56" Enter)", "    123456", 0},
      {R"("123456" Enter)", "    123456", 0},  // no point: the last two digits are cents
      {R"("1,234.5" Enter)", "    123450", 0},
      {R"("-17.25" Enter)", "     -1725", 0},
      {R"(Enter)", "     -2550", 0},                             // C/R changes nothing
      {R"("12.345" Enter "abc" Enter Enter)", "     -2550", 2},  // refused, then C/R
      {R"("123456789.00" Enter Esc)", "     -2550", 1},          // too long for the field
  };
  for (const Case& k : kCases) {
    std::vector<uint8_t> before = c.t.FileBytes("!CHK.001");
    const int beeps = c.t.Beeps();
    ASSERT_EQ(Run(&SetLedgerBalance, std::string(R"("CHK" Enter )") + k.keys), Ended::kReturned)
        << k.keys;
    EXPECT_EQ(Balance(), k.balance) << k.keys;
    EXPECT_EQ(c.t.Beeps() - beeps, k.beeps) << k.keys;
    // Only the balance field changed: the entries and the rest of record 1 are as they were.
    std::vector<uint8_t> after = c.t.FileBytes("!CHK.001");
    ASSERT_EQ(after.size(), before.size()) << k.keys;
    EXPECT_TRUE(std::equal(after.begin() + 10, after.end(), before.begin() + 10)) << k.keys;
    // Back to -25.50 for the next case.
    LedgerAccount account;
    c.Open("CHK", &account);
    ASSERT_TRUE(WriteLedgerBalance(account, -2550).ok());
  }
}

TEST_F(LedgerBalanceEditSession, UnknownCodeEndsTheFunctionAndLeavesNoFile) {
  ASSERT_EQ(Run(&SetLedgerBalance, R"("NONE" Enter Enter)"), Ended::kReturned);
  EXPECT_FALSE(c.OnDisk("!NONE.001"));
  EXPECT_FALSE(c.OnDisk("%#NONE.001"));
}

TEST_F(LedgerBalanceEditSession, WriteLedgerBalanceRefusesABalanceTooLongForItsField) {
  LedgerAccount account;
  c.Open("CHK", &account);
  EXPECT_FALSE(WriteLedgerBalance(account, 12345678901).ok());
  EXPECT_EQ(Balance(), "     -2550");
  EXPECT_TRUE(WriteLedgerBalance(account, -999999999).ok());
  EXPECT_EQ(Balance(), "-999999999");
}

}  // namespace
}  // namespace kestrel::ledger
