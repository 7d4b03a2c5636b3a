/*
 * Drives the posting dialogue with scripted keys and checks the questions on the screen and the
 * bytes left in the company's files. A script that answers everything lets the posting return, and
 * the tests then read the entry, the account header, the cached totals and the ledger. A script
 * that stops early leaves the dialogue waiting, so the prompt row shows which question came next.
 * State and files live as long as the fixture, so consecutive postings in one test build on each
 * other. Tests that loop over cases needing fresh files create a session and company for each
 * case.
 */
#include "accounts/posting_dialogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/posting_draft.h"
#include "accounts/posting_fixture.h"
#include "accounts/write_entry.h"
#include "data/codec.h"
#include "data/item_record.h"
#include "data/record_codec.h"
#include "data/text.h"
#include "menu/dispatch.h"
#include "menu/main_menu.h"
#include "support/harness.h"

namespace kestrel::accounts {
namespace {

using test::PostingCompany;
using testing::TestSession;

// The helpers take the record length on every call: 58 for entries, 174 for headers, 42 for
// balances, 31 for descriptions, 50 for items and 76 for a ledger. A ledger's file carries the
// ledger's name after an exclamation mark.
constexpr char kAccount[] = "ACCOUNT.001";
constexpr char kHeaders[] = "ACCTHDR.001";
constexpr char kBalances[] = "BALSHT.001";
constexpr char kDescriptions[] = "ADEMESS.001";
constexpr char kItems[] = "PR2.001";
constexpr char kChecking[] = "!CHECK.001";
constexpr char kPayLedger[] = "!PAY.001";

// S4 numbers as the files hold them.
const std::string kS4Zero("\0\0\0\0", 4);
// The explicit length of 4 matters: without it the string would end at its first zero byte.
const std::string kS4One("\0\0\0\x81", 4);
const std::string kS4Two("\0\0\0\x82", 4);
const std::string kS4Three("\0\0\x40\x82", 4);
const std::string kS4Five("\0\0\x20\x83", 4);
const std::string kS4Hours250("\0\0\x7a\x88", 4);
const std::string kS4Check1234("\0\x40\x1a\x8b", 4);
const std::string kS4NotBilled("\xf0\x23\x74\x94", 4);
// A date is held as the number MMDDYY, so 06-10-95 loses its leading zero and becomes 61095.
const std::string kS4June10("\0\xa7\x6e\x90", 4);  // 61095

// Entry fields by offset and width.
struct EntryField {
  // Offsets count from 0 within the record, while record numbers count from 1.
  int offset;
  int width;
};
// The fields lie end to end: each offset is the previous offset plus its width, as with the amount
// at 10, 12 wide, followed by the billed field at 22. A changed width moves every field after it.
constexpr EntryField kId{0, 6}, kHeader{6, 4}, kAmount{10, 12}, kBilled{22, 4}, kDate{26, 4},
    kKind{30, 1}, kItem{31, 4}, kReference{35, 4}, kInitials{39, 3}, kHours{42, 4}, kNext{46, 4},
    kEmployee{50, 4};

// Gives each test a fresh session and company. Post may be called several times in a test; each
// call starts the dialogue again from its first question, on the files and state the call before
// left behind.
class PostingSession : public ::testing::Test {
 protected:
  // Runs the posting of menu choice group.item on the keys.
  TestSession::Ended Post(const char* group, const char* item, std::string_view keys) {
    t.State().MenuGroup = group;
    t.State().MenuItem = item;
    t.Keys(keys);
    return t.Run([](data::Session& s) { PostAccountEntry(s); });
  }
  // Record 1 of this file holds the count of records in use, so the first posted entry is n = 2.
  std::string Entry(int64_t n, EntryField f) { return c.Bytes(kAccount, 58, n, f.offset, f.width); }
  // Here n is the number AddAccount returned for the account.
  std::string HeaderField(int64_t n, int offset, int width) {
    return c.Bytes(kHeaders, 174, n, offset, width);
  }
  // Record 1 is the ledger's own head, with its balance; its entries start at record 2.
  std::string Ledger(const char* file, int64_t n, int offset, int width) {
    return c.Bytes(file, 76, n, offset, width);
  }

