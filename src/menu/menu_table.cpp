/*
 * Keeps the menu's texts and positions and translates between entries and choices by reading the
 * texts themselves. ChoiceAt takes group and item from fixed character places in a line, and
 * FindEntry searches for the line that matches. The leading characters of an entry are therefore
 * data as well as display: changing them changes what the entry chooses.
 */
#include "menu/menu_table.h"

namespace kestrel::menu {
namespace {

// The order is the box number, and for boxes 1 to 6 it must equal the group digit in the texts,
// because FindEntry uses that digit as the box number. Lines not given stay empty and so end the
// box.
const std::array<MenuBox, 8> kBoxes = {{
    {3,
     1,
     {"CHECKBOOK/GENERAL LEDGER", "1.1 Post checks         ", "1.2 Post deposits       ",
      "1.3 Post charges/drafts ", "1.4 Post credits        ", "1.5 List transactions   ",
      "1.6 Edit prior transactn", "1.7 Disply/edit acct bal", "1.8 Edit exp acct/budget",
      "1.9 Print/format checks "}},
    {3,
     28,
     {"BILLING/ACCTS RECEIVABLE", "2.1 Post receivble entry", "2.2 Post cash recd entry",
      "2.3 Add/update name, etc", "2.4 Display an account  ", "2.5 Print account bill  ",
      "2.6 Prnt acct aging rept", "2.7 Undo last transactn ", "2.8 Automatic bill print"}},
    {3,
     55,
     {"DISB'MENTS/ACCTS PAYABLE", "3.1 Post a payable entry", "3.2 Post cash paid entry",
      "3.3 Add/update name, etc", "3.4 Display an account  ", "3.5 Print acct statement",
      "3.6 Prnt acct aging rept", "3.7 Undo last transactn ", "3.8 Automatic pymnt post"}},
    {15,
     1,
     {" PRICELIST & INVENTORY  ", "4.1 Update pricelist    ", "4.2 Dsply/Print pricelst",
      "4.3 File search for item", "4.4 Update inventory    ", "4.5 Print inventory list",
      "4.6 Enter items ordered ", "4.7 Print reorder list  "}},
    {14,
     55,
     {"   CUSTOMER INVOICING   ", "5.1 Prepare/prnt invoice", "5.2 Customer invoic rept",
      "5.3 Print pick sheets   "}},
    {20, 55, {"       EMPLOYEES        ", "6.3 Add/update name, etc", "6.4 Display an account  "}},
    {14,
     28,
     {"7 TIME CLOCK FUNCTIONS  ", "8 DISK FILE SPACE REORG ", "9 TAX REPT/JOURNLS/LISTS",
      "S SYSTEM SET UP STEPS   ", "D DOS SHELL             ", "P PRINT USER MANUAL     ",
      "Q QUIT SYSTEM (also Esc)"}},
    // The clock box: its texts are drawn by the clock, not taken from here.
    {22, 28, {}},
}};

}  // namespace

// Boxes count from 1 and the array from 0; at() throws std::out_of_range for a number outside 1 to
// 8.
const MenuBox& Box(int box) { return kBoxes.at(box - 1); }

int FirstEntryLine(int box) { return box == 7 ? 0 : 1; }

int LastEntryLine(int box) {
  const MenuBox& b = Box(box);
  // Starting one below the first entry lets a box without entries give a last line below its
  // first, so a loop over its entries does not run.
  int last = FirstEntryLine(box) - 1;
  for (int line = FirstEntryLine(box); line < kBoxLines && !b.lines[line].empty(); ++line)
    last = line;
  return last;
}

// In boxes 1 to 6 character 0 is the group and character 2 the item, so "2.3 Add/update" gives 2
// and 3. A title line would be read the same way, so pass entry lines only.
Choice ChoiceAt(MenuPosition position) {
  std::string_view text = Box(position.box).lines.at(position.line);
  if (text.empty()) return {};
  if (position.box == 7) return {std::string(1, text[0]), ""};
  return {std::string(1, text[0]), std::string(1, text[2])};
}

std::optional<MenuPosition> FindEntry(const Choice& choice) {
  if (choice.group.size() != 1) return std::nullopt;
  char g = choice.group[0];
  if (g >= '1' && g <= '6') {
    int box = g - '0';
    for (int line = FirstEntryLine(box); line <= LastEntryLine(box); ++line)
      if (ChoiceAt({box, line}).item == choice.item) return MenuPosition{box, line};
    return std::nullopt;
  }
  char upper = (g >= 'a' && g <= 'z') ? static_cast<char>(g - 'a' + 'A') : g;
  // The item plays no part here: 7.2 finds the entry of group 7.
  for (int line = FirstEntryLine(7); line <= LastEntryLine(7); ++line)
    if (Box(7).lines[line][0] == upper) return MenuPosition{7, line};
  return std::nullopt;
}

}  // namespace kestrel::menu
