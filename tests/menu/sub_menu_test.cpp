/*
 * Scripted keys drive ShowSubMenu for groups 7, 8 and 9, and the tests check the window it draws,
 * the item it returns and how the run ended. An empty item means a return to the main menu.
 */
#include "menu/sub_menu.h"

#include <gtest/gtest.h>

#include "menu/leave.h"
#include "support/harness.h"

namespace kestrel::menu {
namespace {

using testing::TestSession;

struct SubMenuRun {
  TestSession::Ended ended;
  std::string item;
};

SubMenuRun RunSubMenu(TestSession& t, int group, std::string_view keys) {
  t.Keys(keys);
  // Stays in place when ShowSubMenu does not return, which keeps that apart from the empty item it
  // returns for Esc or 9.
  std::string item = "(none)";
  TestSession::Ended ended = t.Run([&](data::Session& s) { item = ShowSubMenu(s, group); });
  return {ended, item};
}

TEST(MenuSubMenuTest, DrawsItsWindowWithTitleAndEntries) {
  TestSession t;
  RunSubMenu(t, 9, "");
  // Index 18 is column 19; two corners and 42 line characters make 44.
  EXPECT_EQ(t.Row(5).substr(18, 44), "\xC9" + std::string(42, '\xCD') + "\xBB");
  EXPECT_EQ(t.Row(6).substr(18, 44), "\xBA       TAX REPORTS, JOURNALS, & LISTS     \xBA");
  EXPECT_EQ(t.Row(7).substr(18, 44),
            "\xBA"
            "1 Journals/Cash flow/Employee productivity"
            "\xBA");
  EXPECT_EQ(t.Row(15).substr(18, 44), "\xBA 9 Return to main menu  (also Esc)        \xBA");
  EXPECT_EQ(t.Row(16).substr(18, 44), "\xC8" + std::string(42, '\xCD') + "\xBC");
  EXPECT_EQ(t.AttributeAt(7, 20), 112);  // the first entry highlighted
  EXPECT_EQ(t.AttributeAt(8, 20), 7);
}

TEST(MenuSubMenuTest, KeysChooseReturnOrLeave) {
  struct Case {
    int group;
    const char* keys;
    TestSession::Ended ended;
    std::string item;
    int beeps;
  };
  using E = TestSession::Ended;
  // Group 7 has six items and the return line, seven in all: Up twice from 1 passes the return
  // line to 6, and Down seven times comes back to 1. Outside group 8 the hidden characters are
  // ignored without a beep.
  const Case cases[] = {
      {9, "\"5\"", E::kReturned, "5", 0},
      {9, "Down Down Enter", E::kReturned, "3", 0},
      {9, "Up Enter", E::kReturned, "", 0},  // wraps to "9 Return to main menu"
      {7, "Up Up Enter", E::kReturned, "6", 0},
      {7, "Down Down Down Down Down Down Down Enter", E::kReturned, "1", 0},  // wraps forward
      {7, "\"9\"", E::kReturned, "", 0},
      {8, "Esc", E::kReturned, "", 0},
      {8, "\"7\" \"4\" \"2\"", E::kReturned, "2", 2},  // 7 and 4 are not in group 8
      {8, "\"&\"", E::kReturned, "&", 0},
      {8, "\"!\"", E::kReturned, "!", 0},
      {7, "\"&\" \"%\"", E::kScriptEnded, "(none)", 0},  // only group 8 has the hidden choices
      {9, "\"q\"", E::kProgramExit, "(none)", 0},
  };
  for (const Case& c : cases) {
    // A new session for each case starts the beep count at 0.
    TestSession t;
    SubMenuRun r = RunSubMenu(t, c.group, c.keys);
    EXPECT_EQ(r.ended, c.ended) << c.group << ": " << c.keys;
    EXPECT_EQ(r.item, c.item) << c.group << ": " << c.keys;
    EXPECT_EQ(t.Beeps(), c.beeps) << c.group << ": " << c.keys;
    if (c.ended == E::kProgramExit) {
      EXPECT_EQ(t.RowTrimmed(1), kEndOfRunMessage);
    }
  }
}

}  // namespace
}  // namespace kestrel::menu
