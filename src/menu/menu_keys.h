// How the main menu reads the operator: the highlight's moves between and within the boxes, the
// typed-selection buffer ("2" "3", "1.9", "S"), and the check that a choice names a function the
// company may use. Pure rules over the menu table, so each can be tested without a screen.
#pragma once

#include <optional>
#include <string>

#include "menu/menu_table.h"
#include "platform/keys.h"

namespace kestrel::menu {

// What limits the highlight and the choices: with inventory control off (profile element 17
// "N") entries 4.4-4.7 cannot be reached.
struct MenuLimits {
  bool inventoryControlOff = false;
};

// The highlight after an arrow key (Up, Down, Left, Right); other keys leave it where it is.
MenuPosition MoveHighlight(MenuPosition from, platform::KeyCode arrow, MenuLimits limits);

// Puts a line back on an existing entry: lowered to the box's last entry (4.3 with inventory
// control off), and at least the first entry.
MenuPosition SettleOnEntry(MenuPosition position, MenuLimits limits);

// Groups S, P, D, Q and 6-9 are taken as they are; for groups 1-5 the item must be an entry of
// the group's box, and 4.4-4.7 are refused with inventory control off.
bool IsValidChoice(const Choice& choice, MenuLimits limits);

// The characters typed at the main menu, up to three.
class TypedSelection {
 public:
  struct Outcome {
    enum Kind { kPending, kRefused, kChosen } kind = kPending;
    Choice choice;  // kChosen: not yet validated
  };

  // Adds one printable character: "7", "8", "9", "S" or "s" choose the group at once; two
  // characters without a point choose group and item; three with a point in the middle
  // likewise; a single character that is not a digit 1-9 is refused. A buffer longer than
  // three characters is emptied. The buffer is emptied whenever something was chosen or refused.
  Outcome Add(char c);
  // Enter with a pending selection: one character chooses that group (the highlighted entry
  // when it belongs to the group); anything else pending is refused. Empties the buffer.
  Outcome Enter(MenuPosition highlight);

  bool Pending() const { return !buffer_.empty(); }
  void Clear() { buffer_.clear(); }
  const std::string& Text() const { return buffer_; }

 private:
  std::string buffer_;
};

}  // namespace kestrel::menu
