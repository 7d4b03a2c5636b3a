/*
 * Lists selected invoice records on the screen and, if asked, on paper, then offers a summary per
 * item. InvoiceReport opens the files and runs one Report, which asks for the selection, scans the
 * invoice file once, and for every selected record prints a line, adds to the running totals and
 * adds to ItemTotals. The summary is read back from that work file, so it has to be printed before
 * the work file is closed and deleted. Report::Out feeds both outputs, and a null writer_ means
 * the output goes to the screen alone.
 */
#include "invoicing/invoice_report.h"

#include <cmath>
#include <optional>

#include "accounts/account_file.h"
#include "data/codec.h"
#include "data/company_files.h"
#include "data/date_key.h"
#include "data/money.h"
#include "data/record_codec.h"
#include "inventory/item_file.h"
#include "inventory/pricelist_listing.h"
#include "invoicing/invoice_files.h"
#include "ui/dates.h"
#include "ui/line_editor.h"
#include "ui/picture.h"
#include "ui/printing.h"
#include "ui/report_writer.h"
#include "ui/screen_services.h"

namespace kestrel::invoicing {

using data::InvoiceRecord;
using platform::KeyCode;
using platform::Status;
using ui::PrintRow;

namespace {

constexpr char kMoney[] = "$$###,###.##";
constexpr char kStatus[] = "Printing sales invoice report.  Press SPACE BAR to interrupt.";
constexpr char kTitle[] = "SALES INVOICE REPORT";
constexpr char kSummaryPrompt[] = "Print SUMMARY by item number?  [Y/N]";
constexpr int kFirstListRow = 5;
constexpr int kLastListRow = 24;
// Counted in records scanned, not lines listed, so the keyboard also answers during a long stretch
// without a match.
constexpr int64_t kPollEvery = 256;

// Tax is no part of the gain.
double Gain(const InvoiceRecord& r) { return r.InvExtension - r.InvCost; }

}  // namespace

// Both ends of the invoice range are included: 100 to 100 selects one invoice, and 100 to 0
// selects everything from 100 up. The tests are independent, and zero switches off the upper
// bound, the customer test or the item test.
bool IsSelected(const InvoiceRecord& record, const InvoiceSelection& selection) {
  if (record.IsTaxRecord()) return false;
  if (record.InvNumber < selection.lowest) return false;
  if (selection.highest != 0 && record.InvNumber > selection.highest) return false;
  if (selection.customer != 0 && record.InvAccountRecord.Whole() != selection.customer)
    return false;
  return selection.item == 0 || record.InvItem == selection.item;
}

// The texts are spaced by hand to stand over the columns set in InvoiceReportLine; change the two
// together.
std::string InvoiceReportHeading(bool oneCustomer) {
  return std::string("CUSTOMER  INVOICE  QUANTITY  ITEM   ") +
         (oneCustomer ? "DESCRIPTION                           TOTAL"
                      : "   PRICE        COST        GAIN   SALES TAX");
}

// Both layouts share the first four columns. The one-customer layout then shows extension plus tax
// as a single total, while the other shows price, cost, gain and tax separately.
std::string InvoiceReportLine(const InvoiceRecord& r, bool oneCustomer,
                              const std::string& description) {
  PrintRow row(ui::FormatPicture("#######", r.InvAccountRecord.value) +
               ui::FormatPicture("#########", r.InvNumber));
  row.At(20, ui::PlainNumber(r.InvQuantity))
      .At(28, ui::FormatPicture("#####", static_cast<double>(r.InvItem)));
  if (oneCustomer) {
    row.At(37, r.InvItem == 0 ? "" : description).Amount(68, kMoney, r.InvExtension + r.InvTax);
  } else {
    row.Amount(33, kMoney, r.InvExtension)
        .Amount(45, kMoney, r.InvCost)
        .Amount(57, kMoney, Gain(r))
        .Amount(69, kMoney, r.InvTax);
  }
  return row.Text();
}

// Amounts are turned into whole cents before they are added, so a long listing does not gather
// floating-point error.
void AddToTotals(const InvoiceRecord& r, InvoiceReportTotals* totals) {
  totals->sales += data::CentsOf(r.InvExtension);
  totals->cost += data::CentsOf(r.InvCost);
  totals->tax += data::CentsOf(r.InvTax);
}

// Gain is worked out from the sums instead of being kept: sales of 10000 cents and cost of 6500
// print a gain of 35.00. For one customer the total is sales plus tax, matching the lines above
// it.
std::string InvoiceReportTotalsLine(const InvoiceReportTotals& t, bool oneCustomer) {
  PrintRow row("TOTALS");
  if (oneCustomer) return row.Amount(68, kMoney, data::DollarsOf(t.sales + t.tax)).Text();
  return row.Amount(33, kMoney, data::DollarsOf(t.sales))
      .Amount(45, kMoney, data::DollarsOf(t.cost))
      .Amount(57, kMoney, data::DollarsOf(t.sales - t.cost))
      .Amount(69, kMoney, data::DollarsOf(t.tax))
      .Text();
}

// Removes the work file if the owner goes away without calling Close. After an explicit Close the
// channel is no longer open and this does nothing.
ItemTotals::~ItemTotals() { Close().IgnoreError(); }

Status ItemTotals::Open() {
  // One flag per item number, indexed directly; 500 items give indexes 0 to 501. All start false,
  // so no record counts as written yet.
  written_.assign(static_cast<size_t>(s_.state.counts.ItemCount + 2), false);
  Status st = data::OpenDataFile(s_, kItemSummaryChannel, data::kItemSummaryBase,
                                 data::ItemSummaryRecord::kRecordLength);
  if (!st.ok()) return st;
  // Empties the work file of anything an earlier run left behind.
  return s_.File(kItemSummaryChannel)->Truncate(0);
}

// Numbers outside the flags, negative ones included, simply count as not written.
bool ItemTotals::Has(int64_t item) const {
  return item >= 0 && item < static_cast<int64_t>(written_.size()) &&
         written_[static_cast<size_t>(item)];
}

// Adds one invoice line to its item's record. Two lines of item 7, with 3 units for 30.00 and 2
// units for 20.00, first write 3 and 30, then read that back and write 5 and 50. Item numbers
// below 1 and calls without an open work file are accepted and ignored.
Status ItemTotals::Add(int64_t item, double units, double dollars) {
  platform::RecordFile* file = s_.File(kItemSummaryChannel);
  if (!file || item < 1) return Status::Ok();
  // An invoice may name an item beyond the current item count, so the flags grow to reach it.
  if (item >= static_cast<int64_t>(written_.size())) written_.resize(static_cast<size_t>(item + 1));
  data::ItemSummaryRecord record;
  // The record is read only if this run wrote it; otherwise the sum starts from a new record,
  // since an unwritten position in the file holds no usable figures.
  if (Has(item)) {
    Status st = data::ReadRecord(*file, item, &record);
    if (!st.ok()) return st;
  }
  record.TempUnits += units;
  record.TempDollars += dollars;
  written_[static_cast<size_t>(item)] = true;
  return data::WriteRecord(*file, item, record);
}

// The output is cleared first, so an item without sales gives an empty record and an Ok status.
Status ItemTotals::Read(int64_t item, data::ItemSummaryRecord* record) {
  *record = data::ItemSummaryRecord{};
  platform::RecordFile* file = s_.File(kItemSummaryChannel);
  if (!file || !Has(item)) return Status::Ok();
  return data::ReadRecord(*file, item, record);
}

// The channel is closed before the file is deleted. With the channel already closed it returns Ok
// without touching any file, so a second call does no harm.
Status ItemTotals::Close() {
  if (!s_.File(kItemSummaryChannel)) return Status::Ok();
  s_.Close(kItemSummaryChannel);
  const std::string name = s_.DataFileName(data::kItemSummaryBase);
  if (!s_.platform.files.Exists(name)) return Status::Ok();
  return s_.platform.files.Delete(name);
}

std::string ItemSummaryHeading() {
  return PrintRow(" ITEM   DESCRIPTION").At(40, "UNIT VOLUME").At(67, "DOLLAR VOLUME").Text();
}

std::string ItemSummaryLine(int64_t item, const std::string& description,
                            const data::ItemSummaryRecord& r) {
  return PrintRow(ui::FormatPicture("######", static_cast<double>(item)))
      .At(9, description)
      .Amount(40, "###########", r.TempUnits)
      .Amount(65, "$$######,###.##", r.TempDollars)
      .Text();
}

namespace {

// The screen part of the listing: lines from row 5 down; a full screen starts again at the top.
class ScreenList {
 public:
  explicit ScreenList(data::Session& s) : s_(s) {}
  // Moves the row back to the top; clearing the screen is left to the caller.
  void Reset() { row_ = kFirstListRow; }
  void Line(const std::string& text) {
    // Tested before writing, so 20 lines (rows 5 to 24) stay readable until a 21st arrives and
    // clears them.
    if (row_ > kLastListRow) {
      s_.platform.screen.ClearRows(kFirstListRow, kLastListRow, s_.state.Attribute());
      row_ = kFirstListRow;
    }
    ui::WriteAt(s_, row_++, 1, text.substr(0, 80), s_.state.Attribute());
  }

