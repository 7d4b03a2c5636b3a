// PR1 / PR2: the item (pricelist) file, channel 4. The record number is the item number;
// records 1-19 are reserved descriptions of transaction kinds, real items start at 20.
// PR1 (104 bytes) is used with inventory control, PR2 (50 bytes, the first 50 bytes of the
// same layout) without; one struct serves both and the file's record length picks the form.
//
//   offset width code  field                   meaning
//    0     30   text  ItemDescription         item description
//   30      4   S4    ItemPriceA              selling price, level A
//   34      4   S4    ItemPriceB              level B
//   38      4   S4    ItemPriceC              level C
//   42      4   S4    ItemPriceD              level D
//   46      4   S4    ItemRemarksRecord       record of the item's remarks text; 0 = none
//   --- PR2 ends here ---
//   50      4   S4    ItemUnitsNewest         units on hand, newest cost layer
//   54      4   S4    ItemUnitsIntermediate   units on hand, intermediate layer
//   58      4   S4    ItemUnitsOldest         units on hand, oldest layer
//   62      4   S4    ItemCostNewest          unit cost, newest layer
//   66      4   S4    ItemCostIntermediate    unit cost, intermediate layer
//   70      4   S4    ItemCostOldest          unit cost, oldest layer
//   74      4   S4    ItemVendorNewest        vendor (ACCTHDR record), newest layer
//   78      4   S4    ItemVendorIntermediate  vendor, intermediate layer
//   82      4   S4    ItemVendorOldest        vendor, oldest layer
//   86      4   S4    ItemReorderLevel        reorder level; the characters "FFFF" = no reorder
//   90      4   S4    ItemUnitsOnOrder        units on order
//   94      2   text  ItemVolumeYear          two-digit year of the volume fields; blank = none
//   96      4   S4    ItemVolumeThisYear      units invoiced in ItemVolumeYear
//  100      4   S4    ItemVolumeLastYear      units invoiced in the year before
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "data/record_codec.h"

namespace kestrel::data {

inline constexpr char kItemWithInventoryBase[] = "PR1";
inline constexpr char kItemBase[] = "PR2";
inline constexpr char kNoReorderMarker[] = "FFFF";

struct ItemRecord {
  static constexpr int kRecordLength = 104;  // PR1
  static constexpr int kShortLength = 50;    // PR2
  static std::span<const Field<ItemRecord>> Fields();

  std::string ItemDescription;
  double ItemPriceA = 0;
  double ItemPriceB = 0;
  double ItemPriceC = 0;
  double ItemPriceD = 0;
  int64_t ItemRemarksRecord = 0;
  double ItemUnitsNewest = 0;
  double ItemUnitsIntermediate = 0;
  double ItemUnitsOldest = 0;
  double ItemCostNewest = 0;
  double ItemCostIntermediate = 0;
  double ItemCostOldest = 0;
  int64_t ItemVendorNewest = 0;
  int64_t ItemVendorIntermediate = 0;
  int64_t ItemVendorOldest = 0;
  MarkedNumber ItemReorderLevel;
  double ItemUnitsOnOrder = 0;
  std::string ItemVolumeYear;
  double ItemVolumeThisYear = 0;
  double ItemVolumeLastYear = 0;

  bool operator==(const ItemRecord&) const = default;
};

}  // namespace kestrel::data
