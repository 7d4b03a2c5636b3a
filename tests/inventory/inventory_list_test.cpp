/*
 * Runs the inventory list and the reorder list against one small company and compares what reaches
 * the printer or the screen. The fixture writes four items that differ in stock, units on order
 * and reorder level, so that each list has something to include and something to leave out. A test
 * queues the keystrokes first and then runs the function, which takes its answers from them. The
 * reorder rule is also tested directly on a bare record, without a company.
 */
#include "inventory/inventory_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inventory/reorder_list.h"
#include "inventory_fixture.h"

namespace kestrel::inventory {
namespace {

using kestrel::testing::TestSession;
using testing::StockCompany;
using testing::StockItem;

// The printed lines from the first one that starts with `first`, trailing blanks removed.
std::vector<std::string> PrintedFrom(const TestSession& t, const std::string& first) {
  std::vector<std::string> lines = t.Printed();
  // For a line of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
  // line is erased.
  for (std::string& line : lines) line.erase(line.find_last_not_of(' ') + 1);
  size_t from = 0;
  while (from < lines.size() && lines[from].rfind(first, 0) != 0) ++from;
  // If no line starts with `first`, the result is empty, and the comparison in the test then fails
  // with nothing on the printed side.
  return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end());
}

// The count is capped at the number of lines, so a listing that is too short shows up as a
// mismatch instead of reading past the end.
std::vector<std::string> Head(const std::vector<std::string>& lines, size_t count) {
  return std::vector<std::string>(
      lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(std::min(count, lines.size())));
}

class StockListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data::ItemRecord bolts = StockItem("HEX BOLTS 10MM");  // 18 on hand, 30.50 at cost
    bolts.ItemReorderLevel = data::MarkedNumber::Number(20);
    // Northwind was added second and Harbour Supply first, which is why the reorder list shows 2
    // under NEW and 1 under INTERM.
    bolts.ItemVendorNewest = c.northwind;
    bolts.ItemVendorIntermediate = c.harbourSupply;
    c.PutItem(20, bolts);

    data::ItemRecord hinges = StockItem("BRASS HINGE 3IN");
    // StockItem starts with 5 intermediate and 3 oldest units; they are cleared so that the 40
    // newest are the whole stock.
    hinges.ItemUnitsIntermediate = hinges.ItemUnitsOldest = 0;
    hinges.ItemUnitsNewest = 40;
    hinges.ItemCostNewest = 1.125;  // 45.00 at cost
    hinges.ItemPriceA = 2.5;
    hinges.ItemUnitsOnOrder = 10;
    hinges.ItemReorderLevel = data::MarkedNumber::Number(50);  // 40 + 10: at the level
    c.PutItem(21, hinges);

    data::ItemRecord glue = BlankItem();  // nothing on hand, nothing on order
    glue.ItemDescription = "WOOD GLUE 500ML";
    glue.ItemPriceA = 6.75;
    glue.ItemReorderLevel = data::MarkedNumber::Number(0);
    c.PutItem(22, glue);

    data::ItemRecord paint = StockItem("PAINT WHITE 1L");  // no reorder level
    // Only the units are cleared. The newest cost stays at 2.00, so the full list prints $2.00
    // beside 0 on hand while the item adds nothing to the total.
    paint.ItemUnitsNewest = paint.ItemUnitsIntermediate = paint.ItemUnitsOldest = 0;
    c.PutItem(23, paint);
    c.accounts.Open();
  }
  StockCompany c{"5"};
};

