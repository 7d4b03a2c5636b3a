/*
 * Runs the stock dialogue as a small state machine: Run loops over Step, and each step answers
 * with the next one until kLeave. Receipts and corrections change view_.item in memory and are
 * saved with WriteShownItem. A vendor prompt can hand over to another dialogue, which ends this
 * object; a resume function then builds a new one that finds the item through CurrentItemNumber.
 * Whatever must survive a hand-over therefore has to be written before the vendor prompt.
 */
#include "inventory/update_inventory.h"

#include <array>
#include <string>

#include "inventory/inventory_screen.h"
#include "inventory/item_edit.h"
#include "inventory/item_file.h"
#include "inventory/item_line.h"
#include "inventory/pricelist_listing.h"
#include "inventory/receipts.h"
#include "ui/line_editor.h"
#include "ui/screen_services.h"

namespace kestrel::inventory {
namespace {

using data::kMainMenuStep;

enum class Next { kItemPrompt, kBrowse, kQuestion, kLeave };

// Where the function starts: at its beginning, or back from the vendor dialogue at a vendor
// prompt.
enum class Entry { kStart, kReceiptVendor, kNewestVendor, kIntermediateVendor, kOldestVendor };

struct Correction {
  BlockField field;
  const char* prompt;
  int resumeStep;  // vendor prompts: the step that comes back to them; 0 for numbers
};

// The order here is the order of the prompts, and stepping back goes to the entry above. Correct
// takes a non-zero resumeStep as the sign of a vendor field, so a number entry must keep 0.
const std::array<Correction, 11> kCorrections = {{
    {BlockField::kCostNewest, "21  Enter UNIT COST for newest level    $", 0},
    {BlockField::kUnitsNewest, "22  Enter UNITS ON HAND for newest level", 0},
    {BlockField::kVendorNewest, "23  Enter newest VENDOR NAME/NUMBER  F6=LB",
     kResumeNewestVendorStep},
    {BlockField::kCostIntermediate, "24  Enter UNIT COST for intermediate level    $", 0},
    {BlockField::kUnitsIntermediate, "25  Enter UNITS ON HAND for intermediate level", 0},
    {BlockField::kVendorIntermediate, "26  Enter intermediate VENDOR NAME/NUMBER  F6=LB",
     kResumeIntermediateVendorStep},
    {BlockField::kCostOldest, "27  Enter UNIT COST for oldest level    $", 0},
    {BlockField::kUnitsOldest, "28  Enter UNITS ON HAND for oldest level", 0},
    {BlockField::kVendorOldest, "29  Enter oldest VENDOR NAME/NUMBER  F6=LB",
     kResumeOldestVendorStep},
    {BlockField::kOnOrder, "30  Enter correct number of UNITS ON ORDER", 0},
    {BlockField::kReorderLevel, "", 0},  // 31, with its [N] answer
}};

// A field that is not in the table gives 0, the first correction.
size_t CorrectionAt(BlockField field) {
  for (size_t i = 0; i < kCorrections.size(); ++i)
    if (kCorrections[i].field == field) return i;
  return 0;
}

class InventoryUpdate {
 public:
  explicit InventoryUpdate(data::Session& s) : s_(s), view_(InventoryView()) {}

  void Run(Entry entry) {
    if (!HasInventoryControl(s_)) return;
    if (!OpenPricelistFiles(s_)) return;
    // The default way out; HandOver replaces it when the vendor dialogue is to run next.
    s_.state.StepCode = kMainMenuStep;
    if (!ItemFile(s_)) return;
    DrawItemScreen(s_, view_);
    Next next = Next::kItemPrompt;
    if (entry != Entry::kStart) {
      s_.state.ReturnAccount = 0;
      // The number was left by HandOver; one below the first real item is raised to it.
      view_.number = std::max<int64_t>(s_.state.CurrentItemNumber, kFirstRealItem);
      ShowViewItem(s_, view_);
      next = Resume(entry);
    }
    while (next != Next::kLeave) next = Step(next);
  }

 private:
  Next Resume(Entry entry) {
    switch (entry) {
      case Entry::kReceiptVendor:
        return ReceiptVendor();
      case Entry::kNewestVendor:
        return Correct(CorrectionAt(BlockField::kVendorNewest));
      case Entry::kIntermediateVendor:
        return Correct(CorrectionAt(BlockField::kVendorIntermediate));
      // Only kOldestVendor is left here, as Run does not call Resume for kStart.
      default:
        return Correct(CorrectionAt(BlockField::kVendorOldest));
    }
  }

  Next Step(Next next) {
    switch (next) {
      case Next::kItemPrompt:
        return ChooseItem(s_, view_) == ItemChoice::kChosen ? Next::kBrowse : Next::kLeave;
      case Next::kBrowse:
        switch (BrowseItems(s_, view_)) {
          case BrowseEnd::kItemPrompt:
            return Next::kItemPrompt;
          case BrowseEnd::kTake:
            if (EditItem(s_, view_) == EditEnd::kItemPrompt) return Next::kItemPrompt;
            ShowInventoryBlock(s_, view_.item);
            return Next::kQuestion;
          case BrowseEnd::kEnd:
            return Next::kQuestion;
        }
        return Next::kQuestion;
      case Next::kQuestion:
        return AskAddOrCorrect();
      case Next::kLeave:
        break;
    }
    return Next::kLeave;
  }

  Next AskAddOrCorrect() {
    const ui::KeyAnswer key = AskChoiceKey(
        s_, ui::MenuPrefix(s_) + "11  To ADD new inventory press [A]; for CORRECTIONS press [C]",
        "AC");
    if (key.EscPressed) return Next::kLeave;
    // Stepping back saves the item first, because browsing goes on in the same view.
    if (key.PreviousStepRequested) {
      WriteShownItem(s_, view_);
      return Next::kBrowse;
    }
    return key.key == "A" ? Receive() : Correct(0);
  }

