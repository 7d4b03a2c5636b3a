/*
 * Runs ChangeSecurityPassword with scripted keys and looks at what it leaves behind: profile
 * element 25, the way the step ended and the number of beeps. The table of cases covers complete
 * conversations, which have to return. The screen tests let the script run out in the middle of a
 * question instead, because the screen then still shows that question and can be read row by row.
 */
#include "setup/password_dialog.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "setup/security_password.h"
#include "support/harness.h"

namespace kestrel::setup {
namespace {

using testing::TestSession;

enum class Stored { kNone, kVerifier, kLegacy };
// kUnchanged compares with the text saved before the keys. kNew asks for a verifier that accepts
// "new9" and refuses "Old1", so a case that expects it has to type New9 as its new password.
enum class Expect { kUnchanged, kRemoved, kNew };

// The name becomes part of the test's name, so it has to be unique and made of letters and digits.
// In the keys, quoted text is typed and bare words are single keys; they must carry the step to
// its return, since running out of keys fails the case.
struct DialogCase {
  const char* name;
  Stored stored;   // element 25 before: none, the verifier of "Old1", or plain "Old1"
  bool completed;  // element 62 set: the set-up has been completed before
  const char* keys;
  PasswordStepEnd end;
  Expect expect;
  int beeps;
};

// Test names in listings carry the case's name rather than its bytes.
void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }

class PasswordDialog : public ::testing::TestWithParam<DialogCase> {};

TEST_P(PasswordDialog, ChangesElement25AsAnswered) {
  const DialogCase& c = GetParam();
  TestSession t;
  t.State().MenuGroup = "S";
  t.State().MenuItem = "0";
  data::Profile& profile = t.State().profile;
  if (c.stored == Stored::kVerifier) profile[25] = MakePasswordVerifier("Old1");
  if (c.stored == Stored::kLegacy) profile[25] = "Old1";
  if (c.completed) profile[62] = "D";
  // A copy is needed: `profile` refers to the live state that the dialogue changes.
  const std::string before = profile[25];

  t.Keys(c.keys);
  // The starting value equals one of the expected results, so `end` means something only once the
  // step has returned. The ASSERT below makes sure of that before `end` is compared.
  PasswordStepEnd end = PasswordStepEnd::kGoOn;
  ASSERT_EQ(t.Run([&](data::Session& s) { end = ChangeSecurityPassword(s); }),
            TestSession::Ended::kReturned);
  EXPECT_EQ(end, c.end);
  EXPECT_EQ(t.Beeps(), c.beeps);
  switch (c.expect) {
    case Expect::kUnchanged:
      EXPECT_EQ(profile[25], before);
      break;
    case Expect::kRemoved:
      EXPECT_EQ(profile[25], "");
      break;
    case Expect::kNew:
      EXPECT_TRUE(IsPasswordVerifier(profile[25])) << profile[25];
      EXPECT_TRUE(VerifySecurityPassword(profile, "new9"));
      EXPECT_TRUE(VerifySecurityPassword(profile, "NEW9"));
      EXPECT_FALSE(VerifySecurityPassword(profile, "Old1"));
      // Checking ignores letter case, so the upper-case spelling is the one looked for in the
      // stored text.
      EXPECT_EQ(profile[25].find("NEW9"), std::string::npos);
      break;
  }
}

// With nothing stored the conversation is the new password and a confirming Enter. With a password
// stored the old one is asked in between, in any letter case. Typing 0 removes the password after
// the old one is given, with no confirmation. A wrong old password costs one beep and changes
// nothing. Esc and F10 at the first question beep until element 62 is set, so "Esc F10 Enter"
// gives two beeps; afterwards they end the set-up.
INSTANTIATE_TEST_SUITE_P(
    PasswordSteps, PasswordDialog,
    ::testing::Values(
        DialogCase{"FirstPassword", Stored::kNone, false, R"("New9" Enter Enter)",
                   PasswordStepEnd::kGoOn, Expect::kNew, 0},
        DialogCase{"EnterKeeps", Stored::kVerifier, true, "Enter", PasswordStepEnd::kGoOn,
                   Expect::kUnchanged, 0},
        DialogCase{"ChangeWithOldInOtherCase", Stored::kVerifier, true,
                   R"("New9" Enter "oLD1" Enter Enter)", PasswordStepEnd::kGoOn, Expect::kNew, 0},
        DialogCase{"WrongOldBeepsAndAsksAgain", Stored::kVerifier, true,
                   R"("New9" Enter "Old2" Enter Enter)", PasswordStepEnd::kGoOn, Expect::kUnchanged,
                   1},
        DialogCase{"ZeroRemovesAfterOld", Stored::kVerifier, true, R"("0" Enter "Old1" Enter)",
                   PasswordStepEnd::kGoOn, Expect::kRemoved, 0},
        DialogCase{"ZeroWithWrongOldKeeps", Stored::kVerifier, true,
                   R"("0" Enter "Old" Enter Enter)", PasswordStepEnd::kGoOn, Expect::kUnchanged, 1},
        DialogCase{"LegacyPlainOldIsAccepted", Stored::kLegacy, false,
                   R"("New9" Enter "OLD1" Enter Enter)", PasswordStepEnd::kGoOn, Expect::kNew, 0},
        DialogCase{"EscBeforeCompletionBeeps", Stored::kNone, false, "Esc F10 Enter",
                   PasswordStepEnd::kGoOn, Expect::kUnchanged, 2},
        DialogCase{"EscOnceCompletedEnds", Stored::kVerifier, true, "Esc",
                   PasswordStepEnd::kEndSetup, Expect::kUnchanged, 0},
        DialogCase{"F10OnceCompletedEnds", Stored::kNone, true, "F10", PasswordStepEnd::kEndSetup,
                   Expect::kUnchanged, 0},
        DialogCase{"EscAtConfirmationKeepsOld", Stored::kVerifier, true,
                   R"("New9" Enter "Old1" Enter Esc)", PasswordStepEnd::kEndSetup,
                   Expect::kUnchanged, 0},
        DialogCase{"EscAtConfirmationBeforeCompletionStoresNothing", Stored::kNone, false,
                   R"("New9" Enter Esc F10 Enter)", PasswordStepEnd::kGoOn, Expect::kUnchanged, 1},
        DialogCase{"F10AtConfirmationAsksAgain", Stored::kNone, false,
                   R"("Oops" Enter F10 "New9" Enter Enter)", PasswordStepEnd::kGoOn, Expect::kNew,
                   0},
        DialogCase{"BackspaceCorrectsTyping", Stored::kNone, false,
                   R"("New8" Backspace "9" Enter Enter)", PasswordStepEnd::kGoOn, Expect::kNew, 0}),
    [](const ::testing::TestParamInfo<DialogCase>& info) { return info.param.name; });

// The first script stops while the password is being typed, the second at the confirmation. Both
// leave the screen as the user would see it at that moment.
TEST(PasswordDialogScreen, ShowsStarsAndNeverThePassword) {
  for (const char* keys : {R"("Sesame")", R"("Sesame" Enter)"}) {
    TestSession t;
    t.State().MenuGroup = "S";
    t.State().MenuItem = "0";
    t.Keys(keys);
    ASSERT_EQ(t.Run([](data::Session& s) { (void)ChangeSecurityPassword(s); }),
              TestSession::Ended::kScriptEnded);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(t.Row(r).find("Sesame"), std::string::npos) << r;
    if (std::string(keys).find("Enter") == std::string::npos) {
      // The whole row is compared, so this also shows that the typed letters leave no mark behind
      // the prompt.
      EXPECT_EQ(t.RowTrimmed(25), "S.0.0  Enter NEW SECURITY PASSWORD");
      continue;
    }
    EXPECT_EQ(t.RowTrimmed(10), "    NEW PASSWORD:  ******");
    // Attribute 112 is reverse video. The bar covers the label up to column 19, and the first of
    // the six stars stands in column 20, outside it.
    EXPECT_EQ(t.AttributeAt(10, 4), 112);
    EXPECT_EQ(t.AttributeAt(10, 19), 112);
    EXPECT_NE(t.AttributeAt(10, 20), 112);
    EXPECT_EQ(t.RowTrimmed(12), "   1.  Record new password for future reference.");
    EXPECT_EQ(t.RowTrimmed(13), "   2.  Commit new password to memory.");
    EXPECT_EQ(t.RowTrimmed(14), "   3.  Press C/R to complete change to new password.");
    EXPECT_EQ(t.RowTrimmed(25), "Complete steps 1-3 above");
    EXPECT_EQ(t.State().profile[25], "") << "nothing is stored before the confirmation";
  }
}

TEST(PasswordDialogScreen, AsksForTheOldPasswordInReverseVideo) {
  TestSession t;
  t.State().MenuGroup = "S";
  t.State().MenuItem = "0";
  t.State().profile[25] = MakePasswordVerifier("Old1");
  // The new password comes first and the old one is asked only after it. The script stops after
  // two letters, and the prompt row must show neither of them.
  t.Keys(R"("New9" Enter "Ol")");
  ASSERT_EQ(t.Run([](data::Session& s) { (void)ChangeSecurityPassword(s); }),
            TestSession::Ended::kScriptEnded);
  EXPECT_EQ(t.RowTrimmed(25), "Type your OLD SECURITY PASSWORD");
  EXPECT_EQ(t.AttributeAt(25, 1), 112);
}

}  // namespace
}  // namespace kestrel::setup
