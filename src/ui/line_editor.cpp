#include "ui/line_editor.h"

#include <algorithm>

#include "data/text.h"
#include "ui/colours.h"

namespace kestrel::ui {
namespace {

using platform::Cell;
using platform::Key;
using platform::KeyCode;
using platform::Screen;

constexpr int kAnswerCap = 30;

bool IsPrintable(const Key& k) { return k.IsChar() && k.ch >= 32 && k.ch != 127; }

std::string WithoutCommas(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), ','), text.end());
  return text;
}

std::string StripLeadingZeros(std::string digits) {
  size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? "" : digits.substr(first);
}

// "1234567" -> "1,234,567".
std::string Grouped(const std::string& digits) {
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// A number as an operator types it: sign, digits, point, digits.
struct TypedNumber {
  bool negative = false;
  bool hasPoint = false;
  std::string intDigits;
  std::string fracDigits;
};

// The whole text must be a plain number (for the live display).
std::optional<TypedNumber> ParsePlainNumber(const std::string& text) {
  TypedNumber n;
  size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) n.negative = text[i++] == '-';
  for (; i < text.size() && data::IsDigit(text[i]); ++i) n.intDigits += text[i];
  if (i < text.size() && text[i] == '.') {
    n.hasPoint = true;
    for (++i; i < text.size() && data::IsDigit(text[i]); ++i) n.fracDigits += text[i];
  }
  if (i != text.size() || (n.intDigits.empty() && n.fracDigits.empty())) return std::nullopt;
  return n;
}

// The number at the start of the text, read the way the system always read typed amounts:
// blanks are skipped, reading stops at the first character that cannot continue the number,
// and no number at all is zero.
TypedNumber ReadNumber(const std::string& text) {
  TypedNumber n;
  std::string packed;
  for (char c : text)
    if (c != ' ') packed += c;
  size_t i = 0;
  if (i < packed.size() && (packed[i] == '-' || packed[i] == '+')) n.negative = packed[i++] == '-';
  for (; i < packed.size() && data::IsDigit(packed[i]); ++i) n.intDigits += packed[i];
  if (i < packed.size() && packed[i] == '.') {
    n.hasPoint = true;
    for (++i; i < packed.size() && data::IsDigit(packed[i]); ++i) n.fracDigits += packed[i];
  }
  return n;
}

// Moves the point two places left: the last two typed digits are the cents.
void ShiftToCents(TypedNumber& n) {
  std::string digits = n.intDigits;
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  n.intDigits = digits.substr(0, digits.size() - 2);
  n.fracDigits = digits.substr(digits.size() - 2);
  n.hasPoint = true;
}

// The decimal text of a typed value, in the plain form without a leading blank: "12.34",
// ".05", "-3", "0". Built from the digits so that no amount loses a cent on the way.
std::string DecimalText(const TypedNumber& n) {
  std::string whole = StripLeadingZeros(n.intDigits);
  std::string frac = n.fracDigits;
  while (!frac.empty() && frac.back() == '0') frac.pop_back();
  if (whole.empty() && frac.empty()) return "0";
  std::string text = n.negative ? "-" : "";
  text += whole;
  if (!frac.empty()) text += "." + frac;
  return text;
}

// The question asked last and its field as it showed it before and after the answer. When
// the same question is asked again after a beep, its answer was refused: the refused text still
// standing in the field is taken away, so that the field shows what it did before.
struct LastQuestion {
  const data::Session* session = nullptr;
  std::string prompt;
  FieldPosition field;
  std::vector<Cell> before;
  std::vector<Cell> after;
  uint64_t beeps = 0;
};
LastQuestion& Last() {
  static LastQuestion last;
  return last;
}

