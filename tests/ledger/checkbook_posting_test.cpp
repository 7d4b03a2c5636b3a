// Session tests of the checkbook postings (1.1-1.4): keys typed at the real dialogues, results
// read from the bytes of the ledger files and from the screen.
#include "ledger/checkbook_posting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/account_names.h"
#include "data/records.h"
#include "ledger/account_naming.h"
#include "ledger/chart.h"
#include "ledger_fixture.h"

namespace kestrel::ledger {
namespace {

using testing::LedgerCompany;
using Ended = kestrel::testing::TestSession::Ended;

// The keys of one deposit, credit or charge after its date prompt: date, description, (code),
// reference, amount, memo, confirmation.
std::string EntryKeys(const std::string& date, const std::string& description,
                      const std::string& amount, bool asksCode = false) {
  std::string keys = (date.empty() ? "" : "\"" + date + "\" ") + "Enter ";
  keys += (description.empty() ? "" : "\"" + description + "\" ") + "Enter ";
  if (asksCode) keys += "Enter ";
  keys += "Enter \"" + amount + "\" Enter Enter \"y\" ";
  return keys;
}

class CheckbookSession : public ::testing::Test {
 protected:
  CheckbookSession() { c.t.Platform().keyboard.SetDiscardKeepsScript(true); }

  // An existing, registered account, optionally with a last check number.
  void MakeAccount(const std::string& code, const std::string& lastCheck = "0") {
    LedgerAccount account;
    c.Open(code, &account);
    account.control.GlLastCheck = lastCheck;
    ASSERT_TRUE(WriteLedgerControl(account).ok());
    ASSERT_TRUE(RegisterLedgerAccount(c.t.Session(), account, code + " account").ok());
  }

  Ended Run(void (*function)(data::Session&), const std::string& keys) {
    c.t.Keys(keys);
    return c.t.Run(function);
  }

  std::string Prompt() { return c.t.RowTrimmed(25); }

