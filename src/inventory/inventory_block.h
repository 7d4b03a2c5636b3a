// The stock part of the item screen of 4.4 and 4.6, below the item line: the three cost layers
// side by side (unit cost, units on hand, vendor), the total on hand with its share of the
// reorder level, the units on order and the reorder level with this and last year's volume.
//
//   row 11  NEWEST (col 27)   INTERMEDIATE (col 36)   OLDEST (col 57)
//   row 13  COST            costs at columns 19, 34, 49
//   row 15  ON HAND         units at columns 20, 35, 50
//   row 17  VENDOR          vendor records at columns 20, 35, 50
//   row 19  TOTAL ON HAND   col 20; "% OF REORDER LEVEL" at col 39
//   row 21  TOTAL ON ORDER  col 20; this year's volume at col 37
//   row 23  REORDER LEVEL   col 20; last year's volume at col 37
// The value a prompt is asking for is shown in reverse video while it is open.
#pragma once

#include <string>

#include "data/item_record.h"
#include "data/session.h"

namespace kestrel::inventory {

enum class BlockField {
  kNone,
  kCostNewest,
  kCostIntermediate,
  kCostOldest,
  kUnitsNewest,
  kUnitsIntermediate,
  kUnitsOldest,
  kVendorNewest,
  kVendorIntermediate,
  kVendorOldest,
  kOnOrder,
  kReorderLevel,
};

// Where the block shows a field: its row, column and width.
struct BlockPlace {
  int row = 0;
  int col = 0;
  int width = 0;
};
BlockPlace PlaceOf(BlockField field);

// The number a field holds (the reorder level: 0 for "FFFF"), and storing one there.
double BlockValue(const data::ItemRecord& item, BlockField field);
void SetBlockValue(data::ItemRecord* item, BlockField field, double value);

// A unit cost, 14 characters: "$$#######,,.##", or "$$######,,.###" with a third decimal.
std::string UnitCostText(double cost);
// Units, vendor records, the reorder level: "############,".
std::string UnitCountText(double units);
// Row 19 from column 39: the total on hand as a percentage of the reorder level, or blanks when
// there is no reorder level ("FFFF" or 0). 30 characters.
std::string ReorderShareText(const data::ItemRecord& item);
// Rows 21 and 23 from column 37: "'93 UNIT VOLUME" and the volume of that year, or blanks before
// any sale was counted. 30 characters.
std::string ThisYearVolumeText(const data::ItemRecord& item);
std::string LastYearVolumeText(const data::ItemRecord& item);
// The year before the volume year, two digits ("00" gives "99").
std::string PreviousVolumeYear(const std::string& volumeYear);

// The fixed labels of the block.
void DrawInventoryLabels(data::Session& s);
// Every value of the block; `asked` in reverse video.
void ShowInventoryBlock(data::Session& s, const data::ItemRecord& item,
                        BlockField asked = BlockField::kNone);

}  // namespace kestrel::inventory
