/*
 * Drives the account header dialog with scripted keys and checks what it leaves in the header
 * file, the name index, the message file, the run state and on the screen. The keys follow the
 * dialog's numbered steps, from 1 for the ID code and 2 for the name to 19 for the remarks. A bare
 * Enter keeps a step's stored value, and Esc leaves while keeping what was answered once a name is
 * placed. Steps that do not apply to an account are skipped, so key counts differ. A run ending in
 * kScriptEnded stopped at a prompt, which is then read from row 25.
 */
#include "accounts/account_header_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "accounts/account_fixture.h"
#include "accounts/account_names.h"
#include "data/record_codec.h"
#include "inventory/item_file.h"

namespace kestrel::accounts {
namespace {

using account_test::AccountCompany;
using account_test::ScreenText;
using testing::TestSession;

// The raw characters of a header field in ACCTHDR record n.
std::string HeaderBytes(const TestSession& t, int64_t n, int offset, int width) {
  // Reads the file itself instead of a decoded record, so padding and alignment show. Records
  // count from 1 and offsets from 0: record 2 at offset 64 starts one record length plus 64 bytes
  // into the file. A file too short for the field gives an empty string, which fails the
  // comparison instead of reading past the end.
  std::vector<uint8_t> file = t.FileBytes("ACCTHDR.001");
  size_t at = static_cast<size_t>((n - 1) * data::HeaderRecord::kRecordLength + offset);
  if (file.size() < at + width) return "";
  return std::string(file.begin() + at, file.begin() + at + width);
}

class AccountHeaderDialog : public ::testing::Test {
 protected:
  // Runs 2.3 (or the kind's x.3) as the menu starts it.
  TestSession::Ended RunMenuFunction() {
    return t.Run([](data::Session& s) { MaintainAccountHeaderStep(s); });
  }
  std::string Prompt() { return t.RowTrimmed(25); }

