// The check layout screen: the fields of the layout in two columns of seven inside a frame,
// each asked in turn for its line, its print position and its symbol, then the lines per form.
#include <string>

#include "data/journaled.h"
#include "data/text.h"
#include "ledger/check_dialogs.h"
#include "ledger/check_layout.h"
#include "ledger/ledger_open.h"
#include "ui/colours.h"
#include "ui/line_editor.h"
#include "ui/picture.h"
#include "ui/screen_services.h"

namespace kestrel::ledger {

// Typing 100 fits the three columns but is refused here, before it could reach a two-character
// field. 0 is accepted, and as a line number it takes the field off the check.
std::optional<int64_t> LayoutNumberOf(const std::string& typed) {
  // The layout file keeps two characters for each number; three may be typed.
  std::optional<int64_t> value = data::DigitsValue(typed, 3);
  if (value && *value > 99) return std::nullopt;
  return value;
}

std::optional<std::string> CheckSymbolOf(const std::string& typed) {
  const std::string text = data::Upper(data::Trim(typed));
  // The length is tested first, so text[0] is not read from an empty answer and "DP" is refused
  // although it occurs in the symbol list.
  if (text.size() != 1 || std::string_view(kCheckSymbols).find(text[0]) == std::string::npos)
    return std::nullopt;
  return text;
}

namespace {

constexpr int kFrameTop = 9;
constexpr int kFrameBottom = 24;
constexpr int kFirstFieldRow = 12;
constexpr int kFieldsPerColumn = 7;
constexpr int kLinesRow = 20;
constexpr int kLinesColumn = 71;
// One column wider than the file's two digits, so the range check in LayoutNumberOf has to stay.
constexpr int kNumberWidth = 3;

// Where field n (1-14) shows its number, line, position and symbol.
struct FieldColumns {
  int number, line, position, symbol;
};
constexpr FieldColumns kLeftColumns{4, 11, 21, 32};
constexpr FieldColumns kRightColumns{43, 51, 61, 72};

// Both columns use rows 12 to 18: field 7 lands on 12 + 6 = 18, and field 8 starts again at row 12
// on the right.
int FieldRow(int n) { return kFirstFieldRow + (n - 1) % kFieldsPerColumn; }
const FieldColumns& ColumnsOf(int n) {
  return n <= kFieldsPerColumn ? kLeftColumns : kRightColumns;
}

std::string NumberText(int64_t value) {
  return ui::FormatPicture("###", static_cast<double>(value));
}

enum class Part { kLine, kPosition, kSymbol };

// Holds the layout being edited in layout_, which the drawing methods read and Store updates along
// with the file. The session and the file are references and must outlive the object.
class LayoutScreen {
 public:
  LayoutScreen(data::Session& s, platform::RecordFile& file) : s_(s), file_(file) {}

  // Moves a cursor made of n and part through the questions. An answer steps forward, F10 steps
  // back, and Esc jumps to the lines per form, where a second Esc leaves. The layout must be read
  // before Draw, which shows the values in layout_; an empty file simply gives zeros to start
  // from.
  void Run() {
    bool exists = false;
    RequireLedgerOk(ReadCheckLayout(file_, &layout_, &exists), "read the check layout");
    Draw();
    // Field n's line, position and symbol; n past the last field is the lines per form.
    int n = 1;
    Part part = Part::kLine;
    for (;;) {
      if (n > kCheckFields) {
        if (AskLinesPerForm()) return;
        // F10 at the lines per form returns to the question before it in order, the symbol of
        // field 14, even if Esc had skipped there from an earlier field.
        n = kCheckFields;
        part = Part::kSymbol;
        continue;
      }
      const Answer answer = AskPart(n, part);
      if (answer == Answer::kEsc) {
        n = kCheckFields + 1;
      } else if (answer == Answer::kBack) {
        // Within a field F10 goes from symbol to position to line; from the line of field 3 it
        // goes to the symbol of field 2.
        if (part != Part::kLine) {
          part = part == Part::kSymbol ? Part::kPosition : Part::kLine;
        } else if (n == 1) {
          // This way out does not ask for the lines per form. If they are still 0, PrintChecks
          // opens this screen again the next time instead of printing.
          return;  // out of the screen, to the menu
        } else {
          --n;
          part = Part::kSymbol;
        }
      } else if (part == Part::kSymbol) {
        // After the symbol of field 14 this makes n 15, which the top of the loop takes as the
        // lines per form.
        ++n;
        part = Part::kLine;
      } else {
        part = part == Part::kLine ? Part::kPosition : Part::kSymbol;
      }
    }
  }

