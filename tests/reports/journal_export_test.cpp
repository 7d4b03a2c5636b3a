/*
 * Tests the export of the books as a plain text journal, from single fields up to whole companies.
 * The formatting functions and a small company are compared with exact text. For larger books,
 * hledger and ledger compute the balances from the exported journal, and ExpectToolsAgree compares
 * them with the header, balance and ledger files. Both programs must be installed, because RunTool
 * starts them through the shell. The export command opens the data set by itself, so the test
 * session closes its files before the command runs and opens them again to read the books.
 */
#include "reports/journal_export.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "accounts/posting_fixture.h"
#include "accounts/write_entry.h"
#include "billing/aging.h"
#include "data/company_files.h"
#include "data/records.h"
#include "ledger/ledger_account.h"
#include "maintenance/account_history.h"
#include "start/demo_company.h"
#include "start/journal_export_run.h"
#include "support/harness.h"

namespace kestrel::reports {
namespace {

using accounts::test::AccountSetup;
using accounts::test::PostingCompany;
using testing::TestSession;

// A colon would split an account name into levels, a semicolon can start a comment, and two blanks
// or a tab end the name before the amount. Such characters become blanks, and each run of blanks
// shrinks to one.
TEST(ReportsJournalExport, NamesDatesAndAmountsInTheJournalForm) {
  const std::pair<const char*, const char*> names[] = {
      {"Smith, John", "Smith, John"},
      {"A:B Supply", "A B Supply"},
      {"  Bell  (West)  ", "Bell West"},
      {"Cafe;Bar\t[1]", "Cafe Bar 1"},
      {"", ""},
  };
  for (const auto& [text, want] : names) EXPECT_EQ(JournalNamePart(text), want) << text;
  EXPECT_EQ(JournalDate(19950105), "1995-01-05");
  EXPECT_EQ(JournalDate(20790228), "2079-02-28");
  // The case -5 matters because its whole part is zero: the sign has to be written separately, or
  // -0.05 would lose it.
  const std::pair<int64_t, const char*> amounts[] = {
      {0, "0.00"}, {5, "0.05"}, {-5, "-0.05"}, {123456, "1234.56"}, {-100, "-1.00"}};
  for (const auto& [cents, want] : amounts) EXPECT_EQ(JournalAmount(cents), want);
}

// The export hands over its text in blocks; joining them in order gives the whole journal, and the
// Ok status lets the export continue.
std::string ExportOf(data::Session& s) {
  std::string text;
  EXPECT_TRUE(ExportJournal(s, [&](std::string_view block) {
                text += block;
                return platform::Status::Ok();
              }).ok());
  return text;
}

// A small company whose journal is checked line by line: carried balances as the opening,
// each kind's account name and sign, the chart account an income code names, the ledger
// account with its opening part, the date order and the century rule.
TEST(ReportsJournalExport, ASmallCompanyLineByLine) {
  TestSession t;
  PostingCompany c(t);
  // The carried 1000 cents belong to no entry, so they can reach the journal only through the
  // opening transaction, as 10.00.
  const int64_t adams = c.AddAccount(
      AccountSetup{.kind = "1", .id = "AD", .name = "John*Adams", .balanceCents = 1000});
  const int64_t baker = c.AddAccount("2", "Baker: Supply", "BK");
  c.NameItem(5, "Shelving");
  // Dates are numbers of the form mmddyy without a leading zero, so 10500 is 01-05-00. The entry
  // kind is "1" even for Baker, whose postings still appear under liabilities:payable with the
  // sign turned: 12.5 becomes -12.50.
  auto post = [&](int64_t header, const std::string& id, double amount, int64_t date, int64_t item,
                  const std::string& code, std::vector<std::string> text = {}) {
    accounts::NewEntry e;
    e.entry.EntAccountId = id;
    e.entry.EntHeaderRecord = header;
    e.entry.EntAmount = amount;
    e.entry.EntBilledDate = accounts::kNotBilled;
    e.entry.EntDate = date;
    e.entry.EntKind = "1";
    e.entry.EntItemNumber = item;
    e.entry.EntEmployeeInitials = code;
    e.description = std::move(text);
    ASSERT_TRUE(accounts::WriteEntry(t.Session(), e).ok());
  };
  // Written out of date order on purpose: the 1999 entry comes second here but first in the
  // journal. That holds only if year 99 is taken as 1999 and year 00 as 2000.
  post(adams, "AD", 100, 10500, 5, "");                        // 01-05-2000
  // The only entry with a code, so its other side goes to income:101; those without one are
  // balanced by equity:unallocated.
  post(adams, "AD", -40, 123199, 1, "101");                    // 12-31-1999, item 1, code 101
  post(baker, "BK", 12.5, 20100, 0, "", {"Paper;", "reams"});  // 02-01-2000
  c.AddLedger("CHECK", "Operating");
  c.PostLedger("CHECK", 25, "01-10-00", "", "Stamps");
  PostingCompany::Open(t.Session());
  ledger::LedgerAccount check;
  ASSERT_TRUE(ledger::OpenLedgerFiles(t.Session(), "CHECK", &check).ok());
  // The control balance is in cents. It now exceeds the sum of the entries by 10000, and the
  // export has to show that difference as the opening part of the account.
  check.control.GlBalance += 10000;  // 100.00 that no entry explains
  ASSERT_TRUE(ledger::WriteLedgerControl(check).ok());
  ledger::CloseLedgerAccount(check);

  std::istringstream in(ExportOf(t.Session()));
  std::vector<std::string> lines;
  // Blank lines and comment lines are left out, so only transactions are compared.
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != ';') lines.push_back(line);
  // The opening is dated one day before the earliest entry, and its equity line balances both
  // parts: 10.00 + 100.00 = 110.00. Every transaction adds up to zero, as both tools require.
  const std::vector<std::string> want = {
      "1999-12-30 Opening balances",
      "    assets:receivable:AD-1 John Adams    10.00",
      "    assets:bank:CHECK    100.00",
      "    equity:opening balances    -110.00",
      "1999-12-31 Received on account",
      "    assets:receivable:AD-1 John Adams    -40.00",
      "    income:101 Income from sales & operations    40.00",
      "2000-01-05 Shelving",
      "    assets:receivable:AD-1 John Adams    100.00",
      "    equity:unallocated    -100.00",
      "2000-01-10 Stamps",
      "    assets:bank:CHECK    -25.00",
      "    equity:unallocated    25.00",
      "2000-02-01 Paper reams",
      "    liabilities:payable:BK-2 Baker Supply    -12.50",
      "    equity:unallocated    12.50",
  };
  EXPECT_EQ(lines, want);
}

// What hledger or ledger says the balance of every account is, in cents.
struct ToolRun {
  // Stays -1 when the program could not be started, so a caller that checks for 0 also notices
  // that.
  int status = -1;
  std::string output;
  std::map<std::string, int64_t> balances;
};

// Skips currency signs and thousands separators and works in whole numbers, so no rounding enters.
// Only a minus in the first position counts as a sign, and decimals after the second are dropped.
int64_t CentsOfText(const std::string& text) {
  const bool negative = !text.empty() && text[0] == '-';
  int64_t whole = 0, cents = 0;
  int decimals = -1;
  for (char ch : text) {
    if (ch == '.') decimals = 0;
    if (ch < '0' || ch > '9') continue;
    if (decimals < 0)
      whole = whole * 10 + (ch - '0');
    else if (decimals++ < 2)
      cents = cents * 10 + (ch - '0');
  }
  // A single decimal stands for tenths: 12.5 is read as 12 and 5, and the 5 must become 50 to give
  // 1250 cents.
  if (decimals == 1) cents *= 10;
  const int64_t value = whole * 100 + (decimals < 0 ? 0 : cents);
  return negative ? -value : value;
}

ToolRun RunTool(const std::string& tool, const std::string& journal) {
  // Both commands ask for full account names and keep accounts with a zero balance. Error output
  // joins the normal output, so a failed check can show what the tool complained about.
  const std::string command = tool == "hledger"
                                  ? "hledger -f '" + journal + "' balance --flat -E -O csv 2>&1"
                                  : "ledger -f '" + journal +
                                        "' balance --flat --empty --no-total --balance-format "
                                        "'%(account)\\t%(quantity(display_total))\\n' 2>&1";
  ToolRun run;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return run;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, p)) run.output += buffer;
  run.status = ::pclose(p);
  std::istringstream in(run.output);
  for (std::string line; std::getline(in, line);) {
    std::string account, amount;
    if (tool == "hledger") {
      // Lines that don't begin with a quote, such as warnings, are passed over, and so is the row
      // of column titles.
      if (line.size() < 5 || line[0] != '"' || line.rfind("\"account\"", 0) == 0) continue;
      const size_t split = line.find("\",\"");
      if (split == std::string::npos) continue;
      account = line.substr(1, split - 1);
      // The amount starts three characters after the split, past quote, comma and quote; the
      // length leaves out the closing quote at the end of the line.
      amount = line.substr(split + 3, line.size() - split - 4);
    } else {
      const size_t tab = line.find('\t');
      if (tab == std::string::npos) continue;
      account = line.substr(0, tab);
      amount = line.substr(tab + 1);
    }
    run.balances[account] = CentsOfText(amount);
  }
  return run;
}

