#include "platform/terminal.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <errno.h>
#include <langinfo.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/cp437.h"
#include "platform/platform.h"

namespace kestrel::platform {
namespace {

// How long the keyboard waits for the rest of an escape sequence that curses did not know,
// once its first characters after the Esc have come: it only covers a sequence split over two
// reads. Right after the Esc itself nothing is waited for: curses hands over a lone Esc only
// when nothing followed it within the Esc delay, and holds whatever did follow.
constexpr int kSequenceGapMs = 25;
// Consecutive failed blocking reads after which the terminal is taken to be gone.
constexpr int kMaxReadErrors = 100;
constexpr int kDefaultEscDelayMs = 200;

// Signals after which the terminal must not be left in curses mode.
constexpr int kFatalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                                 SIGBUS, SIGFPE,  SIGILL, SIGABRT};
struct sigaction gPreviousActions[std::size(kFatalSignals)];
volatile sig_atomic_t gCursesActive = 0;
// The frames of the active screen: a signal that arrives while a frame is caught must let
// curses' restoring sequences reach the terminal.
const FrameCatcher* volatile gFrames = nullptr;
bool gAtExitRegistered = false;

void RestoreTerminalNow() {
  if (gCursesActive) {
    gCursesActive = 0;
    if (const FrameCatcher* frames = gFrames) frames->Abandon();
    endwin();
  }
}

void OnFatalSignal(int sig) {
  RestoreTerminalNow();
  // The handler was installed with SA_RESETHAND: the default action is back, so the signal now
  // ends the program the way it would have without us (exit status, core dump).
  ::raise(sig);
}

void InstallSignalHandlers() {
  for (size_t i = 0; i < std::size(kFatalSignals); ++i) {
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    ::sigaction(kFatalSignals[i], &action, &gPreviousActions[i]);
  }
  if (!gAtExitRegistered) {
    gAtExitRegistered = true;
    std::atexit(RestoreTerminalNow);
  }
}

void RestoreSignalHandlers() {
  for (size_t i = 0; i < std::size(kFatalSignals); ++i)
    ::sigaction(kFatalSignals[i], &gPreviousActions[i], nullptr);
}

// The box characters only reach the terminal in a UTF-8 locale. Terminals today are UTF-8 even
// where the environment names no locale (LANG unset in a container or over ssh).
void UseUtf8Locale() {
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  if (codeset && std::strcmp(codeset, "UTF-8") == 0) return;
  for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
    if (std::setlocale(LC_CTYPE, name)) return;
}

bool WindowSize(int* rows, int* cols) {
  struct winsize ws {};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0)
    return false;
  *rows = ws.ws_row;
  *cols = ws.ws_col;
  return true;
}

