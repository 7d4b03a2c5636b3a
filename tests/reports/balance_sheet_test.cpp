/*
 * Checks the balance sheet in three steps: the rules that place a balance among assets or
 * liabilities, the printed page after an operator's answers, and the saving of a changed
 * description. SheetCompany builds a company with known balances, so that each total can be worked
 * out by hand. The printing tests play a key script through BalanceSheet and compare the start of
 * the page line by line. The last test cuts the power at one call after another while a
 * description is written, and compares the bytes of BALSHT with the old and the new state.
 */
#include "reports/balance_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/company_files.h"
#include "data/item_record.h"
#include "data/record_codec.h"
#include "data/text.h"
#include "data/text_records.h"
#include "inventory/item_file.h"
#include "inventory/item_file_create.h"
#include "ledger/ledger_account.h"
#include "list_fixture.h"
#include "support/crash_session.h"

namespace kestrel::reports {
namespace {

using Kind = BalanceCandidate::Kind;
using list_test::At;
using testing::TestSession;

BalanceCandidate Candidate(Kind kind, int64_t cents) {
  BalanceCandidate c;
  c.kind = kind;
  c.cents = cents;
  return c;
}

TEST(BalanceSheetPasses, WhichPassShowsACandidateAndWhereItCounts) {
  struct Case {
    const char* what;
    BalanceCandidate c;
    bool asset;
    bool liability;
    BalanceTotals added;
  };
  // The kind and the sign together choose the pass, and the totals follow their own rule. Negative
  // receivables are shown in neither pass but would still lower the assets by 5.00 if added; an
  // overdrawn ledger account of -3,000.00 counts as 3,000.00 of liabilities, with its sign turned.
  const std::vector<Case> cases = {
      {"inventory", Candidate(Kind::kInventory, 3000), true, false, {3000, 0}},
      {"receivables", Candidate(Kind::kReceivables, 150000), true, false, {150000, 0}},
      {"negative receivables in neither pass",
       Candidate(Kind::kReceivables, -500),
       false,
       false,
       {-500, 0}},
      {"payables", Candidate(Kind::kPayables, 7000), false, true, {0, 7000}},
      {"negative payables lower the liabilities",
       Candidate(Kind::kPayables, -2000),
       false,
       true,
       {0, -2000}},
      {"a ledger account in funds", Candidate(Kind::kLedger, 500000), true, false, {500000, 0}},
      {"an overdrawn ledger account", Candidate(Kind::kLedger, -300000), false, true, {0, 300000}},
      {"a zero balance in neither pass", Candidate(Kind::kLedger, 0), false, false, {0, 0}},
      {"a missing ledger file", Candidate(Kind::kMissingLedger, 0), false, false, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ShownAmongAssets(c.c), c.asset);
    EXPECT_EQ(ShownAmongLiabilities(c.c), c.liability);
    // New totals for each case, so that what they hold afterwards is what this one candidate
    // added.
    BalanceTotals totals;
    AddToBalanceTotals(c.c, &totals);
    EXPECT_EQ(totals.assets, c.added.assets);
    EXPECT_EQ(totals.liabilities, c.added.liabilities);
  }
}

// Receivables 1,500.00 and payables -20.00 in BALSHT; ledger accounts CHECK (5,000.00), LOAN
// (-3,000.00), ZERO (0.00) and GHOST (registered, no file); item 20 with 10 units at 2.50 and
// 4 at 1.25.
class SheetCompany {
 public:
  // Failures are reported with EXPECT here, as googletest's ASSERT macros cannot be used in a
  // constructor.
  explicit SheetCompany(bool inventory = true) : l("8") {
    // With inventory control the item file is PR1, whose items carry their cost layers.
    t().State().profile[17] = inventory ? "Y" : "N";
    S().Close(data::kItemChannel);
    EXPECT_TRUE(inventory::CreateItemFile(S()).ok());
    // Records 1 and 2 of BALSHT hold the two totals. The ledger accounts follow in the order they
    // are registered, CHECK 3, LOAN 4 and ZERO 5, which is why GHOST goes to record 6 and the
    // tests look for LOAN's description in record 4.
    SetTotal(1, 150000);
    SetTotal(2, -2000);
    Ledger("CHECK", "Checking account", 500000);
    Ledger("LOAN", "Loan account", -300000);
    Ledger("ZERO", "Petty cash", 0);
    // GHOST's record is written directly because Ledger() would also create the account file,
    // which has to be absent here. The line count must then be raised by hand to take in record 6.
    data::BalanceRecord ghost;
    ghost.BalDescription = "Old savings";
    ghost.BalValue = "GHOST";
    EXPECT_TRUE(data::WriteRecord(*S().File(data::kBalanceChannel), 6, ghost).ok());
    S().state.counts.BalanceLineCount = 6;
    data::ItemRecord item;
    EXPECT_TRUE(inventory::ReadItem(S(), 20, &item).ok());
    item.ItemDescription = "WIDGET";
    // 10 * 2.50 + 4 * 1.25 = 30.00, the inventory line of the sheet.
    item.ItemUnitsNewest = 10;
    item.ItemCostNewest = 2.5;
    item.ItemUnitsOldest = 4;
    item.ItemCostOldest = 1.25;
    EXPECT_TRUE(inventory::WriteItem(S(), 20, item).ok());
  }

