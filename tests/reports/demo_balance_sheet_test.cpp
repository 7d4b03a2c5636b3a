// The balance sheet of the demonstration company agrees with the balances summed here straight
// from the bytes of LOOKUP, ACCTHDR, BALSHT, the ledger account files and PR1.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "data/company_files.h"
#include "data/profile.h"
#include "data/text.h"
#include "reports/balance_sheet.h"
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

TEST(DemoBalanceSheet, AgreesWithTheBalancesInTheFiles) {
  TestSession t;
  data::Session& s = t.Session();
  ASSERT_TRUE(start::BuildDemoCompany(s, start::DemoCompanySize()).ok());
  ASSERT_TRUE(data::LoadProfile(s).ok());
  ASSERT_TRUE(data::OpenDataFile(s, data::kAccountFile).ok());
  ASSERT_TRUE(data::OpenCompanyFiles(s).ok());
  ASSERT_TRUE(data::ComputeFileCounts(s).ok());
  ASSERT_EQ(s.state.profile[17], "Y") << "the demonstration keeps its stock";
  s.state.MenuGroup = "9";
  s.state.MenuItem = "8";

  // Every account the sheet offers goes on it, each ledger account keeping its description.
  std::vector<BalanceCandidate> candidates;
  ASSERT_TRUE(GatherBalanceCandidates(s, &candidates).ok());
  std::string keys = "Enter";
  for (bool assets : {true, false})
    for (const BalanceCandidate& c : candidates)
      if (assets ? ShownAmongAssets(c) : ShownAmongLiabilities(c))
        keys += c.kind == BalanceCandidate::Kind::kLedger ? R"( "Y" Enter)" : R"( "Y")";
  t.Keys(keys);
  ASSERT_EQ(t.Run(BalanceSheet), TestSession::Ended::kReturned);

  // The printed sheet: a line per account (description at column 5, amount at 40) and the
  // totals (amount at 60).
  std::map<std::string, int64_t> printed;
  for (const std::string& line : t.Printed()) {
    if (line.size() < 45 || line.compare(0, 4, "    ") != 0) continue;
    const std::string label = data::Trim(line.substr(4, 35));
    if (!label.empty()) printed[label] = CentsOfPrinted(line.substr(39));
  }

  // LOOKUP (44 bytes): kind at 0, header record S4 at 40. ACCTHDR (174 bytes): balance in
  // cents as text at 130 (12).
  std::map<int64_t, char> kindOf;
  const std::vector<uint8_t> lookup = t.FileBytes(s.DataFileName("LOOKUP"));
  for (size_t at = 44; at + 44 <= lookup.size(); at += 44)
    kindOf[static_cast<int64_t>(S4At(lookup, at + 40))] = static_cast<char>(lookup[at]);
  const std::vector<uint8_t> headers = t.FileBytes(s.DataFileName("ACCTHDR"));
  int64_t receivables = 0, payables = 0;
  int64_t record = 1;
  for (size_t at = 0; at + 174 <= headers.size(); at += 174, ++record) {
    const int64_t cents = std::atoll(TextAt(headers, at + 130, 12).c_str());
    if (kindOf[record] == '1') receivables += cents;
    if (kindOf[record] == '2') payables += cents;
  }

  // PR1 (104 bytes), items from 20: units S4 at 50, 54, 58 and unit costs S4 at 62, 66, 70.
  const std::vector<uint8_t> items = t.FileBytes(s.DataFileName("PR1"));
  double stock = 0;
  for (size_t at = 19 * 104; at + 104 <= items.size(); at += 104)
    for (size_t layer = 0; layer < 3; ++layer)
      stock += S4At(items, at + 50 + 4 * layer) * S4At(items, at + 62 + 4 * layer);

  // BALSHT (42 bytes) from record 3: description at 0 (30), code right-aligned at 30 (12).
  // Each ledger file (76 bytes): record 1 holds the balance in cents as text at 0 (10) and the
  // next free record as an S4 at 68; an entry's amount is text at 0 (10), money out positive.
  const std::vector<uint8_t> balsht = t.FileBytes(s.DataFileName("BALSHT"));
  int64_t assets = Cents(stock) + receivables, liabilities = payables;
  int ledgers = 0;
  for (size_t at = 2 * 42; at + 42 <= balsht.size(); at += 42) {
    const std::string description = data::Trim(TextAt(balsht, at, 30));
    const std::string code = data::Trim(TextAt(balsht, at + 30, 12));
    if (code.empty()) continue;
    SCOPED_TRACE(code);
    const std::vector<uint8_t> ledger = t.FileBytes(s.DataFileName("!" + code));
    ASSERT_GE(ledger.size(), 76u);
    int64_t fromEntries = 0;
    const auto nextFree = static_cast<int64_t>(S4At(ledger, 68));
    for (int64_t n = 2; n < nextFree; ++n)
      fromEntries -= Cents(std::atof(TextAt(ledger, static_cast<size_t>(n - 1) * 76, 10).c_str()));
    EXPECT_EQ(std::atoll(TextAt(ledger, 0, 10).c_str()), fromEntries)
        << "the account record's balance is the sum of its entries";
    ASSERT_NE(fromEntries, 0);
    ASSERT_TRUE(printed.count(description));
    EXPECT_EQ(printed.at(description), fromEntries < 0 ? -fromEntries : fromEntries);
    (fromEntries > 0 ? assets : liabilities) += fromEntries > 0 ? fromEntries : -fromEntries;
    ++ledgers;
  }
  EXPECT_EQ(ledgers, 2);

  EXPECT_NE(Cents(stock), 0);
  EXPECT_EQ(printed["INVENTORY VALUED AT COST"], Cents(stock));
  EXPECT_NE(receivables, 0);
  EXPECT_EQ(printed["ACCOUNTS RECEIVABLE"], receivables);
  EXPECT_NE(payables, 0);
  EXPECT_EQ(printed["ACCOUNTS PAYABLE"], payables < 0 ? -payables : payables);
  EXPECT_EQ(printed["TOTAL ASSETS"], assets);
  EXPECT_EQ(printed["TOTAL LIABILITIES"], liabilities);
  EXPECT_EQ(printed["TOTAL ASSETS AND LIABILITIES"], assets - liabilities);
}

}  // namespace
}  // namespace kestrel::reports
