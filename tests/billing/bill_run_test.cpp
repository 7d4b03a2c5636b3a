#include "billing/bill_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "accounts/account_balance.h"
#include "billing/bill_fixture.h"
#include "billing/bill_post.h"
#include "data/company_files.h"
#include "data/money.h"
#include "data/record_codec.h"
#include "inventory/item_file.h"
#include "platform/fault_file_system.h"
#include "support/printed_lines.h"

namespace kestrel::billing {
namespace {

using bill_test::BillCompany;
using bill_test::EntrySpec;
using bill_test::kToday;
using testing::At;
using testing::Printed;
using testing::TestSession;

constexpr int64_t kNotBilled = 999999;

// Three receivables in name order: Adams owes 120.00 of new charges on a 1.00 carried balance;
// Brown owes nothing but pays 25.00 a week, twice more; Clark's next bill is not due yet.
struct ThreeAccounts {
  int64_t adams = 0, brown = 0, clark = 0;
};
ThreeAccounts AddThreeAccounts(BillCompany& c) {
  ThreeAccounts a;
  a.adams = c.AddDue(0, "1", 19950515, "Adams, Ann", "7");
  c.AddEntries(a.adams, {{100.00, 50195, 51595, 20}, {20.00, 60195, kNotBilled, 20}});
  data::HeaderRecord h = c.Header(a.adams);
  h.HdrCarriedBalance = 100;
  h.HdrBalance = 12100;
  c.WriteHeader(a.adams, h);

  a.brown = c.AddDue(0, "7", 19950601, "Brown, Bob");
  h = c.Header(a.brown);
  h.HdrRegularAmount = 25.00;
  h.HdrPaymentsLeft = 2;
  c.WriteHeader(a.brown, h);

  a.clark = c.AddDue(5000, "1", 19950701, "Clark, Cy");
  c.AddEntries(a.clark, {{50.00, 50195, 51595}});
  c.SetTotal(1, 12100 + 5000);
  return a;
}

void NewWorkFile(TestSession& t, data::Session& s) {
  ASSERT_TRUE(t.Platform().files.WriteLines(s.DataFileName(kWorkFileBase), {}).ok());
}

class BillRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ThreeAccounts a = AddThreeAccounts(c);
    adams = a.adams;
    brown = a.brown;
    clark = a.clark;
  }

  ScanResult Scan(bool draft) {
    NewWorkFile(t, c.S());
    return ScanAndCompose(c.S(), c.Settings(draft));
  }
  std::vector<std::string> WorkFile() {
    std::vector<std::string> lines;
    EXPECT_TRUE(t.Platform().files.ReadLines(c.S().DataFileName(kWorkFileBase), &lines).ok());
    return lines;
  }
  std::vector<uint8_t> DataBytes() {
    std::vector<uint8_t> all;
    for (const char* f : {"ACCOUNT.001", "ACCTHDR.001", "BALSHT.001"}) {
      const std::vector<uint8_t> b = t.FileBytes(f);
      all.insert(all.end(), b.begin(), b.end());
    }
    return all;
  }

  TestSession t;
  BillCompany c{t};
  int64_t adams = 0, brown = 0, clark = 0;
};