std::vector<std::string> WrapWords(const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find(' ', pos);
    std::string word = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    pos = end == std::string::npos ? text.size() : end + 1;
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

std::string DumpText(const Screen& screen) {
  std::string out;
  for (int r = 1; r <= Screen::kRows; ++r) {
    std::string line;
    for (int c = 1; c <= Screen::kCols; ++c) {
      Cell cell = screen.At(r, c);
      bool invisible = (cell.attr & 0x0F) == ((cell.attr >> 4) & 0x07);
      line.push_back(invisible || cell.ch == 0 ? ' ' : static_cast<char>(cell.ch));
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (line.empty()) continue;
    out += Cp437ToUtf8(line);
    out += '\n';
  }
  return out;
}

TerminalScreen::~TerminalScreen() { Stop(); }

Status TerminalScreen::Start() {
  if (started_) return Status::Ok();
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))
    return Status::Invalid("standard input and output must be a terminal");
  const char* term = std::getenv("TERM");
  if (!term || !*term) return Status::Invalid("the terminal type (TERM) is not set");
  UseUtf8Locale();
  if (Status status = frames_.Start(STDOUT_FILENO); !status.ok()) return status;
  FILE* output = ::fdopen(frames_.WriterFd(), "w");
  if (!output) {
    frames_.Stop();
    return Status::FromErrno(errno, "open the terminal for curses");
  }
  frames_.ReleaseWriterFd();
  SCREEN* screen = newterm(nullptr, output, stdin);
  if (!screen) {
    std::fclose(output);
    frames_.Stop();
    return Status::Invalid(std::string("cannot drive the terminal type \"") + term + "\"");
  }
  set_term(screen);
  terminal_ = screen;
  output_ = output;
  gFrames = &frames_;
  gCursesActive = 1;
  InstallSignalHandlers();

  // Raw input: Ctrl-C arrives as a key instead of ending the program in the middle of a step,
  // and Ctrl-S / Ctrl-Q are keys too, so flow control can never freeze the screen.
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  scrollok(stdscr, FALSE);
  // Curses would look for type-ahead every few rows of a frame (a poll each time) and leave the
  // frame half drawn when a key came; the keyboard already takes typed keys without drawing
  // in between, so a frame that is drawn is drawn whole.
  typeahead(-1);
  if (!std::getenv("ESCDELAY")) set_escdelay(kDefaultEscDelayMs);

  const char* noColor = std::getenv("NO_COLOR");
  abilities_ = TerminalAbilities{};
  abilities_.colour = has_colors() && !(noColor && *noColor);
  if (abilities_.colour) {
    start_color();
    abilities_.colours = COLORS;
    abilities_.colourPairs = COLOR_PAIRS;
    ColourMode mode = ModeOf(abilities_);
    if (mode == ColourMode::kMonochrome) {
      abilities_.colour = false;
    } else {
      assume_default_colors(COLOR_WHITE, COLOR_BLACK);
      for (const PairColours& p : ColourPairs(mode))
        init_pair(static_cast<short>(p.pair), static_cast<short>(p.foreground),
                  static_cast<short>(p.background));
    }
  }
  abilities_.blink = (termattrs() & A_BLINK) != 0;

  for (int c = 0; c < 256; ++c) {
    wchar_t w = c == 0 ? L' ' : static_cast<wchar_t>(Cp437ToUnicode(static_cast<uint8_t>(c)));
    // A glyph the terminal would draw wider or narrower than one cell would shift the row.
    if (::wcwidth(w) != 1) w = L'?';
    glyphs_[c] = w;
  }

  started_ = true;
  suspended_ = false;
  repaint_ = true;
  cursorState_ = -1;
  shownCursorRow_ = shownCursorCol_ = -1;
  EnsureSize();
  Present();
  return Status::Ok();
}

void TerminalScreen::Stop() {
  if (!started_) return;
  started_ = false;
  if (!suspended_) {
    RestoreTitle();
    curs_set(1);
    endwin();
  }
  suspended_ = false;
  gCursesActive = 0;
  RestoreSignalHandlers();
  delscreen(static_cast<SCREEN*>(terminal_));
  terminal_ = nullptr;
  gFrames = nullptr;
  std::fclose(static_cast<FILE*>(output_));
  output_ = nullptr;
  frames_.Stop();
}

bool TerminalScreen::TooSmall() const { return started_ && (LINES < kRows - 1 || COLS < kCols); }

void TerminalScreen::EnsureSize() {
  int rows = 0, cols = 0;
  if (!WindowSize(&rows, &cols) || (rows >= kRows && cols >= kCols)) return;
  // Ask the terminal to grow (xterm window operation "resize to rows;cols"); emulators that
  // allow it do so at once, the others ignore the request.
  std::string ask = "\x1b[8;" + std::to_string(std::max(rows, kRows)) + ";" +
                    std::to_string(std::max(cols, kCols)) + "t";
  if (::write(STDOUT_FILENO, ask.data(), ask.size()) < 0) return;
  for (int i = 0; i < 25; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (WindowSize(&rows, &cols) && rows >= kRows && cols >= kCols) {
      resize_term(rows, cols);
      return;
    }
  }
}

void TerminalScreen::DrawTooSmall() {
  werase(stdscr);
  std::string text =
      "Kestrel Ledger needs a terminal of at least 80 columns by 25 rows; this one "
      "has " +
      std::to_string(COLS) + " columns by " + std::to_string(LINES) +
      " rows. Please enlarge the window, or press Esc or Q to end the program.";
  std::vector<std::string> lines = WrapWords(text, std::max(COLS, 1));
  for (size_t i = 0; i < lines.size() && static_cast<int>(i) < LINES; ++i)
    mvwaddnstr(stdscr, static_cast<int>(i), 0, lines[i].c_str(), COLS);
  frames_.Begin();
  wrefresh(stdscr);
  frames_.End();
  showingTooSmall_ = true;
}