 private:
  data::Session& s_;
  int row_ = kFirstListRow;
};

// kGo takes the answer and moves on, kBack returns to the question before, kMenu leaves the
// report.
enum class Answer { kGo, kBack, kMenu };

struct NumberAnswer {
  Answer answer = Answer::kGo;
  double value = 0;
};

// Asks until there is a number or a wish to leave. An item picked from the list box is returned as
// its number; a list box request that ends without a choice puts the question again.
NumberAnswer AskNumber(data::Session& s, const std::string& prompt, bool listBox) {
  ui::LineRequest request;
  request.prompt = prompt;
  request.offersListBox = listBox;
  for (;;) {
    ui::LineResult r = ui::AskLine(s, request);
    if (r.EscPressed) return {Answer::kMenu, 0};
    if (r.PreviousStepRequested) return {Answer::kBack, 0};
    if (r.ListChoice) return {Answer::kGo, static_cast<double>(*r.ListChoice)};
    if (r.ListBoxRequested) continue;
    return {Answer::kGo, data::ParseNumber(r.text)};
  }
}

bool OpenReportFiles(data::Session& s) {
  Status st = data::OpenCompanyFiles(s);
  // Giving up the wait for files in use is the operator's choice and goes back quietly; other
  // failures go through RequireOk.
  if (st.IsPermissionDenied() && s.state.StepCode == data::kGaveUpWaitingStep) return false;
  accounts::RequireOk(st, "open the company files");
  accounts::RequireOk(data::ComputeFileCounts(s), "count the records of the company files");
  accounts::RequireOk(OpenInvoiceFiles(s), "open the invoice files");
  return true;
}

// An unknown number or a failed read gives an empty text, so a missing item does not stop the
// listing.
std::string ItemDescription(data::Session& s, int64_t item) {
  if (item < 1 || item > s.state.counts.ItemCount) return "";
  data::ItemRecord record;
  if (!inventory::ReadItem(s, item, &record).ok()) return "";
  return record.ItemDescription;
}

// State of a single run. menu_ records that Esc ended the listing and makes Run skip everything
// but the clean-up.
class Report {
 public:
  explicit Report(data::Session& s) : s_(s), items_(s) {}

