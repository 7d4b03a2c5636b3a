/*
 * Runs the pricelist dialogue as two nested loops: the outer one chooses an item, the inner one
 * alternates browsing and editing from there.
 */
#include "inventory/update_pricelist.h"

#include "inventory/item_browser.h"
#include "inventory/item_edit.h"
#include "inventory/item_file.h"
#include "inventory/item_line.h"
#include "inventory/pricelist_listing.h"

namespace kestrel::inventory {
namespace {

using data::kMainMenuStep;

}  // namespace

void UpdatePricelist(data::Session& s) {
  if (!OpenPricelistFiles(s)) return;
  s.state.StepCode = kMainMenuStep;
  if (!ItemFile(s)) return;

  ItemView view;
  view.row = kFirstItemRow;
  DrawItemScreen(s, view);
  for (;;) {
    if (ChooseItem(s, view) != ItemChoice::kChosen) return;
    for (;;) {
      BrowseEnd end = BrowseItems(s, view);
      // Ending the browse leaves the function; a return to the item prompt only breaks the inner
      // loop.
      if (end == BrowseEnd::kEnd) return;
      if (end == BrowseEnd::kItemPrompt) break;
      if (EditItem(s, view) == EditEnd::kItemPrompt) break;
    }
  }
}

}  // namespace kestrel::inventory