  TestSession t;
  // Without arguments the company stands at group 2, item 3, as the 2.3 in the prompts shows.
  AccountCompany c{t};
};

TEST_F(AccountHeaderDialog, AddingAReceivableStoresEveryAnswer) {
  // The employee is filed first so that the answer "1" at step 12, "Client of", has an account to
  // refer to. It also makes the new receivable the second header.
  const int64_t employee = c.AddAccount("5", "Worker, Wanda", AccountCompany::NewHeader(), "", 7);
  // One answer per step in order, with one extra: item 9 has no name yet, so "Monthly service"
  // answers a question asked between steps 11 and 12. The last Enter acknowledges the finished
  // account.
  t.Keys(R"("A")"
         R"( "12" Enter "John*Smith" Enter "1 Harbour Road" Enter "Suite 5" Enter)"
         R"( "#200 Portsmouth" Enter "617-555-1234" Enter "070195" Enter "2500" Enter)"
         R"( "12" Enter "6" Enter "9" Enter "Monthly service" Enter "1" Enter "b" Enter)"
         R"( "500" Enter "1050" Enter "123-45-6789" Enter "n" Enter "-10" Enter)"
         R"( "Good customer" Enter Enter)");
  ASSERT_EQ(RunMenuFunction(), TestSession::Ended::kReturned);

  const int64_t record = employee + 1;
  // The count takes in the employee too, so it equals the number of the newest header.
  EXPECT_EQ(c.State().counts.AccountHeaderCount, record);
  const data::HeaderRecord h = c.Header(record);
  EXPECT_EQ(h.HdrAddress1, "1 Harbour Road");
  EXPECT_EQ(h.HdrAddress2, "Suite 5");
  // The third address line and the remarks are kept in the message file; the header holds only
  // their record numbers.
  EXPECT_EQ(c.Message(h.HdrAddress3Record), "#200 Portsmouth");
  EXPECT_EQ(HeaderBytes(t, record, 64, 10), "6175551234");
  EXPECT_EQ(h.HdrNextYear, 1995);
  EXPECT_EQ(h.HdrNextMonth, 7);
  EXPECT_EQ(h.HdrNextDay, 1);
  EXPECT_DOUBLE_EQ(h.HdrRegularAmount, 25.0);  // an amount typed without a point has cents
  EXPECT_EQ(HeaderBytes(t, record, 158, 1), "B");
  EXPECT_EQ(h.HdrPaymentsLeft, 6);
  EXPECT_EQ(h.HdrRegularItem, 9);
  EXPECT_EQ(h.HdrEmployeeRecord, employee);
  EXPECT_EQ(h.HdrLedgerCode, "***");
  EXPECT_EQ(h.HdrPriceLevel, "B");
  // Unlike the regular amount, where 2500 meant $25.00, a credit limit is typed in whole dollars.
  // It is stored in cents, right-aligned in eight characters.
  EXPECT_EQ(HeaderBytes(t, record, 118, 8), "   50000");  // a credit limit of 500 dollars
  EXPECT_FLOAT_EQ(static_cast<float>(h.HdrUnbilledTime), 10.5f);
  EXPECT_EQ(HeaderBytes(t, record, 105, 9), "123456789");
  EXPECT_EQ(h.HdrChargeInterest, "N");
  EXPECT_DOUBLE_EQ(h.HdrRatePercent, -10);
  EXPECT_EQ(c.Message(h.HdrRemarksRecord), "Good customer");
  EXPECT_EQ(h.HdrBalance, 0);
  EXPECT_EQ(HeaderBytes(t, record, 130, 12), "           0");

  const data::LookupRecord lookup = c.Lookup(h.HdrLookupRecord);
  // The asterisk in "John*Smith" separates first and last name. The index files the name last name
  // first, while the screen goes on showing it as typed.
  EXPECT_EQ(lookup.LkpName, "Smith, John");
  EXPECT_EQ(lookup.LkpSplit, "5");
  EXPECT_EQ(lookup.LkpKind, "1");
  EXPECT_EQ(lookup.LkpAccountId, "12");
  EXPECT_EQ(lookup.LkpHeaderRecord, record);

  // The blank regular-payment item was named.
  data::ItemRecord item;
  ASSERT_TRUE(inventory::ReadItem(c.S(), 9, &item).ok());
  EXPECT_EQ(item.ItemDescription, "Monthly service");

  // The screen shows every field as stored.
  EXPECT_EQ(ScreenText(t, 2, 2, 10), "Receivable");
  // Six columns for the right-aligned ID code, one for the dash and one for the record number, so
  // the check holds only while that number has a single digit.
  EXPECT_EQ(ScreenText(t, 2, 23, 6 + 1 + 1), "    12-" + std::to_string(record));
  EXPECT_EQ(ScreenText(t, 2, 49, 31), "Date next bill         07-01-95");
  EXPECT_EQ(ScreenText(t, 3, 49, 31), "Regular payment          $25.00");
  EXPECT_EQ(ScreenText(t, 4, 2, 30), "John*Smith                    ");
  EXPECT_EQ(ScreenText(t, 4, 49, 31), "Billing interval      12 months");
  EXPECT_EQ(ScreenText(t, 5, 34, 12), "617-555-1234");
  EXPECT_EQ(ScreenText(t, 5, 49, 31), "Payments remaining            6");
  EXPECT_EQ(ScreenText(t, 7, 49, 31), "Client of                     " + std::to_string(employee));
  EXPECT_EQ(ScreenText(t, 8, 49, 31), "Price level                   B");
  EXPECT_EQ(ScreenText(t, 10, 19, 12), "     $500.00");
  EXPECT_EQ(ScreenText(t, 10, 34, 13), "       $10.50");
  EXPECT_EQ(ScreenText(t, 10, 72, 8), "  -10.0%");
  EXPECT_EQ(ScreenText(t, 9, 74, 6), "Discnt");
  EXPECT_EQ(t.RowTrimmed(11), " Remarks  Good customer");
  EXPECT_EQ(t.RowTrimmed(21), " 2.3 - ADDING ACCOUNT HEADER TO FILE:");
}

TEST_F(AccountHeaderDialog, EscAtTheNameLeavesNoAccountBehind) {
  const int64_t headersBefore = c.FileRecords("ACCTHDR.001", data::HeaderRecord::kRecordLength);
  // A copy of the whole index is compared afterwards, so a leftover or shifted name would show and
  // not just a changed count.
  const auto indexBefore = c.LookupRecords();
  // A refused name first: it must not leave a header record either.
  t.Keys(R"("A" "5" Enter "3M" Enter Esc)");
  ASSERT_EQ(RunMenuFunction(), TestSession::Ended::kReturned);
  EXPECT_EQ(t.Beeps(), 1);
  EXPECT_EQ(c.FileRecords("ACCTHDR.001", data::HeaderRecord::kRecordLength), headersBefore);
  EXPECT_EQ(c.State().counts.AccountHeaderCount, 0);
  EXPECT_EQ(c.LookupRecords(), indexBefore);

  // The next new account gets the same header record number.
  t.Keys(R"("A" Enter "Jones" Enter Esc)");
  ASSERT_EQ(RunMenuFunction(), TestSession::Ended::kReturned);
  EXPECT_EQ(c.State().counts.AccountHeaderCount, 1);
  EXPECT_EQ(c.Lookup(c.Header(1).HdrLookupRecord).LkpName, "Jones");
}

TEST_F(AccountHeaderDialog, NamesBeginningWithAnAccentedCapitalAreTaken) {
  // "Émile Dubois" and "Ångström" (CP437 0x90 and 0x8F), filed among the E and A names.
  t.Keys(R"("A" Enter "Adams" Enter Esc)");
  ASSERT_EQ(RunMenuFunction(), TestSession::Ended::kReturned);
  t.Keys(R"("A" Enter "Fisher" Enter Esc)");
  ASSERT_EQ(RunMenuFunction(), TestSession::Ended::kReturned);
  // Only the accented names are to be judged, so beeps from the two setup accounts are cleared.
  t.Platform().screen.ResetBeeps();
  // The literals can run on after \x90 and \x8f because m and n are not hexadecimal digits; a
  // letter from a to f there would be read as part of the escape.
  t.Keys(std::string(R"("A" Enter ")") + "\x90mile Dubois" + R"(" Enter Esc)");
  ASSERT_EQ(RunMenuFunction(), TestSession::Ended::kReturned);
  t.Keys(std::string(R"("A" Enter ")") + "\x8fngstr\x94m" + R"(" Enter Esc)");
  ASSERT_EQ(RunMenuFunction(), TestSession::Ended::kReturned);
  EXPECT_EQ(t.Beeps(), 0);
  ASSERT_EQ(c.State().counts.AccountHeaderCount, 4);
  EXPECT_EQ(c.Lookup(c.Header(3).HdrLookupRecord).LkpName, "\x90mile Dubois");
  EXPECT_EQ(c.Lookup(c.Header(4).HdrLookupRecord).LkpName, "\x8fngstr\x94m");
  // The index order: Adams, Ångström, Émile Dubois, Fisher.
  EXPECT_LT(c.Header(1).HdrLookupRecord, c.Header(4).HdrLookupRecord);
  EXPECT_LT(c.Header(4).HdrLookupRecord, c.Header(3).HdrLookupRecord);
  EXPECT_LT(c.Header(3).HdrLookupRecord, c.Header(2).HdrLookupRecord);
}

TEST_F(AccountHeaderDialog, RenamingMovesTheNameAndKeepsTheRest) {
  data::HeaderRecord h = AccountCompany::NewHeader();
  h.HdrAddress1 = "Old Street";
  // Neighbours on both sides make the rename a real move: Brown lies between Adams and Carter, but
  // Young belongs after Carter.
  c.AddAccount("1", "Adams", AccountCompany::NewHeader());
  const int64_t brown = c.AddAccount("1", "Brown", h, "77");
  c.AddAccount("1", "Carter", AccountCompany::NewHeader());
  const int64_t oldLink = c.Header(brown).HdrLookupRecord;

  // 2 picks Brown, the bare Enter keeps ID code 77, and Esc leaves after the new name.
  t.Keys(R"("U" "2" Enter Enter "Mary*Young" Enter Esc)");
  ASSERT_EQ(RunMenuFunction(), TestSession::Ended::kReturned);

  const data::HeaderRecord after = c.Header(brown);
  EXPECT_EQ(after.HdrAddress1, "Old Street");
  // The header has to follow its name to the new index record, or it would point at the slot that
  // was just emptied.
  EXPECT_NE(after.HdrLookupRecord, oldLink);
  EXPECT_EQ(c.Lookup(oldLink).LkpName, "");  // a free slot now
  const data::LookupRecord entry = c.Lookup(after.HdrLookupRecord);
  EXPECT_EQ(entry.LkpName, "Young, Mary");
  EXPECT_EQ(entry.LkpAccountId, "77");  // the ID code kept with C/R
  EXPECT_EQ(c.State().counts.AccountHeaderCount, 3);
  EXPECT_EQ(t.RowTrimmed(18), " 2.3 - UPDATING ACCOUNT HEADER:");
  EXPECT_EQ(t.RowTrimmed(23),
            " Functions: F1=On Line Help   F6=List Box  F10=Repeat prior step   Esc=Menu");
}

TEST_F(AccountHeaderDialog, RefusedAnswersBeepAndAskAgain) {
  data::HeaderRecord h = AccountCompany::NewHeader();
  h.HdrTelephone = "6175551234";
  h.HdrTaxpayerId = "999999999";
  const int64_t record = c.AddAccount("1", "Adams", h);
  // Steps 1-5 kept; telephone: 9 characters refused, then 8 keep the area code; next date
  // kept; amount kept; interval 9 refused, 7 taken; ...; taxpayer: 10 characters without the
  // dash refused, then 12-3456789.
  t.Keys(R"("U" "1" Enter Enter Enter Enter Enter Enter "444-98765" Enter "444-9876" Enter)"
         R"( Enter Enter "9" Enter "7" Enter Enter Enter Enter Enter Enter Enter)"
         R"( "1234567890" Enter "12-3456789" Enter Esc)");
  ASSERT_EQ(RunMenuFunction(), TestSession::Ended::kReturned);
  // One beep for each refusal: the 9-character telephone number, interval 9, and the taxpayer ID
  // without its dash.
  EXPECT_EQ(t.Beeps(), 3);
  const data::HeaderRecord after = c.Header(record);
  // The new exchange and number join the stored area code: 617 + 444 + 9876.
  EXPECT_EQ(HeaderBytes(t, record, 64, 10), "6174449876");
  EXPECT_EQ(after.HdrInterval, "7");
  EXPECT_EQ(after.HdrTaxpayerId, "123456789");
  EXPECT_EQ(ScreenText(t, 4, 71, 9), " 7   days");
}

TEST_F(AccountHeaderDialog, ClearingFieldsWithZero) {
  data::HeaderRecord h = AccountCompany::NewHeader();
  h.HdrAddress1 = "Street";
  h.HdrTelephone = "6175551234";
  h.HdrPriceLevel = "C";
  h.HdrTaxpayerId = "123456789";
  // The account already owns message record 2 as its third address line but has no remarks record,
  // so the two zeros below meet different cases.
  h.HdrAddress3Record = 2;
  {
    data::MessageRecord line;
    line.MsgText = "Old third line";
    ASSERT_TRUE(data::WriteRecord(*c.S().File(data::kMessageChannel), 2, line).ok());
    // WriteRecord is given only the file, so the count in the run state is set to match here.
    c.State().counts.MessageCount = 2;
  }
  const int64_t record = c.AddAccount("1", "Adams", h, "55");
  // ID, address 1 and 3, telephone, price level (step 13), taxpayer ID and remarks cleared.
  t.Keys(R"("U" "1" Enter "0" Enter Enter "0" Enter Enter "0" Enter "0" Enter)"
         R"( Enter Enter Enter Enter Enter Enter "0" Enter Enter Enter "0" Enter Enter Enter)"
         R"( "0" Enter Enter)");
  ASSERT_EQ(RunMenuFunction(), TestSession::Ended::kReturned);
  const data::HeaderRecord after = c.Header(record);
  // A typed "0" empties these fields, while a bare Enter would have kept them.
  EXPECT_EQ(after.HdrAddress1, "");
  EXPECT_EQ(after.HdrTelephone, "");
  EXPECT_EQ(after.HdrPriceLevel, "");
  EXPECT_EQ(after.HdrTaxpayerId, "");
  EXPECT_EQ(c.Lookup(after.HdrLookupRecord).LkpAccountId, "");
  // The third line's record is blanked and stays the account's.
  EXPECT_EQ(after.HdrAddress3Record, 2);
  EXPECT_EQ(c.Message(2), "");
  EXPECT_EQ(after.HdrRemarksRecord, 0);  // "0" for remarks that never existed takes no record
  EXPECT_EQ(c.State().counts.MessageCount, 2);
}

// The kind is one less than the menu group: group 2 gives kind 1, and the employee test's group 6
// gives kind 5. Picking the account is enough to set it, as Esc follows at once.
TEST_F(AccountHeaderDialog, AnAccountWithoutKindTakesTheKindOfTheMenu) {
  const int64_t record = c.AddAccount(" ", "Adams", AccountCompany::NewHeader());
  t.Keys(R"("U" "1" Enter Esc)");
  ASSERT_EQ(RunMenuFunction(), TestSession::Ended::kReturned);
  EXPECT_EQ(c.Lookup(c.Header(record).HdrLookupRecord).LkpKind, "1");
  EXPECT_EQ(c.Lookup(c.Header(record).HdrLookupRecord).LkpName, "Adams");
}

TEST_F(AccountHeaderDialog, NextDatePromptOffersTheStoredDate) {
  // Enter keeps the ID code, Smith is typed, and four more Enters pass steps 3 to 6, so the keys
  // run out at step 7.
  t.Keys(R"("A" Enter "Smith" Enter Enter Enter Enter Enter)");
  ASSERT_EQ(RunMenuFunction(), TestSession::Ended::kScriptEnded);
  EXPECT_EQ(Prompt().substr(0, 54), "2.3.7  Enter NEXT Billing DATE (MM-DD-YY) C/R=99-99-99");
  // C/R keeps "no next date" as it is stored.
  t.Keys(R"("A" Enter "Jones" Enter Enter Enter Enter Enter Enter Esc)");
  ASSERT_EQ(RunMenuFunction(), TestSession::Ended::kReturned);
  // (Smith's header was written when his name was placed, so Jones is account 2.)
  const data::HeaderRecord h = c.Header(2);
  EXPECT_EQ(c.Lookup(h.HdrLookupRecord).LkpName, "Jones");
  // Keeping the stored 9999 matters because the offered text shows only two digits of the year;
  // NextDateOf reads 99-99-99 as 1999.
  EXPECT_EQ(h.HdrNextYear, 9999);
  EXPECT_EQ(h.HdrNextMonth, 99);
  EXPECT_EQ(h.HdrNextDay, 99);
}

// One row for each place where F10 has to find the previous question. The number of Enters in keys
// decides at which step F10 is pressed.
struct BackCase {
  const char* name;
  const char* group;
  const char* keys;      // after "A": the keys up to the F10
  const char* expected;  // the prompt F10 comes back to
};

class AccountHeaderDialogBack : public ::testing::TestWithParam<BackCase> {};

TEST_P(AccountHeaderDialogBack, F10GoesBackToThePreviousPromptOfTheKind) {
  const BackCase& p = GetParam();
  TestSession t;
  // The item is always 3; only the group changes, and with it the account kind and the first
  // number of the expected prompt.
  AccountCompany c(t, p.group, "3");
  t.Keys(std::string(R"("A" )") + p.keys + " F10");
  // The script runs out at the prompt F10 led to.
  ASSERT_EQ(t.Run([](data::Session& s) { MaintainAccountHeaderStep(s); }),
            TestSession::Ended::kScriptEnded);
  EXPECT_EQ(t.RowTrimmed(25).substr(0, std::string(p.expected).size()), p.expected);
}

// Steps 1 and 2 (ID code kept, name typed), then C/R at each prompt up to the F10.
#define NAMED R"(Enter "Smith" Enter )"

// Ten Enters after the name answer steps 3 to 12, so a payable then stands at 14. Thirteen bring a
// receivable to 16, and twelve bring an employee there, because step 15 is not asked. The lambda
// turns name into part of the test's name, so names must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AccountHeaderDialogBack,
    ::testing::Values(
        // Payables have no price level: from 14 back to 12.
        BackCase{"PayableCreditLimit", "3",
                 NAMED "Enter Enter Enter Enter Enter Enter Enter Enter Enter Enter",
                 "3.3.12  Enter EXPENSE ACCOUNT code  F6=LB"},
        // Only receivables have unbilled time: from 16 back to 15 ...
        BackCase{"ReceivableTaxpayerId", "2",
                 NAMED "Enter Enter Enter Enter Enter Enter Enter Enter Enter Enter Enter "
                       "Enter Enter",
                 "2.3.15  Enter dollar amount for UNBILLED TIME    $"},
        // ... and employees from 16 back to 14.
        BackCase{"EmployeeTaxpayerId", "6",
                 NAMED "Enter Enter Enter Enter Enter Enter Enter Enter Enter Enter Enter Enter",
                 "6.3.14  Enter CREDIT LIMIT for this account"},
        // From the ID code back to the first question.
        BackCase{"IdCode", "2", "", "[A]dd a new account or [U]pdate existing account?  [A/U]"}),
    [](const ::testing::TestParamInfo<BackCase>& info) { return std::string(info.param.name); });

#undef NAMED

TEST(AccountHeaderDialogInterest, F10FromTheAmountSkipsTheDateThatIsNotAsked) {
  TestSession t;
  AccountCompany c(t);
  data::HeaderRecord h = AccountCompany::NewHeader();
  // With interest charged and a carried balance, the next billing date at step 7 is not asked.
  h.HdrChargeInterest = "Y";
  h.HdrCarriedBalance = 5000;
  c.AddAccount("1", "Adams", h);
  // The first Enter picks the account and the next six keep steps 1 to 6. The dialog then asks for
  // the amount at step 8, and F10 must pass over 7 to reach 6.
  t.Keys(R"("U" "1" Enter Enter Enter Enter Enter Enter Enter F10)");
  ASSERT_EQ(t.Run([](data::Session& s) { MaintainAccountHeaderStep(s); }),
            TestSession::Ended::kScriptEnded);
  EXPECT_EQ(t.RowTrimmed(25).substr(0, 29), "2.3.6  Enter TELEPHONE NUMBER");
}

TEST(AccountHeaderDialogEmployee, EmployeeLabelsExemptionsAndWage) {
  TestSession t;
  AccountCompany c(t, "6", "3");
  // 1-12 kept (the name typed), 13 exemptions 3, 14 kept, 16-17 kept, 18 wage 12.50.
  t.Keys(R"("A" Enter "Worker" Enter Enter Enter Enter Enter Enter Enter Enter Enter Enter)"
         R"( Enter "3" Enter Enter Enter Enter "12.50" Enter Enter Enter)");
  ASSERT_EQ(t.Run([](data::Session& s) { MaintainAccountHeaderStep(s); }),
            TestSession::Ended::kReturned);
  const data::HeaderRecord h = c.Header(1);
  // Employees reuse two fields of the header: the price level holds the number of exemptions and
  // the rate holds the hourly wage.
  EXPECT_EQ(h.HdrPriceLevel, "3");
  EXPECT_DOUBLE_EQ(h.HdrRatePercent, 12.5);
  EXPECT_EQ(c.Lookup(h.HdrLookupRecord).LkpKind, "5");
  EXPECT_EQ(ScreenText(t, 2, 2, 8), "Employee");
  EXPECT_EQ(ScreenText(t, 2, 49, 13), "Date next pay");
  EXPECT_EQ(ScreenText(t, 4, 49, 12), "pay interval");
  EXPECT_EQ(ScreenText(t, 8, 49, 10), "Exemptions");
  EXPECT_EQ(ScreenText(t, 8, 79, 1), "3");
  EXPECT_EQ(t.RowTrimmed(9),
            "  YTD wages paid  Credit limit     Total hours   Taxpayer ID  Interest   Hourly");
  EXPECT_EQ(ScreenText(t, 10, 72, 8), "  $12.50");
}

TEST(AccountHeaderDialogHandOver, F9OfAnotherFunctionComesBackWithTheAccount) {
  TestSession t;
  AccountCompany c(t, "1", "1");
  data::RunState& st = c.State();
  // A nonzero return code marks a call from another function, which is to resume at step 1005 with
  // the account in ReturnAccount.
  st.ReturnStepCode = 1005;
  st.StepCode = data::kAddUpdateReceivableStep;
  // No "Press C/R" after the last prompt: the calling function resumes at once.
  t.Keys(R"("A" Enter "Smith" Enter)" +
         std::string(" Enter Enter Enter Enter Enter Enter Enter Enter Enter Enter Enter Enter"
                     " Enter Enter Enter Enter Enter"));
  ASSERT_EQ(t.Run([](data::Session& s) { AddUpdateReceivableStep(s); }),
            TestSession::Ended::kReturned);
  EXPECT_EQ(st.StepCode, 1005);
  // The return code is used up, so a later visit from the menu is not taken for a call.
  EXPECT_EQ(st.ReturnStepCode, 0);
  EXPECT_EQ(st.ReturnAccount, 1);
  // The caller's menu position must survive, although the prompts and the kind are those of
  // receivables.
  EXPECT_EQ(st.MenuGroup, "1");
  EXPECT_EQ(st.MenuItem, "1");
  EXPECT_EQ(c.Lookup(c.Header(1).HdrLookupRecord).LkpKind, "1");
  EXPECT_EQ(t.Platform().keyboard.Remaining(), 0u);

  // Leaving without an account comes back with none.
  st.ReturnStepCode = 1005;
  st.StepCode = data::kAddUpdateReceivableStep;
  t.Keys("Esc");
  ASSERT_EQ(t.Run([](data::Session& s) { AddUpdateReceivableStep(s); }),
            TestSession::Ended::kReturned);
  EXPECT_EQ(st.StepCode, 1005);
  EXPECT_EQ(st.ReturnAccount, 0);
}

}  // namespace
}  // namespace kestrel::accounts