TEST_F(StockListTest, ThePrintedInventoryListLinesAndTotal) {
  // Choice 1 lists items with no stock too, and Y sends the list to the printer. The total is
  // 30.50 + 45.00 = 75.50.
  c.t.Keys(R"("1" Enter "Y" Enter)");
  c.t.Run(PrintInventoryList);
  const std::vector<std::string> printed =
      PrintedFrom(c.t, "                             INVENTORY");
  const std::vector<std::string> expected = {
      "                             INVENTORY 06-15-95                      PAGE 1",
      "",
      "",
      " ITEM DESCRIPTION/*REMARK            ON HAND         LATEST COST      LEVEL A",
      "",
      "   20 HEX BOLTS 10MM                      18               $2.00        $4.95",
      "   21 BRASS HINGE 3IN                     40              $1.125        $2.50",
      "   22 WOOD GLUE 500ML                      0               $0.00        $6.75",
      "   23 PAINT WHITE 1L                       0               $2.00        $4.95",
      "",
      "      TOTAL INVENTORY VALUE AT COST:                      $75.50",
  };
  EXPECT_EQ(Head(printed, expected.size()), expected);
  // The page is ended to a whole form: 66 lines on 11-inch paper.
  EXPECT_EQ(c.t.Printed().size(), 66u);
}

TEST_F(StockListTest, OnHandOnlyAndTotalOnlyOnTheScreen) {
  // Choice 2 leaves out the glue and the paint, which have nothing on hand, so the total is still
  // 75.50. N keeps the list on the screen, and nothing may reach the printer.
  c.t.Keys(R"("2" Enter "N")");
  c.t.Run(PrintInventoryList);
  EXPECT_EQ(c.t.Row(2).substr(29, 18), "INVENTORY 06-15-95");
  EXPECT_EQ(c.t.RowTrimmed(7).substr(0, 20), "   20 HEX BOLTS 10MM");
  EXPECT_EQ(c.t.RowTrimmed(8).substr(0, 21), "   21 BRASS HINGE 3IN");
  EXPECT_EQ(c.t.RowTrimmed(10), "      TOTAL LISTED INVENTORY VALUE AT COST:               $75.50");
  EXPECT_EQ(c.t.RowTrimmed(25), "Press ANY KEY to continue...");
  EXPECT_TRUE(c.t.Printed().empty());

  // Choice 3 prints no item lines, so the same total moves up from row 10 to row 8.
  c.t.Keys(R"(Enter "3" "N")");
  c.t.Run(PrintInventoryList);
  EXPECT_EQ(c.t.RowTrimmed(8), "      TOTAL LISTED INVENTORY VALUE AT COST:               $75.50");
}

// On hand plus on order is held against the level: the bolts have 18 + 0 against 20 and the hinges
// 40 + 10 against 50, so equality counts. The paint has no level and must not follow the glue.
TEST_F(StockListTest, TheReorderListTakesItemsAtOrBelowTheirLevel) {
  c.t.State().MenuItem = "7";
  c.t.Keys("Enter");
  c.t.Run(PrintReorderList);
  const std::vector<std::string> printed =
      PrintedFrom(c.t, "                            INVENTORY REORDER LIST");
  const std::vector<std::string> expected = {
      "                            INVENTORY REORDER LIST",
      "",
      "                               DATE  06-15-95                        PAGE 1",
      "",
      "                                      REORDER    ON     ON    - V E N D O R S -",
      " ITEM  DESCRIPTION                     LEVEL    HAND  ORDER   NEW  INTERM   OLD",
      "",
      "   20  HEX BOLTS 10MM                     20     18      0      2      1      0",
      "   21  BRASS HINGE 3IN                    50     40     10      0      0      0",
      "   22  WOOD GLUE 500ML                     0      0      0      0      0      0",
      "",
  };
  EXPECT_EQ(Head(printed, expected.size()), expected);
}

// With level 0 an item is listed only while nothing is on hand or on order: 0 meets the level, and
// a single unit on order already exceeds it. The marker keeps even an empty item off the list.
TEST(ReorderRule, LevelZeroListsAnEmptyItemAndNoReorderNever) {
  data::ItemRecord item;
  item.ItemReorderLevel = data::MarkedNumber::Number(0);
  EXPECT_TRUE(NeedsReorder(item));
  item.ItemUnitsOnOrder = 1;
  EXPECT_FALSE(NeedsReorder(item));
  item.ItemUnitsOnOrder = 0;
  item.ItemReorderLevel = data::MarkedNumber::Marker(data::kNoReorderMarker);
  EXPECT_FALSE(NeedsReorder(item));
}

}  // namespace
}  // namespace kestrel::inventory
