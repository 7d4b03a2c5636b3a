/*
 * Lists items by rising number on the screen and, when asked, on paper in the same pass.
 * ShowPricelist settles the printout, the option and the start, then calls ListItem and
 * BetweenItems for each number; ListItem reads and filters, and Line shows and prints. The count
 * in screenLines_ both places the next item and decides when the screen changes, while a set
 * writer_ means that the list is printed. A false from any of these steps ends the loop, and
 * Finish must follow to close the report.
 */
#include "inventory/pricelist_listing.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "data/codec.h"
#include "data/company_files.h"
#include "data/date_key.h"
#include "data/text.h"
#include "inventory/item_browser.h"
#include "inventory/item_file.h"
#include "inventory/item_line.h"
#include "ui/account_prompt.h"
#include "ui/dates.h"
#include "ui/line_editor.h"
#include "ui/picture.h"
#include "ui/screen_services.h"

namespace kestrel::inventory {
namespace {

using platform::KeyCode;

using data::kMainMenuStep;
// More lines than this on the screen and the list waits for the next screen.
constexpr int kScreenListLines = 17;
// Rows 7 to 24 hold the list; row 25 is the prompt line.
constexpr int kLastListRow = 24;
constexpr int kPrintedPageColumn = 70;
constexpr int kPrintedTitleColumn = 29;
// Each letter sits seven columns into its price field (37 + 7 = 44), over the last whole digit of
// a two-decimal price.
constexpr int kPrintedLevelColumns[4] = {44, 55, 66, 77};

std::string StartPrompt() { return "1  Enter starting ITEM NUMBER for list  F6=LB  C/R=20"; }

std::string OptionPrompt(const data::Session& s) {
  return "4." + s.state.MenuItem +
         ".0  Select: [1]=List ALL items; [2]=List items ON HAND; [3]=List TOTAL only";
}

// The start item a typed answer names: fractions go to the nearest whole number, text that is
// not a number reads as 0, and anything below the first real item starts there.
int64_t TypedStartItem(const std::string& text) {
  double value = data::ParseNumber(text);
  // Tested before the conversion, because a huge or infinite value has no whole number to convert
  // to. The result lies past the highest item number.
  if (!std::isfinite(value) || value > static_cast<double>(kLastItemNumber))
    return kLastItemNumber + 1;
  return std::max<int64_t>(data::WholeNumberOf(value), kFirstRealItem);
}

void PrintedHeading(data::Session& s, ui::ReportWriter& w) {
  w.CompanyHeading();
  w.Blank();
  const std::string today = ui::ToOperatorFormat(s.state.profile, data::TodayDate(s.state.profile));
  w.Line(ui::PrintRow()
             .At(kPrintedTitleColumn, "PRICE LIST - " + today)
             .At(kPrintedPageColumn, "PAGE " + std::to_string(w.Page())));
  w.Blank();
  ui::PrintRow columns(" ITEM DESCRIPTION/*REMARK");
  const char* levels[4] = {"A", "B", "C", "D"};
  for (int level = 0; level < 4; ++level) columns.At(kPrintedLevelColumns[level], levels[level]);
  w.Line(columns);
  w.Blank();
}

}  // namespace

bool HasInventoryControl(const data::Session& s) { return s.state.profile[17] == "Y"; }

bool ListsItem(const data::Session& s, const data::ItemRecord& item, ListOption option) {
  if (IsFreeItem(item)) return false;
  // Only an exact 0 is left out, so a negative stock is still listed. Option [3] filters nothing
  // here; it differs from [1] by its start item alone.
  if (option == ListOption::kOnHand && HasInventoryControl(s) && TotalOnHand(item) == 0)
    return false;
  return true;
}

std::string PrintedPriceText(double price) {
  return price == 0 ? std::string(kPriceWidth, ' ') : PriceText(price);
}

std::string PrintedItemLine(int64_t number, const data::ItemRecord& item) {
  ui::PrintRow row;
  row.At(kItemNumberColumn, ui::FormatPicture("#####", static_cast<double>(number)))
      .At(kDescriptionColumn, item.ItemDescription);
  for (int level = 0; level < 4; ++level)
    row.At(kPriceColumns[level], PrintedPriceText(PriceOf(item, level)));
  return row.Text();
}

bool ReadListedItem(data::Session& s, int64_t number, data::ItemRecord* item) {
  platform::Status st = ReadItem(s, number, item);
  // Has to come before RequireOk, which would otherwise treat a missing record like a failed read.
  if (st.IsNotFound()) return false;
  RequireOk(st, "read item " + std::to_string(number));
  return true;
}

ui::KeyAnswer AskChoiceKey(data::Session& s, const std::string& prompt,
                           const std::string& accepted) {
  for (;;) {
    ui::KeyAnswer key = ui::AskKey(s, prompt, accepted, /*noMenuPrefix=*/true);
    if (key.EscPressed || key.PreviousStepRequested || !key.key.empty()) return key;
    s.platform.screen.Beep();  // C/R is no choice here
  }
}

bool OpenPricelistFiles(data::Session& s) {
  platform::Status st = data::OpenCompanyFiles(s);
  // Both conditions count: a refusal without the gave-up step code is a real failure and goes on
  // to RequireOk.
  if (st.IsPermissionDenied() && s.state.StepCode == data::kGaveUpWaitingStep) return false;
  RequireOk(st, "open the company files");
  // The list and search loops run up to ItemCount, so the counts are taken before any of them
  // starts.
  RequireOk(data::ComputeFileCounts(s), "count the records of the company files");
  return true;
}

ListStart AskListStart(data::Session& s) {
  ui::InstallLookupHooks();
  ListStart start;
  if (HasInventoryControl(s)) {
    ui::KeyAnswer key = AskChoiceKey(s, OptionPrompt(s), "123");
    start.EscPressed = key.EscPressed;
    start.PreviousStepRequested = key.PreviousStepRequested;
    if (!start.Go()) return start;
    if (key.key == "2") start.option = ListOption::kOnHand;
    // Key 1 needs no branch, as the option starts out as kAll. Key 3 fixes the start at 11 and
    // returns without the start question.
    if (key.key == "3") {
      start.option = ListOption::kFromReserved;
      start.startItem = kReservedListStart;
      s.state.PricelistStartItem = start.startItem;
      return start;
    }
  }
  for (;;) {
    ui::LineRequest request;
    request.prompt = StartPrompt();
    request.offersListBox = true;
    ui::LineResult answer = ui::AskLine(s, request);
    start.EscPressed = answer.EscPressed;
    start.PreviousStepRequested = answer.PreviousStepRequested;
    if (!start.Go()) return start;
    if (answer.ListChoice)
      start.startItem = std::max<int64_t>(*answer.ListChoice, kFirstRealItem);
    else if (answer.ListBoxRequested)
      continue;
    else if (!answer.text.empty())
      start.startItem = TypedStartItem(answer.text);
    else
      start.startItem = kFirstRealItem;
    // Stored only for a completed answer; Esc or F10 leaves the start of the previous listing in
    // place.
    s.state.PricelistStartItem = start.startItem;
    return start;
  }
}

PrintoutAnswer AskPrintout(data::Session& s) {
  ui::KeyAnswer key = ui::AskKey(s, kPaperPrintoutPrompt, "", /*noMenuPrefix=*/true);
  if (key.EscPressed) return PrintoutAnswer::kEsc;
  if (key.PreviousStepRequested) return PrintoutAnswer::kPrevious;
  // C/R comes back as an empty key and so means screen only.
  return key.key == "Y" ? PrintoutAnswer::kPrint : PrintoutAnswer::kScreen;
}

PricelistListing::PricelistListing(data::Session& s, ListOption option) : s_(s), option_(option) {}

PricelistListing::~PricelistListing() = default;

bool PricelistListing::StartPrinting(ui::PrintAnswer* answer) {
  ui::ReportWriter::Options options;
  // The callback keeps a pointer to this listing, which holds because the listing owns the writer
  // and cannot be copied.
  options.heading = [this](ui::ReportWriter& w) { PrintedHeading(s_, w); };
  writer_ = std::make_unique<ui::ReportWriter>(s_, options);
  ui::PrintAnswer started = writer_->Start();
  if (answer) *answer = started;
  // Dropping the writer makes Printing() false again, so after a refusal the same listing can ask
  // once more or go to the screen only.
  if (!started.Go()) writer_.reset();
  return writer_ != nullptr;
}

void PricelistListing::Begin() {
  screenLines_ = 0;
  ui::ShowPromptLine(s_, kPricelistStatus);
}

void PricelistListing::ClearListRows(int fromRow) {
  for (int row = fromRow; row <= kLastListRow; ++row) ClearCells(s_, row, 1, 80);
}

bool PricelistListing::NextScreen() {
  // A printed list keeps going: the screen only follows it, a page of rows at a time.
  if (!Printing()) {
    if (ui::NextScreen(s_, ui::kNextScreenMessage) == ui::ListingAction::kStop) return false;
    ui::ShowPromptLine(s_, kPricelistStatus);
  }
  ClearListRows(kFirstItemRow);
  screenLines_ = 0;
  return true;
}

bool PricelistListing::Line(int64_t number, const data::ItemRecord& item,
                            const std::string& remarks) {
  // Repeats the test of ListItem for callers that come here directly, as SearchPricelist does. An
  // item left out is no reason to stop, hence true.
  if (!ListsItem(s_, item, option_)) return true;
  const bool hasRemarks = !data::IsBlank(remarks);
  const int lines = hasRemarks ? 2 : 1;
  // An item and its remarks line stay on one screen; the remarks never reach the prompt line.
  if (screenLines_ + lines > kScreenListLines + 1 && !NextScreen()) return false;

  const int row = kFirstItemRow + screenLines_;
  ShowItemLine(s_, row, number, item, remarks);
  screenLines_ += lines;

  if (writer_) {
    if (!writer_->Line(PrintedItemLine(number, item))) return false;
    if (hasRemarks && !writer_->Line(ui::PrintRow().At(kRemarksMarkColumn, "*" + remarks)))
      return false;
  }
  // The 18th line triggers the change at once instead of at the next item, so the next call starts
  // with at most 17 lines used and has a row to write on.
  if (screenLines_ > kScreenListLines && !NextScreen()) return false;
  return true;
}

bool PricelistListing::ListItem(int64_t number) {
  data::ItemRecord item;
  if (!ReadListedItem(s_, number, &item)) return true;
  // Filtering here saves reading the remarks of an item that Line would drop anyway.
  if (!ListsItem(s_, item, option_)) return true;
  std::string remarks;
  RequireOk(ReadItemRemarks(s_, item, &remarks),
            "read the remarks of item " + std::to_string(number));
  return Line(number, item, remarks);
}

bool PricelistListing::BetweenItems() {
  std::optional<platform::Key> key = s_.platform.keyboard.Poll();
  if (!key) return true;
  if (key->Is(KeyCode::kEsc)) return false;
  if (key->IsChar(' ')) {
    // The answer is not looked at: any key, Esc included, resumes the list.
    ui::AskContinue(s_, ui::kAnyKeyMessage);
    ui::ShowPromptLine(s_, kPricelistStatus);
  }
  return true;
}

void PricelistListing::Finish(bool stopped) {
  if (writer_) {
    // A printer that failed has already had its say on the page; the list ends either way.
    writer_->Finish().IgnoreError();
    writer_.reset();
  }
  if (stopped) return;
  // After 5 lines this clears rows 12 to 24; the items above stay readable during the wait.
  ClearListRows(kFirstItemRow + screenLines_);
  ui::AskContinue(s_, ui::kAnyKeyMessage);
}

void ShowPricelist(data::Session& s) {
  if (!OpenPricelistFiles(s)) return;
  s.state.StepCode = kMainMenuStep;
  if (!ItemFile(s)) return;

  DrawPricelistHeading(s);
  const PrintoutAnswer printout = AskPrintout(s);
  if (printout == PrintoutAnswer::kEsc || printout == PrintoutAnswer::kPrevious) return;
  // The option is not known yet, so kAll stands in until SetOption, which must run before the
  // first ListItem.
  PricelistListing listing(s, ListOption::kAll);
  if (printout == PrintoutAnswer::kPrint && !listing.StartPrinting()) return;

  const ListStart start = AskListStart(s);
  if (!start.Go()) {
    // Printing may already have started, because the printer is asked before the start item;
    // Finish closes that report.
    listing.Finish(/*stopped=*/true);
    return;
  }
  listing.SetOption(start.option);
  listing.Begin();
  bool stopped = false;
  // A start above ItemCount lists nothing, yet Finish still waits for a key.
  for (int64_t number = start.startItem; number <= s.state.counts.ItemCount; ++number) {
    if (!listing.ListItem(number) || !listing.BetweenItems()) {
      stopped = true;
      break;
    }
  }
  listing.Finish(stopped);
}

}  // namespace kestrel::inventory
