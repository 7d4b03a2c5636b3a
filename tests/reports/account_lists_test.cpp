/*
 * Checks the customer and vendor lists from the layout of one entry up to whole printed pages. The
 * layout tests pass accounts built in memory to ListEntryLines, and the walk tests call
 * WalkListedAccounts on a small test company to see which accounts reach the visitor and in what
 * order. The remaining tests play a script of keys through the dialogue and then compare the
 * captured printer lines, the prompt on screen row 25, the beeps or StepCode. Most of them start
 * from the same four accounts, whose record numbers differ from their name order, so that a range
 * by number and an order by name can be told apart.
 */
#include "reports/account_lists.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "list_fixture.h"

namespace kestrel::reports {
namespace {

using accounts::Account;
using list_test::AccountSpec;
using list_test::At;
using list_test::ListCompany;
using testing::TestSession;

constexpr int kForm = 66;  // 11-inch paper

const std::string kFormatPrompt =
    "7.6.0  Select [L]ist or [M]ailing label/envelope  format?  [L/M]";
const std::string kPrinterPrompt = "Turn on printer; set paper to first line for print; press C/R";

// The company heading and the list heading of a page of the customer list.
std::vector<std::string> CustomerHeading(int page,
                                         const std::string& title = "CLIENT / CUSTOMER LIST",
                                         int titleColumn = 30) {
  // Thirteen lines with the last one blank, so the first entry of a page stands at index 13. The
  // vendor list differs only in the title and its column.
  return {At({{31, "KESTREL TEST COMPANY"}}),
          At({{34, "1 HARBOUR ROAD"}}),
          At({{36, "PORTSMOUTH"}}),
          "",
          "",
          "",
          At({{titleColumn, title}}),
          "",
          At({{33, "DATE:  06-15-95"}}),
          "",
          "",
          At({{1, " NUMBER"}, {34, "NAME & ADDRESS"}, {70, "PAGE " + std::to_string(page)}}),
          ""};
}

// Smith (1, customer), Acme (2, vendor), Baker (3, customer without address), Carter (4,
// customer with a telephone without area code). Index order: Acme, Baker, Carter, Smith.
void FourAccounts(ListCompany& l) {
  // The order of these calls fixes the header record numbers 1 to 4 that the tests type as account
  // numbers and expect in print.
  l.Add({.indexName = "Smith, John",
         .split = 5,
         .id = "12",
         .address1 = "12 Main St",
         .address2 = "Springfield",
         .address3 = "IL 62701",
         .telephone = "2175551234",
         .remarks = "Pays on time"});
  l.Add({.kind = "2",
         .indexName = "Acme Supply",
         .address1 = "1 Dock Rd",
         .telephone = "6175550000"});
  l.Add({.indexName = "Baker Co"});
  l.Add({.indexName = "Carter Ltd", .telephone = "   5551234"});
}

// Builds an account in memory only, with no files behind it. The ID code stays unset, so record 7
// prints as a bare "-7" with blanks where the code would stand.
Account Entry(const std::string& name, const std::string& a1, const std::string& a2,
              const std::string& a3, const std::string& phone = "",
              const std::string& remarks = "") {
  Account a;
  a.headerRecord = 7;
  a.lookup.LkpName = name;
  a.header.HdrAddress1 = a1;
  a.header.HdrAddress2 = a2;
  a.header.HdrTelephone = phone;
  a.address3 = a3;
  a.remarks = remarks;
  return a;
}

TEST(ListsEntry, AddressLinesJoinAndBreakAtSixtyCharacters) {
  // The lengths meet the limit exactly, and the ", " separators do not count towards it: 20 + 20 +
  // 10 + 9 = 59 characters stay on one line although the printed text is 65 long, while 20 + 20 +
  // 10 + 10 = 60 break. At the break the comma stays at the end of the upper line.
  const std::string n20(20, 'N'), a20(20, 'A'), b10(10, 'B'), c10(10, 'C'), c9(9, 'C');
  struct Case {
    const char* what;
    Account account;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"no address: number and name only",
       Entry("Baker Co", "", "", ""),
       {At({{1, "      -7"}, {15, "Baker Co"}})}},
      {"first line only",
       Entry("Baker Co", "1 Elm St", "", ""),
       {At({{1, "      -7"}, {15, "Baker Co, 1 Elm St"}})}},
      {"all three, short",
       Entry("Baker Co", "1 Elm St", "Leeds", "LS1 4AB"),
       {At({{1, "      -7"}, {15, "Baker Co, 1 Elm St, Leeds, LS1 4AB"}})}},
      {"59 characters stay on one line",
       Entry(n20, a20, b10, c9),
       {At({{1, "      -7"}, {15, n20 + ", " + a20 + ", " + b10 + ", " + c9}})}},
      {"60 characters break before the second line",
       Entry(n20, a20, b10, c10),
       {At({{1, "      -7"}, {15, n20 + ", " + a20 + ","}}), At({{15, b10 + ", " + c10}})}},
      {"a third line without a second one is still shown",
       Entry("Baker Co", "1 Elm St", "", "Leeds"),
       {At({{1, "      -7"}, {15, "Baker Co, 1 Elm St, Leeds"}})}},
      {"second line without a first",
       Entry("Baker Co", "", "Leeds", ""),
       {At({{1, "      -7"}, {15, "Baker Co, Leeds"}})}},
      {"remarks and a telephone with area code",
       Entry("Baker Co", "", "", "", "2175551234", "Net 30"),
       {At({{1, "      -7"}, {15, "Baker Co"}}), At({{15, "Net 30   Phone: 217-555-1234"}})}},
      {"telephone without area code, no remarks",
       Entry("Baker Co", "", "", "", "   5551234"),
       {At({{1, "      -7"}, {15, "Baker Co"}}), At({{18, "Phone: 555-1234"}})}},
      {"remarks without a telephone",
       Entry("Baker Co", "", "", "", "          ", "Net 30"),
       {At({{1, "      -7"}, {15, "Baker Co"}}), At({{15, "Net 30   Phone:"}})}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ListEntryLines(c.account), c.lines);
  }
}

TEST(ListsEntry, AccountNumberCarriesTheIdCodeAndNameIsTheIndexForm) {
  Account a = Entry("Smith, John                    ", "", "", "");
  // The code keeps its leading blanks, so "    12", the dash and record 47 fill nine columns and
  // five blanks bring the name to column 15. The split position 5 does not turn the name around,
  // and its trailing blanks are dropped.
  a.lookup.LkpAccountId = "    12";
  a.lookup.LkpSplit = " 5";
  a.headerRecord = 47;
  EXPECT_EQ(ListEntryLines(a), (std::vector<std::string>{"    12-47     Smith, John"}));
}

TEST(ListsCustomerList, PrintsCustomersInNameOrderOnAWholeForm) {
  ListCompany l;
  FourAccounts(l);
  // The keys answer in turn: list format, printer ready, starting number by default (1), ending
  // number by default (4, the highest account).
  EXPECT_EQ(l.Run(R"("L" Enter Enter Enter)", CustomerListOrLabels), TestSession::Ended::kReturned);
  EXPECT_EQ(l.t.State().StepCode, 0);

  std::vector<std::string> expected = CustomerHeading(1);
  for (const std::string& line : {
           At({{1, "      -3"}, {15, "Baker Co"}}),
           std::string(),
           At({{1, "      -4"}, {15, "Carter Ltd"}}),
           At({{18, "Phone: 555-1234"}}),
           std::string(),
           At({{1, "    12-1"}, {15, "Smith, John, 12 Main St, Springfield, IL 62701"}}),
           At({{15, "Pays on time   Phone: 217-555-1234"}}),
           std::string(),
       })
    expected.push_back(line);
  // Heading and entries take 13 + 8 = 21 lines; blank lines fill the form up to 66.
  expected.resize(kForm, "");
  EXPECT_EQ(l.Printed(), expected) << "the vendor Acme (2) lies in the range and is left out";
}

TEST(ListsVendorList, TitleAtColumn35AndOnlyVendors) {
  ListCompany l("7");
  // The same accounts as for the customer list: here only Acme, record 2, may appear, although the
  // default range covers the other three as well.
  FourAccounts(l);
  l.Run(R"("L" Enter Enter Enter)", VendorListOrLabels);
  std::vector<std::string> expected = CustomerHeading(1, "VENDOR LIST", 35);
  expected.push_back(At({{1, "      -2"}, {15, "Acme Supply, 1 Dock Rd"}}));
  expected.push_back(At({{18, "Phone: 617-555-0000"}}));
  expected.push_back("");
  expected.resize(kForm, "");
  EXPECT_EQ(l.Printed(), expected);
}

TEST(ListsCustomerList, LongListRunsOnWholeFormsWithTheHeadingOnEveryPage) {
  ListCompany l;
  // 30 customers of two lines each (name and telephone) and a blank: 14 to a page (heading 13
  // lines, a page full past 54), so pages of 14, 14 and 2.
  for (int i = 0; i < 30; ++i) {
    // The names run from "Customer A0" to "Customer C9", so their alphabetical order is also the
    // order of creation, and entry 14, the first on page 2, has to be "Customer B4".
    std::string name = "Customer " + std::string(1, static_cast<char>('A' + i / 10)) +
                       std::string(1, static_cast<char>('0' + i % 10));
    l.Add({.indexName = name, .telephone = "2175550000"});
  }
  l.Run(R"("L" Enter Enter Enter)", CustomerListOrLabels);
  const std::vector<std::string> printed = l.Printed();
  ASSERT_EQ(printed.size(), static_cast<size_t>(3 * kForm)) << "every page is one whole form";

  std::vector<std::string> names;
  // After 13 entries a page has 13 + 13 * 3 = 52 lines and takes another; the 14th brings it to
  // 55, which is past 54. The two full pages use up 28 customers and leave 2.
  const int perPage[3] = {14, 14, 2};
  for (int page = 0; page < 3; ++page) {
    SCOPED_TRACE(page + 1);
    // Each page is checked by itself through an iterator to its first line, so a page of the wrong
    // length would also shift the headings that follow.
    const auto first = printed.begin() + page * kForm;
    EXPECT_EQ(std::vector<std::string>(first, first + 13), CustomerHeading(page + 1));
    int line = 13;
    for (int entry = 0; entry < perPage[page]; ++entry, line += 3) {
      const std::string& number = first[line];
      // The name starts at column 15, which is index 14. A line shorter than that would make
      // substr throw, so the test stops here instead.
      ASSERT_GE(number.size(), 15u) << "line " << line;
      names.push_back(number.substr(14));
      EXPECT_EQ(first[line + 1], At({{18, "Phone: 217-555-0000"}})) << "an entry stays on its page";
      EXPECT_EQ(first[line + 2], "");
    }
    // What follows the last entry must be blank to the end of the form: from index 55 on the full
    // pages and from index 19 on the last.
    for (; line < kForm; ++line) EXPECT_EQ(first[line], "") << "line " << line;
  }
  ASSERT_EQ(names.size(), 30u);
  EXPECT_EQ(names.front(), "Customer A0");
  EXPECT_EQ(names[14], "Customer B4");
  EXPECT_EQ(names.back(), "Customer C9");
}

// The range selects by account number, but the list keeps the order of the names: 1 to 3 gives
// Baker (3) before Smith (1), and Acme (2) is dropped as a vendor. A start above the end is no
// error and gives an empty list.
TEST(ListsCustomerList, RangeOfAccountNumbersAndSingleAccount) {
  struct Case {
    const char* keys;
    std::vector<int64_t> accounts;  // header records listed, in order
  };
  const std::vector<Case> cases = {
      {R"("L" Enter "3" Enter Enter)", {3, 4}},  {R"("L" Enter "1" Enter "3" Enter)", {3, 1}},
      {R"("L" Enter "4" Enter "4" Enter)", {4}}, {R"("L" Enter "1" Enter "1" Enter)", {1}},
      {R"("L" Enter "2" Enter "2" Enter)", {}},  // the vendor: not on the customer list
      {R"("L" Enter "4" Enter "3" Enter)", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ListCompany l;
    FourAccounts(l);
    l.Run(c.keys, CustomerListOrLabels);
    std::vector<int64_t> listed;
    // An entry's first line has the dash at index 6 and a digit after it; telephone and remarks
    // lines are blank there. The number ends before the name at index 14, so seven characters from
    // index 7 hold it.
    for (const std::string& line : l.Printed())
      if (line.size() > 7 && line[6] == '-' && std::isdigit(static_cast<unsigned char>(line[7])))
        listed.push_back(std::stoll(line.substr(7, 7)));
    EXPECT_EQ(listed, c.accounts);
  }
}

TEST(ListsWalk, SingleAccountStartsAtItsIndexRecordAndSurvivesABadLink) {
  ListCompany l;
  FourAccounts(l);
  l.c.Open();
  // Collects the header records in the order of the visits. The visitor returns true to go on to
  // the next account.
  auto walked = [&](int64_t start, int64_t end) {
    std::vector<int64_t> records;
    EXPECT_TRUE(WalkListedAccounts(l.t.Session(), {accounts::AccountKind::kReceivable, start, end},
                                   [&](const Account& a) {
                                     records.push_back(a.headerRecord);
                                     return true;
                                   })
                    .ok());
    return records;
  };
  EXPECT_EQ(walked(1, 4), (std::vector<int64_t>{3, 4, 1}));
  EXPECT_EQ(walked(4, 4), (std::vector<int64_t>{4}));

  // Smith's header names the index record of Baker, then none at all: the walk still finds
  // Smith from the top of the index, and only Smith.
  for (int64_t link : {l.c.Header(3).HdrLookupRecord, int64_t{0}, int64_t{999}}) {
    SCOPED_TRACE(link);
    // The header is read afresh in each round and only its link is changed, so Smith's index entry
    // itself stays intact and can still be found by searching.
    data::HeaderRecord h = l.c.Header(1);
    h.HdrLookupRecord = link;
    l.c.WriteHeader(1, h);
    EXPECT_EQ(walked(1, 1), (std::vector<int64_t>{1}));
  }

  // The visitor ends the walk.
  int calls = 0;
  // The first call returns true (1 < 2) and the second false (2 < 2), so Smith, the third account
  // in the range, is not visited. An end asked for by the visitor still gives an ok status.
  EXPECT_TRUE(WalkListedAccounts(l.t.Session(), {accounts::AccountKind::kReceivable, 1, 4},
                                 [&](const Account&) { return ++calls < 2; })
                  .ok());
  EXPECT_EQ(calls, 2);
}

TEST(ListsWalk, StopsAtTheEndSentinelAndSkipsFreeSlotsAndMissingHeaders) {
  ListCompany l;
  FourAccounts(l);
  l.c.Open();
  // An index entry of kind 1 naming header 9, which the file does not hold, and one after
  // the end sentinel that must never be reached.
  std::vector<data::LookupRecord> records = l.c.LookupRecords();
  records.erase(records.begin());  // the start sentinel is written by WriteIndex
  records.pop_back();              // and so is the end sentinel
  // The walk below runs from 1 to 9, so number 9 lies in the range and Aaron can only be left out
  // because his header is missing.
  records.insert(records.begin(), accounts::account_test::AccountCompany::Entry("1", "Aaron", 9));
  l.c.WriteIndex(records);
  // Zed names header 3, which does exist, so if the walk went past the sentinel his name would
  // appear in the result.
  data::LookupRecord after = accounts::account_test::AccountCompany::Entry("1", "Zed", 3);
  ASSERT_TRUE(data::WriteRecord(*l.t.Session().File(data::kLookupChannel),
                                l.t.State().counts.LookupCount + 1, after)
                  .ok());
  // The count now includes Zed's record, so the count alone would not keep the walk from him; the
  // end sentinel has to.
  ++l.t.State().counts.LookupCount;

  std::vector<std::string> names;
  EXPECT_TRUE(WalkListedAccounts(l.t.Session(), {accounts::AccountKind::kReceivable, 1, 9},
                                 [&](const Account& a) {
                                   // Ten characters are enough to tell the names apart; "Smith,
                                   // John" is cut to "Smith, Joh".
                                   names.push_back(a.lookup.LkpName.substr(0, 10));
                                   return true;
                                 })
                  .ok());
  EXPECT_EQ(names, (std::vector<std::string>{"Baker Co", "Carter Ltd", "Smith, Joh"}));
}

TEST(ListsDialogue, EscAndF10AtEachQuestion) {
  struct Case {
    // One row per key script. Either the last key ends the dialogue, or the script runs out and
    // the question then on the screen is compared.
    const char* keys;
    bool returned;
    std::string prompt;  // the question shown when the script ran out
  };
  // Esc leaves from any question shown here. F10 goes back one question and stays put at the
  // first; from the starting number of a list it goes back to the format, passing over the printer
  // question. With "M" there is no printer question, so the first Enter already answers the
  // starting number.
  const std::vector<Case> cases = {
      {"Esc", true, ""},
      {"F10", false, kFormatPrompt},
      {R"("L" Esc)", true, ""},
      {R"("L" F10)", false, kFormatPrompt},
      {R"("L" Enter)", false, "9.6.1  Enter starting ACCOUNT NUMBER (XXXXX)  F6=LB  C/R=1"},
      {R"("L" Enter F10)", false, kFormatPrompt},
      {R"("L" Enter Esc)", true, ""},
      {R"("M" Enter)", false, "9.6.2  Enter ending ACCOUNT NUMBER (XXXXX)  F6=LB  C/R=4"},
      {R"("M" Enter F10)", false, "9.6.1  Enter starting ACCOUNT NUMBER (XXXXX)  F6=LB  C/R=1"},
      {R"("M" Enter Esc)", true, ""},
      {R"("M" Enter Enter)", false,
       "9.6.3  Enter EXPORT FILE drive\\path\\name  (D:\\P\\N)  [C/R]=None"},
      {R"("M" Enter Enter F10)", false, "9.6.2  Enter ending ACCOUNT NUMBER (XXXXX)  F6=LB  C/R=4"},
      {R"("M" Enter Enter Esc)", true, ""},
      {R"("M" Enter Enter Enter Esc)", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ListCompany l;
    FourAccounts(l);
    // A value other than 0 beforehand, so that a dialogue which left StepCode untouched would fail
    // the check for 0.
    l.t.State().StepCode = 42;
    const TestSession::Ended ended = l.Run(c.keys, CustomerListOrLabels);
    EXPECT_EQ(ended, c.returned ? TestSession::Ended::kReturned : TestSession::Ended::kScriptEnded);
    if (c.returned) {
      EXPECT_EQ(l.t.State().StepCode, 0);
    } else {
      EXPECT_EQ(l.t.RowTrimmed(25), c.prompt);
    }
    // None of these scripts gets as far as printing, whichever way it ends.
    EXPECT_TRUE(l.Printed().empty());
  }
}

TEST(ListsDialogue, PrinterQuestionOnlyForTheListAndOncePerRun) {
  ListCompany l;
  FourAccounts(l);
  l.Run(R"("L")", CustomerListOrLabels);
  EXPECT_EQ(l.t.RowTrimmed(25), kPrinterPrompt);
  // The same company again, with the printer question still unanswered from the first run: labels
  // go straight to the starting number.
  l.Run(R"("M")", CustomerListOrLabels);
  EXPECT_EQ(l.t.RowTrimmed(25), "9.6.1  Enter starting ACCOUNT NUMBER (XXXXX)  F6=LB  C/R=1")
      << "labels bring their own instructions instead";

  ListCompany m;
  FourAccounts(m);
  m.Run(R"("L" Enter Enter Enter)", CustomerListOrLabels);
  // Without a finished first list, the missing printer question in the next run would prove
  // nothing.
  ASSERT_FALSE(m.Printed().empty());
  m.t.Platform().printer.Clear();
  m.Run(R"("L")", CustomerListOrLabels);
  EXPECT_EQ(m.t.RowTrimmed(25), "9.6.1  Enter starting ACCOUNT NUMBER (XXXXX)  F6=LB  C/R=1")
      << "the printer was made ready by the first list";
}

TEST(ListsDialogue, StartIsRememberedAndRefusedNumbersBeep) {
  ListCompany l;
  FourAccounts(l);
  l.Run(R"("L" Enter "3" Enter Enter)", CustomerListOrLabels);
  // The typed start outlives the run in the session state and becomes the default of the next one,
  // shown as C/R=3.
  EXPECT_EQ(l.t.State().ListStartAccount, 3);
  l.Run(R"("L")", CustomerListOrLabels);
  EXPECT_EQ(l.t.RowTrimmed(25), "9.6.1  Enter starting ACCOUNT NUMBER (XXXXX)  F6=LB  C/R=3");

  // Not a number, a range, a negative number, and more digits than the five the prompt shows. Each
  // gives one beep and the same question again, its default still 1.
  for (const char* answer : {"X", "1-2", "-1", "123456789"}) {
    SCOPED_TRACE(answer);
    ListCompany m;
    FourAccounts(m);
    // The answer is spliced between two raw strings, so "X" gives the script "L" Enter "X" Enter.
    m.Run(std::string(R"("L" Enter ")") + answer + R"(" Enter)", CustomerListOrLabels);
    EXPECT_EQ(m.t.Beeps(), 1);
    EXPECT_EQ(m.t.RowTrimmed(25), "9.6.1  Enter starting ACCOUNT NUMBER (XXXXX)  F6=LB  C/R=1");
  }
}

TEST(ListsCustomerList, EscWhilePrintingStopsAndEndsThePage) {
  ListCompany l;
  FourAccounts(l);
  // The Esc is already waiting when printing begins, so not even the heading is printed.
  l.Run(R"("L" Enter Enter Enter Esc)", CustomerListOrLabels);
  EXPECT_TRUE(l.Printed().empty()) << "stopped before the first line";
  EXPECT_EQ(l.t.State().StepCode, 0);

  // Keys other than Space and Esc are passed over, one per printed line: Esc comes at the
  // third line, after Baker's entry.
  ListCompany m;
  FourAccounts(m);
  m.Run(R"("L" Enter Enter Enter "xx" Esc)", CustomerListOrLabels);
  // The first x is used up by Baker's line and the second by the blank after it. The page that was
  // begun is still filled up to 66 lines.
  std::vector<std::string> expected = CustomerHeading(1);
  expected.push_back(At({{1, "      -3"}, {15, "Baker Co"}}));
  expected.resize(kForm, "");
  EXPECT_EQ(m.Printed(), expected);

  ListCompany n;
  FourAccounts(n);
  // Space pauses the printing. The script has no further key, so the message is still on the
  // screen when it ends.
  n.Run(R"("L" Enter Enter Enter Space)", CustomerListOrLabels);
  EXPECT_EQ(n.t.RowTrimmed(25), " Printing labels interrupted.  Press SPACE BAR to continue.");
}

}  // namespace
}  // namespace kestrel::reports
