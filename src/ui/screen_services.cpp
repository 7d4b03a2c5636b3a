/*
 * Writes text, frames and the prompt line straight into the session's screen, keeps and puts back
 * rows for windows, and remaps the function keys that windows read.
 */
#include "ui/screen_services.h"

#include "ui/colours.h"

namespace kestrel::ui {

using platform::Key;
using platform::Screen;

void WriteAt(data::Session& s, int row, int col, const std::string& text, uint8_t attr) {
  Screen& screen = s.platform.screen;
  screen.Write(row, col, text, attr);
  // The last row has no row below it, so a write there leaves the cursor where Screen::Write left
  // it.
  if (row < Screen::kRows) screen.SetCursor(row + 1, 1);
}

void ShowPromptLine(data::Session& s, const std::string& text) {
  std::string line = text.substr(0, Screen::kCols);
  line.resize(Screen::kCols, ' ');
  s.platform.screen.Write(kPromptRow, 1, line, kReverseVideo);
}

void ClearPromptLine(data::Session& s) {
  // The whole row, column 80 included: nothing here scrolls the screen when the last cell is
  // written, so there is no reason to leave a reverse-video cell behind.
  s.platform.screen.Write(kPromptRow, 1, std::string(Screen::kCols, ' '), s.state.Attribute());
}

void DrawFrame(data::Session& s, int top, int left, int bottom, int right, uint8_t attr) {
  // right must be greater than left, as a negative width would wrap to a huge size_t; columns 10
  // to 20 give 9 inner cells.
  const size_t inner = static_cast<size_t>(right - left - 1);
  WriteAt(s, top, left, "\xC9" + std::string(inner, '\xCD') + "\xBB", attr);
  for (int row = top + 1; row < bottom; ++row)
    WriteAt(s, row, left, "\xBA" + std::string(inner, ' ') + "\xBA", attr);
  WriteAt(s, bottom, left, "\xC8" + std::string(inner, '\xCD') + "\xBC", attr);
}

platform::SavedRows SaveScreen(const data::Session& s, int first, int last) {
  return s.platform.screen.Save(first, last);
}

void RestoreScreen(data::Session& s, const platform::SavedRows& saved) {
  s.platform.screen.Restore(saved);
}

Key TranslateWindowKey(const data::Session& s, Key key) {
  if (s.state.profile[62] != "S") return key;
  // The four cases permute F2 to F5, so a key must pass through here once only: translated twice,
  // F2 would become F3 and then F5.
  switch (key.FunctionNumber()) {
    case 2:
      return Key::F(3);
    case 3:
      return Key::F(5);
    case 4:
      return Key::F(2);
    case 5:
      return Key::F(4);
    default:
      return key;
  }
}

}  // namespace kestrel::ui
