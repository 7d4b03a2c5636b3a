/*
 * Checks the screen services against an in-memory session: how profile elements become colour
 * pairs, how function keys are remapped for a window layout, and how text, the prompt line and
 * saved rows reach the screen. The colour tests share one sample profile, which each test copies
 * and then alters. The other tests drive a fresh TestSession and read back its state or its screen
 * rows and attributes, with rows and columns counted from 1.
 */
#include "ui/screen_services.h"

#include <gtest/gtest.h>

#include "support/harness.h"
#include "ui/colours.h"

namespace kestrel::ui {
namespace {

using platform::Key;
using platform::KeyCode;
using testing::TestSession;

// Element 41 switches colour on; elements 42 to 53 hold foreground and background in turn for
// groups 1 to 6. Group g starts at 42 + 2 * (g - 1), so group 4 reads 48 and 49, giving {9, 1}.
data::Profile ColourProfile() {
  data::Profile p{};
  p[41] = "Y";
  const char* pairs[12] = {"1", "2", "3", "4", "5", "6", "9", "1", "15", "7", "0", "3"};
  for (int i = 0; i < 12; ++i) p[42 + i] = pairs[i];
  return p;
}

TEST(PromptColours, GroupPairsWithAColourMonitor) {
  data::Profile p = ColourProfile();
  struct Case {
    int group;
    ColourPair want;
  };
  const Case cases[] = {
      {1, {1, 2}},
      {2, {3, 4}},
      {3, {5, 6}},
      {4, {9, 1}},
      {5, {15, 7}},
      {6, {0, 3}},
      {7, {1, 2}},
      {8, {3, 4}},
      {9, {5, 6}},  // the sub-menu groups borrow groups
                    // 1-3
      {0, {7, 0}},
      {10, {7, 0}},
      {-1, {7, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(GroupColours(p, c.group), c.want) << "group " << c.group;
  // The text overload must agree with the numeric one for digits; letters and numbers past 9 end
  // up white on black.
  EXPECT_EQ(GroupColours(p, "4"), (ColourPair{9, 1}));
  EXPECT_EQ(GroupColours(p, "S"), (ColourPair{7, 0}));
  EXPECT_EQ(GroupColours(p, "P"), (ColourPair{7, 0}));
  EXPECT_EQ(GroupColours(p, "12"), (ColourPair{7, 0}));
}

TEST(PromptColours, WithoutAColourMonitorEveryGroupIsWhiteOnBlack) {
  data::Profile p = ColourProfile();
  // Only a capital "Y" counts as a colour monitor, so lower case is tested beside "N" and empty.
  for (const char* monitor : {"N", "", "y"}) {
    p[41] = monitor;
    for (int g = 1; g <= 9; ++g) EXPECT_EQ(GroupColours(p, g), (ColourPair{7, 0})) << g;
  }
}

TEST(PromptColours, UnusableElementsFallBackToTheGroupDefault) {
  data::Profile p = ColourProfile();
  // Foregrounds run 0 to 15 and backgrounds 0 to 7. Groups 2 and 3 fall back to foregrounds 10 and
  // 11 on background 0.
  p[44] = "";    // group 2 foreground
  p[45] = "8";   // background out of range
  p[46] = "16";  // group 3 foreground out of range
  p[47] = "x";
  p[48] = " 4 ";  // blanks around a number are fine
  p[49] = "0";
  EXPECT_EQ(GroupColours(p, 2), (ColourPair{10, 0}));
  EXPECT_EQ(GroupColours(p, 3), (ColourPair{11, 0}));
  EXPECT_EQ(GroupColours(p, 4), (ColourPair{4, 0}));
}

TEST(PromptColours, SetGroupColoursChangesTheSessionColours) {
  TestSession t;
  t.State().profile = ColourProfile();
  SetGroupColours(t.Session(), 5);
  EXPECT_EQ(t.State().UserForeground, 15);
  EXPECT_EQ(t.State().UserBackground, 7);
  // The attribute packs foreground + 16 * background, here 15 + 112 = 127.
  EXPECT_EQ(t.State().Attribute(), 15 + 16 * 7);
  SetGroupColours(t.Session(), "S");
  EXPECT_EQ(t.State().Attribute(), kNormalVideo);
  SetGroupColours(t.Session(), std::string("9"));
  EXPECT_EQ(t.State().Attribute(), AttributeOf({5, 6}));
}

TEST(PromptWindowKeys, SingleRowLayoutPutsEachWindowsKeysSideBySide) {
  TestSession t;
  // Each pair is the key pressed, then the key expected. F2, F3, F5 and F4 form a cycle, so no two
  // keys collapse into one; other keys pass through.
  const std::pair<Key, Key> singleRow[] = {
      {Key::F(2), Key::F(3)},           {Key::F(3), Key::F(5)},
      {Key::F(4), Key::F(2)},           {Key::F(5), Key::F(4)},
      {Key::F(1), Key::F(1)},           {Key::F(6), Key::F(6)},
      {Key::F(10), Key::F(10)},         {Key::Of(KeyCode::kPgUp), Key::Of(KeyCode::kPgUp)},
      {Key::Char('2'), Key::Char('2')},
  };
  t.State().profile[62] = "S";
  for (auto [in, out] : singleRow)
    EXPECT_EQ(TranslateWindowKey(t.Session(), in), out) << platform::KeyName(in);
  // Any remapping here would break the stacked layout, and an unset element must behave like "D".
  for (const char* layout : {"D", ""}) {
    t.State().profile[62] = layout;
    for (int f = 1; f <= 10; ++f)
      EXPECT_EQ(TranslateWindowKey(t.Session(), Key::F(f)), Key::F(f)) << layout << " F" << f;
  }
}

TEST(PromptScreen, WriteAtAndThePromptLine) {
  TestSession t;
  WriteAt(t.Session(), 3, 10, "HELLO", 15);
  // Row strings index from 0, so column 10 is offset 9. The text fills columns 10 to 14, leaving
  // column 15 at its old attribute.
  EXPECT_EQ(t.Row(3).substr(9, 5), "HELLO");
  EXPECT_EQ(t.AttributeAt(3, 10), 15);
  EXPECT_EQ(t.AttributeAt(3, 15), 7);
  EXPECT_EQ(t.Platform().screen.CursorRow(), 4);
  EXPECT_EQ(t.Platform().screen.CursorCol(), 1);

  ShowPromptLine(t.Session(), std::string(85, 'x'));  // more than a row: cut at column 80
  EXPECT_EQ(t.Row(25), std::string(80, 'x'));
  // A shorter message must also wipe the leftover x's. Its text ends at column 11, yet reverse
  // video has to span all 80 columns.
  ShowPromptLine(t.Session(), "Stand by...");
  EXPECT_EQ(t.RowTrimmed(25), "Stand by...");
  for (int col : {1, 11, 12, 80}) EXPECT_EQ(t.AttributeAt(25, col), kReverseVideo) << col;
  t.State().UserBackground = 1;
  ClearPromptLine(t.Session());
  EXPECT_EQ(t.RowTrimmed(25), "");
  // Clearing repaints the row in the session's colours: foreground 7 on background 1 gives 23.
  EXPECT_EQ(t.AttributeAt(25, 80), 7 + 16);
}

TEST(PromptScreen, SavedRowsComeBackAfterAWindow) {
  TestSession t;
  for (int r = 1; r <= 25; ++r) WriteAt(t.Session(), r, 1, "row " + std::to_string(r), 7);
  platform::SavedRows saved = SaveScreen(t.Session(), 7, 20);
  // The window covers rows 5 to 22, wider than the saved 7 to 20, so a restore that touches too
  // many rows shows up.
  for (int r = 5; r <= 22; ++r) WriteAt(t.Session(), r, 1, std::string(80, '\xC4'), 112);
  RestoreScreen(t.Session(), saved);
  for (int r = 7; r <= 20; ++r) EXPECT_EQ(t.RowTrimmed(r), "row " + std::to_string(r));
  EXPECT_EQ(t.AttributeAt(7, 1), 7);
  // Rows outside the saved range keep what the window wrote.
  EXPECT_EQ(t.Row(6), std::string(80, '\xC4'));
  EXPECT_EQ(t.Row(21), std::string(80, '\xC4'));

  // Without a row range the whole screen is saved, down to row 25.
  platform::SavedRows whole = SaveScreen(t.Session());
  t.Platform().screen.Clear();
  RestoreScreen(t.Session(), whole);
  EXPECT_EQ(t.RowTrimmed(25), "row 25");
}

}  // namespace
}  // namespace kestrel::ui
