/*
 * Runs the prompts for one item as a small state machine: each Ask function handles one field,
 * changes view.item or view.remarks in memory and returns a Step that tells EditItem to go on, go
 * back or save. No item data reaches the file until EditItem calls SaveViewItem. The Ask functions
 * also repaint their field from the view when they finish, so the row shows the stored value and
 * not the raw answer. The view must already hold the item that was read and shown.
 */
#include "inventory/item_edit.h"

#include <array>
#include <string>

#include "data/codec.h"
#include "data/text.h"
#include "inventory/item_file.h"
#include "inventory/item_line.h"
#include "ui/colours.h"
#include "ui/line_editor.h"
#include "ui/screen_services.h"

namespace kestrel::inventory {
namespace {

constexpr int kDescriptionWidth = 30;
constexpr int kRemarksWidth = 30;
constexpr int kRemarksTextColumn = 8;
constexpr int kRemarksRowWidth = 71;  // what the browse step clears below an item line

enum class Step { kNext, kBack, kSave };

// kPriceA to kPriceD cover the values 1 to 4, though 2 and 3 have no names; field - kPriceA is
// therefore the price level 0 to 3, and kRemarks is 5.
enum Field { kDescription, kPriceA, kPriceD = kPriceA + 3, kRemarks };

std::string Cut(std::string text, size_t width) {
  if (text.size() > width) text.resize(width);
  return text;
}

// A price answer is a plain number: thousands separators, as the entry picture shows them,
// are dropped rather than ending the number ("1,234.50" is 1234.5, not 1).
std::string WithoutCommas(std::string text) {
  std::erase(text, ',');
  return text;
}

// True when an S4 field can hold the value (a typed 1E40 cannot).
bool FitsPriceField(double value) {
  // The encoder itself decides what fits; the encoded bytes are thrown away.
  std::array<uint8_t, 4> scratch{};
  return data::EncodeS4(value, scratch).ok();
}

Step AskDescription(data::Session& s, ItemView& view) {
  ui::LineRequest request;
  request.prompt = "3  Enter ITEM DESCRIPTION  (**=WILD CARD)";
  request.maxLength = kDescriptionWidth;
  request.field = ui::FieldPosition{view.row, kDescriptionColumn, kDescriptionWidth};
  ui::LineResult answer = ui::AskLine(s, request);
  Step step = Step::kNext;
  if (answer.EscPressed) {
    step = Step::kSave;
  } else if (answer.PreviousStepRequested) {
    step = Step::kBack;
  } else if (answer.text == "0") {
    view.item.ItemDescription.clear();  // the item becomes free
  } else if (!answer.text.empty()) {
    view.item.ItemDescription = Cut(answer.text, kDescriptionWidth);
  }
  // Repainted after Esc and F10 as well, which drops anything typed into the field and ends its
  // highlighting.
  ui::WriteAt(s, view.row, kDescriptionColumn,
              data::Padded(view.item.ItemDescription, kDescriptionWidth), s.state.Attribute());
  return step;
}

// `level` runs from 0 to 3 and gives column, letter and prompt number alike: level 2 asks "6
// Enter LEVEL C SELLING PRICE".
Step AskPrice(data::Session& s, ItemView& view, int level) {
  const int col = kPriceColumns[level];
  const char letter = static_cast<char>('A' + level);
  ui::LineRequest request;
  request.prompt = std::to_string(4 + level) + "  Enter LEVEL " + letter + " SELLING PRICE";
  request.maxLength = kPriceWidth;
  request.field = ui::FieldPosition{view.row, col, kPriceWidth};
  Step step = Step::kNext;
  for (;;) {
    // Inside the loop, so that a refused answer is replaced by the stored price before the
    // question is asked again.
    ui::WriteAt(s, view.row, col, EntryPriceText(PriceOf(view.item, level)), ui::kReverseVideo);
    ui::LineResult answer = ui::AskLine(s, request);
    if (answer.EscPressed) {
      step = Step::kSave;
    } else if (answer.PreviousStepRequested) {
      step = Step::kBack;
    } else if (!answer.text.empty()) {
      const std::string typed = WithoutCommas(answer.text);
      const double price = data::ParseNumber(typed);
      // Both tests are needed: text that is not a number would otherwise be read as 0 and
      // overwrite the price, and a number too large for the field could not be saved.
      if (!data::IsNumberText(typed) || !FitsPriceField(price)) {
        s.platform.screen.Beep();
        continue;
      }
      SetPrice(&view.item, level, price);
    }
    break;
  }
  // Leaves the entry form of the price and shows it as the item line does, in the normal
  // attribute.
  ui::WriteAt(s, view.row, col, PriceText(PriceOf(view.item, level)), s.state.Attribute());
  return step;
}

// The row is cleared over its full width first, since the mark and the padded text cover just 31
// of its 71 columns.
void ShowRemarksRow(data::Session& s, const ItemView& view) {
  ClearCells(s, view.row + 1, kRemarksMarkColumn, kRemarksRowWidth);
  ui::WriteAt(s, view.row + 1, kRemarksMarkColumn, "*" + data::Padded(view.remarks, kRemarksWidth),
              s.state.Attribute());
}

Step AskRemarks(data::Session& s, ItemView& view) {
  const int row = view.row + 1;
  ui::WriteAt(s, row, kRemarksMarkColumn, "*", s.state.Attribute());
  ui::WriteAt(s, row, kRemarksTextColumn, data::Padded(view.remarks, kRemarksWidth),
              ui::kReverseVideo);
  ui::LineRequest request;
  request.prompt = "8  Enter REMARKS  [0]=Delete";
  request.maxLength = kRemarksWidth;
  request.field = ui::FieldPosition{row, kRemarksTextColumn, kRemarksWidth};
  ui::LineResult answer = ui::AskLine(s, request);
  // Esc and F10 both discard the typed text and put the old remarks back; they differ in whether
  // the item is then saved.
  if (answer.EscPressed || answer.PreviousStepRequested) {
    ShowRemarksRow(s, view);
    return answer.EscPressed ? Step::kSave : Step::kBack;
  }
  // An item without a remarks record has nothing to empty, so "0" then just clears the row and
  // saves.
  if (answer.text == "0") {
    // The line is emptied but stays the item's, so the record is reused by the next remarks.
    if (HasRemarksRecord(s, view.item)) view.remarks.clear();
    ClearCells(s, row, kRemarksMarkColumn, kRemarksRowWidth);
    return Step::kSave;
  }
  if (!answer.text.empty()) {
    // The record is attached before the save, because SaveItem writes the text only when the
    // item's link is in range. An item that already has a record keeps it, and its text is
    // replaced.
    if (!HasRemarksRecord(s, view.item)) AttachRemarksRecord(s, &view.item);
    view.remarks = Cut(answer.text, kRemarksWidth);
  }
  ShowRemarksRow(s, view);
  return Step::kNext;
}

}  // namespace

// F10 at the description returns without saving, yet view.item may still hold prices changed
// before stepping back; they last until ShowViewItem reads the item again.
EditEnd EditItem(data::Session& s, ItemView& view) {
  int field = kDescription;
  for (;;) {
    Step step;
    if (field == kDescription)
      step = AskDescription(s, view);
    else if (field <= kPriceD)
      step = AskPrice(s, view, field - kPriceA);
    else
      step = AskRemarks(s, view);

    if (step == Step::kBack) {
      if (field == kDescription) return EditEnd::kItemPrompt;
      --field;
      continue;
    }
    // Going on from the remarks has no further field, so it falls through to the save just as
    // kSave does.
    if (step == Step::kNext && field < kRemarks) {
      ++field;
      continue;
    }
    SaveViewItem(s, view);
    return EditEnd::kSaved;
  }
}

}  // namespace kestrel::inventory
