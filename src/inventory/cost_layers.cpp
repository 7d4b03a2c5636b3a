#include "inventory/cost_layers.h"

#include <string>

#include "data/codec.h"
#include "data/date_key.h"
#include "data/text.h"

namespace kestrel::inventory {
namespace {

// A stored layer field as the 4-byte value it is.
float Single(double stored) { return static_cast<float>(stored); }

// The two-digit year of a text as its numeric value (BASIC's VAL).
int YearValue(std::string_view text) {
  return static_cast<int>(data::WholeNumberOf(data::ParseNumber(text)));
}

// One issue through three layers in the order they are taken: `first` gives what it holds,
// then `middle`; `last` may go negative. A layer that runs dry gets the cost 0.
struct Layer {
  float units;
  double* cost;
};

float TakeFromLayers(float q, Layer& first, Layer& middle, Layer& last) {
  const float firstCost = Single(*first.cost);
  const float middleCost = Single(*middle.cost);
  const float lastCost = Single(*last.cost);
  // Each step is written out on its own so that every intermediate result is a 4-byte value.
  first.units = first.units - q;
  float cost = q * firstCost;
  if (first.units >= 0) return cost;
  const float shortBy = -first.units;
  middle.units = middle.units + first.units;
  cost = cost - firstCost * shortBy;
  cost = cost + middleCost * shortBy;
  first.units = 0;
  *first.cost = 0;
  // Only the units this issue took beyond the first layer reach the later ones: a middle layer
  // that was already negative (set so by a correction) is not this issue's to settle.
  if (middle.units >= 0) return cost;
  const float rest = -middle.units;
  last.units = last.units + middle.units;
  cost = cost - middleCost * rest;
  cost = cost + lastCost * rest;
  middle.units = 0;
  *middle.cost = 0;
  return cost;
}

}  // namespace

CostMethod CostMethodOf(const data::Profile& profile) {
  return data::Trim(profile[18]) == "L" ? CostMethod::kLifo : CostMethod::kFifo;
}

bool IsTrackedItem(const data::ItemRecord& item) {
  return item.ItemCostNewest != 0 || item.ItemUnitsNewest != 0 || item.ItemUnitsIntermediate != 0 ||
         item.ItemUnitsOldest != 0;
}

double TotalOnHand(const data::ItemRecord& item) {
  return item.ItemUnitsNewest + item.ItemUnitsIntermediate + item.ItemUnitsOldest;
}

double StockValue(const data::ItemRecord& item) {
  return item.ItemUnitsNewest * item.ItemCostNewest +
         item.ItemUnitsIntermediate * item.ItemCostIntermediate +
         item.ItemUnitsOldest * item.ItemCostOldest;
}

double IssueUnits(data::ItemRecord* item, double quantity, CostMethod method) {
  if (!IsTrackedItem(*item)) return 0;
  Layer newest{Single(item->ItemUnitsNewest), &item->ItemCostNewest};
  Layer intermediate{Single(item->ItemUnitsIntermediate), &item->ItemCostIntermediate};
  Layer oldest{Single(item->ItemUnitsOldest), &item->ItemCostOldest};
  const float q = Single(quantity);
  const float cost = method == CostMethod::kLifo ? TakeFromLayers(q, newest, intermediate, oldest)
                                                 : TakeFromLayers(q, oldest, intermediate, newest);
  item->ItemUnitsNewest = newest.units;
  item->ItemUnitsIntermediate = intermediate.units;
  item->ItemUnitsOldest = oldest.units;
  return cost;
}

void CountSale(data::ItemRecord* item, double quantity, std::string_view invoiceDate) {
  const std::string yy(invoiceDate.size() > 2 ? invoiceDate.substr(invoiceDate.size() - 2)
                                              : invoiceDate);
  const auto add = [](double a, double b) { return data::RoundToS4(a + b); };
  const double q = data::RoundToS4(quantity);
  const std::string held = data::Trim(item->ItemVolumeYear);
  const int invoiceYear = data::FullYear(YearValue(yy));
  const int volumeYear = data::FullYear(YearValue(held));
  if (held.empty() || item->ItemVolumeYear == yy || invoiceYear == volumeYear) {
    item->ItemVolumeThisYear = add(item->ItemVolumeThisYear, q);
    item->ItemVolumeYear = yy;
  } else if (invoiceYear == volumeYear - 1) {
    item->ItemVolumeLastYear = add(item->ItemVolumeLastYear, q);
  } else if (invoiceYear == volumeYear + 1) {
    item->ItemVolumeYear = yy;
    item->ItemVolumeLastYear = item->ItemVolumeThisYear;
    item->ItemVolumeThisYear = q;
  } else if (invoiceYear > volumeYear + 1) {
    item->ItemVolumeYear = yy;
    item->ItemVolumeLastYear = 0;
    item->ItemVolumeThisYear = q;
  }
}

}  // namespace kestrel::inventory
