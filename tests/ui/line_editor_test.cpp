/*
 * Checks the prompt on row 25: how a question is drawn, how keys edit the answer, and what the
 * caller gets back. A LineRequest describes the question, AskLine reads scripted keys until one
 * ends it, and the LineResult tells which kind of key that was. Tests either let the question end,
 * to look at the result, or let the script run out inside it, to look at the screen while it is
 * still open. Hooks for help, list box and name lookup are shared by the whole process, so they
 * are cleared around the fixture's tests. AskKey and AskContinue, the one-key questions, are
 * covered at the end.
 */
#include "ui/line_editor.h"

#include <gtest/gtest.h>

#include <deque>

#include "support/harness.h"
#include "ui/colours.h"

namespace kestrel::ui {
namespace {

using testing::TestSession;

// With the menu prefix in front, this prompt takes 66 columns, so the answer starts in column 68.
constexpr char kAccountPrompt[] = "1  Enter ACCOUNT ID CODE (6 characters, first must be numeric)";

// Every test starts and ends without hooks: they are process-wide.
class PromptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A hook left over from elsewhere could answer or interrupt a question, so the fixture starts
    // from an empty set. The group and item below give the prompts the prefix "2.3.".
    Hooks() = EditorHooks{};
    t.State().MenuGroup = "2";
    t.State().MenuItem = "3";
  }
  void TearDown() override { Hooks() = EditorHooks{}; }

  // Types the keys at the request and returns the result (the keys must end the question).
  LineResult Ask(const LineRequest& request, std::string_view keys) {
    t.Keys(keys);
    LineResult result;
    auto ended = t.Run([&](data::Session& s) { result = AskLine(s, request); });
    // The check is an EXPECT because GoogleTest's ASSERT macros return without a value, which does
    // not compile in a function that returns a LineResult.
    EXPECT_EQ(ended, TestSession::Ended::kReturned) << "the question did not end on " << keys;
    return result;
  }
  // Types the keys and leaves the question open (the script runs out inside it).
  void TypeOnly(const LineRequest& request, std::string_view keys) {
    t.Keys(keys);
    auto ended = t.Run([&](data::Session& s) { AskLine(s, request); });
    // If the question had ended, row 25 would already be blank and the screen checks after this
    // call would test nothing.
    ASSERT_EQ(ended, TestSession::Ended::kScriptEnded) << "the question ended on " << keys;
  }
  // Rows and columns count from 1, as on the screen, while the string index counts from 0.
  std::string RowPart(int row, int col, int width) const {
    return t.Row(row).substr(col - 1, width);
  }

  TestSession t;
};

// Callers change single fields of the returned request, so each test states only what differs from
// a simple text question.
LineRequest Plain(const std::string& prompt = "4  Enter NAME") {
  LineRequest r;
  r.prompt = prompt;
  return r;
}

TEST_F(PromptTest, PromptLineCarriesTheMenuStepNumberInReverseVideo) {
  TypeOnly(Plain(kAccountPrompt), R"("12")");
  std::string shown = std::string("2.3.") + kAccountPrompt;
  EXPECT_EQ(t.Row(25).substr(0, shown.size()), shown);
  for (int col = 1; col <= static_cast<int>(shown.size()); ++col)
    EXPECT_EQ(t.AttributeAt(25, col), 112) << "column " << col;
  // The answer follows one blank after the prompt in white on black, the rest of the row
  // stays reverse video to column 80, and the cursor waits after the typed text.
  int answerCol = static_cast<int>(shown.size()) + 2;
  EXPECT_EQ(RowPart(25, answerCol, 2), "12");
  EXPECT_EQ(t.AttributeAt(25, answerCol), 7);
  EXPECT_EQ(t.AttributeAt(25, answerCol + 1), 7);
  EXPECT_EQ(t.AttributeAt(25, answerCol - 1), 112);
  EXPECT_EQ(t.AttributeAt(25, answerCol + 2), 112);
  EXPECT_EQ(t.AttributeAt(25, 80), 112);
  auto& screen = t.Platform().screen;
  EXPECT_EQ(screen.CursorRow(), 25);
  EXPECT_EQ(screen.CursorCol(), answerCol + 2);
  EXPECT_TRUE(screen.CursorVisible());
}

