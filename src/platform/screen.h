// Screen: the 80 x 25 text screen of code page 437 cells. The cell buffer lives here so that the
// terminal backend and the headless twin share one implementation of drawing, saving and
// restoring; a backend only decides how a finished frame reaches the user (Present) and how a
// beep sounds. Rows and columns are 1-based everywhere above this layer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel::platform {

// attribute = foreground (0-15) + 16 * background (0-7); bit 7 (+128) is blink.
struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 7;
  bool operator==(const Cell&) const = default;
};

// A copy of rows first..last (inclusive) for pop-up windows and the main menu.
struct SavedRows {
  int first = 1;
  int last = 0;
  std::vector<Cell> cells;
};

class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

  Screen();
  virtual ~Screen() = default;

  // Writes CP437 bytes from (row, col) rightwards; characters past column 80 are dropped.
  void Write(int row, int col, std::string_view cp437, uint8_t attr);
  void Put(int row, int col, uint8_t ch, uint8_t attr);
  Cell At(int row, int col) const;
  void Clear(uint8_t attr = 7);
  void ClearRows(int first, int last, uint8_t attr = 7);

  void SetCursor(int row, int col);
  int CursorRow() const { return cursorRow_; }
  int CursorCol() const { return cursorCol_; }
  void ShowCursor(bool visible) { cursorVisible_ = visible; }
  bool CursorVisible() const { return cursorVisible_; }

  SavedRows Save(int first = 1, int last = kRows) const;
  void Restore(const SavedRows& saved);

  // The text of one row as CP437 bytes (80 characters), and its attributes.
  std::string RowText(int row) const;
  std::vector<uint8_t> RowAttributes(int row) const;

  // Makes the buffer visible to the user (a no-op for the headless screen).
  virtual void Present() {}
  virtual void Beep() = 0;
  // Every beep since the screen was made (each implementation counts its own): the line editor
  // tells by it that the answer of a question was refused.
  uint64_t BeepCount() const { return beepCount_; }

 protected:
  uint64_t beepCount_ = 0;
  std::array<Cell, kRows * kCols> cells_;
  int cursorRow_ = 1;
  int cursorCol_ = 1;
  bool cursorVisible_ = true;
};

}  // namespace kestrel::platform
