// What a receipt, a correction and an order do to an item record in memory (menus 4.4 and 4.6).
// No screen and no file here: the dialogues ask, call these and write the record.
#pragma once

#include <cstdint>
#include <string_view>

#include "data/item_record.h"

namespace kestrel::inventory {

// Makes the newest layer ready to take units at `newCost`, by the first of these that applies:
//   - the newest layer holds no units: it simply takes the new cost;
//   - the newest cost is the new cost already: nothing changes;
//   - the oldest layer is empty: intermediate -> oldest, newest -> intermediate;
//   - the intermediate layer is empty: newest -> intermediate, the oldest stays;
//   - all three hold units: the intermediate merges into the oldest at the weighted average
//     cost, then newest -> intermediate.
// In the last three the newest layer is left with 0 units and the new cost. Vendors do not move.
// When the merged layers' units add up to 0 (one of them negative) there is no average; the
// merged layer keeps the oldest cost. Returns false when nothing changed.
bool ShiftLayersForReceipt(data::ItemRecord* item, double newCost);

// Adds received units to the newest layer and takes them off the units on order, which never
// go below 0.
void AddReceivedUnits(data::ItemRecord* item, double units);

// Makes `vendor` the newest of the three vendors, the others moving down one (the oldest drops
// off), unless it is the newest vendor already.
void ShiftVendors(data::ItemRecord* item, int64_t vendor);

// The answer to "Enter REORDER LEVEL   [N]=No Reorder": "N" or "n" is no reorder ("FFFF"), an
// empty answer keeps the level, anything else is its numeric value.
void ApplyReorderAnswer(data::ItemRecord* item, std::string_view answer);

}  // namespace kestrel::inventory
