/*
 * Walks the item file from a chosen number and lists stock on the screen, optionally on paper too,
 * while adding up its value at cost. PrintInventoryList asks the questions and drives the scan; a
 * Listing takes each record through Item, which filters, totals and passes lines to Show, and Show
 * turns the screen when it is full. A false result from Show or NextScreen travels back through
 * Item to end the scan. Finish comes last in either case and gives the total only when the scan
 * was not stopped.
 */
#include "inventory/inventory_list.h"

#include <memory>

#include "data/date_key.h"
#include "data/money.h"
#include "data/record_codec.h"
#include "data/text.h"
#include "inventory/cost_layers.h"
#include "inventory/item_browser.h"
#include "inventory/item_file.h"
#include "inventory/item_line.h"
#include "inventory/pricelist_listing.h"
#include "ui/dates.h"
#include "ui/picture.h"
#include "ui/printing.h"
#include "ui/report_writer.h"
#include "ui/screen_services.h"

namespace kestrel::inventory {
namespace {

using data::kMainMenuStep;
constexpr char kStatus[] = "Printing INVENTORY LISTING... Press Esc for menu.";
constexpr char kMoneyPicture[] = "$$######,,.##";
constexpr char kCostThreeDecimals[] = "$$#####,,.###";
constexpr int kOnHandColumn = 38;
constexpr int kFirstListRow = 7;
constexpr int kLastListRow = 24;
// More lines than this on the screen and the list waits for the next one.
constexpr int kScreenLines = 15;

std::string Today(const data::Session& s) {
  return ui::ToOperatorFormat(s.state.profile, data::TodayDate(s.state.profile));
}

ui::PrintRow ColumnHeadings(std::string_view first) {
  return std::move(ui::PrintRow()
                       .At(1, first)
                       .At(kOnHandColumn, "ON HAND")
                       .At(54, "LATEST COST")
                       .At(71, "LEVEL A"));
}

void DrawScreenHeading(data::Session& s) {
  const uint8_t attr = s.state.Attribute();
  s.platform.screen.Clear(attr);
  DrawHeadingFrame(s, 5);
  ui::WriteAt(s, 2, 30, "INVENTORY " + Today(s), attr);
  ui::WriteAt(s, 4, 2, "ITEM DESCRIPTION/*REMARK", attr);
  ui::WriteAt(s, 4, kOnHandColumn, "ON HAND", attr);
  ui::WriteAt(s, 4, 54, "LATEST COST", attr);
  ui::WriteAt(s, 4, 71, "LEVEL A", attr);
  ui::ShowPromptLine(s, kStatus);
}

void PrintedHeading(data::Session& s, ui::ReportWriter& w) {
  w.CompanyHeading();
  w.Blank();
  w.Line(ui::PrintRow().At(30, "INVENTORY " + Today(s)).At(70, "PAGE " + std::to_string(w.Page())));
  w.Blank(2);
  w.Line(ColumnHeadings(" ITEM DESCRIPTION/*REMARK"));
  w.Blank();
}

// One run of the list: the screen rows and, when printing, the report.
class Listing {
 public:
  Listing(data::Session& s, ListOption option) : s_(s), option_(option) {}

  // The heading callback holds this object's address; the writer is a member, so it does not
  // outlive the object. On failure the writer is dropped, because a non-null writer_ is what marks
  // a printed run.
  bool StartPrinting() {
    ui::ReportWriter::Options options;
    options.heading = [this](ui::ReportWriter& w) { PrintedHeading(s_, w); };
    writer_ = std::make_unique<ui::ReportWriter>(s_, options);
    if (writer_->Start().Go()) {
      writer_->BeginPage();
      return true;
    }
    writer_.reset();
    return false;
  }

  // False when the list is to stop.
  bool Item(int64_t number, const data::ItemRecord& item) {
    // Only a printed run is polled here; without a printer the operator stops the list in
    // NextScreen.
    if (writer_ && ui::ListingPause(s_, "") == ui::ListingAction::kStop) return false;
    // Skipped items stay out of the total as well, even when layers cancel out: 5 units at $2 and
    // -5 at $1 are worth $5 but count as 0 on hand.
    if (option_ == ListOption::kOnHand && TotalOnHand(item) == 0) return true;
    // The value is added before the next test, so items that get no line there still count. Each
    // is turned into cents first, which makes the total a sum of whole cents.
    totalCents_ += data::CentsOf(StockValue(item));
    if (option_ == ListOption::kFromReserved || IsFreeItem(item)) return true;
    std::string remarks;
    RequireOk(ReadItemRemarks(s_, item, &remarks), "read the remarks of an item");
    if (!Show(InventoryListLine(number, item))) return false;
    if (!data::Trim(remarks).empty() && !Show(ui::PrintRow().At(7, "*" + remarks).Text()))
      return false;
    return true;
  }

