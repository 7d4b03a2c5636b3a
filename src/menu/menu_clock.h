// The date-and-time box of the main menu (box 8) and the key wait that keeps it running: while
// the main menu or a sub-menu waits for a key, the box shows the system date and the time of day
// and is redrawn whenever the clock's second changes.
#pragma once

#include "data/session.h"
#include "platform/clock.h"
#include "platform/keys.h"

namespace kestrel::menu {

// The frame and the words "DATE" and "TIME" of box 8.
void DrawClockBox(data::Session& s);
// The values below the words: the date as MM-DD-YY, four blanks, the time as HH:MM:SS.
void DrawClockValues(data::Session& s, const platform::DateTime& now);
// Waits for the next key with the clock box running.
platform::Key WaitForKeyWithClock(data::Session& s);

}  // namespace kestrel::menu
