/*
 * Asks for single figures of the stock block and keeps the screen in step with the item held in
 * the view. Each question first shows its field in reverse video and redraws the block plainly
 * once answered. Answers from AskBlockNumber and AskBlockVendor are only returned; AskReorderLevel
 * changes the view's item in memory, and WriteShownItem saves it.
 */
#include "inventory/inventory_screen.h"

#include <array>

#include "data/codec.h"
#include "inventory/item_line.h"
#include "inventory/receipts.h"
#include "ui/line_editor.h"

namespace kestrel::inventory {
namespace {

// A trial encoding into a throwaway buffer tells whether the number can be stored at all.
bool FitsS4(double value) {
  std::array<uint8_t, 4> scratch{};
  return data::EncodeS4(value, scratch).ok();
}

}  // namespace

ItemView InventoryView() {
  ItemView view;
  view.row = kFirstItemRow;
  view.advanceAfterSave = false;
  view.drawScreen = [](data::Session& s) {
    DrawPricelistHeading(s);
    DrawInventoryLabels(s);
  };
  view.showDetails = [](data::Session& s, const ItemView& v) { ShowInventoryBlock(s, v.item); };
  return view;
}

void WriteShownItem(data::Session& s, ItemView& view) {
  SaveViewItem(s, view);
  ShowInventoryBlock(s, view.item);
}

NumberAnswer AskBlockNumber(data::Session& s, ItemView& view, BlockField field,
                            const std::string& prompt, bool refuseNegative) {
  NumberAnswer result;
  for (;;) {
    ShowInventoryBlock(s, view.item, field);
    ui::LineRequest request;
    request.prompt = prompt;
    const ui::LineResult answer = ui::AskLine(s, request);
    result.EscPressed = answer.EscPressed;
    result.PreviousStepRequested = answer.PreviousStepRequested;
    result.text = answer.text;
    result.value.reset();
    // An empty answer is accepted with no value set, so the caller can tell it from 0. A refused
    // number beeps and asks again.
    if (result.Answered() && !answer.text.empty()) {
      const double value = data::ParseNumber(answer.text);
      if (!FitsS4(value) || (refuseNegative && value < 0)) {
        s.platform.screen.Beep();
        continue;
      }
      result.value = value;
    }
    break;
  }
  ShowInventoryBlock(s, view.item);
  return result;
}

ui::AccountAnswer AskBlockVendor(data::Session& s, ItemView& view, BlockField field,
                                 const std::string& prompt) {
  ShowInventoryBlock(s, view.item, field);
  const BlockPlace place = PlaceOf(field);
  ui::AccountRequest request;
  request.prompt = prompt;
  request.offersAddUpdate = true;
  request.field = ui::FieldPosition{place.row, place.col, place.width};
  ui::AccountAnswer answer = ui::AskAccount(s, request);
  ShowInventoryBlock(s, view.item);
  return answer;
}

NumberAnswer AskReorderLevel(data::Session& s, ItemView& view, const std::string& number) {
  NumberAnswer answer = AskBlockNumber(s, view, BlockField::kReorderLevel,
                                       number + "  Enter REORDER LEVEL   [N]=No Reorder");
  if (answer.Answered()) {
    // The text is used rather than the parsed value, since N is a valid answer here.
    ApplyReorderAnswer(&view.item, answer.text);
    ShowInventoryBlock(s, view.item);
  }
  return answer;
}

}  // namespace kestrel::inventory
