// How an item looks on the pricelist screens: the price fields with their third-decimal rule,
// the item line (ShowItemLine) with its remarks row, and the heading of the pricelist screen.
// Used by pricelist maintenance (4.1), the inventory screens (4.4, 4.6) and the pricelist
// display and search.
#pragma once

#include <cstdint>
#include <string>

#include "data/item_record.h"
#include "data/session.h"

namespace kestrel::inventory {

// Columns of the item line.
inline constexpr int kItemNumberColumn = 1;
inline constexpr int kDescriptionColumn = 7;
inline constexpr int kRemarksMarkColumn = 7;  // "*", then the remarks text
inline constexpr int kPriceWidth = 11;
// Level A to D.
inline constexpr int kPriceColumns[4] = {37, 48, 59, 70};
// The first row of the item lines.
inline constexpr int kFirstItemRow = 7;

// Prices and costs can carry a third decimal. A value has one when the last digit of the value
// times 1000, written as a number at single precision (PlainNumber), is not "0". A value that
// needs an exponent there (a thousandths digit beyond seven significant digits) has none.
bool HasThirdDecimal(double value);

// A price as the item line shows it, 11 characters right-aligned: "########.##", or
// "#######.###" when it has a third decimal. 12.5 -> "      12.50", 12.345 -> "     12.345".
std::string PriceText(double price);
// A price while its prompt is open: thousands separated ("#######,.##"), or "#######.###".
std::string EntryPriceText(double price);

// The four prices of an item, level A to D.
double PriceOf(const data::ItemRecord& item, int level);
void SetPrice(data::ItemRecord* item, int level, double price);

// The item line at `row`: the number ("#####") at column 1, the description at column 7 and the
// four prices from column 37. When `remarks` is not blank the next row shows "*" and the
// remarks at column 7.
void ShowItemLine(data::Session& s, int row, int64_t number, const data::ItemRecord& item,
                  const std::string& remarks);

// The heading frame from row 1 to `lastRow`, in the double-line box characters of the screen.
void DrawHeadingFrame(data::Session& s, int lastRow);

// The pricelist screen: cleared and framed, the business name centred on row 2, the column
// headings on row 5. Items follow from row 7.
void DrawPricelistHeading(data::Session& s);

// Clears `count` characters of `row` from `col` in the screen colours.
void ClearCells(data::Session& s, int row, int col, int count);

}  // namespace kestrel::inventory
