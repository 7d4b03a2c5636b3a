// Menu 4.5 "Print inventory list": every item (option [1]), the items with stock on hand ([2])
// or only the total ([3]), each with its total on hand, latest unit cost and level A price, and
// at the end the value of the listed stock at cost. On the screen one screen at a time, or
// printed too with the page heading repeated.
#pragma once

#include <cstdint>
#include <string>

#include "data/item_record.h"
#include "data/session.h"

namespace kestrel::inventory {

// The line of one item, on the screen and on paper: the number ("#####"), the description at
// column 7, the total on hand ("#######") at column 38, seven blanks, the newest cost
// ("$$######,,.##", or "$$#####,,.###" with a third decimal) and the level A price.
std::string InventoryListLine(int64_t number, const data::ItemRecord& item);

void PrintInventoryList(data::Session& s);

}  // namespace kestrel::inventory