  void Run() {
    if (!AskSelection()) return;
    accounts::RequireOk(items_.Open(), "open the item summary work file");
    const bool listed = List();
    if (!menu_) {
      // A listing stopped from the pause has incomplete sums, so its totals are left out, but the
      // paper is still finished and the summary still offered.
      if (listed) Totals();
      if (writer_) accounts::RequireOk(writer_->Finish(), "print the report");
      // Released here because Summary decides for itself whether to print and makes its own
      // writer.
      writer_.reset();
      // For one chosen item a summary by item would have a single line, so it is offered only when
      // no item was given.
      if (selection_.item == 0) Summary();
    }
    accounts::RequireOk(items_.Close(), "delete the item summary work file");
    s_.CloseAll();
    if (!menu_) {
      ui::AskContinue(s_, ui::kAnyKeyMessage);
    }
  }

 private:
  bool AskSelection() {
    int step = 1;
    // A small state machine over the five questions. Going back stores a zero for the current
    // question, which does no harm because that question must be answered again before the loop
    // can end.
    while (step <= 5) {
      NumberAnswer a;
      if (step == 1) {
        a = AskNumber(s_, "1  Enter starting INVOICE NUMBER for report", false);
        selection_.lowest = a.value;
      } else if (step == 2) {
        a = AskNumber(s_, "2  Enter ending INVOICE NUMBER for report", false);
        selection_.highest = a.value;
      } else if (step == 3) {
        std::string prompt = "3  Enter customer ACCOUNT NUMBER, if any   F6=LB";
        if (s_.state.InvoiceReportAccount != 0) {
          prompt +=
              "  (Last =" + ui::PlainNumber(static_cast<double>(s_.state.InvoiceReportAccount)) +
              ")";
        }
        a = AskNumber(s_, prompt, true);
        selection_.customer = data::WholeNumberOf(a.value);
        // Remembered only for a real answer; otherwise going back would replace the last account
        // with 0.
        if (a.answer == Answer::kGo) s_.state.InvoiceReportAccount = selection_.customer;
      } else if (step == 4) {
        a = AskNumber(s_, "4  Enter specific ITEM NUMBER, if any   F6=LB", true);
        selection_.item = data::WholeNumberOf(a.value);
      } else {
        ui::KeyAnswer key = ui::AskKey(s_, inventory::kPaperPrintoutPrompt, "", true);
        a.answer = key.EscPressed              ? Answer::kMenu
                   : key.PreviousStepRequested ? Answer::kBack
                                               : Answer::kGo;
        printing_ = key.key == "Y";
      }
      if (a.answer == Answer::kMenu) return false;
      if (a.answer == Answer::kBack) {
        // Going back at the first question asks it again.
        if (step > 1) --step;
        continue;
      }
      ++step;
    }
    // Set before the writer starts, because the heading callback reads it.
    oneCustomer_ = selection_.customer != 0;
    if (printing_) {
      ui::ReportWriter::Options options;
      options.heading = [this](ui::ReportWriter& w) { PrintedHeading(w); };
      writer_ = std::make_unique<ui::ReportWriter>(s_, options);
      // If the printer start does not succeed, the report goes on without paper.
      if (!writer_->Start().Go()) writer_.reset();
    }
    return true;
  }

