/*
 * Turns the profile's colour texts into a colour pair for a menu group and stores it in the
 * session; both setters go through GroupColours, so unusable text is replaced by a default first.
 */
#include "ui/colours.h"

#include <cctype>

namespace kestrel::ui {
namespace {

constexpr int kColourGroups = 6;

// A colour number as the set-up dialogue stores it: digits, perhaps with blanks around them.
// Returns -1 for anything else.
int ColourNumber(const std::string& text) {
  size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return -1;
  int value = 0;
  size_t digits = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i, ++digits) {
    value = value * 10 + (text[i] - '0');
    // Stopping above 99 keeps a long run of digits from overflowing the int; the caller checks the
    // real colour ranges.
    if (value > 99) return -1;
  }
  if (digits == 0) return -1;
  if (text.find_first_not_of(' ', i) != std::string::npos) return -1;
  return value;
}

}  // namespace

ColourPair GroupColours(const data::Profile& profile, int group) {
  if (profile[41] != "Y") return ColourPair{};
  if (group >= 7 && group <= 9) group -= 6;
  if (group < 1 || group > kColourGroups) return ColourPair{};

  ColourPair pair{8 + group, 0};  // the new-company defaults 9/0 ... 14/0
  // Group 2 reads elements 44 and 45; a -1 from either fails its range check below, so that half
  // alone keeps its default.
  int fg = ColourNumber(profile[40 + 2 * group]);
  int bg = ColourNumber(profile[41 + 2 * group]);
  if (fg >= 0 && fg <= 15) pair.fg = fg;
  if (bg >= 0 && bg <= 7) pair.bg = bg;
  return pair;
}

ColourPair GroupColours(const data::Profile& profile, const std::string& menuGroup) {
  // The length check matters because only the first character is converted: "12" would otherwise
  // count as group 1.
  if (menuGroup.size() != 1 || menuGroup[0] < '1' || menuGroup[0] > '9') return ColourPair{};
  return GroupColours(profile, menuGroup[0] - '0');
}

void SetGroupColours(data::Session& s, int group) {
  ColourPair c = GroupColours(s.state.profile, group);
  s.state.UserForeground = c.fg;
  s.state.UserBackground = c.bg;
}

void SetGroupColours(data::Session& s, const std::string& menuGroup) {
  ColourPair c = GroupColours(s.state.profile, menuGroup);
  s.state.UserForeground = c.fg;
  s.state.UserBackground = c.bg;
}

}  // namespace kestrel::ui