TEST_F(PromptTest, PromptsWithTheirOwnNumberAreShownAsGiven) {
  LineRequest r = Plain("0.0.0  Type your SECURITY PASSWORD");
  // The flag suppresses the prefix for this question only. The menu position itself is untouched,
  // as the MenuPrefix check shows.
  r.noMenuPrefix = true;
  TypeOnly(r, "");
  EXPECT_EQ(t.RowTrimmed(25), "0.0.0  Type your SECURITY PASSWORD");
  EXPECT_EQ(MenuPrefix(t.Session()), "2.3.");
}

TEST_F(PromptTest, EndingTheQuestionBlanksThePromptLineInTheScreenColours) {
  // The attribute combines both colours as foreground + 16 * background, here 10 + 16 * 1 = 26.
  t.State().UserForeground = 10;
  t.State().UserBackground = 1;
  Ask(Plain(), R"("abc" Enter)");
  EXPECT_EQ(t.RowTrimmed(25), "");
  for (int col = 1; col <= 80; ++col) EXPECT_EQ(t.AttributeAt(25, col), 10 + 16) << col;
}

struct EditCase {
  const char* keys;
  const char* text;
  bool entered;
  bool previous;
  bool esc;
};

// The cases share one session, and each must use up its keys, which the Remaining check proves. On
// an empty answer the arrows and F10 move between steps. Once something is typed, Up and Down do
// nothing, Left and Right move the cursor, and F10 still goes back with the text kept. In "abc"
// Left Left Backspace the cursor stands on "b", so "a" is removed. After only one Left it stands
// on "c", which "X" replaces.
TEST_F(PromptTest, EditingKeys) {
  const EditCase cases[] = {
      {R"("ABC" Enter)", "ABC", true, false, false},
      {R"("   ABC" Enter)", "ABC", true, false, false},  // leading blanks dropped
      {R"("  " Enter)", "", true, false, false},
      {"Enter", "", true, false, false},
      {"Up", "", false, true, false},
      {"Left", "", false, true, false},
      {"F10", "", false, true, false},
      {"Down", "", true, false, false},
      {"Right", "", true, false, false},
      {R"("ab" Up Down "c" Enter)", "abc", true, false, false},  // no moves after typing
      {R"("ab" F10)", "ab", false, true, false},
      {R"("ab" Esc)", "ab", false, false, true},
      {R"("abc" Backspace "d" Enter)", "abd", true, false, false},
      {R"("abc" Left Left Backspace Enter)", "bc", true, false, false},
      {R"("ab" Left Left Backspace Enter)", "ab", true, false, false},  // nothing left of it
      {R"("abc" Left "X" Enter)", "abX", true, false, false},           // typing over
      {R"("abc" Left Left Right "X" Enter)", "abX", true, false, false},
      {R"("ab" Right "c" Enter)", "ab c", true, false, false},  // Right extends with a blank
      {R"("ab" Right Right Enter)", "ab", true, false, false},  // extension is not kept
      {R"("a" Tab ShiftTab "b" Enter)", "ab", true, false, false},
      {R"("a" F9 F6 F2 F8 "b" Enter)", "ab", true, false, false},  // not offered here
      {R"("a" Backspace Up)", "", false, true, false},             // empty again
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.keys);
    LineResult r = Ask(Plain(), c.keys);
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(r.Entered(), c.entered);
    EXPECT_EQ(r.PreviousStepRequested, c.previous);
    EXPECT_EQ(r.EscPressed, c.esc);
    EXPECT_FALSE(r.amount);
    EXPECT_EQ(t.Platform().keyboard.Remaining(), 0u);
  }
}

TEST_F(PromptTest, StartsFromTheInitialText) {
  // An initial text counts as typed text: the cursor starts behind it and Backspace removes its
  // last letter.
  LineRequest r = Plain();
  r.initial = "Smith";
  EXPECT_EQ(Ask(r, R"(Backspace "y" Enter)").text, "Smity");
  // Left moves the cursor back onto the "h", yet Enter returns the whole text and not just the
  // part before the cursor.
  LineResult kept = Ask(r, "Up Left Enter");  // not empty: Up moves nothing
  EXPECT_EQ(kept.text, "Smith");
  EXPECT_FALSE(kept.PreviousStepRequested);
}

TEST_F(PromptTest, ThirtyFirstCharacterBeepsAndIsNotShown) {
  LineRequest r = Plain();
  r.maxLength = 30;
  std::string thirty = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcd";
  TypeOnly(r, "\"" + thirty + "X\"");
  EXPECT_EQ(t.Beeps(), 1);
  int answerCol = static_cast<int>(std::string("2.3.4  Enter NAME").size()) + 2;
  EXPECT_EQ(RowPart(25, answerCol, 31), thirty + " ");
  // The refused character must not leave a trace: the cell after the thirtieth keeps the prompt
  // line's reverse video.
  EXPECT_EQ(t.AttributeAt(25, answerCol + 30), 112);
  EXPECT_EQ(Ask(r, "\"" + thirty + "XY\" Enter").text, thirty);
}

