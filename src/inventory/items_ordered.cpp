/*
 * Adds ordered units to an item's on-order figure and asks its reorder level, item after item.
 * EnterItemsOrdered is a state loop: choosing leads to browsing, and browsing to the two
 * questions, back to choosing or out. One ItemView runs through it all; TakeOrder changes the item
 * held there before it calls WriteShownItem.
 */
#include "inventory/items_ordered.h"

#include <string>

#include "data/codec.h"
#include "inventory/inventory_screen.h"
#include "inventory/item_file.h"
#include "inventory/pricelist_listing.h"
#include "ui/picture.h"

namespace kestrel::inventory {
namespace {

using data::kMainMenuStep;

enum class Next { kItemPrompt, kBrowse, kLeave };

std::string UnitsOrderedPrompt(const data::ItemRecord& item) {
  std::string prompt = "2  Enter UNITS ORDERED";
  if (item.ItemUnitsOnOrder != 0)
    prompt += " (to be added to existing" + ui::PlainNumber(item.ItemUnitsOnOrder) + " units)";
  return prompt;
}

Next TakeOrder(data::Session& s, ItemView& view) {
  for (;;) {
    const NumberAnswer ordered =
        AskBlockNumber(s, view, BlockField::kOnOrder, UnitsOrderedPrompt(view.item));
    if (ordered.PreviousStepRequested) return Next::kItemPrompt;
    if (ordered.EscPressed) break;
    if (ordered.value) {
      // Answers add up: 10 on order and an answer of 5 give 15, and the same answer after F10 at
      // the reorder level gives 20.
      view.item.ItemUnitsOnOrder = data::RoundToS4(view.item.ItemUnitsOnOrder + *ordered.value);
      ShowInventoryBlock(s, view.item);
    }
    const NumberAnswer level = AskReorderLevel(s, view, "3");
    // F10 goes back to the units ordered; what was added there stays added.
    if (level.PreviousStepRequested) continue;
    break;
  }
  WriteShownItem(s, view);
  return Next::kBrowse;
}

}  // namespace

void EnterItemsOrdered(data::Session& s) {
  if (!HasInventoryControl(s)) return;
  if (!OpenPricelistFiles(s)) return;
  // Set only once the files are open, since a wait the operator gave up leaves its own step code.
  s.state.StepCode = kMainMenuStep;
  if (!ItemFile(s)) return;
  ItemView view = InventoryView();
  DrawItemScreen(s, view);
  Next next = Next::kItemPrompt;
  while (next != Next::kLeave) {
    if (next == Next::kItemPrompt) {
      next = ChooseItem(s, view) == ItemChoice::kChosen ? Next::kBrowse : Next::kLeave;
      // Goes back to the loop test, so that leaving the item prompt does not start a browse.
      continue;
    }
    switch (BrowseItems(s, view)) {
      case BrowseEnd::kTake:
        next = TakeOrder(s, view);
        break;
      case BrowseEnd::kItemPrompt:
        next = Next::kItemPrompt;
        break;
      case BrowseEnd::kEnd:
        next = Next::kLeave;
        break;
    }
  }
}

}  // namespace kestrel::inventory
