// Session tests of the entry editing (1.6): finding the entry, browsing, and the fields written
// back in place, with the balance of record 1 moved by every change of amount.
#include "ledger/ledger_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/date_key.h"
#include "ledger/ledger_edit_entry.h"
#include "ledger/ledger_listing.h"
#include "ledger_listing_fixture.h"

namespace kestrel::ledger {
namespace {

using testing::LedgerListCompany;

// The answers to the fields of an entry without an expense code, from C/R at the browsing
// line: date, payee, reference, amount, memo ("" = C/R keeps the field).
std::string FieldKeys(const std::string& date, const std::string& payee,
                      const std::string& reference, const std::string& amount,
                      const std::string& memo) {
  std::string keys = "Enter ";
  for (const std::string* answer : {&date, &payee, &reference, &amount, &memo})
    keys += (answer->empty() ? "" : "\"" + *answer + "\" ") + "Enter ";
  return keys;
}

class LedgerEditSession : public LedgerListCompany {
 protected:
  // Check 101 of 100.00 (05-01, memo), a deposit of 250.00 (06-01), check 102 of 25.50 (06-10):
  // balance 124.50.
  void SetUp() override {
    MakeAccount("CHK");
    Post("CHK", 100.00, "05-01-95", "101", "RENT", "MAY RENT");
    Post("CHK", -250.00, "06-01-95", "", "Deposit");
    Post("CHK", 25.50, "06-10-95", "102", "PHONE COMPANY");
    ASSERT_EQ(Balance(), "     12450");
  }
};

TEST_F(LedgerEditSession, AmountEditMovesTheBalanceByTheDifference) {
  // Check 101 from 100.00 to 90.00: the balance rises by 1000 cents.
  ASSERT_EQ(
      Run(&EditLedger, R"("CHK" Enter "101" Enter )" + FieldKeys("", "", "", "90.00", "") + "Esc"),
      Ended::kReturned);
  EXPECT_EQ(Amount(2), "        90");
  EXPECT_EQ(Balance(), "     13450");
  // The other fields and the other entries are as they were.
  EXPECT_EQ(c.Order("!CHK.001"), (std::vector<std::string>{"05-01-95 101 RENT", "06-01-95 Deposit",
                                                           "06-10-95 102 PHONE COMPANY"}));
  EXPECT_EQ(Memo(2), "MAY RENT" + std::string(22, ' '));
  EXPECT_EQ(c.NextFree("!CHK.001"), 5);
  EXPECT_EQ(c.t.State().StepCode, 0);
}

TEST_F(LedgerEditSession, TypedAmountsAndTheirSign) {
  struct Case {
    const char* typed;
    bool wholeDollars;
    const char* stored;
    const char* balance;  // after the last check (25.50) becomes the typed amount
  };
  const Case kCases[] = {
      {"50.00cr", false, "       -50", "     20000"},
      {"50.00CR", false, "       -50", "     20000"},
      {"50cr", true, "       -50", "     20000"},
      {"50cr", false, "       -.5", "     15050"},  // no point: the last two digits are cents
      {"1,234.56", false, "   1234.56", "   -108456"},
      {"0", false, "         0", "     15000"},
  };
  for (const Case& k : kCases) {
    // A fresh account each time.
    std::filesystem::remove(c.t.HostPath("!CHK.001"));
    std::filesystem::remove(c.t.HostPath("%#CHK.001"));
    SetUp();
    c.t.State().profile[77] = k.wholeDollars ? "Y" : "N";
    ASSERT_EQ(
        Run(&EditLedger, R"("CHK" Enter Enter )" + FieldKeys("", "", "", k.typed, "") + "Esc"),
        Ended::kReturned)
        << k.typed;
    EXPECT_EQ(Amount(4), k.stored) << k.typed;
    EXPECT_EQ(Balance(), k.balance) << k.typed;
  }
}

TEST_F(LedgerEditSession, RefusedAmountsBeepAndWriteNothing) {
  // Three decimals, a letter, and an amount whose text does not fit the field; then C/R keeps.
  ASSERT_EQ(Run(&EditLedger, R"("CHK" Enter Enter Enter Enter Enter Enter "12.345" Enter )"
                             R"("abc" Enter "123456789012" Enter Enter Enter Esc)"),
            Ended::kReturned);
  EXPECT_EQ(c.t.Beeps(), 3);
  EXPECT_EQ(Amount(4), "      25.5");
  EXPECT_EQ(Balance(), "     12450");
}

TEST_F(LedgerEditSession, EmptiedEntryIsSkippedByTheListingAndAVoidedCheckIsNot) {
  // The deposit emptied field by field; check 102 voided (amount 0, number and date kept).
  ASSERT_EQ(Run(&EditLedger, R"("CHK" Enter Enter Left )" + FieldKeys("0", "0", "0", "0", "0") +
                                 "Right " + FieldKeys("", "", "", "0", "") + "Esc"),
            Ended::kReturned);
  EXPECT_EQ(c.Field("!CHK.001", 3, 10, 8), std::string(8, ' '));
  EXPECT_EQ(c.Field("!CHK.001", 3, 24, 30), std::string(30, ' '));
  EXPECT_EQ(Amount(3), "         0");
  EXPECT_EQ(c.Field("!CHK.001", 3, 68, 4), std::string(4, '\0'));  // no memo record
  EXPECT_EQ(Amount(4), "         0");
  EXPECT_EQ(c.Field("!CHK.001", 4, 18, 6), "   102");
  // 124.50 - 250.00 (the deposit taken away) + 25.50 (the check voided) = -100.00.
  EXPECT_EQ(Balance(), "    -10000");
  // The whole year listed: check 101 and the voided check 102, not the emptied entry.
  ASSERT_EQ(Run(&ListLedger, R"("CHK" Enter "01-01-95" Enter Enter "n")"), Ended::kScriptEnded);
  EXPECT_EQ(c.t.Row(7).substr(0, 6), "   101");
  EXPECT_EQ(c.t.Row(8).substr(17, 9), "*MAY RENT");
  EXPECT_EQ(c.t.Row(9).substr(0, 6), "   102");
  EXPECT_EQ(c.t.Row(9).substr(66, 14), "       $0.00  ");
  EXPECT_EQ(c.t.RowTrimmed(10), "");
  EXPECT_EQ(c.t.Row(11).substr(62, 17), "        $100.00  ");
}

TEST_F(LedgerEditSession, ChangedDateDoesNotMoveTheEntry) {
  // Check 101 of 05-01 becomes 06-12: it stays record 2, and the listing of 06-11 to 06-15
  // finds it there by its new date.
  ASSERT_EQ(Run(&EditLedger,
                R"("CHK" Enter "101" Enter )" + FieldKeys("06-12-95", "", "", "", "") + "Esc"),
            Ended::kReturned);
  EXPECT_EQ(c.Order("!CHK.001"), (std::vector<std::string>{"06-12-95 101 RENT", "06-01-95 Deposit",
                                                           "06-10-95 102 PHONE COMPANY"}));
  ASSERT_EQ(Run(&ListLedger, R"("CHK" Enter "06-11-95" Enter Enter "n")"), Ended::kScriptEnded);
  EXPECT_EQ(c.t.Row(7).substr(0, 16), "   101  06-12-95");
  EXPECT_EQ(c.t.Row(10).substr(62, 17), "        $100.00  ");
}

TEST_F(LedgerEditSession, CheckNumberSearchLooksPastDeposits) {
  // Check 101 lies before the deposit: it is found all the same and shown on row 7.
  ASSERT_EQ(Run(&EditLedger, R"("CHK" Enter "101" Enter)"), Ended::kScriptEnded);
  EXPECT_EQ(c.t.Row(7).substr(0, 6), "   101");
  EXPECT_EQ(c.t.Row(8).substr(17, 9), "*MAY RENT");
  EXPECT_EQ(Prompt(), std::string(" [") + '\x1A' + "] for next record; [" + '\x1B' +
                          "] for prior record; [C/R] to edit this record; Esc=Menu");
  EXPECT_EQ(c.t.RowTrimmed(16), kEditTitle);
  EXPECT_EQ(c.t.RowTrimmed(19), "      [0] (Zero)= Delete");

  // A number on no check: a beep, the message, and the menu.
  ASSERT_EQ(Run(&EditLedger, R"("CHK" Enter "999" Enter Enter)"), Ended::kReturned);
  EXPECT_EQ(c.t.Beeps(), 1);
  ASSERT_EQ(Run(&EditLedger, R"("CHK" Enter "999" Enter)"), Ended::kScriptEnded);
  EXPECT_EQ(Prompt(), " Check 999 not on file.");
}

TEST_F(LedgerEditSession, FindLedgerCheckTakesTheLastEntryWithTheNumber) {
  LedgerAccount account;
  c.Open("CHK", &account);
  int64_t record = -1;
  ASSERT_TRUE(FindLedgerCheck(account, 101, &record).ok());
  EXPECT_EQ(record, 2);
  ASSERT_TRUE(FindLedgerCheck(account, 102, &record).ok());
  EXPECT_EQ(record, 4);
  ASSERT_TRUE(FindLedgerCheck(account, 103, &record).ok());
  EXPECT_EQ(record, 0);
  ASSERT_TRUE(FindLedgerCheck(account, 0, &record).ok());
  EXPECT_EQ(record, 0);
}

TEST_F(LedgerEditSession, BrowsingStopsAtEitherEndWithABeep) {
  // C/R=Last starts at check 102; Right beeps there; Left twice reaches check 101, Left beeps.
  ASSERT_EQ(Run(&EditLedger, R"("CHK" Enter Enter Right Left Left Left)"), Ended::kScriptEnded);
  EXPECT_EQ(c.t.Beeps(), 2);
  EXPECT_EQ(c.t.Row(7).substr(18, 4), "RENT");
  ASSERT_EQ(Run(&EditLedger, R"("CHK" Enter Enter Left)"), Ended::kScriptEnded);
  EXPECT_EQ(c.t.Row(7).substr(18, 7), "Deposit");
  EXPECT_EQ(c.t.RowTrimmed(8), "");
}

TEST_F(LedgerEditSession, MemoOfAnEntryWithoutOneGoesToANewMemoRecord) {
  const int64_t memosBefore = c.Records("%#CHK.001", 30);
  // The deposit (no memo) gets one; check 101's memo is rewritten in its own record.
  ASSERT_EQ(
      Run(&EditLedger, R"("CHK" Enter Enter Left )" + FieldKeys("", "", "", "", "CASH SALES") +
                           "Left " + FieldKeys("", "", "", "", "JUNE RENT") + "Esc"),
      Ended::kReturned);
  EXPECT_EQ(c.Records("%#CHK.001", 30), memosBefore + 1);
  EXPECT_EQ(Memo(memosBefore + 1), "CASH SALES" + std::string(20, ' '));
  EXPECT_EQ(Memo(2), "JUNE RENT" + std::string(21, ' '));
  LedgerAccount account;
  c.Open("CHK", &account);
  LedgerEntryRecord deposit;
  ASSERT_TRUE(ReadLedgerEntry(account, 3, &deposit).ok());
  EXPECT_EQ(deposit.GlMemoRecord, memosBefore + 1);
  EXPECT_EQ(Balance(), "     12450");
}

TEST_F(LedgerEditSession, PayeeReferenceAndCheckNumber) {
  // F10 at the date edits the check number (102 becomes 105) and comes back to the date; the
  // payee is replaced, the reference typed as text is kept to its 11 characters.
  ASSERT_EQ(Run(&EditLedger, R"("CHK" Enter Enter Enter F10 "105" Enter )" +
                                 FieldKeys("", "TELEPHONE", "PO NUMBER 123456", "", "").substr(6) +
                                 "Esc"),
            Ended::kReturned);
  EXPECT_EQ(c.Field("!CHK.001", 4, 18, 6), "   105");
  EXPECT_EQ(c.Field("!CHK.001", 4, 24, 30), "TELEPHONE" + std::string(21, ' '));
  EXPECT_EQ(c.Field("!CHK.001", 4, 57, 11), "PO NUMBER 1");
  // "0" blanks the reference again.
  ASSERT_EQ(Run(&EditLedger, R"("CHK" Enter Enter )" + FieldKeys("", "", "0", "", "") + "Esc"),
            Ended::kReturned);
  EXPECT_EQ(c.Field("!CHK.001", 4, 57, 11), std::string(11, ' '));
  EXPECT_EQ(Balance(), "     12450");
}

TEST_F(LedgerEditSession, CodeIsAskedOnlyForAnEntryThatHasOne) {
  Post("CHK", 10.00, "06-12-95", "103", "SUPPLIES", "", "6");
  // Code 6 becomes 12; a letter and a negative code are refused first.
  ASSERT_EQ(Run(&EditLedger, R"("CHK" Enter Enter )"
                             R"(Enter Enter Enter "x" Enter "-5" Enter )"
                             R"("12" Enter Enter Enter Enter Esc)"),
            Ended::kReturned);
  EXPECT_EQ(c.t.Beeps(), 2);
  EXPECT_EQ(c.Field("!CHK.001", 5, 54, 3), " 12");
  EXPECT_EQ(c.Field("!CHK.001", 5, 24, 8), "SUPPLIES");
  // Check 102 has no code: its fields go from the payee straight to the reference.
  const int beeps = c.t.Beeps();
  ASSERT_EQ(
      Run(&EditLedger, R"("CHK" Enter "102" Enter )" + FieldKeys("", "", "", "", "NOTE") + "Esc"),
      Ended::kReturned);
  EXPECT_EQ(c.t.Beeps(), beeps);
  EXPECT_EQ(c.Field("!CHK.001", 4, 54, 3), "   ");
  LedgerAccount account;
  c.Open("CHK", &account);
  LedgerEntryRecord check;
  ASSERT_TRUE(ReadLedgerEntry(account, 4, &check).ok());
  EXPECT_EQ(Memo(check.GlMemoRecord), "NOTE" + std::string(26, ' '));
}

TEST(LedgerEditNoEntries, AccountWithoutEntriesEndsWithTheMessage) {
  testing::LedgerCompany c;
  LedgerAccount account;
  c.Open("EMPTY", &account);
  ASSERT_TRUE(RegisterLedgerAccount(c.t.Session(), account, "Empty").ok());
  CloseLedgerAccount(account);
  c.t.Keys(R"("EMPTY" Enter)");
  ASSERT_EQ(c.t.Run(&EditLedger), kestrel::testing::TestSession::Ended::kScriptEnded);
  EXPECT_EQ(c.t.RowTrimmed(25), kNoRecordsMessage);
  EXPECT_EQ(c.t.Beeps(), 1);
}

}  // namespace
}  // namespace kestrel::ledger