  LedgerCompany c;
};

TEST_F(CheckbookSession, DepositOfAHundredIsStoredNegativeAndRaisesTheBalance) {
  ASSERT_EQ(Run(&PostDeposits,
                R"("CHK" Enter "y" "First National" Enter )" + EntryKeys("", "", "100.00") + "Esc"),
            Ended::kReturned);
  EXPECT_EQ(c.Field("!CHK.001", 2, 0, 10), "      -100");
  EXPECT_EQ(c.Field("!CHK.001", 2, 10, 8), "06-15-95");
  EXPECT_EQ(c.Field("!CHK.001", 2, 24, 30), "Deposit" + std::string(23, ' '));
  EXPECT_EQ(c.Field("!CHK.001", 2, 18, 6), std::string(6, ' '));
  EXPECT_EQ(c.Field("!CHK.001", 1, 0, 10), "     10000");
  EXPECT_EQ(c.NextFree("!CHK.001"), 3);
  EXPECT_EQ(c.Field("BALSHT.001", 3, 0, 42, 42),
            "First National" + std::string(16, ' ') + "         CHK");
  EXPECT_EQ(c.t.RowTrimmed(1), "1.2 - POSTING DEPOSITS");
  EXPECT_EQ(c.t.Row(23).substr(0, 40),
            "ACCOUNT BALANCE: " + std::string(8, ' ') + "$100.00Esc=Menu");
  EXPECT_EQ(c.t.State().LastLedgerCode, "CHK");
}

TEST_F(CheckbookSession, EntriesAreKeptInDateOrderAcrossTheYear2000) {
  c.t.State().profile[76] = "06-15-2001";
  MakeAccount("CHK");
  ASSERT_EQ(Run(&PostDeposits, R"("CHK" Enter )" + EntryKeys("01-05-01", "NEW YEAR", "1.00") +
                                   EntryKeys("12-30-99", "OLD YEAR", "2.00") +
                                   EntryKeys("06-30-00", "MID YEAR", "3.00") + "Esc"),
            Ended::kReturned);
  EXPECT_EQ(c.Order("!CHK.001"), (std::vector<std::string>{"12-30-99 OLD YEAR", "06-30-00 MID YEAR",
                                                           "01-05-01 NEW YEAR"}));
  EXPECT_EQ(c.Field("!CHK.001", 1, 0, 10), "       600");
}

TEST_F(CheckbookSession, SameDateEntriesKeepTheirPostingOrder) {
  MakeAccount("CHK");
  ASSERT_EQ(Run(&PostCredits, R"("CHK" Enter )" + EntryKeys("06-01-95", "FIRST", "1.00") +
                                  EntryKeys("06-01-95", "SECOND", "1.00") +
                                  EntryKeys("06-01-95", "THIRD", "1.00") + "Esc"),
            Ended::kReturned);
  EXPECT_EQ(c.Order("!CHK.001"),
            (std::vector<std::string>{"06-01-95 FIRST", "06-01-95 SECOND", "06-01-95 THIRD"}));
  EXPECT_EQ(c.Field("!CHK.001", 2, 0, 10), "        -1");
}

TEST_F(CheckbookSession, ChecksKeepTheirWritingOrderAndNumbersFollowOn) {
  MakeAccount("CHK", "100");
  // A deposit already on file between the two checks' dates.
  {
    LedgerAccount account;
    c.Open("CHK", &account);
    c.Post(account, -500, "03-10-95", "", "DEPOSIT");
  }
  // Each check: date, payee, code (blank), reference, amount, memo, Y.
  ASSERT_EQ(
      Run(&PostChecks, R"("CHK" Enter )"
                       R"("03-20-95" Enter "RENT" Enter Enter Enter "10.00" Enter Enter "y" )"
                       R"("03-05-95" Enter "PHONE" Enter Enter Enter "20.00" Enter Enter "y" Esc)"),
      Ended::kReturned);
  EXPECT_EQ(c.Order("!CHK.001"), (std::vector<std::string>{"03-10-95 DEPOSIT", "03-20-95 101 RENT",
                                                           "03-05-95 102 PHONE"}));
  EXPECT_EQ(c.Field("!CHK.001", 1, 18, 6), "   102");
  EXPECT_EQ(c.Field("!CHK.001", 3, 0, 10), "        10");
  EXPECT_EQ(c.Field("!CHK.001", 1, 0, 10), "     47000");
}

TEST_F(CheckbookSession, NotACheckingAccountStoresSixZeros) {
  ASSERT_EQ(Run(&PostChecks, R"("SAV" Enter "y" "Savings" Enter "n" )"
                             R"(Enter "RENT" Enter Enter Enter "50.00" Enter Enter "y" Esc)"),
            Ended::kReturned);
  EXPECT_EQ(c.Field("!SAV.001", 1, 18, 6), "000000");
  EXPECT_EQ(c.Field("!SAV.001", 2, 18, 6), "000000");
  EXPECT_EQ(c.Field("!SAV.001", 2, 0, 10), "        50");
  // The CHECK column head is gone, and the question is not asked again (the second entry went
  // straight to its date prompt, where Esc ended the function).
  EXPECT_EQ(c.t.Row(4).substr(0, 10), std::string(10, ' '));
  EXPECT_EQ(c.t.Row(4).substr(10, 4), "DATE");
}

TEST_F(CheckbookSession, CheckingAnswerYesAsksForTheFirstNumberThroughF10) {
  // A new checking account has no last check: F10 at the date asks for the number. The first
  // entry has no earlier date to keep, so the date is asked after the number; a later F10
  // keeps the previous entry's date without asking.
  ASSERT_EQ(
      Run(&PostChecks, R"("CHK" Enter "y" "Checking" Enter "y" )"
                       R"(F10 "1001" Enter Enter "RENT" Enter Enter Enter "5.00" Enter Enter "y" )"
                       R"("06-01-95" Enter "PHONE" Enter Enter Enter "6.00" Enter Enter "y" )"
                       R"(F10 "2001" Enter "GAS" Enter Enter Enter "7.00" Enter Enter "y" Esc)"),
      Ended::kReturned);
  EXPECT_EQ(c.Field("!CHK.001", 1, 18, 6), "  2001");
  EXPECT_EQ(
      c.Order("!CHK.001"),
      (std::vector<std::string>{"06-15-95 1001 RENT", "06-01-95 1002 PHONE", "06-01-95 2001 GAS"}));
}

TEST_F(CheckbookSession, AFirstCheckNumberedThroughF10IsAskedItsDate) {
  // No entry written yet: the check number typed after F10 leads to the date prompt, whose C/R
  // is today; the check goes on file with the date, never without one.
  struct Case {
    const char* dateKeys;
    const char* stored;
  };
  const Case cases[] = {{"Enter", "06-15-95"}, {R"("06-02-95" Enter)", "06-02-95"}};
  for (const Case& k : cases) {
    LedgerCompany company;
    company.t.Platform().keyboard.SetDiscardKeepsScript(true);
    LedgerAccount account;
    company.Open("CHK", &account);
    account.control.GlLastCheck = "2000";
    ASSERT_TRUE(WriteLedgerControl(account).ok());
    ASSERT_TRUE(RegisterLedgerAccount(company.t.Session(), account, "CHK account").ok());
    company.t.Keys(R"("CHK" Enter F10 "2001" Enter )" + std::string(k.dateKeys) +
                   R"( "PAYEE" Enter Enter Enter "5000" Enter Enter "y" Esc)");
    ASSERT_EQ(company.t.Run(&PostChecks), Ended::kReturned);
    EXPECT_EQ(company.Field("!CHK.001", 2, 10, 8), k.stored);
    EXPECT_EQ(company.Field("!CHK.001", 2, 18, 6), "  2001");
    EXPECT_EQ(company.Field("!CHK.001", 2, 0, 10), "        50");  // 5000 typed is 50.00
  }
}

TEST_F(CheckbookSession, TransferWritesTheCheckAndTheTargetDeposit) {
  MakeAccount("CHK", "100");
  MakeAccount("SAV");
  // The source's own code is refused as the target before SAV is taken.
  ASSERT_EQ(Run(&PostChecks, R"("CHK" Enter "06-10-95" Enter "TO SAVINGS" Enter Enter Enter )"
                             R"("250.00" Enter "t" Enter "y" "chk" Enter "SAV" Enter Esc)"),
            Ended::kReturned);
  EXPECT_EQ(c.t.Beeps(), 1);

  EXPECT_EQ(c.Field("!CHK.001", 2, 0, 10), "       250");
  EXPECT_EQ(c.Field("!CHK.001", 2, 18, 6), "   101");
  EXPECT_EQ(c.Field("!CHK.001", 1, 0, 10), "    -25000");
  EXPECT_EQ(c.Field("%#CHK.001", 2, 0, 30, 30), "TRANSFER FUNDS" + std::string(16, ' '));

  EXPECT_EQ(c.Field("!SAV.001", 2, 0, 10), "      -250");
  EXPECT_EQ(c.Field("!SAV.001", 2, 10, 8), "06-10-95");
  EXPECT_EQ(c.Field("!SAV.001", 2, 18, 6), std::string(6, ' '));
  EXPECT_EQ(c.Field("!SAV.001", 2, 24, 30), "DEPOSIT" + std::string(23, ' '));
  EXPECT_EQ(c.Field("!SAV.001", 2, 54, 3), "   ");
  EXPECT_EQ(c.Field("!SAV.001", 1, 0, 10), "     25000");
  EXPECT_EQ(c.Field("%#SAV.001", 2, 0, 30, 30), "FUNDS TRANSFERRED FROM CHK    ");
  // Both entries point at memo record 2 (S4 00 00 00 82), the first after the empty record 1;
  // the deposit names no payee account.
  using namespace std::string_literals;
  EXPECT_EQ(c.Field("!CHK.001", 2, 68, 4), "\0\0\0\x82"s);
  EXPECT_EQ(c.Field("!SAV.001", 2, 57, 19), std::string(11, ' ') + "\0\0\0\x82"s + "\0\0\0\0"s);
  EXPECT_EQ(c.Records("%#SAV.001", 30), 2);
  // Back on the source account afterwards.
  EXPECT_EQ(c.t.State().LastLedgerCode, "CHK");
}

TEST_F(CheckbookSession, OverdrawnCheckingAccountBlinksItsWarning) {
  MakeAccount("CHK", "100");
  ASSERT_EQ(
      Run(&PostChecks, R"("CHK" Enter Enter "RENT" Enter Enter Enter "75.00" Enter Enter "y" Esc)"),
      Ended::kReturned);
  EXPECT_EQ(c.t.Row(23).substr(39, 28), kOverdrawnWarning);
  EXPECT_EQ(c.t.AttributeAt(23, 40), 0x80 | 15);
  EXPECT_EQ(c.t.AttributeAt(23, 1), c.t.State().Attribute());
}

TEST_F(CheckbookSession, MistypedNewCodeAnsweredNoLeavesNoFiles) {
  MakeAccount("CHK");
  const std::vector<uint8_t> balance = c.t.FileBytes("BALSHT.001");
  ASSERT_EQ(Run(&PostChecks, R"("chkk" Enter "n")"), Ended::kReturned);
  EXPECT_FALSE(c.OnDisk("!CHKK.001"));
  EXPECT_FALSE(c.OnDisk("%#CHKK.001"));
  EXPECT_EQ(c.t.FileBytes("BALSHT.001"), balance);
  EXPECT_EQ(c.t.State().StepCode, 0);
  // The refused code is no account: C/R offers the account opened before it again.
  ASSERT_EQ(Run(&PostChecks, ""), Ended::kScriptEnded);
  EXPECT_EQ(Prompt(), "1.1.0  Enter LEDGER ACCOUNT CODE  F6=LB  C/R=CHK");
}

TEST_F(CheckbookSession, AbandonedDescriptionOfANewCodeLeavesNoFiles) {
  ASSERT_EQ(Run(&PostDeposits, R"("NEW" Enter "y" Esc)"), Ended::kReturned);
  EXPECT_FALSE(c.OnDisk("!NEW.001"));
  EXPECT_FALSE(c.OnDisk("%#NEW.001"));
  EXPECT_EQ(c.Records("BALSHT.001", 42), 2);
}

TEST_F(CheckbookSession, CodePromptRefusals) {
  MakeAccount("CHECK");
  // A 7-character code is refused at the prompt; a code with a period gets the message and
  // the function ends; lower case names the existing account.
  ASSERT_EQ(Run(&PostDeposits, R"("SAVINGS" Enter "1.5" Enter)"), Ended::kScriptEnded);
  EXPECT_EQ(Prompt(), "0 INVALID ACCOUNT CODE OR PUNCTUATION (\\./,). RE-DO. Press C/R");
  EXPECT_EQ(c.t.Beeps(), 2);
  EXPECT_FALSE(c.OnDisk("!1.5.001"));
  EXPECT_FALSE(c.OnDisk("!SAVINGS.001"));

  c.t.State().LastLedgerCode.clear();
  ASSERT_EQ(Run(&PostDeposits, R"("check" Enter)"), Ended::kScriptEnded);
  EXPECT_EQ(c.t.RowTrimmed(1), "1.2 - POSTING DEPOSITS");
  EXPECT_NE(c.t.Row(2).find("ACCOUNT:  CHECK"), std::string::npos);
}

TEST_F(CheckbookSession, CodePromptOffersTheLastCodeThenTheProfileCode) {
  MakeAccount("CHK");
  c.t.State().profile[15] = "PAY";
  c.t.State().LastLedgerCode.clear();
  ASSERT_EQ(Run(&PostDeposits, ""), Ended::kScriptEnded);
  EXPECT_EQ(Prompt(), "1.2.0  Enter LEDGER ACCOUNT CODE  F6=LB  C/R=PAY");
  c.t.State().LastLedgerCode = "CHK";
  ASSERT_EQ(Run(&PostDeposits, "Enter"), Ended::kScriptEnded);
  EXPECT_NE(c.t.Row(2).find("ACCOUNT:  CHK"), std::string::npos);
}

TEST_F(CheckbookSession, NoAtTheConfirmationDiscardsAndProposesTheSameNumber) {
  MakeAccount("CHK", "100");
  ASSERT_EQ(Run(&PostChecks,
                R"("CHK" Enter Enter "RENT" Enter Enter Enter "75.00" Enter "memo" Enter "n")"),
            Ended::kScriptEnded);
  EXPECT_EQ(c.NextFree("!CHK.001"), 2);
  EXPECT_EQ(c.t.Row(7).substr(0, 6), "   101");
  EXPECT_EQ(c.t.Row(8), std::string(80, ' '));
  EXPECT_EQ(c.Field("!CHK.001", 1, 0, 10), "         0");
}

TEST_F(CheckbookSession, EscBeforeTheConfirmationWritesNothing) {
  MakeAccount("CHK", "100");
  const std::vector<uint8_t> before = c.t.FileBytes("!CHK.001");
  ASSERT_EQ(Run(&PostChecks, R"("CHK" Enter Enter "RENT" Enter Enter Enter "75.00" Enter Esc)"),
            Ended::kReturned);
  EXPECT_EQ(c.t.FileBytes("!CHK.001"), before);
  EXPECT_EQ(c.t.FileBytes("%#CHK.001").size(), 0u);
}

TEST_F(CheckbookSession, AmountsWithMoreThanTwoDecimalsOrNoneAreRefused) {
  MakeAccount("CHK");
  ASSERT_EQ(Run(&PostDeposits,
                R"("CHK" Enter Enter Enter Enter Enter "12.345" Enter "1250" Enter Enter "y" Esc)"),
            Ended::kReturned);
  EXPECT_EQ(c.t.Beeps(), 2);
  // Without a point the last two digits are the cents.
  EXPECT_EQ(c.Field("!CHK.001", 2, 0, 10), "     -12.5");
}

TEST_F(CheckbookSession, ARefusedAmountIsTakenOffTheForm) {
  // "12.345" is refused; asked again, the amount field no longer shows it.
  MakeAccount("CHK");
  Run(&PostDeposits, R"("CHK" Enter Enter Enter Enter Enter "12.345" Enter)");
  EXPECT_EQ(c.t.Row(7).substr(65, 15), std::string(15, ' '));
  EXPECT_EQ(Prompt(), "1.2.6  Enter TRANSACTION AMOUNT    $");
}

TEST_F(CheckbookSession, CheckShowsTheEntryLineOnTheScreen) {
  MakeAccount("CHK", "100");
  data::LedgerAccountRecord rent;
  rent.LedDescription = "Rent";
  ASSERT_TRUE(WriteChartAccount(c.t.Session(), 23, rent).ok());
  ASSERT_EQ(Run(&PostChecks, R"("CHK" Enter "06-02-95" Enter "LANDLORD" Enter "23" Enter Enter )"
                             R"("1234.5" Enter "JUNE" Enter)"),
            Ended::kScriptEnded);
  const std::string row = c.t.Row(7);
  EXPECT_EQ(row.substr(0, 6), "   101");
  EXPECT_EQ(row.substr(8, 8), "06-02-95");
  EXPECT_EQ(row.substr(18, 8), "LANDLORD");
  EXPECT_EQ(row.substr(49, 3), " 23");
  EXPECT_EQ(row.substr(65, 15), "    $1,234.50  ");
  EXPECT_EQ(c.t.Row(8).substr(17, 5), "*JUNE");
  EXPECT_EQ(Prompt(), "Are all entries CORRECT? [Y/N]");
  // The balance line shows what the check will leave.
  EXPECT_NE(c.t.Row(23).find("-$1,234.50"), std::string::npos) << c.t.Row(23);
}

TEST_F(CheckbookSession, EntryRowsStayAboveTheBalanceLineAndStartAgainAtRow7) {
  MakeAccount("CHK");
  // Deposits with memos take two rows each: rows 7, 9, ... 21 (memo on 22); after the entry on
  // row 21 the entry rows are cleared and the next entry starts on row 7 again.
  std::string keys = R"("CHK" Enter )";
  for (int n = 1; n <= 9; ++n)
    keys += R"(Enter "D)" + std::to_string(n) + R"(" Enter Enter "1.00" Enter "M)" +
            std::to_string(n) + R"(" Enter "y" )";
  ASSERT_EQ(Run(&PostDeposits, keys), Ended::kScriptEnded);
  EXPECT_EQ(c.NextFree("!CHK.001"), 11);
  EXPECT_EQ(c.t.Row(7).substr(18, 2), "D9");
  EXPECT_EQ(c.t.Row(8).substr(17, 3), "*M9");
  for (int row = 9; row <= 22; ++row) EXPECT_EQ(c.t.Row(row), std::string(80, ' ')) << row;
  EXPECT_EQ(c.t.Row(23).substr(0, 16), "ACCOUNT BALANCE:");
  EXPECT_EQ(Prompt(), "1.2.2  Enter TRANSACTION DATE  (MM-DD-YY) C/R=06-15-95");
}