  // ---- [A] a receipt ----------------------------------------------------------------------

  Next Receive() {
    const NumberAnswer cost = AskBlockNumber(
        s_, view_, BlockField::kCostNewest, "12  Enter new COST PER UNIT  C/R=Same as NEWEST above",
        /*refuseNegative=*/true);
    if (cost.EscPressed) {
      WriteShownItem(s_, view_);
      return Next::kBrowse;
    }
    if (cost.PreviousStepRequested) return Next::kItemPrompt;
    // C/R gives no value, so the newest cost itself is passed in; it matches, no layer moves and
    // the units join the newest layer.
    if (ShiftLayersForReceipt(&view_.item, cost.value.value_or(view_.item.ItemCostNewest)))
      ShowInventoryBlock(s_, view_.item);
    return ReceivedUnits();
  }

  Next ReceivedUnits() {
    const NumberAnswer units = AskBlockNumber(s_, view_, BlockField::kUnitsNewest,
                                              "13  Enter number of UNITS being added");
    // The shifted layers stay in memory only: nothing is written until units are added.
    if (units.EscPressed) return Next::kItemPrompt;
    if (units.PreviousStepRequested) return Next::kQuestion;
    // An answer without a value adds 0 units, and the record is written all the same.
    AddReceivedUnits(&view_.item, units.value.value_or(0));
    // Saved before the vendor prompt, since after F9 the item is read again from the file.
    WriteShownItem(s_, view_);
    return ReceiptVendor();
  }

  Next ReceiptVendor() {
    ui::WriteAt(s_, 24, 41, "F6=LB   F9=Add/Update", s_.state.Attribute());
    const ui::AccountAnswer vendor = AskBlockVendor(
        s_, view_, BlockField::kVendorNewest, "14  Enter VENDOR NAME/NUMBER  F6=LB  C/R=No change");
    // The hint is 21 characters long and is cleared ahead of every exit below.
    ClearCells(s_, 24, 41, 21);
    if (vendor.AddUpdateRequested) return HandOver(kResumeReceiptVendorStep);
    if (vendor.PreviousStepRequested) return ReceivedUnits();
    // An answer that carries no account record leaves the three vendors as they are.
    if (vendor.Answered() && vendor.record != 0) ShiftVendors(&view_.item, vendor.record);
    WriteShownItem(s_, view_);
    return Next::kBrowse;
  }

  // ---- [C] corrections --------------------------------------------------------------------

  Next Correct(size_t at) {
    // Walks the table from `at`. An empty answer keeps the field and moves on, and a step back
    // returns to the prompt before. Esc, a step back from the first entry and the end of the table
    // all reach the write at the bottom.
    while (at < kCorrections.size()) {
      const Correction& c = kCorrections[at];
      const bool isVendor = c.resumeStep != 0;
      bool back = false;
      if (isVendor) {
        // F9 at this prompt ends the object, so the corrections made so far are saved first.
        WriteShownItem(s_, view_);
        const ui::AccountAnswer vendor = AskBlockVendor(s_, view_, c.field, c.prompt);
        if (vendor.AddUpdateRequested) return HandOver(c.resumeStep);
        if (vendor.EscPressed) break;
        back = vendor.PreviousStepRequested;
        if (!back && !vendor.text.empty()) {
          // Only an account the look-up finds replaces the layer's vendor.
          if (vendor.record == 0) {
            s_.platform.screen.Beep();
            continue;
          }
          SetBlockValue(&view_.item, c.field, static_cast<double>(vendor.record));
        }
      } else {
        const NumberAnswer answer = c.field == BlockField::kReorderLevel
                                        ? AskReorderLevel(s_, view_, "31")
                                        : AskBlockNumber(s_, view_, c.field, c.prompt);
        if (answer.EscPressed) break;
        back = answer.PreviousStepRequested;
        // The reorder level is left to AskReorderLevel, which is given the view: its answer can be
        // no reorder, which is not a number.
        if (!back && answer.value && c.field != BlockField::kReorderLevel)
          SetBlockValue(&view_.item, c.field, *answer.value);
      }
      if (back) {
        if (at == 0) break;
        --at;
        continue;
      }
      ShowInventoryBlock(s_, view_.item);
      ++at;
    }
    WriteShownItem(s_, view_);
    return Next::kBrowse;
  }

  Next HandOver(int resumeStep) {
    // Callers must have written the item already, as only its number is passed on. StepCode
    // replaces the main menu step set by Run, and kLeave ends the loop so that it can take effect.
    s_.state.CurrentItemNumber = view_.number;
    s_.state.ReturnStepCode = resumeStep;
    s_.state.StepCode = data::kAddUpdatePayableStep;
    return Next::kLeave;
  }

  data::Session& s_;
  ItemView view_;
};

}  // namespace

void UpdateInventory(data::Session& s) { InventoryUpdate(s).Run(Entry::kStart); }
void ResumeReceiptVendor(data::Session& s) { InventoryUpdate(s).Run(Entry::kReceiptVendor); }
void ResumeNewestVendor(data::Session& s) { InventoryUpdate(s).Run(Entry::kNewestVendor); }
void ResumeIntermediateVendor(data::Session& s) {
  InventoryUpdate(s).Run(Entry::kIntermediateVendor);
}
void ResumeOldestVendor(data::Session& s) { InventoryUpdate(s).Run(Entry::kOldestVendor); }

}  // namespace kestrel::inventory
