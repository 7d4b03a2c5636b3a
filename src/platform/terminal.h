// The real screen and keyboard: a terminal driven through ncursesw. This is the only code that
// talks curses. The 80 x 25 cell buffer of Screen is drawn at the top left of the terminal, CP437
// characters as their Unicode forms; a terminal smaller than 80 x 25 is asked to grow. One of 80 x
// 24 (the size most emulators open at) that does not grow shows rows 2-25 and carries row 1, the
// status line, in the window title, until the window has 25 rows again; a smaller one shows a
// message until the user enlarges it, and Esc or Q there ends the program. The terminal is given
// back on every way out: Stop(), exit(), a fatal signal (SIGINT, SIGTERM, SIGHUP, SIGSEGV ...).
//
// Colours: 16 colours where the terminal has them, else 8 colours with bold for the bright ones;
// NO_COLOR (set and not empty) or a terminal without colours gives the monochrome screen. Blink is
// shown as blink, or as bright / reverse text where the terminal cannot blink. ESCDELAY, when set,
// is how long (ms) an Esc waits for the rest of a key sequence; otherwise 200 ms.
#pragma once

#include <array>
#include <chrono>
#include <deque>
#include <optional>
#include <string>

#include "platform/frame_catcher.h"
#include "platform/key_decoder.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/status.h"
#include "platform/terminal_style.h"

namespace kestrel::platform {

class TerminalScreen : public Screen {
 public:
  TerminalScreen() = default;
  ~TerminalScreen() override;
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  // Takes over the terminal (standard input and output). Fails when they are not a terminal or
  // curses cannot drive it.
  Status Start();
  // Gives the terminal back as it was; safe to call more than once.
  void Stop();
  bool Active() const { return started_; }

  void Present() override;
  void Beep() override;

  // Around a child process that uses the terminal (the DOS shell): normal terminal mode, then the
  // program's screen again, fully redrawn.
  void Suspend();
  void Resume();
  // The terminal changed size: everything is drawn again (or the too-small message).
  void Resized();
  // True while the terminal is smaller than 80 x 24 (at 80 x 24 the screen is shown without row 1).
  bool TooSmall() const;

  // The visible text of the cell buffer, for printing after Stop() (see platform::DumpText).
  std::string DumpText() const;

 private:
  void EnsureSize();
  void DrawTooSmall();
  // Row 1 in the window title while the terminal shows rows 2-25; the title it had before
  // given back once the row is on the screen again.
  void ShowTitle();
  void RestoreTitle();

  void* terminal_ = nullptr;  // the curses SCREEN
  FrameCatcher frames_;       // curses writes through it: one write to the terminal per frame
  void* output_ = nullptr;    // the FILE curses writes to, on frames_.WriterFd()
  bool started_ = false;
  bool suspended_ = false;
  bool repaint_ = true;
  bool showingTooSmall_ = false;
  int hiddenRows_ = 0;       // rows at the top not shown: 1 on a 24-row terminal
  bool titleSaved_ = false;  // the terminal's own title is pushed on its title stack
  std::string title_;        // the title last sent
  int cursorState_ = -1;     // last curs_set value
  int shownCursorRow_ = -1;  // where the last frame left the cursor
  int shownCursorCol_ = -1;
  TerminalAbilities abilities_;
  std::array<wchar_t, 256> glyphs_{};
  std::array<Cell, kRows * kCols> shown_{};
};

class TerminalKeyboard : public Keyboard {
 public:
  // Keys come from the terminal of `screen`, which is drawn before the keyboard waits, redrawn on
  // a resize and beeps at refused characters.
  explicit TerminalKeyboard(TerminalScreen& screen) : screen_(screen) {}

  std::optional<Key> Poll() override;
  Key Read() override;
  std::optional<Key> ReadFor(int milliseconds) override;
  bool Pending() override;
  void DiscardPending() override;

 private:
  // waitMs < 0: wait for ever; 0: only what is already there.
  std::optional<Key> Take(int waitMs);
  // Reads what the terminal sent within timeoutMs into the decoder; false when nothing came.
  bool ReadUnit(int timeoutMs);

  TerminalScreen& screen_;
  KeyDecoder decoder_;
  std::deque<Key> ahead_;  // keys looked at by Pending()
  static constexpr std::chrono::milliseconds kPollInterval{5};
  std::chrono::steady_clock::time_point lastPoll_{};
  int errors_ = 0;
};

// The rows of a screen that show anything, as UTF-8 lines (trailing blanks removed, text drawn
// in its own background colour counted as blank), each ending in a line feed. Used to leave the
// last message of the program readable after the terminal is given back.
std::string DumpText(const Screen& screen);

}  // namespace kestrel::platform
