/*
 * Turns a report's lines into counted pages on the printer. Start opens the print job; Line passes
 * through BeforeBodyLine, which tests the keys, ends a full page and prints the next heading, and
 * then Emit prints and counts the text; Finish completes a page still open and closes the job.
 * These steps share pageLines_ and pageOpen_, while status_ keeps the first printer failure. Once
 * stopped_ is set, Line and the calls built on it print nothing more, but Finish is still needed
 * to close the job.
 */
#include "ui/report_writer.h"

#include <algorithm>
#include <utility>

#include "ui/picture.h"

namespace kestrel::ui {

using platform::Status;

PrintRow& PrintRow::At(int column, std::string_view text) {
  size_t start = static_cast<size_t>(std::max(column, 1) - 1);
  // Pads with blanks to the end of the new text, since replace throws when its start lies past the
  // end: "PAGE" at column 70 makes an empty row 73 long.
  if (text_.size() < start + text.size()) text_.resize(start + text.size(), ' ');
  text_.replace(start, text.size(), text);
  return *this;
}

PrintRow& PrintRow::RightAt(int lastColumn, std::string_view text) {
  return At(lastColumn - static_cast<int>(text.size()) + 1, text);
}

PrintRow& PrintRow::CentredOn(int column, std::string_view text) {
  return At(column - static_cast<int>(text.size()) / 2, text);
}

PrintRow& PrintRow::Amount(int column, const std::string& picture, double value) {
  return At(column, FormatPicture(picture, value));
}

PrintRow LayoutRow(const ReportLayout& layout, const std::vector<ReportCell>& cells) {
  PrintRow row;
  size_t n = std::min(layout.size(), cells.size());
  for (size_t i = 0; i < n; ++i) {
    const ReportColumn& c = layout[i];
    // Declared outside the branch because text is only a view of it and is read again when the row
    // is filled.
    std::string number;
    std::string_view text = cells[i].text;
    if (cells[i].value) {
      number = c.picture.empty() ? PlainNumber(*cells[i].value)
                                 : FormatPicture(c.picture, *cells[i].value);
      text = number;
    } else if (c.width > 0 && text.size() > static_cast<size_t>(c.width)) {
      text = text.substr(0, c.width);
    }
    if (c.rightAligned && c.width > 0) {
      // Column 20 with width 8 ends at 27; a number too big for the width runs on to the left.
      row.RightAt(c.column + c.width - 1, text);
    } else {
      row.At(c.column, text);
    }
  }
  return row;
}

ReportWriter::ReportWriter(data::Session& s, Options options)
    : s_(s), options_(std::move(options)) {
  pageFull_ = options_.pageFull > 0 ? options_.pageFull : DefaultPageFull(s_.state.profile);
}

ReportWriter::~ReportWriter() {
  // A report left by an exception (the end of the program) still closes its job; its page is
  // not finished, since that would print from a destructor.
  if (started_ && !finished_) s_.platform.printer.EndJob().IgnoreError();
}

PrintAnswer ReportWriter::Start() {
  if (started_ || finished_) return PrintAnswer{};
  PrintAnswer answer = PreparePrinter(s_, pageLines_);
  if (!answer.Go()) {
    // Finished without being started, so Finish and the destructor leave the job alone.
    finished_ = true;
    return answer;
  }
  started_ = true;
  pageLines_ = 0;
  Status status = s_.platform.printer.BeginJob();
  if (status.ok() && options_.condensed) status = SetCondensed(s_, true);
  // The answer still says go; the first Line then returns false and Finish shows the failure.
  if (!status.ok()) {
    status_ = std::move(status);
    stopped_ = true;
  }
  return answer;
}

void ReportWriter::Emit(std::string_view text) {
  Status status = PrintLine(s_, pageLines_, text);
  if (!status.ok() && status_.ok()) {
    status_ = std::move(status);
    stopped_ = true;
  }
}

bool ReportWriter::EndCurrentPage() {
  Status status = EndPage(s_, pageLines_);
  if (!status.ok() && status_.ok()) {
    status_ = std::move(status);
    stopped_ = true;
  }
  // Cleared before the paper question, so that after a refusal Finish neither fills this page
  // again nor asks a second time.
  pageOpen_ = false;
  if (stopped_) return false;
  if (SingleSheets(s_.state.profile)) {
    PrintAnswer answer = ChangePaper(s_, pageLines_, options_.numberedPaperPrompt);
    if (!answer.Go()) {
      stopAnswer_ = answer;
      stopped_ = true;
    }
  }
  return !stopped_;
}

bool ReportWriter::BeforeBodyLine() {
  if (options_.testsKeyboard &&
      ListingPause(s_, options_.interruptedMessage) == ListingAction::kStop) {
    stopAnswer_.EscPressed = true;
    stopped_ = true;
    return false;
  }
  // With a pageFull_ of 54 the 55th line still prints; the next one finds 55 lines and ends the
  // page.
  if (pageOpen_ && pageLines_ > pageFull_ && !EndCurrentPage()) return false;
  if (!pageOpen_) {
    ++page_;
    pageOpen_ = true;
    if (options_.heading) {
      // Lets the heading's own lines skip this function; otherwise a heading longer than the page
      // would start new pages from within itself.
      inHeading_ = true;
      options_.heading(*this);
      inHeading_ = false;
    }
  }
  return Printing();
}

bool ReportWriter::Line(std::string_view text) {
  if (!Printing()) return false;
  if (!inHeading_ && !BeforeBodyLine()) return false;
  Emit(text);
  return Printing();
}

bool ReportWriter::Blank(int count) {
  for (int i = 0; i < count; ++i)
    if (!Line("")) return false;
  return Printing();
}

void ReportWriter::CompanyHeading() {
  if (!Printing()) return;
  if (!inHeading_ && !BeforeBodyLine()) return;
  Status status = PrintHeading(s_, pageLines_);
  if (!status.ok() && status_.ok()) {
    status_ = std::move(status);
    stopped_ = true;
  }
}

bool ReportWriter::BeginPage() {
  if (!Printing()) return false;
  return pageOpen_ || BeforeBodyLine();
}

bool ReportWriter::NewPage() {
  if (!Printing()) return false;
  if (pageOpen_) return EndCurrentPage();
  return true;
}

bool ReportWriter::KeepTogether(int lines) {
  // At 50 lines with a pageFull_ of 54, five more fit (55) and six end the page.
  if (!Printing()) return false;
  // A line may be printed while no more than pageFull lines are on the page.
  if (pageOpen_ && pageLines_ + lines > pageFull_ + 1) return EndCurrentPage();
  return true;
}

Status ReportWriter::Finish() {
  if (finished_) return status_;
  finished_ = true;
  if (!started_) return status_;
  // A printer that has failed gets no blank lines to finish the page with.
  if (pageOpen_ && status_.ok()) {
    Status status = EndPage(s_, pageLines_);
    if (!status.ok()) status_ = std::move(status);
    pageOpen_ = false;
    // The operator who stopped the report wants the menu, not another sheet.
    if (!stopped_ && status_.ok() && SingleSheets(s_.state.profile)) {
      PrintAnswer answer = ChangePaper(s_, pageLines_, options_.numberedPaperPrompt);
      // Kept for StopAnswer only; Stopped stays false because the report had already printed to
      // its end.
      if (!answer.Go()) stopAnswer_ = answer;
    }
  }
  // The next report starts in the normal pitch whatever happened to this one.
  if (options_.condensed) {
    Status status = SetCondensed(s_, false);
    if (!status.ok() && status_.ok()) status_ = std::move(status);
  }
  Status status = s_.platform.printer.EndJob();
  if (!status.ok() && status_.ok()) status_ = std::move(status);
  ReportPrintFailure(s_, status_);
  return status_;
}

}  // namespace kestrel::ui
