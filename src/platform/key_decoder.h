// KeyDecoder: turns what the terminal sends into Key values. ncurses recognises the function
// keys its terminal description knows and hands them over as key codes; everything else arrives
// as characters, among them escape sequences that the description lacks (a terminal emulator
// that sends "ESC [ 11 ~" for F1 under a TERM that says "ESC O P"). The decoder takes both, reads
// the common xterm, VT220, rxvt and Linux console sequences itself, and makes Esc followed by a
// digit stand for F1-F10 (Esc 1 ... Esc 9 = F1 ... F9, Esc 0 = F10; Alt+digit sends the same),
// because many terminal emulators keep F1 and F10 for themselves.
//
// The decoder knows no time. The keyboard feeds it what arrives and tells it when nothing more
// came within the Esc delay (FeedTimeout); an Esc still waiting then becomes the Esc key.
// Characters are Unicode; those that CP437 has become its codes, the rest are refused (counted
// for a beep), as are control characters without a key meaning.
#pragma once

#include <deque>
#include <optional>
#include <string>

#include "platform/keys.h"

namespace kestrel::platform {

class KeyDecoder {
 public:
  // One character as the terminal sent it (after UTF-8 decoding).
  void FeedChar(char32_t ch);
  // A key code that ncurses recognised (KEY_F(1), KEY_UP, KEY_BTAB ...).
  void FeedKeyCode(int cursesKey);
  // Nothing more arrived within the Esc delay: a waiting sequence is taken as typed.
  void FeedTimeout();

  // True while an Esc sequence has begun and waits for more characters.
  bool Incomplete() const { return state_ != State::kGround; }
  // True right after an Esc, before anything that followed it.
  bool AfterEsc() const { return state_ == State::kEscape; }
  // The next decoded key, if any.
  std::optional<Key> Next();
  // Characters refused since the last call.
  int TakeRefused();
  // Forgets everything waiting (type-ahead thrown away).
  void Reset();

 private:
  enum class State { kGround, kEscape, kCsi, kSs3, kLinuxFunction };
  void Emit(Key key) { out_.push_back(key); }
  void Ground(char32_t ch);
  void FinishCsi(char32_t final);
  void FinishSs3(char32_t final);
  void TakeAsTyped();

  State state_ = State::kGround;
  std::u32string sequence_;  // what followed the Esc so far
  std::deque<Key> out_;
  int refused_ = 0;
};

// The key of an ncurses key code, or nothing for codes without a meaning here.
std::optional<Key> KeyFromCursesCode(int cursesKey);

}  // namespace kestrel::platform