  TestSession& t() { return l.t; }
  data::Session& S() { return l.t.Session(); }

  void SetTotal(int64_t record, int64_t cents) {
    data::BalanceRecord r;
    EXPECT_TRUE(data::SetBalanceCents(&r, cents).ok());
    EXPECT_TRUE(data::WriteRecord(*S().File(data::kBalanceChannel), record, r).ok());
  }

  // The balance is set between creating and registering the account. A failed ASSERT leaves only
  // this method, and the constructor goes on with the next account.
  void Ledger(const std::string& code, const std::string& description, int64_t cents) {
    ledger::LedgerAccount a;
    ASSERT_TRUE(ledger::OpenLedgerFiles(S(), code, &a).ok());
    ASSERT_TRUE(ledger::CreateLedgerAccount(a).ok());
    a.control.GlBalance = cents;
    ASSERT_TRUE(ledger::WriteLedgerControl(a).ok());
    ASSERT_TRUE(ledger::RegisterLedgerAccount(S(), a, description).ok());
    ledger::CloseLedgerAccount(a);
  }

  // Reads the record back from the file and drops the padding, so the result can be compared with
  // the plain text.
  std::string Description(int64_t record) {
    data::BalanceRecord r;
    EXPECT_TRUE(data::ReadRecord(*S().File(data::kBalanceChannel), record, &r).ok());
    return data::TrimRight(r.BalDescription);
  }