  void PrintedHeading(ui::ReportWriter& w) {
    w.CompanyHeading();
    w.Blank();
    w.Line(PrintRow().At(31, kTitle));
    w.Blank();
    w.Line(PrintRow().At(
        36, ui::ToOperatorFormat(s_.state.profile, data::TodayDate(s_.state.profile))));
    w.Blank();
    w.Line(InvoiceReportHeading(oneCustomer_));
    w.Blank();
  }

  void Out(const std::string& text) {
    screen_.Line(text);
    // When the writer refuses a line it is dropped, and the remaining lines go to the screen
    // alone.
    if (writer_ && !writer_->Line(text)) writer_.reset();
  }

  // False when the operator stopped the listing from its pause.
  bool List() {
    s_.platform.screen.Clear(s_.state.Attribute());
    ui::ShowPromptLine(s_, kStatus);
    ui::WriteAt(s_, 1, 31, kTitle, s_.state.Attribute());
    ui::WriteAt(s_, 3, 1, InvoiceReportHeading(oneCustomer_), s_.state.Attribute());
    platform::RecordFile& invoices = *InvoiceFile(s_);
    const int64_t last = s_.state.counts.InvoiceCount;
    bool stopped = false;
    // Starts at record 2; record 1 is not listed.
    data::RecordScan scan(invoices, 2, last);
    int64_t scanned = 0;
    while (scan.Next()) {
      // The keyboard is looked at every so many records, a few times a second on a long file.
      if (++scanned % kPollEvery == 0 && Interrupted(&stopped)) {
        // Esc leaves at once; a stop from the pause leaves the loop and still passes the status
        // check below.
        if (menu_) return false;
        break;
      }
      InvoiceRecord r;
      data::DecodeInvoiceRecord(scan.Bytes(), &r);
      if (!IsSelected(r, selection_)) continue;
      // The description is looked up only for the layout that prints it, which spares the other
      // one an item read per line.
      Out(InvoiceReportLine(r, oneCustomer_,
                            oneCustomer_ ? ItemDescription(s_, r.InvItem) : std::string()));
      accounts::RequireOk(items_.Add(r.InvItem, r.InvQuantity, r.InvExtension),
                          "write the item summary work file");
      AddToTotals(r, &totals_);
    }
    accounts::RequireOk(scan.status(), "read the invoice file");
    return !stopped;
  }