class LineEditor {
 public:
  LineEditor(data::Session& s, const LineRequest& request)
      : s_(s), screen_(s.platform.screen), req_(request), lookupOn_(request.LookupMode) {
    full_ = req_.noMenuPrefix ? req_.prompt : MenuPrefix(s_) + req_.prompt;
    // One blank between the prompt and the answer keeps them apart on the reverse-video row.
    startCol_ = std::min(static_cast<int>(full_.size()) + 2, Screen::kCols);
    if (req_.maxLength > 0) {
      maxLength_ = req_.maxLength;
    } else {
      maxLength_ = std::min(79 - startCol_, req_.AmountField ? kAnswerCap - 1 : kAnswerCap);
      maxLength_ = std::max(maxLength_, 1);
    }
    text_ = req_.initial;
    cursor_ = static_cast<int>(text_.size());
    if (AskedAgainAfterARefusal()) PutField(Last().before);
    SaveField();
  }

  LineResult Run() {
    DrawPromptRow();
    screen_.ShowCursor(true);
    for (;;) {
      // Keys typed ahead are all taken before the operator sees the screen again.
      if (!s_.platform.keyboard.Pending()) screen_.Present();
      if (Handle(s_.platform.keyboard.Read())) break;
      DrawAnswer();
    }
    window_.reset();
    ClearPromptLine(s_);
    screen_.ShowCursor(false);
    RememberQuestion();
    return result_;
  }

 private:
  bool Empty() const { return text_.empty() && lines_.empty(); }
  int Capacity() const { return req_.MultiLine ? std::max(req_.lineWidth, 1) : maxLength_; }
  int FieldWidth() const {
    if (req_.field && req_.field->width > 0) return req_.field->width;
    return Capacity();
  }
  int FieldRows() const { return req_.MultiLine ? std::max(req_.maxLines, 1) : 1; }
  bool WholeDollars() const { return s_.state.profile[77] == "Y"; }

  // Returns true when the question has ended.
  bool Handle(const Key& key) {
    // An open window takes its own keys; typing goes on at the prompt.
    if (window_) {
      switch (window_->HandleKey(key)) {
        case PromptWindow::KeyOutcome::kTaken:
          return false;
        case PromptWindow::KeyOutcome::kClosed:
          window_.reset();
          DrawPromptRow();
          return false;
        case PromptWindow::KeyOutcome::kNotTaken:
          break;
      }
    }
    switch (key.code) {
      case KeyCode::kEnter:
        return Finish();
      case KeyCode::kEsc:
        return End(result_.EscPressed);
      case KeyCode::kBackspace:
        Backspace();
        return false;
      case KeyCode::kUp:
        return Empty() ? End(result_.PreviousStepRequested) : false;
      case KeyCode::kDown:
        return Empty() ? Finish() : false;
      case KeyCode::kLeft:
        if (Empty()) return End(result_.PreviousStepRequested);
        if (cursor_ > 0) --cursor_;
        return false;
      case KeyCode::kRight:
        if (Empty()) return Finish();
        if (cursor_ < static_cast<int>(text_.size())) {
          ++cursor_;
        } else if (cursor_ < Capacity()) {
          text_ += ' ';
          ++cursor_;
        }
        return false;
      case KeyCode::kF10:
        return End(result_.PreviousStepRequested);
      case KeyCode::kF9:
        return req_.offersAddUpdate ? End(result_.AddUpdateRequested) : false;
      case KeyCode::kF1:
        if (Hooks().help) {
          Hooks().help(s_, req_.prompt);
          DrawPromptRow();
        }
        return false;
      case KeyCode::kF6:
        return req_.offersListBox ? OpenListBox() : false;
      case KeyCode::kF8:
        if (req_.offersNoLookup && lookupOn_) {
          lookupOn_ = false;
          result_.LookupSwitchedOff = true;
        }
        return false;
      case KeyCode::kChar:
        if (key.ch == ' ' && req_.offersListBox && Empty()) return OpenListBox();
        if (!IsPrintable(key)) return false;
        return Type(key.ch);
      default:
        // Tab, Shift-Tab and the keys without a meaning here are ignored.
        return false;
    }
  }

