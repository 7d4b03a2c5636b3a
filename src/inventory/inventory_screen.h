// The item screen of the inventory functions 4.4 and 4.6 and the questions they share: the
// pricelist heading with one item row and the stock block below it, a number asked for one
// field of the block, a vendor asked at its place in the block, and the reorder level.
#pragma once

#include <optional>
#include <string>

#include "data/session.h"
#include "inventory/inventory_block.h"
#include "inventory/item_browser.h"
#include "ui/account_prompt.h"

namespace kestrel::inventory {

// A view that keeps its item on row 7 and shows the stock block under it.
ItemView InventoryView();

// Writes the shown item as a save does (its remarks line, and the highest item when it lies
// beyond ItemCount) and shows the block again.
void WriteShownItem(data::Session& s, ItemView& view);

struct NumberAnswer {
  bool EscPressed = false;
  bool PreviousStepRequested = false;
  std::optional<double> value;  // empty for an empty answer
  std::string text;             // the answer as typed
  bool Answered() const { return !EscPressed && !PreviousStepRequested; }
};

// Asks `prompt` on the prompt line while `field` shows in reverse video; a number a 4-byte field
// cannot hold, or a negative one when `refuseNegative`, beeps and is asked again.
NumberAnswer AskBlockNumber(data::Session& s, ItemView& view, BlockField field,
                            const std::string& prompt, bool refuseNegative = false);

// Asks for a vendor (any account) with the answer shown at the field's place in the block; F9
// comes back as AddUpdateRequested for the caller to hand over.
ui::AccountAnswer AskBlockVendor(data::Session& s, ItemView& view, BlockField field,
                                 const std::string& prompt);

// "<n>  Enter REORDER LEVEL   [N]=No Reorder" (prompt 31 of 4.4, 3 of 4.6).
NumberAnswer AskReorderLevel(data::Session& s, ItemView& view, const std::string& number);

}  // namespace kestrel::inventory