  // Esc ends the report at once (back to the menu); the space bar pauses, and Esc in the pause
  // ends the listing without its totals.
  bool Interrupted(bool* stopped) {
    // Poll does not wait, so the scan goes on when no key is there. Keys other than Esc and the
    // space bar are taken and ignored.
    std::optional<platform::Key> key = s_.platform.keyboard.Poll();
    if (!key) return false;
    if (key->Is(KeyCode::kEsc)) {
      menu_ = true;
      return true;
    }
    if (key->IsChar(' ') && Paused()) {
      *stopped = true;
      return true;
    }
    return false;
  }

  // The space bar's pause; true when the operator then stops the listing with Esc.
  bool Paused() {
    // Read waits here, holding the listing until a second space resumes it or Esc stops it; the
    // status line is put back only on resuming.
    ui::ShowPromptLine(s_, ui::kPrintingInterruptedMessage);
    for (;;) {
      platform::Key key = s_.platform.keyboard.Read();
      if (key.IsChar(' ')) break;
      if (key.Is(KeyCode::kEsc)) return true;
    }
    ui::ShowPromptLine(s_, kStatus);
    return false;
  }

  void Totals() {
    Out("");
    Out(InvoiceReportTotalsLine(totals_, oneCustomer_));
  }

  // Goes through the items in number order and prints those this run added up. Any answer but Y to
  // the first question skips it, and Esc or going back at the second does the same.
  void Summary() {
    ui::KeyAnswer key = ui::AskKey(s_, kSummaryPrompt, "", true);
    if (key.EscPressed || key.PreviousStepRequested || key.key != "Y") return;
    key = ui::AskKey(s_, inventory::kPaperPrintoutPrompt, "", true);
    if (key.EscPressed || key.PreviousStepRequested) return;
    if (key.key == "Y") {
      ui::ReportWriter::Options options;
      options.heading = [](ui::ReportWriter& w) {
        w.CompanyHeading();
        w.Line(ItemSummaryHeading());
        w.Blank();
      };
      writer_ = std::make_unique<ui::ReportWriter>(s_, options);
      if (!writer_->Start().Go()) writer_.reset();
    }
    s_.platform.screen.Clear(s_.state.Attribute());
    // The row still stands where the listing stopped, so it is set back after the screen is
    // cleared.
    screen_.Reset();
    ui::WriteAt(s_, 1, 1, ItemSummaryHeading(), s_.state.Attribute());
    for (int64_t item = 1; item <= s_.state.counts.ItemCount; ++item) {
      if (std::optional<platform::Key> k = s_.platform.keyboard.Poll()) {
        // Stopping early still falls through to Finish, so the lines already printed are closed
        // off properly.
        if (k->Is(KeyCode::kEsc) || k->Is(KeyCode::kF10)) break;
      }
      if (!items_.Has(item)) continue;
      data::ItemSummaryRecord r;
      accounts::RequireOk(items_.Read(item, &r), "read the item summary work file");
      // Items whose sales and returns cancel out, such as 5 units sold and 5 taken back at the
      // same price, are left out.
      if (r.TempUnits == 0 && r.TempDollars == 0) continue;
      Out(ItemSummaryLine(item, ItemDescription(s_, item), r));
    }
    if (writer_) accounts::RequireOk(writer_->Finish(), "print the summary");
    writer_.reset();
  }

  data::Session& s_;
  ItemTotals items_;
  InvoiceSelection selection_;
  InvoiceReportTotals totals_;
  bool oneCustomer_ = false;
  bool printing_ = false;
  bool menu_ = false;
  // Built from s_, which must therefore stay declared above it.
  ScreenList screen_{s_};
  std::unique_ptr<ui::ReportWriter> writer_;
};

}  // namespace

void InvoiceReport(data::Session& s) {
  // Cleared so that a step code left by earlier work is not mistaken in OpenReportFiles for giving
  // up the wait.
  s.state.StepCode = 0;
  s.platform.screen.Clear(s.state.Attribute());
  if (!OpenReportFiles(s)) return;
  Report(s).Run();
}

}  // namespace kestrel::invoicing
