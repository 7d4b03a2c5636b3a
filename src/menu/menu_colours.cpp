#include "menu/menu_colours.h"

namespace kestrel::menu {

ui::ColourPair MainBoxColours(const data::Profile& profile, int box) {
  if (box == 7) return ui::ColourPair{7, 0};
  return ui::GroupColours(profile, box);
}

uint8_t HighlightAttribute(const data::Profile& profile, ui::ColourPair under) {
  if (profile[41] != "Y") return ui::kReverseVideo;
  // The background has only the eight dark colours.
  return ui::AttributeOf(ui::ColourPair{under.bg, under.fg & 7});
}

}  // namespace kestrel::menu