 private:
  enum class Answer { kDone, kBack, kEsc };

  void Draw() {
    const uint8_t attr = s_.state.Attribute();
    s_.platform.screen.Clear(attr);
    ui::WriteAt(s_, 1, 19, kFormatLayoutTitle, attr);
    ui::WriteAt(s_, 3, 6,
                "See User Manual Section 1.9 Print/format checks for detailed instructions.", attr);
    ui::DrawFrame(s_, kFrameTop, 1, kFrameBottom, 80, attr);
    ui::WriteAt(s_, 10, 2,
                "FIELD  LINE #   POSITION   CONTENTS     FIELD  LINE #   POSITION   CONTENTS",
                attr);
    // Character C4 is the horizontal line of the PC character set; 78 of them fill columns 2 to 79
    // between the frame's sides.
    const std::string rule(78, '\xC4');
    ui::WriteAt(s_, 11, 2, rule, attr);
    ui::WriteAt(s_, 22, 2, rule, attr);
    for (int n = 1; n <= kCheckFields; ++n) {
      ui::WriteAt(
          s_, FieldRow(n), ColumnsOf(n).number,
          n <= kFieldsPerColumn ? std::to_string(n) : data::RightAligned(std::to_string(n), 2),
          attr);
      for (Part part : {Part::kLine, Part::kPosition, Part::kSymbol}) ShowPart(n, part, attr);
    }
    ui::WriteAt(s_, kLinesRow, 2,
                "TOTAL LINES PER CHECK FORM (Six lines per inch - Include voucher):", attr);
    ShowLines(attr);
    ui::WriteAt(s_, 23, 2,
                "[#]=Check no. [D]=Date [P]=Payee [A]=Address [$]=Amount [*]=*EXACTLY* [M]=Memo",
                attr);
  }

  int ColumnOf(int n, Part part) const {
    const FieldColumns& c = ColumnsOf(n);
    return part == Part::kLine ? c.line : part == Part::kPosition ? c.position : c.symbol;
  }
  std::string TextOf(int n, Part part) const {
    const CheckLayoutRecord& f = layout_.fields[n - 1];
    if (part == Part::kLine) return NumberText(f.CheckLine);
    if (part == Part::kPosition) return NumberText(f.CheckPosition);
    // Padding gives an unset symbol one blank, so there is a cell to highlight and to restore.
    return data::Padded(f.CheckSymbol, 1);
  }
  void ShowPart(int n, Part part, uint8_t attr) {
    ui::WriteAt(s_, FieldRow(n), ColumnOf(n, part), TextOf(n, part), attr);
  }
  void ShowLines(uint8_t attr) {
    ui::WriteAt(s_, kLinesRow, kLinesColumn, NumberText(layout_.linesPerForm), attr);
  }

