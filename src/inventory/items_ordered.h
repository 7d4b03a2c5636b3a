// Menu 4.6 "Enter items ordered": the item is chosen and browsed as in pricelist maintenance; C/R
// takes the shown item for two questions, the units ordered (added to those already on order)
// and the reorder level.
#pragma once

#include "data/session.h"

namespace kestrel::inventory {

void EnterItemsOrdered(data::Session& s);

}  // namespace kestrel::inventory
