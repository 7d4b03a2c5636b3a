/*
 * The menu's rules are tested here without a screen: where an arrow key takes the highlight, which
 * choices are valid, and how typed characters build up to a choice. A MenuPosition is a box and a
 * line, a Choice is a group and an item, and ChoiceAt and FindEntry translate between them. Tables
 * pin down single cases, while loops over the boxes check that moves and translations hold for
 * every entry.
 */
#include "menu/menu_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrel::menu {
namespace {

using platform::KeyCode;

// Rows that leave out inventoryOff run with inventory control on.
struct MoveCase {
  MenuPosition from;
  KeyCode key;
  MenuPosition to;
  bool inventoryOff = false;
};

std::string Name(KeyCode k) {
  switch (k) {
    case KeyCode::kUp:
      return "Up";
    case KeyCode::kDown:
      return "Down";
    case KeyCode::kLeft:
      return "Left";
    // The tables use four arrow keys, so the default stands for Right; another key would be
    // reported under that name.
    default:
      return "Right";
  }
}

TEST(MenuKeysTest, HighlightFollowsTheMovementTable) {
  const std::vector<MoveCase> cases = {
      // Right along the top row, then the right edge.
      {{1, 5}, KeyCode::kRight, {2, 5}},
      {{1, 9}, KeyCode::kRight, {2, 8}},  // lowered onto box 2's last entry
      {{2, 3}, KeyCode::kRight, {3, 3}},
      {{3, 4}, KeyCode::kRight, {3, 4}},
      {{5, 2}, KeyCode::kRight, {5, 2}},
      {{6, 1}, KeyCode::kRight, {6, 1}},
      // Right along the bottom row: box 4 -> box 7 one line lower -> box 5.
      {{4, 2}, KeyCode::kRight, {7, 3}},
      {{4, 7}, KeyCode::kRight, {7, 6}},
      {{7, 0}, KeyCode::kRight, {5, 1}},  // at least line 1 in boxes 1-6
      {{7, 6}, KeyCode::kRight, {5, 3}},
      // Left.
      {{2, 3}, KeyCode::kLeft, {1, 3}},
      {{3, 8}, KeyCode::kLeft, {2, 8}},
      {{5, 2}, KeyCode::kLeft, {7, 2}},
      {{6, 2}, KeyCode::kLeft, {7, 5}},
      {{7, 0}, KeyCode::kLeft, {1, 9}},
      {{7, 3}, KeyCode::kLeft, {4, 2}},
      {{7, 1}, KeyCode::kLeft, {4, 1}},
      {{1, 4}, KeyCode::kLeft, {1, 4}},
      {{4, 4}, KeyCode::kLeft, {4, 4}},
      // Up, and over the top of a box into the one above.
      {{2, 3}, KeyCode::kUp, {2, 2}},
      {{1, 1}, KeyCode::kUp, {1, 1}},
      {{3, 1}, KeyCode::kUp, {3, 1}},
      {{4, 1}, KeyCode::kUp, {1, 9}},
      {{5, 1}, KeyCode::kUp, {3, 8}},
      {{6, 1}, KeyCode::kUp, {5, 3}},
      {{7, 0}, KeyCode::kUp, {2, 8}},
      // Down, and past the bottom of a box into the one below.
      {{1, 9}, KeyCode::kDown, {4, 1}},
      {{2, 8}, KeyCode::kDown, {7, 0}},
      {{3, 8}, KeyCode::kDown, {5, 1}},
      {{5, 3}, KeyCode::kDown, {6, 1}},
      {{4, 7}, KeyCode::kDown, {4, 7}},
      {{6, 2}, KeyCode::kDown, {6, 2}},
      {{7, 6}, KeyCode::kDown, {7, 6}},
      // Inventory control off: box 4 ends at 4.3.
      {{4, 3}, KeyCode::kDown, {4, 3}, true},
      {{4, 2}, KeyCode::kDown, {4, 3}, true},
      {{7, 6}, KeyCode::kLeft, {4, 3}, true},
      {{7, 6}, KeyCode::kLeft, {4, 5}, false},
  };
  for (const MoveCase& c : cases) {
    MenuPosition got = MoveHighlight(c.from, c.key, MenuLimits{c.inventoryOff});
    EXPECT_EQ(got, c.to) << Name(c.key) << " from box " << c.from.box << " line " << c.from.line
                         << (c.inventoryOff ? " (inventory off)" : "") << " went to box " << got.box
                         << " line " << got.line;
  }
}

TEST(MenuKeysTest, EveryMoveLandsOnAnExistingEntry) {
  for (bool off : {false, true}) {
    for (int box = 1; box <= 7; ++box) {
      for (int line = FirstEntryLine(box); line <= LastEntryLine(box); ++line) {
        // With inventory off the highlight cannot rest on these lines, so they are no starting
        // points.
        if (off && box == 4 && line > 3) continue;
        for (KeyCode k : {KeyCode::kUp, KeyCode::kDown, KeyCode::kLeft, KeyCode::kRight}) {
          MenuPosition to = MoveHighlight({box, line}, k, MenuLimits{off});
          Choice c = ChoiceAt(to);
          EXPECT_FALSE(c.group.empty()) << Name(k) << " from " << box << "/" << line;
          // The target is judged under the same limits as the move, so the highlight never comes
          // to rest on an entry that Enter would refuse.
          EXPECT_TRUE(IsValidChoice(c, MenuLimits{off})) << c.Key();
        }
      }
    }
  }
}

TEST(MenuKeysTest, ValidationOfChoices) {
  struct Case {
    Choice choice;
    bool inventoryOff;
    bool valid;
  };
  // Validity is wider than what the boxes show: 6.1 is valid although box 6 has no line for it,
  // and group 9 passes with the item "x". Groups 1 to 6 need an item, as {"3", ""} shows, while 7
  // and the letters stand alone.
  const std::vector<Case> cases = {
      {{"2", "3"}, false, true},  {{"1", "9"}, false, true},  {{"2", "9"}, false, false},
      {{"5", "4"}, false, false}, {{"1", "."}, false, false}, {{"3", ""}, false, false},
      {{"4", "5"}, false, true},  {{"4", "5"}, true, false},  {{"4", "4"}, true, false},
      {{"4", "7"}, true, false},  {{"4", "3"}, true, true},   {{"6", "1"}, false, true},
      {{"7", ""}, false, true},   {{"9", "x"}, false, true},  {{"S", ""}, false, true},
      {{"D", ""}, false, true},   {{"P", ""}, false, true},   {{"Q", ""}, false, true},
      {{"0", "1"}, false, false}, {{"X", ""}, false, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsValidChoice(c.choice, MenuLimits{c.inventoryOff}), c.valid)
        << c.choice.Key() << (c.inventoryOff ? " inventory off" : "");
}

// Feeds characters one at a time and reports what the last one did.
struct TypedCase {
  std::string typed;
  TypedSelection::Outcome::Kind kind;
  // Compared only when the kind is kChosen; the other rows leave it empty.
  Choice choice;
};

TEST(MenuKeysTest, TypedSelectionChoosesWithoutEnter) {
  using K = TypedSelection::Outcome;
  // The first character decides: 7, 9 and S choose at once, 1 to 6 wait for an item, and a point
  // cannot come first. After "1." the next character completes the choice whatever it is, so "1.."
  // yields item "."; IsValidChoice is what turns that down.
  const std::vector<TypedCase> cases = {
      {"23", K::kChosen, {"2", "3"}}, {"1.9", K::kChosen, {"1", "9"}},
      {"1.", K::kPending, {}},        {"2", K::kPending, {}},
      {"7", K::kChosen, {"7", ""}},   {"9", K::kChosen, {"9", ""}},
      {"s", K::kChosen, {"S", ""}},   {"S", K::kChosen, {"S", ""}},
      {"x", K::kRefused, {}},         {"0", K::kRefused, {}},
      {".", K::kRefused, {}},         {"1..", K::kChosen, {"1", "."}},
      {"61", K::kChosen, {"6", "1"}},
  };
  for (const TypedCase& c : cases) {
    TypedSelection typed;
    TypedSelection::Outcome out;
    // Each result overwrites the one before, so out ends up describing the last character.
    for (char ch : c.typed) out = typed.Add(ch);
    EXPECT_EQ(out.kind, c.kind) << c.typed;
    if (c.kind == K::kChosen) {
      EXPECT_EQ(out.choice, c.choice) << c.typed;
    }
    // A choice or a refusal clears what was typed, so the next character begins a new selection.
    EXPECT_EQ(typed.Pending(), c.kind == K::kPending) << c.typed;
  }
}

TEST(MenuKeysTest, EnterWithOneTypedCharacter) {
  using K = TypedSelection::Outcome;
  TypedSelection typed;
  ASSERT_EQ(typed.Add('2').kind, K::kPending);
  // The highlighted entry of the typed group is taken.
  K out = typed.Enter({2, 1});
  EXPECT_EQ(out.kind, K::kChosen);
  EXPECT_EQ(out.choice, (Choice{"2", "1"}));
  EXPECT_FALSE(typed.Pending());

  // Highlight elsewhere: the group alone, which groups 1-5 refuse.
  ASSERT_EQ(typed.Add('2').kind, K::kPending);
  out = typed.Enter({1, 1});
  // Enter still reports the bare group here; refusing it is left to the validity check that
  // follows.
  EXPECT_EQ(out.choice, (Choice{"2", ""}));
  EXPECT_FALSE(IsValidChoice(out.choice, {}));

  // Two pending characters ("1.") are not a choice.
  typed.Add('1');
  // The same object can be used again because the Enter above emptied it.
  typed.Add('.');
  EXPECT_EQ(typed.Enter({1, 1}).kind, K::kRefused);
  EXPECT_FALSE(typed.Pending());
}

TEST(MenuKeysTest, ChoicesAndEntriesFindEachOther) {
  for (int box = 1; box <= 7; ++box) {
    for (int line = FirstEntryLine(box); line <= LastEntryLine(box); ++line) {
      Choice c = ChoiceAt({box, line});
      std::optional<MenuPosition> at = FindEntry(c);
      // Stops the test before an empty optional is dereferenced below.
      ASSERT_TRUE(at.has_value()) << c.Key();
      EXPECT_EQ(*at, (MenuPosition{box, line})) << c.Key();
      EXPECT_EQ(Box(box).lines[line].size(), static_cast<size_t>(kEntryWidth)) << c.Key();
    }
  }
  // No line shows 6.1, so there is nothing to highlight, even though the choice itself is valid.
  EXPECT_EQ(FindEntry({"6", "1"}), std::nullopt);
  // Letters are matched in either case.
  EXPECT_EQ(FindEntry({"s", ""}), (MenuPosition{7, 3}));
  EXPECT_EQ(LastEntryLine(1), 9);
  EXPECT_EQ(LastEntryLine(6), 2);
  EXPECT_EQ(LastEntryLine(7), 6);
}

}  // namespace
}  // namespace kestrel::menu
