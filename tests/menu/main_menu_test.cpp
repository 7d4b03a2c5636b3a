/*
 * Scripted keys go into ShowMainMenu through a harness session, and the tests then read back the
 * screen cells, colour attributes, beep count and remembered highlight. The fixture's session and
 * MenuMemory outlive each Choose call, so a second call within a test acts as a return to the
 * menu. The clock test at the end assembles its own platform instead, because it needs a clock
 * whose speed it controls.
 */
#include "menu/main_menu.h"

#include <gtest/gtest.h>

#include "menu/menu_clock.h"
#include "support/harness.h"

namespace kestrel::menu {
namespace {

using testing::TestSession;

// Googletest builds a new fixture for each test, so state carries over between Choose calls but
// not between tests.
class MenuScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.State().profile[0] = "ACME SUPPLY";
    // With "Y" here the upper entries of box 4 can be chosen; InventoryOffRefusesItsEntries sets
    // "N" to close them.
    t.State().profile[17] = "Y";
  }
  // Runs the main menu with the keys; returns the choice, or nothing when the keys ran out.
  std::optional<Choice> Choose(std::string_view keys) {
    t.Keys(keys);
    // Assigned only if ShowMainMenu returns. A script that runs out while the menu waits leaves it
    // empty, and the last screen stays readable.
    std::optional<Choice> choice;
    t.Run([&](data::Session& s) { choice = ShowMainMenu(s, memory); });
    return choice;
  }
  // Rows and columns count from 1 as on the screen, while substr counts from 0: column 28 starts
  // at index 27.
  std::string Cells(int row, int col, int width) { return t.Row(row).substr(col - 1, width); }

  TestSession t;
  MenuMemory memory;
};

TEST_F(MenuScreenTest, DrawsCompanyLineLegendBoxesClockAndHelpLine) {
  ASSERT_FALSE(Choose(""));
  // "Co/div 001-ACME SUPPLY" is 22 long: 29 blanks before it.
  EXPECT_EQ(t.RowTrimmed(1), std::string(29, ' ') + "Co/div 001-ACME SUPPLY");
  // Column 30 is the first character after the 29 blanks; 15 is bright white on black.
  EXPECT_EQ(t.AttributeAt(1, 30), 15);
  EXPECT_EQ(t.Row(2),
            "|Esc=Menu  |F1=On Line Help|F6=List Box |F7=Change co/div|F10=Repeat prior step|");
  EXPECT_EQ(Cells(3, 1, 26), "\xC9" + std::string(24, '\xCD') + "\xBB");
  // The literals are split after \xBA because a hex escape swallows every hex digit that follows:
  // the C of CHECKBOOK would become part of it.
  EXPECT_EQ(Cells(4, 1, 26),
            "\xBA"
            "CHECKBOOK/GENERAL LEDGER"
            "\xBA");
  // Box 1 has its title on row 4, so entry n is on row 4 + n: 1.9 is on row 13.
  EXPECT_EQ(Cells(13, 1, 26),
            "\xBA"
            "1.9 Print/format checks "
            "\xBA");
  EXPECT_EQ(Cells(14, 1, 26), "\xC8" + std::string(24, '\xCD') + "\xBC");
  EXPECT_EQ(Cells(12, 28, 26),
            "\xBA"
            "2.8 Automatic bill print"
            "\xBA");
  EXPECT_EQ(Cells(8, 55, 26),
            "\xBA"
            "3.4 Display an account  "
            "\xBA");
  EXPECT_EQ(Cells(16, 1, 26),
            "\xBA"
            " PRICELIST & INVENTORY  "
            "\xBA");
  EXPECT_EQ(Cells(23, 1, 26),
            "\xBA"
            "4.7 Print reorder list  "
            "\xBA");
  EXPECT_EQ(Cells(15, 55, 26),
            "\xBA"
            "   CUSTOMER INVOICING   "
            "\xBA");
  EXPECT_EQ(Cells(21, 55, 26),
            "\xBA"
            "       EMPLOYEES        "
            "\xBA");
  // Box 6 shows 6.4 on its second line, row 21 + 2, so an entry's number need not equal its line.
  EXPECT_EQ(Cells(23, 55, 26),
            "\xBA"
            "6.4 Display an account  "
            "\xBA");
  EXPECT_EQ(Cells(15, 28, 26),
            "\xBA"
            "7 TIME CLOCK FUNCTIONS  "
            "\xBA");
  EXPECT_EQ(Cells(21, 28, 26),
            "\xBA"
            "Q QUIT SYSTEM (also Esc)"
            "\xBA");
  // Box 8 sits on box 7's bottom line; the words at positions 6 and 18, the values below.
  EXPECT_EQ(Cells(23, 28, 26),
            "\xBA"
            "     DATE        TIME   "
            "\xBA");
  EXPECT_EQ(Cells(24, 28, 26),
            "\xBA"
            "   06-15-95    10:30:00 "
            "\xBA");
  EXPECT_EQ(t.RowTrimmed(25),
            "  MAIN MENU - Press \x18\x19\x1B\x1A to select desired function; C/R to activate "
            "function.");
  // An attribute is foreground + 16 * background: 112 is 0 + 16 * 7, black on white.
  EXPECT_EQ(t.AttributeAt(25, 1), 112);
  // Without a colour monitor the highlight (1.1 at first) is reverse video, the rest 7 on 0.
  EXPECT_EQ(t.AttributeAt(5, 2), 112);
  EXPECT_EQ(t.AttributeAt(6, 2), 7);
}

