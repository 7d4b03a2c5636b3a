/*
 * Paints a one-line message over the whole bottom row, cutting or padding it to the width so older
 * text vanishes, and waits for Enter.
 */
#include "data/bottom_line.h"

#include <string>

namespace kestrel::data {

void ShowBottomLine(platform::Screen& screen, std::string_view text) {
  std::string line(text.substr(0, platform::Screen::kCols));
  line.resize(platform::Screen::kCols, ' ');
  screen.Write(platform::Screen::kRows, 1, line, kReverseVideo);
  screen.Present();
}

void WaitForEnter(platform::Keyboard& keyboard) {
  while (!keyboard.Read().Is(platform::KeyCode::kEnter)) {
  }
}

}  // namespace kestrel::data