void TerminalScreen::Present() {
  if (!started_ || suspended_) return;
  if (TooSmall()) {
    DrawTooSmall();
    return;
  }
  if (showingTooSmall_) {
    showingTooSmall_ = false;
    repaint_ = true;
  }
  const int hidden = LINES < kRows ? 1 : 0;
  if (hidden != hiddenRows_) {
    hiddenRows_ = hidden;
    repaint_ = true;
  }
  // Called again before every wait for a key: when nothing changed since the last frame there
  // is nothing to send, not even an empty update.
  bool changed = repaint_;
  if (repaint_) werase(stdscr);
  for (int r = hiddenRows_; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) {
      size_t i = static_cast<size_t>(r * kCols + c);
      const Cell& cell = cells_[i];
      if (!repaint_ && cell == shown_[i]) continue;
      changed = true;
      CellLook look = LookOf(cell.attr, abilities_);
      wchar_t text[2] = {look.hidden ? L' ' : glyphs_[cell.ch], L'\0'};
      attr_t attrs = A_NORMAL;
      if (look.bold) attrs |= A_BOLD;
      if (look.blink) attrs |= A_BLINK;
      if (look.reverse) attrs |= A_REVERSE;
      cchar_t cc;
      setcchar(&cc, text, attrs, static_cast<short>(look.pair), nullptr);
      mvwadd_wch(stdscr, r - hiddenRows_, c, &cc);
      shown_[i] = cell;
    }
  }
  repaint_ = false;
  const int wanted = cursorVisible_ ? 1 : 0;
  const int row = std::max(cursorRow_ - 1 - hiddenRows_, 0), col = cursorCol_ - 1;
  if (!changed && wanted == cursorState_ && row == shownCursorRow_ && col == shownCursorCol_) {
    // Row 1 is not among the rows compared while it lives in the title.
    if (hiddenRows_ > 0) ShowTitle();
    return;
  }
  frames_.Begin();
  if (wanted != cursorState_) {
    curs_set(wanted);
    cursorState_ = wanted;
  }
  wmove(stdscr, row, col);
  wrefresh(stdscr);
  shownCursorRow_ = row;
  shownCursorCol_ = col;
  if (hiddenRows_ > 0)
    ShowTitle();
  else
    RestoreTitle();
  frames_.End();
}

void TerminalScreen::ShowTitle() {
  std::string row = RowText(1);
  row.erase(row.find_last_not_of(' ') + 1);
  const size_t first = row.find_first_not_of(' ');
  row.erase(0, first == std::string::npos ? row.size() : first);
  std::string title = Cp437ToUtf8(row);
  // The title ends at the first control character; the row has none, but a BEL or ESC in it
  // would end the sequence early and send the rest to the screen.
  std::erase_if(title, [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; });
  if (titleSaved_ && title == title_) return;
  // xterm's title stack (CSI 22 t / CSI 23 t) keeps the title the window had; OSC 2 sets ours.
  std::string out = titleSaved_ ? "" : "\x1b[22;2t";
  out += "\x1b]2;" + title + "\x07";
  if (::write(frames_.WriterFd(), out.data(), out.size()) < 0) return;
  titleSaved_ = true;
  title_ = title;
}

void TerminalScreen::RestoreTitle() {
  if (!titleSaved_) return;
  titleSaved_ = false;
  title_.clear();
  const std::string out = "\x1b[23;2t";
  if (::write(frames_.WriterFd(), out.data(), out.size()) < 0) return;
}

void TerminalScreen::Beep() {
  ++beepCount_;
  if (!started_ || suspended_) return;
  // Most terminals mute the bell: the visual bell as well, so that a refusal is seen.
  beep();
  flash();
}

void TerminalScreen::Suspend() {
  if (!started_ || suspended_) return;
  def_prog_mode();
  endwin();
  suspended_ = true;
}

void TerminalScreen::Resume() {
  if (!started_ || !suspended_) return;
  reset_prog_mode();
  suspended_ = false;
  int rows = 0, cols = 0;
  if (WindowSize(&rows, &cols) && (rows != LINES || cols != COLS)) resize_term(rows, cols);
  clearok(curscr, TRUE);
  repaint_ = true;
  cursorState_ = -1;
  Present();
}

