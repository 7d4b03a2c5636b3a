// The expense and deposit summary as a user meets it in a real terminal at 80 x 25: on the
// demonstration company, the ledger account chosen in the list box, a payee and an expense
// code as criteria and an export file; the export holds exactly the entry lines the screen
// showed, and the screen's total is their sum.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/text.h"
#include "e2e/demo_tmux.h"
#include "support/harness.h"
#include "support/raw_fields.h"

namespace kestrel {
namespace {

using testing::TmuxTerminal;

std::vector<std::string> FileLines(const std::string& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  *bytes = text.str();
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t end; (end = bytes->find("\r\n", from)) != std::string::npos; from = end + 2)
    lines.push_back(bytes->substr(from, end - from));
  return lines;
}

TEST(ExpenseSummaryTmux, APayeeAndCodeSummaryOfTheDemoWithAnExportFile) {
  if (!TmuxTerminal::Installed()) GTEST_SKIP() << "tmux is not installed";
  testing::TempDir home;
  TmuxTerminal tmux;
  ASSERT_TRUE(tmux.StartDemo(home.path()));

  ASSERT_TRUE(tmux.Step({"9", "2"}, "9.2.1  Enter LEDGER ACCOUNT CODE  F6=LB  C/R=CHECK"));
  tmux.Keys({"F6"});
  ASSERT_TRUE(tmux.WaitForText("CHECK-First Coastal Bank checking")) << tmux.LastScreen();
  ASSERT_TRUE(tmux.Step({"Enter"}, "9.2.2  Enter STARTING DATE for report"));
  ASSERT_TRUE(tmux.TypeStep("12-01-25", "12-01-25"));
  ASSERT_TRUE(tmux.Step({"Enter"}, "9.2.3  Enter ENDING DATE for report"));
  ASSERT_TRUE(tmux.Step({"Enter"}, "9.2.4  Enter PAYEE/DESCRIPTI0N #1"));
  ASSERT_TRUE(tmux.TypeStep("cascade", "cascade"));
  ASSERT_TRUE(tmux.Step({"Enter"}, "9.2.4  Enter PAYEE/DESCRIPTI0N #2"));
  ASSERT_TRUE(tmux.Step({"Enter"}, "9.2.5  Enter EXPENSE ACCOUNT code #1  (0-999)  F6=LB"));
  ASSERT_TRUE(tmux.TypeStep("2", "F6=LB 2"));
  ASSERT_TRUE(tmux.Step({"Enter"}, "9.2.5  Enter EXPENSE ACCOUNT code #2"));
  ASSERT_TRUE(tmux.Step({"Enter"}, "9.2.6  Enter REFERENCE ACCOUNT #1  F6=LB"));
  ASSERT_TRUE(tmux.Step({"Enter"}, "9.2.7  Enter MEMO #1"));
  ASSERT_TRUE(tmux.Step({"Enter"}, "9.2.8  Enter EXPORT FILE"));
  ASSERT_TRUE(tmux.TypeStep("CASCADE", "CASCADE"));
  ASSERT_TRUE(tmux.Step({"Enter"}, "PAPER PRINTOUT? [Y/N]"));
  ASSERT_TRUE(tmux.Step({"n"}, "Press ANY KEY to continue..."));

  std::string bytes;
  const std::vector<std::string> exported = FileLines(home.path() + "/CASCADE", &bytes);
  ASSERT_GE(exported.size(), 5u) << bytes;
  std::string joined;
  for (const std::string& line : exported) joined += line + "\r\n";
  EXPECT_EQ(joined, bytes) << "nothing but whole lines, each ended by CR LF";
  int totalRow = 0;
  for (int r = 1; r <= 24; ++r)
    if (tmux.Row(r).find("TOTAL") == 18) totalRow = r;
  ASSERT_GT(totalRow, static_cast<int>(exported.size())) << tmux.LastScreen();
  int64_t sum = 0;
  for (size_t i = 0; i < exported.size(); ++i) {
    SCOPED_TRACE(exported[i]);
    EXPECT_NE(exported[i].find("Cascade Paper Company"), std::string::npos);
    EXPECT_EQ(exported[i].substr(49, 3), "  2");
    // The lines above the blank line and the total, in the same order.
    const int row = totalRow - 2 - static_cast<int>(exported.size() - 1 - i);
    EXPECT_EQ(data::TrimRight(tmux.Row(row)), exported[i]);
    sum += testing::CentsOfPrinted(exported[i].substr(65));
  }
  EXPECT_EQ(testing::CentsOfPrinted(tmux.Row(totalRow).substr(63)), sum) << tmux.LastScreen();

  ASSERT_TRUE(tmux.Step({"Enter"}, "MAIN MENU"));
}

}  // namespace
}  // namespace kestrel
