#include "ui/print_manual.h"

#include <cmath>

#include "data/text.h"
#include "platform/keys.h"
#include "ui/colours.h"
#include "ui/help_viewer.h"
#include "ui/line_editor.h"
#include "ui/printing.h"
#include "ui/report_writer.h"
#include "ui/screen_services.h"

namespace kestrel::ui {
namespace {

using platform::Key;
using platform::KeyCode;

constexpr const char* kNotFoundWarning =
    "WARNING: File KSL.DOC not found on default drive.  Press C/R to continue...";
constexpr const char* kStartPagePrompt = "2  Enter PAGE NUMBER to start printing  [C/R]=1";
constexpr const char* kPrintingMessage =
    "Printing KESTREL LEDGER System Manual.  Press any key to suspend...";
constexpr const char* kSuspendedMessage =
    "Printing suspended.  Press key C to continue printing, key A to abort...";
constexpr const char* kChangePaperMessage = "Change paper in printer.  Press C/R when ready";

constexpr int kPageFull = 54;
constexpr int kParagraphBreakAfter = 50;
constexpr int kLastTextLine = kManualFooterLine - 1;
constexpr int kBlankTail = 15;

// The page number asked for, 1 for an empty answer; 0 when the answer is not a page number.
int StartPageOf(const std::string& answer) {
  if (answer.empty()) return 1;
  if (answer.size() > 5 || answer.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::stoi(answer);
}

// Prints the manual page by page; pages before `startPage` are paged through unprinted.
class ManualPrinter {
 public:
  ManualPrinter(data::Session& s, const ManualLines& manual, int startPage)
      : s_(s), manual_(manual), startPage_(startPage) {}

  void Run() {
    ShowPromptLine(s_, kPrintingMessage);
    printing_ = page_ >= startPage_;
    bool previousBlank = false;
    for (size_t i = kManualFirstLine - 1; i < manual_.size(); ++i) {
      const std::string& line = manual_[i];
      if (onPage_ > 0 && StartsNewPage(onPage_, line, previousBlank)) {
        if (!NextPage()) return;
      }
      Emit(line);
      previousBlank = data::IsBlank(line);
      if (printing_ && !KeepPrinting()) return;
      if (line.rfind("END OF MANUAL", 0) == 0) break;
    }
    if (onPage_ > 0) FinishPage();
  }

 private:
  void Emit(const std::string& text) {
    if (printing_) (void)PrintLine(s_, printerLines_, data::TrimRight(text));
    ++onPage_;
  }

  void FinishPage() {
    while (onPage_ < kLastTextLine) Emit("");
    Emit(PrintRow().CentredOn(41, "- " + std::to_string(page_) + " -").Text());
    while (onPage_ < kManualPageLines) Emit("");
  }

  // Ends the page and begins the next with its heading; false when the operator stops.
  bool NextPage() {
    FinishPage();
    const bool printedThisPage = printing_;
    ++page_;
    onPage_ = 0;
    printing_ = page_ >= startPage_;
    // Anything but continuous forms is fed one sheet at a time.
    if (printedThisPage && s_.state.profile[6] != "C") {
      s_.platform.screen.Clear(s_.state.Attribute());
      AskContinue(s_, kChangePaperMessage);
      ShowPromptLine(s_, kPrintingMessage);
    }
    Emit(PrintRow().At(1, kManualTitle).At(70, "Page " + std::to_string(page_)).Text());
    Emit("");
    Emit("");
    return true;
  }

  // A key typed while printing suspends it until C (go on) or A (stop; the page is filled
  // out with blank lines so the paper stands at the top of the next form).
  bool KeepPrinting() {
    if (!s_.platform.keyboard.Poll()) return true;
    ShowPromptLine(s_, kSuspendedMessage);
    for (;;) {
      s_.platform.screen.Present();
      const Key key = s_.platform.keyboard.Read();
      if (key.IsChar('C') || key.IsChar('c')) {
        ShowPromptLine(s_, kPrintingMessage);
        return true;
      }
      if (key.IsChar('A') || key.IsChar('a')) {
        while (onPage_ < kManualPageLines) Emit("");
        return false;
      }
      s_.platform.screen.Beep();
    }
  }

  data::Session& s_;
  const ManualLines& manual_;
  const int startPage_;
  int page_ = 1;
  int onPage_ = 0;
  int printerLines_ = 0;
  bool printing_ = false;
};

}  // namespace

int EstimatedManualPages(int64_t fileLength) {
  return static_cast<int>(
      std::floor((static_cast<double>(fileLength) / kManualTextWidth - 6) * 0.01834862 + 1));
}

bool StartsNewPage(int linesOnPage, const std::string& line, bool previousBlank) {
  // Whatever the text, the page must leave its footer line and the margin below it free.
  if (linesOnPage >= kLastTextLine) return true;
  if (line.rfind("END OF MANUAL", 0) == 0) return false;
  const std::string text = data::TrimRight(line);
  if (!text.empty() && text.back() == '.') return false;
  if (linesOnPage >= kPageFull) return true;
  const bool blankTail = line.size() < static_cast<size_t>(kBlankTail) ||
                         data::IsBlank(line.substr(line.size() - kBlankTail));
  return linesOnPage > kParagraphBreakAfter && blankTail && previousBlank;
}

void PrintManual(data::Session& s) {
  s.state.MenuGroup = "P";
  s.state.MenuItem = "1";
  s.state.StepCode = 0;
  ManualLines manual;
  int64_t length = 0;
  if (!ReadManual(s, &manual, &length).ok()) {
    AskContinue(s, kNotFoundWarning);
    return;
  }
  const KeyAnswer print = AskKey(s, "1  Print the " + std::to_string(EstimatedManualPages(length)) +
                                        " page INSTRUCTION AND USER MANUAL  [Y/N]");
  if (print.key != "Y") return;
  int pageLines = 0;
  if (!PreparePrinter(s, pageLines).Go()) return;
  int startPage = 0;
  while (startPage == 0) {
    LineRequest request;
    request.prompt = kStartPagePrompt;
    request.maxLength = 5;
    const LineResult answer = AskLine(s, request);
    if (!answer.Entered()) return;
    startPage = StartPageOf(answer.text);
    if (startPage == 0) s.platform.screen.Beep();
  }
  ManualPrinter(s, manual, startPage).Run();
  ClearPromptLine(s);
}

}  // namespace kestrel::ui
