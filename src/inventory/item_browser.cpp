/*
 * Lets the operator pick an item by number, step to its neighbours with the arrow keys and save
 * the item on the screen. Choosing and stepping both set view.number and the session's
 * CurrentItemNumber and end in ShowViewItem, which reads the record from the file again, so
 * changes in view.item that were not saved are dropped. SaveViewItem leaves a row advance in the
 * view and the next arrow key in BrowseItems uses it up, so one view has to be carried through all
 * these calls.
 */
#include "inventory/item_browser.h"

#include <algorithm>
#include <cmath>

#include "data/codec.h"
#include "data/text.h"
#include "inventory/allocate_items.h"
#include "inventory/item_file.h"
#include "inventory/item_line.h"
#include "platform/platform.h"
#include "ui/line_editor.h"
#include "ui/screen_services.h"

namespace kestrel::inventory {
namespace {

using platform::KeyCode;

// Rows from here on are the last of the work area: the item line and its remarks row still fit,
// the next item would not.
constexpr int kLastItemRow = 22;
// The browse step clears this much of the row below the item line, where a remarks row stood.
constexpr int kClearedRemarksWidth = 71;

// The upper bound shown is a hint: ChooseItem also takes numbers above ItemCount + 1, up to
// kLastItemNumber, and grows the file to them.
std::string ItemPrompt(const data::Session& s, int64_t current) {
  return "1  Enter ITEM NUMBER   F6=LB  [20-" + std::to_string(s.state.counts.ItemCount + 1) +
         "]. Esc=Menu  C/R=" + std::to_string(current);
}

std::string BrowsePrompt() {
  return std::string("2  [") + '\x1A' + "/" + '\x18' + "] = higher items, [" + '\x1B' + "/" +
         '\x19' + "] = lower items, C/R=this item" + std::string(10, ' ');
}

// The item a typed answer names; fractions go to the nearest whole number and text that is
// not a number reads as 0, as every numeric prompt reads its answer.
int64_t TypedItemNumber(const std::string& text) {
  double value = data::ParseNumber(text);
  // NaN, infinity and values beyond the limit become 16777217, one past the last number, so that
  // ChooseItem beeps and asks again. The test stands before the conversion because a whole number
  // cannot hold them.
  if (!std::isfinite(value) || value > static_cast<double>(kLastItemNumber))
    return kLastItemNumber + 1;
  return data::WholeNumberOf(value);
}

}  // namespace

void RequireOk(const platform::Status& status, const std::string& what) {
  if (!status.ok()) platform::Fatal("cannot " + what + ": " + status.ToString());
}

void DrawItemScreen(data::Session& s, const ItemView& view) {
  if (view.drawScreen)
    view.drawScreen(s);
  else
    DrawPricelistHeading(s);
}

void ShowViewItem(data::Session& s, ItemView& view) {
  ClearCells(s, view.row + 1, kDescriptionColumn, kClearedRemarksWidth);
  platform::Status st = ReadItem(s, view.number, &view.item);
  // NotFound is let through: the item then shows as blank, while any other failure ends the
  // program.
  if (!st.IsNotFound()) RequireOk(st, "read item " + std::to_string(view.number));
  RequireOk(ReadItemRemarks(s, view.item, &view.remarks), "read the remarks of an item");
  ShowItemLine(s, view.row, view.number, view.item, view.remarks);
  if (view.showDetails) view.showDetails(s, view);
}

ItemChoice ChooseItem(data::Session& s, ItemView& view) {
  for (;;) {
    // A reference into the session state, so raising it to 20 also changes the stored current
    // item.
    int64_t& current = s.state.CurrentItemNumber;
    current = std::max<int64_t>(current, kFirstRealItem);
    ui::LineRequest request;
    request.prompt = ItemPrompt(s, current);
    request.offersListBox = true;
    ui::LineResult answer = ui::AskLine(s, request);
    if (answer.EscPressed || answer.PreviousStepRequested) return ItemChoice::kMenu;

    int64_t number = current;
    if (answer.ListChoice)
      number = *answer.ListChoice;
    else if (answer.ListBoxRequested)
      continue;
    else if (!answer.text.empty())
      number = TypedItemNumber(answer.text);
    if (number < kFirstRealItem) continue;
    if (number > kLastItemNumber) {
      s.platform.screen.Beep();
      continue;
    }
    // Growth comes before the current item is changed; when it is stopped, CurrentItemNumber and
    // the view still name the earlier item.
    if (number > s.state.counts.ItemCount && !AllocateItems(s, number)) return ItemChoice::kStopped;

    current = number;
    view.number = number;
    ShowViewItem(s, view);
    return ItemChoice::kChosen;
  }
}

BrowseEnd BrowseItems(data::Session& s, ItemView& view) {
  const int64_t first = kFirstRealItem;
  for (;;) {
    ui::ShowPromptLine(s, ui::MenuPrefix(s) + BrowsePrompt());
    // With keys already waiting the screen is not presented, so held-down arrows are worked off
    // without drawing each item in between.
    if (!s.platform.keyboard.Pending()) s.platform.screen.Present();
    const platform::Key key = s.platform.keyboard.Read();
    const int64_t count = s.state.counts.ItemCount;
    int64_t next = view.number;
    switch (key.code) {
      case KeyCode::kEnter:
        return BrowseEnd::kTake;
      case KeyCode::kEsc:
        return BrowseEnd::kEnd;
      case KeyCode::kF10:
        return BrowseEnd::kItemPrompt;
      case KeyCode::kF1:
        if (ui::Hooks().help) ui::Hooks().help(s, BrowsePrompt());
        continue;
      case KeyCode::kRight:
        // With ItemCount 50, Right goes from 50 to 51, whose record is written first so that it
        // can be read, and from 51 back to 20.
        next = view.number > count ? first : view.number + 1;
        if (next == count + 1)
          RequireOk(WriteBlankItemPastEnd(s), "write the blank item past the end of the item file");
        break;
      case KeyCode::kUp:
        // With ItemCount 50, Up goes from 40 to 50 but from 41 to 20, so it does not land on the
        // blank item past the end.
        next = view.number + 10 > count ? first : view.number + 10;
        break;
      case KeyCode::kLeft:
        next = std::max(first, view.number - 1);
        break;
      case KeyCode::kDown:
        next = std::max(first, view.number - 10);
        break;
      default:
        continue;  // no meaning while browsing
    }
    view.row += view.pendingAdvance;
    // Used once: further arrow keys without a save in between show their items on the same row.
    view.pendingAdvance = 0;
    view.number = next;
    s.state.CurrentItemNumber = next;
    ShowViewItem(s, view);
  }
}

void SaveViewItem(data::Session& s, ItemView& view) {
  RequireOk(SaveItem(s, view.number, &view.item, view.remarks),
            "save item " + std::to_string(view.number));
  if (view.row >= kLastItemRow) {
    DrawItemScreen(s, view);
    view.pendingAdvance = 0;
  } else if (view.advanceAfterSave) {
    // Both tests count: an item whose remarks were emptied still has its record but takes one row,
    // not two.
    view.pendingAdvance = HasRemarksRecord(s, view.item) && !data::IsBlank(view.remarks) ? 2 : 1;
  } else {
    view.pendingAdvance = 0;
  }
}

}  // namespace kestrel::inventory
