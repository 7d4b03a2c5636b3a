/*
 * Turns prices into fixed-width text and writes item rows, headings and blanks straight to the
 * screen. One test, HasThirdDecimal, picks the picture for both price texts, so a shown price and
 * its open prompt agree on the decimals. ShowItemLine reads its four prices through PriceOf, whose
 * level numbering SetPrice shares. No state is kept here; colours come from the session.
 */
#include "inventory/item_line.h"

#include <algorithm>

#include "data/text.h"
#include "ui/picture.h"
#include "ui/screen_services.h"

namespace kestrel::inventory {
namespace {

constexpr char kTwoDecimals[] = "########.##";
constexpr char kThreeDecimals[] = "#######.###";
constexpr char kEntryTwoDecimals[] = "#######,.##";

}  // namespace

void DrawHeadingFrame(data::Session& s, int lastRow) {
  ui::DrawFrame(s, 1, 1, lastRow, 80, s.state.Attribute());
}

bool HasThirdDecimal(double value) {
  // The value as an S4 field holds it, scaled in single precision as the rule was made for.
  const float thousandths = static_cast<float>(value) * 1000.0f;
  // 12.345 gives 12345, whose last digit 5 means three decimals; 12.5 gives 12500 and stays at
  // two.
  const std::string written = ui::PlainNumber(thousandths);
  // With an exponent the last character belongs to the exponent, not to the thousandths.
  if (written.find('E') != std::string::npos) return false;
  return written.back() != '0';
}

std::string PriceText(double price) {
  return ui::FormatPicture(HasThirdDecimal(price) ? kThreeDecimals : kTwoDecimals, price);
}

std::string EntryPriceText(double price) {
  return ui::FormatPicture(HasThirdDecimal(price) ? kThreeDecimals : kEntryTwoDecimals, price);
}

double PriceOf(const data::ItemRecord& item, int level) {
  switch (level) {
    case 0:
      return item.ItemPriceA;
    case 1:
      return item.ItemPriceB;
    case 2:
      return item.ItemPriceC;
    // Level 3 and any number outside 0 to 2 land on D; SetPrice must keep the same mapping.
    default:
      return item.ItemPriceD;
  }
}

void SetPrice(data::ItemRecord* item, int level, double price) {
  switch (level) {
    case 0:
      item->ItemPriceA = price;
      break;
    case 1:
      item->ItemPriceB = price;
      break;
    case 2:
      item->ItemPriceC = price;
      break;
    default:
      item->ItemPriceD = price;
      break;
  }
}

void ShowItemLine(data::Session& s, int row, int64_t number, const data::ItemRecord& item,
                  const std::string& remarks) {
  const uint8_t attr = s.state.Attribute();
  ui::WriteAt(s, row, kItemNumberColumn,
              ui::FormatPicture("#####", static_cast<double>(number)) + " ", attr);
  ui::WriteAt(s, row, kDescriptionColumn, data::Padded(item.ItemDescription, 30), attr);
  for (int level = 0; level < 4; ++level)
    ui::WriteAt(s, row, kPriceColumns[level], PriceText(PriceOf(item, level)), attr);
  // With blank remarks the next row is left as it was, so clearing old text there is up to the
  // caller.
  if (!data::IsBlank(remarks)) ui::WriteAt(s, row + 1, kRemarksMarkColumn, "*" + remarks, attr);
}

void DrawPricelistHeading(data::Session& s) {
  const uint8_t attr = s.state.Attribute();
  s.platform.screen.Clear(attr);
  DrawHeadingFrame(s, 3);
  const std::string& name = s.state.profile[0];
  // A 20-character name starts at column 31; one of 90 starts at 2 and is cut to 77 characters,
  // ending at column 78.
  const int col = std::max(2, 41 - static_cast<int>(name.size()) / 2);
  ui::WriteAt(s, 2, col, name.substr(0, static_cast<size_t>(std::max(0, 79 - col))), attr);
  ui::WriteAt(s, 5, 2, "ITEM DESCRIPTION/*REMARK", attr);
  ui::WriteAt(s, 5, 41, "LEVEL A    LEVEL B    LEVEL C    LEVEL D", attr);
}

void ClearCells(data::Session& s, int row, int col, int count) {
  ui::WriteAt(s, row, col, std::string(static_cast<size_t>(count), ' '), s.state.Attribute());
}

}  // namespace kestrel::inventory
