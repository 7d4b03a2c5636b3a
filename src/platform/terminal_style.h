// How a screen attribute (foreground 0-15 + 16 * background 0-7, +128 blink) is drawn on a
// terminal: which colour pair, bold, blink or reverse. Kept apart from the curses calls so the
// choices for 16-colour, 8-colour and monochrome terminals can be tested without a terminal.
//
// Colours are numbered the PC way (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown,
// 7 light grey; 8-15 their bright forms); curses numbers them differently (1 red, 4 blue ...).
// Pair 0 is light grey on black, the screen's normal colours, which the terminal is told to use
// as its defaults; the pair slot that black on black would take is given to it instead.
#pragma once

#include <cstdint>
#include <vector>

namespace kestrel::platform {

struct TerminalAbilities {
  bool colour = true;    // false: monochrome (no colours, or NO_COLOR set)
  int colours = 8;       // COLORS
  int colourPairs = 64;  // COLOR_PAIRS
  bool blink = true;     // the terminal shows blinking text
};

enum class ColourMode { kMonochrome, kEightColours, kSixteenColours };
ColourMode ModeOf(const TerminalAbilities& abilities);

struct CellLook {
  int pair = 0;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool hidden = false;  // foreground equals background: draw a blank (monochrome)
  bool operator==(const CellLook&) const = default;
};

CellLook LookOf(uint8_t attribute, const TerminalAbilities& abilities);

// The curses colour number of a PC colour (0-15; 8-15 only in 16-colour mode).
int CursesColour(int pcColour);

struct PairColours {
  int pair;
  int foreground;  // curses colour numbers
  int background;
};
// Every pair to set up (pair 0 excluded) for the mode.
std::vector<PairColours> ColourPairs(ColourMode mode);

}  // namespace kestrel::platform