// A limit of 0 means the default, which is 30 characters for text and 29 for amounts, or less when
// the prompt leaves less room. A 64-character prompt starts the answer in column 66, leaving 79 -
// 66 = 13. Each of the 40 keys is either accepted or beeps, so the beeps are 40 minus the accepted
// count.
TEST_F(PromptTest, MaximumLengthFollowsTheRoomOnTheRow) {
  struct Case {
    std::string prompt;
    bool amount;
    int maxLength;
    size_t accepted;
  };
  std::string longPrompt(60, 'P');  // "2.3." + 60 = 64 characters, answer from column 66
  const Case cases[] = {
      {"4  Enter NAME", false, 0, 30}, {"4  Enter AMOUNT  $", true, 0, 29},
      {longPrompt, false, 0, 79 - 66}, {longPrompt, true, 0, 79 - 66},
      {"4  Enter CODE", false, 6, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prompt);
    LineRequest r = Plain(c.prompt);
    r.AmountField = c.amount;
    r.maxLength = c.maxLength;
    // The session is shared by all cases, so the beep count must be cleared before each one.
    t.Platform().screen.ResetBeeps();
    LineResult result = Ask(r, "\"" + std::string(40, '7') + "\" Enter");
    EXPECT_EQ(result.typed.size(), c.accepted);
    EXPECT_EQ(t.Beeps(), static_cast<int>(40 - c.accepted));
  }
}

// An empty amount means the answer is not a number, and the caller gets it as text only.
struct AmountCase {
  const char* keys;
  bool wholeDollars;
  const char* text;
  std::optional<double> amount;
};

// Without a decimal point, digits are cents unless whole dollars are set: "1,234" loses its comma
// and becomes 12.34, and "5" becomes .05. A typed decimal point is taken as it stands in both
// modes. Zeros at the end of the cents are dropped from the text, so "1000" gives "10".
TEST_F(PromptTest, AmountAnswers) {
  const AmountCase cases[] = {
      {R"("1,234" Enter)", false, "12.34", 12.34},
      {R"("1,234" Enter)", true, "1234", 1234},
      {R"("5" Enter)", false, ".05", 0.05},
      {R"("5" Enter)", true, "5", 5},
      {R"("12.5" Enter)", false, "12.5", 12.5},
      {R"("12.5" Enter)", true, "12.5", 12.5},
      {R"("12345" Enter)", false, "123.45", 123.45},
      {R"("1000" Enter)", false, "10", 10},
      {R"("-500" Enter)", false, "-5", -5},
      {R"("0" Enter)", false, "0", 0},
      // Eleven digits keep every cent.
      {R"("12345678901" Enter)", false, "123456789.01", 123456789.01},
      {R"("1234" "CR" Enter)", false, "12.34", 12.34},  // the number part; `typed` keeps CR
      {R"("T" Enter)", false, "T", std::nullopt},       // letters answer as text
      {R"("A,B" Enter)", true, "A,B", std::nullopt},
      {"Enter", false, "", std::nullopt},
  };
  for (const AmountCase& c : cases) {
    SCOPED_TRACE(c.keys);
    // This profile entry chooses between whole dollars and cents, so the same keys can be tried
    // both ways.
    t.State().profile[77] = c.wholeDollars ? "Y" : "N";
    LineRequest r = Plain("7  Enter [A-D] for Price Level; [T] for Time Billing; or AMOUNT  $");
    r.AmountField = true;
    r.acceptsCredit = true;
    // The long prompt puts the answer in column 72, where the default limit would be 79 - 72 = 7
    // characters. The explicit limit lets the eleven-digit case through.
    r.maxLength = 15;
    LineResult result = Ask(r, c.keys);
    EXPECT_TRUE(result.Entered());
    EXPECT_EQ(result.text, c.text);
    // This must be an ASSERT, since the value is read through the optional just below.
    ASSERT_EQ(result.amount.has_value(), c.amount.has_value());
    if (c.amount) {
      EXPECT_DOUBLE_EQ(*result.amount, *c.amount);
    }
  }
}

