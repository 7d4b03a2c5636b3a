// Session tests of the chart functions: editing a code (1.8), printing the chart (9.4), and
// the code question with its list box.
#include "ledger/chart_dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "data/codec.h"
#include "data/records.h"
#include "data/standard_chart.h"
#include "ledger/chart.h"
#include "ledger/checkbook_posting.h"
#include "ledger_fixture.h"

namespace kestrel::ledger {
namespace {

using testing::LedgerCompany;
using Ended = kestrel::testing::TestSession::Ended;

// The tests queue keys, run one dialog function on them, and then compare the screen, the session
// state, the printout or the bytes of the files.
class ChartSession : public ::testing::Test {
 protected:
  ChartSession() {
    for (int n = 1; n <= data::kStandardChartRecords; ++n) {
      data::LedgerAccountRecord r;
      r.LedDescription = std::string(data::StandardChartDescription(n));
      EXPECT_TRUE(data::WriteRecord(*c.t.Session().File(data::kLedgerChartChannel), n, r).ok());
    }
    c.Reopen();
  }

  // kReturned means the function ended by itself. kScriptEnded means it still waited for a key
  // when they ran out, which leaves its question on the screen to be read.
  Ended Run(void (*function)(data::Session&), const std::string& keys) {
    c.t.Keys(keys);
    return c.t.Run(function);
  }

  // Code n begins at byte (n - 1) * 38 and its budget follows the 30 characters of description:
  // for code 6 that is 5 * 38 + 30 = 220. The record must exist, since subspan does not check its
  // bounds.
  double Budget(int code) const {
    std::vector<uint8_t> bytes = c.t.FileBytes("EXPACC2.001");
    return data::DecodeS4(std::span<const uint8_t>(bytes).subspan((code - 1) * 38 + 30, 4));
  }

