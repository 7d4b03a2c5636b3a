#include "platform/key_decoder.h"

#define NCURSES_NOMACROS
#include <curses.h>

#include "platform/cp437.h"

namespace kestrel::platform {
namespace {

constexpr char32_t kEscChar = 0x1B;
// Longer than any sequence a keyboard sends; a runaway sequence is dropped.
constexpr size_t kMaxSequence = 16;

// The first number of a CSI parameter list ("15;2" gives 15), 1 when there is none.
int FirstParameter(const std::u32string& params) {
  int n = 0;
  bool any = false;
  for (char32_t c : params) {
    if (c < '0' || c > '9') break;
    n = n * 10 + static_cast<int>(c - '0');
    any = true;
    if (n > 1000) break;
  }
  return any ? n : 1;
}

std::optional<Key> TildeKey(int n) {
  switch (n) {
    case 1:
    case 7:
      return Key::Of(KeyCode::kHome);
    case 2:
      return Key::Of(KeyCode::kInsert);
    case 3:
      return Key::Of(KeyCode::kDelete);
    case 4:
    case 8:
      return Key::Of(KeyCode::kEnd);
    case 5:
      return Key::Of(KeyCode::kPgUp);
    case 6:
      return Key::Of(KeyCode::kPgDn);
    case 11:
      return Key::F(1);
    case 12:
      return Key::F(2);
    case 13:
      return Key::F(3);
    case 14:
      return Key::F(4);
    case 15:
      return Key::F(5);
    case 17:
      return Key::F(6);
    case 18:
      return Key::F(7);
    case 19:
      return Key::F(8);
    case 20:
      return Key::F(9);
    case 21:
      return Key::F(10);
    default:
      return std::nullopt;
  }
}

// Final letters shared by CSI and SS3 sequences (cursor keys, Home/End, F1-F4).
std::optional<Key> LetterKey(char32_t final) {
  switch (final) {
    case 'A':
      return Key::Of(KeyCode::kUp);
    case 'B':
      return Key::Of(KeyCode::kDown);
    case 'C':
      return Key::Of(KeyCode::kRight);
    case 'D':
      return Key::Of(KeyCode::kLeft);
    case 'H':
      return Key::Of(KeyCode::kHome);
    case 'F':
      return Key::Of(KeyCode::kEnd);
    case 'P':
      return Key::F(1);
    case 'Q':
      return Key::F(2);
    case 'R':
      return Key::F(3);
    case 'S':
      return Key::F(4);
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<Key> KeyFromCursesCode(int code) {
  for (int n = 1; n <= 10; ++n)
    if (code == KEY_F(n)) return Key::F(n);
  switch (code) {
    case KEY_UP:
      return Key::Of(KeyCode::kUp);
    case KEY_DOWN:
      return Key::Of(KeyCode::kDown);
    case KEY_LEFT:
      return Key::Of(KeyCode::kLeft);
    case KEY_RIGHT:
      return Key::Of(KeyCode::kRight);
    case KEY_HOME:
    case KEY_FIND:  // VT220 "Find" sits where the PC has Home
    case KEY_BEG:
    case KEY_A1:
      return Key::Of(KeyCode::kHome);
    case KEY_END:
    case KEY_SELECT:  // VT220 "Select" sits where the PC has End
    case KEY_C1:
      return Key::Of(KeyCode::kEnd);
    case KEY_PPAGE:
    case KEY_A3:
      return Key::Of(KeyCode::kPgUp);
    case KEY_NPAGE:
    case KEY_C3:
      return Key::Of(KeyCode::kPgDn);
    case KEY_IC:
      return Key::Of(KeyCode::kInsert);
    case KEY_DC:
      return Key::Of(KeyCode::kDelete);
    case KEY_BACKSPACE:
      return Key::Of(KeyCode::kBackspace);
    case KEY_ENTER:
      return Key::Of(KeyCode::kEnter);
    case KEY_BTAB:
      return Key::Of(KeyCode::kShiftTab);
    default:
      return std::nullopt;
  }
}

void KeyDecoder::FeedChar(char32_t ch) {
  switch (state_) {
    case State::kGround:
      if (ch == kEscChar) {
        state_ = State::kEscape;
        sequence_.clear();
      } else {
        Ground(ch);
      }
      return;
    case State::kEscape:
      if (ch >= '0' && ch <= '9') {
        Emit(Key::F(ch == '0' ? 10 : static_cast<int>(ch - '0')));
        state_ = State::kGround;
      } else if (ch == '[') {
        state_ = State::kCsi;
        sequence_ = U"[";
      } else if (ch == 'O') {
        state_ = State::kSs3;
        sequence_ = U"O";
      } else if (ch == kEscChar) {
        // Esc Esc: the first one is a key of its own, the second may still begin a sequence.
        Emit(Key::Of(KeyCode::kEsc));
      } else {
        Emit(Key::Of(KeyCode::kEsc));
        state_ = State::kGround;
        Ground(ch);
      }
      return;
    case State::kCsi:
      if (sequence_ == U"[" && ch == '[') {
        state_ = State::kLinuxFunction;  // Linux console F1-F5: ESC [ [ A ... ESC [ [ E
      } else if (ch >= 0x20 && ch <= 0x3F) {
        sequence_ += ch;  // parameters and intermediates
        if (sequence_.size() > kMaxSequence) {
          state_ = State::kGround;
          sequence_.clear();
        }
      } else if (ch >= 0x40 && ch <= 0x7E) {
        FinishCsi(ch);
      } else {
        // Not part of any sequence: drop what was gathered and start over with this character.
        state_ = State::kGround;
        sequence_.clear();
        FeedChar(ch);
      }
      return;
    case State::kSs3:
      if ((ch >= '0' && ch <= '9') || ch == ';') {
        sequence_ += ch;  // a modifier ("ESC O 2 P"), ignored
        if (sequence_.size() > kMaxSequence) {
          state_ = State::kGround;
          sequence_.clear();
        }
      } else {
        FinishSs3(ch);
      }
      return;
    case State::kLinuxFunction:
      state_ = State::kGround;
      sequence_.clear();
      if (ch >= 'A' && ch <= 'E') Emit(Key::F(static_cast<int>(ch - 'A') + 1));
      return;
  }
}

void KeyDecoder::FeedKeyCode(int cursesKey) {
  if (state_ != State::kGround) TakeAsTyped();
  if (auto key = KeyFromCursesCode(cursesKey)) Emit(*key);
}

void KeyDecoder::FeedTimeout() {
  if (state_ != State::kGround) TakeAsTyped();
}

std::optional<Key> KeyDecoder::Next() {
  if (out_.empty()) return std::nullopt;
  Key key = out_.front();
  out_.pop_front();
  return key;
}

int KeyDecoder::TakeRefused() {
  int n = refused_;
  refused_ = 0;
  return n;
}

void KeyDecoder::Reset() {
  state_ = State::kGround;
  sequence_.clear();
  out_.clear();
  refused_ = 0;
}

void KeyDecoder::Ground(char32_t ch) {
  switch (ch) {
    case '\r':
    case '\n':
      Emit(Key::Of(KeyCode::kEnter));
      return;
    case '\t':
      Emit(Key::Of(KeyCode::kTab));
      return;
    case 0x08:
    case 0x7F:
      Emit(Key::Of(KeyCode::kBackspace));
      return;
    case 0x03:
      Emit(Key::Of(KeyCode::kBreak));
      return;
    default:
      break;
  }
  // Other control characters (Ctrl+letter, C1 controls) have no meaning here.
  if (ch < 0x20 || (ch >= 0x80 && ch < 0xA0)) {
    ++refused_;
    return;
  }
  if (auto code = UnicodeToCp437(ch)) {
    Emit(Key::Char(*code));
  } else {
    ++refused_;
  }
}

void KeyDecoder::FinishCsi(char32_t final) {
  std::u32string params = sequence_.substr(1);
  state_ = State::kGround;
  sequence_.clear();
  std::optional<Key> key;
  if (final == '~') {
    key = TildeKey(FirstParameter(params));
  } else if (final == 'Z') {
    key = Key::Of(KeyCode::kShiftTab);
  } else {
    key = LetterKey(final);
  }
  // Sequences that name no key (focus reports, F11, paste brackets ...) are dropped whole so
  // that their characters never reach an answer.
  if (key) Emit(*key);
}

void KeyDecoder::FinishSs3(char32_t final) {
  state_ = State::kGround;
  sequence_.clear();
  if (final == 'M') {
    Emit(Key::Of(KeyCode::kEnter));  // keypad Enter in application mode
  } else if (auto key = LetterKey(final)) {
    Emit(*key);
  }
}

void KeyDecoder::TakeAsTyped() {
  std::u32string rest = sequence_;
  state_ = State::kGround;
  sequence_.clear();
  Emit(Key::Of(KeyCode::kEsc));
  for (char32_t c : rest) Ground(c);
}

}  // namespace kestrel::platform
