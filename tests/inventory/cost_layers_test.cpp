/*
 * Checks how an issue draws on an item's three cost layers, how a sale is counted into yearly
 * volumes, and how stock is totalled. Each table row holds the state before, the input and the
 * state after; the test body builds a record from the first, makes one call and compares the
 * result with the last. The calls change the record through the pointer they are given, and
 * IssueUnits also returns the cost of what it took. The remaining tests cover arithmetic
 * precision, the choice of costing method and the sums over the layers.
 */
#include "inventory/cost_layers.h"

#include <gtest/gtest.h>

#include <string>

#include "layer_fixture.h"

namespace kestrel::inventory {
namespace {

using testing::ItemWith;
using testing::Layers;

// Units come first and then unit costs, both from newest to oldest: 18 units worth 30.50. These
// costs are exact in 4-byte precision, so rounding plays no part in the cases that start here.
constexpr Layers kThreeLayers{10, 5, 3, 2.00, 1.50, 1.00};

struct IssueCase {
  const char* name;
  CostMethod method;
  Layers before;
  double quantity;
  double cost;
  Layers after;
};

class IssueUnitsTest : public ::testing::TestWithParam<IssueCase> {};

// The record is compared as well as the cost, because an issue must also leave the right units in
// the layers and zero the cost of a layer it empties on the way.
TEST_P(IssueUnitsTest, TakesTheLayersInOrderAndCostsWhatItTook) {
  const IssueCase& c = GetParam();
  data::ItemRecord item = ItemWith(c.before);
  const double cost = IssueUnits(&item, c.quantity, c.method);
  EXPECT_DOUBLE_EQ(cost, c.cost);
  data::ItemRecord expected = ItemWith(c.after);
  EXPECT_EQ(item, expected);
}

// FIFO works from oldest to newest and LIFO from newest to oldest. The last layer in that order
// takes whatever is still owed, even below 0, and keeps its cost: a LIFO issue of 20 takes 10, 5
// and then 5 from an oldest layer of 3, leaving -2 at 1.00.
INSTANTIATE_TEST_SUITE_P(
    Layers, IssueUnitsTest,
    ::testing::Values(
        // 3 oldest at 1.00 and 2 intermediate at 1.50; the oldest layer is emptied.
        IssueCase{"FifoIntoIntermediate",
                  CostMethod::kFifo,
                  kThreeLayers,
                  5,
                  6.00,
                  {10, 3, 0, 2.00, 1.50, 0}},
        IssueCase{"FifoFromOldestOnly",
                  CostMethod::kFifo,
                  kThreeLayers,
                  2,
                  2.00,
                  {10, 5, 1, 2.00, 1.50, 1.00}},
        // 3 + 5 + 10 on hand, 20 issued: the newest goes 2 below 0 at its own cost.
        IssueCase{"FifoDrivesNewestNegative",
                  CostMethod::kFifo,
                  kThreeLayers,
                  20,
                  3 * 1.00 + 5 * 1.50 + 12 * 2.00,
                  {-2, 0, 0, 2.00, 0, 0}},
        // 10 newest at 2.00 and 2 intermediate at 1.50.
        IssueCase{"LifoIntoIntermediate",
                  CostMethod::kLifo,
                  kThreeLayers,
                  12,
                  23.00,
                  {0, 3, 3, 0, 1.50, 1.00}},
        IssueCase{"LifoFromNewestOnly",
                  CostMethod::kLifo,
                  kThreeLayers,
                  4,
                  8.00,
                  {6, 5, 3, 2.00, 1.50, 1.00}},
        IssueCase{"LifoDrivesOldestNegative",
                  CostMethod::kLifo,
                  kThreeLayers,
                  20,
                  10 * 2.00 + 5 * 1.50 + 5 * 1.00,
                  {0, 0, -2, 0, 0, 1.00}},
        // Neither a newest cost nor units anywhere: not kept in stock.
        IssueCase{"UntrackedCostsNothing",
                  CostMethod::kLifo,
                  {0, 0, 0, 0, 1.5, 1.0},
                  4,
                  0,
                  {0, 0, 0, 0, 1.5, 1.0}},
        // A LIFO issue emptied the newest layer and zeroed its cost; the 3 intermediate units
        // left are still stock and are the next to go.
        IssueCase{"EmptiedNewestStaysTracked",
                  CostMethod::kLifo,
                  {0, 3, 3, 0, 1.50, 1.00},
                  4,
                  3 * 1.50 + 1 * 1.00,
                  {0, 0, 2, 0, 0, 1.00}},
        // An intermediate layer left negative by a correction is not settled by an issue that
        // the newest layer covers.
        IssueCase{"LifoLeavesAnEarlierNegativeAlone",
                  CostMethod::kLifo,
                  {10, -2, 3, 2.00, 1.50, 1.00},
                  4,
                  8.00,
                  {6, -2, 3, 2.00, 1.50, 1.00}}),
    [](const ::testing::TestParamInfo<IssueCase>& info) { return std::string(info.param.name); });

TEST(IssueUnits, WorksInFourBytePrecision) {
  // 0.1 is not exact in either precision, so the 4-byte product differs from the 8-byte one.
  data::ItemRecord item = ItemWith({10, 0, 0, static_cast<float>(0.1), 0, 0});
  // Rounded to 4 bytes the product is about 0.3000000119; worked out in 8 bytes from the same
  // 4-byte cost it is about 0.3000000045. The exact comparisons below tell the two apart.
  const double cost = IssueUnits(&item, 3, CostMethod::kLifo);
  EXPECT_EQ(cost, static_cast<double>(3.0f * 0.1f));
  EXPECT_NE(cost, 3 * static_cast<double>(0.1f));
  EXPECT_EQ(item.ItemUnitsNewest, 7);
}

TEST(CostMethod, OnlyLMeansLifo) {
  data::Profile profile{};
  profile[18] = "L";
  EXPECT_EQ(CostMethodOf(profile), CostMethod::kLifo);
  // An empty setting and a lower-case l both fall back to FIFO, so the match is exact and there is
  // no error result.
  for (const char* other : {"F", "", "l", "X"}) {
    profile[18] = other;
    EXPECT_EQ(CostMethodOf(profile), CostMethod::kFifo) << '"' << other << '"';
  }
}

// Units sold in the two-digit `year` and in the year before it. An empty year means that no sale
// has been counted yet.
struct Volume {
  const char* year;
  double thisYear, lastYear;
};

struct SaleCase {
  const char* name;
  Volume before;
  const char* invoiceDate;
  Volume after;
};

class CountSaleTest : public ::testing::TestWithParam<SaleCase> {};

// The quantity is 5 in each case, so a 5 in the expected volumes is this sale alone, while 45 and
// 17 are 40 + 5 and 12 + 5.
TEST_P(CountSaleTest, CountsTheSaleInItsYear) {
  const SaleCase& c = GetParam();
  data::ItemRecord item;
  item.ItemVolumeYear = c.before.year;
  item.ItemVolumeThisYear = c.before.thisYear;
  item.ItemVolumeLastYear = c.before.lastYear;
  CountSale(&item, 5, c.invoiceDate);
  EXPECT_EQ(item.ItemVolumeYear, c.after.year);
  EXPECT_EQ(item.ItemVolumeThisYear, c.after.thisYear);
  EXPECT_EQ(item.ItemVolumeLastYear, c.after.lastYear);
}

// A sale one year ahead moves this year's volume into last year's; one further ahead clears last
// year's, and one more than a year behind changes nothing. Years wrap at the century: 00 follows
// 99, so the 40 sold in 99 becomes last year's volume.
INSTANTIATE_TEST_SUITE_P(
    Years, CountSaleTest,
    ::testing::Values(SaleCase{"FirstSale", {"", 0, 0}, "03-02-93", {"93", 5, 0}},
                      SaleCase{"SameYear", {"93", 40, 12}, "11-30-93", {"93", 45, 12}},
                      SaleCase{"YearBefore", {"93", 40, 12}, "12-31-92", {"93", 40, 17}},
                      SaleCase{"NewYear", {"93", 40, 12}, "01-04-94", {"94", 5, 40}},
                      SaleCase{"YearsLater", {"93", 40, 12}, "01-04-96", {"96", 5, 0}},
                      SaleCase{"LongBefore", {"93", 40, 12}, "06-15-90", {"93", 40, 12}},
                      SaleCase{"NewCentury", {"99", 40, 12}, "01-03-00", {"00", 5, 40}},
                      SaleCase{"LastCentury", {"00", 40, 12}, "12-30-99", {"00", 40, 17}}),
    [](const ::testing::TestParamInfo<SaleCase>& info) { return std::string(info.param.name); });

TEST(StockFigures, SumTheThreeLayers) {
  const data::ItemRecord item = ItemWith(kThreeLayers);
  EXPECT_EQ(TotalOnHand(item), 18);
  EXPECT_DOUBLE_EQ(StockValue(item), 10 * 2.00 + 5 * 1.50 + 3 * 1.00);
}

}  // namespace
}  // namespace kestrel::inventory