// The comma and the credit mark survive in `typed`, so a caller that has to know about a credit
// must look there. `text` holds only the number. The mark is accepted in lower case too.
TEST_F(PromptTest, AmountTypedKeepsWhatTheOperatorTyped) {
  LineRequest r = Plain("3  Enter TRANSACTION AMOUNT    $");
  r.AmountField = true;
  r.acceptsCredit = true;
  LineResult result = Ask(r, R"("1,234cr" Enter)");
  EXPECT_EQ(result.typed, "1,234cr");
  EXPECT_EQ(result.text, "12.34");
}

TEST_F(PromptTest, AnAmountThatIsNoNumberIsClearedAndAskedAgain) {
  // Digits followed by anything else, a credit mark where none is offered, a sign alone: each
  // is refused with a beep, the answer is cleared, and the next answer is taken.
  for (const char* refused : {"12abc", "1234cr", "-", "1.2.3"}) {
    SCOPED_TRACE(refused);
    LineRequest r = Plain("3  Enter TRANSACTION AMOUNT    $");
    // acceptsCredit stays off here, which is why "1234cr" is refused in this test.
    r.AmountField = true;
    t.Platform().screen.ResetBeeps();
    LineResult result = Ask(r, "\"" + std::string(refused) + "\" Enter \"5000\" Enter");
    EXPECT_EQ(t.Beeps(), 1);
    // Exactly "5000" shows that the field was emptied. Had the refused characters stayed, they
    // would stand in front of it.
    EXPECT_EQ(result.typed, "5000");
    EXPECT_EQ(result.text, "50");
  }
}

TEST_F(PromptTest, ARefusedAnswerIsTakenOffTheFieldWhenTheQuestionComesAgain) {
  // The caller refuses the first answer (a beep) and asks the same question again: the field
  // shows what it showed before the refused answer. A question asked again without a refusal,
  // or another question, leaves the field as it stands.
  struct Case {
    bool refused;
    const char* secondPrompt;
    const char* shown;
  };
  const Case cases[] = {
      {true, "3  Enter TELEPHONE", "old       "},
      {false, "3  Enter TELEPHONE", "123456789 "},
      {true, "4  Enter OTHER", "123456789 "},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.secondPrompt + std::string(k.refused ? " refused" : ""));
    // The form field is put back before each case, because the previous case leaves its own text
    // there.
    t.Platform().screen.Write(5, 10, "old       ", 7);
    LineRequest first = Plain("3  Enter TELEPHONE");
    first.field = FieldPosition{5, 10, 10};
    LineRequest second = Plain(k.secondPrompt);
    second.field = first.field;
    t.Keys(R"("123456789" Enter)");
    t.Run([&](data::Session& s) {
      AskLine(s, first);
      // The beep between the two questions is the only thing that tells a refused answer from an
      // accepted one, as the first two cases differ in nothing else.
      if (k.refused) s.platform.screen.Beep();
      AskLine(s, second);
    });
    EXPECT_EQ(t.Row(5).substr(9, 10), k.shown);
  }
}

// The display is built from the digits typed so far: "123456" is read as cents and shown as
// $1,234.56. The sign goes before the dollar sign, and leading zeros vanish, so "007" shows $.07.
// With a decimal point the cents are shown just as typed. Anything that is not a number, even a
// lone point, comes back unchanged.
TEST(PromptLiveAmount, MoneyAsTyped) {
  struct Case {
    const char* typed;
    bool whole;
    const char* shown;
  };
  const Case cases[] = {
      {"", false, ""},
      {"5", false, "$.05"},
      {"12", false, "$.12"},
      {"123", false, "$1.23"},
      {"12345", false, "$123.45"},
      {"123456", false, "$1,234.56"},
      {"1,234", false, "$12.34"},
      {"123456789", false, "$1,234,567.89"},
      {"12.5", false, "$12.5"},
      {"1234.5", false, "$1,234.5"},
      {"007", false, "$.07"},
      {"-500", false, "-$5.00"},
      {"1234", true, "$1,234"},
      {"1234567", true, "$1,234,567"},
      {"12.5", true, "$12.5"},
      {"T", false, "T"},
      {"12x", false, "12x"},
      {".", false, "."},
  };
  for (const Case& c : cases) EXPECT_EQ(LiveAmountText(c.typed, c.whole), c.shown) << c.typed;
}

