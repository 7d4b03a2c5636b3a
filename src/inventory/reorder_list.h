// Menu 4.7 "Print reorder list": the printed list of the items whose stock on hand and on order
// has come down to their reorder level, with the level, the stock, the units on order and the
// item's last three vendors. Items without a reorder level ("FFFF") are never listed.
#pragma once

#include <cstdint>
#include <string>

#include "data/item_record.h"
#include "data/session.h"

namespace kestrel::inventory {

// Total on hand + units on order at or below the reorder level; never without one.
bool NeedsReorder(const data::ItemRecord& item);

// The printed line: the number ("#####"), the description at column 8 and from column 38 six
// numbers ("#######"): reorder level, total on hand, units on order and the newest,
// intermediate and oldest vendor records.
std::string ReorderListLine(int64_t number, const data::ItemRecord& item);

void PrintReorderList(data::Session& s);

}  // namespace kestrel::inventory
