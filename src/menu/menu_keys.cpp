/*
 * Works out highlight moves and typed choices without drawing anything. MoveHighlight hands the
 * arrow to one of four movers, which may name a line the target box does not have, and
 * SettleOnEntry then pulls it onto a real entry. TypedSelection gathers characters until they name
 * a group and perhaps an item; its result must still pass IsValidChoice.
 */
#include "menu/menu_keys.h"

namespace kestrel::menu {

using platform::KeyCode;

MenuPosition SettleOnEntry(MenuPosition p, MenuLimits limits) {
  int last = LastEntryLine(p.box);
  if (p.box == 4 && limits.inventoryControlOff && last > 3) last = 3;
  if (p.line > last) p.line = last;
  if (p.line < FirstEntryLine(p.box)) p.line = FirstEntryLine(p.box);
  return p;
}

namespace {

// Where each arrow leads from each box. The top row is boxes 1, 2, 3 from left to right; the
// bottom row is box 4, box 7 and the column of boxes 5 and 6.
MenuPosition MoveRight(MenuPosition p) {
  switch (p.box) {
    case 1:
    case 2:
      return {p.box + 1, p.line};
    case 4:
      return {7, p.line + 1};
    case 7:
      return {5, p.line};
    default:  // 3, 5, 6: the right edge
      return p;
  }
}

MenuPosition MoveLeft(MenuPosition p) {
  switch (p.box) {
    case 2:
    case 3:
      return {p.box - 1, p.line};
    case 5:
      return {7, p.line};
    case 6:
      return {7, 5};
    case 7:
      return p.line == 0 ? MenuPosition{1, 9} : MenuPosition{4, p.line - 1};
    default:  // 1, 4: the left edge
      return p;
  }
}

MenuPosition MoveUp(MenuPosition p) {
  if (p.line - 1 >= FirstEntryLine(p.box)) return {p.box, p.line - 1};
  switch (p.box) {
    case 4:
      return {1, LastEntryLine(1)};
    case 5:
      return {3, LastEntryLine(3)};
    case 6:
      return {5, LastEntryLine(5)};
    case 7:
      return {2, LastEntryLine(2)};
    default:  // the top row stays on its first entry
      return p;
  }
}

MenuPosition MoveDown(MenuPosition p, MenuLimits limits) {
  int last = SettleOnEntry({p.box, kBoxLines}, limits).line;
  if (p.line + 1 <= last) return {p.box, p.line + 1};
  switch (p.box) {
    case 1:
      return {4, FirstEntryLine(4)};
    case 2:
      return {7, 0};
    case 3:
      return {5, FirstEntryLine(5)};
    case 5:
      return {6, 1};
    default:  // 4, 6, 7: the bottom
      return p;
  }
}

}  // namespace

MenuPosition MoveHighlight(MenuPosition from, KeyCode arrow, MenuLimits limits) {
  MenuPosition to = from;
  switch (arrow) {
    case KeyCode::kRight:
      to = MoveRight(from);
      break;
    case KeyCode::kLeft:
      to = MoveLeft(from);
      break;
    case KeyCode::kUp:
      to = MoveUp(from);
      break;
    case KeyCode::kDown:
      to = MoveDown(from, limits);
      break;
    default:
      break;
  }
  return SettleOnEntry(to, limits);
}

bool IsValidChoice(const Choice& choice, MenuLimits limits) {
  if (choice.group.size() != 1) return false;
  char g = choice.group[0];
  switch (g) {
    case 'S':
    case 'P':
    case 'D':
    case 'Q':
    case '6':
    case '7':
    case '8':
    case '9':
      return true;
    default:
      break;
  }
  if (g < '1' || g > '5') return false;
  // FindEntry does not know the limits and would find these entries in the table, so they are
  // turned away first.
  if (g == '4' && limits.inventoryControlOff && choice.item >= "4" && choice.item <= "7")
    return false;
  return FindEntry(choice).has_value();
}

// "2" stays pending and "3" then completes 2.3; "1." also stays pending until "9" completes 1.9.
TypedSelection::Outcome TypedSelection::Add(char c) {
  buffer_ += c;
  if (buffer_.size() > 3) {
    buffer_.clear();
    return {};
  }
  Outcome out;
  // Tested first, because the next test would refuse S as a single character that is no digit.
  if (buffer_ == "7" || buffer_ == "8" || buffer_ == "9" || buffer_ == "S" || buffer_ == "s") {
    out = {Outcome::kChosen, {buffer_ == "s" ? "S" : buffer_, ""}};
  } else if (buffer_.size() == 1 && (c < '1' || c > '9')) {
    out.kind = Outcome::kRefused;
  } else if (buffer_.size() == 2 && buffer_.find('.') == std::string::npos) {
    out = {Outcome::kChosen, {buffer_.substr(0, 1), buffer_.substr(1, 1)}};
  } else if (buffer_.size() == 3 && buffer_[1] == '.') {
    out = {Outcome::kChosen, {buffer_.substr(0, 1), buffer_.substr(2, 1)}};
  } else {
    return out;  // still pending
  }
  buffer_.clear();
  return out;
}

TypedSelection::Outcome TypedSelection::Enter(MenuPosition highlight) {
  Outcome out;
  if (buffer_.size() == 1) {
    Choice highlighted = ChoiceAt(highlight);
    out.kind = Outcome::kChosen;
    // With "2" typed and 2.3 highlighted this gives 2.3. With the highlight in another box it
    // gives 2 without an item, which IsValidChoice refuses for groups 1 to 5.
    out.choice = highlighted.group == buffer_ ? highlighted : Choice{buffer_, ""};
  } else {
    out.kind = Outcome::kRefused;
  }
  buffer_.clear();
  return out;
}

}  // namespace kestrel::menu
