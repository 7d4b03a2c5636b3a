// Ledger accounts as file operations: the code rules, opening and creating an account, the
// one-time conversion of an older entry file, the BALSHT registration and its matching, and
// taking a refused new code's files away without touching an account that holds entries.
#include "ledger/ledger_account.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/codec.h"
#include "ledger_fixture.h"

namespace kestrel::ledger {
namespace {

using testing::LedgerCompany;

// Leading blanks go and letters become capitals, while a blank inside the code stays. Twelve
// characters is the longest code, which is also the width of the code field in BALSHT. The posting
// prompt is stricter and already refuses seven characters.
TEST(LedgerCode, Rules) {
  struct Case {
    const char* typed;
    std::optional<std::string> code;
  } const kCases[] = {
      {"checking", "CHECKING"},
      {"CHK", "CHK"},
      {"  sav", "SAV"},
      {"A1 B", "A1 B"},
      {"TWELVECHARSX", "TWELVECHARSX"},
      {"THIRTEENCHARS", std::nullopt},
      {"1.5", std::nullopt},
      {"A\\B", std::nullopt},
      {"A/B", std::nullopt},
      {"A,B", std::nullopt},
      {"..", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
  };
  for (const Case& c : kCases) EXPECT_EQ(LedgerCodeOf(c.typed), c.code) << '"' << c.typed << '"';
}

// Opening an unknown code is enough to make its files, but the account stays new until
// CreateLedgerAccount writes record 1. Entries therefore start at record 2, the first free one.
TEST(LedgerAccountFiles, NewAccountRecordAndFileNames) {
  LedgerCompany c;
  LedgerAccount account;
  ASSERT_TRUE(OpenLedgerFiles(c.t.Session(), "CHK", &account).ok());
  EXPECT_TRUE(account.IsNew());
  EXPECT_TRUE(account.entryFileWasEmpty);
  EXPECT_EQ(account.memoCount, 1);
  EXPECT_EQ(c.t.State().LastLedgerCode, "CHK");
  ASSERT_TRUE(CreateLedgerAccount(account).ok());

  ASSERT_EQ(c.Records("!CHK.001"), 1);
  // Record 1 shares the entries' columns: the balance stands where an entry has its amount, the
  // last check number where it has its check number, and the format mark where it has its code.
  EXPECT_EQ(c.Field("!CHK.001", 1, 0, 10), "         0");
  EXPECT_EQ(c.Field("!CHK.001", 1, 18, 6), "     0");
  EXPECT_EQ(c.Field("!CHK.001", 1, 54, 3), "#  ");
  EXPECT_EQ(c.NextFree("!CHK.001"), 2);
  EXPECT_TRUE(c.OnDisk("%#CHK.001"));

  // Opened again, it is an existing account of the current format.
  LedgerAccount again;
  ASSERT_TRUE(OpenLedgerFiles(c.t.Session(), "CHK", &again).ok());
  EXPECT_FALSE(again.IsNew());
  EXPECT_FALSE(NeedsFormatConversion(again));
  EXPECT_TRUE(again.IsChecking());
  EXPECT_EQ(again.LastCheckNumber(), 0);
}

// Both kinds of account hold a zero here, and only the padding tells them apart: "     0" is a
// checking account with no check yet, "000000" is no checking account.
TEST(LedgerAccountFiles, NotCheckingMarkStoresSixZeros) {
  LedgerCompany c;
  LedgerAccount account;
  c.Open("SAV", &account);
  ASSERT_TRUE(MarkNotChecking(account).ok());
  EXPECT_EQ(c.Field("!SAV.001", 1, 18, 6), "000000");
  LedgerAccount again;
  ASSERT_TRUE(OpenLedgerFiles(c.t.Session(), "SAV", &again).ok());
  EXPECT_FALSE(again.IsChecking());
}

// Conversion blanks the first character of each code, so X12 becomes " 12", while 7, stored as "
// 7", is unchanged. It then writes the # mark, which keeps a later opening from converting the
// codes again.
TEST(LedgerAccountFiles, OlderFormatIsConvertedOnce) {
  LedgerCompany c;
  LedgerAccount account;
  c.Open("OLD", &account);
  LedgerEntry e;
  e.date = "06-01-95";
  e.amount = 5;
  e.code = "X12";
  ASSERT_TRUE(WriteLedgerEntry(account, e).ok());
  e.code = "7";
  ASSERT_TRUE(WriteLedgerEntry(account, e).ok());
  // An older release wrote no mark; the first character of its code fields meant something
  // else.
  account.control.GlFormatMark = "";
  ASSERT_TRUE(WriteLedgerControl(account).ok());
  // Closed so that the next opening has to find the missing mark in the file.
  CloseLedgerAccount(account);

  ASSERT_TRUE(OpenLedgerFiles(c.t.Session(), "OLD", &account).ok());
  ASSERT_TRUE(NeedsFormatConversion(account));
  ASSERT_TRUE(ConvertLedgerFormat(account).ok());
  EXPECT_EQ(c.Field("!OLD.001", 2, 54, 3), " 12");
  EXPECT_EQ(c.Field("!OLD.001", 3, 54, 3), "  7");
  EXPECT_EQ(c.Field("!OLD.001", 1, 54, 3), "#  ");
  // The rest of each entry is left as it was.
  EXPECT_EQ(c.Field("!OLD.001", 2, 0, 10), "         5");
  EXPECT_EQ(c.Field("!OLD.001", 2, 57, 11), std::string(11, ' '));
  EXPECT_FALSE(NeedsFormatConversion(account));
}

// The code must fill the end of its 12-character field with nothing but blanks before it. HECKING
// ends the CHECKING field but follows a C, and SAVE stands at the wrong end, so both give record 0
// with an ok status.
TEST(LedgerRegistration, CodeMatchesOnlyRightAlignedAfterBlanks) {
  LedgerCompany c;
  c.PutBalanceLine(3, "Checking account", "    CHECKING");
  c.PutBalanceLine(4, "Left-aligned", "SAVE        ");
  c.PutBalanceLine(5, "Loan", "        LOAN");
  c.Reopen();
  struct Case {
    const char* code;
    int64_t record;
  } const kCases[] = {{"CHECKING", 3}, {"HECKING", 0}, {"SAVE", 0}, {"LOAN", 5}, {"LOA", 0}};
  for (const Case& k : kCases) {
    int64_t record = -1;
    ASSERT_TRUE(FindLedgerRegistration(c.t.Session(), k.code, &record).ok());
    EXPECT_EQ(record, k.record) << k.code;
  }
}

// The count held in the session has to rise together with the file: two lines at the start, so the
// new one becomes record 3 and the count 3.
TEST(LedgerRegistration, NewRegistrationGoesAfterTheLastRecord) {
  LedgerCompany c;
  EXPECT_EQ(c.t.State().counts.BalanceLineCount, 2);
  LedgerAccount account;
  c.Open("CHK", &account);
  ASSERT_TRUE(RegisterLedgerAccount(c.t.Session(), account, "First National checking").ok());
  EXPECT_EQ(account.balanceRecord, 3);
  EXPECT_EQ(c.t.State().counts.BalanceLineCount, 3);
  // The last argument is the record length: BALSHT lines have 42 bytes, 30 of description and 12
  // of code.
  EXPECT_EQ(c.Field("BALSHT.001", 3, 0, 30, 42), "First National checking       ");
  EXPECT_EQ(c.Field("BALSHT.001", 3, 30, 12, 42), "         CHK");
  // Records 1 and 2 (the cached totals) are untouched.
  EXPECT_EQ(c.Field("BALSHT.001", 1, 0, 42, 42), std::string(42, ' '));

  // A fresh opening finds the line by its code, so the record number does not depend on the struct
  // that registered it.
  LedgerAccount again;
  ASSERT_TRUE(OpenLedgerFiles(c.t.Session(), "CHK", &again).ok());
  EXPECT_EQ(again.balanceRecord, 3);
}

// Because opening alone already puts files on disk, refusing the code has to remove both the entry
// file and the memo file, and leave the account closed.
TEST(LedgerDiscard, RefusedNewCodeLeavesNoFiles) {
  LedgerCompany c;
  LedgerAccount account;
  ASSERT_TRUE(OpenLedgerFiles(c.t.Session(), "CHKK", &account).ok());
  ASSERT_TRUE(c.OnDisk("!CHKK.001"));
  ASSERT_TRUE(DiscardLedgerAccount(c.t.Session(), account).ok());
  EXPECT_FALSE(account.IsOpen());
  EXPECT_FALSE(c.OnDisk("!CHKK.001"));
  EXPECT_FALSE(c.OnDisk("%#CHKK.001"));
}

// A next free record of 0 makes the account look new although an entry follows it, so IsNew alone
// must not decide whether the files may go.
TEST(LedgerDiscard, FileThatHeldRecordsIsNeverDeleted) {
  LedgerCompany c;
  LedgerAccount account;
  c.Open("CHK", &account);
  c.Post(account, 10, "06-01-95", "", "KEEP ME");
  // Record 1 damaged so that the account looks new: the entries must survive a refusal.
  account.control.GlNextFree = 0;
  ASSERT_TRUE(WriteLedgerControl(account).ok());
  CloseLedgerAccount(account);
  // Taken after the damage, so the comparison also shows that the discard leaves record 1 as it
  // found it.
  const std::vector<uint8_t> before = c.t.FileBytes("!CHK.001");

  ASSERT_TRUE(OpenLedgerFiles(c.t.Session(), "CHK", &account).ok());
  ASSERT_TRUE(account.IsNew());
  ASSERT_TRUE(DiscardLedgerAccount(c.t.Session(), account).ok());
  EXPECT_EQ(c.t.FileBytes("!CHK.001"), before);
}

}  // namespace
}  // namespace kestrel::ledger
