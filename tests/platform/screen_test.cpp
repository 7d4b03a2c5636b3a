/*
 * Writes to an in-memory screen and reads it back to check saving and restoring rows, clipping at
 * the edges and the text dump. Rows and columns count from 1, while the strings from RowText count
 * from 0.
 */
#include "platform/screen.h"

#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/terminal.h"

namespace kestrel::platform {
namespace {

// A screen whose every row names itself ("row 1" ... "row 25") in attribute 7.
void FillRows(Screen& screen) {
  for (int r = 1; r <= Screen::kRows; ++r) screen.Write(r, 1, "row " + std::to_string(r), 7);
}

std::string Trimmed(const Screen& screen, int row) {
  std::string s = screen.RowText(row);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

TEST(PlatformScreen, RestoresOnlyTheSavedRows) {
  MemoryScreen screen;
  FillRows(screen);
  SavedRows saved = screen.Save(5, 9);
  // Clears all rows to another attribute, so that a row outside 5 to 9 brought back by mistake
  // would show its old text.
  screen.ClearRows(1, Screen::kRows, 0x1F);
  screen.Write(3, 1, "pop-up", 0x70);
  screen.Restore(saved);
  for (int r = 5; r <= 9; ++r) {
    EXPECT_EQ(Trimmed(screen, r), "row " + std::to_string(r));
    EXPECT_EQ(screen.At(r, 1).attr, 7);
  }
  EXPECT_EQ(Trimmed(screen, 4), "");
  EXPECT_EQ(screen.At(4, 1).attr, 0x1F);
  EXPECT_EQ(Trimmed(screen, 3), "pop-up");
  EXPECT_EQ(Trimmed(screen, 10), "");
}

TEST(PlatformScreen, SaveClampsAndIgnoresBadCopies) {
  MemoryScreen screen;
  FillRows(screen);
  // Rows out of range are pulled in to 1 and 25 instead of being refused.
  SavedRows all = screen.Save(0, 99);
  EXPECT_EQ(all.first, 1);
  EXPECT_EQ(all.last, Screen::kRows);
  EXPECT_EQ(all.cells.size(), size_t{Screen::kRows * Screen::kCols});

  SavedRows bad = screen.Save(2, 3);
  // Two rows of 80 need 160 cells and 159 are left, so Restore must leave the screen alone.
  bad.cells.pop_back();  // not the size its rows need
  screen.Clear();
  screen.Restore(bad);
  EXPECT_EQ(Trimmed(screen, 2), "");
  screen.Restore(all);
  EXPECT_EQ(Trimmed(screen, 25), "row 25");
}

TEST(PlatformScreen, WritesStopAtTheEdge) {
  MemoryScreen screen;
  screen.Write(1, 78, "abcdef", 7);
  // Column 78 is index 77; three characters fit before the edge at column 80.
  EXPECT_EQ(screen.RowText(1).substr(77), "abc");
  EXPECT_EQ(screen.RowText(2)[0], ' ');  // nothing wraps onto the next row
  screen.Put(26, 1, 'x', 7);
  screen.Put(1, 0, 'x', 7);
  // Reading off the screen gives a default cell.
  EXPECT_EQ(screen.At(26, 1), Cell{});
}

TEST(PlatformScreen, DumpTextKeepsVisibleRowsAsUtf8) {
  MemoryScreen screen;
  screen.Write(3, 1, "KESTREL LEDGER ENDED - CAUTION:  MAKE FREQUENT FILE BACKUPS!", 7);
  screen.Write(5, 2, "\xC9\xCD\xBB", 0x1E);
  screen.Write(7, 1, "secret", 0x00);  // black on black: nothing to see
  screen.Write(8, 1, "   ", 0x70);     // blanks in reverse video: still blank
  // Rows with nothing visible are left out, not kept as empty lines, but the leading blank of row
  // 5 stays.
  EXPECT_EQ(DumpText(screen),
            "KESTREL LEDGER ENDED - CAUTION:  MAKE FREQUENT FILE BACKUPS!\n"
            " \u2554\u2550\u2557\n");
  screen.Clear();
  EXPECT_EQ(DumpText(screen), "");
}

}  // namespace
}  // namespace kestrel::platform