// The header record of an account name "kind:...:<ID>-<record> <name>".
int64_t HeaderOfName(const std::string& account) {
  const size_t last = account.rfind(':');
  const size_t space = account.find(' ', last);
  const std::string number = account.substr(0, space);
  const size_t dash = number.rfind('-');
  return dash == std::string::npos ? 0 : std::stoll(number.substr(dash + 1));
}

int64_t CachedTotal(data::Session& s, int record) {
  data::BalanceRecord r;
  EXPECT_TRUE(data::ReadRecord(*s.File(data::kBalanceChannel), record, &r).ok());
  return data::BalanceCents(r);
}

// The counts are computed last, once the files are open; the loop over the header records takes
// its upper limit from them.
void OpenBooks(data::Session& s) {
  ASSERT_TRUE(data::OpenDataFile(s, data::kAccountFile).ok());
  ASSERT_TRUE(data::OpenCompanyFiles(s).ok());
  ASSERT_TRUE(data::ComputeFileCounts(s).ok());
}

// Exports the company of `t` through the command's path, has both tools read the journal and
// checks every balance against the books: each account's header balance (a payable's
// negated), each ledger account's balance in its record 1, and the receivable and payable
// totals as the aging reports leave them cached.
void ExpectToolsAgree(TestSession& t) {
  // Both aging reports must run first, because the totals compared at the end are read from the
  // balance file and not summed anew.
  for (const char* group : {"2", "3"}) {
    t.State().MenuGroup = group;
    t.Session().CloseAll();
    t.Keys("Enter");
    t.Run([](data::Session& s) {
      OpenBooks(s);
      billing::AgingReportStep(s);
    });
  }
  // The command receives only the platform and the company number and opens the files itself; the
  // session opens them again afterwards for the comparison.
  t.Session().CloseAll();
  std::string message;
  const std::string journal = t.HostPath("books.journal");
  ASSERT_EQ(start::RunJournalExport(t.Session().platform, "001", journal, &message), 0) << message;
  OpenBooks(t.Session());
  data::Session& s = t.Session();
  for (const char* tool : {"hledger", "ledger"}) {
    SCOPED_TRACE(tool);
    const ToolRun run = RunTool(tool, journal);
    ASSERT_EQ(run.status, 0) << run.output.substr(0, 2000);
    std::map<int64_t, int64_t> byHeader;
    int64_t receivables = 0, payables = 0;
    std::map<std::string, int64_t> banks;
    for (const auto& [account, cents] : run.balances) {
      if (account.rfind("assets:bank:", 0) == 0) banks[account.substr(12)] = cents;
      // Payroll accounts are compared header by header like the others, but they enter neither the
      // receivable nor the payable total.
      for (const char* kind : {"assets:receivable:", "liabilities:payable:", "expenses:payroll:"})
        if (account.rfind(kind, 0) == 0) byHeader[HeaderOfName(account)] = cents;
      if (account.rfind("assets:receivable:", 0) == 0) receivables += cents;
      // The journal holds what is owed as a negative balance, so subtracting it gives the positive
      // total the books keep.
      if (account.rfind("liabilities:payable:", 0) == 0) payables -= cents;
    }
    int64_t checked = 0;  // accounts with a balance, found in the journal
    for (int64_t n = 1; n <= s.state.counts.AccountHeaderCount; ++n) {
      data::HeaderRecord h;
      ASSERT_TRUE(data::ReadRecord(*s.File(data::kHeaderChannel), n, &h).ok());
      data::LookupRecord lookup;
      // A header without a usable lookup record is skipped, since the kind that decides the sign
      // is stored there.
      if (h.HdrLookupRecord < 1 ||
          !data::ReadRecord(*s.File(data::kLookupChannel), h.HdrLookupRecord, &lookup).ok())
        continue;
      // An account that never had an amount is in no transaction: its balance is 0.
      EXPECT_EQ(byHeader.count(n) ? byHeader[n] : 0,
                lookup.LkpKind == "2" ? -h.HdrBalance : h.HdrBalance)
          << "account " << n;
      if (byHeader.count(n)) ++checked;
    }
    // Guards against a run in which every header was skipped or missing from the journal, which
    // would otherwise pass without comparing anything.
    EXPECT_GT(checked, 0);
    EXPECT_EQ(receivables, CachedTotal(s, 1));
    EXPECT_EQ(payables, CachedTotal(s, 2));
    EXPECT_FALSE(banks.empty());
    for (const auto& [code, cents] : banks) {
      ledger::LedgerAccount account;
      ASSERT_TRUE(ledger::OpenLedgerFiles(s, code, &account).ok());
      EXPECT_EQ(cents, account.control.GlBalance) << code;
      ledger::CloseLedgerAccount(account);
    }
  }
}