TEST_F(CheckbookSession, ExpenseCodeRefusesUndefinedCodesAndDefaultsToThePreviousCheck) {
  MakeAccount("CHK", "100");
  data::LedgerAccountRecord ads;
  ads.LedDescription = "Advertising";
  ASSERT_TRUE(WriteChartAccount(c.t.Session(), 6, ads).ok());
  ASSERT_TRUE(GrowChart(c.t.Session(), 60).ok());
  // 50 is blank and "ab" no number: both refused; 6 taken. The second check takes 6 by C/R.
  ASSERT_EQ(Run(&PostChecks, R"("CHK" Enter Enter "PAPER" Enter "50" Enter "ab" Enter "6" Enter )"
                             R"(Enter "1.00" Enter Enter "y" )"
                             R"(Enter "RADIO" Enter Enter Enter "2.00" Enter Enter "y" Esc)"),
            Ended::kReturned);
  EXPECT_EQ(c.t.Beeps(), 2);
  EXPECT_EQ(c.Field("!CHK.001", 2, 54, 3), "  6");
  EXPECT_EQ(c.Field("!CHK.001", 3, 54, 3), "  6");
}

TEST_F(CheckbookSession, PayablePayeeGivesNameHeaderAndExpenseCode) {
  AccountNames() = {&accounts::PrintedNameOf, &accounts::AccountNumberText};
  MakeAccount("CHK", "100");
  data::LedgerAccountRecord supplies;
  supplies.LedDescription = "Supplies";
  ASSERT_TRUE(WriteChartAccount(c.t.Session(), 25, supplies).ok());
  // A payable, John Smith (ID 12), on header record 1 and look-up record 2.
  std::optional<accounts::IndexName> name = accounts::IndexNameOf("John*Smith");
  ASSERT_TRUE(name);
  data::LookupRecord lookup;
  lookup.LkpKind = "2";
  lookup.LkpName = name->name;
  lookup.LkpSplit = accounts::SplitText(name->split);
  lookup.LkpAccountId = "12";
  lookup.LkpHeaderRecord = 1;
  ASSERT_TRUE(data::WriteRecord(*c.t.Session().File(data::kLookupChannel), 2, lookup).ok());
  data::HeaderRecord header;
  header.HdrLookupRecord = 2;
  header.HdrLedgerCode = "25";
  ASSERT_TRUE(data::WriteRecord(*c.t.Session().File(data::kHeaderChannel), 1, header).ok());
  c.Reopen();

  ASSERT_EQ(Run(&PostChecks, R"("CHK" Enter Enter "1" Enter)"), Ended::kScriptEnded);
  EXPECT_EQ(Prompt(), "1.1.4 Enter EXPENSE ACCOUNT code  F6=LB C/R=25");
  EXPECT_EQ(c.t.Row(7).substr(18, 10), "John Smith");
  ASSERT_EQ(
      Run(&PostChecks, R"("CHK" Enter Enter "1" Enter Enter "1" Enter "9.99" Enter Enter "y" Esc)"),
      Ended::kReturned);
  AccountNames() = {};

  LedgerAccount account;
  ASSERT_TRUE(OpenLedgerFiles(c.t.Session(), "CHK", &account).ok());
  LedgerEntryRecord r;
  ASSERT_TRUE(ReadLedgerEntry(account, 2, &r).ok());
  EXPECT_EQ(r.GlPayee, "John Smith");
  EXPECT_EQ(r.GlHeaderRecord, 1);
  EXPECT_EQ(r.GlCode, "25");
  EXPECT_EQ(c.Field("!CHK.001", 2, 57, 11), "       12-1");

  // The whole records, byte for byte: S4 1.0 is 00 00 00 81, 3 is 00 00 40 82.
  using namespace std::string_literals;
  EXPECT_EQ(c.Field("!CHK.001", 2, 0, 76), "      9.99"s + "06-15-95" + "   101" + "John Smith" +
                                               std::string(20, ' ') + " 25" + "       12-1" +
                                               "\0\0\0\0"s + "\0\0\0\x81"s);
  EXPECT_EQ(c.Field("!CHK.001", 1, 0, 76), "      -999"s + std::string(8, ' ') + "   101" +
                                               std::string(30, ' ') + "#  " + std::string(11, ' ') +
                                               "\0\0\x40\x82"s + "\0\0\0\0"s);
}