  bool Type(uint8_t c) {
    // Leading blanks never reach the caller: they go as soon as something else is typed.
    if (c != ' ' && lines_.empty() && text_.find_first_not_of(' ') == std::string::npos) {
      text_.clear();
      cursor_ = 0;
    }
    int size = static_cast<int>(text_.size());
    if (cursor_ < size) {
      text_[cursor_++] = static_cast<char>(c);
    } else if (size < Capacity()) {
      text_ += static_cast<char>(c);
      ++cursor_;
    } else if (req_.MultiLine && static_cast<int>(lines_.size()) + 1 < req_.maxLines) {
      WrapLine(c);
    } else {
      screen_.Beep();
      return false;
    }
    return Lookup();
  }

  // The line is full: its last word moves to the next line, which the character continues.
  void WrapLine(uint8_t c) {
    std::string tail;
    if (c != ' ') {
      size_t blank = text_.rfind(' ');
      if (blank != std::string::npos) {
        tail = text_.substr(blank + 1);
        text_.erase(blank);
      }
      tail += static_cast<char>(c);
    }
    lines_.push_back(data::TrimRight(text_));
    text_ = tail;
    cursor_ = static_cast<int>(text_.size());
  }

  void Backspace() {
    if (cursor_ > 0) {
      text_.erase(cursor_ - 1, 1);
      --cursor_;
    } else if (text_.empty() && !lines_.empty()) {
      // Back over the start of a continued line: the line before it loses its last character.
      text_ = lines_.back();
      lines_.pop_back();
      if (!text_.empty()) text_.pop_back();
      cursor_ = static_cast<int>(text_.size());
    }
  }

  bool Lookup() {
    if (!lookupOn_ || !Hooks().lookup || text_.empty() || !data::IsLetter(text_[0])) return false;
    std::optional<int64_t> chosen = Hooks().lookup(s_, text_, s_.platform.keyboard.Pending());
    if (!chosen) {
      DrawPromptRow();
      return false;
    }
    result_.ListChoice = chosen;
    SetTexts();
    return true;
  }

  bool OpenListBox() {
    if (window_) return false;
    if (Hooks().openWindow) {
      window_ = Hooks().openWindow(s_, req_.prompt, text_);
      if (window_) return false;
    }
    if (!Hooks().listBox) return End(result_.ListBoxRequested);
    std::optional<int64_t> chosen = Hooks().listBox(s_, req_.prompt);
    DrawPromptRow();
    if (!chosen) return false;
    result_.ListChoice = chosen;
    SetTexts();
    return true;
  }

  bool End(bool& flag) {
    flag = true;
    SetTexts();
    return true;
  }

  void SetTexts() {
    if (req_.MultiLine) {
      result_.lines = lines_;
      std::string last = data::TrimRight(text_);
      if (!last.empty() || lines_.empty()) result_.lines.push_back(last);
      if (!result_.lines.empty()) result_.lines.front() = data::Trim(result_.lines.front());
      if (result_.lines.size() == 1 && result_.lines.front().empty()) result_.lines.clear();
      std::string joined;
      for (const std::string& line : result_.lines) joined += (joined.empty() ? "" : " ") + line;
      result_.typed = result_.text = joined;
    } else {
      result_.typed = result_.text = data::Trim(text_);
    }
  }

  // A refused answer is cleared from the prompt line and the field, so that the operator sees
  // the question asked again rather than the answer still standing.
  void Refuse() {
    screen_.Beep();
    text_.clear();
    lines_.clear();
    cursor_ = 0;
  }

  bool Finish() {
    SetTexts();
    if (window_) {
      result_.ListChoice = window_->Choice();
      result_.ListChoiceText = window_->ChoiceText();
    }
    if (!req_.AmountField || result_.typed.empty()) return true;
    const std::string& typed = result_.typed;
    if (data::IsLetter(static_cast<unsigned char>(typed[0])))
      return true;  // a letter answer is text
    // Anything but a number after its first digit ("12abc") is refused here, rather than read
    // as the number it starts with; the credit mark is the one letter some amounts take.
    std::string number = WithoutCommas(typed);
    std::erase(number, ' ');
    if (req_.acceptsCredit && number.size() > 2 &&
        data::Upper(std::string_view(number).substr(number.size() - 2)) == "CR")
      number.resize(number.size() - 2);
    if (!ParsePlainNumber(number)) {
      Refuse();
      return false;
    }
    TypedNumber n = ReadNumber(WithoutCommas(typed));
    if (!n.hasPoint && !WholeDollars()) ShiftToCents(n);
    result_.text = DecimalText(n);
    result_.amount = std::stod(result_.text);
    return true;
  }