TEST(ReportsJournalExportTools, HledgerAndLedgerAgreeWithTheDemoCompany) {
  TestSession t;
  ASSERT_TRUE(start::BuildDemoCompany(t.Session(), start::DemoCompanySize()).ok());
  ExpectToolsAgree(t);
}

TEST(ReportsJournalExportTools, HledgerAndLedgerAgreeWithAHundredThousandEntries) {
  TestSession t;
  start::DemoReport report;
  ASSERT_TRUE(
      start::BuildDemoCompany(t.Session(), start::LargeDemoSize(2000, 100000), &report).ok());
  // Makes sure the big company was really built, so that the agreement is tested on that amount of
  // data.
  EXPECT_GT(report.entries, 90000);
  ExpectToolsAgree(t);
}

// Entries moved to the history files leave their amounts in the carried balances: the journal
// of the books after a move gives every account, checkbook and chart account aside, the
// balance it gave before.
TEST(ReportsJournalExportTools, AHistoryMoveLeavesEveryAccountsBalance) {
  TestSession t;
  ASSERT_TRUE(start::BuildDemoCompany(t.Session(), start::DemoCompanySize()).ok());
  // Income and equity accounts are left out. A moved entry no longer posts to them, and its amount
  // joins the opening balances instead, so their balances may change.
  auto accountBalances = [&](const std::string& name) {
    t.Session().CloseAll();
    std::string message;
    EXPECT_EQ(start::RunJournalExport(t.Session().platform, "001", t.HostPath(name), &message), 0)
        << message;
    std::map<std::string, int64_t> kept;
    for (const auto& [account, cents] : RunTool("hledger", t.HostPath(name)).balances)
      if (account.rfind("assets:", 0) == 0 || account.rfind("liabilities:", 0) == 0 ||
          account.rfind("expenses:payroll:", 0) == 0)
        kept[account] = cents;
    return kept;
  };
  const auto before = accountBalances("before.journal");
  // The export helper has closed the session's files, so they are opened again for the move.
  OpenBooks(t.Session());
  maintenance::AccountHistoryResult moved;
  ASSERT_TRUE(maintenance::MoveAccountEntriesToHistory(t.Session(), "03-31-26", &moved).ok());
  // These two lower limits keep the final comparison meaningful: entries really were moved, and
  // the balances compared are not an empty set.
  EXPECT_GT(moved.moved, 100);
  EXPECT_GT(before.size(), 40u);
  EXPECT_EQ(accountBalances("after.journal"), before);
}

// The command's failures: no such company, no data files.
TEST(ReportsJournalExportTools, AnUnreadableDataSetEndsWithOneLine) {
  TestSession t;
  std::string message;
  EXPECT_EQ(start::RunJournalExport(t.Session().platform, "001", t.HostPath("x.journal"), &message),
            1);
  EXPECT_NE(message.find("no profile"), std::string::npos) << message;
  // A profile with nothing but a line end is enough to get past the first failure, so company 002
  // stops at the missing data files instead.
  t.WriteFileBytes("BILLH.002", {'\n'});
  EXPECT_EQ(start::RunJournalExport(t.Session().platform, "002", t.HostPath("x.journal"), &message),
            1);
  EXPECT_NE(message.find("no data file"), std::string::npos) << message;
  // Neither failure may leave a journal file behind, not even an empty one.
  EXPECT_FALSE(std::ifstream(t.HostPath("x.journal")).good());
}

}  // namespace
}  // namespace kestrel::reports