TEST_F(CheckbookSession, F9AtThePayeeHandsOverToTheAccountDialogue) {
  MakeAccount("CHK", "100");
  ASSERT_EQ(Run(&PostChecks, R"("CHK" Enter Enter F9)"), Ended::kReturned);
  EXPECT_EQ(c.t.State().StepCode, data::kAddUpdatePayableStep);
  EXPECT_EQ(c.t.State().ReturnStepCode, kResumeChecksStep);
  EXPECT_EQ(c.NextFree("!CHK.001"), 2);

  // Coming back, the function starts again on CHK without asking for the code.
  c.t.State().StepCode = kResumeChecksStep;
  c.t.State().ReturnStepCode = 0;
  ASSERT_EQ(Run(&ResumePostingChecks, ""), Ended::kScriptEnded);
  EXPECT_EQ(c.t.RowTrimmed(1), "1.1 - POSTING CHECKS");
  EXPECT_EQ(Prompt(), "1.1.2  Enter TRANSACTION DATE  (MM-DD-YY) C/R=06-15-95");
}

TEST_F(CheckbookSession, AnAmountWithLettersAfterItsDigitsIsRefused) {
  // "12abc" once read as 12 cents; it is no amount, and the question is asked again.
  MakeAccount("CHK", "100");
  c.t.Platform().screen.ResetBeeps();
  ASSERT_EQ(Run(&PostChecks, R"("CHK" Enter Enter "RENT" Enter Enter Enter "12abc" Enter )"
                             R"("5000" Enter Enter "y" Esc)"),
            Ended::kReturned);
  EXPECT_EQ(c.t.Beeps(), 1);
  EXPECT_EQ(c.Field("!CHK.001", 2, 0, 10), "        50");
  EXPECT_EQ(c.NextFree("!CHK.001"), 3);
}

}  // namespace
}  // namespace kestrel::ledger