  void Finish(bool stopped) {
    if (!stopped) {
      const std::string total = ui::FormatPicture(kMoneyPicture, data::DollarsOf(totalCents_));
      // At most 16 lines stand on a screen, in rows 7 to 22, so the total lands no lower than row
      // 24 with one blank row above it.
      const int row = std::min(kFirstListRow + lines_ + 1, kLastListRow);
      ui::WriteAt(s_, row, 7, "TOTAL LISTED INVENTORY VALUE AT COST:        " + total,
                  s_.state.Attribute());
      if (writer_) {
        writer_->Blank();
        writer_->Line(
            ui::PrintRow().At(7, "TOTAL INVENTORY VALUE AT COST:               " + total));
      }
    }
    if (writer_) {
      // A printer that failed has had its say on the prompt line; the list ends either way.
      writer_->Finish().IgnoreError();
      return;
    }
    if (!stopped) ui::AskContinue(s_, ui::kAnyKeyMessage);
  }

 private:
  bool Show(const std::string& line) {
    if (lines_ > kScreenLines && !NextScreen()) return false;
    ui::WriteAt(s_, kFirstListRow + lines_, 1, line, s_.state.Attribute());
    ++lines_;
    return !writer_ || writer_->Line(line);
  }

  // Without the printer the list waits: the space bar shows the next screen, any other key
  // ends it. A printed list goes on and the screen follows it.
  bool NextScreen() {
    if (!writer_) {
      ui::ShowPromptLine(s_, ui::kNextScreenMessage);
      s_.platform.screen.Present();
      if (!s_.platform.keyboard.Read().IsChar(' ')) return false;
    }
    DrawScreenHeading(s_);
    lines_ = 0;
    return true;
  }

  data::Session& s_;
  ListOption option_;
  std::unique_ptr<ui::ReportWriter> writer_;
  int lines_ = 0;
  int64_t totalCents_ = 0;
};

}  // namespace

std::string InventoryListLine(int64_t number, const data::ItemRecord& item) {
  // Both pictures are 13 characters wide, so the price after the cost starts at column 65 either
  // way.
  const char* costPicture =
      HasThirdDecimal(item.ItemCostNewest) ? kCostThreeDecimals : kMoneyPicture;
  return ui::PrintRow()
      .At(1, ui::FormatPicture("#####", static_cast<double>(number)))
      .At(7, item.ItemDescription)
      .At(kOnHandColumn, ui::FormatPicture("#######", TotalOnHand(item)) + std::string(7, ' ') +
                             ui::FormatPicture(costPicture, item.ItemCostNewest) +
                             ui::FormatPicture(kMoneyPicture, item.ItemPriceA))
      .Text();
}

void PrintInventoryList(data::Session& s) {
  if (!HasInventoryControl(s)) return;
  if (!OpenPricelistFiles(s)) return;
  s.state.StepCode = kMainMenuStep;
  if (!ItemFile(s)) return;
  for (;;) {
    DrawScreenHeading(s);
    const ListStart start = AskListStart(s);
    if (!start.Go()) return;
    const PrintoutAnswer printout = AskPrintout(s);
    if (printout == PrintoutAnswer::kEsc) return;
    // Only this answer goes round the loop again, to ask for the starting point anew.
    if (printout == PrintoutAnswer::kPrevious) continue;

    Listing listing(s, start.option);
    if (printout == PrintoutAnswer::kPrint && !listing.StartPrinting()) return;
    DrawScreenHeading(s);
    bool stopped = false;
    // A start beyond the last item skips the scan and still ends with a total of zero.
    if (start.startItem <= s.state.counts.ItemCount) {
      const platform::Status read = data::ScanRecords<data::ItemRecord>(
          *ItemFile(s), start.startItem, s.state.counts.ItemCount,
          [&](int64_t number, const data::ItemRecord& item) {
            // The flag outlives the scan so that Finish knows to leave out the total.
            stopped = !listing.Item(number, item);
            return !stopped;
          });
      RequireOk(read, "read the item file");
    }
    listing.Finish(stopped);
    return;
  }
}

}  // namespace kestrel::inventory
