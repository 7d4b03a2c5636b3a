// The few messages the data layer shows itself (the database-in-use wait, the upgrade notice,
// the hard-disk question, the new-company instructions) before the screen services above it
// exist in a run: row 25 in reverse video, written straight to the platform screen.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/platform.h"

namespace kestrel::data {

inline constexpr uint8_t kReverseVideo = 112;  // black on white

// Writes `text` at row 25, column 1 in reverse video, padded with blanks to 80 columns, and
// shows the screen.
void ShowBottomLine(platform::Screen& screen, std::string_view text);

// Waits for Enter; other keys are ignored.
void WaitForEnter(platform::Keyboard& keyboard);

}  // namespace kestrel::data
