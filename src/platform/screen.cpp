/*
 * Keeps the 80 by 25 cells in one row-major array and turns 1-based positions into indexes. Single
 * cells go through Put and At, which check bounds, while Save and Restore copy whole rows
 * directly. Only the buffer and cursor fields change here; nothing is sent to a terminal.
 */
#include "platform/screen.h"

#include <algorithm>

namespace kestrel::platform {

Screen::Screen() { cells_.fill(Cell{}); }

void Screen::Put(int row, int col, uint8_t ch, uint8_t attr) {
  if (row < 1 || row > kRows || col < 1 || col > kCols) return;
  cells_[(row - 1) * kCols + (col - 1)] = Cell{ch, attr};
}

void Screen::Write(int row, int col, std::string_view cp437, uint8_t attr) {
  for (unsigned char c : cp437) {
    // col advances even when Put drops the cell, so text written at column -1 shows from its third
    // character.
    Put(row, col++, c, attr);
  }
}

Cell Screen::At(int row, int col) const {
  if (row < 1 || row > kRows || col < 1 || col > kCols) return Cell{};
  return cells_[(row - 1) * kCols + (col - 1)];
}

void Screen::Clear(uint8_t attr) { ClearRows(1, kRows, attr); }

void Screen::ClearRows(int first, int last, uint8_t attr) {
  first = std::max(first, 1);
  last = std::min(last, kRows);
  for (int r = first; r <= last; ++r)
    for (int c = 1; c <= kCols; ++c) Put(r, c, ' ', attr);
  cursorRow_ = first;
  cursorCol_ = 1;
}

void Screen::SetCursor(int row, int col) {
  cursorRow_ = std::clamp(row, 1, kRows);
  cursorCol_ = std::clamp(col, 1, kCols);
}

SavedRows Screen::Save(int first, int last) const {
  SavedRows saved;
  saved.first = std::max(first, 1);
  saved.last = std::min(last, kRows);
  // An empty range keeps no cells, and Restore then does nothing with it.
  if (saved.last < saved.first) return saved;
  // Rows 3 to 5 take indexes 160 to 399, which is 240 cells.
  saved.cells.assign(cells_.begin() + (saved.first - 1) * kCols,
                     cells_.begin() + saved.last * kCols);
  return saved;
}

void Screen::Restore(const SavedRows& saved) {
  if (saved.last < saved.first) return;
  if (saved.cells.size() != static_cast<size_t>((saved.last - saved.first + 1) * kCols)) return;
  std::copy(saved.cells.begin(), saved.cells.end(), cells_.begin() + (saved.first - 1) * kCols);
}

std::string Screen::RowText(int row) const {
  std::string text(kCols, ' ');
  for (int c = 1; c <= kCols; ++c) text[c - 1] = static_cast<char>(At(row, c).ch);
  return text;
}

std::vector<uint8_t> Screen::RowAttributes(int row) const {
  std::vector<uint8_t> attrs(kCols);
  for (int c = 1; c <= kCols; ++c) attrs[c - 1] = At(row, c).attr;
  return attrs;
}

}  // namespace kestrel::platform
