/*
 * Checks the pop-up list that F6 opens for a question: which list a prompt gets, which accounts it
 * shows, and how paging, typing, Enter and the closing keys behave. The first two tests call the
 * choosing functions directly. The ListBoxTest cases write records through LookupFixture, run a
 * string of scripted keys through AskAccount or AskLine, then read the screen rows or the returned
 * choice. A script that runs out while the window is open leaves it drawn, so its contents can be
 * read. Menu group, menu item and record counts sit in the shared run state and carry over between
 * questions within a test.
 */
#include "ui/list_box.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "lookup_fixture.h"
#include "ui/account_prompt.h"
#include "ui/colours.h"

namespace kestrel::ui {
namespace {

using testing::TestSession;

// The question AskAccountKeys asks unless a test passes another. Its length, 50 characters, also
// enters into the row 25 check further down.
constexpr char kAccountPrompt[] = "0  Enter ACCOUNT NAME/NUMBER  F6=LB  F9=Add/Update";

TEST(ListBoxChoice, ThePromptTextNamesTheList) {
  struct Case {
    const char* prompt;
    ListKind kind;
  };
  // The key words overlap, so these rows pin down which one wins: ACCOUNT gives accounts, but
  // INCOME ACCOUNT and EXPENSE ACCOUNT give ledger codes and LEDGER ACCOUNT gives ledger accounts.
  // DESCRIPTION means items in the ITEM prompt and ledger codes in the expense one. Capitals and
  // small letters both occur.
  const Case cases[] = {
      {"0  Enter ACCOUNT NAME/NUMBER  F6=LB  F9=Add/Update", ListKind::kAccounts},
      {"12  Enter responsible EMPLOYEE NAME/NUMBER  F6=LB", ListKind::kAccounts},
      {"5  Enter REFERENCE ACCOUNT NAME/NUMBER  F6=LB", ListKind::kAccounts},
      {"1  Enter starting ACCOUNT NUMBER (XXXXX)  F6=LB  C/R=1", ListKind::kAccounts},
      {"3  Enter vendor name  F6=LB", ListKind::kAccounts},
      {"2  Enter ITEM NUMBER/DESCRIPTION  F6=LB", ListKind::kItems},
      {"1  Enter starting item number  F6=LB", ListKind::kItems},
      {"4 Enter INCOME ACCOUNT code  F6=LB", ListKind::kLedgerCodes},
      {"12  Enter EXPENSE ACCOUNT code  F6=LB", ListKind::kLedgerCodes},
      {"2  Enter expense 5 DESCRIPTION  F6=LB", ListKind::kLedgerCodes},
      {"0  Enter LEDGER ACCOUNT CODE  F6=LB", ListKind::kLedgerAccounts},
      {"1  Enter DATE", ListKind::kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(ListKindOfPrompt(c.prompt), c.kind) << c.prompt;
}

TEST(ListBoxChoice, TheFunctionNamesTheKindsOfAccounts) {
  TestSession t;
  struct Case {
    const char* group;
    const char* item;
    const char* prompt;
    const char* kinds;
  };
  // An empty string means no restriction, as in group 1. The kind can follow from the group digit
  // minus one (3.1 gives 2), but the prompt can override that (EMPLOYEE in 2.3 gives 5), and so
  // can the menu item: 9.7 and 9.6 ask the same question and get 2 and 1.
  const Case cases[] = {
      {"1", "1", "3 Enter PAYEE NAME/NUMBER  F6=LB", ""},
      {"2", "1", kAccountPrompt, "1"},
      {"2", "3", "12  Enter responsible EMPLOYEE NAME/NUMBER  F6=LB", "5"},
      {"3", "1", kAccountPrompt, "2"},
      {"4", "4", "14  Enter VENDOR NAME/NUMBER  F6=LB  C/R=No change", "2"},
      {"9", "7", "1  Enter starting ACCOUNT NUMBER (XXXXX)  F6=LB", "2"},
      {"9", "6", "1  Enter starting ACCOUNT NUMBER (XXXXX)  F6=LB", "1"},
      {"6", "3", kAccountPrompt, "5"},
      {"6", "8", kAccountPrompt, "1"},
      {"5", "1", "2  Enter EMPLOYEE NAME/NUMBER for credit  F6=LB", "5"},
      {"7", "1", kAccountPrompt, "1"},
  };
  for (const Case& c : cases) {
    t.State().MenuGroup = c.group;
    t.State().MenuItem = c.item;
    EXPECT_EQ(AllowedKinds(t.Session(), c.prompt), c.kinds) << c.group << "." << c.item;
  }
}

class ListBoxTest : public LookupFixture {
 protected:
  std::string Line(int n) const { return t.Row(ListBox::kFirstRow + n - 1).substr(21, 38); }
  std::string Shown(int n) const {  // line n without its trailing blanks
    std::string s = Line(n);
    // On a blank line find_last_not_of returns npos, and npos + 1 wraps to 0, so the result is an
    // empty string.
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  static std::string Entry(int64_t number, const std::string& name) {
    char buf[16];
    // Seven right-aligned columns for the number and one for the dash leave 38 - 8 = 30 characters
    // for the name.
    std::snprintf(buf, sizeof buf, "%7lld-", static_cast<long long>(number));
    return buf + name;
  }

  void WriteNumberedAccounts(int count) {
    std::vector<Account> accounts;
    for (int i = 1; i <= count; ++i) {
      char name[16];
      // Two digits keep name order equal to number order up to 99 (NAME02 before NAME10); the
      // index must be sorted by name. WriteSpreadIndex gives the n-th account header n, so NAME15
      // is listed with number 15.
      std::snprintf(name, sizeof name, "NAME%02d", i);
      accounts.push_back({name});
    }
    WriteSpreadIndex(accounts);
  }

  // Runs the account prompt on a clear screen (a window left open by a script that ran out
  // stays drawn). `byHand`: the keys come one at a time, the search running after each.
  AccountAnswer AskAccountKeys(std::string_view keys, int64_t defaultRecord = 0,
                               TestSession::Ended ended = TestSession::Ended::kScriptEnded,
                               const char* prompt = kAccountPrompt, bool byHand = false) {
    AccountRequest r;
    r.prompt = prompt;
    r.defaultRecord = defaultRecord;
    if (clearScreen_) t.Platform().screen.Clear();
    t.Keys(keys);
    AccountAnswer answer;
    // Hand() copies the current run state on each call, so menu and count changes made through
    // State() reach the by-hand session as well. The lambda below uses this session and ignores
    // the one Run passes in.
    data::Session* session = byHand ? &Hand() : &S();
    EXPECT_EQ(t.Run([&](data::Session&) { answer = AskAccount(*session, r); }), ended) << keys;
    return answer;
  }

  LineResult AskLineKeys(const std::string& prompt, std::string_view keys,
                         TestSession::Ended ended = TestSession::Ended::kReturned) {
    // SetUp leaves the editor hooks empty, so the look-up hooks have to be in place before AskLine
    // runs.
    InstallLookupHooks();
    LineRequest r;
    r.prompt = prompt;
    r.offersListBox = true;
    if (clearScreen_) t.Platform().screen.Clear();
    t.Keys(keys);
    LineResult result;
    EXPECT_EQ(t.Run([&](data::Session& s) { result = AskLine(s, r); }), ended) << keys;
    return result;
  }

  // Set to false by a test that draws its own background and checks that closing the window brings
  // it back.
  bool clearScreen_ = true;
};

TEST_F(ListBoxTest, WindowTitleFrameLinesAndKeyLine) {
  WriteSpreadIndex({{"ADAMS"}, {"BAKER"}, {"BROWN"}});
  AskAccountKeys("F6");
  EXPECT_EQ(t.Row(5).substr(36, 8), "LIST BOX");
  // AttributeAt counts columns from 1 while the row string counts from 0, so column 37 is the L
  // found at index 36.
  EXPECT_EQ(t.AttributeAt(5, 37), kReverseVideo);
  // The cast matters where char is signed: 201 would read back as -55 and the comparison would
  // fail.
  EXPECT_EQ(static_cast<uint8_t>(t.Row(6)[20]), 201);
  EXPECT_EQ(static_cast<uint8_t>(t.Row(6)[59]), 187);
  EXPECT_EQ(static_cast<uint8_t>(t.Row(13)[20]), 186);
  // The frame runs from row 6 to row 21, which leaves rows 7 to 20, 14 lines, for entries.
  EXPECT_EQ(static_cast<uint8_t>(t.Row(21)[59]), 188);
  EXPECT_EQ(t.Row(22).substr(21, 38), "F2=PgUp         F4=Close       F6=PgDn");
  // 8 + 5 + 25 = 38, so the entry is padded with blanks right up to the frame.
  EXPECT_EQ(Line(1), Entry(1, "ADAMS") + std::string(25, ' '));
  EXPECT_EQ(Shown(2), Entry(2, "BAKER"));
  EXPECT_EQ(Shown(3), Entry(3, "BROWN"));
  for (int n = 4; n <= 14; ++n) EXPECT_EQ(Shown(n), "") << n;
  // The highlighted line is bright white.
  EXPECT_EQ(t.AttributeAt(7, 25), kBrightWhite);
  EXPECT_EQ(t.AttributeAt(8, 25), State().Attribute());
  // The prompt line is still the question's.
  EXPECT_EQ(t.Row(25).substr(0, 9), "2.1.0  En");
}

TEST_F(ListBoxTest, NamesLongerThanTheLineAreCut) {
  // The name has 31 characters and the line has room for 30, so the final 4 is dropped and the
  // frame at index 59 stays whole.
  WriteSpreadIndex({{"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"}});
  AskAccountKeys("F6");
  EXPECT_EQ(Line(1), Entry(1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"));
  EXPECT_EQ(static_cast<uint8_t>(t.Row(7)[59]), 186);
}

TEST_F(ListBoxTest, PagesWrapRoundAtBothEnds) {
  WriteNumberedAccounts(30);
  struct Case {
    const char* keys;
    int first;      // number on line 1
    int lines;      // filled lines
    int highlight;  // highlighted line
  };
  const Case cases[] = {
      {"F6", 1, 14, 1},
      {"F6 PgDn", 15, 14, 1},
      {"F6 F6 F6", 29, 2, 1},
      {"F6 F6 F6 F6", 1, 14, 1},  // past the last entry: the first again
      {"F6 PgUp", 17, 14, 1},     // back from the first page: the last entries
      {"F6 F2 F2", 3, 14, 1},
      {"F6 F6 F6 PgUp", 15, 14, 1},
      {"F6 F6 Down Down Up", 15, 14, 2},
      {"F6 Up", 17, 14, 14},  // past the first line: the page before, its last line
      {"F6 Down Down Down Down Down Down Down Down Down Down Down Down Down Down", 15, 14, 1},
      {"F6 F6 F6 Down Down", 1, 14, 1},  // past the last line of the last page
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    AskAccountKeys(c.keys);
    char name[16];
    std::snprintf(name, sizeof name, "NAME%02d", c.first);
    EXPECT_EQ(Shown(1), Entry(c.first, name));
    for (int n = 1; n <= 14; ++n) EXPECT_EQ(Shown(n).empty(), n > c.lines) << n;
    // Comparing two truth values checks both sides: the expected line is bright white and the
    // other 13 are not.
    for (int n = 1; n <= 14; ++n)
      EXPECT_EQ(t.AttributeAt(ListBox::kFirstRow + n - 1, 30) == kBrightWhite, n == c.highlight)
          << n;
  }
}

TEST_F(ListBoxTest, EnterTakesTheHighlightedLineAndClosingRestoresTheScreen) {
  WriteNumberedAccounts(20);
  clearScreen_ = false;
  // Rows 1 to 24 get the letters b to y, each a different one, so a row restored in the wrong
  // place would show. Row 25 is left out because the question is written there.
  for (int row = 1; row <= 24; ++row)
    t.Platform().screen.Write(row, 1, std::string(80, static_cast<char>('a' + row % 26)), 7);
  std::vector<std::string> before;
  for (int row = 1; row <= 24; ++row) before.push_back(t.Row(row));

  EXPECT_EQ(AskAccountKeys("F6 Down Down Enter", 0, TestSession::Ended::kReturned).record, 3);
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(t.Row(row), before[row - 1]) << row;
  // PgDn highlights 15, the first line of the second page; Up then goes back a page to its last
  // line, 14.
  EXPECT_EQ(AskAccountKeys("F6 PgDn Up Enter", 0, TestSession::Ended::kReturned).record, 14);

  // F4 and Esc close the window and leave the question open; typing went on meanwhile.
  AskAccountKeys(R"(F6 "1" F4)");
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(t.Row(row), before[row - 1]) << row;
  // 4 characters for the menu numbers, 50 for the prompt and 2 for the blank and the typed 1 make
  // 56.
  EXPECT_EQ(t.Row(25).substr(0, 56), std::string("2.1.") + kAccountPrompt + " 1");
  EXPECT_EQ(AskAccountKeys(R"(F6 "1" Esc "2" Enter)", 0, TestSession::Ended::kReturned).record, 12);
  // Space on an empty answer opens the list too.
  EXPECT_EQ(AskAccountKeys("Space Down Enter", 0, TestSession::Ended::kReturned).record, 2);
}

TEST_F(ListBoxTest, SingleRowFunctionKeysUseF4F5F6) {
  WriteNumberedAccounts(20);
  // This profile entry moves the list keys to F4, F5 and F6, so F4 pages back here instead of
  // closing the window.
  State().profile[62] = "S";
  AskAccountKeys("F6");
  EXPECT_EQ(t.Row(22).substr(21, 38), "F4=PgUp         F5=Close       F6=PgDn");
  AskAccountKeys("F6 F6 F4");  // F4 pages back
  EXPECT_EQ(Shown(1), Entry(1, "NAME01"));
  AskAccountKeys("F6 F2");  // F2 is not a list box key here
  EXPECT_EQ(Shown(1), Entry(1, "NAME01"));
  AskAccountKeys("F6 F5");
  EXPECT_NE(static_cast<uint8_t>(t.Row(6)[20]), 201);  // closed
}

TEST_F(ListBoxTest, TypingScrollsTheListToTheNamesThatMatch) {
  WriteSpreadIndex({{"ADAMS"}, {"BAKER"}, {"BROWN"}});
  // B is the last key of the script, so nothing waits behind it and the search runs. Two names
  // match, so the question stays open.
  AskAccountKeys(R"(F6 "B")");
  EXPECT_EQ(Shown(1), Entry(2, "BAKER"));
  EXPECT_EQ(Shown(2), Entry(3, "BROWN"));
  EXPECT_EQ(Shown(3), "");
  // "BR" chooses BROWN at once; the window goes with the question.
  AccountAnswer a = AskAccountKeys(R"(F6 "B" "R")", 0, TestSession::Ended::kReturned);
  EXPECT_EQ(a.record, 3);
  EXPECT_NE(static_cast<uint8_t>(t.Row(6)[20]), 201);
  // Enter takes the first of the names left, once the list has followed the typing.
  EXPECT_EQ(
      AskAccountKeys(R"(F6 "B" Enter)", 0, TestSession::Ended::kReturned, kAccountPrompt, true)
          .record,
      2);
  // Typed ahead of the search, Enter finds the list where it was.
  EXPECT_EQ(AskAccountKeys(R"(F6 "B" Enter)", 0, TestSession::Ended::kReturned).record, 1);
  // By hand, each key narrows the list: "A" first leaves ADAMS alone and takes it.
  EXPECT_EQ(
      AskAccountKeys(R"(F6 "A")", 0, TestSession::Ended::kReturned, kAccountPrompt, true).record,
      1);
  // Typed before the window opens: it opens at the names that match.
  AskAccountKeys(R"("b" F6)");
  EXPECT_EQ(Shown(1), Entry(2, "BAKER"));
}

TEST_F(ListBoxTest, TheListOpensAtThePreviousAccountAndShowsOnlyItsKinds) {
  WriteSpreadIndex(
      {{"ADAMS", "2"}, {"BAKER", "1"}, {"BROWN", "5"}, {"CRANE", "1"}, {"DAVIS", "2"}});
  // The previous account is record 4, CRANE. The list starts there instead of at BAKER, the first
  // of kind 1, and the line after it stays empty because DAVIS is of kind 2.
  AskAccountKeys("F6", 4);
  EXPECT_EQ(Shown(1), Entry(4, "CRANE"));
  EXPECT_EQ(Shown(2), "");
  AskAccountKeys("F6");
  EXPECT_EQ(Shown(1), Entry(2, "BAKER"));
  EXPECT_EQ(Shown(2), Entry(4, "CRANE"));
  // Group 3 allows kind 2, which leaves ADAMS and DAVIS.
  State().MenuGroup = "3";
  AskAccountKeys("F6");
  EXPECT_EQ(Shown(1), Entry(1, "ADAMS"));
  EXPECT_EQ(Shown(2), Entry(5, "DAVIS"));
  State().MenuGroup = "2";
  // Back in group 2 the default prompt would list kind 1; the word EMPLOYEE turns that into kind
  // 5, BROWN alone.
  AskAccountKeys("F6", 0, TestSession::Ended::kScriptEnded,
                 "12  Enter responsible EMPLOYEE NAME/NUMBER  F6=LB");
  EXPECT_EQ(Shown(1), Entry(3, "BROWN"));
  EXPECT_EQ(Shown(2), "");
  // Group 1 sets no restriction, so the five accounts appear whatever their kind.
  State().MenuGroup = "1";
  AskAccountKeys("F6");
  for (int n = 1; n <= 5; ++n) EXPECT_NE(Shown(n), "") << n;
}

TEST_F(ListBoxTest, ItemsFromSevenOrOneToFiveInThePostings) {
  ASSERT_TRUE(data::OpenDataFile(S(), data::kItemFile).ok());
  platform::RecordFile& items = *S().File(data::kItemChannel);
  for (int n = 1; n <= 25; ++n) {
    data::ItemRecord item;
    // Items 8 and 9 get no description, and the list has to skip them.
    if (n != 8 && n != 9) item.ItemDescription = "Item " + std::to_string(n);
    ASSERT_TRUE(data::WriteRecord(items, n, item).ok());
  }
  // SetUp computed the file counts before these records were written, so the count is set by hand.
  State().counts.ItemCount = 25;
  const std::string prompt = "2  Enter ITEM NUMBER/DESCRIPTION  F6=LB";
  AskLineKeys(prompt, "F6", TestSession::Ended::kScriptEnded);
  EXPECT_EQ(Shown(1), Entry(7, "Item 7"));
  EXPECT_EQ(Shown(2), Entry(10, "Item 10"));
  LineResult r = AskLineKeys(prompt, "F6 PgDn Enter");
  EXPECT_EQ(r.ListChoice, 23);  // 7, 10-22 on the first page
  EXPECT_EQ(r.text, "");
  // Opening at item 7 is a starting point, not a lower limit: paging past item 25 comes to item 1,
  // so items 1 to 6 can still be reached.
  r = AskLineKeys(prompt, "F6 PgDn PgDn Enter");  // round to the first item
  EXPECT_EQ(r.ListChoice, 1);

  State().MenuItem = "2";  // 2.2: the transaction items only
  AskLineKeys(prompt, "F6", TestSession::Ended::kScriptEnded);
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(Shown(n), Entry(n, "Item " + std::to_string(n)));
  EXPECT_EQ(Shown(6), "");
  // Five items fill a single page, so PgDn comes round to item 1 and Down moves to item 2.
  EXPECT_EQ(AskLineKeys(prompt, "F6 PgDn Down Enter").ListChoice, 2);
  // MenuItem is still 2 from above, so the cases from here on are 5.2, 4.2 and 6.2.
  State().MenuGroup = "5";  // group 5 lists every item
  AskLineKeys(prompt, "F6", TestSession::Ended::kScriptEnded);
  EXPECT_EQ(Shown(1), Entry(7, "Item 7"));
  State().MenuGroup = "4";  // so does the pricelist listing 4.2
  AskLineKeys(prompt, "F6", TestSession::Ended::kScriptEnded);
  EXPECT_EQ(Shown(1), Entry(7, "Item 7"));
  State().MenuGroup = "6";  // employees' cash postings take the transaction items only
  AskLineKeys(prompt, "F6", TestSession::Ended::kScriptEnded);
  EXPECT_EQ(Shown(1), Entry(1, "Item 1"));
}

TEST_F(ListBoxTest, IncomeAndExpenseCodesStartWithMultipleExpense) {
  platform::RecordFile& chart = *S().File(data::kLedgerChartChannel);
  // The chart is emptied first, so the descriptions written below are the only ones the list can
  // find. Codes without a description are left out, which puts 101 straight after 3.
  ASSERT_TRUE(chart.Truncate(0).ok());
  for (int n = 1; n <= 101; ++n) {
    data::LedgerAccountRecord r;
    if (n == 1) r.LedDescription = "Rent";
    if (n == 3) r.LedDescription = "Telephone";
    if (n == 101) r.LedDescription = "Income from sales & operations";
    ASSERT_TRUE(data::WriteRecord(chart, n, r).ok());
  }
  State().counts.LedgerAccountCount = 101;
  const std::string prompt = "4 Enter EXPENSE ACCOUNT code  F6=LB";
  AskLineKeys(prompt, "F6", TestSession::Ended::kScriptEnded);
  EXPECT_EQ(Shown(1), Entry(0, "MULTIPLE EXPENSE ACCOUNT ITEM"));
  EXPECT_EQ(Shown(2), Entry(1, "Rent"));
  EXPECT_EQ(Shown(3), Entry(3, "Telephone"));
  EXPECT_EQ(Shown(4), Entry(101, "Income from sales & operations"));
  EXPECT_EQ(Shown(5), "");
  // Choice 0 is a real answer here, the multiple expense line, although no chart record has that
  // number.
  EXPECT_EQ(AskLineKeys(prompt, "F6 Enter").ListChoice, 0);
  EXPECT_EQ(AskLineKeys(prompt, "F6 Up Enter").ListChoice, 101);
}

TEST_F(ListBoxTest, LedgerAccountsShowTheirCodes) {
  platform::RecordFile& balances = *S().File(data::kBalanceChannel);
  auto line = [&](int64_t n, const std::string& description, const std::string& value) {
    data::BalanceRecord r;
    r.BalDescription = description;
    r.BalValue = value;
    ASSERT_TRUE(data::WriteRecord(balances, n, r).ok());
  };
  line(3, "Checking account", "         CHK");
  line(4, "Not a ledger account", "123456      ");
  line(5, "Savings", "      SAVING");
  State().counts.BalanceLineCount = 5;
  const std::string prompt = "0  Enter LEDGER ACCOUNT CODE  F6=LB";
  AskLineKeys(prompt, "F6", TestSession::Ended::kScriptEnded);
  // The code takes the place of the number, right-aligned in the same seven columns: four blanks
  // and CHK, then the dash.
  EXPECT_EQ(Shown(1), "    CHK-Checking account");
  EXPECT_EQ(Shown(2), " SAVING-Savings");
  EXPECT_EQ(Shown(3), "");
  LineResult r = AskLineKeys(prompt, "F6 Down Enter");
  // The choice is the balance line's record number, 5, not its place in the list, 2; the code
  // comes back separately without its leading blanks.
  EXPECT_EQ(r.ListChoice, 5);
  EXPECT_EQ(r.ListChoiceText, "SAVING");
}

}  // namespace
}  // namespace kestrel::ui