TEST_F(PromptTest, AmountFieldShowsMoneyRightAlignedInTheForm) {
  t.State().profile[77] = "N";
  LineRequest r = Plain("4  Enter AMOUNT  $");
  r.AmountField = true;
  r.field = FieldPosition{10, 50, 10};
  TypeOnly(r, R"("5")");
  // "$.05" takes four of the ten columns, so six blanks stand before it.
  EXPECT_EQ(RowPart(10, 50, 10), "      $.05");
  TypeOnly(r, R"("123456")");
  EXPECT_EQ(RowPart(10, 50, 10), " $1,234.56");
  TypeOnly(r, R"("1234567890")");  // "$12,345,678.90" does not fit: the typing is shown
  EXPECT_EQ(RowPart(10, 50, 10), "1234567890");
  // Text that is not an amount is aligned to the left, like the typing that did not fit.
  TypeOnly(r, R"("T")");
  EXPECT_EQ(RowPart(10, 50, 10), "T         ");
}

TEST_F(PromptTest, FormFieldFollowsTheAnswerAndComesBackWhenEmptied) {
  t.Platform().screen.Write(6, 20, "OLD NAME", 7);
  LineRequest r = Plain();
  r.field = FieldPosition{6, 20, 12};
  // Five Backspaces empty the answer. An empty answer gives the field back its former contents and
  // colour, so a question left unanswered does not wipe the form.
  TypeOnly(r, R"("Jones" Backspace Backspace Backspace Backspace Backspace)");
  EXPECT_EQ(RowPart(6, 20, 12), "OLD NAME    ");
  EXPECT_EQ(t.AttributeAt(6, 20), 7);
  // Typed text is drawn in the user's colour and padded with blanks to the field's width, which
  // removes what is left of the old name.
  t.State().UserForeground = 14;
  TypeOnly(r, R"("Jones")");
  EXPECT_EQ(RowPart(6, 20, 12), "Jones       ");
  EXPECT_EQ(t.AttributeAt(6, 20), 14);
}

TEST_F(PromptTest, MultiLineWrapsTheLastWordAndStopsAtTheLineLimit) {
  LineRequest r = Plain("5  Enter DESCRIPTION");
  r.MultiLine = true;
  r.lineWidth = 30;
  r.maxLines = 2;
  r.field = FieldPosition{8, 10, 30};
  // 27 characters, then "quick" crosses the end of the first line.
  std::string first = "Repairs to the north fence";  // 26
  // The wrap happens in the middle of the word: 26 characters, a blank and "qui" fill the 30
  // columns, and the "c" takes "qui" down with it. The blank at the break is dropped, so the first
  // line ends with "fence".
  LineResult result = Ask(r, "\"" + first + " quick fix\" Enter");
  ASSERT_EQ(result.lines.size(), 2u);
  EXPECT_EQ(result.lines[0], first);
  EXPECT_EQ(result.lines[1], "quick fix");
  EXPECT_EQ(RowPart(8, 10, 30), first + "    ");
  EXPECT_EQ(RowPart(9, 10, 30), "quick fix" + std::string(21, ' '));
  EXPECT_EQ(t.Beeps(), 0);

  // Two full lines: the character that would start a third beeps and is refused.
  std::string line(30, 'x');
  // A run without blanks has no word to move, so it is split exactly at the width. The "y" and the
  // "z" each beep once.
  result = Ask(r, "\"" + line + line + "yz\" Enter");
  EXPECT_EQ(t.Beeps(), 2);
  ASSERT_EQ(result.lines.size(), 2u);
  EXPECT_EQ(result.lines[0], line);
  EXPECT_EQ(result.lines[1], line);
}

TEST_F(PromptTest, MultiLineBackspaceReturnsToThePreviousLine) {
  LineRequest r = Plain("5  Enter MESSAGE");
  r.MultiLine = true;
  r.lineWidth = 10;
  r.maxLines = 3;
  LineResult result = Ask(r, R"("abcde fghij" Backspace Backspace Backspace Backspace "Z" Enter)");
  // "j" overflows "abcde fghi": "fghij" moves down; four Backspaces leave "f".
  ASSERT_EQ(result.lines.size(), 2u);
  EXPECT_EQ(result.lines[0], "abcde");
  EXPECT_EQ(result.lines[1], "fZ");
  // "k" opens a second line. The first Backspace removes it, the second steps back to the first
  // line and takes the "j", and "Q" fills that place.
  result = Ask(r, R"("abcdefghij" "k" Backspace Backspace "Q" Enter)");
  ASSERT_EQ(result.lines.size(), 1u);
  EXPECT_EQ(result.lines[0], "abcdefghiQ");
  EXPECT_TRUE(Ask(r, "Enter").lines.empty());
}

