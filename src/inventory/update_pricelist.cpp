#include "inventory/update_pricelist.h"

#include "data/company_files.h"
#include "inventory/item_browser.h"
#include "inventory/item_edit.h"
#include "inventory/item_file.h"
#include "inventory/item_line.h"

namespace kestrel::inventory {
namespace {

constexpr int kMainMenuStep = 0;

// Opens the company's files for this step; false when the operator gave up waiting for a file
// another workstation holds (the step code then says where to go).
bool OpenFiles(data::Session& s) {
  platform::Status st = data::OpenCompanyFiles(s);
  if (st.IsPermissionDenied() && s.state.StepCode == data::kGaveUpWaitingStep) return false;
  RequireOk(st, "open the company files");
  RequireOk(data::ComputeFileCounts(s), "count the records of the company files");
  return true;
}

}  // namespace

void UpdatePricelist(data::Session& s) {
  if (!OpenFiles(s)) return;
  s.state.StepCode = kMainMenuStep;
  if (!ItemFile(s)) return;

  ItemView view;
  view.row = kFirstItemRow;
  DrawItemScreen(s, view);
  for (;;) {
    if (ChooseItem(s, view) != ItemChoice::kChosen) return;
    for (;;) {
      BrowseEnd end = BrowseItems(s, view);
      if (end == BrowseEnd::kEnd) return;
      if (end == BrowseEnd::kItemPrompt) break;
      if (EditItem(s, view) == EditEnd::kItemPrompt) break;
    }
  }
}

}  // namespace kestrel::inventory