  void DrawPromptRow() {
    ShowPromptLine(s_, full_);
    DrawAnswer();
  }

  void DrawAnswer() {
    int visible = Screen::kCols - startCol_ + 1;
    // Long answers (message lines) scroll so that the cursor stays on the row.
    int offset = cursor_ >= visible ? cursor_ - visible + 1 : 0;
    std::string shown =
        offset < static_cast<int>(text_.size()) ? text_.substr(offset, visible) : std::string();
    screen_.Write(kPromptRow, startCol_, shown, kNormalVideo);
    int rest = visible - static_cast<int>(shown.size());
    if (rest > 0)
      screen_.Write(kPromptRow, startCol_ + static_cast<int>(shown.size()), std::string(rest, ' '),
                    kReverseVideo);
    screen_.SetCursor(kPromptRow, startCol_ + cursor_ - offset);
    DrawField();
  }

  void SaveField() { fieldSaved_ = FieldCells(); }

  std::vector<Cell> FieldCells() const {
    std::vector<Cell> cells;
    if (!req_.field) return cells;
    for (int r = 0; r < FieldRows(); ++r)
      for (int c = 0; c < FieldWidth(); ++c)
        cells.push_back(screen_.At(req_.field->row + r, req_.field->col + c));
    return cells;
  }

  void PutField(const std::vector<Cell>& cells) {
    size_t i = 0;
    for (int r = 0; r < FieldRows(); ++r)
      for (int c = 0; c < FieldWidth() && i < cells.size(); ++c, ++i)
        screen_.Put(req_.field->row + r, req_.field->col + c, cells[i].ch, cells[i].attr);
  }

  // The same question, its field untouched since it ended, and a beep in between.
  bool AskedAgainAfterARefusal() const {
    const LastQuestion& last = Last();
    if (!req_.field || last.session != &s_ || last.prompt != full_) return false;
    const FieldPosition& f = *req_.field;
    if (f.row != last.field.row || f.col != last.field.col || f.width != last.field.width)
      return false;
    return screen_.BeepCount() > last.beeps && FieldCells() == last.after &&
           last.before.size() == last.after.size();
  }

  void RememberQuestion() {
    LastQuestion& last = Last();
    last.session = &s_;
    last.prompt = full_;
    last.field = req_.field.value_or(FieldPosition{});
    last.before = fieldSaved_;
    last.after = FieldCells();
    last.beeps = screen_.BeepCount();
  }

  // The form shows the answer as it grows; with nothing typed it shows what it showed before.
  void DrawField() {
    if (!req_.field) return;
    const FieldPosition& f = *req_.field;
    int width = FieldWidth();
    if (Empty()) {
      size_t i = 0;
      for (int r = 0; r < FieldRows(); ++r)
        for (int c = 0; c < width; ++c, ++i)
          screen_.Put(f.row + r, f.col + c, fieldSaved_[i].ch, fieldSaved_[i].attr);
      return;
    }
    uint8_t attr = s_.state.Attribute();
    auto pad = [width](std::string text) {
      text.resize(width, ' ');
      return text;
    };
    if (req_.MultiLine) {
      for (int r = 0; r < FieldRows(); ++r) {
        std::string line;
        if (r < static_cast<int>(lines_.size()))
          line = lines_[r];
        else if (r == static_cast<int>(lines_.size()))
          line = text_;
        screen_.Write(f.row + r, f.col, pad(line), attr);
      }
      return;
    }
    std::string shown = text_;
    if (req_.AmountField) {
      // Money right-aligned; letters and anything else that is not a number, or a number
      // too wide for the field, as typed.
      std::string money = LiveAmountText(text_, WholeDollars());
      bool isMoney = money.rfind("$", 0) == 0 || money.rfind("-$", 0) == 0;
      if (isMoney && static_cast<int>(money.size()) <= width)
        shown = std::string(width - money.size(), ' ') + money;
      else
        shown = data::Trim(text_);
    }
    screen_.Write(f.row, f.col, pad(shown), attr);
  }

