// Menu 1.9: the questions before a run of checks, and the run itself.
#include <memory>
#include <string>

#include "data/text.h"
#include "ledger/check_dialogs.h"
#include "ledger/check_layout.h"
#include "ledger/check_printing.h"
#include "ledger/ledger_listing_line.h"
#include "ledger/ledger_open.h"
#include "ui/line_editor.h"
#include "ui/picture.h"
#include "ui/printing.h"
#include "ui/screen_services.h"

namespace kestrel::ledger {
namespace {

using platform::KeyCode;

constexpr int kCheckNumberLength = 6;

// A check number as typed: digits only, not 0.
std::optional<int64_t> CheckNumberTyped(const std::string& typed) {
  std::optional<int64_t> value = data::DigitsValue(typed, kCheckNumberLength);
  if (value == 0) return std::nullopt;
  return value;
}

enum class Outcome { kNext, kBack, kEnd };

class CheckRunDialog {
 public:
  CheckRunDialog(data::Session& s, LedgerAccount& account, platform::RecordFile& layoutFile,
                 const CheckLayout& layout)
      : s_(s), account_(account), layoutFile_(layoutFile), layout_(layout) {}

  // False when F10 at the first question asks for the function to start again.
  bool Run() {
    // The questions in their order; F10 goes back one (at the alignment it goes on).
    constexpr int kLastQuestion = 3;
    for (int step = 0; step <= kLastQuestion;) {
      const Outcome outcome = Ask(step);
      if (outcome == Outcome::kEnd) return true;
      if (outcome == Outcome::kBack && step == 0) return false;
      step += outcome == Outcome::kBack ? -1 : 1;
    }
    Print();
    return true;
  }

 private:
  Outcome Ask(int step) {
    switch (step) {
      case 0:
        return AskStart();
      case 1:
        return AskForms();
      case 2:
        return AskAlignment();
      default:
        return AskLast();
    }
  }

  // A check number question: C/R takes `proposed`; other answers must be a check number, or
  // (where `formatKey` is given) "F", which sets it.
  Outcome AskCheckNumber(const std::string& prompt, int64_t proposed, int64_t* number,
                         bool* formatKey = nullptr) {
    ui::LineRequest request;
    request.prompt = prompt + std::to_string(proposed) + (formatKey ? "  F=Format checks" : "");
    request.maxLength = kCheckNumberLength;
    for (;;) {
      const ui::LineResult answer = ui::AskLine(s_, request);
      if (answer.EscPressed) return Outcome::kEnd;
      if (answer.PreviousStepRequested) return Outcome::kBack;
      if (!answer.Entered()) continue;
      if (formatKey && data::Upper(answer.text) == "F") {
        *formatKey = true;
        return Outcome::kNext;
      }
      std::optional<int64_t> typed =
          answer.text.empty() ? std::optional<int64_t>(proposed) : CheckNumberTyped(answer.text);
      if (typed) {
        *number = *typed;
        return Outcome::kNext;
      }
      s_.platform.screen.Beep();
    }
  }

  Outcome AskStart() {
    int64_t number = 0;
    bool format = false;
    const Outcome outcome = AskCheckNumber(
        "1  Enter starting CHECK NUMBER  C/R=", account_.control.GlLastCheckPrinted + 1, &number,
        &format);
    if (outcome != Outcome::kNext) return outcome;
    if (format) {
      FormatCheckLayout(s_, layoutFile_);
      return Outcome::kEnd;
    }
    return FindStart(number) ? Outcome::kNext : Outcome::kEnd;
  }

  bool FindStart(int64_t number) {
    if (account_.EntryCount() == 0) {
      ui::AskContinue(s_, "Account " + account_.code + " not on this disk file.");
      return false;
    }
    RequireLedgerOk(FindCheckEntry(account_, number, &from_), "read the ledger entries");
    if (from_ == 0) {
      s_.platform.screen.Beep();
      ui::AskContinue(s_, " Check " + std::to_string(number) + " not in file.", true);
      return false;
    }
    return true;
  }

  Outcome AskForms() {
    for (;;) {
      const ui::KeyAnswer key =
          ui::AskKey(s_, "2  Set up check forms in printer.  Press C/R when ready");
      if (key.EscPressed) return Outcome::kEnd;
      if (key.PreviousStepRequested) return Outcome::kBack;
      if (key.key.empty()) return Outcome::kNext;
      s_.platform.screen.Beep();
    }
  }

  // Only C (or F10) goes on: the operator looks at the forms in the printer first.
  Outcome AskAlignment() {
    for (;;) {
      const ui::KeyAnswer key =
          ui::AskKey(s_, "1.9.3  Verify check forms alignment. Press [C] when correct.", "", true);
      if (key.EscPressed) return Outcome::kEnd;
      if (key.PreviousStepRequested || key.key == "C") return Outcome::kNext;
      s_.platform.screen.Beep();
    }
  }

  Outcome AskLast() {
    return AskCheckNumber(
        "4  Enter LAST CHECK NUMBER to be printed.  C/R=", account_.LastCheckNumber(), &last_);
  }

  void Print() {
    ui::ShowPromptLine(s_,
                       "Printing checks for " + account_.code + " account.  Press Esc for menu...");
    s_.platform.screen.Present();
    // Keys typed while a check prints are read once it is out; Esc ends the run there.
    auto stop = [this] {
      bool esc = false;
      while (std::optional<platform::Key> key = s_.platform.keyboard.Poll())
        if (key->Is(KeyCode::kEsc)) esc = true;
      return esc;
    };
    int64_t printed = 0;
    platform::Status reached;
    RequireLedgerOk(PrintCheckRange(s_, account_, layout_, from_, last_, stop, &printed, &reached),
                    "record the last check printed");
    ui::ClearPromptLine(s_);
    ui::ReportPrintFailure(s_, reached);
  }

  data::Session& s_;
  LedgerAccount& account_;
  platform::RecordFile& layoutFile_;
  const CheckLayout& layout_;
  int64_t from_ = 0;
  int64_t last_ = 0;
};

}  // namespace

void PrintChecks(data::Session& s) {
  if (!StartLedgerFunction(s, "9")) return;
  for (;;) {
    const uint8_t attr = s.state.Attribute();
    s.platform.screen.Clear(attr);
    ui::WriteAt(s, 1, 1, kPrintChecksTitle, attr);
    LedgerAccount account;
    if (AskLedgerCode(s, LedgerCaller::kOther, &account) != LedgerCodeAnswer::kOpened) return;
    ui::WriteAt(s, 4, 1, "Account:", attr);
    ui::WriteAt(s, 4, 22, account.code, attr);
    ui::WriteAt(
        s, 6, 1,
        "Last check printed:  " +
            ui::FormatPicture("########", static_cast<double>(account.control.GlLastCheckPrinted)),
        attr);

    std::unique_ptr<platform::RecordFile> layoutFile;
    RequireLedgerOk(OpenCheckLayout(s, account.code, &layoutFile), "open the check layout");
    CheckLayout layout;
    bool exists = false;
    RequireLedgerOk(ReadCheckLayout(*layoutFile, &layout, &exists), "read the check layout");
    // A layout without its lines per form (the screen was left before its last question)
    // would print nothing yet record the checks as printed: it is finished first.
    if (!exists || layout.linesPerForm <= 0) {
      FormatCheckLayout(s, *layoutFile);
      return;
    }
    if (CheckRunDialog(s, account, *layoutFile, layout).Run()) return;
  }
}

}  // namespace kestrel::ledger
