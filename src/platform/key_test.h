// The key test (kestrel --keytest): a screen in a double frame that names every key it receives,
// so a user can see what the terminal sends (F1-F10, Esc followed by a digit, the arrows ...)
// before working with the system. Q typed twice in a row, or Esc pressed twice in a row, ends
// it; a single Esc does not, since it may begin Esc-digit.
#pragma once

#include "platform/keyboard.h"
#include "platform/screen.h"

namespace kestrel::platform {

// Runs until the ending keys; returns the exit status (0).
int RunKeyTest(Screen& screen, Keyboard& keyboard);

}  // namespace kestrel::platform