  data::Session& s_;
  Screen& screen_;
  const LineRequest& req_;
  std::string full_;
  int startCol_ = 1;
  int maxLength_ = 1;
  std::string text_;                // the line being typed
  int cursor_ = 0;                  // 0-based position in text_
  std::vector<std::string> lines_;  // MultiLine: the lines already finished
  bool lookupOn_ = false;
  std::unique_ptr<PromptWindow> window_;  // the list box while it is open
  std::vector<Cell> fieldSaved_;
  LineResult result_;
};

void WaitForKey(data::Session& s, const std::function<bool(const Key&)>& done) {
  for (;;) {
    if (!s.platform.keyboard.Pending()) s.platform.screen.Present();
    if (done(s.platform.keyboard.Read())) return;
  }
}

}  // namespace

EditorHooks& Hooks() {
  static EditorHooks hooks;
  return hooks;
}

std::string MenuPrefix(const data::Session& s) {
  return s.state.MenuGroup + "." + s.state.MenuItem + ".";
}

std::string LiveAmountText(const std::string& typed, bool wholeDollars) {
  std::string text = data::Trim(typed);
  if (text.empty()) return "";
  std::optional<TypedNumber> n = ParsePlainNumber(WithoutCommas(text));
  if (!n) return text;
  bool showPoint = n->hasPoint;
  // The cents always show as two digits: a lone 5 reads "$.05", the five cents it will be,
  // never ".5", which an operator reads as fifty.
  if (!n->hasPoint && !wholeDollars) {
    ShiftToCents(*n);
    showPoint = true;
  }
  std::string money = n->negative ? "-$" : "$";
  money += Grouped(StripLeadingZeros(n->intDigits));
  if (showPoint) money += "." + n->fracDigits;
  return money;
}

LineResult AskLine(data::Session& s, const LineRequest& request) {
  return LineEditor(s, request).Run();
}

KeyAnswer AskKey(data::Session& s, const std::string& prompt, const std::string& accepted,
                 bool noMenuPrefix) {
  std::string full = noMenuPrefix ? prompt : MenuPrefix(s) + prompt;
  std::string acceptedUpper = accepted;
  for (char& c : acceptedUpper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  auto show = [&] {
    ShowPromptLine(s, full);
    s.platform.screen.SetCursor(kPromptRow, std::min(static_cast<int>(full.size()) + 2, 80));
  };
  show();
  s.platform.screen.ShowCursor(true);
  KeyAnswer answer;
  WaitForKey(s, [&](const Key& key) {
    switch (key.code) {
      case KeyCode::kEnter:
        return true;
      case KeyCode::kEsc:
        answer.EscPressed = true;
        return true;
      case KeyCode::kF10:
        answer.PreviousStepRequested = true;
        return true;
      case KeyCode::kF1:
        if (Hooks().help) {
          Hooks().help(s, prompt);
          show();
        }
        return false;
      default:
        break;
    }
    if (!IsPrintable(key)) {
      s.platform.screen.Beep();
      return false;
    }
    char c = static_cast<char>(key.ch);
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!acceptedUpper.empty() && acceptedUpper.find(c) == std::string::npos) {
      s.platform.screen.Beep();
      return false;
    }
    answer.key = std::string(1, c);
    return true;
  });
  ClearPromptLine(s);
  s.platform.screen.ShowCursor(false);
  return answer;
}

void AskContinue(data::Session& s, const std::string& message, bool enterOnly) {
  ShowPromptLine(s, message);
  s.platform.screen.SetCursor(kPromptRow, std::min(static_cast<int>(message.size()) + 1, 80));
  // "Press C/R ..." texts wait for Enter; every other message for any key.
  enterOnly = enterOnly || message.find("C/R") != std::string::npos;
  WaitForKey(s, [&](const Key& key) { return !enterOnly || key.Is(KeyCode::kEnter); });
  ClearPromptLine(s);
}

}  // namespace kestrel::ui
