// The demonstration company: built through the system's own operations, the same bytes for
// the same size, books that hold together, never written over an existing company, and a
// first start that lands on the main menu.
#include "start/demo_company.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "data/text.h"
#include "e2e/demo_integrity.h"
#include "ledger/check_layout.h"
#include "start/run_program.h"
#include "support/harness.h"

namespace kestrel::start {
namespace {

namespace fs = std::filesystem;
using testing::TestSession;

// Maps the name of each regular file directly inside `dir` to its whole contents. Subdirectories
// are skipped, and binary mode keeps the bytes untouched. Two such maps are equal only when both
// directories hold the same names with the same bytes, whatever order the iterator visits them in.
std::map<std::string, std::string> FilesOf(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files[e.path().filename().string()] = bytes.str();
  }
  return files;
}

// Splits the profile at '\n' and drops every '\r', so "A\r\nB\r\n" gives {"A", "B"}. The list
// starts with one empty line for the first bytes to go into.
std::vector<std::string> ProfileLines(const TestSession& t) {
  std::vector<uint8_t> bytes = t.FileBytes("BILLH.001");
  std::vector<std::string> lines(1);
  for (uint8_t b : bytes) {
    if (b == '\n')
      lines.emplace_back();
    else if (b != '\r')
      lines.back() += static_cast<char>(b);
  }
  // A final '\n' has already opened another line, which is removed here. Only one goes: "A\n\n"
  // still gives {"A", ""}, so a blank last element keeps its place in the count. An empty file
  // gives no lines at all.
  if (lines.back().empty()) lines.pop_back();
  return lines;
}

class DemoCompanyTest : public ::testing::Test {
 protected:
  // Fills the shared `report` along with the files of `t`, so it has to run before Books() or any
  // check on `report`. A failed ASSERT leaves only this helper; the calling test runs on.
  void Build(const DemoSize& size = DemoCompanySize()) {
    platform::Status st = BuildDemoCompany(t.Session(), size, &report);
    ASSERT_TRUE(st.ok()) << st.ToString();
  }
  // The order of the codes fixes the indexes of `ledgerLowest`: 0 is checking, 1 is savings.
  testing::BooksSummary Books() {
    return testing::CheckBooks(t.Platform().files, {kDemoCheckingCode, kDemoSavingsCode});
  }
  TestSession t;
  DemoReport report;
};

TEST_F(DemoCompanyTest, TheProfileIsCompletelySetUpWithoutAPassword) {
  Build();
  const std::vector<std::string> lines = ProfileLines(t);
  ASSERT_EQ(lines.size(), 80u);
  // Elements count from 1 but the vector from 0, so element(27) is lines[26]. The index is not
  // checked, which is why the size is asserted first.
  auto element = [&](int k) { return lines[static_cast<size_t>(k - 1)]; };
  EXPECT_EQ(element(27), "Harbor Point Office Supply");
  EXPECT_EQ(element(1), "418 Front Street");
  EXPECT_FALSE(element(62).empty()) << "the set-up counts as completed";
  EXPECT_TRUE(element(25).empty()) << "no built-in password";
  EXPECT_EQ(element(16), "Y");
  EXPECT_EQ(element(17), "Y");
  EXPECT_EQ(element(14), kDemoCheckingCode);
  EXPECT_EQ(element(15), kDemoCheckingCode);
  EXPECT_EQ(element(75), "A");
  EXPECT_EQ(element(9), "11");
  // Every question of the set-up that gates a function has its answer.
  for (int k : {5, 6, 7, 8, 9, 10, 11, 12, 18, 20, 28, 41, 64, 65, 67, 68, 77})
    EXPECT_FALSE(element(k).empty()) << "element " << k;
  for (int k = 42; k <= 53; ++k) EXPECT_FALSE(element(k).empty()) << "colour element " << k;
}

TEST_F(DemoCompanyTest, TheBooksHoldTogether) {
  Build();
  const testing::BooksSummary books = Books();
  EXPECT_TRUE(books.faults.empty()) << ::testing::PrintToString(books.faults);

  EXPECT_EQ(report.customers, 34);
  EXPECT_EQ(report.vendors, 12);
  EXPECT_EQ(report.employees, 6);
  // The counts found in the files must match those the builder reported, so neither side is taken
  // at its word.
  EXPECT_EQ(books.accounts[0], report.customers);
  EXPECT_EQ(books.accounts[1], report.vendors);
  EXPECT_EQ(books.accounts[2], report.employees);
  EXPECT_GE(report.items, 30);
  EXPECT_EQ(books.entries, report.entries);
  // The total may lie from 1900 to 2900; the exact number is checked only against the files, one
  // line up.
  EXPECT_NEAR(static_cast<double>(report.entries), 2400.0, 500.0);

  // Charges, receipts, vendor bills and payments, payroll: every posting function has its share.
  for (int kind : {1, 2, 6, 7}) EXPECT_GT(books.entriesByKind[kind], 20) << "kind " << kind;
  EXPECT_GT(books.entriesByItem[0], 0);    // free-text descriptions
  EXPECT_GT(books.entriesByItem[1], 100);  // received or paid on account
  EXPECT_EQ(books.entriesByItem[3], 1);    // the returned check
  EXPECT_EQ(books.entriesByItem[6], 1);    // and its redeposit
  EXPECT_GT(books.entriesByItem[7], 20);   // service time
  EXPECT_GT(books.entriesByItem[20], 100);

  // A year across the turn of the year.
  EXPECT_EQ(books.firstDateKey, 20251201);
  EXPECT_LE(books.lastDateKey, 20261130);
  EXPECT_GE(books.lastDateKey, 20261101);

  // The checkbook: deposits, checks and transfers in both accounts, money left in both.
  EXPECT_GT(report.checkingEntries, 300);
  EXPECT_GT(report.savingsEntries, 12);
  EXPECT_GT(report.checkingCents, 0);
  EXPECT_GT(report.savingsCents, 0);
  // Must stop the test on failure, because the next two lines index both elements.
  ASSERT_EQ(books.ledgerLowest.size(), 2u);
  // Looks at the lowest point rather than the final balance: an account that dipped below zero and
  // recovered would pass the checks on cents above but fail here.
  EXPECT_GE(books.ledgerLowest[0], 0) << "checking is never overdrawn";
  EXPECT_GE(books.ledgerLowest[1], 0);
  EXPECT_GT(books.ledgerChecksToAccounts, 50);
  EXPECT_GT(report.receivablesCents, 0);  // some customers still owe
}

TEST_F(DemoCompanyTest, ReceiptsAndVendorPaymentsAreAutopostedToChecking) {
  Build();
  const testing::BooksSummary books = Books();
  const int64_t receiptsAndPayments =
      books.entriesByItem[1] + books.entriesByItem[3] + books.entriesByItem[6];
  EXPECT_EQ(report.autoposted, receiptsAndPayments);
  // Each receipt became a deposit that names the customer's account.
  EXPECT_EQ(books.ledgerDeposits, books.entriesByKind[2] - books.entriesByItem[3]);
}

TEST_F(DemoCompanyTest, TheSameSizeGivesTheSameCompanyByteForByte) {
  Build();
  TestSession second;
  DemoReport secondReport;
  ASSERT_TRUE(BuildDemoCompany(second.Session(), DemoCompanySize(), &secondReport).ok());
  const auto a = FilesOf(t.Home());
  const auto b = FilesOf(second.Home());
  // Keeps two nearly empty directories from passing as equal.
  ASSERT_GE(a.size(), 13u);
  // With equal counts, finding every name of `a` in `b` proves that the two sets of names are the
  // same.
  ASSERT_EQ(a.size(), b.size());
  for (const auto& [name, bytes] : a) {
    auto other = b.find(name);
    ASSERT_NE(other, b.end()) << name;
    // Compared inside EXPECT_TRUE so that a failure prints the file name and not the contents of
    // both files.
    EXPECT_TRUE(bytes == other->second) << name << " differs";
  }
  // Another seed gives another company.
  TestSession third;
  DemoSize size = DemoCompanySize();
  // Only the seed changes, so a difference in the entries can come from nothing else.
  size.seed += 1;
  ASSERT_TRUE(BuildDemoCompany(third.Session(), size).ok());
  EXPECT_NE(FilesOf(third.Home())["ACCOUNT.001"], a.at("ACCOUNT.001"));
}

TEST_F(DemoCompanyTest, NeverWritesOverFilesOfTheCompany) {
  // Each file alone must be enough to refuse the build, and the lower-case name shows that case
  // does not matter.
  for (const char* existing : {"BILLH.001", "ACCOUNT.001", "accthdr.001", "!CHECK.001"}) {
    // A new session each round, so that only one of the files is present at a time.
    TestSession s;
    s.WriteFileBytes(existing, {'x'});
    const auto before = FilesOf(s.Home());
    platform::Status st = BuildDemoCompany(s.Session(), DemoCompanySize());
    EXPECT_FALSE(st.ok()) << existing;
    std::string named = existing;
    // The message is expected to name the file in capitals: "accthdr.001" is looked for as
    // "ACCTHDR.001". The cast matters because toupper is undefined for negative char values.
    for (char& c : named) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_NE(st.message().find(named), std::string::npos) << st.message();
    // Comparing the whole directory catches new files as well as a change to the existing one.
    EXPECT_EQ(FilesOf(s.Home()), before) << existing << ": nothing may be written";
  }
}

TEST_F(DemoCompanyTest, AnotherCompanyBesideItIsNoObstacle) {
  t.WriteFileBytes("BILLH.002", {'x', '\n'});
  // Selects company 001 before the build, so the 002 profile belongs to a neighbour and must not
  // count as existing.
  t.State().CompanySuffix = ".001";
  Build();
  EXPECT_EQ(ProfileLines(t).size(), 80u);
}

TEST_F(DemoCompanyTest, TheFirstStartLandsOnTheMainMenu) {
  Build();
  int returned = -1;
  // No keys are queued, so the run ends when the program first waits for one, leaving the menu on
  // the screen for the checks below.
  TestSession::Ended ended = t.Run([&](data::Session& s) { returned = RunProgram(s, ""); });
  EXPECT_EQ(ended, TestSession::Ended::kScriptEnded);
  EXPECT_NE(t.Row(25).find("MAIN MENU"), std::string::npos) << t.Row(25);
  EXPECT_NE(t.Row(1).find("Co/div 001-Harbor Point Office Supply"), std::string::npos) << t.Row(1);
  EXPECT_TRUE(t.State().SystemStarted);
  EXPECT_EQ(t.Beeps(), 0);
}

TEST_F(DemoCompanyTest, TheCheckingAccountHasACheckLayout) {
  Build();
  std::unique_ptr<platform::RecordFile> file;
  ASSERT_TRUE(ledger::OpenCheckLayout(t.Session(), kDemoCheckingCode, &file).ok());
  ledger::CheckLayout layout;
  bool exists = false;
  ASSERT_TRUE(ledger::ReadCheckLayout(*file, &layout, &exists).ok());
  // A successful read does not by itself mean that a layout was found; `exists` tells that
  // separately.
  ASSERT_TRUE(exists);
  ledger::CheckData check;
  check.checkNumber = "1001";
  check.payee = "Harbor Paper Supply";
  check.amount = 1234.50;
  const std::vector<std::string> lines = ledger::CheckFormLines(layout, check);
  EXPECT_EQ(lines.size(), 21u);
  // The EXPECT above lets the test go on, so this guards lines[8].
  ASSERT_GE(lines.size(), 9u);
  EXPECT_EQ(lines[1], std::string(65, ' ') + "1001");
  EXPECT_EQ(lines[8], "       EXACTLY ******$1,234.50******");
}

TEST_F(DemoCompanyTest, ChecksPrintFromTheMenuWithTheProposedAnswers) {
  Build();
  // 1.9 on the checking account (the building of the company opened SAVE last, so C/R would
  // propose it here), then C/R for the starting check, the forms and the last check.
  t.Keys(R"("1" "9" "CHECK" Enter Enter Enter "C" Enter)");
  TestSession::Ended ended = t.Run([](data::Session& s) { RunProgram(s, ""); });
  EXPECT_EQ(ended, TestSession::Ended::kScriptEnded);
  EXPECT_NE(t.Row(25).find("MAIN MENU"), std::string::npos) << t.Row(25);
  // The last five checks of the year, a 21-line form each, numbered top right.
  const std::vector<std::string> printed = t.Printed();
  ASSERT_EQ(printed.size(), 5u * 21);
  const std::string first = data::Trim(printed[1]);
  ASSERT_FALSE(first.empty());
  for (int check = 0; check < 5; ++check) {
    EXPECT_EQ(data::Trim(printed[static_cast<size_t>(check * 21 + 1)]),
              std::to_string(std::stoll(first) + check));
    // rfind with position 0 tests only the beginning of the line, since the amounts differ from
    // check to check.
    EXPECT_EQ(printed[static_cast<size_t>(check * 21 + 8)].rfind("       EXACTLY **", 0), 0u);
  }
}

TEST(DemoLargeDataSetTest, ScalesToManyAccountsAndEntries) {
  TestSession t;
  DemoReport report;
  // The 2000 accounts are shared among customers, vendors and employees and must add up exactly;
  // the 20000 entries are a target, met within 3000.
  const DemoSize size = LargeDemoSize(2000, 20000);
  platform::Status st = BuildDemoCompany(t.Session(), size, &report);
  ASSERT_TRUE(st.ok()) << st.ToString();
  EXPECT_EQ(report.customers + report.vendors + report.employees, 2000);
  EXPECT_NEAR(static_cast<double>(report.entries), 20000.0, 3000.0);
  const testing::BooksSummary books =
      testing::CheckBooks(t.Platform().files, {kDemoCheckingCode, kDemoSavingsCode});
  EXPECT_TRUE(books.faults.empty()) << ::testing::PrintToString(books.faults);
  EXPECT_EQ(books.entries, report.entries);
  EXPECT_GT(report.checkingCents, 0);
  EXPECT_GT(report.savingsCents, 0);
}

TEST(DemoLargeDataSetTest, MakesOneAccountAsLongAsAskedAndTheBooksStillHoldTogether) {
  // 2501 is more than the 2400 or so entries expected of the whole company at its usual size, so
  // one chain alone outgrows it.
  for (int64_t longAccount : {900, 2501}) {
    TestSession t;
    DemoReport report;
    DemoSize size = DemoCompanySize();
    size.longAccountEntries = longAccount;
    platform::Status st = BuildDemoCompany(t.Session(), size, &report);
    ASSERT_TRUE(st.ok()) << st.ToString();
    const testing::BooksSummary books =
        testing::CheckBooks(t.Platform().files, {kDemoCheckingCode, kDemoSavingsCode});
    EXPECT_TRUE(books.faults.empty()) << ::testing::PrintToString(books.faults);
    // Unlike the total number of entries, the length asked for must be met exactly.
    EXPECT_EQ(books.longestChain, longAccount);
    EXPECT_EQ(books.entries, report.entries);
    EXPECT_EQ(books.entriesByItem[3], 1) << "the returned check goes to another customer";
  }
}

}  // namespace
}  // namespace kestrel::start