  LedgerCompany c;
};

TEST_F(ChartSession, EditingCode120GrowsTheChart) {
  c.t.State().MenuItem = "8";
  ASSERT_EQ(Run(&EditChartAccount, R"("120" Enter)"), Ended::kScriptEnded);
  EXPECT_EQ(c.t.RowTrimmed(25), "1.8.2  Enter expense 120 DESCRIPTION  F6=LB");
  ASSERT_EQ(Run(&EditChartAccount, R"("120" Enter "Equipment rental" Enter "1200.00" Enter)"),
            Ended::kReturned);
  EXPECT_EQ(c.Records("EXPACC2.001", 38), 120);
  EXPECT_EQ(c.Field("EXPACC2.001", 120, 0, 30, 38), "Equipment rental" + std::string(14, ' '));
  EXPECT_EQ(Budget(120), 1200);
  // Growing from 104 records to 120 creates 15 codes that nobody entered. They must be filled with
  // blanks, not with zero bytes.
  for (int code = 105; code <= 119; ++code)
    EXPECT_EQ(c.Field("EXPACC2.001", code, 0, 30, 38), std::string(30, ' ')) << code;
  EXPECT_EQ(c.t.State().counts.LedgerAccountCount, 120);
  EXPECT_EQ(c.t.State().StepCode, 0);
}

TEST_F(ChartSession, ZeroBlanksTheDescriptionAndEmptyAnswersKeep) {
  c.t.State().MenuItem = "8";
  ASSERT_EQ(Run(&EditChartAccount, R"("6" Enter Enter "500.00" Enter)"), Ended::kReturned);
  EXPECT_EQ(c.Field("EXPACC2.001", 6, 0, 30, 38), "Advertising" + std::string(19, ' '));
  EXPECT_EQ(Budget(6), 500);

  // As a description, 0 is a command and not text: it clears the field, while a bare Enter at the
  // budget keeps the 500.
  ASSERT_EQ(Run(&EditChartAccount, R"("6" Enter "0" Enter Enter)"), Ended::kReturned);
  EXPECT_EQ(c.Field("EXPACC2.001", 6, 0, 30, 38), std::string(30, ' '));
  EXPECT_EQ(Budget(6), 500);
  // Blanking a code leaves its record in place, because the record number is the code.
  EXPECT_EQ(c.Records("EXPACC2.001", 38), 104);
}

TEST_F(ChartSession, CodesOutsideTheRangeAreRefusedAndF10GoesBack) {
  c.t.State().MenuItem = "8";
  // 0 and letters beep; F10 at the budget goes back to the description.
  ASSERT_EQ(Run(&EditChartAccount,
                R"("0" Enter "abc" Enter "7" Enter "Bad debts" Enter F10 "Bad debts 2" Enter )"
                R"(Esc)"),
            Ended::kReturned);
  EXPECT_EQ(c.t.Beeps(), 2);
  // Esc came at the budget, yet the second description is in the file: the answer finished with
  // Enter stands.
  EXPECT_EQ(c.Field("EXPACC2.001", 7, 0, 30, 38), "Bad debts 2" + std::string(19, ' '));
  EXPECT_EQ(Budget(7), 0);
}

TEST_F(ChartSession, ChartListingPrintsEveryDefinedCodeWithPages) {
  c.t.State().MenuGroup = "9";
  c.t.State().MenuItem = "4";
  c.t.State().profile[9] = "5";  // 30 lines to a form, pages full after 9 codes
  ASSERT_EQ(Run(&PrintChart, "Enter"), Ended::kReturned);
  std::vector<std::string> lines = c.t.Printed();
  ASSERT_FALSE(lines.empty());
  // The control character that cancels condensed print comes first.
  if (!lines[0].empty() && lines[0][0] == '\x12') lines[0].erase(0, 1);

  int pages = 0, codes = 0, onPage = 0, most = 0;
  for (const std::string& line : lines) {
    if (line.find("CHART OF INCOME AND EXPENSE ACCOUNTS") != std::string::npos) {
      ++pages;
      EXPECT_EQ(line.substr(22, 36), "CHART OF INCOME AND EXPENSE ACCOUNTS");
      EXPECT_EQ(line.substr(69), "PAGE " + std::to_string(pages));
      onPage = 0;
    } else if (line.size() > 14 && line.substr(0, 7) == "       " &&
               std::isdigit(static_cast<unsigned char>(line[9]))) {
      // The code is right-aligned, so line[9] is its last digit for 1 as well as for 104. The
      // column heading has the D of CODE there and is not counted.
      ++codes;
      most = std::max(most, ++onPage);
    }
  }
  // 35 defined codes of the standard chart: 1, 2, 6-34 and 101-104.
  EXPECT_EQ(codes, 35);
  // At 9 codes to a page, 35 codes fill three pages and put 8 on the fourth.
  EXPECT_EQ(pages, 4);
  EXPECT_EQ(most, 9);
  EXPECT_EQ(lines.size() % 30, 0u) << lines.size();

  EXPECT_EQ(lines[1].substr(22),
            "CHART OF INCOME AND EXPENSE ACCOUNTS" + std::string(11, ' ') + "PAGE 1");
  EXPECT_EQ(lines[3], "       CODE   DESCRIPTION");
  EXPECT_EQ(lines[5], "         1    Returns and allowances");
  EXPECT_EQ(lines[7], "         6    Advertising");
}

TEST_F(ChartSession, EscStopsTheListing) {
  c.t.State().MenuGroup = "9";
  c.t.State().MenuItem = "4";
  // Esc is already waiting when the listing starts, so not even the first code is printed.
  ASSERT_EQ(Run(&PrintChart, "Enter Esc"), Ended::kReturned);
  for (const std::string& line : c.t.Printed())
    EXPECT_EQ(line.find("Returns and allowances"), std::string::npos);
}

TEST_F(ChartSession, CodeZeroFromTheListBoxIsTheMultipleExpenseItem) {
  LedgerAccount account;
  c.Open("CHK", &account);
  ASSERT_TRUE(RegisterLedgerAccount(c.t.Session(), account, "Checking").ok());
  CloseLedgerAccount(account);
  c.t.State().MenuItem = "3";
  // A bank charge: date, description, then F6 at the code.
  ASSERT_EQ(Run(&PostCharges, R"("CHK" Enter Enter Enter F6)"), Ended::kScriptEnded);
  bool listed = false;
  for (int row = 1; row <= 24; ++row)
    if (c.t.Row(row).find("      0-MULTIPLE EXPENSE ACCOUNT ITEM") != std::string::npos)
      listed = true;
  EXPECT_TRUE(listed);
  ASSERT_EQ(
      Run(&PostCharges, R"("CHK" Enter Enter Enter F6 Enter Enter "4.00" Enter Enter "y" Esc)"),
      Ended::kReturned);
  // Record 2 is the first entry, after the account's control record. The code is right-aligned in
  // three characters, so code 0 is stored as a visible 0 and not as blanks.
  EXPECT_EQ(c.Field("!CHK.001", 2, 54, 3), "  0");
  EXPECT_EQ(c.Field("!CHK.001", 2, 24, 30), "Bank charge" + std::string(19, ' '));
  EXPECT_EQ(c.Field("!CHK.001", 2, 0, 10), "         4");
}

}  // namespace
}  // namespace kestrel::ledger
