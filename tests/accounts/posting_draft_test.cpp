/*
 * Checks the step from a posting's draft to the records it produces, using plain values and no
 * company files. PostingFunctionOf turns a group and item pair into a posting function, and
 * BuildEntry joins that function with a draft to give an account entry, its free text and the
 * cached total it touches. AutopostedLedgerEntry then carries an account entry over into a ledger
 * entry. The two large tests are tables in which the input amount and the expected signed amount
 * stand apart; the rest pin down item ranges and amount limits.
 */
#include "accounts/posting_draft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "accounts/posting_autopost.h"

namespace kestrel::accounts {
namespace {

// The numbers differ from one another, so a value copied into the wrong entry field shows up in
// the table test. The free-text lines stay unset, and a test that needs them adds them itself.
PostingDraft Draft(int64_t item, double amount) {
  PostingDraft d;
  d.headerRecord = 47;
  d.accountId = "12";
  d.date = "06-10-95";
  d.item = item;
  d.amount = amount;
  d.number = 1234;
  d.code = "101";
  d.hours = 250;
  d.employee = 9;
  return d;
}

// Every row passes a draft amount of 100, so the sign in the stored column comes from BuildEntry
// alone. Item 2 shows that the function matters too: it stores 100 under 2.2 and 6.2 but -100
// under 3.2.
TEST(PostingBuildEntry, SignNumberCodeAndTotalFollowTheFunctionAndItem) {
  struct Case {
    const char* group;
    const char* item;
    int64_t itemNumber;
    double stored;
    const char* kind;
    // The draft always carries 1234; a row expecting 0 checks that the number is dropped, as for
    // items 8 and 25, while item 10 keeps it.
    int64_t reference;
    // Either the draft's code "101" or "***", which replaces it.
    const char* initials;
    CachedTotal total;
  };
  const Case cases[] = {
      {"2", "2", 1, -100, "2", 1234, "101", CachedTotal::kReceivables},  // received on account
      {"2", "2", 2, 100, "2", 1234, "101", CachedTotal::kReceivables},   // a refund: a charge
      {"2", "2", 4, 100, "2", 1234, "***", CachedTotal::kReceivables},   // returned check
      {"2", "2", 6, -100, "2", 1234, "***", CachedTotal::kReceivables},  // redeposited
      {"2", "1", 8, 100, "1", 0, "***", CachedTotal::kReceivables},      // interest
      {"2", "1", 10, 100, "1", 1234, "***", CachedTotal::kReceivables},  // invoice number
      {"3", "1", 25, 100, "6", 0, "***", CachedTotal::kPayables},
      {"3", "2", 1, -100, "7", 1234, "101", CachedTotal::kPayables},
      {"3", "2", 2, -100, "7", 1234, "101", CachedTotal::kPayables},  // paid out
      {"6", "2", 1, -100, "2", 1234, "101", CachedTotal::kNone},
      {"6", "2", 2, 100, "2", 1234, "101", CachedTotal::kNone},
      {"6", "1", 8, 100, "1", 0, "***", CachedTotal::kNone},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.group) + "." + k.item + " item " + std::to_string(k.itemNumber));
    std::optional<PostingFunction> f = PostingFunctionOf(k.group, k.item);
    // ASSERT leaves the test here when the pair is unknown, because *f below needs a value.
    ASSERT_TRUE(f);
    NewEntry e = BuildEntry(*f, Draft(k.itemNumber, 100));
    EXPECT_EQ(e.entry.EntAmount, k.stored);
    EXPECT_EQ(e.entry.EntKind, k.kind);
    EXPECT_EQ(e.entry.EntReference, k.reference);
    EXPECT_EQ(e.entry.EntEmployeeInitials, k.initials);
    EXPECT_EQ(e.total, k.total);
    EXPECT_EQ(e.entry.EntBilledDate, kNotBilled);
    // The digits of "06-10-95" run together as one number, and the leading zero falls away: 061095
    // becomes 61095.
    EXPECT_EQ(e.entry.EntDate, 61095);
    EXPECT_EQ(e.entry.EntAccountId, "12");
    EXPECT_EQ(e.entry.EntHeaderRecord, 47);
    EXPECT_EQ(e.entry.EntHours.value, 250);
    EXPECT_EQ(e.entry.EntEmployeeRecord, 9);
    EXPECT_EQ(e.entry.EntInvoiceRecord.value, 0);
  }
}

TEST(PostingBuildEntry, AZeroAmountCountsAsBilledAndFreeTextGoesAlong) {
  PostingDraft d = Draft(0, 0);
  d.lines = {"first", "second"};
  NewEntry e = BuildEntry(*PostingFunctionOf("2", "1"), d);
  EXPECT_EQ(e.entry.EntBilledDate, 0);
  EXPECT_EQ(e.entry.EntAmount, 0);
  // EXPECT_EQ treats -0.0 and 0 as equal, so only the sign bit can tell whether a zero was
  // negated.
  EXPECT_FALSE(std::signbit(e.entry.EntAmount));
  EXPECT_EQ(e.description, d.lines);
  // A credit of 0 is no "-0" either.
  NewEntry credit = BuildEntry(*PostingFunctionOf("2", "2"), Draft(1, 0));
  EXPECT_FALSE(std::signbit(credit.entry.EntAmount));
  EXPECT_EQ(credit.entry.EntBilledDate, 0);
}