  // Must be declared before the company, which is built on it; members are constructed in order of
  // declaration and destroyed in reverse.
  TestSession t;
  PostingCompany c{t};
};

// ---- the request end to end ----------------------------------------------------------------

TEST_F(PostingSession, CashReceivedOnAReceivableWithItsDepositInTheLedger) {
  // The opening balance given here does not reach the cached receivables total, so that total is
  // raised separately by the same 25000 cents.
  const int64_t adams = c.AddAccount("1", "ADAMS", "12", 25000);
  c.AddAccount("1", "BAKER");
  ASSERT_TRUE(AddToCachedTotal(t.Session(), CachedTotal::kReceivables, 25000).ok());
  c.AddLedger("CHECK", "Checking account");
  c.PostLedger("CHECK", -500, "06-01-95", "", "Opening deposit");
  c.PostLedger("CHECK", 20, "06-12-95", "", "Bank charge");
  c.ReadyForMenu();

  // At the main menu: 2 2, the account by name, the date, item 1 confirmed, the customer's
  // check, 100.00, no employee, income code 101, Y; then Y to the ledger posting and C/R for
  // the profile's code (element 14, CHECK).
  t.Keys(R"("22" "ADAMS" Enter "0610" Enter "1" Enter Enter "1234" Enter "10000" Enter Enter)"
         R"("101" Enter "Y" "Y" Enter)");
  // The posting hands control back to the menu, which waits for another choice. The run therefore
  // ends because the keys are used up, and not by a return.
  menu::MenuMemory memory;
  EXPECT_EQ(t.Run([&](data::Session& s) { menu::Dispatch(s, memory, {}); }),
            TestSession::Ended::kScriptEnded);
  EXPECT_NE(t.Row(25).find("MAIN MENU"), std::string::npos) << t.Row(25);

  // The entry at records-in-use + 1, a credit of 100.00.
  EXPECT_EQ(c.Bytes(kAccount, 58, 1, 10, 12), "           2");
  // The ID code is right-aligned in its six bytes.
  EXPECT_EQ(Entry(2, kId), "    12");
  EXPECT_EQ(Entry(2, kHeader), kS4One);
  // Typed as 10000, meaning cents, but stored in dollars and negative, since a receipt lowers what
  // the customer owes.
  EXPECT_EQ(Entry(2, kAmount), "        -100");
  EXPECT_EQ(Entry(2, kBilled), kS4NotBilled);
  EXPECT_EQ(Entry(2, kDate), kS4June10);
  EXPECT_EQ(Entry(2, kKind), "2");
  EXPECT_EQ(Entry(2, kItem), kS4One);
  EXPECT_EQ(Entry(2, kReference), kS4Check1234);
  EXPECT_EQ(Entry(2, kInitials), "101");
  EXPECT_EQ(Entry(2, kHours), kS4Zero);
  EXPECT_EQ(Entry(2, kNext), kS4Zero);
  EXPECT_EQ(Entry(2, kEmployee), kS4Zero);
  // First and last entry of the header, its balance in cents, the receivables total.
  EXPECT_EQ(HeaderField(adams, 74, 4), kS4Two);
  // With one entry in the chain, record 2 is both the first and the last.
  EXPECT_EQ(HeaderField(adams, 78, 4), kS4Two);
  // 25000 - 10000 = 15000 cents. The header and the cached total have to move by the same amount.
  EXPECT_EQ(HeaderField(adams, 130, 12), "       15000");
  EXPECT_EQ(c.Bytes(kBalances, 42, 1, 30, 12), "       15000");
  // Item 1 is named for receivables whenever a receivable posting starts.
  EXPECT_EQ(c.Bytes(kItems, 50, 1, 0, 30), "Received on account           ");

  // The deposit sits between the entries of June 1 and June 12.
  EXPECT_EQ(Ledger(kChecking, 2, 10, 8), "06-01-95");
  EXPECT_EQ(Ledger(kChecking, 3, 0, 76), std::string("      -100") + "06-10-95" + "      " +
                                             data::Padded("Deposit", 30) + "   " +
                                             data::Padded("    12-1", 11) + kS4Zero + kS4One);
  // The June 12 entry was in record 3 and has been moved up one record to keep the ledger in date
  // order.
  EXPECT_EQ(Ledger(kChecking, 4, 10, 8), "06-12-95");
  // A ledger entry is in dollars with deposits negative, while the balance is in cents with
  // deposits positive: 50000 - 2000 + 10000 = 58000.
  EXPECT_EQ(Ledger(kChecking, 1, 0, 10), "     58000");
  EXPECT_EQ(Ledger(kChecking, 1, 68, 4), kS4Five);  // next free record
}

// ---- the chain and the amounts --------------------------------------------------------------

TEST_F(PostingSession, TheFirstPostingStartsTheChainAndTheSecondLinksToIt) {
  // An account's entries form a linked list through the file. The header keeps the first and last
  // record numbers, each entry keeps the number of the next, and 0 ends the chain.
  const int64_t adams = c.AddAccount("1", "ADAMS");
  c.NameItem(8, "Interest charge");
  ASSERT_EQ(Post("2", "1", R"("ADAMS" Enter Enter "8" Enter Enter "1250" Enter Enter "Y")"),
            TestSession::Ended::kReturned);
  EXPECT_EQ(HeaderField(adams, 74, 4), kS4Two);
  EXPECT_EQ(HeaderField(adams, 78, 4), kS4Two);
  // Trailing zeros are not written: 1250 cents becomes 12.5, right-aligned in 12 bytes.
  EXPECT_EQ(Entry(2, kAmount), "        12.5");
  EXPECT_EQ(Entry(2, kKind), "1");
  // Choice 2.1 asks for no income code, and the field is then filled with asterisks.
  EXPECT_EQ(Entry(2, kInitials), "***");
  EXPECT_EQ(Entry(2, kNext), kS4Zero);

  ASSERT_EQ(Post("2", "1", R"("ADAMS" Enter Enter "8" Enter Enter "300" Enter Enter "Y")"),
            TestSession::Ended::kReturned);
  EXPECT_EQ(HeaderField(adams, 74, 4), kS4Two);
  EXPECT_EQ(HeaderField(adams, 78, 4), kS4Three);
  // Appending touches three places: the new record 3, the link in the former last entry, and the
  // header's last entry. The header's first entry stays at 2.
  EXPECT_EQ(Entry(2, kNext), kS4Three);
  EXPECT_EQ(Entry(3, kAmount), "           3");
  EXPECT_EQ(Entry(3, kNext), kS4Zero);
  // 1250 + 300 = 1550 cents.
  EXPECT_EQ(HeaderField(adams, 130, 12), "        1550");
  EXPECT_EQ(c.Bytes(kAccount, 58, 1, 10, 12), "           3");
}

// An account in credit must not turn the offered amount negative. With a balance of -50.00 the
// prompt offers 50, and accepting it posts another payment of 50, which takes the balance to
// -100.00.
TEST_F(PostingSession, CarriageReturnTakesTheBalanceWithoutItsSign) {
  struct Case {
    const char* kind;
    const char* group;
    int total;
    const char* toConfirm;  // after the amount: employee (receivables), code
  };
  // The same rule is checked for receivables (2.2, cached total 1) and payables (3.2, cached total
  // 2). Payables have no employee question, hence one Enter fewer.
  for (const Case& k : {Case{"1", "2", 1, "Enter Enter"}, Case{"2", "3", 2, "Enter"}}) {
    SCOPED_TRACE(k.group);
    TestSession t2;
    PostingCompany c2(t2);
    const int64_t a = c2.AddAccount(k.kind, "ADAMS", "", -5000);
    t2.State().profile[14] = "";  // no ledger posting here
    t2.State().profile[15] = "";
    t2.State().MenuGroup = k.group;
    t2.State().MenuItem = "2";
    // Item 1, no check number: the amount prompt offers the balance without its sign.
    const std::string toAmount = R"("ADAMS" Enter Enter "1" Enter Enter Enter)";
    // These keys stop at the amount question, so this run only shows the prompt and writes no
    // entry. The second run starts over and its entry still lands in record 2.
    t2.Keys(toAmount);
    t2.Run([](data::Session& s) { PostAccountEntry(s); });
    EXPECT_EQ(t2.RowTrimmed(25),
              std::string(k.group) + ".2.13  Enter TRANSACTION AMOUNT  $ C/R = $50");
    t2.Keys(toAmount + " Enter " + k.toConfirm + R"( "Y")");
    ASSERT_EQ(t2.Run([](data::Session& s) { PostAccountEntry(s); }), TestSession::Ended::kReturned);
    EXPECT_EQ(c2.Bytes(kAccount, 58, 2, 10, 12), "         -50");
    EXPECT_EQ(c2.Header(a).HdrBalance, -10000);
    // The total started at 0 and holds just this posting, because AddAccount left the opening
    // -5000 out of it.
    EXPECT_EQ(c2.Total(k.total), -5000);
  }
}

// Digits alone are read as cents, but an amount typed with a decimal point is read as dollars. So
// 12.34 posts 1234 cents, while 12.345 cannot be expressed in cents and is asked for again.
TEST_F(PostingSession, AnAmountWithMoreThanTwoDecimalsIsRefused) {
  const int64_t adams = c.AddAccount("1", "ADAMS");
  c.NameItem(8, "Interest charge");
  // Clears beeps from earlier steps, so the count below belongs to this dialogue alone.
  t.Platform().screen.ResetBeeps();
  ASSERT_EQ(Post("2", "1",
                 R"("ADAMS" Enter Enter "8" Enter Enter "12.345" Enter "12.34" Enter Enter "Y")"),
            TestSession::Ended::kReturned);
  EXPECT_EQ(t.Beeps(), 1);
  EXPECT_EQ(Entry(2, kAmount), "       12.34");
  EXPECT_EQ(c.Header(adams).HdrBalance, 1234);
}

TEST_F(PostingSession, ItemZeroTypedAsZeroPostsAMemoCountedAsBilled) {
  const int64_t adams = c.AddAccount("1", "ADAMS", "", 700);
  t.Platform().screen.ResetBeeps();
  // "000" is 0.00 but not "0": refused for a free-text entry.
  ASSERT_EQ(Post("2", "1",
                 R"("ADAMS" Enter Enter "0" Enter "Called about the late order" Enter)"
                 R"("000" Enter "0" Enter Enter "Y")"),
            TestSession::Ended::kReturned);
  EXPECT_EQ(t.Beeps(), 1);
  EXPECT_EQ(Entry(2, kAmount), "           0");
  // An ordinary entry gets the not-billed value here; a memo of 0.00 gets zero.
  EXPECT_EQ(Entry(2, kBilled), kS4Zero);
  EXPECT_EQ(Entry(2, kItem), kS4Zero);
  // With item 0 there is no check or invoice number to keep, and the reference field holds the
  // record number of the text in the description file.
  EXPECT_EQ(Entry(2, kReference), kS4Two);
  EXPECT_EQ(c.Bytes(kDescriptions, 31, 2, 0, 31), "Called about the late order   0");
  // The head record of the description file has moved on to 2, the record the text went into.
  EXPECT_EQ(c.Bytes(kDescriptions, 31, 1, 0, 2), " 2");
  EXPECT_EQ(c.Header(adams).HdrBalance, 700);
}

TEST_F(PostingSession, ALongFreeTextRunsOverSeveralContinuedLines) {
  c.AddAccount("1", "ADAMS");
  ASSERT_EQ(Post("2", "1",
                 R"("ADAMS" Enter Enter "0" Enter "Replaced the worn gasket and tested the )"
                 R"(pump twice" Enter "4500" Enter Enter "Y")"),
            TestSession::Ended::kReturned);
  // The text breaks between words, and the last byte of each record says whether it goes on: 1
  // means the next record continues it, 0 means it ends here. The entry refers only to the first
  // record of the run.
  EXPECT_EQ(c.Bytes(kDescriptions, 31, 2, 0, 31), "Replaced the worn gasket and  1");
  EXPECT_EQ(c.Bytes(kDescriptions, 31, 3, 0, 31), "tested the pump twice         0");
  EXPECT_EQ(Entry(2, kReference), kS4Two);
  EXPECT_EQ(Entry(2, kAmount), "          45");
}

TEST_F(PostingSession, AnItemBeyondTheFileGrowsItAndAsksForItsName) {
  c.AddAccount("1", "ADAMS");
  ASSERT_EQ(t.State().counts.ItemCount, 20);
  // The keys run out at the name question. By then the file has already grown from 20 to 25
  // records, and both the highest number in record 1 and the count in the session state have
  // followed.
  Post("2", "1", R"("ADAMS" Enter Enter "25" Enter Enter)");
  EXPECT_EQ(t.RowTrimmed(25), "2.1.5  Enter DESCRIPTION for item number 25");
  EXPECT_EQ(c.Records(kItems, 50), 25);
  EXPECT_EQ(c.Bytes(kItems, 50, 1, 46, 4), std::string("\0\0\x48\x85", 4));  // highest: 25
  EXPECT_EQ(t.State().counts.ItemCount, 25);

  // The name is written at once and stays, whatever becomes of the posting.
  Post("2", "1", R"("ADAMS" Enter Enter "25" Enter Enter "Pump overhaul" Enter Esc)");
  // Item 25 exists by now but has no name, so it is asked for again. Esc afterwards abandons the
  // posting, and the entry file keeps only its head record.
  EXPECT_EQ(c.Bytes(kItems, 50, 25, 0, 30), "Pump overhaul                 ");
  EXPECT_EQ(c.Records(kAccount, 58), 1);
}

// A screen that keeps the prompt line of every frame shown, for messages that the next
// question overwrites.
class PromptLineRecorder : public platform::Screen {
 public:
  // Called for each frame shown; the row is copied because the next frame may overwrite it.
  void Present() override { shown.push_back(RowText(25)); }
  void Beep() override {}
  std::vector<std::string> shown;
};

// The harness can only show the last screen, and this message is gone by then, so the posting runs
// on a screen that remembers row 25 of each frame.
TEST_F(PostingSession, TheGrowthOfTheItemFileIsAnnounced) {
  c.AddAccount("1", "ADAMS");
  PromptLineRecorder screen;
  platform::Platform p = t.Session().platform;
  // Only the screen is replaced. The keyboard and files remain those of the harness, so the
  // scripted keys still reach the dialogue and the grown file can be read through the company.
  platform::Platform recorded{screen, p.keyboard, p.printer, p.clock, p.files, p.shell};
  data::Session s(recorded);
  s.state = t.State();
  s.state.MenuGroup = "2";
  s.state.MenuItem = "1";
  t.Keys(R"("ADAMS" Enter Enter "25" Enter)");
  // The session the harness passes in is ignored in favour of the recorded one; Run is used
  // because it handles the end of the script.
  t.Run([&](data::Session&) { PostAccountEntry(s); });
  // The row must begin with the message and must not carry an Esc hint.
  bool announced = false;
  for (const std::string& row : screen.shown)
    if (row.rfind("Allocating additional file space.  Please stand by...", 0) == 0 &&
        row.find("Esc") == std::string::npos)
      announced = true;
  EXPECT_TRUE(announced);
  EXPECT_EQ(c.Records(kItems, 50), 25);
}

TEST_F(PostingSession, TheItemQuestionsShowTheirHintsAndLeaveNoneBehind) {
  c.AddAccount("1", "ADAMS");
  // Naming item 25 makes it the highest in the file, which the hint of 2.1 at the end of this test
  // depends on.
  c.NameItem(25, "Toner");
  // 2.2: the hint of the item question, the item shown for confirmation, the arrow line.
  Post("2", "2", R"("ADAMS" Enter Enter)");
  EXPECT_EQ(t.RowTrimmed(23), "      [1-6]=Descriptions from price file; or key in DESCRIPTION");
  EXPECT_EQ(t.RowTrimmed(25), "2.2.2  Enter ITEM NUMBER/DESCRIPTION  F6=LB");
  Post("2", "2", R"("ADAMS" Enter Enter "1" Enter)");
  EXPECT_EQ(t.RowTrimmed(24), "      Item:  1-Received on account");
  EXPECT_EQ(t.RowTrimmed(25),
            "2.2.3  [\x1a/\x18] = higher items, [\x1b/\x19] = lower items, C/R = this item");
  // Left steps down from item 1 to item 0, the free-text entry, which is within reach of the
  // arrows although it has no name in the item file.
  Post("2", "2", R"("ADAMS" Enter Enter "1" Enter Left)");
  EXPECT_EQ(t.RowTrimmed(24),
            "      Item:  0-NON-STANDARD TRANSACTION DESCRIPTION - (you key in description)");
  // Once the item is taken its hints are gone while the check number is asked.
  Post("2", "2", R"("ADAMS" Enter Enter "1" Enter Enter)");
  EXPECT_EQ(t.RowTrimmed(14), "06-15-95  Received on account");
  EXPECT_EQ(t.RowTrimmed(23), "");
  EXPECT_EQ(t.RowTrimmed(24), "");
  EXPECT_EQ(t.RowTrimmed(25), "2.2.6  Enter CHECK NUMBER");
  // 2.1 counts the items of the file in its hint.
  Post("2", "1", R"("ADAMS" Enter Enter)");
  EXPECT_EQ(t.RowTrimmed(23), "      [7-25]=Descriptions from price file; or key in DESCRIPTION");
}

TEST_F(PostingSession, ItemsOfTheOtherKindOfFunctionAreRefused) {
  c.AddAccount("1", "ADAMS");
  c.NameItem(8, "Interest charge");
  t.Platform().screen.ResetBeeps();
  // 2.2 takes items 0-6 only; 2.1 items 0 and 7 up.
  Post("2", "2", R"("ADAMS" Enter Enter "8" Enter "-3" Enter)");
  // One beep for 8, which belongs to 2.1, and one for -3, which is below the range. The question
  // stays open after both.
  EXPECT_EQ(t.Beeps(), 2);
  EXPECT_EQ(t.RowTrimmed(25), "2.2.2  Enter ITEM NUMBER/DESCRIPTION  F6=LB");
  t.Platform().screen.ResetBeeps();
  Post("2", "1", R"("ADAMS" Enter Enter "3" Enter "8" Enter)");
  // Only 3 is refused; 8 goes on to the confirmation.
  EXPECT_EQ(t.Beeps(), 1);
  EXPECT_EQ(t.RowTrimmed(24), "      Item:  8-Interest charge");
  // A refused number never grows the file.
  Post("2", "2", R"("ADAMS" Enter Enter "30" Enter)");
  // Item 30 lies beyond the 20 records, but 2.2 does not take it. The range check has to come
  // before the growth, or a mistyped number would enlarge the file.
  EXPECT_EQ(c.Records(kItems, 50), 20);
}

TEST_F(PostingSession, APriceLevelOfTheItemIsTheAmountAndAMissingOneIsAskedFor) {
  const int64_t adams = c.AddAccount("1", "ADAMS");
  c.NameItem(25, "Pump overhaul", 0);
  data::ItemRecord item;
  ASSERT_TRUE(data::ReadRecord(*t.Session().File(data::kItemChannel), 25, &item).ok());
  // Sets the price of one level and leaves level A at zero, so the two halves of the test take
  // different paths through the dialogue.
  item.ItemPriceB = 12.34;
  ASSERT_TRUE(data::WriteRecord(*t.Session().File(data::kItemChannel), 25, item).ok());

  // Level B holds 12.34 (as single precision): the entry holds 12.34.
  ASSERT_EQ(Post("2", "1", R"("ADAMS" Enter Enter "25" Enter Enter "b" Enter Enter "Y")"),
            TestSession::Ended::kReturned);
  // Single precision cannot hold 12.34 exactly, so the price must be rounded to cents before it is
  // written; otherwise stray digits would show in the entry. The level letter is accepted in lower
  // case.
  EXPECT_EQ(Entry(2, kAmount), "       12.34");

  // Level A has no price: it is asked for (again while 0), stored with the item and used.
  Post("2", "1", R"("ADAMS" Enter Enter "25" Enter Enter "A" Enter)");
  EXPECT_EQ(t.RowTrimmed(25), "2.1.8  Enter PRICE for level A    $");
  // The Enter after A gives a price of 0 and the question is repeated; 1999 then means 19.99. The
  // remaining Enter skips the employee.
  ASSERT_EQ(Post("2", "1",
                 R"("ADAMS" Enter Enter "25" Enter Enter "A" Enter Enter "1999" Enter Enter "Y")"),
            TestSession::Ended::kReturned);
  EXPECT_EQ(Entry(3, kAmount), "       19.99");
  ASSERT_TRUE(data::ReadRecord(*t.Session().File(data::kItemChannel), 25, &item).ok());
  // Compared as a float because the item record keeps prices in single precision.
  EXPECT_FLOAT_EQ(static_cast<float>(item.ItemPriceA), 19.99f);
  EXPECT_EQ(c.Header(adams).HdrBalance, 1234 + 1999);
  // Another letter is refused.
  t.Platform().screen.ResetBeeps();
  Post("2", "1", R"("ADAMS" Enter Enter "25" Enter Enter "E" Enter)");
  EXPECT_EQ(t.Beeps(), 1);
}

TEST_F(PostingSession, AListBoxChoiceIsTakenWithoutTheConfirmation) {
  c.AddAccount("1", "ADAMS");
  // The list box opens with F6, and Down moves from item 1 to item 2. Enter there leads straight
  // to the check number, without the arrow-key confirmation that a typed number gets.
  Post("2", "2", R"("ADAMS" Enter Enter F6 Down Enter)");
  EXPECT_EQ(t.RowTrimmed(14).substr(0, 30), "06-15-95  Disbursement");
  EXPECT_EQ(t.RowTrimmed(25), "2.2.6  Enter CHECK NUMBER");
}

// ---- time billing ----------------------------------------------------------------------------

TEST(PostingArrowSetting, RefinesTheStepAfterADecrease) {
  // The setting starts at 0 with a step of 100. The first Left after an increase only arms the
  // decrease and changes nothing; a further Left subtracts the step. A Right that follows a Left
  // first makes the step ten times finer, then adds it.
  ArrowSetting hours;
  hours.Right();
  hours.Right();
  hours.Right();
  EXPECT_EQ(hours.value, 300);
  hours.Left();  // arms
  EXPECT_EQ(hours.value, 300);
  hours.Left();
  // The second Left subtracts: 300 - 100 = 200.
  EXPECT_EQ(hours.value, 200);
  hours.Right();
  // The step drops from 100 to 10 before it is added: 200 + 10 = 210.
  EXPECT_EQ(hours.value, 210);
  EXPECT_EQ(hours.step, 10);
  // Down to a step of 1, then back to 100.
  hours.Left();
  hours.Right();
  // One Left arms and leaves 210 alone; the Right then refines the step to 1 and adds it.
  EXPECT_EQ(hours.value, 211);
  EXPECT_EQ(hours.step, 1);
  hours.Left();
  hours.Right();
  EXPECT_EQ(hours.step, 100);
  // A step of 1 cannot get finer, so it starts again at 100: 211 + 100 = 311.
  EXPECT_EQ(hours.value, 311);
}

TEST_F(PostingSession, TimeBillingTypedOrSetWithTheArrowsGivesTheSamePrice) {
  struct Case {
    const char* name;
    const char* keys;  // from the amount prompt to the rate's end
  };
  // An empty Enter at the time or rate question switches to setting it with the arrows. Both
  // scripts reach 2.5 hours at 40 dollars, a price of 100.00. Unlike an amount, a rate typed as 40
  // means dollars and not cents.
  const Case cases[] = {
      {"typed", R"("T" Enter "2.5" Enter "40" Enter)"},
      // Time: 1, 2 hours; arm; the step becomes 0.1 hours: 2.1 ... 2.5.
      // Rate: 100; arm; 0; the step becomes 10: 10 ... 40.
      {"arrows", R"("T" Enter Enter Right Right Left Right Right Right Right Right Enter )"
                 R"(Enter Right Left Left Right Right Right Right Enter)"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TestSession t2;
    PostingCompany c2(t2);
    const int64_t adams = c2.AddAccount("1", "ADAMS");
    c2.NameItem(7, "Time billing");
    t2.State().MenuGroup = "2";
    t2.State().MenuItem = "1";
    t2.Keys(std::string(R"("ADAMS" Enter Enter "7" Enter Enter )") + k.keys + R"( Enter "Y")");
    ASSERT_EQ(t2.Run([](data::Session& s) { PostAccountEntry(s); }), TestSession::Ended::kReturned);
    EXPECT_EQ(c2.Bytes(kAccount, 58, 2, 10, 12), "         100");
    // Hours are stored in hundredths, so 2.5 hours is 250.
    EXPECT_EQ(c2.Bytes(kAccount, 58, 2, 42, 4), kS4Hours250);
    EXPECT_EQ(c2.Header(adams).HdrBalance, 10000);
  }
}

TEST_F(PostingSession, TheArrowKeysShowTheTimeAsItIsSet) {
  c.AddAccount("1", "ADAMS");
  c.NameItem(7, "Time billing");
  Post("2", "1", R"("ADAMS" Enter Enter "7" Enter Enter "T" Enter Enter Right Right Right)");
  EXPECT_EQ(t.Row(24).substr(5, 13), "   3.00 Hours");
  EXPECT_EQ(t.RowTrimmed(25),
            "2.1.10  Set TIME:  [\x1b] to decrease; [\x1a] to increase; C/R = when set");
  Post("2", "1",
       R"("ADAMS" Enter Enter "7" Enter Enter "T" Enter Enter Right Right Right Left Left)");
  // Of the two Left keys only the second counts: 3.00 stays while the decrease is armed, then
  // becomes 2.00.
  EXPECT_EQ(t.Row(24).substr(5, 13), "   2.00 Hours");
  Post("2", "1",
       R"("ADAMS" Enter Enter "7" Enter Enter "T" Enter Enter Right Right Right Left Left Right)");
  // The Right after the decrease adds a tenth of an hour instead of a whole one.
  EXPECT_EQ(t.Row(24).substr(5, 13), "   2.10 Hours");
}

TEST_F(PostingSession, TheTimeBillingRowKeepsRateDiscountAndPriceApart) {
  // Row 24 of time billing while the rate is asked: the time, the account's discount or
  // markup, the price label; each readable, none running into the next.
  struct Case {
    int percent;
    const char* row;
  };
  const Case cases[] = {
      {0, "Time:   2.50 HOURS x Hourly Rate:                        = Price:"},
      {-10, "Time:   2.50 HOURS x Hourly Rate:            -  10.0% DISCNT Price:"},
      {15, "Time:   2.50 HOURS x Hourly Rate:            +  15.0%MARKUP  Price:"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.percent);
    TestSession t2;
    PostingCompany c2(t2);
    test::AccountSetup setup;
    setup.name = "ADAMS";
    setup.ratePercent = k.percent;
    c2.AddAccount(setup);
    c2.NameItem(7, "Time billing");
    t2.State().MenuGroup = "2";
    t2.State().MenuItem = "1";
    // No Enter follows the 40, so the run ends while the rate is still being asked, and row 24 has
    // neither a rate nor a price filled in.
    t2.Keys(R"("ADAMS" Enter Enter "7" Enter Enter "T" Enter "2.5" Enter "40")");
    t2.Run([](data::Session& s) { PostAccountEntry(s); });
    EXPECT_EQ(t2.RowTrimmed(24), k.row);
  }
}

// ---- discount, credit limit, confirmation --------------------------------------------------

TEST_F(PostingSession, TheDiscountIsAppliedOnRequest) {
  test::AccountSetup setup;
  setup.name = "ADAMS";
  setup.ratePercent = -10;
  const int64_t adams = c.AddAccount(setup);
  c.NameItem(8, "Interest charge");
  Post("2", "1", R"("ADAMS" Enter Enter "8" Enter Enter "20000" Enter)");
  EXPECT_EQ(t.RowTrimmed(25), "2.1.14  Apply DISCOUNT/MARKUP?  [Y/N]");
  // The Y takes effect without Enter; the Enter after it skips the employee. A rate of -10 percent
  // turns 200.00 into 180.00.
  Post("2", "1", R"("ADAMS" Enter Enter "8" Enter Enter "20000" Enter "Y" Enter "Y")");
  EXPECT_EQ(Entry(2, kAmount), "         180");
  EXPECT_EQ(c.Header(adams).HdrBalance, 18000);
}

TEST_F(PostingSession, ExceedingTheCreditLimitOnlyWarns) {
  test::AccountSetup setup;
  setup.name = "ADAMS";
  setup.balanceCents = 40000;
  setup.creditLimitCents = 50000;
  const int64_t adams = c.AddAccount(setup);
  c.NameItem(8, "Interest charge");
  t.Platform().screen.ResetBeeps();
  // 400.00 + 100.01 = 500.01, one cent over the limit of 500.00.
  Post("2", "1", R"("ADAMS" Enter Enter "8" Enter Enter "10001" Enter)");
  EXPECT_EQ(t.RowTrimmed(25), "WARNING-CREDIT LIMIT EXCEEDED.  Press C/R to continue...");
  EXPECT_EQ(t.Beeps(), 1);
  // The three Enters after the amount digits end the amount, dismiss the warning and skip the
  // employee. The posting then goes through in full.
  Post("2", "1", R"("ADAMS" Enter Enter "8" Enter Enter "10001" Enter Enter Enter "Y")");
  EXPECT_EQ(c.Header(adams).HdrBalance, 50001);
}

TEST_F(PostingSession, NoOrEscapeBeforeTheConfirmationWritesNothing) {
  c.AddAccount("1", "ADAMS", "", 1000);
  c.NameItem(8, "Interest charge");
  // The copies are taken after the setup, which writes to the files itself. Comparing whole files
  // also catches a changed count or chain link that checking single fields would miss.
  const std::vector<uint8_t> account = t.FileBytes(kAccount);
  const std::vector<uint8_t> headers = t.FileBytes(kHeaders);
  const std::vector<uint8_t> balances = t.FileBytes(kBalances);
  // The three scripts leave at different points: N at the confirmation, Esc at the employee
  // question, and Esc while the item is being confirmed.
  for (const char* keys : {R"("ADAMS" Enter Enter "8" Enter Enter "500" Enter Enter "N")",
                           R"("ADAMS" Enter Enter "8" Enter Enter "500" Enter Esc)",
                           R"("ADAMS" Enter Enter "8" Enter Esc)"}) {
    SCOPED_TRACE(keys);
    ASSERT_EQ(Post("2", "1", keys), TestSession::Ended::kReturned);
    EXPECT_EQ(t.FileBytes(kAccount), account);
    EXPECT_EQ(t.FileBytes(kHeaders), headers);
    EXPECT_EQ(t.FileBytes(kBalances), balances);
  }
}

// ---- payables, employees, the checks of the ledger posting ---------------------------------

TEST_F(PostingSession, CashPaidOnAPayableIsACheckInTheLedgerAndNumbersTheEntry) {
  const int64_t vendor = c.AddAccount("2", "SUPPLY HOUSE", "40", 30000);
  ASSERT_TRUE(AddToCachedTotal(t.Session(), CachedTotal::kPayables, 30000).ok());
  c.AddLedger("PAY", "Operating account");
  // Item 1, no check number typed, 120.00, expense code 20, Y; Y, C/R (PAY); checking
  // account Y; check number 1 Y.
  ASSERT_EQ(Post("3", "2",
                 R"("SUPPLY" Enter "0601" Enter "1" Enter Enter Enter "12000" Enter "20" Enter)"
                 R"("Y" "Y" Enter "Y" "Y")"),
            TestSession::Ended::kReturned);
  // A payment on a payable has kind 7, where a receipt on a receivable has kind 2.
  EXPECT_EQ(Entry(2, kKind), "7");
  EXPECT_EQ(Entry(2, kAmount), "        -120");
  EXPECT_EQ(Entry(2, kInitials), " 20");
  // The number was left empty in the dialogue. It becomes known only when the ledger assigns check
  // 1, and the account entry has to receive it too.
  EXPECT_EQ(Entry(2, kReference), kS4One);  // the check's number
  EXPECT_EQ(c.Header(vendor).HdrBalance, 18000);
  EXPECT_EQ(c.Total(2), 18000);
  EXPECT_EQ(c.Bytes(kItems, 50, 1, 0, 30), "Paid on account               ");
  // The fields run together without separators: amount in 10 bytes, date in 8, check number in 6,
  // name in 30, expense code in 3.
  EXPECT_EQ(Ledger(kPayLedger, 2, 0, 57),
            "       12006-01-95     1SUPPLY HOUSE                   20");
  EXPECT_EQ(Ledger(kPayLedger, 2, 57, 11), "    40-1   ");
  // A check is positive in the ledger and lowers its balance: 0 - 12000 = -12000 cents.
  EXPECT_EQ(Ledger(kPayLedger, 1, 0, 10), "    -12000");
  EXPECT_EQ(Ledger(kPayLedger, 1, 18, 6), "     1");  // the last check number
}

TEST_F(PostingSession, EmployeePostingsMoveNoCachedTotal) {
  const int64_t employee = c.AddAccount("5", "EVANS");
  ASSERT_TRUE(AddToCachedTotal(t.Session(), CachedTotal::kReceivables, 111).ok());
  ASSERT_TRUE(AddToCachedTotal(t.Session(), CachedTotal::kPayables, 222).ok());
  c.AddLedger("PAY", "Operating account");
  // Both totals were given non-zero values first, so a posting that cleared or moved either would
  // show in the comparison.
  const std::vector<uint8_t> balances = t.FileBytes(kBalances);
  // With no ledger code in this profile element the dialogue asks no ledger question and ends at
  // the Y.
  t.State().profile[15] = "";
  ASSERT_EQ(Post("6", "2", R"("EVANS" Enter Enter "1" Enter Enter Enter "50000" Enter Enter "Y")"),
            TestSession::Ended::kReturned);
  EXPECT_EQ(Entry(2, kKind), "2");
  EXPECT_EQ(Entry(2, kAmount), "        -500");
  EXPECT_EQ(c.Header(employee).HdrBalance, -50000);
  EXPECT_EQ(t.FileBytes(kBalances), balances);
}

TEST_F(PostingSession, ADisbursementToAnEmployeeIsACheckPaidOutOfTheLedger) {
  const int64_t employee = c.AddAccount("5", "EVANS", "7");
  c.AddLedger("PAY", "Operating account");
  c.PostLedger("PAY", -1000, "06-01-95", "", "Opening deposit");
  // 6.2, item 2, check number 0, 100.00 (a charge on the employee), expense code 30, Y; Y,
  // C/R (PAY); checking account Y; check number 1 Y.
  ASSERT_EQ(Post("6", "2",
                 R"("EVANS" Enter "0610" Enter "2" Enter Enter Enter "10000" Enter "30" Enter)"
                 R"("Y" "Y" Enter "Y" "Y")"),
            TestSession::Ended::kReturned);
  // Item 2 charges the employee, so the entry is positive, whereas item 1 under the same choice
  // 6.2 is negative. The ledger shows a positive check here and for the negative payable entry
  // alike, so its sign cannot be copied from the account entry.
  EXPECT_EQ(Entry(2, kAmount), "         100");
  EXPECT_EQ(Entry(2, kReference), kS4One);  // the check's number
  EXPECT_EQ(c.Header(employee).HdrBalance, 10000);
  // The check takes 100.00 out of the account: positive in the ledger, the balance lowered.
  EXPECT_EQ(Ledger(kPayLedger, 3, 0, 24), "       10006-10-95     1");
  EXPECT_EQ(Ledger(kPayLedger, 3, 24, 33), data::Padded("EVANS", 30) + " 30");
  // The opening deposit gave 100000 cents; less the check of 10000 that leaves 90000.
  EXPECT_EQ(Ledger(kPayLedger, 1, 0, 10), "     90000");
}

TEST_F(PostingSession, AnEmployeesHourlyWageIsNoMarkup) {
  test::AccountSetup setup;
  setup.kind = "5";
  setup.name = "EVANS";
  setup.ratePercent = 15;  // the hourly wage
  const int64_t employee = c.AddAccount(setup);
  c.NameItem(8, "Advance");
  // No discount/markup question: the confirmation follows the amount at once.
  ASSERT_EQ(Post("6", "1", R"("EVANS" Enter Enter "8" Enter Enter "20000" Enter "Y")"),
            TestSession::Ended::kReturned);
  // Treated as a markup, the 15 would have made this 230.
  EXPECT_EQ(Entry(2, kAmount), "         200");
  EXPECT_EQ(c.Header(employee).HdrBalance, 20000);
}

TEST_F(PostingSession, F10GoesBackToTheStepBefore) {
  c.AddAccount("1", "ADAMS");
  c.AddAccount("2", "SUPPLY HOUSE");
  c.NameItem(7, "Time billing");
  c.NameItem(8, "Interest charge");
  struct Case {
    const char* group;
    const char* item;
    const char* keys;
    const char* prompt;  // the question asked afterwards
  };
  // F10 does not always return to the question just before. From the amount it skips the item
  // confirmation and returns to the item number, and from the income code it skips the employee
  // and returns to the amount. In 3.1 nothing is asked between amount and confirmation, and F10
  // there repeats the confirmation.
  const Case cases[] = {
      {"2", "1", R"("ADAMS" Enter F10)", "2.1.0  Enter ACCOUNT NAME/NUMBER"},
      {"2", "1", R"("ADAMS" Enter Enter F10)", "2.1.1  Enter TRANSACTION DATE"},
      {"2", "1", R"("ADAMS" Enter Enter "8" Enter F10)", "2.1.2  Enter ITEM NUMBER"},
      {"2", "2", R"("ADAMS" Enter Enter "1" Enter Enter F10)", "2.2.2  Enter ITEM NUMBER"},
      {"2", "2", R"("ADAMS" Enter Enter "5" Enter Enter Enter F10)", "2.2.6  Enter CHECK NUMBER"},
      {"2", "1", R"("ADAMS" Enter Enter "8" Enter Enter F10)", "2.1.2  Enter ITEM NUMBER"},
      {"2", "1", R"("ADAMS" Enter Enter "7" Enter Enter "T" Enter F10)", "2.1.7  Enter [T]"},
      {"2", "1", R"("ADAMS" Enter Enter "7" Enter Enter "T" Enter "2" Enter F10)",
       "2.1.9  Enter TIME in hours"},
      {"2", "1", R"("ADAMS" Enter Enter "8" Enter Enter "500" Enter F10)",
       "2.1.7  Enter [T]"},  // the employee goes back to the amount
      {"2", "1", R"("ADAMS" Enter Enter "8" Enter Enter "500" Enter Enter F10)",
       "2.1.15  Enter EMPLOYEE NAME/NUMBER"},
      {"2", "2", R"("ADAMS" Enter Enter "5" Enter Enter Enter "500" Enter Enter F10)",
       "2.2.13  Enter TRANSACTION AMOUNT"},
      {"3", "1", R"("SUPPLY" Enter Enter "8" Enter Enter "500" Enter F10)",
       "Are all entries CORRECT?  [Y/N]"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.keys);
    Post(k.group, k.item, k.keys);
    // Only the start of the row is compared, since a prompt may go on with a default or a hint.
    EXPECT_EQ(t.RowTrimmed(25).substr(0, std::string(k.prompt).size()), k.prompt);
  }
  // None of the scripts got as far as a Y, so the entry file still has only its head record.
  EXPECT_EQ(c.Records(kAccount, 58), 1);
}

// ---- F9 -------------------------------------------------------------------------------------

TEST_F(PostingSession, F9AddsAnAccountAndThePostingGoesOnWithIt) {
  c.AddAccount("1", "ADAMS");
  c.ReadyForMenu();
  // 2.1, F9, add CARTER (no ID code), Esc saves it; the posting resumes at the date.
  t.Keys(R"("21" F9 "A" Enter "CARTER" Enter Esc)");
  // Run through the menu and not through Post, because adding the account leaves the posting for
  // another function and has to come back to it.
  menu::MenuMemory memory;
  t.Run([&](data::Session& s) { menu::Dispatch(s, memory, {}); });
  EXPECT_EQ(t.RowTrimmed(22), "2.1 - Posting Receivables journal entry:");
  EXPECT_EQ(t.RowTrimmed(4).substr(0, 7), " CARTER");
  EXPECT_EQ(t.RowTrimmed(25).substr(0, 30), "2.1.1  Enter TRANSACTION DATE ");
  // The menu choice must read 2.1 again after the detour, since the posting takes its function and
  // its prompt numbers from it.
  EXPECT_EQ(t.State().MenuGroup, "2");
  EXPECT_EQ(t.State().MenuItem, "1");
}

TEST_F(PostingSession, AnAccountOfAnotherKindIsNotOnThisDisk) {
  c.AddAccount("2", "SUPPLY HOUSE");
  c.AddAccount("1", "ADAMS");
  t.Platform().screen.ResetBeeps();
  // By number: record 1 is a payable; the receivable prompt beeps and asks again.
  Post("2", "1", R"("1" Enter)");
  EXPECT_EQ(t.Beeps(), 1);
  EXPECT_EQ(t.RowTrimmed(25).substr(0, 30), "2.1.0  Enter ACCOUNT NAME/NUMB");
}

TEST_F(PostingSession, AnInvoiceNumberWithLettersIsRefusedAndAskedAgain) {
  c.AddAccount("2", "SUPPLY HOUSE");
  c.NameItem(10, "Invoice");
  t.Platform().screen.ResetBeeps();
  ASSERT_EQ(Post("3", "1",
                 R"("SUPPLY" Enter Enter "10" Enter Enter "INV-7781" Enter "7781" Enter )"
                 R"("500" Enter "Y")"),
            TestSession::Ended::kReturned);
  EXPECT_EQ(t.Beeps(), 1);
  const std::string reference = Entry(2, kReference);
  // The reference is a four-byte number and has no room for letters, so INV-7781 cannot be kept
  // and only 7781 is stored.
  EXPECT_EQ(data::DecodeS4(std::span<const uint8_t>(
                reinterpret_cast<const uint8_t*>(reference.data()), reference.size())),
            7781);
}

TEST_F(PostingSession, ADueDateLaterThanTodayIsNotOfferedWhereItWouldBeRefused) {
  // 3.1 takes a due date after today and remembers it; 3.2 takes no date after today, so it
  // offers today instead, and C/R takes it.
  c.AddAccount("2", "SUPPLY HOUSE");
  c.NameItem(8, "Interest charge");
  // Today is 06-15-95 in this session. As plain MMDDYY numbers the later date would look smaller,
  // 11996 against 61595, so the year has to count first when the two are compared.
  ASSERT_EQ(Post("3", "1", R"("SUPPLY" Enter "01-19-96" Enter "8" Enter Enter "500" Enter "Y")"),
            TestSession::Ended::kReturned);
  ASSERT_EQ(t.State().LastPostingDate, "01-19-96");
  t.Platform().screen.ResetBeeps();
  Post("3", "2", R"("SUPPLY" Enter)");
  EXPECT_EQ(t.RowTrimmed(25), "3.2.1  Enter PAYMENT DUE DATE (MM-DD-YY) C/R=06-15-95");
  Post("3", "2", R"("SUPPLY" Enter Enter)");
  // No beep means that the date offered was also accepted.
  EXPECT_EQ(t.Beeps(), 0);
  EXPECT_EQ(t.RowTrimmed(25).substr(0, 24), "3.2.2  Enter ITEM NUMBER");
  // Taking the default replaces the remembered date, so the later due date is no longer offered
  // after this.
  EXPECT_EQ(t.State().LastPostingDate, "06-15-95");
}

}  // namespace
}  // namespace kestrel::accounts
