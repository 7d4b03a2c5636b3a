/*
 * Carries printed reports from the printer-ready prompt to the foot of the last page, and handles
 * the keys that pause or stop a listing. A report calls PreparePrinter first, then PrintHeading
 * and PrintLine for the text, and EndPage to fill out the form. They share the caller's pageLines,
 * the count of lines already on the page, which EndPage relies on, so text that goes to the
 * printer past PrintLine is not counted. PrinterWidth in the session state is the other shared
 * value: it sets where PrintLine breaks a long line and has to match the print mode last sent.
 */
#include "ui/printing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ui/line_editor.h"
#include "ui/screen_services.h"

namespace kestrel::ui {

using platform::Key;
using platform::KeyCode;
using platform::Status;

namespace {

constexpr int kDefaultPaperInches = 11;
// Blank lines that end every page: the fold of continuous paper, the foot of a sheet.
constexpr int kPageFootLines = 6;
// Also the number of profile elements, 0 to 4, that PrintHeading prints, so a page starts its text
// at the same line with or without a printed heading.
constexpr int kHeadingLines = 5;
constexpr int kWindowEnvelopeColumn = 5;
constexpr int kHeadingCentre = 41;

// The screen is presented only when the wait would block; keys typed ahead are taken without a
// redraw.
Key WaitForKey(data::Session& s) {
  if (!s.platform.keyboard.Pending()) s.platform.screen.Present();
  return s.platform.keyboard.Read();
}

}  // namespace

// Form length in lines from profile element 9, in inches. Blank or non-numeric text reads as 0
// and, like a negative or non-finite value, gives the default length, so the result is at least 1
// and EndPage can divide by it.
int FormLength(const data::Profile& profile) {
  const std::string& paper = profile[9];
  double inches = std::strtod(paper.c_str(), nullptr);
  int lines = std::isfinite(inches) ? static_cast<int>(std::lround(inches * kLinesPerInch)) : 0;
  return lines > 0 ? lines : kDefaultPaperInches * kLinesPerInch;
}

// A form of 66 lines is full at 54.
int DefaultPageFull(const data::Profile& profile) { return FormLength(profile) - 12; }

bool SingleSheets(const data::Profile& profile) { return profile[6] == "S"; }

// When the printer is already ready, or the operator backs out, pageLines keeps its value; it
// restarts at 0 only after the prompt has been accepted.
PrintAnswer PreparePrinter(data::Session& s, int& pageLines) {
  PrintAnswer answer;
  if (s.state.PrinterReady) return answer;
  LineRequest request;
  request.prompt = kPrinterReadyPrompt;
  request.noMenuPrefix = true;
  LineResult result = AskLine(s, request);
  answer.EscPressed = result.EscPressed;
  answer.PreviousStepRequested = result.PreviousStepRequested;
  if (!answer.Go()) return answer;
  platform::Printer& printer = s.platform.printer;
  Status status = printer.BeginJob();
  status =
      platform::FirstFailure(std::move(status), printer.Write(std::string(1, kCancelCondensed)));
  // A printer that cannot take the first byte is not ready; the next report asks again.
  s.state.PrinterReady = status.ok();
  // Goes with the cancel-condensed byte just sent, so that PrintLine breaks lines at the normal
  // width.
  s.state.PrinterWidth = kPrinterWidth;
  pageLines = 0;
  return answer;
}

Status PrintLine(data::Session& s, int& pageLines, std::string_view text) {
  // Trailing blanks go first, or they could spill over the width and use up an extra line.
  size_t end = text.find_last_not_of(' ');
  text = end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
  const size_t width = s.state.PrinterWidth > 0 ? s.state.PrinterWidth : kPrinterWidth;
  Status status;
  // The body runs at least once, so empty text still prints one blank line. At a width of 80, 200
  // characters become pieces of 80, 80 and 40 and add 3 to pageLines.
  do {
    std::string_view piece = text.substr(0, std::min(text.size(), width));
    text.remove_prefix(piece.size());
    status = platform::FirstFailure(std::move(status), s.platform.printer.WriteLine(piece));
    ++pageLines;
  } while (!text.empty());
  return status;
}

void ReportPrintFailure(data::Session& s, const Status& status) {
  if (status.ok()) return;
  std::string text = "NOT PRINTED: " + status.message();
  const std::string tail = "  Press C/R";
  // The message is cut, not the tail, so the key to press stays visible within 79 columns.
  if (text.size() > 79 - tail.size()) text.resize(79 - tail.size());
  s.platform.screen.Beep();
  AskContinue(s, text + tail);
}

Status SetCondensed(data::Session& s, bool on) {
  s.state.PrinterWidth = on ? kCondensedWidth : kPrinterWidth;
  return s.platform.printer.Write(std::string(1, on ? kStartCondensed : kCancelCondensed));
}

int CentredColumn(int length) {
  // 41 - length/2 with halves rounded up: a name of 21 starts at 31, one of 20 too.
  return std::max(1, kHeadingCentre - length / 2);
}

Status PrintHeading(data::Session& s, int& pageLines) {
  const data::Profile& p = s.state.profile;
  Status status;
  if (p[5] == "Y") {
    // With "Y" in element 5 no heading text is printed: single sheets get nothing, other paper
    // gets five blank lines.
    if (SingleSheets(p)) return status;
    for (int i = 0; i < kHeadingLines; ++i)
      status = platform::FirstFailure(std::move(status), PrintLine(s, pageLines, ""));
    return status;
  }
  const bool windowEnvelope = p[65] == "Y";
  for (int element = 0; element < kHeadingLines; ++element) {
    const std::string& text = p[element];
    int column =
        windowEnvelope ? kWindowEnvelopeColumn : CentredColumn(static_cast<int>(text.size()));
    status = platform::FirstFailure(std::move(status),
                                    PrintLine(s, pageLines, std::string(column - 1, ' ') + text));
  }
  return status;
}

Status EndPage(data::Session& s, int& pageLines) {
  // Nothing printed on this page, so no blank form is fed.
  if (pageLines == 0) return Status::Ok();
  const int form = FormLength(s.state.profile);
  int target = form;
  if (pageLines > form - kPageFootLines) {
    // Already past the foot of the form: finish the form the page ran into.
    int used = pageLines + kPageFootLines;
    // Rounds up to whole forms. With 66 lines, a page of 60 ends at 66, but one of 61 needs 67
    // with its foot and runs on to 132.
    target = (used + form - 1) / form * form;
  }
  Status status;
  // Ends even when the printer fails, since PrintLine counts each line whatever the write returns.
  while (pageLines < target)
    status = platform::FirstFailure(std::move(status), PrintLine(s, pageLines, ""));
  pageLines = 0;
  return status;
}

// Waits for Enter, Esc or F10 and ignores other keys. The prompt row is put back and pageLines
// restarts at 0 whichever key ends the wait.
PrintAnswer ChangePaper(data::Session& s, int& pageLines, bool numberedPrompt) {
  platform::SavedRows prompt = SaveScreen(s, kPromptRow, kPromptRow);
  std::string text = numberedPrompt ? kChangePaperNumberedPrompt : kChangePaperPrompt;
  ShowPromptLine(s, text);
  s.platform.screen.SetCursor(kPromptRow, std::min(static_cast<int>(text.size()) + 2, 80));
  PrintAnswer answer;
  for (;;) {
    Key key = WaitForKey(s);
    if (key.Is(KeyCode::kEnter)) break;
    if (key.Is(KeyCode::kEsc)) {
      answer.EscPressed = true;
      break;
    }
    if (key.Is(KeyCode::kF10)) {
      answer.PreviousStepRequested = true;
      break;
    }
  }
  RestoreScreen(s, prompt);
  pageLines = 0;
  return answer;
}

// Polls without waiting, so a listing can call it between lines. Esc stops; a blank pauses until a
// second blank or Esc, unless pausedMessage is empty; any other key lets the listing run on.
ListingAction ListingPause(data::Session& s, const std::string& pausedMessage) {
  std::optional<Key> key = s.platform.keyboard.Poll();
  if (!key) return ListingAction::kGoOn;
  if (key->Is(KeyCode::kEsc)) return ListingAction::kStop;
  if (!key->IsChar(' ') || pausedMessage.empty()) return ListingAction::kGoOn;

  platform::SavedRows prompt = SaveScreen(s, kPromptRow, kPromptRow);
  ShowPromptLine(s, pausedMessage);
  ListingAction action = ListingAction::kGoOn;
  for (;;) {
    Key next = WaitForKey(s);
    if (next.IsChar(' ')) break;
    if (next.Is(KeyCode::kEsc)) {
      action = ListingAction::kStop;
      break;
    }
  }
  RestoreScreen(s, prompt);
  return action;
}

// Unlike ListingPause this always waits, any key but Esc goes on, and the prompt line is left
// cleared rather than restored.
ListingAction NextScreen(data::Session& s, const std::string& message) {
  ShowPromptLine(s, message);
  Key key = WaitForKey(s);
  ClearPromptLine(s);
  return key.Is(KeyCode::kEsc) ? ListingAction::kStop : ListingAction::kGoOn;
}

}  // namespace kestrel::ui
