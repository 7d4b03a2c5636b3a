#include "accounts/description_list.h"

#include <algorithm>
#include <string>

#include "accounts/account_file.h"
#include "data/item_record.h"
#include "inventory/item_file.h"
#include "ui/printing.h"
#include "ui/report_writer.h"

namespace kestrel::accounts {

namespace {

constexpr int64_t kLastDescriptionItem = 19;
// The heading prints six lines but counts as ten on the page, so a page holds four lines
// fewer than the form length - 12 of other reports.
constexpr int kHeadingAllowance = 4;

}  // namespace

void ListTransactionDescriptions(data::Session& s) {
  if (!OpenAccountFiles(s)) return;
  ui::ReportWriter::Options options;
  options.heading = [](ui::ReportWriter& w) {
    w.Blank();
    w.Line(ui::PrintRow().At(22, "TRANSACTION/ITEM DESCRIPTION NUMBERS"));
    w.Blank(2);
    w.Line(ui::PrintRow().At(7, "NUMBER  DESCRIPTION"));
    w.Blank();
  };
  options.pageFull = ui::DefaultPageFull(s.state.profile) - kHeadingAllowance;
  ui::ReportWriter writer(s, options);
  if (!writer.Start().Go()) return;
  const int64_t last =
      std::min(kLastDescriptionItem, inventory::ItemFile(s) ? s.state.counts.ItemCount : 0);
  for (int64_t n = 1; n <= last; ++n) {
    data::ItemRecord item;
    if (!inventory::ReadItem(s, n, &item).ok()) continue;
    if (item.ItemDescription.find_first_not_of(' ') == std::string::npos) continue;
    if (!writer.Line(ui::PrintRow().At(8, std::to_string(n)).At(15, item.ItemDescription))) break;
  }
  writer.Finish().IgnoreError();
}

}  // namespace kestrel::accounts