void TerminalScreen::Resized() {
  if (!started_ || suspended_) return;
  clearok(curscr, TRUE);
  repaint_ = true;
  Present();
}

std::string TerminalScreen::DumpText() const { return platform::DumpText(*this); }

bool TerminalKeyboard::ReadUnit(int timeoutMs) {
  wtimeout(stdscr, timeoutMs);
  wint_t ch = 0;
  int rc = wget_wch(stdscr, &ch);
  if (rc == ERR) return false;
  if (rc == KEY_CODE_YES) {
    if (ch == KEY_RESIZE) {
      screen_.Resized();
      return true;
    }
    decoder_.FeedKeyCode(static_cast<int>(ch));
  } else {
    decoder_.FeedChar(static_cast<char32_t>(ch));
  }
  if (decoder_.TakeRefused() > 0) screen_.Beep();
  return true;
}

std::optional<Key> TerminalKeyboard::Take(int waitMs) {
  if (!screen_.Active()) Fatal("the keyboard was used without a terminal");
  using SteadyClock = std::chrono::steady_clock;
  const SteadyClock::time_point start = SteadyClock::now();
  bool readOnce = false;
  for (;;) {
    if (!ahead_.empty()) {
      Key key = ahead_.front();
      ahead_.pop_front();
      return key;
    }
    if (std::optional<Key> key = decoder_.Next()) {
      // While the screen cannot be shown the user cannot see what a key would do; Esc or Q
      // leave the program, as the message says.
      if (screen_.TooSmall()) {
        if (key->Is(KeyCode::kEsc) || key->IsChar('q') || key->IsChar('Q')) throw ProgramExit{0};
        screen_.Beep();
        continue;
      }
      return key;
    }
    if (decoder_.Incomplete()) {
      if (!ReadUnit(decoder_.AfterEsc() ? 0 : kSequenceGapMs)) decoder_.FeedTimeout();
      continue;
    }
    int timeout = -1;
    if (waitMs >= 0) {
      auto elapsed =
          std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start).count();
      timeout = static_cast<int>(std::max<int64_t>(0, waitMs - elapsed));
      if (timeout == 0 && readOnce) return std::nullopt;
    }
    // About to wait for the user: let them see the latest frame first. Keys already typed are
    // taken without a redraw in between.
    if (timeout != 0) screen_.Present();
    readOnce = true;
    const SteadyClock::time_point asked = SteadyClock::now();
    if (ReadUnit(timeout)) {
      errors_ = 0;
      continue;
    }
    // A wait that ends long before its time without a key is a failed read: the terminal was
    // hung up or closed (a wrapper that stays alive keeps the hang-up signal from us), and a
    // wait with a time limit (the menu's clock) would otherwise go round for ever at full speed.
    const bool failed = timeout < 0 || (timeout > 0 && (SteadyClock::now() - asked) * 2 <
                                                           std::chrono::milliseconds(timeout));
    if (!failed) {
      errors_ = 0;
    } else if (++errors_ > kMaxReadErrors) {
      Fatal("no more input from the terminal (it was closed)");
    }
  }
}

std::optional<Key> TerminalKeyboard::Poll() {
  // A pass that tests the keyboard between records or lines would spend its time asking the
  // terminal (and curses refreshes the screen at every ask): it is asked at most once every
  // few milliseconds, and a key typed meanwhile waits for the next ask.
  using SteadyClock = std::chrono::steady_clock;
  const SteadyClock::time_point now = SteadyClock::now();
  if (ahead_.empty() && !decoder_.Incomplete() && now - lastPoll_ < kPollInterval)
    return std::nullopt;
  lastPoll_ = now;
  return Take(0);
}

Key TerminalKeyboard::Read() { return *Take(-1); }

std::optional<Key> TerminalKeyboard::ReadFor(int milliseconds) {
  return Take(std::max(milliseconds, 0));
}

bool TerminalKeyboard::Pending() {
  if (!ahead_.empty()) return true;
  if (std::optional<Key> key = Take(0)) {
    ahead_.push_front(*key);
    return true;
  }
  return false;
}

void TerminalKeyboard::DiscardPending() {
  if (screen_.Active()) flushinp();
  decoder_.Reset();
  ahead_.clear();
}

}  // namespace kestrel::platform