TEST_F(MenuScreenTest, ColourMonitorGivesEachBoxItsGroupColours) {
  data::Profile& p = t.State().profile;
  p[41] = "Y";
  const char* pairs[] = {"9", "1", "10", "0", "11", "0", "12", "0", "13", "0", "14", "0"};
  // Elements 42 to 53 hold foreground and background in turn for boxes 1 to 6; box 6 takes 52 and
  // 53, here 14 on 0.
  for (int i = 0; i < 12; ++i) p[42 + i] = pairs[i];
  ASSERT_FALSE(Choose(""));
  EXPECT_EQ(t.AttributeAt(6, 2), 9 + 16 * 1);  // box 1
  EXPECT_EQ(t.AttributeAt(6, 29), 10);         // box 2
  EXPECT_EQ(t.AttributeAt(22, 56), 14);        // box 6
  EXPECT_EQ(t.AttributeAt(16, 29), 7);         // box 7 stays white on black
  EXPECT_EQ(t.AttributeAt(2, 2), 7 + 16 * 4);  // legend white on red
  // The first bar is in column 1 and "Esc=Menu  " fills columns 2 to 11, which puts the next bar
  // in column 12.
  EXPECT_EQ(t.AttributeAt(2, 12), 7);          // its separators white on black
  EXPECT_EQ(t.AttributeAt(5, 2), 1 + 16 * 1);  // highlight: box 1's colours swapped
}

TEST_F(MenuScreenTest, TypedNumbersChooseWithoutEnter) {
  // In a key script, quoted text is typed character by character and bare words such as Enter name
  // keys.
  std::optional<Choice> c = Choose(R"("2" "3")");
  ASSERT_TRUE(c);
  EXPECT_EQ(*c, (Choice{"2", "3"}));
  EXPECT_EQ(memory.highlight, (MenuPosition{2, 3}));
  EXPECT_EQ(t.AttributeAt(7, 29), 112);  // 2.3 highlighted
  EXPECT_EQ(t.AttributeAt(5, 2), 7);     // 1.1 no longer
  EXPECT_EQ(t.Beeps(), 0);

  // The highlight is still on 2.3 from the first call, but a fully typed number does not depend on
  // it.
  c = Choose(R"("1." "9")");
  ASSERT_TRUE(c);
  EXPECT_EQ(*c, (Choice{"1", "9"}));
}

