// Menu 4.1 "Update pricelist": choose an item, browse its neighbours with the arrow keys and
// edit description, prices and remarks, item after item down the screen.
#pragma once

#include "data/session.h"

namespace kestrel::inventory {

// Runs 4.1 until Esc (at the item prompt or while browsing) and returns to the main menu
// (StepCode 0). Without an item file (the inventory question of the set-up not yet answered)
// it returns at once.
void UpdatePricelist(data::Session& s);

}  // namespace kestrel::inventory
