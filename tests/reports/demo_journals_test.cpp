// The journals pass over the demonstration company's year: the totals the report prints agree
// with sums made here straight from the bytes of ACCOUNT and of the checking account's file.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "data/company_files.h"
#include "data/profile.h"
#include "reports/journal_pass.h"
#include "start/demo_company.h"
#include "support/harness.h"
#include "support/raw_fields.h"

namespace kestrel::reports {
namespace {

using testing::Cents;
using testing::CentsOfPrinted;
using testing::S4At;
using testing::TestSession;
using testing::TextAt;

// The amount printed on the line that starts with `label` (after the leading blanks).
std::map<std::string, int64_t> PrintedTotals(const std::vector<std::string>& lines) {
  std::map<std::string, int64_t> totals;
  for (const std::string& line : lines) {
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    for (const char* label : {"TOTAL RECEIVABLES", "TOTAL CASH RECEIVED", "TOTAL PAYABLES",
                              "TOTAL CASH PAID", "DISBURSEMENT TOTAL"})
      if (line.compare(first, std::string(label).size(), label) == 0 && !totals.count(label))
        totals[label] = CentsOfPrinted(line.substr(first + std::string(label).size()));
  }
  return totals;
}

TEST(DemoJournals, CashJournalsAndDisbursementsAgreeWithTheFiles) {
  TestSession t;
  ASSERT_TRUE(start::BuildDemoCompany(t.Session(), start::DemoCompanySize()).ok());
  data::Session& s = t.Session();
  ASSERT_TRUE(data::LoadProfile(s).ok());
  ASSERT_TRUE(data::OpenDataFile(s, data::kAccountFile).ok());
  ASSERT_TRUE(data::OpenCompanyFiles(s).ok());
  ASSERT_TRUE(data::ComputeFileCounts(s).ok());
  s.state.PrinterReady = true;
  ASSERT_TRUE(
      PrintJournalPass(s, "12-01-25", "11-30-26", PaperMode::kSummary, {start::kDemoCheckingCode})
          .ok());
  const std::map<std::string, int64_t> printed = PrintedTotals(t.Printed());

  // ACCOUNT, 58-byte records: amount text at 10 (12), date S4 at 26, kind at 30, item S4 at
  // 31; record 1 holds the records in use as its amount.
  const std::vector<uint8_t> account = t.FileBytes(s.DataFileName("ACCOUNT"));
  const size_t length = 58;
  ASSERT_GE(account.size(), length);
  const int64_t inUse = std::atoll(TextAt(account, 10, 12).c_str());
  ASSERT_GT(inUse, 1000);
  std::map<std::string, int64_t> sums;
  for (int64_t n = 2; n <= inUse; ++n) {
    const size_t at = static_cast<size_t>(n - 1) * length;
    const double amount = std::atof(TextAt(account, at + 10, 12).c_str());
    const char kind = static_cast<char>(account[at + 30]);
    const auto item = static_cast<int64_t>(S4At(account, at + 31));
    if (amount == 0) continue;
    if (kind == '1' && item != 1 && item != 2) sums["TOTAL RECEIVABLES"] += Cents(amount);
    if ((kind == '2' && item != 2) || (kind == '1' && item == 1))
      sums["TOTAL CASH RECEIVED"] += Cents(-amount);
    if (kind == '6' && item != 2) sums["TOTAL PAYABLES"] += Cents(amount);
    if (item == 2) sums["TOTAL CASH PAID"] += Cents(amount);
    if (kind == '7' && item != 2) sums["TOTAL CASH PAID"] += Cents(-amount);
  }

  // The checking account, 76-byte records: amount text at 0 (10), code at 54 (3); record 1
  // holds the next free record as an S4 at 68. Every entry of the year lies in the range.
  const std::vector<uint8_t> ledger =
      t.FileBytes(s.DataFileName(std::string("!") + start::kDemoCheckingCode));
  ASSERT_GE(ledger.size(), 76u);
  const auto nextFree = static_cast<int64_t>(S4At(ledger, 68));
  for (int64_t n = 2; n < nextFree; ++n) {
    const size_t at = static_cast<size_t>(n - 1) * 76;
    const int code = std::atoi(TextAt(ledger, at + 54, 3).c_str());
    const double amount = std::atof(TextAt(ledger, at, 10).c_str());
    // Deposits of receipts (income codes from 101 on) are counted as receipts, not here.
    if (code > 0 && !(amount < 0 && code > 100)) sums["DISBURSEMENT TOTAL"] += Cents(amount);
  }

  for (const auto& [label, cents] : sums) {
    SCOPED_TRACE(label);
    ASSERT_TRUE(printed.count(label));
    EXPECT_EQ(printed.at(label), cents);
    EXPECT_NE(cents, 0);
  }
  EXPECT_EQ(printed.size(), 5u);
}

}  // namespace
}  // namespace kestrel::reports
