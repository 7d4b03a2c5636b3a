/*
 * Prints the reorder list in one pass over the item file. PrintReorderList opens the files and
 * starts a report writer that uses PrintedHeading for its page headings, then scans the records,
 * keeps those NeedsReorder accepts and prints each as ReorderListLine lays it out. The heading and
 * the line set their columns separately, so moving a column means changing both.
 */
#include "inventory/reorder_list.h"

#include "data/date_key.h"
#include "data/record_codec.h"
#include "inventory/cost_layers.h"
#include "inventory/item_browser.h"
#include "inventory/item_file.h"
#include "inventory/pricelist_listing.h"
#include "ui/dates.h"
#include "ui/picture.h"
#include "ui/printing.h"
#include "ui/report_writer.h"
#include "ui/screen_services.h"

namespace kestrel::inventory {
namespace {

using data::kMainMenuStep;
constexpr char kStatus[] = "4.7 - Printing INVENTORY REORDER LIST...Press Esc for menu.";

void PrintedHeading(data::Session& s, ui::ReportWriter& w) {
  w.CompanyHeading();
  w.Blank();
  w.Line(ui::PrintRow().At(29, "INVENTORY REORDER LIST"));
  w.Blank();
  const std::string today = ui::ToOperatorFormat(s.state.profile, data::TodayDate(s.state.profile));
  w.Line(ui::PrintRow().At(32, "DATE  " + today).At(70, "PAGE " + std::to_string(w.Page())));
  w.Blank();
  w.Line(ui::PrintRow().At(39, "REORDER").At(50, "ON").At(57, "ON").At(63, "- V E N D O R S -"));
  w.Line(ui::PrintRow(" ITEM  DESCRIPTION")
             .At(40, "LEVEL")
             .At(49, "HAND")
             .At(55, "ORDER")
             .At(63, "NEW  INTERM   OLD"));
  w.Blank();
}

}  // namespace

bool NeedsReorder(const data::ItemRecord& item) {
  // A marker is no level to compare with, so it is tested before the value is read. With a level
  // of 10, an item with 6 on hand and 4 on order is listed; with 5 on order it is not.
  if (item.ItemReorderLevel.IsMarker()) return false;
  return TotalOnHand(item) + item.ItemUnitsOnOrder <= item.ItemReorderLevel.value;
}

std::string ReorderListLine(int64_t number, const data::ItemRecord& item) {
  const double numbers[6] = {item.ItemReorderLevel.value,
                             TotalOnHand(item),
                             item.ItemUnitsOnOrder,
                             static_cast<double>(item.ItemVendorNewest),
                             static_cast<double>(item.ItemVendorIntermediate),
                             static_cast<double>(item.ItemVendorOldest)};
  std::string figures;
  // Six fields of seven places, joined without gaps, fill columns 38 to 79.
  for (double n : numbers) figures += ui::FormatPicture("#######", n);
  return ui::PrintRow()
      .At(1, ui::FormatPicture("#####", static_cast<double>(number)))
      .At(8, item.ItemDescription)
      .At(38, figures)
      .Text();
}

void PrintReorderList(data::Session& s) {
  if (!HasInventoryControl(s)) return;
  if (!OpenPricelistFiles(s)) return;
  // Set ahead of the remaining early returns, so that those lead to the main menu too.
  s.state.StepCode = kMainMenuStep;
  if (!ItemFile(s)) return;

  ui::ReportWriter::Options options;
  options.heading = [&s](ui::ReportWriter& w) { PrintedHeading(s, w); };
  ui::ReportWriter writer(s, options);
  if (!writer.Start().Go()) return;
  ui::ShowPromptLine(s, kStatus);
  writer.BeginPage();
  // Without real items the scan is skipped, but BeginPage has already started the page.
  if (kFirstRealItem <= s.state.counts.ItemCount) {
    const platform::Status read = data::ScanRecords<data::ItemRecord>(
        *ItemFile(s), kFirstRealItem, s.state.counts.ItemCount,
        [&](int64_t number, const data::ItemRecord& item) {
          // Asked before the filter, so that a stop is noticed during a long run of skipped items
          // too; false ends the scan.
          if (ui::ListingPause(s, "") == ui::ListingAction::kStop) return false;
          if (IsFreeItem(item) || !NeedsReorder(item)) return true;
          return writer.Line(ReorderListLine(number, item));
        });
    RequireOk(read, "read the item file");
  }
  // A printer that failed has had its say on the prompt line; the list ends either way.
  writer.Finish().IgnoreError();
}

}  // namespace kestrel::inventory
