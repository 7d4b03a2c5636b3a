// Choosing an item and browsing its neighbours: the item prompt (20 and up, the list box, the
// current item as C/R default, growth of the file to a new number) and the arrow keys that step
// through the items on the screen. Pricelist maintenance (4.1) edits the item the operator
// stops at; the inventory functions (4.4, 4.6) reuse the same pieces with their own screen.
//
// A run of one function keeps an ItemView: the item on the screen, the row it is shown on and
// the row advance that the last save left for the next step.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "data/item_record.h"
#include "data/session.h"

namespace kestrel::inventory {

struct ItemView {
  int64_t number = 0;  // the item shown
  data::ItemRecord item;
  std::string remarks;     // its remarks text, empty when none
  int row = 7;             // the row of its line
  int pendingAdvance = 0;  // rows the next browse step moves down, set by a save
  // 4.1 lists the items it saves down the screen; 4.4 and 4.6 keep one item row.
  bool advanceAfterSave = true;
  // Draws the function's screen (heading, labels); called at the start by the caller and again
  // when a save finds the rows used up. Default: the pricelist heading.
  std::function<void(data::Session&)> drawScreen;
  // Shows what the function adds below the item line (4.4, 4.6: the inventory block).
  std::function<void(data::Session&, const ItemView&)> showDetails;
};

// The screen of the view: drawScreen, or the pricelist heading.
void DrawItemScreen(data::Session& s, const ItemView& view);

// Reads item view.number with its remarks, clears the row below the item line and shows it
// (ShowItemLine, then showDetails) at view.row.
void ShowViewItem(data::Session& s, ItemView& view);

enum class ItemChoice {
  kChosen,   // view.number is read and shown
  kMenu,     // Esc or F10: back to the menu
  kStopped,  // the growth of the file was stopped: the function ends (main menu)
};

// The item prompt "1  Enter ITEM NUMBER   F6=LB  [20-<ItemCount + 1>]. Esc=Menu  C/R=<current>":
// an empty answer takes the current item (RunState::CurrentItemNumber, raised to 20), F6 the
// list box choice, any other answer its numeric value; numbers below 20 are asked again. A
// number beyond ItemCount grows the file (AllocateItems). The chosen item becomes the current
// one and is shown at view.row.
ItemChoice ChooseItem(data::Session& s, ItemView& view);

enum class BrowseEnd {
  kTake,        // C/R: the function works on the shown item
  kEnd,         // Esc
  kItemPrompt,  // F10: back to the item prompt
};

// The arrow keys until C/R, Esc or F10. Right: the next item (from one beyond ItemCount back to
// 20; the step to ItemCount + 1 writes that record as a copy of item 19 without raising
// ItemCount); Up: ten higher (beyond ItemCount: 20); Left and Down: one and ten lower, not
// below 20. Each step moves down by the pending advance of the last save and shows the item.
BrowseEnd BrowseItems(data::Session& s, ItemView& view);

// Saves the shown item (SaveItem) and sets the row advance: from row 22 on the screen is
// cleared and redrawn and the row stays; otherwise, when view.advanceAfterSave, the next step
// goes down 1 row, or 2 when the item has a non-blank remarks line. A failed write ends the
// program (Fatal).
void SaveViewItem(data::Session& s, ItemView& view);

// Ends the program when a file operation failed: data must never be left half-written
// behind the operator's back.
void RequireOk(const platform::Status& status, const std::string& what);

}  // namespace kestrel::inventory