  list_test::ListCompany l;
};

// Eleven lines; "ASSETS" and a blank follow, so the first account of the sheet stands at index 13.
std::vector<std::string> Heading() {
  return {"", "",
          "", "",
          "", "",
          "", At({{34, "BALANCE SHEET"}}),
          "", At({{32, "DATE:  06-15-1995"}, {70, "PAGE 1"}}),
          ""};
}

TEST(BalanceSheetPrinted, BothPassesWithTheOperatorsChoices) {
  SheetCompany c;
  // Printer; assets: inventory Y, receivables Y, CHECK Y keeping its description, GHOST's
  // message; liabilities: payables Y, LOAN Y with a new description.
  EXPECT_EQ(c.l.Run(R"(Enter "Y" "Y" "Y" Enter Enter "Y" "Y" "Bank loan" Enter)", BalanceSheet),
            TestSession::Ended::kReturned);
  // Assets are 30.00 + 1,500.00 + 5,000.00 = 6,530.00. The payables of -20.00 are printed without
  // their sign but lower the liabilities: 3,000.00 - 20.00 = 2,980.00. The last line is the
  // difference, 3,550.00. ZERO is neither asked about nor printed.
  std::vector<std::string> want = Heading();
  for (const std::string& line : std::vector<std::string>{
           "ASSETS", "", At({{5, "INVENTORY VALUED AT COST"}, {40, "           $30.00"}}),
           At({{5, "ACCOUNTS RECEIVABLE"}, {40, "        $1,500.00"}}),
           At({{5, "Checking account"}, {40, "        $5,000.00"}}), "",
           At({{5, "TOTAL ASSETS"}, {60, "        $6,530.00"}}), "", "LIABILITIES", "",
           At({{5, "ACCOUNTS PAYABLE"}, {40, "           $20.00"}}),
           At({{5, "Bank loan"}, {40, "        $3,000.00"}}), "",
           At({{5, "TOTAL LIABILITIES"}, {60, "        $2,980.00"}}), "",
           At({{5, "TOTAL ASSETS AND LIABILITIES"}, {60, "        $3,550.00"}})})
    want.push_back(line);
  std::vector<std::string> printed = c.l.Printed();
  // The comparison below takes as many lines as are wanted; a shorter printout would put its end
  // iterator out of range.
  ASSERT_GE(printed.size(), want.size());
  EXPECT_EQ(std::vector<std::string>(printed.begin(), printed.begin() + want.size()), want);
  EXPECT_EQ(printed.size(), 66u) << "the sheet ends its page";

  EXPECT_EQ(c.Description(4), "Bank loan");
  EXPECT_EQ(c.Description(3), "Checking account");
  // The missing account keeps its registration, and the look leaves no files behind.
  EXPECT_EQ(c.Description(6), "Old savings");
  EXPECT_TRUE(c.t().FileBytes("!GHOST.001").empty());
  EXPECT_EQ(c.t().Beeps(), 1);
}

TEST(BalanceSheetPrinted, DeclinedAccountsAreLeftOutOfTheTotalsWithoutInventoryControl) {
  // With the profile set to "N" there is no inventory question, so the first answer after the
  // printer already belongs to the receivables.
  SheetCompany c(/*inventory=*/false);
  // Receivables N, CHECK Y, GHOST's message; payables N, LOAN Y keeping its description.
  EXPECT_EQ(c.l.Run(R"(Enter "N" "Y" Enter Enter "N" "Y" Enter)", BalanceSheet),
            TestSession::Ended::kReturned);
  // A declined balance is missing from its total too: 5,000.00 less 3,000.00 leaves 2,000.00, with
  // neither the 1,500.00 nor the -20.00 in it.
  std::vector<std::string> want = Heading();
  for (const std::string& line : std::vector<std::string>{
           "ASSETS", "", At({{5, "Checking account"}, {40, "        $5,000.00"}}), "",
           At({{5, "TOTAL ASSETS"}, {60, "        $5,000.00"}}), "", "LIABILITIES", "",
           At({{5, "Loan account"}, {40, "        $3,000.00"}}), "",
           At({{5, "TOTAL LIABILITIES"}, {60, "        $3,000.00"}}), "",
           At({{5, "TOTAL ASSETS AND LIABILITIES"}, {60, "        $2,000.00"}})})
    want.push_back(line);
  std::vector<std::string> printed = c.l.Printed();
  ASSERT_GE(printed.size(), want.size());
  EXPECT_EQ(std::vector<std::string>(printed.begin(), printed.begin() + want.size()), want);
}

TEST(BalanceSheetPrinted, EscAtAQuestionEndsThePage) {
  SheetCompany c;
  // Esc comes at the receivables question, when the inventory line is already on paper. No totals
  // follow, but the page is still filled up to 66 lines.
  EXPECT_EQ(c.l.Run(R"(Enter "Y" Esc)", BalanceSheet), TestSession::Ended::kReturned);
  std::vector<std::string> printed = c.l.Printed();
  ASSERT_EQ(printed.size(), 66u);
  EXPECT_EQ(printed[13], At({{5, "INVENTORY VALUED AT COST"}, {40, "           $30.00"}}));
  EXPECT_EQ(printed[14], "");
  EXPECT_EQ(c.t().State().StepCode, 0);
}

// A power loss at any write of a new description: BALSHT holds the old description or the new
// one, and every other byte of it is as it was.
TEST(BalanceSheetDescription, APowerLossAtAnyWriteLeavesTheOldOrTheNewDescription) {
  int sawOld = 0, sawNew = 0;
  // Each round builds a new company and lets the calls fail from the n-th on. The loop ends with
  // the first n that the write does not reach, so each of its calls has been the first to fail
  // once.
  for (int n = 1;; ++n) {
    SCOPED_TRACE("power lost at call " + std::to_string(n));
    SheetCompany c;
    c.S().CloseAll();
    const std::string file = c.S().DataFileName("BALSHT");
    const std::vector<uint8_t> before = c.t().FileBytes(file);
    // Record 4 (42-byte records) with "Bank loan" in its 30-byte description.
    std::vector<uint8_t> renamed = before;
    // Record 4 begins at byte 3 * 42 = 126, so the new text replaces bytes 126 to 155 and the
    // remaining 12 bytes of the record stay as they were.
    const std::string text = data::Padded("Bank loan", 30);
    ASSERT_GE(renamed.size(), 4u * 42);
    std::copy(text.begin(), text.end(), renamed.begin() + 3 * 42);
    testing::CrashSession dying(c.t());
    ASSERT_TRUE(data::OpenCompanyFiles(dying.session).ok());
    // Set only after the files are open, so that the opening does not use up the count.
    dying.FailFrom(n);
    const platform::Status st = WriteBalanceDescription(dying.session, 4, "Bank loan");
    const bool injected = dying.Injected();
    // The write must report success exactly when no call failed.
    EXPECT_EQ(st.ok(), !injected);
    dying.Crash();
    const std::vector<uint8_t> after = c.t().FileBytes(file);
    if (after == before) {
      ++sawOld;
    } else {
      EXPECT_EQ(after, renamed);
      ++sawNew;
    }
    if (!injected) {
      EXPECT_EQ(after, renamed);
      break;
    }
    // Keeps the loop from running on forever if a failure were injected in each round.
    ASSERT_LT(n, 10);
  }
  EXPECT_GT(sawOld, 0);
  // The one new version comes from the last, undisturbed round. Each interrupted round must
  // therefore have left the old description, which is stricter than the either-or check in the
  // loop.
  EXPECT_EQ(sawNew, 1);
}

}  // namespace
}  // namespace kestrel::reports
