// The main menu as data: the eight boxes with their screen positions and their 24-character
// entry texts, and the few questions asked of it (which entries a box has, which entry names a
// choice). Drawing and key handling read this table and nothing else, so a text or a position
// is changed here only.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kestrel::menu {

inline constexpr int kMenuBoxes = 7;  // boxes 1-7 hold entries; box 8 is the clock
inline constexpr int kClockBox = 8;
inline constexpr int kBoxLines = 12;    // lines 0-11 of a box
inline constexpr int kEntryWidth = 24;  // every entry text, blank-padded
inline constexpr int kFrameWidth = kEntryWidth + 2;

struct MenuBox {
  int row = 1;  // the frame's top-left corner
  int col = 1;
  // Line 0 is the title of boxes 1-6; box 7 has no title and starts its entries at line 0.
  // An empty text ends the box.
  std::array<std::string_view, kBoxLines> lines{};
};

// Box 1-8.
const MenuBox& Box(int box);

// The first and last line of a box that name an entry (boxes 1-7).
int FirstEntryLine(int box);
int LastEntryLine(int box);
// The screen row of a box's line (the line below the top frame is line 0).
inline int LineRow(int box, int line) { return Box(box).row + 1 + line; }

// What an entry chooses: a group ("1"-"9", "S", "D", "P", "Q") and, in boxes 1-6, the item digit.
struct Choice {
  std::string group;
  std::string item;
  bool operator==(const Choice&) const = default;
  // "2.3", or the group alone when there is no item ("S", "7").
  std::string Key() const { return item.empty() ? group : group + "." + item; }
};

struct MenuPosition {
  int box = 1;
  int line = 1;
  bool operator==(const MenuPosition&) const = default;
};

// The choice named by an entry line.
Choice ChoiceAt(MenuPosition position);
// The entry that names a choice (for groups 1-6 the item must match an entry of the group's
// box; box 7 entries are found by their group letter or digit). Nothing when no entry does.
std::optional<MenuPosition> FindEntry(const Choice& choice);

}  // namespace kestrel::menu
