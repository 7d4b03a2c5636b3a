/*
 * Drives the undo function through scripted keys, as an operator would, and checks the screen rows
 * and the bytes left in the files. The tests first post an entry through the posting dialogue and
 * then undo it from item 7 of the same menu group. They cover the confirmation question, an
 * account with nothing to undo, and a ledger deposit that is either removed along with the entry
 * or left alone when it was changed since. Keys that stop short of an answer leave the question on
 * the screen, where its text can be read.
 */
#include "accounts/undo_dialogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "accounts/posting_dialogue.h"
#include "accounts/posting_fixture.h"
#include "accounts/write_entry.h"
#include "data/text.h"
#include "support/harness.h"

namespace kestrel::accounts {
namespace {

using test::PostingCompany;
using testing::TestSession;

constexpr char kAccount[] = "ACCOUNT.001";
constexpr char kHeaders[] = "ACCTHDR.001";
constexpr char kBalances[] = "BALSHT.001";
constexpr char kChecking[] = "!CHECK.001";
// The length is given explicitly because a string built from the literal alone would end at its
// first zero byte.
const std::string kS4Zero("\0\0\0\0", 4);

class UndoSession : public ::testing::Test {
 protected:
  // The menu group and item must be set before the function starts: the same functions serve
  // receivables in group 2 and payables in group 3. The result tells a function that returned from
  // one still waiting when the keys ran out.
  TestSession::Ended Run(const char* group, const char* item, std::string_view keys,
                         void (*function)(data::Session&)) {
    t.State().MenuGroup = group;
    t.State().MenuItem = item;
    t.Keys(keys);
    return t.Run(function);
  }
  // Declared before the company because members are initialised in this order and the company is
  // built on the session.
  TestSession t;
  PostingCompany c{t};
};

TEST_F(UndoSession, UndoOfTheOnlyEntryEmptiesTheAccountAndTheLastRecord) {
  const int64_t adams = c.AddAccount("1", "ADAMS", "12", 25000);
  ASSERT_TRUE(AddToCachedTotal(t.Session(), CachedTotal::kReceivables, 25000).ok());
  c.NameItem(8, "Interest charge");
  // Amounts are typed without a decimal point: 1500 is 15.00, which lifts the balance from 25000
  // to 26500 cents.
  ASSERT_EQ(Run("2", "1", R"("ADAMS" Enter Enter "8" Enter Enter "1500" Enter Enter "Y")",
                &PostAccountEntry),
            TestSession::Ended::kReturned);
  ASSERT_EQ(c.Header(adams).HdrBalance, 26500);

  // The entry is shown with its entry line before the question.
  Run("2", "7", R"("ADAMS" Enter)", &UndoLastTransaction);
  // The run before this ended at the unanswered question, so the entry is still there for the undo
  // that follows.
  EXPECT_EQ(t.Row(14).substr(0, 25), "06-15-95  Interest charge");
  EXPECT_NE(t.Row(14).find("$15.00"), std::string::npos) << t.Row(14);
  EXPECT_EQ(t.RowTrimmed(25), "2.7.1  UNDO the above transaction?  [Y/N]");

  ASSERT_EQ(Run("2", "7", R"("ADAMS" Enter "Y")", &UndoLastTransaction),
            TestSession::Ended::kReturned);
  // Offsets 74 and 78 hold the links to the account's first and last entry. Both must be zero, or
  // a chain walk would start at the emptied record.
  EXPECT_EQ(c.Bytes(kHeaders, 174, adams, 74, 4), kS4Zero);
  EXPECT_EQ(c.Bytes(kHeaders, 174, adams, 78, 4), kS4Zero);
  EXPECT_EQ(c.Bytes(kHeaders, 174, adams, 130, 12), "       25000");
  EXPECT_EQ(c.Bytes(kBalances, 42, 1, 30, 12), "       25000");
  // The undone entry was the highest record, so the count drops from 2 to 1. Record 2 stays in the
  // file, blank and with amount 0.
  EXPECT_EQ(c.Bytes(kAccount, 58, 1, 10, 12), "           1");
  EXPECT_EQ(c.Bytes(kAccount, 58, 2, 0, 6), "      ");
  EXPECT_EQ(c.Bytes(kAccount, 58, 2, 10, 12), "           0");

  // Nothing is left to undo.
  Run("2", "7", R"("ADAMS" Enter)", &UndoLastTransaction);
  // The account is named by its ID and its header record number, 12 and 1.
  EXPECT_EQ(t.RowTrimmed(25), "ERROR. No transactions posted to account     12-1.");
}

// A receipt autoposted as a deposit to the profile's ledger (element 14, CHECK): 2.2, item 1,
// check 77, 40.00, Y to the ledger posting, C/R for its code.
constexpr char kDepositedReceipt[] =
    R"("ADAMS" Enter Enter "1" Enter Enter "77" Enter "4000" Enter Enter Enter "Y" "Y" Enter)";

TEST_F(UndoSession, UndoAlsoEmptiesTheLedgerDepositThePostingWrote) {
  const int64_t adams = c.AddAccount("1", "ADAMS", "", 25000);
  c.AddLedger("CHECK", "Checking account");
  c.PostLedger("CHECK", -500, "06-01-95", "", "Opening deposit");
  ASSERT_EQ(Run("2", "2", kDepositedReceipt, &PostAccountEntry), TestSession::Ended::kReturned);
  // The opening deposit is record 2 and this one record 3. Deposits are stored as negative
  // dollars, while the balance in record 1 rises in positive cents: 500.00 + 40.00 is 54000.
  ASSERT_EQ(c.Bytes(kChecking, 76, 3, 0, 10), "       -40");
  ASSERT_EQ(c.Bytes(kChecking, 76, 1, 0, 10), "     54000");

  // The script runs out here because the message about the removed deposit waits for a key that is
  // not supplied.
  ASSERT_EQ(Run("2", "7", R"("ADAMS" Enter "Y")", &UndoLastTransaction),
            TestSession::Ended::kScriptEnded);
  EXPECT_EQ(t.RowTrimmed(25), "Also removed from ledger CHECK: 06-15-95 $40.00 Deposit");
  EXPECT_EQ(c.Header(adams).HdrBalance, 25000);
  EXPECT_EQ(c.Header(adams).HdrFirstEntry, 0);
  // The deposit is emptied in place, as 1.6 deletes an entry; the balance is back; the
  // opening deposit is untouched.
  EXPECT_EQ(c.Bytes(kChecking, 76, 3, 0, 68), data::Padded("         0", 68));
  EXPECT_EQ(c.Bytes(kChecking, 76, 1, 0, 10), "     50000");
  EXPECT_EQ(c.Bytes(kChecking, 76, 2, 0, 10), "      -500");
}

TEST_F(UndoSession, ALedgerEntryChangedSinceIsLeftAndNamedForCorrection) {
  const int64_t adams = c.AddAccount("1", "ADAMS", "", 25000);
  c.AddLedger("CHECK", "Checking account");
  ASSERT_EQ(Run("2", "2", kDepositedReceipt, &PostAccountEntry), TestSession::Ended::kReturned);
  // Corrected in the ledger since: its amount is no longer what the posting wrote.
  std::vector<uint8_t> ledger = t.FileBytes(kChecking);
  const std::string corrected = "       -45";
  // Record 1 takes the first 76 bytes, so this overwrites the amount field at the start of record
  // 2, the deposit.
  std::copy(corrected.begin(), corrected.end(), ledger.begin() + 76);
  t.WriteFileBytes(kChecking, ledger);

  ASSERT_EQ(Run("2", "7", R"("ADAMS" Enter "Y")", &UndoLastTransaction),
            TestSession::Ended::kScriptEnded);
  EXPECT_EQ(t.RowTrimmed(25),
            "Not in ledger CHECK as posted; correct with 1.6: 06-15-95 $40.00 Deposit");
  // The account's own entry is undone all the same; just the ledger, its balance included, is left
  // byte for byte as it was.
  EXPECT_EQ(c.Header(adams).HdrBalance, 25000);
  EXPECT_EQ(t.FileBytes(kChecking), ledger);
}

TEST_F(UndoSession, AReceiptIsShownAsReceivedAfterAPayableFunctionRenamedItemOne) {
  c.AddAccount("1", "ADAMS", "", 25000);
  t.State().profile[14] = "";
  ASSERT_EQ(Run("2", "2",
                R"("ADAMS" Enter Enter "1" Enter Enter "77" Enter "4000" Enter Enter)"
                R"( Enter "Y")",
                &PostAccountEntry),
            TestSession::Ended::kReturned);
  // A payable function started since (and left at once) named item 1 for payments.
  ASSERT_EQ(Run("3", "2", "Esc", &PostAccountEntry), TestSession::Ended::kReturned);
  // Proves that the stored item name really changed, since otherwise the next check would pass for
  // the wrong reason.
  ASSERT_EQ(c.Bytes("PR2.001", 50, 1, 0, 15), "Paid on account");

  Run("2", "7", R"("ADAMS" Enter)", &UndoLastTransaction);
  // The line must follow the entry being undone and not the item's current name in the file.
  EXPECT_EQ(t.Row(14).substr(0, 29), "06-15-95  Received on account") << t.Row(14);
  EXPECT_EQ(t.RowTrimmed(25), "2.7.1  UNDO the above transaction?  [Y/N]");
}

TEST_F(UndoSession, NoEscapeOrF10ChangeNothing) {
  c.AddAccount("2", "SUPPLY HOUSE");
  c.NameItem(8, "Interest charge");
  t.State().profile[15] = "";
  ASSERT_EQ(Run("3", "1", R"("SUPPLY" Enter Enter "8" Enter Enter "999" Enter Enter "Y")",
                &PostAccountEntry),
            TestSession::Ended::kReturned);
  // Whole files are compared, so a change in any record shows. Since a refused undo changes
  // nothing, one posting serves all three key scripts.
  const std::vector<uint8_t> account = t.FileBytes(kAccount);
  const std::vector<uint8_t> headers = t.FileBytes(kHeaders);
  for (const char* keys :
       {R"("SUPPLY" Enter "N")", R"("SUPPLY" Enter Esc)", R"("SUPPLY" Enter F10)"}) {
    SCOPED_TRACE(keys);
    ASSERT_EQ(Run("3", "7", keys, &UndoLastTransaction), TestSession::Ended::kReturned);
    EXPECT_EQ(t.FileBytes(kAccount), account);
    EXPECT_EQ(t.FileBytes(kHeaders), headers);
  }
}

}  // namespace
}  // namespace kestrel::accounts
