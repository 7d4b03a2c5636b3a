// ReportWriter: the printed report as its columns and lines. A report describes its page
// heading and its columns; the writer places text at print columns, counts the lines of the
// page, starts a new page (ending the old one to a whole form, pausing for single sheets and
// printing the heading again) once the page is full, tests the keyboard between lines for the
// pause and stop keys, and ends the last page. No report counts lines itself.
//
//     ReportWriter w(s, {.heading = [](ReportWriter& w) {
//                          w.CompanyHeading();
//                          w.Blank();
//                          w.Line(PrintRow().At(29, "PRICE LIST - " + today).At(70, "PAGE " + n));
//                        }});
//     if (!w.Start().Go()) return;
//     for (...) if (!w.Row(kColumns, {code, name, price})) break;   // price: a double
//     w.Finish();
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/session.h"
#include "platform/status.h"
#include "ui/printing.h"

namespace kestrel::ui {

// One printed line under construction: text placed at 1-based print columns. A later text
// overwrites what lies under it; the gaps are blanks.
class PrintRow {
 public:
  PrintRow() = default;
  explicit PrintRow(std::string_view text) : text_(text) {}
  // Text starting at `column`.
  PrintRow& At(int column, std::string_view text);
  // Text ending at `lastColumn` (a text longer than that starts at column 1).
  PrintRow& RightAt(int lastColumn, std::string_view text);
  // Text centred on `column` (starting at column - length/2, rounded up).
  PrintRow& CentredOn(int column, std::string_view text);
  // A number in its picture (FormatPicture), starting at `column`.
  PrintRow& Amount(int column, const std::string& picture, double value);
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// A column of a report: where it starts, how wide it is and how its text sits in it.
struct ReportColumn {
  int column = 1;
  // 0: the text as it is; otherwise a text is cut to this width.
  int width = 0;
  // Right-aligned in the width (numbers, amounts); otherwise left-aligned.
  bool rightAligned = false;
  // The picture of the column's numbers ("$$###,###.##-"); a number without one is shown in
  // the plain numeric form. A number is never cut: one too big for its picture shows whole.
  std::string picture{};
};
using ReportLayout = std::vector<ReportColumn>;

// One cell of a report row: a text, or a number that its column formats.
struct ReportCell {
  ReportCell(std::string t) : text(std::move(t)) {}
  ReportCell(const char* t) : text(t) {}
  ReportCell(std::string_view t) : text(t) {}
  ReportCell(double v) : value(v) {}
  ReportCell(int v) : value(v) {}
  ReportCell(long v) : value(static_cast<double>(v)) {}
  ReportCell(long long v) : value(static_cast<double>(v)) {}
  std::string text;
  std::optional<double> value;
};

// `cells[i]` placed in `layout[i]`; cells beyond the layout are ignored.
PrintRow LayoutRow(const ReportLayout& layout, const std::vector<ReportCell>& cells);

class ReportWriter {
 public:
  struct Options {
    // The report's page heading, printed at the top of every page before its first line.
    // Lines printed from here are heading lines: they are counted but never start a page.
    std::function<void(ReportWriter&)> heading;
    // A page is full once more than this many lines are printed on it; 0: form length - 12.
    int pageFull = 0;
    // Shown while the operator has interrupted printing with the space bar. Empty: the space
    // bar does not interrupt this report (Esc still stops it).
    std::string interruptedMessage;
    // The change-paper prompt carries the step number "0".
    bool numberedPaperPrompt = false;
    // A wide layout of up to 132 columns, printed in condensed pitch from Start to Finish.
    bool condensed = false;
    // Lines test the keyboard for the pause and stop keys. A report that lists on the screen
    // at the same time tests it itself, at a human rate, and turns this off.
    bool testsKeyboard = true;
  };

  ReportWriter(data::Session& s, Options options);
  ~ReportWriter();
  ReportWriter(const ReportWriter&) = delete;
  ReportWriter& operator=(const ReportWriter&) = delete;

  // The printer question (asked once per run). When the operator declines, nothing is
  // printed and every later call does nothing.
  PrintAnswer Start();

  // Body lines. Each first tests the keyboard (Esc stops; the space bar interrupts where the
  // report allows it), starts a new page when the page is full and prints the heading at the
  // top of a page. False once the report has stopped (operator, paper prompt or a printer
  // failure): the report should end and call Finish.
  bool Line(std::string_view text);
  bool Line(const PrintRow& row) { return Line(row.Text()); }
  bool Row(const ReportLayout& layout, const std::vector<ReportCell>& cells) {
    return Line(LayoutRow(layout, cells));
  }
  bool Blank(int count = 1);
  // The company heading (business name and address, or the space of a printed heading);
  // meant for the page heading.
  void CompanyHeading();
  // Opens the first page now, printing its heading, for a report that shows its heading even
  // when no body line follows. False once the report has stopped.
  bool BeginPage();
  // Ends the current page now; the next line starts a new one with the heading.
  bool NewPage();
  // Starts a new page first unless `lines` more lines still fit on this one.
  bool KeepTogether(int lines);

  // Ends the last page (a stopped report too) to a whole form, with the single-sheet pause,
  // and closes the print job. Returns how the report ended: ok, or the first printer failure.
  platform::Status Finish();

  int PageLines() const { return pageLines_; }
  // The number of the page being printed (1 on the first page).
  int Page() const { return page_; }
  int PageFull() const { return pageFull_; }
  bool Stopped() const { return stopped_; }
  // How the operator stopped the report, if they did (Esc, or F10 at the paper prompt).
  const PrintAnswer& StopAnswer() const { return stopAnswer_; }

 private:
  bool Printing() const { return started_ && !stopped_ && !finished_; }
  bool BeforeBodyLine();
  bool EndCurrentPage();
  void Emit(std::string_view text);

  data::Session& s_;
  Options options_;
  int pageFull_ = 0;
  int pageLines_ = 0;
  int page_ = 0;
  bool pageOpen_ = false;
  bool inHeading_ = false;
  bool started_ = false;
  bool stopped_ = false;
  bool finished_ = false;
  PrintAnswer stopAnswer_;
  platform::Status status_;
};

}  // namespace kestrel::ui
