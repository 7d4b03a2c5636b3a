// Screen colours: the fixed attributes of the prompt line and highlights, and the colours of
// each function group taken from the company profile.
#pragma once

#include <cstdint>
#include <string>

#include "data/run_state.h"
#include "data/session.h"

namespace kestrel::ui {

inline constexpr uint8_t kNormalVideo = 7;     // white on black
inline constexpr uint8_t kBrightWhite = 15;    // bright white on black
inline constexpr uint8_t kReverseVideo = 112;  // black on white

struct ColourPair {
  int fg = 7;  // 0-15
  int bg = 0;  // 0-7
  bool operator==(const ColourPair&) const = default;
};

// attribute = foreground + 16 x background.
inline uint8_t AttributeOf(ColourPair c) { return static_cast<uint8_t>(c.fg + 16 * c.bg); }

// The colours of menu group 1-9. Without a colour monitor (element 41 not "Y") every group is
// 7 on 0. With one, group g of 1-6 takes elements 40 + 2g / 41 + 2g (42/43 General Ledger ...
// 52/53 Employees), groups 7, 8 and 9 borrow the pairs of groups 1, 2 and 3; any other group
// (set-up, print, D) is 7 on 0. An element that is empty or not a colour (foreground 0-15,
// background 0-7) falls back to the new-company default of its group (9/0 ... 14/0), so a
// half-finished set-up never gives black on black.
ColourPair GroupColours(const data::Profile& profile, int group);
// The same for a MenuGroup text ("1"-"9"; other groups are 7 on 0).
ColourPair GroupColours(const data::Profile& profile, const std::string& menuGroup);

// Makes the group's colours the session's screen colours (UserForeground / UserBackground).
void SetGroupColours(data::Session& s, int group);
void SetGroupColours(data::Session& s, const std::string& menuGroup);

}  // namespace kestrel::ui