TEST(PostingBuildEntry, OnlyThePostingFunctionsAreKnown) {
  EXPECT_FALSE(PostingFunctionOf("2", "3"));
  EXPECT_FALSE(PostingFunctionOf("1", "1"));
  EXPECT_FALSE(PostingFunctionOf("6", "7"));
  // EXPECT_STREQ compares characters, not pointers, and the spaces around "pay" count.
  EXPECT_STREQ(PostingFunctionOf("6", "1")->journalWord, " pay ");
  EXPECT_STREQ(PostingFunctionOf("3", "2")->journalWord, "Cash paid");
}

// The values sit on the borders: charges take 0 and items from 7 up, credits take 0 to 6, and both
// refuse -1.
TEST(PostingItems, EachFunctionTakesItsOwnItems) {
  const PostingFunction charges = *PostingFunctionOf("2", "1");
  const PostingFunction credits = *PostingFunctionOf("3", "2");
  for (int64_t item : {0, 7, 8, 19, 20, 500}) EXPECT_TRUE(ItemAllowed(charges, item)) << item;
  for (int64_t item : {-1, 1, 6}) EXPECT_FALSE(ItemAllowed(charges, item)) << item;
  for (int64_t item : {0, 1, 6}) EXPECT_TRUE(ItemAllowed(credits, item)) << item;
  for (int64_t item : {-1, 7, 20}) EXPECT_FALSE(ItemAllowed(credits, item)) << item;
}

TEST(PostingAmounts, MoreThanTwoDecimalsAndAmountsTheFilesCannotHold) {
  EXPECT_TRUE(HasMoreThanTwoDecimals("12.345"));
  EXPECT_FALSE(HasMoreThanTwoDecimals("12.34"));
  EXPECT_FALSE(HasMoreThanTwoDecimals("12"));
  EXPECT_FALSE(HasMoreThanTwoDecimals(".5"));
  EXPECT_TRUE(AmountFits(99999999.99, 0));
  EXPECT_FALSE(AmountFits(1e12, 0));
  // The balance it would leave must fit the header's 12 characters of cents.
  EXPECT_FALSE(AmountFits(5000000000, 5000000000));
}

// Receivable amounts keep their sign, payable ones are turned positive, and for employees item 1
// flips while item 2 is already positive. A positive ledger amount does not by itself mean a
// check: receivable item 4 gives 30 with no check.
TEST(PostingAutopost, TheLedgerEntryOfEachCashItem) {
  struct Case {
    AccountKind kind;
    int64_t item;
    double entryAmount;  // as the account entry holds it
    double ledgerAmount;
    bool check;
    const char* payee;
    const char* code;
    const char* memo;
  };
  const Case cases[] = {
      {AccountKind::kReceivable, 1, -100, -100, false, "Deposit", "", ""},
      {AccountKind::kReceivable, 2, 50, 50, true, "John Smith", "101", ""},
      {AccountKind::kReceivable, 4, 30, 30, false, "Offset deposit", "", "Check returned"},
      {AccountKind::kReceivable, 6, -30, -30, false, "Deposit", "", "Check returned"},
      {AccountKind::kPayable, 1, -120, 120, true, "John Smith", "101", ""},
      {AccountKind::kPayable, 2, -80, 80, true, "John Smith", "101", ""},
      {AccountKind::kEmployee, 1, -500, 500, true, "John Smith", "101", ""},
      // An employee's disbursement is a charge (positive entry) and still a check paid out.
      {AccountKind::kEmployee, 2, 75, 75, true, "John Smith", "101", ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.item);
    AutopostSource source;
    source.kind = k.kind;
    source.entry.EntItemNumber = k.item;
    source.entry.EntAmount = k.entryAmount;
    source.entry.EntHeaderRecord = 47;
    source.date = "06-10-95";
    source.code = "101";
    source.payeeName = "John Smith";
    source.accountNumber = "    12-47";
    // Set for every row, yet expected as the memo only for receivable items 4 and 6.
    source.itemName = "Check returned";
    // "17" is offered as the check number each time, but the entry takes it, like the code "101",
    // only when it is a check.
    ledger::LedgerEntry e = AutopostedLedgerEntry(source, "17");
    EXPECT_EQ(e.amount, k.ledgerAmount);
    EXPECT_EQ(e.isCheck, k.check);
    EXPECT_EQ(e.checkNumber, k.check ? "17" : "");
    EXPECT_EQ(e.payee, k.payee);
    EXPECT_EQ(e.code, k.code);
    EXPECT_EQ(e.memo, k.memo);
    EXPECT_EQ(e.reference, "    12-47");
    EXPECT_EQ(e.headerRecord, 47);
    EXPECT_EQ(e.date, "06-10-95");
  }
}

// Receivables post items 1 to 6, with 0 and 7 just outside; for payables the border lies between 2
// and 3. Elements 14 and 15 are the ones that PostingCompany::SetUpProfile fills with CHECK and
// PAY.
TEST(PostingAutopost, OnlyCashItemsWithALedgerCodeArePosted) {
  EXPECT_EQ(AutopostElement(AccountKind::kReceivable), 14);
  EXPECT_EQ(AutopostElement(AccountKind::kPayable), 15);
  EXPECT_EQ(AutopostElement(AccountKind::kEmployee), 15);
  for (int64_t item = 1; item <= 6; ++item)
    EXPECT_TRUE(AutopostsItem(AccountKind::kReceivable, item));
  EXPECT_FALSE(AutopostsItem(AccountKind::kReceivable, 0));
  EXPECT_FALSE(AutopostsItem(AccountKind::kReceivable, 7));
  EXPECT_TRUE(AutopostsItem(AccountKind::kPayable, 2));
  EXPECT_FALSE(AutopostsItem(AccountKind::kPayable, 3));
}

}  // namespace
}  // namespace kestrel::accounts