// No list box hook is set here, so F6 hands the request to the caller. Space does the same as F6
// while the answer is empty.
TEST_F(PromptTest, AddUpdateAndListBoxOnlyWhereOffered) {
  LineRequest r = Plain("0  Enter ACCOUNT NAME/NUMBER  F6=LB  F9=Add/Update");
  r.offersAddUpdate = true;
  r.offersListBox = true;
  EXPECT_TRUE(Ask(r, R"("ab" F9)").AddUpdateRequested);
  EXPECT_TRUE(Ask(r, "F6").ListBoxRequested);
  EXPECT_TRUE(Ask(r, "Space").ListBoxRequested);
  LineResult typed = Ask(r, R"("a" Space "b" Enter)");  // Space after typing is a blank
  EXPECT_EQ(typed.text, "a b");
  EXPECT_TRUE(typed.Entered());
}

// With a hook in place, the list box runs inside the question, and a chosen number ends it as
// ListChoice, with neither Entered nor ListBoxRequested set. The hook overwrites row 25 on
// purpose, to prove that the prompt line is redrawn afterwards.
TEST_F(PromptTest, ListBoxHookChoiceEndsTheQuestion) {
  std::vector<std::string> asked;
  // The hook captures this by reference, so resetting it later changes what the same hook returns.
  std::optional<int64_t> answer = 47;
  Hooks().listBox = [&](data::Session& s, const std::string& prompt) {
    asked.push_back(prompt);
    s.platform.screen.Write(25, 1, "LIST BOX WAS HERE", 7);
    return answer;
  };
  LineRequest r = Plain("0  Enter ACCOUNT NAME/NUMBER  F6=LB");
  r.offersListBox = true;
  LineResult chosen = Ask(r, "F6");
  EXPECT_EQ(chosen.ListChoice, 47);
  EXPECT_FALSE(chosen.ListBoxRequested);
  EXPECT_FALSE(chosen.Entered());

  // Closed without a choice: the question goes on, with its prompt line drawn again.
  answer.reset();
  TypeOnly(r, R"("x" F6)");
  EXPECT_EQ(t.Row(25).substr(0, 10), "2.3.0  Ent");
  // The hook gets the prompt as the caller wrote it, without the menu prefix. The second call
  // shows that F6 also works after typing, unlike Space.
  EXPECT_EQ(asked, (std::vector<std::string>{r.prompt, r.prompt}));
}

TEST_F(PromptTest, HelpHookGetsThePromptAndTheLineIsRedrawn) {
  std::string helped;
  Hooks().help = [&](data::Session& s, const std::string& prompt) {
    helped = prompt;
    s.platform.screen.Write(25, 1, std::string(80, '#'), 7);
  };
  LineRequest r = Plain();
  // F1 reaches the hook in the middle of an answer. Prompt and typed text must both return once
  // the hook has painted over the row.
  TypeOnly(r, R"("ab" F1)");
  EXPECT_EQ(helped, "4  Enter NAME");
  EXPECT_EQ(t.Row(25).substr(0, 20), "2.3.4  Enter NAME ab");
  EXPECT_EQ(Ask(r, R"("ab" F1 "c" Enter)").text, "abc");  // help leaves the answer alone
}

// The hook runs after each typed letter and hears whether more keys are waiting. At "B" the "R" is
// still queued, so it gets true, and at "BR" it gets false. A number returned by the hook ends the
// question at once, without Enter.
TEST_F(PromptTest, LookupFollowsTheTypingOfNames) {
  std::vector<std::pair<std::string, bool>> calls;
  Hooks().lookup = [&](data::Session&, const std::string& typed, bool keysWaiting) {
    calls.emplace_back(typed, keysWaiting);
    return typed == "BR" ? std::optional<int64_t>(12) : std::nullopt;
  };
  LineRequest r = Plain("0  Enter ACCOUNT NAME/NUMBER  F6=LB  F9=Add/Update");
  r.LookupMode = true;
  LineResult found = Ask(r, R"("BR")");
  EXPECT_EQ(found.ListChoice, 12);
  EXPECT_EQ(found.text, "BR");
  using Calls = std::vector<std::pair<std::string, bool>>;
  EXPECT_EQ(calls, (Calls{{"B", true}, {"BR", false}}));

  // Numbers are not names: no search.
  calls.clear();
  EXPECT_EQ(Ask(r, R"("12" Enter)").text, "12");
  EXPECT_TRUE(calls.empty());

  // Without LookupMode the hook is never asked.
  calls.clear();
  EXPECT_EQ(Ask(Plain(), R"("BR" Enter)").text, "BR");
  EXPECT_TRUE(calls.empty());
}