TEST_F(BillRunTest, FinalRunStampsPostsAndMovesTheNextDates) {
  const ScanResult scan = Scan(/*draft=*/false);
  EXPECT_EQ(scan.bills, 2);
  EXPECT_FALSE(scan.stopped);

  // Adams: the new charge stamped, 1/12 of 18 % of the 101.00 billed before posted as interest.
  std::vector<data::EntryRecord> chain = c.Chain(adams);
  ASSERT_EQ(chain.size(), 3u);
  EXPECT_EQ(chain[0].EntBilledDate, 51595);
  EXPECT_EQ(chain[1].EntBilledDate, kToday);
  EXPECT_DOUBLE_EQ(chain[2].EntAmount, 1.51);
  EXPECT_EQ(chain[2].EntItemNumber, kInterestItem);
  EXPECT_EQ(chain[2].EntKind, "1");
  EXPECT_EQ(chain[2].EntDate, kToday);
  EXPECT_EQ(chain[2].EntBilledDate, kToday);
  EXPECT_EQ(chain[2].EntAccountId, "7");
  EXPECT_EQ(chain[2].EntHeaderRecord, adams);
  EXPECT_EQ(chain[2].EntEmployeeInitials, "0");
  data::HeaderRecord h = c.Header(adams);
  EXPECT_EQ(h.HdrBalance, 12251);
  EXPECT_EQ(h.HdrLastEntry, 5);  // after Clark's entry 4
  EXPECT_EQ(h.HdrNextMonth, 7);  // 05-15 one month on is 06-15, today: on to 07-15
  EXPECT_EQ(h.HdrNextDay, 15);

  // Brown: the first entry of the account is the regular charge; one payment left.
  chain = c.Chain(brown);
  ASSERT_EQ(chain.size(), 1u);
  EXPECT_DOUBLE_EQ(chain[0].EntAmount, 25.00);
  EXPECT_EQ(chain[0].EntItemNumber, kRegularChargeItem);
  h = c.Header(brown);
  EXPECT_EQ(h.HdrFirstEntry, h.HdrLastEntry);
  EXPECT_EQ(h.HdrBalance, 2500);
  EXPECT_EQ(h.HdrPaymentsLeft, 1);
  EXPECT_EQ(h.HdrNextMonth * 100 + h.HdrNextDay, 622);  // 06-01 + 7 days until after 06-15

  // Clark untouched; the total moved by both balances' changes; ACCOUNT counts the new entries.
  EXPECT_EQ(c.Header(clark).HdrBalance, 5000);
  EXPECT_EQ(c.Header(clark).HdrNextMonth, 7);
  EXPECT_EQ(c.Chain(clark).size(), 1u);
  EXPECT_EQ(c.Total(1), 17100 + 151 + 2500);
  EXPECT_EQ(c.EntryAt(1).EntAmount, 6);

  // The work file: two bills of 62 lines each, the second for Brown.
  const std::vector<std::string> work = WorkFile();
  ASSERT_EQ(work.size(), 2u * 62);
  EXPECT_EQ(work[61], "1");
  EXPECT_EQ(work[62 + 9], "0           Brown, Bob");

  // A second run today finds nothing due.
  EXPECT_EQ(Scan(false).bills, 0);
}

TEST_F(BillRunTest, DraftRunWritesOnlyTheWorkFileAndTheRegularItemsName) {
  const std::vector<uint8_t> before = DataBytes();
  const ScanResult scan = Scan(/*draft=*/true);
  EXPECT_EQ(scan.bills, 2);
  EXPECT_EQ(DataBytes(), before);
  const std::vector<std::string> work = WorkFile();
  ASSERT_EQ(work.size(), 2u * 62);
  EXPECT_EQ(work[1], "0                               D R A F T    B I L L");
  data::ItemRecord item;
  ASSERT_TRUE(inventory::ReadItem(c.S(), 9, &item).ok());
  EXPECT_EQ(item.ItemDescription, "Regular payment");
}

TEST_F(BillRunTest, TheLastScheduledPaymentIsChargedOnceAndUnlimitedOnesNeverCount) {
  struct Case {
    int64_t left, after;
  } cases[] = {{1, 0}, {999, 999}, {998, 997}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.left);
    data::HeaderRecord h = c.Header(brown);
    h.HdrPaymentsLeft = k.left;
    h.HdrNextYear = 1995;
    h.HdrNextMonth = 6;
    h.HdrNextDay = 1;
    c.WriteHeader(brown, h);
    Scan(false);
    EXPECT_EQ(c.Header(brown).HdrPaymentsLeft, k.after);
  }
  // With none left, Brown is not due again (the balance of 75.00 is now billed, though).
  data::HeaderRecord h = c.Header(brown);
  h.HdrPaymentsLeft = 0;
  h.HdrBalance = 0;
  h.HdrNextMonth = 6;
  h.HdrNextDay = 1;
  c.WriteHeader(brown, h);
  EXPECT_EQ(Scan(false).bills, 0);
}

