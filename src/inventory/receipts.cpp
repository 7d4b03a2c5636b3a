/*
 * Changes an item record in memory as a receipt is entered. ShiftLayersForReceipt comes before
 * AddReceivedUnits, because the units go into whatever layer is newest at that moment; vendors and
 * the reorder level are handled on their own.
 */
#include "inventory/receipts.h"

#include "data/codec.h"
#include "data/text.h"

namespace kestrel::inventory {

bool ShiftLayersForReceipt(data::ItemRecord* item, double newCost) {
  data::ItemRecord& r = *item;
  // Rounded first, so that the comparisons below are between values of the same precision.
  const double cost = data::RoundToS4(newCost);
  if (r.ItemUnitsNewest == 0) {
    const bool changed = r.ItemCostNewest != cost;
    r.ItemCostNewest = cost;
    return changed;
  }
  if (r.ItemCostNewest == cost) return false;
  if (r.ItemUnitsOldest == 0) {
    r.ItemUnitsOldest = r.ItemUnitsIntermediate;
    r.ItemCostOldest = r.ItemCostIntermediate;
  } else if (r.ItemUnitsIntermediate != 0) {
    // 10 units at 2.00 in the oldest layer and 30 at 4.00 in the intermediate become 40 at 3.50.
    // The cost is worked out while ItemUnitsOldest still holds the old count.
    const double units = r.ItemUnitsOldest + r.ItemUnitsIntermediate;
    if (units != 0) {
      r.ItemCostOldest = data::RoundToS4((r.ItemCostOldest * r.ItemUnitsOldest +
                                          r.ItemCostIntermediate * r.ItemUnitsIntermediate) /
                                         units);
    }
    r.ItemUnitsOldest = data::RoundToS4(units);
  }
  r.ItemUnitsIntermediate = r.ItemUnitsNewest;
  r.ItemCostIntermediate = r.ItemCostNewest;
  r.ItemUnitsNewest = 0;
  r.ItemCostNewest = cost;
  return true;
}

void AddReceivedUnits(data::ItemRecord* item, double units) {
  item->ItemUnitsNewest = data::RoundToS4(item->ItemUnitsNewest + units);
  // Receiving 25 with 20 on order gives -5, stored as 0.
  const double onOrder = item->ItemUnitsOnOrder - units;
  item->ItemUnitsOnOrder = onOrder < 0 ? 0 : data::RoundToS4(onOrder);
}

void ShiftVendors(data::ItemRecord* item, int64_t vendor) {
  // Only the newest vendor is compared: vendors 5, 3, 2 followed by vendor 3 become 3, 5, 3.
  if (vendor == item->ItemVendorNewest) return;
  item->ItemVendorOldest = item->ItemVendorIntermediate;
  item->ItemVendorIntermediate = item->ItemVendorNewest;
  item->ItemVendorNewest = vendor;
}

void ApplyReorderAnswer(data::ItemRecord* item, std::string_view answer) {
  const std::string text = data::Trim(answer);
  if (text.empty()) return;
  if (text == "N" || text == "n")
    item->ItemReorderLevel = data::MarkedNumber::Marker(data::kNoReorderMarker);
  else
    item->ItemReorderLevel = data::MarkedNumber::Number(data::RoundToS4(data::ParseNumber(text)));
}

}  // namespace kestrel::inventory