// This hook would match on the first letter, so the complete "Brown" proves that F8 kept it from
// being asked at all. In the second half F8 is ignored and the "B" is matched at once.
TEST_F(PromptTest, NoLookupKeyStopsTheSearchForThisAnswer) {
  int calls = 0;
  Hooks().lookup = [&](data::Session&, const std::string&, bool) {
    ++calls;
    return std::optional<int64_t>(3);
  };
  LineRequest r = Plain("3  Enter PAYEE NAME  F8=No Lookup");
  r.LookupMode = true;
  r.offersNoLookup = true;
  LineResult typed = Ask(r, R"(F8 "Brown" Enter)");
  EXPECT_EQ(typed.text, "Brown");
  EXPECT_FALSE(typed.ListChoice);
  EXPECT_EQ(calls, 0);
  r.offersNoLookup = false;  // F8 means nothing where it is not offered
  EXPECT_EQ(Ask(r, R"(F8 "B")").ListChoice, 3);
}

// A screen that remembers row 25 each time a frame is shown to the operator.
class FrameScreen : public platform::MemoryScreen {
 public:
  void Present() override { frames.push_back(RowText(25)); }
  std::vector<std::string> frames;
};

// A keyboard whose operator types slowly: no key is ever waiting ahead.
class SlowKeyboard : public platform::ScriptKeyboard {
 public:
  // The editor takes this as a sign that it has time to show the screen before it reads the next
  // key.
  bool Pending() override { return false; }
};

// Holds what is left to compare after RunWith returns, when its screen and session are gone.
struct Outcome {
  LineResult result;
  std::string row25;
  std::string field;
  int frames = 0;
};

template <class Keyboard>
Outcome RunWith(const LineRequest& request, std::string_view keys) {
  // The order of the declarations matters: the session refers to the platform, and the platform to
  // the devices. Locals are destroyed in reverse order, so each outlives what uses it, and the
  // temporary directory goes last.
  testing::TempDir dir;
  platform::HeadlessPlatform headless(dir.path());
  FrameScreen screen;
  Keyboard keyboard;
  keyboard.Push(testing::ParseKeys(keys));
  // Screen and keyboard are the test's own, while printer, clock, files and shell come from the
  // headless platform.
  platform::Platform p{screen,         keyboard,       headless.printer,
                       headless.clock, headless.files, headless.shell};
  data::Session s(p);
  s.state.MenuGroup = "2";
  s.state.MenuItem = "2";
  Outcome run;
  run.result = AskLine(s, request);
  run.row25 = screen.RowText(25);
  run.field = screen.RowText(12);
  run.frames = static_cast<int>(screen.frames.size());
  return run;
}

TEST(PromptTypeAhead, WholeAnswerTypedAheadMatchesSlowTyping) {
  LineRequest r;
  r.prompt = "4  Enter AMOUNT  $";
  r.AmountField = true;
  r.field = FieldPosition{12, 40, 12};
  // Left puts the cursor on the "2" and Backspace removes the "1". The "3" then overwrites the
  // "2", and "45" follows, which makes 345 cents or 3.45. These are eight keys including Enter,
  // hence eight frames when typed slowly.
  const char* keys = R"("12" Left Backspace "345" Enter)";
  Outcome ahead = RunWith<platform::ScriptKeyboard>(r, keys);
  Outcome slow = RunWith<SlowKeyboard>(r, keys);
  EXPECT_EQ(ahead.result.text, "3.45");
  EXPECT_EQ(slow.result.text, ahead.result.text);
  EXPECT_EQ(slow.row25, ahead.row25);
  EXPECT_EQ(slow.field, ahead.field);
  // Typed ahead, nothing is shown until the keys run out; typed slowly, a frame before each key.
  EXPECT_EQ(ahead.frames, 0);
  EXPECT_EQ(slow.frames, 8);
}

