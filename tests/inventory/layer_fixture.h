// Items described by their three cost layers, for the tests of issues and receipts.
#pragma once

#include "data/item_record.h"

namespace kestrel::inventory::testing {

struct Layers {
  double n, i, o;     // units: newest, intermediate, oldest
  double cn, ci, co;  // their unit costs
};

// An item with these layers and the vendors 4, 5 and 6 (newest to oldest).
inline data::ItemRecord ItemWith(const Layers& l) {
  data::ItemRecord item;
  item.ItemUnitsNewest = l.n;
  item.ItemUnitsIntermediate = l.i;
  item.ItemUnitsOldest = l.o;
  item.ItemCostNewest = l.cn;
  item.ItemCostIntermediate = l.ci;
  item.ItemCostOldest = l.co;
  item.ItemVendorNewest = 4;
  item.ItemVendorIntermediate = 5;
  item.ItemVendorOldest = 6;
  return item;
}

}  // namespace kestrel::inventory::testing
