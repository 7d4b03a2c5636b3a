/*
 * Turns one item record into the fixed grid of stock figures on the item screen, and lets prompts
 * read, store and locate a single figure by its BlockField. ShowInventoryBlock walks the table of
 * fields, taking the place from PlaceOf and the text from BlockValue and the picture functions,
 * then adds the figures that are worked out rather than stored. DrawInventoryLabels has to have
 * drawn the fixed words, since a redraw of the values leaves them alone. The texts keep a fixed
 * width, so a new value covers the old one without clearing the screen.
 */
#include "inventory/inventory_block.h"

#include <array>

#include "data/codec.h"
#include "data/text.h"
#include "inventory/cost_layers.h"
#include "inventory/item_line.h"
#include "ui/colours.h"
#include "ui/picture.h"
#include "ui/screen_services.h"

namespace kestrel::inventory {
namespace {

// Both cost pictures are 14 characters wide, as kCostWidth says, so a cost that gains or loses its
// third decimal still covers the earlier text.
constexpr char kCostTwoDecimals[] = "$$#######,,.##";
constexpr char kCostThreeDecimals[] = "$$######,,.###";
constexpr char kUnitsPicture[] = "############,";
constexpr char kSharePicture[] = "% OF REORDER LEVEL######";
constexpr char kVolumePicture[] = " UNIT VOLUME ##########,";
// The share text comes to 24 characters and the volume text to 27 with its two-digit year, so both
// are padded to one width, which the blank versions share to wipe them.
constexpr size_t kSideTextWidth = 30;
constexpr int kCostWidth = 14;
constexpr int kUnitsWidth = 13;

constexpr int kCostRow = 13, kUnitsRow = 15, kVendorRow = 17;
constexpr int kTotalRow = 19, kOnOrderRow = 21, kReorderRow = 23;
constexpr std::array<int, 3> kCostColumns = {19, 34, 49};
constexpr std::array<int, 3> kUnitsColumns = {20, 35, 50};
constexpr int kShareColumn = 39;
constexpr int kVolumeColumn = 37;

std::string VolumeText(const std::string& year, double volume) {
  return data::Padded("'" + year + ui::FormatPicture(kVolumePicture, volume), kSideTextWidth);
}

bool HasNoVolumeYear(const data::ItemRecord& item) {
  return data::Trim(item.ItemVolumeYear).empty();
}

bool IsCost(BlockField field) {
  return field == BlockField::kCostNewest || field == BlockField::kCostIntermediate ||
         field == BlockField::kCostOldest;
}

// kNone is left out, so the default `asked` matches nothing and no value is reversed.
constexpr std::array<BlockField, 11> kValueFields = {
    BlockField::kCostNewest,   BlockField::kCostIntermediate,   BlockField::kCostOldest,
    BlockField::kUnitsNewest,  BlockField::kUnitsIntermediate,  BlockField::kUnitsOldest,
    BlockField::kVendorNewest, BlockField::kVendorIntermediate, BlockField::kVendorOldest,
    BlockField::kOnOrder,      BlockField::kReorderLevel};

// The no-reorder marker is tested first because BlockValue would give 0 for it; the words fill the
// same 13 characters as a number.
std::string FieldText(const data::ItemRecord& item, BlockField field) {
  if (field == BlockField::kReorderLevel && item.ItemReorderLevel.Is(data::kNoReorderMarker))
    return "   No Reorder";
  const double value = BlockValue(item, field);
  return IsCost(field) ? UnitCostText(value) : UnitCountText(value);
}

}  // namespace

BlockPlace PlaceOf(BlockField field) {
  // The position within a group of three picks the column, which holds only while the enum lists
  // newest, intermediate, oldest in that order straight after kNone. kUnitsOldest is 6, so layer
  // is 5, 5 % 3 is 2 and the column is 50.
  const int layer = static_cast<int>(field) - 1;
  switch (field) {
    case BlockField::kCostNewest:
    case BlockField::kCostIntermediate:
    case BlockField::kCostOldest:
      return {kCostRow, kCostColumns[layer % 3], kCostWidth};
    case BlockField::kUnitsNewest:
    case BlockField::kUnitsIntermediate:
    case BlockField::kUnitsOldest:
      return {kUnitsRow, kUnitsColumns[layer % 3], kUnitsWidth};
    case BlockField::kVendorNewest:
    case BlockField::kVendorIntermediate:
    case BlockField::kVendorOldest:
      return {kVendorRow, kUnitsColumns[layer % 3], kUnitsWidth};
    case BlockField::kOnOrder:
      return {kOnOrderRow, kUnitsColumns[0], kUnitsWidth};
    case BlockField::kReorderLevel:
      return {kReorderRow, kUnitsColumns[0], kUnitsWidth};
    case BlockField::kNone:
      break;
  }
  return {};
}

double BlockValue(const data::ItemRecord& item, BlockField field) {
  switch (field) {
    case BlockField::kCostNewest:
      return item.ItemCostNewest;
    case BlockField::kCostIntermediate:
      return item.ItemCostIntermediate;
    case BlockField::kCostOldest:
      return item.ItemCostOldest;
    case BlockField::kUnitsNewest:
      return item.ItemUnitsNewest;
    case BlockField::kUnitsIntermediate:
      return item.ItemUnitsIntermediate;
    case BlockField::kUnitsOldest:
      return item.ItemUnitsOldest;
    case BlockField::kVendorNewest:
      return static_cast<double>(item.ItemVendorNewest);
    case BlockField::kVendorIntermediate:
      return static_cast<double>(item.ItemVendorIntermediate);
    case BlockField::kVendorOldest:
      return static_cast<double>(item.ItemVendorOldest);
    case BlockField::kOnOrder:
      return item.ItemUnitsOnOrder;
    case BlockField::kReorderLevel:
      return item.ItemReorderLevel.IsMarker() ? 0 : item.ItemReorderLevel.value;
    case BlockField::kNone:
      break;
  }
  return 0;
}

// Costs, units and the reorder level are stored as 4-byte values, vendors as whole record numbers.
// Only the record in memory changes; the caller has to save it.
void SetBlockValue(data::ItemRecord* item, BlockField field, double value) {
  const double stored = data::RoundToS4(value);
  const int64_t record = data::WholeNumberOf(value);
  switch (field) {
    case BlockField::kCostNewest:
      item->ItemCostNewest = stored;
      break;
    case BlockField::kCostIntermediate:
      item->ItemCostIntermediate = stored;
      break;
    case BlockField::kCostOldest:
      item->ItemCostOldest = stored;
      break;
    case BlockField::kUnitsNewest:
      item->ItemUnitsNewest = stored;
      break;
    case BlockField::kUnitsIntermediate:
      item->ItemUnitsIntermediate = stored;
      break;
    case BlockField::kUnitsOldest:
      item->ItemUnitsOldest = stored;
      break;
    case BlockField::kVendorNewest:
      item->ItemVendorNewest = record;
      break;
    case BlockField::kVendorIntermediate:
      item->ItemVendorIntermediate = record;
      break;
    case BlockField::kVendorOldest:
      item->ItemVendorOldest = record;
      break;
    case BlockField::kOnOrder:
      item->ItemUnitsOnOrder = stored;
      break;
    case BlockField::kReorderLevel:
      // A number replaces whatever marker the field held, so this path cannot store "no reorder".
      item->ItemReorderLevel = data::MarkedNumber::Number(stored);
      break;
    case BlockField::kNone:
      break;
  }
}

std::string UnitCostText(double cost) {
  return ui::FormatPicture(HasThirdDecimal(cost) ? kCostThreeDecimals : kCostTwoDecimals, cost);
}

std::string UnitCountText(double units) { return ui::FormatPicture(kUnitsPicture, units); }

std::string ReorderShareText(const data::ItemRecord& item) {
  const data::MarkedNumber& level = item.ItemReorderLevel;
  // A level of 0 would be a division by zero, and a marker has no number to divide by. Otherwise
  // 30 on hand against a level of 40 gives 75.
  if (level.IsMarker() || level.value == 0) return std::string(kSideTextWidth, ' ');
  return data::Padded(ui::FormatPicture(kSharePicture, TotalOnHand(item) / level.value * 100),
                      kSideTextWidth);
}

std::string ThisYearVolumeText(const data::ItemRecord& item) {
  // Volumes without a year cannot be labelled; CountSale fills in the year with the first sale.
  if (HasNoVolumeYear(item)) return std::string(kSideTextWidth, ' ');
  return VolumeText(item.ItemVolumeYear, item.ItemVolumeThisYear);
}

std::string LastYearVolumeText(const data::ItemRecord& item) {
  if (HasNoVolumeYear(item)) return std::string(kSideTextWidth, ' ');
  return VolumeText(PreviousVolumeYear(item.ItemVolumeYear), item.ItemVolumeLastYear);
}

std::string PreviousVolumeYear(const std::string& volumeYear) {
  // Year 00 becomes -1 and wraps to 99; 05 becomes 4 and gets its leading zero back as 04.
  int year = static_cast<int>(data::WholeNumberOf(data::ParseNumber(volumeYear))) - 1;
  if (year < 0) year = 99;
  std::string text = std::to_string(year % 100);
  return text.size() < 2 ? "0" + text : text;
}

void DrawInventoryLabels(data::Session& s) {
  const uint8_t attr = s.state.Attribute();
  ui::WriteAt(s, 11, 27, "NEWEST", attr);
  ui::WriteAt(s, 11, 36, "INTERMEDIATE", attr);
  ui::WriteAt(s, 11, 57, "OLDEST", attr);
  ui::WriteAt(s, kCostRow, 6, "COST", attr);
  ui::WriteAt(s, kUnitsRow, 6, "ON HAND", attr);
  ui::WriteAt(s, kVendorRow, 6, "VENDOR", attr);
  ui::WriteAt(s, kTotalRow, 6, "TOTAL ON HAND", attr);
  ui::WriteAt(s, kOnOrderRow, 6, "TOTAL ON ORDER", attr);
  ui::WriteAt(s, kReorderRow, 6, "REORDER LEVEL", attr);
}

void ShowInventoryBlock(data::Session& s, const data::ItemRecord& item, BlockField asked) {
  const uint8_t attr = s.state.Attribute();
  for (BlockField field : kValueFields) {
    const BlockPlace place = PlaceOf(field);
    ui::WriteAt(s, place.row, place.col, FieldText(item, field),
                field == asked ? ui::kReverseVideo : attr);
  }
  // The total is summed from the layers at each redraw, so it follows a changed layer without
  // being stored.
  ui::WriteAt(s, kTotalRow, kUnitsColumns[0], UnitCountText(TotalOnHand(item)), attr);
  ui::WriteAt(s, kTotalRow, kShareColumn, ReorderShareText(item), attr);
  ui::WriteAt(s, kOnOrderRow, kVolumeColumn, ThisYearVolumeText(item), attr);
  ui::WriteAt(s, kReorderRow, kVolumeColumn, LastYearVolumeText(item), attr);
}

}  // namespace kestrel::inventory
