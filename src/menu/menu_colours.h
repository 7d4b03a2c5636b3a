// The colours of the menus: boxes 1-6 in their groups' colours, box 7 white on black, the
// sub-menus in their group's colours, and the highlight in reverse video, or with a colour
// monitor in the inverse of the colours it stands on.
#pragma once

#include <cstdint>

#include "data/run_state.h"
#include "ui/colours.h"

namespace kestrel::menu {

// Main-menu box 1-7.
ui::ColourPair MainBoxColours(const data::Profile& profile, int box);
// The highlight over an entry drawn in `under`.
uint8_t HighlightAttribute(const data::Profile& profile, ui::ColourPair under);

}  // namespace kestrel::menu