TEST_F(BillRunTest, TheBalanceIsPutRightFromTheBill) {
  // A stored balance that drifted from the entries is replaced by the balance due of the bill.
  data::HeaderRecord h = c.Header(adams);
  h.HdrBalance = 9999;
  c.WriteHeader(adams, h);
  c.SetTotal(1, 9999 + 5000);
  Scan(false);
  EXPECT_EQ(c.Header(adams).HdrBalance, 12251);
  EXPECT_EQ(c.Total(1), 12251 + 5000 + 2500);
}

TEST_F(BillRunTest, UnbilledTimeIsPostedAndCleared) {
  data::HeaderRecord h = c.Header(adams);
  h.HdrUnbilledTime = 60.00;
  c.WriteHeader(adams, h);
  Scan(false);
  const std::vector<data::EntryRecord> chain = c.Chain(adams);
  ASSERT_EQ(chain.size(), 4u);
  EXPECT_EQ(chain[3].EntItemNumber, kTimeBillingItem);
  EXPECT_DOUBLE_EQ(chain[3].EntAmount, 60.00);
  EXPECT_EQ(c.Header(adams).HdrUnbilledTime, 0);
  EXPECT_EQ(c.Header(adams).HdrBalance, 12251 + 6000);
}

TEST_F(BillRunTest, EntryAndHeaderBytesOfABilledAccount) {
  Scan(false);
  // The interest entry as the file holds it: ID code, header 1, amount text, the billed and
  // entry dates, kind "1", item 8, initials "0", no link.
  const std::vector<uint8_t> account = t.FileBytes("ACCOUNT.001");
  ASSERT_GE(account.size(), 5u * 58);
  const auto record = account.begin() + 4 * 58;  // record 5
  EXPECT_EQ(std::string(record, record + 6), "     7");
  EXPECT_EQ(std::vector<uint8_t>(record + 6, record + 10), (std::vector<uint8_t>{0, 0, 0, 0x81}));
  EXPECT_EQ(std::string(record + 10, record + 22), "        1.51");
  EXPECT_EQ(std::string(record + 30, record + 31), "1");
  EXPECT_EQ(std::string(record + 39, record + 42), "  0");
}

std::vector<uint8_t> AccountFiles(const TestSession& t) {
  std::vector<uint8_t> all;
  for (const char* f : {"ACCOUNT.001", "ACCTHDR.001", "BALSHT.001"}) {
    const std::vector<uint8_t> b = t.FileBytes(f);
    all.insert(all.end(), b.begin(), b.end());
  }
  return all;
}

// ---- printing the work file and the dialogue ---------------------------------------------------

class BillPrintTest : public ::testing::Test {
 protected:
  // Four due accounts, a draft scan: four bills of 65 lines in the work file.
  void SetUp() override {
    for (const char* name : {"Adams, Ann", "Brown, Bob", "Clark, Cy", "Dunn, Di"})
      accounts.push_back(
          c.AddDue(1000 * static_cast<int64_t>(accounts.size() + 1), "1", 19950601, name));
    NewWorkFile(t, c.S());
    ASSERT_EQ(ScanAndCompose(c.S(), c.Settings(true)).bills, 4);
    c.State().PrinterReady = true;
  }
  // The name line of each bill printed, in order.
  std::vector<std::string> NamesPrinted() {
    std::vector<std::string> names;
    for (const std::string& line : Printed(t))
      if (line.rfind("           ", 0) == 0 && line.find(", ") != std::string::npos)
        names.push_back(line.substr(11));
    return names;
  }

  TestSession t;
  BillCompany c{t};
  std::vector<int64_t> accounts;
};

