// Editing the shown item in place: description, the four selling prices and the remarks line,
// each asked on the prompt line and typed into its place on the item's row. Used by pricelist
// maintenance (4.1) and by the inventory update (4.4) before its own questions.
#pragma once

#include "data/session.h"
#include "inventory/item_browser.h"

namespace kestrel::inventory {

enum class EditEnd {
  kSaved,       // the item was saved (after the remarks, on Esc, or on "0" remarks)
  kItemPrompt,  // F10 at the description: back to the item prompt, nothing saved
};

// The fields in order:
//   3  Enter ITEM DESCRIPTION  (**=WILD CARD)   empty keeps, "0" blanks (the item is free)
//   4-7  Enter LEVEL A-D SELLING PRICE           empty keeps, else the typed value
//   8  Enter REMARKS  [0]=Delete                 empty or F10 keeps, "0" blanks the line
// F10 goes back one field; Esc saves what was changed so far. The item is saved with
// SaveViewItem.
EditEnd EditItem(data::Session& s, ItemView& view);

}  // namespace kestrel::inventory
