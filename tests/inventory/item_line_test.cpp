/*
 * Checks the text of one item line and the heading above it, first as plain price strings, then as
 * characters at fixed columns of the test screen. An 80-column row is made up of a 5-wide number,
 * a blank, a 30-wide description and four 11-wide prices. Remarks take the row below.
 */
#include "inventory/item_line.h"

#include <gtest/gtest.h>

#include <string>

#include "data/codec.h"
#include "item_fixture.h"

namespace kestrel::inventory {
namespace {

struct PriceCase {
  double price;
  const char* shown;    // on the item line
  const char* entered;  // while its prompt is open
};

// Prices as an S4 field gives them back, which is what every screen shows.
class ItemLinePrice : public ::testing::TestWithParam<PriceCase> {};

TEST_P(ItemLinePrice, ShowsTwoDecimalsUnlessTheThirdIsUsed) {
  const PriceCase& c = GetParam();
  // Rounding first gives the value as an S4 field would return it, so 12.345 arrives slightly off
  // and must still show three decimals. The two texts differ at 1234.5, where the open prompt adds
  // a comma, but not at 1234.567, whose third decimal takes that room.
  const double stored = data::RoundToS4(c.price);
  EXPECT_EQ(PriceText(stored), c.shown);
  EXPECT_EQ(EntryPriceText(stored), c.entered);
}

INSTANTIATE_TEST_SUITE_P(
    ItemPrices, ItemLinePrice,
    ::testing::Values(PriceCase{12.5, "      12.50", "      12.50"},
                      PriceCase{12.345, "     12.345", "     12.345"},
                      PriceCase{0, "       0.00", "       0.00"},
                      PriceCase{0.1, "       0.10", "       0.10"},
                      PriceCase{0.3, "       0.30", "       0.30"},
                      PriceCase{0.005, "      0.005", "      0.005"},
                      PriceCase{1234.5, "    1234.50", "   1,234.50"},
                      PriceCase{1234.567, "   1234.567", "   1234.567"},
                      // 12345.67 x 1000 needs an exponent at seven digits: no third decimal.
                      PriceCase{12345.67, "   12345.67", "  12,345.67"},
                      PriceCase{-3.25, "      -3.25", "      -3.25"}));

TEST(ItemLine, ShowsNumberDescriptionPricesAndRemarks) {
  testing::ItemCompany c;
  data::ItemRecord item = BlankItem();
  item.ItemDescription = "CLAW HAMMER";
  item.ItemPriceA = 12.5;
  item.ItemPriceB = data::RoundToS4(12.345);
  item.ItemPriceC = 1000;
  item.ItemPriceD = 0;
  ShowItemLine(c.t.Session(), 9, 25, item, "Hickory handle");

  const std::string row = c.t.Row(9);
  EXPECT_EQ(row.substr(0, 5), "   25");
  EXPECT_EQ(row.substr(6, 30), "CLAW HAMMER" + std::string(19, ' '));
  EXPECT_EQ(row.substr(36, 11), "      12.50");
  EXPECT_EQ(row.substr(47, 11), "     12.345");
  EXPECT_EQ(row.substr(58, 11), "    1000.00");
  EXPECT_EQ(row.substr(69, 11), "       0.00");
  EXPECT_EQ(c.t.RowTrimmed(10), "      *Hickory handle");
}

TEST(ItemLine, BlankRemarksShowNoRemarksRow) {
  testing::ItemCompany c;
  // Remarks of spaces alone count as none, so not even the asterisk appears.
  ShowItemLine(c.t.Session(), 9, 20, BlankItem(), "   ");
  EXPECT_EQ(c.t.RowTrimmed(10), "");
}

TEST(ItemLine, HeadingCentresTheBusinessNameAndNamesTheLevels) {
  testing::ItemCompany c;
  DrawPricelistHeading(c.t.Session());
  // "ACME HARDWARE" is 13 long: column 41 - 6 = 35.
  EXPECT_EQ(c.t.Row(2).substr(34, 13), "ACME HARDWARE");
  // In code page 437 these bytes are the double-line frame's top left corner and its vertical
  // side, here in column 80.
  EXPECT_EQ(c.t.Row(1).substr(0, 1), "\xC9");
  EXPECT_EQ(c.t.Row(2).substr(79, 1), "\xBA");
  EXPECT_EQ(c.t.Row(5).substr(1, 24), "ITEM DESCRIPTION/*REMARK");
  // Each label ends in the last column of its price field: 47, 58, 69 and 80.
  EXPECT_EQ(c.t.Row(5).substr(40), "LEVEL A    LEVEL B    LEVEL C    LEVEL D");
}

}  // namespace
}  // namespace kestrel::inventory