TEST_F(BillPrintTest, EveryBillFillsOneFormAndEndsWithItsRestartNumber) {
  const PrintResult result = PrintWorkFile(c.S(), 0);
  EXPECT_FALSE(result.stopped);
  EXPECT_EQ(result.bills, 4);
  const std::vector<std::string> printed = Printed(t);
  ASSERT_EQ(printed.size(), 4u * 66);
  for (int bill = 0; bill < 4; ++bill) {
    SCOPED_TRACE(bill);
    const size_t end = static_cast<size_t>(bill) * 66 + 61;
    EXPECT_EQ(printed[end], "   R: " + std::to_string(bill + 1));
    for (size_t i = end + 1; i < end + 5; ++i) EXPECT_EQ(printed[i], "");
    EXPECT_EQ(printed[end - 61 + 1], At({{32, "D R A F T    B I L L"}}));
  }
  EXPECT_EQ(NamesPrinted(),
            (std::vector<std::string>{"Adams, Ann", "Brown, Bob", "Clark, Cy", "Dunn, Di"}));
}

TEST_F(BillPrintTest, ARestartNumberPrintsTheBillsAfterIt) {
  struct Case {
    int64_t restart;
    std::vector<std::string> names;
  } cases[] = {
      {0, {"Adams, Ann", "Brown, Bob", "Clark, Cy", "Dunn, Di"}},
      {3, {"Dunn, Di"}},
      {4, {}},
      {9, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.restart);
    t.Platform().printer.Clear();
    PrintWorkFile(c.S(), k.restart);
    EXPECT_EQ(NamesPrinted(), k.names);
    EXPECT_EQ(Printed(t).size(), 66 * k.names.size());
  }
  PrintWorkFile(c.S(), 3);
  EXPECT_EQ(Printed(t)[61], "   R: 4");
}

TEST_F(BillPrintTest, SingleSheetsWaitBeforeEachBillAndResetThePrinter) {
  c.State().profile[6] = "S";
  c.State().PrinterReady = false;
  t.Keys("Enter");
  // The first sheet is printed, then the program waits for the second.
  EXPECT_EQ(t.Run([&](data::Session& s) { PrintWorkFile(s, 0); }),
            TestSession::Ended::kScriptEnded);
  const std::vector<std::string> raw = t.Printed();
  ASSERT_FALSE(raw.empty());
  EXPECT_EQ(raw[0].substr(0, 2),
            "\x1b"
            "8");
  EXPECT_EQ(Printed(t).size(), 66u);
  EXPECT_EQ(NamesPrinted(), std::vector<std::string>{"Adams, Ann"});
  EXPECT_EQ(t.RowTrimmed(25),
            "Load SINGLE SHEET BILL FORM in printer positioned at top of form. Press C/R");
  EXPECT_EQ(t.Beeps(), 2);
}

TEST_F(BillPrintTest, EscAtASingleSheetOrWhilePrintingEndsTheForm) {
  c.State().profile[6] = "S";
  t.Keys("Esc");
  t.Run([&](data::Session& s) {
    const PrintResult r = PrintWorkFile(s, 0);
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(r.bills, 0);
  });
  EXPECT_TRUE(Printed(t).empty());

  c.State().profile[6] = "C";
  t.Keys("Esc");
  t.Run([&](data::Session& s) {
    const PrintResult r = PrintWorkFile(s, 0);
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(r.bills, 0);
  });
  // Stopped part way into the first bill: fed on to the end of its form.
  EXPECT_EQ(Printed(t).size(), 66u);
}

// The restart lines printed: one per bill.
int BillsPrinted(const TestSession& t) {
  int bills = 0;
  for (const std::string& line : Printed(t))
    if (line.rfind("   R:", 0) == 0) ++bills;
  return bills;
}

class BillRunDialogue : public ::testing::Test {
 protected:
  void SetUp() override {
    const ThreeAccounts a = AddThreeAccounts(c);
    adams = a.adams;
    c.S().CloseAll();
  }
  TestSession t;
  BillCompany c{t};
  int64_t adams = 0;
};

TEST_F(BillRunDialogue, DraftRunPrintsTheBillsAndChangesNoAccount) {
  const std::vector<uint8_t> before = AccountFiles(t);
  t.Keys(R"("d" "n" Enter)");
  EXPECT_EQ(t.Run(&BillRun), TestSession::Ended::kReturned);
  EXPECT_EQ(AccountFiles(t), before);
  EXPECT_EQ(Printed(t).size(), 2u * 66);
  EXPECT_EQ(t.State().StepCode, 0);
}