TEST_F(MenuScreenTest, RefusedTypingBeepsAndStays) {
  // x beeps; 2.9 is not on the menu; 2 Enter with 1.1 highlighted is ignored.
  EXPECT_FALSE(Choose(R"("x" "29" "2" Enter)"));
  // One beep for x and one for 29; the Enter that is ignored makes no sound.
  EXPECT_EQ(t.Beeps(), 2);
  EXPECT_EQ(memory.highlight, (MenuPosition{1, 1}));
}

TEST_F(MenuScreenTest, TypedGroupWithEnterTakesItsHighlightedEntry) {
  // Right first moves the highlight from 1.1 to 2.1, so Enter finds it inside the typed group.
  // Without that move the same keys are ignored, as in the test above.
  std::optional<Choice> c = Choose(R"(Right "2" Enter)");
  ASSERT_TRUE(c);
  EXPECT_EQ(*c, (Choice{"2", "1"}));
}

TEST_F(MenuScreenTest, LettersEscAndF7) {
  struct Case {
    const char* keys;
    // An empty group means that the keys must run out without a choice; the highlight is compared
    // either way.
    Choice choice;
    MenuPosition highlight;
  };
  const Case cases[] = {
      {"\"q\"", {"Q", ""}, {7, 6}},
      {"Esc", {"Q", ""}, {7, 6}},
      {"\"d\"", {"D", ""}, {7, 4}},
      {"\"P\"", {"P", ""}, {7, 5}},
      {"\"s\"", {"S", ""}, {7, 3}},
      {"\"8\"", {"8", ""}, {7, 1}},
      {"F7", {std::string(kChangeCompanyGroup), ""}, {1, 1}},
      {"Down Down Enter", {"1", "3"}, {1, 3}},
      {"Right Right Down Down Down Right", {}, {3, 4}},  // 3.4 Right does not move
  };
  for (const Case& c : cases) {
    // Each case counts its arrow keys from 1.1, so the highlight left by the previous case has to
    // go.
    memory = MenuMemory{};
    std::optional<Choice> got = Choose(c.keys);
    if (c.choice.group.empty()) {
      EXPECT_FALSE(got) << c.keys;
    } else {
      ASSERT_TRUE(got) << c.keys;
      EXPECT_EQ(*got, c.choice) << c.keys;
    }
    EXPECT_EQ(memory.highlight, c.highlight) << c.keys;
  }
}

TEST_F(MenuScreenTest, APromptNoteIsShownOnceInsteadOfTheHelpLine) {
  t.State().PromptNote = "An interrupted update was finished: the files are whole again.";
  EXPECT_FALSE(Choose(""));
  EXPECT_EQ(t.RowTrimmed(25), "An interrupted update was finished: the files are whole again.");
  // Showing the note empties it, which is why the second call gets the help line back.
  EXPECT_TRUE(t.State().PromptNote.empty());
  EXPECT_FALSE(Choose(""));
  EXPECT_EQ(t.Row(25).find("  MAIN MENU - Press"), 0u);
}

TEST_F(MenuScreenTest, CtrlCLeavesOnlyWhenTheOperatorSaysSo) {
  // The script ends while the question waits for its answer, so the question is still on row 25.
  EXPECT_FALSE(Choose("CtrlC"));
  EXPECT_EQ(t.RowTrimmed(25), "Leave KESTREL LEDGER?  [Y/N]");
  for (const char* keep : {"CtrlC \"N\"", "CtrlC Esc"}) {
    memory = MenuMemory{};
    EXPECT_FALSE(Choose(keep)) << keep;
    EXPECT_EQ(t.Row(25).find("  MAIN MENU - Press"), 0u) << keep;
  }
  memory = MenuMemory{};
  std::optional<Choice> got = Choose("CtrlC \"y\"");
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, (Choice{"Q", ""}));
}

