// Printing a range of checks: the search for the starting check, the entries taken in file
// order, entries without a check number passed over, and the last check printed recorded.
#include "ledger/check_printing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ledger_fixture.h"

namespace kestrel::ledger {
namespace {

using testing::LedgerCompany;

// The entries leave two traps for a run: a deposit without a check number between the checks, and
// no check 1002. With three lines to the form, each printed check gives exactly three lines of
// output.
class CheckRun : public ::testing::Test {
 protected:
  void SetUp() override {
    c_.Open("CHK", &account_);
    c_.Post(account_, 100, "06-01-95", "1001", "Harbor Paper Supply", "May invoice");
    c_.Post(account_, -250, "06-02-95", "", "Deposit");
    c_.Post(account_, 1234.50, "06-03-95", "1003", "Coastal Power");
    c_.Post(account_, 75, "06-04-95", "1004", "Bay Courier");
    layout_.linesPerForm = 3;
    layout_.fields[0] = CheckLayoutRecord{1, 1, "#"};
    layout_.fields[1] = CheckLayoutRecord{2, 1, "P"};
    layout_.fields[2] = CheckLayoutRecord{3, 1, "$"};
    layout_.fields[3] = CheckLayoutRecord{3, 20, "M"};
  }
  std::vector<std::string> Printed() {
    std::vector<std::string> lines = c_.t.Printed();
    // Drops control bytes from the front of each line so that only the form text is compared. The
    // cast keeps bytes of 128 and up from counting as negative and being dropped too.
    for (std::string& line : lines)
      while (!line.empty() && static_cast<unsigned char>(line.front()) < 32) line.erase(0, 1);
    return lines;
  }

  LedgerCompany c_;
  LedgerAccount account_;
  CheckLayout layout_;
};

// A number that is not on file, whether in the gap (1002), below (999) or above (1005), is no
// error: the status stays ok and only the record number, not above zero, tells.
TEST_F(CheckRun, TheStartingCheckIsSearchedFromTheEnd) {
  struct Case {
    int64_t number;
    bool found;
  } cases[] = {{1001, true},  {1003, true}, {1004, true},
               {1002, false}, {999, false}, {1005, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    int64_t record = -1;
    ASSERT_TRUE(FindCheckEntry(account_, c.number, &record).ok());
    EXPECT_EQ(record > 0, c.found);
    if (record > 0) {
      LedgerEntryRecord entry;
      ASSERT_TRUE(ReadLedgerEntry(account_, record, &entry).ok());
      EXPECT_EQ(CheckNumberOf(entry.GlCheckNumber), c.number);
    }
  }
}

TEST_F(CheckRun, From1001To1003Without1002PrintsTwoChecksAndRecords1003) {
  int64_t from = 0;
  ASSERT_TRUE(FindCheckEntry(account_, 1001, &from).ok());
  int64_t last = 0;
  platform::Status printed;
  // The range starts at a record number but ends at a check number, so the start has to be looked
  // up first.
  ASSERT_TRUE(
      PrintCheckRange(c_.t.Session(), account_, layout_, from, 1003, nullptr, &last, &printed)
          .ok());
  EXPECT_TRUE(printed.ok());
  EXPECT_EQ(last, 1003);
  // The amount is filled with asterisks to 12 characters, so seven blanks bring the memo to
  // position 20.
  const std::vector<std::string> expected = {
      "1001", "Harbor Paper Supply", "*****$100.00       May invoice",
      "1003", "Coastal Power",       "***$1,234.50",
  };
  EXPECT_EQ(Printed(), expected);
  // Reads the control record again, so the number compared is the one on file.
  ASSERT_TRUE(ReadLedgerControl(account_).ok());
  EXPECT_EQ(account_.control.GlLastCheckPrinted, 1003);
}

// The stop function answers true at once, yet check 1001 comes out whole: a stop takes effect
// between checks, not before the first.
TEST_F(CheckRun, AStopAfterTheFirstCheckStillRecordsIt) {
  int64_t from = 0;
  ASSERT_TRUE(FindCheckEntry(account_, 1001, &from).ok());
  int64_t last = 0;
  platform::Status printed;
  ASSERT_TRUE(
      PrintCheckRange(
          c_.t.Session(), account_, layout_, from, 1004, [] { return true; }, &last, &printed)
          .ok());
  EXPECT_EQ(last, 1001);
  EXPECT_EQ(Printed().size(), 3u);
  ASSERT_TRUE(ReadLedgerControl(account_).ok());
  EXPECT_EQ(account_.control.GlLastCheckPrinted, 1001);
}

}  // namespace
}  // namespace kestrel::ledger