TEST_F(BillRunDialogue, FinalRunBillsPrintsAndClearsTheRestartState) {
  t.Keys(R"("x" "F" "Y" "N" Enter)");
  EXPECT_EQ(t.Run(&BillRun), TestSession::Ended::kReturned);
  EXPECT_EQ(t.Beeps(), 1);
  EXPECT_EQ(Printed(t).size(), 2u * 66);
  c.Open();
  EXPECT_EQ(c.Header(adams).HdrBalance, 12251);
  EXPECT_EQ(t.State().BillRunRestartState, 0);
}

TEST_F(BillRunDialogue, NoBackupNoRun) {
  const std::vector<uint8_t> before = AccountFiles(t);
  t.Keys(R"("F" "N")");
  t.Run(&BillRun);
  EXPECT_EQ(t.RowTrimmed(25),
            "COMPLETE BACKUP PROCEDURE BEFORE PROCEEDING.  Press C/R to continue.");
  t.Keys("Enter");
  EXPECT_EQ(t.Run([](data::Session&) {}), TestSession::Ended::kReturned);
  EXPECT_EQ(AccountFiles(t), before);
  EXPECT_TRUE(t.Printed().empty());
}

TEST_F(BillRunDialogue, EscDuringAFinalScanIsTakenUpByTheNextRun) {
  c.Open();
  c.AddIdleCustomers(40);  // the scan looks at the keyboard before it reaches Adams
  c.S().CloseAll();
  const std::vector<uint8_t> before = AccountFiles(t);
  t.Keys(R"("F" "Y" "N" Enter Esc)");
  t.Run(&BillRun);
  EXPECT_EQ(t.State().BillRunRestartState, 1);
  EXPECT_EQ(BillsPrinted(t), 0);
  EXPECT_EQ(AccountFiles(t), before);
  // The next final run scans again, adding to the work file; the printer was readied already.
  t.Keys(R"("F" "Y" "N")");
  EXPECT_EQ(t.Run(&BillRun), TestSession::Ended::kReturned);
  EXPECT_EQ(t.State().BillRunRestartState, 0);
  EXPECT_EQ(BillsPrinted(t), 2);
}

TEST_F(BillRunDialogue, PrintingStoppedInAFinalRunGoesOnFromTheBillsPassed) {
  t.Keys(R"("F" "Y" "N" Enter)");
  t.Run(&BillRun);
  // As if Esc had stopped the print pass after the first bill.
  t.State().BillRunRestartState = 2;
  t.State().BillRunRestartCount = 1;
  t.Platform().printer.Clear();
  const std::vector<uint8_t> billed = AccountFiles(t);
  t.Keys(R"("F" "Y" "N")");
  t.Run(&BillRun);
  EXPECT_EQ(AccountFiles(t), billed);  // no second scan
  const std::vector<std::string> printed = Printed(t);
  ASSERT_EQ(printed.size(), 66u);
  EXPECT_EQ(printed[61], "   R: 2");
  EXPECT_EQ(t.State().BillRunRestartState, 0);
}

TEST_F(BillRunDialogue, ReprintFromARestartNumber) {
  t.Keys(R"("D" "N" Enter)");
  t.Run(&BillRun);
  t.Platform().printer.Clear();
  t.Keys(R"("D" "R" "1" Enter)");
  t.Run(&BillRun);
  const std::vector<std::string> printed = Printed(t);
  ASSERT_EQ(printed.size(), 66u);
  EXPECT_EQ(printed[61], "   R: 2");
}

// ---- cut off anywhere ------------------------------------------------------------------------

