// Menu 4.4 "Update inventory": the item is chosen, browsed and edited as in pricelist
// maintenance, then "To ADD new inventory press [A]; for CORRECTIONS press [C]":
//   [A] a receipt (ReceiveUnits): the new unit cost, the layers shifted to make room for it, the
//       units added (and taken off the units on order), the vendor;
//   [C] corrections (CorrectInventory): every field of the stock block in turn.
// F9 at a vendor prompt hands over to the vendor add/update dialogue; it comes back through one
// of the resume steps below, which read the item again, redraw the screen and ask the same
// vendor prompt.
#pragma once

#include "data/session.h"

namespace kestrel::inventory {

inline constexpr int kResumeReceiptVendorStep = 4001;
inline constexpr int kResumeNewestVendorStep = 4002;
inline constexpr int kResumeIntermediateVendorStep = 4003;
inline constexpr int kResumeOldestVendorStep = 4004;

void UpdateInventory(data::Session& s);

void ResumeReceiptVendor(data::Session& s);
void ResumeNewestVendor(data::Session& s);
void ResumeIntermediateVendor(data::Session& s);
void ResumeOldestVendor(data::Session& s);

}  // namespace kestrel::inventory
