/*
 * Draws the clock box and keeps it running while the program waits for a key. DrawClockBox paints
 * the frame and words, and DrawClockValues writes the line below them. WaitForKeyWithClock writes
 * the values at once, then polls the keyboard in short waits and writes them again when the clock
 * reading has changed.
 */
#include "menu/menu_clock.h"

#include <cstdio>
#include <string>

#include "menu/menu_table.h"
#include "ui/colours.h"
#include "ui/screen_services.h"

namespace kestrel::menu {
namespace {

// Short enough that the seconds never visibly lag, long enough not to spin.
constexpr int kClockPollMilliseconds = 200;

// Folds any number into 00 to 99, negatives included, so the text keeps its width: 2025 gives "25"
// and -1 gives "99".
std::string TwoDigits(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", ((n % 100) + 100) % 100);
  return buf;
}

}  // namespace

void DrawClockBox(data::Session& s) {
  const MenuBox& box = Box(kClockBox);
  std::string top = "\xC9" + std::string(kEntryWidth, '\xCD') + "\xBB";
  std::string words(kEntryWidth, ' ');
  // These offsets go with DrawClockValues, whose text starts at inner offset 3: the date covers 3
  // to 10 around DATE at 5 to 8, and the time 15 to 22 around TIME at 17 to 20.
  words.replace(5, 4, "DATE");
  words.replace(17, 4, "TIME");
  ui::WriteAt(s, box.row, box.col, top, ui::kNormalVideo);
  ui::WriteAt(s, box.row + 1, box.col, "\xBA" + words + "\xBA", ui::kNormalVideo);
  ui::WriteAt(s, box.row + 2, box.col, "\xBA" + std::string(kEntryWidth, ' ') + "\xBA",
              ui::kNormalVideo);
}

void DrawClockValues(data::Session& s, const platform::DateTime& now) {
  const MenuBox& box = Box(kClockBox);
  std::string date = TwoDigits(now.month) + "-" + TwoDigits(now.day) + "-" + TwoDigits(now.year);
  std::string time =
      TwoDigits(now.hour) + ":" + TwoDigits(now.minute) + ":" + TwoDigits(now.second);
  // Centred under the words: the date under DATE, the time under TIME.
  s.platform.screen.Write(box.row + 2, box.col + 4, date + "    " + time, ui::kNormalVideo);
}

platform::Key WaitForKeyWithClock(data::Session& s) {
  platform::DateTime shown = s.platform.clock.Now();
  DrawClockValues(s, shown);
  for (;;) {
    // Presenting before each wait also brings up whatever the caller drew since the last key.
    s.platform.screen.Present();
    if (std::optional<platform::Key> key = s.platform.keyboard.ReadFor(kClockPollMilliseconds))
      return *key;
    platform::DateTime now = s.platform.clock.Now();
    if (!(now == shown)) {
      shown = now;
      DrawClockValues(s, shown);
    }
  }
}

}  // namespace kestrel::menu
