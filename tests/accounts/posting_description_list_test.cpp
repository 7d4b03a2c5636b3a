/*
 * Runs the transaction description listing from menu choice 9.3 and checks the printed page line
 * by line. Each test types its answer to the printer question, lets the listing run until it
 * returns, and reads back what the printer received. The fixture already names ten items, so a
 * test adds only the names it needs. Expected rows are found by their index on the form, which
 * ties the tests to the heading's height and to the form length.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/description_list.h"
#include "accounts/posting_fixture.h"
#include "support/harness.h"

namespace kestrel::accounts {
namespace {

using test::PostingCompany;
using testing::TestSession;

// Drops the carriage return left at the end of a line, so that expected rows can be written as
// plain text.
std::vector<std::string> Printed(TestSession& t) {
  std::vector<std::string> lines = t.Printed();
  for (std::string& line : lines)
    if (!line.empty() && line.back() == '\r') line.pop_back();
  return lines;
}

TEST(PostingDescriptionList, PrintsTheNamedReservedItemsByNumber) {
  TestSession t;
  PostingCompany c(t);
  // Numbers without a name, such as 9 and 13 to 18, get no row, so 12 is followed directly by 19.
  c.NameItem(7, "Consulting time");
  c.NameItem(19, "Template");  // 19 is the last one listed
  c.NameItem(20, "Not a transaction kind");
  t.State().MenuGroup = "9";
  t.State().MenuItem = "3";
  t.Keys("Enter");  // the printer is ready
  ASSERT_EQ(t.Run([](data::Session& s) { ListTransactionDescriptions(s); }),
            TestSession::Ended::kReturned);
  std::vector<std::string> lines = Printed(t);
  // Skip the control character that cancels condensed print.
  ASSERT_GE(lines.size(), 66u);
  if (!lines.empty() && !lines[0].empty() && lines[0][0] == 18) lines[0].erase(0, 1);
  const std::vector<std::string> want = {
      "",
      std::string(21, ' ') + "TRANSACTION/ITEM DESCRIPTION NUMBERS",
      "",
      "",
      "      NUMBER  DESCRIPTION",
      "",
      "       1      Received on account",
      "       2      Disbursement",
      "       3      Check returned - NSF",
      "       4      Check returned - CANCELLED",
      "       5      Check returned - STOP PAYMENT",
      "       6      Check redeposited",
      "       7      Consulting time",
      "       8      Interest charge",
      "       10     Invoice",
      "       11     Regular payment",
      "       12     Prior balance",
      "       19     Template",
  };
  // The size check above keeps these indexes inside the vector if the listing comes out short.
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(lines[i], want[i]) << i;
  for (size_t i = want.size(); i < lines.size(); ++i) EXPECT_EQ(lines[i], "") << i;
  EXPECT_EQ(lines.size(), 66u);  // one whole form of 11 inches
}

TEST(PostingDescriptionList, StartsANewPageWithTheHeadingWhenThePageIsFull) {
  TestSession t;
  PostingCompany c(t);
  // 4-inch forms of 24 lines: the heading counts as 10, a page is full beyond 24 - 12 = 12
  // lines, so three items fit on a page.
  t.State().profile[9] = "4";
  t.State().MenuGroup = "9";
  t.State().MenuItem = "3";
  t.Keys("Enter");
  ASSERT_EQ(t.Run([](data::Session& s) { ListTransactionDescriptions(s); }),
            TestSession::Ended::kReturned);
  std::vector<std::string> lines = Printed(t);
  // The count starts at 10 for the heading, and three items bring it to 13, which is beyond 12, so
  // the fourth opens a new form.
  int headings = 0;
  for (const std::string& line : lines)
    if (line.find("TRANSACTION/ITEM DESCRIPTION NUMBERS") != std::string::npos) ++headings;
  // Ten named items: 3, 3, 3 and 1 on four forms.
  EXPECT_EQ(headings, 4);
  // The last form is filled up to 24 lines although it holds one item.
  EXPECT_EQ(lines.size(), 4u * 24u);
  ASSERT_GT(lines.size(), 33u);
  EXPECT_EQ(lines[8], "       3      Check returned - NSF");
  EXPECT_EQ(lines[9], "");
  EXPECT_EQ(lines[24 + 1], std::string(21, ' ') + "TRANSACTION/ITEM DESCRIPTION NUMBERS");
  EXPECT_EQ(lines[24 + 6], "       4      Check returned - CANCELLED");
}

TEST(PostingDescriptionList, EscAtThePrinterQuestionPrintsNothing) {
  TestSession t;
  PostingCompany c(t);
  t.State().MenuGroup = "9";
  t.State().MenuItem = "3";
  t.Keys("Esc");
  ASSERT_EQ(t.Run([](data::Session& s) { ListTransactionDescriptions(s); }),
            TestSession::Ended::kReturned);
  // Not even the printer control character is sent.
  EXPECT_TRUE(t.Printed().empty());
}

}  // namespace
}  // namespace kestrel::accounts