// An empty list accepts any character, and otherwise the comparison ignores case: the list "yn"
// accepts "y". The key is returned as a capital. Enter, Esc and F10 end the question whatever the
// list says, with an empty key. In the last case "x", "3" and Down are refused with one beep each.
TEST_F(PromptTest, AskKeyAnswers) {
  struct Case {
    const char* keys;
    const char* accepted;
    const char* key;
    bool esc;
    bool previous;
    int beeps;
  };
  const Case cases[] = {
      {R"("y")", "", "Y", false, false, 0}, {R"("n")", "YN", "N", false, false, 0},
      {R"("q")", "", "Q", false, false, 0}, {R"("7")", "", "7", false, false, 0},
      {"Enter", "YN", "", false, false, 0}, {"Esc", "YN", "", true, false, 0},
      {"F10", "", "", false, true, 0},      {R"("x" "3" Down "y")", "yn", "Y", false, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    t.Platform().screen.ResetBeeps();
    t.Keys(c.keys);
    KeyAnswer answer;
    ASSERT_EQ(t.Run([&](data::Session& s) {
      answer = AskKey(s, "5  Is this correct?  [Y/N]", c.accepted);
    }),
              TestSession::Ended::kReturned);
    EXPECT_EQ(answer.key, c.key);
    EXPECT_EQ(answer.EscPressed, c.esc);
    EXPECT_EQ(answer.PreviousStepRequested, c.previous);
    EXPECT_EQ(t.Beeps(), c.beeps);
    EXPECT_EQ(t.RowTrimmed(25), "");  // blanked afterwards
  }
}

TEST_F(PromptTest, AskKeyShowsItsPromptWithoutEcho) {
  // Down is no answer, so the script runs out with the question open and the prompt still on row
  // 25.
  t.Keys("Down");
  t.Run([&](data::Session& s) { AskKey(s, "5  Is this correct?  [Y/N]", "YN"); });
  EXPECT_EQ(t.RowTrimmed(25), "2.3.5  Is this correct?  [Y/N]");
  EXPECT_EQ(t.AttributeAt(25, 1), 112);
  EXPECT_EQ(t.AttributeAt(25, 80), 112);
  t.Keys("F1");
  std::string helped;
  Hooks().help = [&](data::Session&, const std::string& prompt) { helped = prompt; };
  t.Run([&](data::Session& s) {
    // With the prefix suppressed, the row shows the number the prompt brings along. The hook
    // receives that same text.
    AskKey(s, "0.0.1  Reinsert diskette  [Y/N]", "YN", /*noMenuPrefix=*/true);
  });
  EXPECT_EQ(helped, "0.0.1  Reinsert diskette  [Y/N]");
  EXPECT_EQ(t.RowTrimmed(25), "0.0.1  Reinsert diskette  [Y/N]");
}

TEST_F(PromptTest, AskContinueWaitsForEnterOnlyAfterPressCR) {
  // "x" and F1 are read and ignored, and Enter ends the wait. The "z" behind it must stay queued
  // for the next question.
  t.Keys(R"("x" F1 Enter "z")");
  ASSERT_EQ(t.Run([&](data::Session& s) { AskContinue(s, "  Press C/R to continue..."); }),
            TestSession::Ended::kReturned);
  EXPECT_EQ(t.Platform().keyboard.Remaining(), 1u);  // "z" is still waiting

  t.Keys("Enter");  // queued behind "z"
  std::string shown;
  ASSERT_EQ(t.Run([&](data::Session& s) {
    AskContinue(s, "Press ANY KEY to continue...");
    // The row is read inside the run, straight after AskContinue returns, so the empty text
    // checked at the end shows that the message was blanked.
    shown = t.RowTrimmed(25);
  }),
            TestSession::Ended::kReturned);
  EXPECT_EQ(t.Platform().keyboard.Remaining(), 1u);  // any key, "z", was enough

  // No new key is added: the Enter left over from the previous step is what this wait uses up.
  t.Keys("");
  t.Run([&](data::Session& s) { AskContinue(s, "Press ANY KEY to continue..."); });
  EXPECT_EQ(t.Platform().keyboard.Remaining(), 0u);
  EXPECT_EQ(shown, "");
}

TEST_F(PromptTest, AskContinueShowsTheMessageInReverseVideo) {
  // No keys are queued, so the run stops while the message is still waiting, which leaves it on
  // row 25 for the checks.
  t.Run([&](data::Session& s) { AskContinue(s, "Press ANY KEY to continue..."); });
  EXPECT_EQ(t.RowTrimmed(25), "Press ANY KEY to continue...");
  EXPECT_EQ(t.AttributeAt(25, 1), 112);
  EXPECT_EQ(t.AttributeAt(25, 80), 112);
}

}  // namespace
}  // namespace kestrel::ui
