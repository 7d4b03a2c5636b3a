/*
 * Checks how a check is laid out as form lines and how that layout is kept on file. A layout ties
 * a line and a position to a symbol for one item of the check, and CheckFormLines puts the items
 * of a CheckData there, returning one string for each form line. The CheckLines tests share one
 * sample check and set only the fields they need. The last test writes layout records, closes the
 * file, compares its raw bytes and reads the layout back.
 */
#include "ledger/check_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/harness.h"

namespace kestrel::ledger {
namespace {

CheckLayoutRecord Field(int64_t line, int64_t position, const std::string& symbol) {
  return CheckLayoutRecord{line, position, symbol};
}

// The asterisks thin out as the amount grows, six on each side of $1,234.50 but four on each side
// of $123,456.78.
TEST(CheckAmounts, ExactlyFormWithAsterisksBySize) {
  struct Case {
    double amount;
    const char* text;
  } cases[] = {
      {1234.50, "EXACTLY ******$1,234.50******"},  {50.00, "EXACTLY *********$50.00********"},
      {12345.67, "EXACTLY *****$12,345.67*****"},  {123456.78, "EXACTLY ****$123,456.78****"},
      {999.99, "EXACTLY ********$999.99********"}, {1000, "EXACTLY ******$1,000.00******"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    EXPECT_EQ(ExactlyAmountText(c.amount), c.text);
  }
}

class CheckLines : public ::testing::Test {
 protected:
  CheckLines() {
    check_.checkNumber = "1001";
    check_.date = "06-15-95";
    check_.payee = "Harbor Paper Supply";
    check_.amount = 1234.50;
    check_.address = {"12 Dock Street", "Port Alder, OR 97358", "Attn: Accounts"};
    check_.memo = "Invoice 4471";
  }
  CheckLayout layout_;
  CheckData check_;
};

TEST_F(CheckLines, FieldsByLineAndPositionLineZeroNeverPrinted) {
  layout_.linesPerForm = 4;
  layout_.fields[0] = Field(1, 60, "#");
  layout_.fields[1] = Field(2, 50, "D");
  layout_.fields[2] = Field(3, 5, "P");
  layout_.fields[3] = Field(3, 60, "$");
  layout_.fields[4] = Field(0, 5, "M");
  layout_.fields[5] = Field(4, 5, "*");
  const std::vector<std::string> expected = {
      std::string(59, ' ') + "1001",
      std::string(49, ' ') + "06-15-95",
      "    Harbor Paper Supply" + std::string(36, ' ') + "***$1,234.50",
      "    EXACTLY ******$1,234.50******",
  };
  EXPECT_EQ(CheckFormLines(layout_, check_), expected);
}

TEST_F(CheckLines, AnAddressTakesThreeFormLines) {
  layout_.linesPerForm = 9;
  layout_.fields[0] = Field(5, 10, "A");
  layout_.fields[1] = Field(5, 50, "M");  // after the address: on its third line
  layout_.fields[2] = Field(6, 10, "P");  // covered by the address: not printed
  layout_.fields[3] = Field(7, 10, "#");  // likewise
  layout_.fields[4] = Field(8, 10, "D");
  const std::vector<std::string> lines = CheckFormLines(layout_, check_);
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[4], "         12 Dock Street");
  EXPECT_EQ(lines[5], "         Port Alder, OR 97358");
  EXPECT_EQ(lines[6], "         Attn: Accounts" + std::string(26, ' ') + "Invoice 4471");
  EXPECT_EQ(lines[7], "         06-15-95");
  EXPECT_EQ(lines[8], "");
}

TEST_F(CheckLines, AnAddressAtTheFootOfTheFormKeepsToTheForm) {
  layout_.fields[0] = Field(1, 10, "#");
  layout_.fields[1] = Field(4, 10, "A");
  struct Case {
    int64_t linesPerForm;
    std::vector<std::string> tail;  // the lines from line 4 on
  } cases[] = {
      {6, {"         12 Dock Street", "         Port Alder, OR 97358", "         Attn: Accounts"}},
      {5, {"         12 Dock Street", "         Port Alder, OR 97358"}},
      {4, {"         12 Dock Street"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.linesPerForm);
    layout_.linesPerForm = c.linesPerForm;
    const std::vector<std::string> lines = CheckFormLines(layout_, check_);
    ASSERT_EQ(lines.size(), static_cast<size_t>(c.linesPerForm));
    EXPECT_EQ(lines[0], "         1001");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.end()), c.tail);
  }
}

TEST(CheckLayoutFile, NamedByTheAccountAndReadBack) {
  testing::TestSession t;
  data::Session& s = t.Session();
  EXPECT_EQ(CheckLayoutFileName(s, "CHECK"), "&@CHECK.001");
  std::unique_ptr<platform::RecordFile> file;
  ASSERT_TRUE(OpenCheckLayout(s, "CHECK", &file).ok());
  CheckLayout layout;
  // Starts as true so that the false expected below must come from ReadCheckLayout.
  bool exists = true;
  ASSERT_TRUE(ReadCheckLayout(*file, &layout, &exists).ok());
  EXPECT_FALSE(exists);
  ASSERT_TRUE(WriteCheckField(*file, 1, Field(3, 62, "#")).ok());
  ASSERT_TRUE(WriteCheckField(*file, 2, Field(12, 5, "A")).ok());
  ASSERT_TRUE(WriteLinesPerForm(*file, 21).ok());
  file.reset();
  const std::vector<uint8_t> bytes = t.FileBytes("&@CHECK.001");
  // Fifteen records of 5 bytes: two for the line, two for the position, one for the symbol, with
  // numbers right-aligned. Record 1 becomes fields[0]; the last record, from byte 70, holds the
  // lines per form where the others hold their line.
  ASSERT_EQ(bytes.size(), 15u * 5);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 10), " 362#12 5A");
  EXPECT_EQ(std::string(bytes.begin() + 70, bytes.end()), "21 0 ");
  ASSERT_TRUE(OpenCheckLayout(s, "CHECK", &file).ok());
  ASSERT_TRUE(ReadCheckLayout(*file, &layout, &exists).ok());
  EXPECT_TRUE(exists);
  EXPECT_EQ(layout.fields[1], Field(12, 5, "A"));
  EXPECT_EQ(layout.linesPerForm, 21);
}

}  // namespace
}  // namespace kestrel::ledger
