// The main menu: the company line, the key legend, the seven boxes of functions, the clock box
// and the help line, and the key loop that turns arrows, typed numbers and letters into a choice.
//
// The menu is drawn once and kept as a copy of the whole screen; every later return restores
// that copy at once and only the highlight is drawn again. The copy is drawn afresh when what it
// shows has changed (another company, a new business name, other colours).
#pragma once

#include <optional>
#include <string>

#include "data/session.h"
#include "menu/menu_keys.h"
#include "menu/menu_table.h"
#include "platform/screen.h"

namespace kestrel::menu {

// The MenuGroup of the change of company or division (F7).
inline constexpr std::string_view kChangeCompanyGroup = "F";

// What the menu remembers for the whole run.
struct MenuMemory {
  MenuPosition highlight{1, 1};
  std::optional<platform::SavedRows> screen;  // the drawn menu without its highlight
  std::string drawnFor;                       // what that copy shows
};

MenuLimits LimitsOf(const data::Profile& profile);

// Row 1 of the main menu: "Co/div " + the last three characters of the company suffix + "-" +
// the business name, centred and padded to 80 columns.
std::string CompanyLine(const data::RunState& state);

// Draws the menu (or restores its copy) and draws the highlight.
void DrawMainMenu(data::Session& s, MenuMemory& memory);

// Draws or restores the menu and runs the key loop until a valid choice is made. Returns the
// choice: a group 1-9, S, D, P or Q with its item (empty for groups 7-9 and the letters), or
// kChangeCompanyGroup for F7. The highlight is left on the chosen entry.
Choice ShowMainMenu(data::Session& s, MenuMemory& memory);

}  // namespace kestrel::menu
