// Screen services shared by every dialogue: direct writes into the screen, the prompt line on
// row 25, saving and restoring rows under pop-up windows, and the key layout of the windows.
#pragma once

#include <cstdint>
#include <string>

#include "data/session.h"
#include "platform/keys.h"
#include "platform/screen.h"

namespace kestrel::ui {

// The row of questions and messages.
inline constexpr int kPromptRow = 25;

// Writes text at (row, col) with the attribute and moves the cursor to the start of the next
// row, as every menu and window drawing expects.
void WriteAt(data::Session& s, int row, int col, const std::string& text, uint8_t attr);
// Row 25 in reverse video, padded with blanks to column 80.
void ShowPromptLine(data::Session& s, const std::string& text);
// Row 25 blanked in the current screen colours.
void ClearPromptLine(data::Session& s);

// A double-line frame (code page 437) from (top, left) to (bottom, right), its inside blanked.
void DrawFrame(data::Session& s, int top, int left, int bottom, int right, uint8_t attr);

// The whole screen or rows first..last, for a window to put back when it closes.
platform::SavedRows SaveScreen(const data::Session& s, int first = 1,
                               int last = platform::Screen::kRows);
void RestoreScreen(data::Session& s, const platform::SavedRows& saved);

// With the function keys in a single row (profile element 62 "S") each window's three keys lie
// side by side: F2 acts as F3, F3 as F5, F4 as F2 and F5 as F4. Other keys and the double-row
// layout pass unchanged. Windows (list boxes, the manual viewer) read their keys through this.
platform::Key TranslateWindowKey(const data::Session& s, platform::Key key);

}  // namespace kestrel::ui
