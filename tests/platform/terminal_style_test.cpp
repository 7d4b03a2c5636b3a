#include "platform/terminal_style.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace kestrel::platform {
namespace {

constexpr TerminalAbilities kSixteen{true, 256, 65536, true};
constexpr TerminalAbilities kEight{true, 8, 64, true};
constexpr TerminalAbilities kMono{false, 0, 0, true};

TEST(PlatformTerminalStyle, ChoosesTheColourMode) {
  EXPECT_EQ(ModeOf(kSixteen), ColourMode::kSixteenColours);
  EXPECT_EQ(ModeOf(kEight), ColourMode::kEightColours);
  EXPECT_EQ(ModeOf(TerminalAbilities{true, 16, 64, true}), ColourMode::kEightColours);
  EXPECT_EQ(ModeOf(TerminalAbilities{true, 8, 32, true}), ColourMode::kMonochrome);
  EXPECT_EQ(ModeOf(kMono), ColourMode::kMonochrome);
}

// Every attribute a screen can hold gets a pair that the set-up defines with the right colours.
TEST(PlatformTerminalStyle, PairsMatchTheirColours) {
  for (ColourMode mode : {ColourMode::kSixteenColours, ColourMode::kEightColours}) {
    TerminalAbilities a = mode == ColourMode::kSixteenColours ? kSixteen : kEight;
    std::map<int, std::pair<int, int>> defined;
    for (const PairColours& p : ColourPairs(mode)) {
      EXPECT_TRUE(defined.emplace(p.pair, std::make_pair(p.foreground, p.background)).second);
      EXPECT_GT(p.pair, 0);
      EXPECT_LT(p.pair, a.colourPairs);
    }
    defined[0] = {CursesColour(7), CursesColour(0)};  // the terminal's default pair
    for (int attr = 0; attr < 128; ++attr) {
      int fg = attr & 15, bg = attr >> 4;
      CellLook look = LookOf(static_cast<uint8_t>(attr), a);
      ASSERT_TRUE(defined.count(look.pair)) << attr;
      int wantFg = mode == ColourMode::kSixteenColours ? CursesColour(fg) : CursesColour(fg & 7);
      EXPECT_EQ(defined[look.pair], std::make_pair(wantFg, CursesColour(bg))) << attr;
      EXPECT_EQ(look.bold, mode == ColourMode::kEightColours && fg >= 8) << attr;
    }
  }
}

TEST(PlatformTerminalStyle, PcColoursInCursesOrder) {
  EXPECT_EQ(CursesColour(1), 4);    // blue
  EXPECT_EQ(CursesColour(4), 1);    // red
  EXPECT_EQ(CursesColour(6), 3);    // brown is curses yellow
  EXPECT_EQ(CursesColour(14), 11);  // yellow is bright curses yellow
}

TEST(PlatformTerminalStyle, Monochrome) {
  struct Case {
    uint8_t attr;
    CellLook look;
  };
  const Case cases[] = {
      {0x07, {0, false, false, false, false}},  // normal
      {0x70, {0, false, false, true, false}},   // reverse video prompt line
      {0x0F, {0, true, false, false, false}},   // bright white
      {0x1E, {0, true, false, false, false}},   // yellow on blue: bright, not reversed
      {0x30, {0, false, false, true, false}},   // black on cyan: a highlight bar
      {0x00, {0, false, false, false, true}},   // black on black stays unseen
      {0x87, {0, false, true, false, false}},   // blink
  };
  for (const Case& c : cases) EXPECT_EQ(LookOf(c.attr, kMono), c.look) << int(c.attr);
}

TEST(PlatformTerminalStyle, BlinkStandsOutWhereItCannotBlink) {
  TerminalAbilities noBlink16 = kSixteen, noBlink8 = kEight, noBlinkMono = kMono;
  noBlink16.blink = noBlink8.blink = noBlinkMono.blink = false;
  EXPECT_EQ(LookOf(0x87, noBlink16).pair, LookOf(0x0F, noBlink16).pair);  // bright instead
  EXPECT_FALSE(LookOf(0x87, noBlink16).blink);
  EXPECT_TRUE(LookOf(0x87, noBlink8).bold);
  EXPECT_TRUE(LookOf(0x87, noBlinkMono).bold);
  CellLook bright = LookOf(0x8F, noBlink8);  // already bright: reversed
  EXPECT_TRUE(bright.reverse);
  EXPECT_TRUE(LookOf(0x8F, noBlink16).reverse);
  EXPECT_TRUE(LookOf(0x87, kEight).blink);
}

}  // namespace
}  // namespace kestrel::platform
