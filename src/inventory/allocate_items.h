// AllocateItems: growing the item file to a new item number while the operator watches, with
// Esc (or F10) to stop. Used by pricelist maintenance (4.1), the inventory functions (4.4, 4.6)
// and the postings that name an item beyond the end of the file.
#pragma once

#include <cstdint>

#include "data/session.h"

namespace kestrel::inventory {

// Shows "Allocating additional file space.  Please stand by...Esc for menu" and grows the file
// (GrowItemFile) so that item `target` exists, polling the keyboard after every record. Returns
// false when the operator stopped it with Esc or F10: the records written so far stay, and
// HighestItemNumber and ItemCount are unchanged; the caller then returns to the main menu.
// A file that cannot be written ends the program (Fatal).
bool AllocateItems(data::Session& s, int64_t target);

}  // namespace kestrel::inventory
