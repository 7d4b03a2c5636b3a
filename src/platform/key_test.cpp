/*
 * Draws a fixed frame once, then loops: present the screen, wait for a key, draw its name and push
 * it onto a short history. The history and the previous key are locals of that loop's function, so
 * nothing carries over from one run to the next. Rows and columns count from 1.
 */
#include "platform/key_test.h"

#include <deque>
#include <string>

namespace kestrel::platform {
namespace {

constexpr uint8_t kBody = 0x1F;    // bright white on blue
constexpr uint8_t kFrame = 0x1E;   // yellow on blue
constexpr uint8_t kLatest = 0x70;  // reverse video
constexpr int kTop = 1;
constexpr int kBottom = 24;
constexpr int kKeyRow = 8;
constexpr int kRecentFirst = 12;
constexpr int kRecentLast = 20;

// CP437 double-line box characters.
constexpr uint8_t kTopLeft = 0xC9, kTopRight = 0xBB, kBottomLeft = 0xC8, kBottomRight = 0xBC;
constexpr uint8_t kHorizontal = 0xCD, kVertical = 0xBA;

void DrawFrame(Screen& screen) {
  screen.Clear(kBody);
  for (int c = 2; c < Screen::kCols; ++c) {
    screen.Put(kTop, c, kHorizontal, kFrame);
    screen.Put(kBottom, c, kHorizontal, kFrame);
  }
  for (int r = kTop + 1; r < kBottom; ++r) {
    screen.Put(r, 1, kVertical, kFrame);
    screen.Put(r, Screen::kCols, kVertical, kFrame);
  }
  screen.Put(kTop, 1, kTopLeft, kFrame);
  screen.Put(kTop, Screen::kCols, kTopRight, kFrame);
  screen.Put(kBottom, 1, kBottomLeft, kFrame);
  screen.Put(kBottom, Screen::kCols, kBottomRight, kFrame);
  screen.Write(kTop, 29, " KESTREL LEDGER KEY TEST ", kFrame);

  screen.Write(3, 4, "Press any key to see its name.", kBody);
  screen.Write(4, 4, "Esc 1 ... Esc 9, Esc 0 (or Alt+1 ... Alt+0) stand for F1 ... F10.", kBody);
  screen.Write(5, 4, "Type Q twice, or press Esc twice, to end the test.", kBody);
  screen.Write(kRecentFirst - 1, 4, "Recent keys:", kBody);

  // The sixteen foreground colours and a blinking sample, to check the terminal's colours.
  screen.Write(22, 4, "Colours:", kBody);
  for (int fg = 0; fg < 16; ++fg) {
    // Black on black would not show, so colour 0 gets a light grey background: the attributes run
    // 0x70, 0x01, 0x02 ... 0x0F.
    uint8_t attr = static_cast<uint8_t>(fg + (fg == 0 ? 0x70 : 0x00));
    std::string sample = " " + std::string(1, "0123456789ABCDEF"[fg]) + " ";
    // Each sample is three cells wide; the last starts at 13 + 45 = 58 and ends at 60, short of
    // the text at 63.
    screen.Write(22, 13 + 3 * fg, sample, attr);
  }
  screen.Write(22, 63, "Blink", 0x8F);
  screen.Write(kKeyRow, 4, "Key: (none yet)", kBody);
  screen.ShowCursor(false);
}

void ShowKey(Screen& screen, const Key& key, std::deque<std::string>* recent) {
  std::string name = KeyName(key);
  // Blanking the row keeps a shorter name from leaving the tail of a longer one; the frame's two
  // sides are then put back.
  screen.ClearRows(kKeyRow, kKeyRow, kBody);
  screen.Put(kKeyRow, 1, kVertical, kFrame);
  screen.Put(kKeyRow, Screen::kCols, kVertical, kFrame);
  screen.Write(kKeyRow, 4, "Key: " + name, kBody);
  if (key.IsChar()) {
    // The character itself as the screen draws it, for codes such as 130 (e acute).
    screen.Write(kKeyRow, 40, "Character:", kBody);
    screen.Put(kKeyRow, 51, key.ch, kLatest);
  }
  // Newest first, one name per row: 20 - 12 + 1 = 9 fit, and a tenth pushes out the oldest.
  recent->push_front(name);
  while (static_cast<int>(recent->size()) > kRecentLast - kRecentFirst + 1) recent->pop_back();
  for (int r = kRecentFirst; r <= kRecentLast; ++r) {
    // Names move down a row with each key, so the old text is blanked first; the longest, such as
    // "Backspace", has nine letters.
    screen.Write(r, 4, std::string(20, ' '), kBody);
    size_t i = static_cast<size_t>(r - kRecentFirst);
    if (i < recent->size()) screen.Write(r, 4, (*recent)[i], kBody);
  }
}

}  // namespace

int RunKeyTest(Screen& screen, Keyboard& keyboard) {
  DrawFrame(screen);
  std::deque<std::string> recent;
  Key previous;
  for (;;) {
    screen.Present();
    Key key = keyboard.Read();
    ShowKey(screen, key, &recent);
    bool isQ = key.IsChar('q') || key.IsChar('Q');
    bool wasQ = previous.IsChar('q') || previous.IsChar('Q');
    // A default Key has code kNone, so the first key cannot end the test. Q and q may be mixed,
    // but another key in between breaks the pair.
    if ((isQ && wasQ) || (key.Is(KeyCode::kEsc) && previous.Is(KeyCode::kEsc))) break;
    previous = key;
  }
  screen.Clear(7);
  screen.ShowCursor(true);
  screen.Present();
  return 0;
}

}  // namespace kestrel::platform
