/*
 * Turns a PC screen attribute into a colour pair number and text effects, without calling curses.
 * ModeOf reduces the terminal's abilities to one of three modes, and LookOf and ColourPairs both
 * number pairs through PairIndex, so pairs set up for one mode fit only looks worked out in that
 * same mode.
 */
#include "platform/terminal_style.h"

namespace kestrel::platform {
namespace {

// PC colour order to curses colour order (black red green yellow blue magenta cyan white).
constexpr int kCursesOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};
// How light each PC colour looks, for the monochrome choice of reverse video.
constexpr int kLightness[8] = {0, 1, 4, 5, 2, 3, 6, 7};

constexpr int kNormal = 7;  // light grey on black, pair 0

// Slots 0 and 7 change places, so light grey on black gets pair 0 and black on black pair 7.
// Yellow (14) on blue (1) is 14 + 16 = 30 with sixteen colours and 6 + 8 = 14 with eight. The
// highest results, 127 and 63, fit the 128 and 64 pairs ModeOf asks for.
int PairIndex(int fg, int bg, ColourMode mode) {
  int index = mode == ColourMode::kSixteenColours ? fg + 16 * bg : (fg & 7) + 8 * bg;
  int normal = kNormal;
  if (index == normal) return 0;
  if (index == 0) return normal;
  return index;
}

int Lightness(int pcColour) { return kLightness[pcColour & 7] + (pcColour >= 8 ? 8 : 0); }

}  // namespace

ColourMode ModeOf(const TerminalAbilities& a) {
  if (!a.colour) return ColourMode::kMonochrome;
  if (a.colours >= 16 && a.colourPairs >= 128) return ColourMode::kSixteenColours;
  if (a.colours >= 8 && a.colourPairs >= 64) return ColourMode::kEightColours;
  return ColourMode::kMonochrome;
}

int CursesColour(int pcColour) { return kCursesOf[pcColour & 7] + (pcColour >= 8 ? 8 : 0); }

CellLook LookOf(uint8_t attribute, const TerminalAbilities& abilities) {
  int fg = attribute & 0x0F;
  int bg = (attribute >> 4) & 0x07;
  bool blink = (attribute & 0x80) != 0;
  ColourMode mode = ModeOf(abilities);
  CellLook look;
  switch (mode) {
    case ColourMode::kSixteenColours:
      look.pair = PairIndex(fg, bg, mode);
      break;
    case ColourMode::kEightColours:
      look.pair = PairIndex(fg, bg, mode);
      look.bold = fg >= 8;
      break;
    case ColourMode::kMonochrome:
      look.bold = fg >= 8;
      // Black on light grey (0x70) compares 7 with 0 and is reversed; 0x07 is not.
      look.reverse = Lightness(bg) > Lightness(fg);
      look.hidden = fg == bg;
      break;
  }
  if (blink) {
    if (abilities.blink) {
      look.blink = true;
    } else if (fg < 8 && mode == ColourMode::kSixteenColours) {
      look.pair = PairIndex(fg + 8, bg, mode);  // shown bright instead
    } else if (fg < 8 && !look.bold) {
      look.bold = true;
    } else {
      look.reverse = !look.reverse;  // already bright: stand out the other way
    }
  }
  return look;
}

std::vector<PairColours> ColourPairs(ColourMode mode) {
  std::vector<PairColours> pairs;
  if (mode == ColourMode::kMonochrome) return pairs;
  int fgCount = mode == ColourMode::kSixteenColours ? 16 : 8;
  for (int bg = 0; bg < 8; ++bg)
    for (int fg = 0; fg < fgCount; ++fg) {
      int pair = PairIndex(fg, bg, mode);
      if (pair != 0) pairs.push_back({pair, CursesColour(fg), CursesColour(bg)});
    }
  return pairs;
}

}  // namespace kestrel::platform
