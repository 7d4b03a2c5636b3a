// Session tests of the ledger listing (1.5): the range of dates, what is listed, the screen
// and the printed pages with their headings, the total and the balance line.
#include "ledger/ledger_listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/date_key.h"
#include "ledger/ledger_listing_line.h"
#include "ledger_listing_fixture.h"

namespace kestrel::ledger {
namespace {

using testing::LedgerListCompany;

TEST(LedgerListSelection, DateRangeAmountAndCheckNumberDecide) {
  struct Case {
    const char* name;
    const char* date;
    double amount;
    const char* check;
    const char* from;
    const char* to;
    bool listed;
  };
  const Case kCases[] = {
      {"inside", "06-01-95", 10, "", "05-01-95", "06-15-95", true},
      {"first day included", "05-01-95", 10, "", "05-01-95", "06-15-95", true},
      {"last day included", "06-15-95", 10, "", "05-01-95", "06-15-95", true},
      {"day before", "04-30-95", 10, "", "05-01-95", "06-15-95", false},
      {"day after", "06-16-95", 10, "", "05-01-95", "06-15-95", false},
      {"deposit (negative)", "06-01-95", -10, "", "05-01-95", "06-15-95", true},
      {"emptied entry", "06-01-95", 0, "", "05-01-95", "06-15-95", false},
      {"voided check keeps its number", "06-01-95", 0, "   101", "05-01-95", "06-15-95", true},
      {"non-checking mark is no number", "06-01-95", 0, "000000", "05-01-95", "06-15-95", false},
      {"2001 after 1999", "01-05-01", 10, "", "12-01-99", "01-31-01", true},
      {"1999 before a 2000 range", "12-30-99", 10, "", "01-01-00", "12-31-00", false},
      {"no date lies in no range", "00-00-00", 10, "   101", "12-31-99", "01-01-00", false},
      {"blank date lies in no range", "", 10, "   101", "01-01-80", "12-31-79", false},
  };
  for (const Case& k : kCases) {
    LedgerEntryRecord e;
    e.GlDate = k.date;
    e.GlAmount = k.amount;
    e.GlCheckNumber = k.check;
    EXPECT_EQ(ListsLedgerEntry(e, data::DateKey(k.from), data::DateKey(k.to)), k.listed) << k.name;
  }
}

class LedgerListSession : public LedgerListCompany {
 protected:
  // Checks 101 (05-01, with a memo) and 102 (06-10), a deposit between them, and a check of
  // 05-20 voided to 0 that keeps its number.
  void SetUp() override {
    MakeAccount("CHK");
    Post("CHK", 100.00, "05-01-95", "101", "RENT", "MAY RENT");
    Post("CHK", 0, "05-20-95", "103", "VOID");
    Post("CHK", -250.00, "06-01-95", "", "Deposit", "FROM SALES");
    Post("CHK", 25.50, "06-10-95", "102", "PHONE COMPANY");
  }
};

TEST_F(LedgerListSession, ScreenListsTheRangeWithTotalAndWholeBalance) {
  // From 05-15-95 to today (06-15-95), on the screen only; the listing waits at its end.
  ASSERT_EQ(Run(&ListLedger, R"("CHK" Enter "05-15-95" Enter Enter "n")"), Ended::kScriptEnded);
  EXPECT_EQ(c.t.RowTrimmed(1), kListingTitle);
  EXPECT_NE(c.t.Row(2).find("ACCOUNT:  CHK"), std::string::npos);
  EXPECT_EQ(c.t.Row(4).substr(1, 5), "CHECK");
  // The voided check, the deposit and its memo, the second check; not the check of 05-01.
  struct Line {
    int row;
    const char* check;
    const char* date;
    const char* payee;
    const char* amount;
  };
  const Line kLines[] = {
      {7, "   103", "05-20-95", "VOID", "       $0.00  "},
      {8, "      ", "06-01-95", "Deposit", "     $250.00CR"},
      {10, "   102", "06-10-95", "PHONE COMPANY", "      $25.50  "},
  };
  for (const Line& l : kLines) {
    const std::string row = c.t.Row(l.row);
    EXPECT_EQ(row.substr(0, 6), l.check) << l.row;
    EXPECT_EQ(row.substr(8, 8), l.date) << l.row;
    EXPECT_EQ(c.LedgerCompany::Trim(row.substr(18, 30)), l.payee) << l.row;
    EXPECT_EQ(row.substr(66, 14), l.amount) << l.row;
  }
  EXPECT_EQ(c.t.RowTrimmed(9), std::string(17, ' ') + "*FROM SALES");
  EXPECT_EQ(c.t.RowTrimmed(11), "");
  // Listed: 250.00 in, 25.50 out = 224.50 in; the balance of all entries is 124.50.
  const std::string summary = c.t.Row(12);
  EXPECT_EQ(summary.substr(0, 20), "CHK ACCOUNT BALANCE:");
  EXPECT_EQ(summary.substr(24, 15), "        $124.50");
  EXPECT_EQ(summary.substr(43, 18), "TRANSACTION TOTAL:");
  EXPECT_EQ(summary.substr(62, 17), "        $224.50CR");
  EXPECT_EQ(Prompt(), "  Press C/R to continue...");
  EXPECT_EQ(c.t.Printed().size(), 0u);
  // A listing changes nothing.
  EXPECT_EQ(Balance(), "     12450");
}

TEST_F(LedgerListSession, RangeQuestionsShowTheirDatesAndF10GoesBack) {
  // F10 at the ending date asks the starting date again; a future date is refused.
  ASSERT_EQ(Run(&ListLedger, R"("CHK" Enter "05-15-95" Enter F10 "06-01-95" Enter "07-01-95" )"
                             R"(Enter "06-05-95" Enter)"),
            Ended::kScriptEnded);
  EXPECT_EQ(c.t.Row(3).substr(9, 12), "ACCOUNT: CHK");
  EXPECT_EQ(c.t.Row(4).substr(9, 17), "FROM:    06-01-95");
  EXPECT_EQ(c.t.Row(5).substr(9, 17), "TO:      06-05-95");
  EXPECT_EQ(Prompt(), "Paper printout?  [Y/N]");
  EXPECT_EQ(c.t.Beeps(), 1);
}

TEST_F(LedgerListSession, UnknownCodeIsNotOnThisDiskAndLeavesNoFile) {
  ASSERT_EQ(Run(&ListLedger, R"("XYZ" Enter Enter)"), Ended::kReturned);
  EXPECT_FALSE(c.OnDisk("!XYZ.001"));
  EXPECT_FALSE(c.OnDisk("%#XYZ.001"));
  EXPECT_EQ(c.t.State().StepCode, 0);
}

TEST_F(LedgerListSession, PrintedListingRepeatsItsHeadingOnWholeForms) {
  // 30-line forms: the heading takes 12 lines and a page is full after 18, so each page holds
  // seven lines of entries (an entry and its memo stay on one page).
  c.t.State().profile[9] = "5";
  for (int day = 1; day <= 12; ++day) {
    std::string date = "06-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "-95";
    Post("CHK", day, date, "", "ITEM " + std::to_string(day), day % 4 == 0 ? "NOTE" : "");
  }
  ASSERT_EQ(Run(&ListLedger, R"("CHK" Enter "06-01-95" Enter Enter "y" Enter)"), Ended::kReturned);
  std::vector<std::string> lines = c.t.Printed();
  ASSERT_FALSE(lines.empty());
  if (!lines[0].empty() && lines[0][0] == '\x12') lines[0].erase(0, 1);
  ASSERT_EQ(lines.size() % 30, 0u) << lines.size();

  std::vector<std::string> body;
  int pages = 0;
  for (size_t page = 0; page * 30 < lines.size(); ++page) {
    const size_t top = page * 30;
    ++pages;
    EXPECT_NE(lines[top].find("ACME HARDWARE"), std::string::npos) << page;
    EXPECT_EQ(lines[top + 6], std::string(33, ' ') + "GENERAL LEDGER") << page;
    EXPECT_EQ(lines[top + 8],
              "ACCOUNT: CHK" + std::string(55, ' ') + "PAGE " + std::to_string(page + 1));
    EXPECT_EQ(lines[top + 10],
              " check    DATE    PAYEE/DESCRIPTION/*MEMO        ACC  "
              "REFERENCE        AMOUNT");
    EXPECT_EQ(lines[top + 11], "");
    int onPage = 0;
    for (size_t n = top + 12; n < top + 30; ++n) {
      if (lines[n].empty()) continue;
      // A memo line never starts a page: it stays with its entry.
      if (onPage == 0) {
        EXPECT_NE(lines[n].substr(0, 18), std::string(17, ' ') + "*") << page;
      }
      body.push_back(lines[n]);
      ++onPage;
    }
    EXPECT_LE(onPage, 7) << page;
  }
  // 14 entries from 06-01 (the deposit, the check of 06-10 and twelve items), four memos and
  // the balance line: 19 body lines on three pages.
  EXPECT_EQ(pages, 3);
  ASSERT_EQ(body.size(), 19u);
  EXPECT_EQ(body[0].substr(8, 17), "06-01-95  Deposit");
  EXPECT_EQ(body[1], std::string(17, ' ') + "*FROM SALES");
  EXPECT_EQ(body[2].substr(8), "06-01-95  ITEM 1" + std::string(49, ' ') + "$1.00");
  EXPECT_EQ(body.back().substr(0, 20), "CHK ACCOUNT BALANCE:");
  // 1 + ... + 12 = 78 out, 250 in, 25.50 out: 146.50 in.
  EXPECT_EQ(body.back().substr(43), "TRANSACTION TOTAL:         $146.50CR");
  // The screen does not wait between screens of a printed listing, nor at its end.
  EXPECT_EQ(Prompt(), "");
}

TEST_F(LedgerListSession, ScreenPausesWhenRow21IsPassed) {
  MakeAccount("ACC");
  for (int day = 1; day <= 16; ++day)
    Post("ACC", day, "05-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "-95", "",
         "ITEM " + std::to_string(day));
  const std::string start = R"("ACC" Enter "05-01-95" Enter Enter "n" )";
  // Nothing typed once the listing runs: it stops at the pause after the first full screen.
  ASSERT_EQ(Run(&ListLedger, start), Ended::kScriptEnded);
  EXPECT_EQ(Prompt(), "Press SPACE BAR for next screen...");
  EXPECT_EQ(c.t.Row(7).substr(18, 7), "ITEM 1 ");
  EXPECT_EQ(c.t.Row(21).substr(18, 7), "ITEM 15");
  EXPECT_EQ(c.t.RowTrimmed(22), "");

  // Again, with a key passed over before each of the 16 records read up to the pause, then
  // Space for the next screen, which starts with the heading and ends with the balance line.
  std::string keys = start;
  for (int i = 0; i < 16; ++i) keys += "\"x\" ";
  ASSERT_EQ(Run(&ListLedger, keys + "Space"), Ended::kScriptEnded);
  EXPECT_EQ(c.t.RowTrimmed(1), kListingTitle);
  EXPECT_EQ(c.t.Row(7).substr(18, 7), "ITEM 16");
  EXPECT_EQ(c.t.Row(9).substr(0, 20), "ACC ACCOUNT BALANCE:");
  EXPECT_EQ(Prompt(), "  Press C/R to continue...");

  // Esc at the pause returns to the menu without the next screen.
  std::string fillers;
  for (int i = 0; i < 16; ++i) fillers += "\"x\" ";
  ASSERT_EQ(Run(&ListLedger, start + fillers + "Esc"), Ended::kReturned);
  EXPECT_EQ(c.t.Row(21).substr(18, 7), "ITEM 15");
  EXPECT_EQ(c.t.State().StepCode, 0);
  // Esc while the listing runs stops it at once.
  ASSERT_EQ(Run(&ListLedger, start + "Esc"), Ended::kReturned);
  EXPECT_EQ(c.t.RowTrimmed(7), "");
}

TEST(LedgerListLine, EntryLineOfANonCheckingAccountHasNoCheckColumn) {
  kestrel::testing::TestSession t;
  t.State().profile[75] = "I";
  LedgerAccount account;
  account.control.GlLastCheck = kNotCheckingMark;
  LedgerEntryRecord e;
  e.GlDate = "06-01-95";
  e.GlCheckNumber = kNotCheckingMark;
  e.GlPayee = "TRANSFER";
  e.GlCode = "5";
  e.GlReference = "   12-47";
  e.GlAmount = -1234.5;
  EXPECT_EQ(LedgerEntryLineText(t.Session(), account, e),
            std::string(8, ' ') + "01-06-95  TRANSFER" + std::string(23, ' ') + "  5  " +
                "   12-47" + std::string(7, ' ') + "$1,234.50CR");
  EXPECT_EQ(LedgerMemoLineText("  "), "");
  EXPECT_EQ(LedgerMemoLineText("PAID"), std::string(17, ' ') + "*PAID");
}

}  // namespace
}  // namespace kestrel::ledger
