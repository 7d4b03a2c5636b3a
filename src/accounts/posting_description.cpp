// Step 3 of a posting: the description — an item of the pricelist (typed by number and
// confirmed with the arrow keys, or chosen in the list box) or free text of up to ten lines.
#include <string>

#include "accounts/posting_records.h"
#include "accounts/posting_steps.h"
#include "data/codec.h"
#include "data/item_record.h"
#include "data/text.h"
#include "inventory/item_file.h"
#include "inventory/item_line.h"
#include "ui/line_editor.h"
#include "ui/screen_services.h"

namespace kestrel::accounts {

using platform::Key;
using platform::KeyCode;

namespace {

constexpr int kItemLabelCol = 7;
constexpr int kItemCol = 14;
constexpr int kRemarksCol = 48;
constexpr int kDescriptionCol = 11;

// Characters placed in the prompt text of BrowseItems. They are not key values: the keys
// themselves are compared with KeyCode.
constexpr char kRight = 26, kUp = 24, kLeft = 27, kDown = 25;

}  // namespace

// Each pass starts with an empty item and description, so nothing from an abandoned choice reaches
// the entry. TakeFreeText and TakeItem answer kDescription when the operator backs out or gives
// nothing usable; that is turned into another pass here and not returned to Run.
PostingDialogue::Next PostingDialogue::AskDescription() {
  // Without an item file the count is 0, so list-box items above 0 and typed item numbers are
  // refused, and only free text can get through.
  const int64_t itemCount = inventory::ItemFile(s_) ? s_.state.counts.ItemCount : 0;
  for (;;) {
    draft_.item = 0;
    draft_.lines.clear();
    draft_.description.clear();
    // The width runs from column 11 through column 80, which is 80 - 11 + 1 = 70 cells.
    inventory::ClearCells(s_, kEntryRow, kDescriptionCol, 80 - kDescriptionCol + 1);
    ClearRows(s_, kHintRow, kDetailRow);
    std::string range =
        function_.charges ? "[7-" + std::to_string(itemCount) + "]" : std::string("[1-6]");
    ui::WriteAt(s_, kHintRow, kItemLabelCol,
                range + "=Descriptions from price file; or key in DESCRIPTION",
                s_.state.Attribute());

    ui::LineRequest request;
    request.prompt = "2  Enter ITEM NUMBER/DESCRIPTION  F6=LB";
    request.offersListBox = true;
    ui::LineResult answer = ui::AskLine(s_, request);
    if (answer.EscPressed) return Next::kMenu;
    if (answer.PreviousStepRequested) return Next::kDate;

    const std::string& typed = answer.text;
    if (typed.empty() && answer.ListChoice) {
      // A list-box choice is taken as it is, without the confirmation.
      const int64_t item = *answer.ListChoice;
      // The upper limit matters here because a list choice, unlike a typed number, never makes the
      // file grow.
      if (!ItemAllowed(function_, item) || item > itemCount) {
        s_.platform.screen.Beep();
        continue;
      }
      Next next = item == 0 ? TakeFreeText() : TakeItem(item);
      if (next == Next::kDescription) continue;
      return next;
    }
    if (typed.empty() || typed == "0") {
      Next next = TakeFreeText();
      if (next == Next::kDescription) continue;
      return next;
    }

    const int64_t item = data::WholeNumberOf(data::ParseNumber(typed));
    // Refused before the file grows for it: an item of the other kind of function, or a
    // number the entry's item field could not hold.
    if (item <= 0 || !ItemAllowed(function_, item) || item > inventory::kLastItemNumber ||
        !inventory::ItemFile(s_)) {
      s_.platform.screen.Beep();
      continue;
    }
    // Typing 250 while the file holds 200 items grows it to reach 250. The file is extended before
    // the highest item is recorded, so the count does not run ahead of the records if the growth
    // fails.
    if (item > s_.state.counts.ItemCount) {
      ui::ShowPromptLine(s_, "Allocating additional file space.  Please stand by...");
      s_.platform.screen.Present();
      inventory::GrowthResult grown = inventory::GrowItemFile(s_, item, [] { return false; });
      RequireOk(grown.status, "grow the item file");
      RequireOk(inventory::RecordHighestItem(s_, item), "record the highest item");
      ui::ClearPromptLine(s_);
    }

    // Browsing starts at the typed item but may end on another one, so what follows uses shown and
    // no longer item.
    int64_t shown = item;
    switch (BrowseItems(&shown)) {
      case Browse::kMenu:
        return Next::kMenu;
      case Browse::kPrompt:
        // This continue belongs to the outer loop and asks for the description again; the break
        // below only leaves the switch.
        continue;
      case Browse::kTaken:
        break;
    }
    // Browsing can end on 0, the non-standard entry, which means the operator types the text.
    Next next = shown == 0 ? TakeFreeText() : TakeItem(shown);
    if (next == Next::kDescription) continue;
    return next;
  }
}

void PostingDialogue::ShowBrowsedItem(int64_t item) {
  ClearRows(s_, kDetailRow, kDetailRow);
  const uint8_t attr = s_.state.Attribute();
  ui::WriteAt(s_, kDetailRow, kItemLabelCol, "Item:", attr);
  if (item == 0) {
    ui::WriteAt(s_, kDetailRow, kItemCol,
                "0-NON-STANDARD TRANSACTION DESCRIPTION - (you key in description)", attr);
    return;
  }
  data::ItemRecord record;
  inventory::ReadItem(s_, item, &record).IgnoreError();  // a record past the end is blank
  ui::WriteAt(s_, kDetailRow, kItemCol, std::to_string(item) + "-" + record.ItemDescription, attr);
  // Remarks are an extra: they are looked up only from the first priced item on, and a failed or
  // empty read simply leaves them off the row.
  if (item >= kFirstPricedItem && inventory::HasRemarksRecord(s_, record)) {
    std::string remarks;
    if (inventory::ReadItemRemarks(s_, record, &remarks).ok() && !remarks.empty())
      ui::WriteAt(s_, kDetailRow, kRemarksCol, "*" + remarks, attr);
  }
}

// Redraws the item, reads one key and computes the new number in n, which is copied to the
// caller's variable only after the range check at the end. Enter returns with the number last
// shown. Item 0 is part of both cycles, so the operator can always reach the free-text choice.
PostingDialogue::Browse PostingDialogue::BrowseItems(int64_t* item) {
  // Read on entry, after a typed number may have made the file grow, so the new items are within
  // range.
  const int64_t last = s_.state.counts.ItemCount;
  const bool charges = function_.charges;
  const std::string prompt = std::string(1, function_.menuDigit) + "." + function_.itemDigit +
                             ".3  [" + kRight + "/" + kUp + "] = higher items, [" + kLeft + "/" +
                             kDown + "] = lower items, C/R = this item";
  for (;;) {
    ShowBrowsedItem(*item);
    ui::ShowPromptLine(s_, prompt);
    const Key key = NextKey(s_);
    int64_t n = *item;
    switch (key.code) {
      case KeyCode::kEnter:
        ui::ClearPromptLine(s_);
        ClearRows(s_, kDetailRow, kDetailRow);
        return Browse::kTaken;
      case KeyCode::kEsc:
        ui::ClearPromptLine(s_);
        return Browse::kMenu;
      case KeyCode::kF10:
        ui::ClearPromptLine(s_);
        ClearRows(s_, kDetailRow, kDetailRow);
        return Browse::kPrompt;
      case KeyCode::kRight:
        // For charges the cycle runs from 0 to kTimeBillingItem and up to the last item, skipping
        // the credit items. With 200 items, Right on 200 gives 0 and Left on 0 gives 200. The
        // other functions cycle through 0 to kLastCreditItem.
        if (charges)
          n = n == 0 ? kTimeBillingItem : (n >= last ? 0 : n + 1);
        else
          n = n >= kLastCreditItem ? 0 : n + 1;
        break;
      case KeyCode::kLeft:
        if (charges)
          n = n == 0 ? last : (n <= kTimeBillingItem ? 0 : n - 1);
        else
          n = n == 0 ? kLastCreditItem : n - 1;
        break;
      case KeyCode::kUp:
        // The steps of ten are for charges only; for the short credit range the key is ignored and
        // the same item is shown again.
        if (!charges) continue;
        n += 10;
        break;
      case KeyCode::kDown:
        if (!charges) continue;
        n -= 10;
        // Below 0, or among the credit items an x.1 function does not take: item 0.
        if (n < kTimeBillingItem) n = 0;
        break;
      default:
        continue;
    }
    // Catches a step of ten past the end, such as 195 + 10 = 205 with 200 items, and also a file
    // too short to hold the credit items.
    if (n > last) n = 0;
    *item = n;
  }
}

// The whole text goes into lines, while description gets just the first line, which is also what
// the entry row shows afterwards.
PostingDialogue::Next PostingDialogue::TakeFreeText() {
  ui::LineRequest request;
  request.prompt = "5  Enter ITEM DESCRIPTION";
  request.MultiLine = true;
  request.lineWidth = kDescriptionWidth;
  request.maxLines = kMaxDescriptionLines;
  request.field = ui::FieldPosition{kEntryRow, kDescriptionCol, kDescriptionWidth};
  ui::LineResult answer = ui::AskLine(s_, request);
  // The field ran over the rows below the entry line; they are put back.
  ClearRows(s_, kEntryRow + 1, kDetailRow);
  if (answer.EscPressed) return Next::kMenu;
  if (answer.PreviousStepRequested || answer.lines.empty()) return Next::kDescription;
  draft_.item = 0;
  draft_.lines = answer.lines;
  draft_.description = answer.lines.front();
  inventory::ClearCells(s_, kEntryRow, kDescriptionCol, 80 - kDescriptionCol + 1);
  ui::WriteAt(s_, kEntryRow, kDescriptionCol, draft_.description, s_.state.Attribute());
  // The heading sits below the entry row, where the multi-line field was drawn, so it is written
  // again.
  std::string heading = std::string(1, function_.menuDigit) + "." + function_.itemDigit +
                        " - Posting " + function_.journalWord + " journal entry:";
  ui::WriteAt(s_, kHeadingRow, 1, heading, s_.state.Attribute());
  return Next::kNumber;
}

PostingDialogue::Next PostingDialogue::TakeItem(int64_t item) {
  data::ItemRecord record;
  RequireOk(inventory::ReadItem(s_, item, &record), "read the item");
  std::string name = record.ItemDescription;
  // A name of blanks counts as no name. A credit item without one is refused, while a priced item
  // can be named on the spot.
  if (name.find_first_not_of(' ') == std::string::npos) {
    if (item < kFirstPricedItem) {
      s_.platform.screen.Beep();
      return Next::kDescription;
    }
    ui::LineRequest request;
    request.prompt = "5  Enter DESCRIPTION for item number " + std::to_string(item);
    request.maxLength = kDescriptionWidth;
    ui::LineResult answer = ui::AskLine(s_, request);
    if (answer.EscPressed) return Next::kMenu;
    if (!answer.Entered() || answer.text.empty()) return Next::kDescription;
    record.ItemDescription = answer.text.substr(0, kDescriptionWidth);
    // The new name goes into the item file at once, not together with the entry in Post, and only
    // the description field is listed for rewriting.
    RequireOk(
        RewriteFields(*inventory::ItemFile(s_), item, record, &data::ItemRecord::ItemDescription),
        "name the item");
    name = record.ItemDescription;
  }
  // Items 2 and 10 keep their trailing blanks.
  if (item == kDisbursementItem || item == kInvoiceItem)
    name = data::Padded(name, kDescriptionWidth);
  // The draft is filled only here, after the exits above, so a refused or abandoned item leaves it
  // empty.
  draft_.item = item;
  draft_.description = name;
  ui::WriteAt(s_, kEntryRow, kDescriptionCol, name, s_.state.Attribute());
  // The item hints are done with; the number or amount question follows without them.
  ClearRows(s_, kHintRow, kDetailRow);
  return Next::kNumber;
}

}  // namespace kestrel::accounts