// What every data set must satisfy, whatever was cut off: each header's balance is its carried
// balance plus its chain's entries, its last-entry field is its chain's end, the receivables
// total is the sum of the balances, and ACCOUNT counts exactly the entries the chains reach.
void ExpectConsistent(BillCompany& c, const std::vector<int64_t>& accounts) {
  int64_t total = 0, entries = 0, highest = 1;
  for (int64_t n : accounts) {
    SCOPED_TRACE("account " + std::to_string(n));
    const data::HeaderRecord h = c.Header(n);
    int64_t balance = h.HdrCarriedBalance, last = 0;
    ASSERT_TRUE(accounts::VisitChain(c.S(), h.HdrFirstEntry,
                                     [&](int64_t e, const data::EntryRecord& entry) {
                                       balance += data::CentsOf(entry.EntAmount);
                                       EXPECT_EQ(entry.EntHeaderRecord, n);
                                       last = e;
                                       highest = std::max(highest, e);
                                       ++entries;
                                       return true;
                                     })
                    .ok());
    EXPECT_EQ(h.HdrBalance, balance);
    EXPECT_EQ(h.HdrLastEntry, last);
    total += h.HdrBalance;
  }
  EXPECT_EQ(c.Total(1), total);
  EXPECT_EQ(entries + 1, highest);
  EXPECT_EQ(static_cast<int64_t>(c.EntryAt(1).EntAmount), highest);
}

// A final run cut off at every write, with the power lost there: every account is billed
// wholly or not at all, and a run after the restart bills exactly the rest, leaving the very
// bytes of a run that was never cut off.
TEST(BillRunCutOff, EveryAccountWhollyBilledOrUntouchedAndTheNextRunBillsTheRest) {
  std::vector<uint8_t> wanted;
  {
    TestSession t;
    BillCompany c(t);
    AddThreeAccounts(c);
    NewWorkFile(t, c.S());
    ScanAndCompose(c.S(), c.Settings(false));
    wanted = AccountFiles(t);
  }
  int cutOff = 0, whole = 0;
  for (int n = 1;; ++n) {
    SCOPED_TRACE("power lost at call " + std::to_string(n));
    TestSession t;
    BillCompany c(t);
    const ThreeAccounts a = AddThreeAccounts(c);
    const data::HeaderRecord adamsBefore = c.Header(a.adams);
    const data::HeaderRecord brownBefore = c.Header(a.brown);
    NewWorkFile(t, c.S());
    const BillSettings settings = c.Settings(false);
    c.S().CloseAll();

    bool injected = false;
    {
      platform::CrashFileSystem crashy(t.Platform().files);
      platform::FaultFileSystem dying(crashy);
      platform::Platform p = t.Session().platform;
      platform::Platform onDying{p.screen, p.keyboard, p.printer, p.clock, dying, p.shell};
      data::Session op(onDying);
      op.state = t.State();
      ASSERT_TRUE(data::OpenCompanyFiles(op).ok());
      ASSERT_TRUE(data::ComputeFileCounts(op).ok());
      dying.FailAt(n, platform::FaultFileSystem::Mode::kFromThenOn);
      t.Run([&](data::Session&) { ScanAndCompose(op, settings); });
      injected = dying.FaultsInjected() > 0;
      crashy.Crash();
      op.CloseAll();
    }

    c.Open();  // finishes or drops what the journal holds
    ExpectConsistent(c, {a.adams, a.brown, a.clark});
    const data::HeaderRecord adams = c.Header(a.adams), brown = c.Header(a.brown);
    if (adams == adamsBefore) {
      EXPECT_EQ(brown, brownBefore);  // name order: Brown comes after Adams
    } else {
      EXPECT_EQ(adams.HdrBalance, 12251);
      EXPECT_EQ(adams.HdrNextMonth, 7);
      EXPECT_EQ(c.Chain(a.adams)[1].EntBilledDate, kToday);
    }
    if (brown != brownBefore) {
      EXPECT_EQ(brown.HdrPaymentsLeft, 1);
      EXPECT_EQ(brown.HdrBalance, 2500);
    }
    if (injected) ++cutOff;

    ScanAndCompose(c.S(), settings);
    c.S().CloseAll();
    EXPECT_EQ(AccountFiles(t), wanted);
    if (!injected) {
      ++whole;
      break;
    }
    ASSERT_LT(n, 200);
  }
  EXPECT_GT(cutOff, 5);
  EXPECT_EQ(whole, 1);
}

}  // namespace
}  // namespace kestrel::billing
