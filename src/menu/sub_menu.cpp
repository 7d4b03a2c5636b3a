/*
 * Draws a framed window for one of three fixed menus and runs its key loop until a choice is made.
 * The table kSubMenus drives everything: the first character of an entry is both what the user
 * types and what is returned, and the rest is its text. The highlight is moved by redrawing single
 * entries over the frame that Draw put up once, so DrawEntry and Draw must agree on rows and
 * columns.
 */
#include "menu/sub_menu.h"

#include <array>
#include <string_view>
#include <vector>

#include "data/text.h"
#include "menu/leave.h"
#include "menu/menu_clock.h"
#include "menu/menu_colours.h"
#include "ui/colours.h"
#include "ui/line_editor.h"
#include "ui/screen_services.h"

namespace kestrel::menu {

using platform::Key;
using platform::KeyCode;

namespace {

struct SubMenu {
  int group;
  std::string_view title;
  std::vector<std::string_view> entries;  // each begins with the character that chooses it
  std::string_view hiddenChoices;         // characters that choose a function not listed
};

const std::array<SubMenu, 3> kSubMenus = {{
    {7,
     "           TIME CLOCK FUNCTIONS         ",
     {"1 Post billed time entries              ", "2 Print time summary report by client   ",
      "3 Print time summary report by employee ", "4 Print time detail report by client    ",
      "5 Print time detail report by employee  ", "6 Print time detail report of all time  ",
      "9 Return to main menu  (also Esc)       "},
     ""},
    {8,
     "      DISK FILE SPACE REORGANIZATION    ",
     {"1 Reorganize name file                  ", "2 Delete account detail entries         ",
      "3 Delete general ledger detail entries  ", "9 Return to main menu  (also Esc)       "},
     // The file maintenance functions are chosen by these keys only.
     "&$%!"},
    {9,
     "      TAX REPORTS, JOURNALS, & LISTS    ",
     {"1 Journals/Cash flow/Employee productivity", "2 Expense/Deposit summary report        ",
      "3 Item description code list            ", "4 Chart of income & expense accounts    ",
      "5 Income from sales & Sales tax report  ", "6 Client/Customer list/labels/envelope  ",
      "7 Vendor/Receivable list/labels/envelope", "8 Balance sheet                         ",
      "9 Return to main menu  (also Esc)       "},
     ""},
}};

// The pointer leads into the constant table, so it stays valid for the whole run; nullptr means
// the group has no sub-menu.
const SubMenu* SubMenuOf(int group) {
  for (const SubMenu& menu : kSubMenus)
    if (menu.group == group) return &menu;
  return nullptr;
}

constexpr int kTopRow = 5;
constexpr int kLeftCol = 19;
constexpr int kInnerWidth = 42;
constexpr char kReturnItem = '9';

// Texts sit one blank in from the frame; the one text that is wider fills the window.
std::string InnerText(std::string_view text) {
  // Up to 40 characters get the leading blank and are padded to 42. "1 Journals/Cash flow/Employee
  // productivity" has exactly 42, so it starts right at the frame.
  std::string inner = text.size() <= kInnerWidth - 2 ? " " + std::string(text) : std::string(text);
  inner.resize(kInnerWidth, ' ');
  return inner;
}

// Rewrites only the inside of the line, leaving the frame alone. The first entry (index 0) is on
// row 7 from column 20, below the top rule on row 5 and the title on row 6.
void DrawEntry(data::Session& s, const SubMenu& menu, int index, uint8_t attr) {
  s.platform.screen.Write(kTopRow + 2 + index, kLeftCol + 1, InnerText(menu.entries[index]), attr);
}

// The frame is 44 columns wide, 42 inside and one on each side. Its height follows from the number
// of entries, because the bottom rule goes on the row after the last one.
void Draw(data::Session& s, const SubMenu& menu) {
  uint8_t attr = ui::AttributeOf(ui::GroupColours(s.state.profile, menu.group));
  std::string rule(kInnerWidth, '\xCD');
  ui::WriteAt(s, kTopRow, kLeftCol, "\xC9" + rule + "\xBB", attr);
  ui::WriteAt(s, kTopRow + 1, kLeftCol, "\xBA" + InnerText(menu.title) + "\xBA", attr);
  int row = kTopRow + 2;
  for (std::string_view entry : menu.entries)
    ui::WriteAt(s, row++, kLeftCol, "\xBA" + InnerText(entry) + "\xBA", attr);
  ui::WriteAt(s, row, kLeftCol, "\xC8" + rule + "\xBC", attr);
}

}  // namespace

std::string ShowSubMenu(data::Session& s, int group) {
  const SubMenu* found = nullptr;
  for (const SubMenu& m : kSubMenus)
    if (m.group == group) found = &m;
  // An unknown group gives the same empty text as a return to the main menu.
  if (!found) return "";
  const SubMenu& menu = *found;
  const int count = static_cast<int>(menu.entries.size());
  uint8_t normal = ui::AttributeOf(ui::GroupColours(s.state.profile, group));
  uint8_t highlight = HighlightAttribute(s.state.profile, ui::GroupColours(s.state.profile, group));

  Draw(s, menu);
  int current = 0;
  DrawEntry(s, menu, current, highlight);

  // Typing 9 and pressing Enter on the return line both come through here, so both give the empty
  // text.
  auto choose = [&](char c) -> std::string {
    if (c == kReturnItem) return "";
    return std::string(1, c);
  };

  for (;;) {
    Key key = WaitForKeyWithClock(s);
    if (key.Is(KeyCode::kUp) || key.Is(KeyCode::kDown)) {
      DrawEntry(s, menu, current, normal);
      // Adding count - 1 is a step back that never goes negative. With the 4 entries of group 8,
      // Up from 0 gives 3 and Down from 3 gives 0.
      current = (current + (key.Is(KeyCode::kUp) ? count - 1 : 1)) % count;
      DrawEntry(s, menu, current, highlight);
    } else if (key.Is(KeyCode::kEnter)) {
      return choose(menu.entries[current][0]);
    } else if (key.Is(KeyCode::kEsc)) {
      return "";
    } else if (key.IsChar('Q') || key.IsChar('q')) {
      EndRun(s);
    } else if (key.FunctionNumber() != 0) {
      if (ui::Hooks().help) {
        // The hook is passed no choice, so the highlighted entry is noted in the run state before
        // the call. These values stay there after the help returns.
        s.state.MenuGroup = std::to_string(group);
        s.state.MenuItem = std::string(1, menu.entries[current][0]);
        ui::Hooks().help(s, "");
      } else {
        s.platform.screen.Beep();
      }
    } else if (key.IsChar() && key.ch >= '0' && key.ch <= '9') {
      bool listed = false;
      // Digits are compared with the entries because the numbering has gaps: in group 8 a 5 only
      // beeps, while 9 is listed.
      for (std::string_view entry : menu.entries) listed = listed || entry[0] == key.ch;
      if (listed) return choose(static_cast<char>(key.ch));
      s.platform.screen.Beep();
    } else if (key.IsChar() &&
               menu.hiddenChoices.find(static_cast<char>(key.ch)) != std::string_view::npos) {
      // These characters are returned without a line to highlight. Other keys that fit no branch
      // are ignored without a beep.
      return std::string(1, static_cast<char>(key.ch));
    }
  }
}

// Hidden choices have no line in the window, so they give the empty text too, as does an item that
// is not exactly one character long.
std::string SubMenuEntryText(int group, const std::string& item) {
  const SubMenu* menu = SubMenuOf(group);
  if (!menu || item.size() != 1) return "";
  for (std::string_view entry : menu->entries)
    if (!entry.empty() && entry[0] == item[0]) return data::Trim(entry.substr(1));
  return "";
}

}  // namespace kestrel::menu