  // Highlights the value while its question is open. Each return first redraws it from layout_ in
  // the normal colours, which also replaces whatever was typed with the value actually held.
  Answer AskPart(int n, Part part) {
    ShowPart(n, part, ui::kReverseVideo);
    ui::LineRequest request;
    request.prompt = part == Part::kLine ? "4  Enter LINE NUMBER for printing data field"
                     : part == Part::kPosition
                         ? "5  Enter STARTING PRINT POSITION for printing data field"
                         : "6  Enter SYMBOL FOR DATA FIELD to be printed  [#/D/P/A/$/*/M]";
    const int width = part == Part::kSymbol ? 1 : kNumberWidth;
    request.maxLength = width;
    request.field = ui::FieldPosition{FieldRow(n), ColumnOf(n, part), width};
    for (;;) {
      const ui::LineResult result = ui::AskLine(s_, request);
      if (result.EscPressed || result.PreviousStepRequested) {
        ShowPart(n, part, s_.state.Attribute());
        return result.EscPressed ? Answer::kEsc : Answer::kBack;
      }
      if (!result.Entered()) continue;
      // An empty answer skips Store, so C/R keeps the present value and moves on without writing.
      // A refused value beeps and the same question stays open.
      if (!result.text.empty() && !Store(n, part, result.text)) {
        s_.platform.screen.Beep();
        continue;
      }
      ShowPart(n, part, s_.state.Attribute());
      return Answer::kDone;
    }
  }

  // Keeps a typed value of field n; false when it is refused.
  bool Store(int n, Part part, const std::string& text) {
    // A reference into layout_, so the record written below carries the field's other two parts as
    // well. It is changed only once the typed text has passed its check, so a refused answer
    // leaves both the layout and the file as they were.
    CheckLayoutRecord& f = layout_.fields[n - 1];
    if (part == Part::kSymbol) {
      std::optional<std::string> symbol = CheckSymbolOf(text);
      if (!symbol) return false;
      f.CheckSymbol = *symbol;
    } else {
      std::optional<int64_t> value = LayoutNumberOf(text);
      if (!value) return false;
      (part == Part::kLine ? f.CheckLine : f.CheckPosition) = *value;
    }
    RequireLedgerOk(WriteCheckField(file_, n, f), "write the check layout");
    return true;
  }

  // False for F10 (back to the last field's symbol).
  bool AskLinesPerForm() {
    ShowLines(ui::kReverseVideo);
    ui::LineRequest request;
    request.prompt = "7  Enter NUMBER OF LINES PER CHECK FORM";
    request.maxLength = kNumberWidth;
    request.field = ui::FieldPosition{kLinesRow, kLinesColumn, kNumberWidth};
    for (;;) {
      const ui::LineResult result = ui::AskLine(s_, request);
      // F10 is tested before the empty text below; otherwise F10 with nothing typed would end the
      // screen instead of going back.
      if (result.PreviousStepRequested) {
        ShowLines(s_.state.Attribute());
        return false;
      }
      // Esc or an empty answer ends the screen and leaves the stored number unchanged.
      if (result.EscPressed || result.text.empty()) return true;
      if (!result.Entered()) continue;
      std::optional<int64_t> lines = LayoutNumberOf(result.text);
      if (!lines) {
        s_.platform.screen.Beep();
        continue;
      }
      layout_.linesPerForm = *lines;
      RequireLedgerOk(WriteLinesPerForm(file_, *lines), "write the check layout");
      return true;
    }
  }

  data::Session& s_;
  platform::RecordFile& file_;
  CheckLayout layout_;
};

}  // namespace

// The caller's own CheckLayout is not refreshed by the edit. PrintChecks and the run dialog both
// finish after calling this, so no check is printed from the copy read earlier.
void FormatCheckLayout(data::Session& s, platform::RecordFile& layoutFile) {
  {
    // Every answer is kept as it is given, but the file takes the edit as a whole: a crash
    // part way through leaves the layout that was there before.
    data::UpdateScope update(s);
    LayoutScreen(s, layoutFile).Run();
    // Reached however Run returns, so leaving with Esc or F10 still keeps the answers given up to
    // then; neither key cancels the edit.
    RequireLedgerOk(update.Finish(platform::Status::Ok()), "write the check layout");
  }
  s.platform.screen.Clear(s.state.Attribute());
  s.state.StepCode = 0;
}

}  // namespace kestrel::ledger
