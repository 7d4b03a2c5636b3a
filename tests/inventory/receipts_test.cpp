/*
 * Checks the rules by which a receipt enters an item's three cost layers, on records in memory
 * without screen or files. ShiftLayersForReceipt makes room for a new cost, AddReceivedUnits puts
 * the units into the newest layer, and ShiftVendors moves the vendors on their own.
 * ApplyReorderAnswer turns a typed answer into the reorder level.
 */
#include "inventory/receipts.h"

#include <gtest/gtest.h>

#include <string>

#include "data/codec.h"
#include "layer_fixture.h"

namespace kestrel::inventory {
namespace {

using testing::ItemWith;
using testing::Layers;

// Layers lists the units from newest to oldest, then the costs in the same order. Where changed is
// true, the newest layer ends up with the new cost and 0 units, ready for the received ones.
struct ShiftCase {
  const char* name;
  Layers before;
  double newCost;
  bool changed;
  Layers after;
};

class ReceiptShift : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(ReceiptShift, MakesRoomInTheNewestLayerByTheFirstRuleThatApplies) {
  const ShiftCase& c = GetParam();
  data::ItemRecord item = ItemWith(c.before);
  EXPECT_EQ(ShiftLayersForReceipt(&item, c.newCost), c.changed);
  // Vendors never move here.
  EXPECT_EQ(item, ItemWith(c.after));
}

// An empty layer takes up the move and older layers stay put: {10, 0, 3} becomes {0, 10, 3}. The
// function at the end names each case; GoogleTest needs those names unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Rules, ReceiptShift,
    ::testing::Values(ShiftCase{"EmptyNewestTakesTheCost",
                                {0, 5, 3, 2.00, 1.50, 1.00},
                                2.25,
                                true,
                                {0, 5, 3, 2.25, 1.50, 1.00}},
                      ShiftCase{"SameCostChangesNothing",
                                {10, 5, 3, 2.00, 1.50, 1.00},
                                2.00,
                                false,
                                {10, 5, 3, 2.00, 1.50, 1.00}},
                      ShiftCase{"EmptyOldestTakesTheIntermediate",
                                {10, 5, 0, 2.00, 1.50, 0},
                                2.25,
                                true,
                                {0, 10, 5, 2.25, 2.00, 1.50}},
                      ShiftCase{"EmptyIntermediateTakesTheNewest",
                                {10, 0, 3, 2.00, 0, 1.00},
                                2.25,
                                true,
                                {0, 10, 3, 2.25, 2.00, 1.00}},
                      // (1.00 x 3 + 1.50 x 5) / 8 = 1.3125
                      ShiftCase{"ThreeLayersMergeTheOlderTwo",
                                {10, 5, 3, 2.00, 1.50, 1.00},
                                2.25,
                                true,
                                {0, 10, 8, 2.25, 2.00, 1.3125}},
                      // 4 and -4 units have no average cost: the oldest keeps its own.
                      ShiftCase{"MergeOfUnitsThatCancelKeepsTheOldestCost",
                                {10, -4, 4, 2.00, 1.50, 1.00},
                                2.25,
                                true,
                                {0, 10, 0, 2.25, 2.00, 1.00}}),
    [](const ::testing::TestParamInfo<ShiftCase>& info) { return std::string(info.param.name); });

TEST(ReceivedUnits, AddToTheNewestAndComeOffTheUnitsOnOrderDownToZero) {
  struct Case {
    double onOrder, received, newest, onOrderAfter;
  };
  // With 2 units to start from, 10 received against 4 on order give 12 and stop the order at 0,
  // not -6; 3 received leave 1 on order.
  for (const Case& c : {Case{4, 10, 12, 0}, Case{4, 3, 5, 1}, Case{0, 2.5, 4.5, 0}}) {
    data::ItemRecord item;
    item.ItemUnitsNewest = 2;
    item.ItemUnitsOnOrder = c.onOrder;
    AddReceivedUnits(&item, c.received);
    EXPECT_EQ(item.ItemUnitsNewest, c.newest) << c.received << " received";
    EXPECT_EQ(item.ItemUnitsOnOrder, c.onOrderAfter) << c.received << " received";
  }
}

TEST(ReceiptVendors, ANewVendorPushesTheOthersDown) {
  // ItemWith fills in the vendors itself, 4 as the newest and 5 after it; a 9 pushes both down one
  // place.
  data::ItemRecord item = ItemWith({});
  ShiftVendors(&item, 4);  // the newest vendor again: nothing moves
  EXPECT_EQ(item, ItemWith({}));
  ShiftVendors(&item, 9);
  EXPECT_EQ(item.ItemVendorNewest, 9);
  EXPECT_EQ(item.ItemVendorIntermediate, 4);
  EXPECT_EQ(item.ItemVendorOldest, 5);
}

TEST(ReorderAnswer, NIsNoReorderAndEmptyKeeps) {
  data::ItemRecord item;
  item.ItemReorderLevel = data::MarkedNumber::Number(12);
  ApplyReorderAnswer(&item, "");
  EXPECT_EQ(item.ItemReorderLevel, data::MarkedNumber::Number(12));
  ApplyReorderAnswer(&item, "n");
  EXPECT_TRUE(item.ItemReorderLevel.Is(data::kNoReorderMarker));
  // 0 is a level of its own and differs from no reorder.
  ApplyReorderAnswer(&item, "0");
  EXPECT_EQ(item.ItemReorderLevel, data::MarkedNumber::Number(0));
  // Sets the marker again, so that 25 is seen to replace the marker and not just a number.
  ApplyReorderAnswer(&item, "N");
  ApplyReorderAnswer(&item, "25");
  EXPECT_EQ(item.ItemReorderLevel, data::MarkedNumber::Number(25));
}

}  // namespace
}  // namespace kestrel::inventory