TEST_F(MenuScreenTest, LeftFromFirstLineOfBox7GoesTo19) {
  memory.highlight = {7, 0};
  EXPECT_FALSE(Choose("Left"));
  EXPECT_EQ(memory.highlight, (MenuPosition{1, 9}));
  EXPECT_EQ(t.AttributeAt(13, 2), 112);
  EXPECT_EQ(t.AttributeAt(15, 29), 7);
}

TEST_F(MenuScreenTest, InventoryOffRefusesItsEntries) {
  t.State().profile[17] = "N";
  // 4.5 and 4.7 are each refused with one beep, whether or not the point is typed.
  EXPECT_FALSE(Choose(R"("45" "4" "." "7")"));
  EXPECT_EQ(t.Beeps(), 2);
  memory.highlight = {4, 2};
  EXPECT_FALSE(Choose("Down Down Down"));
  EXPECT_EQ(memory.highlight, (MenuPosition{4, 3}));
}

TEST_F(MenuScreenTest, ReturnRestoresSavedCopyAndRedrawsWhenCompanyChanges) {
  ASSERT_TRUE(Choose(R"("2" "3")"));
  // A function draws over the screen; the return to the menu puts the copy back.
  t.Platform().screen.Clear(7);
  t.Platform().screen.Write(10, 30, "FUNCTION SCREEN", 7);
  EXPECT_FALSE(Choose(""));
  // Row 10 is 2.6 (4 + 6); its text coming back shows that the function's screen was replaced.
  EXPECT_EQ(Cells(10, 29, 24), "2.6 Prnt acct aging rept");
  EXPECT_EQ(t.AttributeAt(7, 29), 112);  // and the highlight stays on 2.3
  EXPECT_EQ(t.AttributeAt(5, 2), 7);

  t.State().CompanySuffix = ".AB";
  t.State().profile[0] = "BRANCH";
  EXPECT_FALSE(Choose(""));
  // The text is 17 long, leaving 63 blanks; the odd one goes to the left, making 32.
  EXPECT_EQ(t.RowTrimmed(1), std::string(32, ' ') + "Co/div .AB-BRANCH");
}

// A clock that moves on by one second every `step` readings.
class SteppingClock : public platform::Clock {
 public:
  explicit SteppingClock(int step) : step_(step) {}
  platform::DateTime Now() override {
    // With a step of 50, readings 50, 100, 150 and so on each add a second. The step must not be
    // 0.
    if (++reads_ % step_ == 0) ++now_.second;
    if (now_.second == 60) {
      now_.second = 0;
      ++now_.minute;
    }
    return now_;
  }
  // Public so that the test can compare the drawn time with the clock's last value.
  platform::DateTime now_{1995, 6, 15, 10, 30, 0};

 private:
  int step_;
  int reads_ = 0;
};

TEST(MenuClockTest, ClockBoxFollowsTheClockWhileTheMenuWaits) {
  testing::TempDir dir;
  platform::HeadlessPlatform hp(dir.path());
  SteppingClock clock(50);
  platform::Platform p{hp.screen, hp.keyboard, hp.printer, clock, hp.files, hp.shell};
  data::Session s(p);
  hp.keyboard.SetIdleLimit(1000);  // about 1000 clock readings: 20 seconds
  MenuMemory memory;
  // No harness catches the end of the script here, so the exception that breaks off the waiting
  // menu reaches the test.
  EXPECT_THROW(ShowMainMenu(s, memory), platform::ScriptEnded);
  // 1000 readings at 50 a second give about 20 seconds; 19 leaves room for a few readings more or
  // less.
  EXPECT_GE(clock.now_.second, 19);
  char expected[32];
  std::snprintf(expected, sizeof expected, "06-15-95    10:30:%02d", clock.now_.second);
  // The box starts at index 27; its border and three blanks put the date at index 31. Date, four
  // blanks and time make 20 characters.
  EXPECT_EQ(hp.screen.RowText(24).substr(31, 20), expected);
}

}  // namespace
}  // namespace kestrel::menu
