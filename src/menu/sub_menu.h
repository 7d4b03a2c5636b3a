// The sub-menus of groups 7 (time clock), 8 (disk file space reorganization) and 9 (tax
// reports, journals and lists): a window over the main menu with one line per function.
#pragma once

#include <string>

#include "data/session.h"

namespace kestrel::menu {

// Shows the sub-menu of group 7, 8 or 9 and waits for a choice. Returns the chosen item ("1"
// ..., or in group 8 one of the file maintenance characters "&", "$", "%", "!"), or an empty
// text for a return to the main menu (9 or Esc). Q leaves the system.
std::string ShowSubMenu(data::Session& s, int group);

// The text of a sub-menu entry without its choosing character ("Balance sheet" for 9 and "8"),
// or "" when the group has no such entry.
std::string SubMenuEntryText(int group, const std::string& item);

}  // namespace kestrel::menu
