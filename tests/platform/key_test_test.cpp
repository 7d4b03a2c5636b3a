/*
 * Plays scripted key presses into the key test and checks what it leaves on the screen and which
 * keys end it. A script that runs dry throws ScriptEnded, so a run that returns by itself must
 * have met its own ending rule. The screen has to be saved before that exception leaves the
 * session body.
 */
#include "platform/key_test.h"

#include <gtest/gtest.h>

#include "support/harness.h"

namespace kestrel::platform {
namespace {

using kestrel::testing::TestSession;

// Runs the key test on a script; returns whether it ended by itself.
bool RunScript(TestSession& t, const std::string& script) {
  t.Keys(script);
  return t.Run([](data::Session& s) { RunKeyTest(s.platform.screen, s.platform.keyboard); }) ==
         TestSession::Ended::kReturned;
}

TEST(PlatformKeyTest, NamesEachKeyInADoubleFrame) {
  TestSession t;
  t.Keys("F1 PgDn");
  SavedRows shown;
  t.Run([&](data::Session& s) {
    try {
      RunKeyTest(s.platform.screen, s.platform.keyboard);
    } catch (const ScriptEnded&) {
      // The rows are copied while the session is still alive, then the throw goes on so that Run
      // ends as usual.
      shown = s.platform.screen.Save();
      throw;
    }
  });
  MemoryScreen screen;
  screen.Restore(shown);
  EXPECT_EQ(screen.At(1, 1).ch, 0xC9);
  EXPECT_EQ(screen.At(1, 80).ch, 0xBB);
  EXPECT_EQ(screen.At(24, 1).ch, 0xC8);
  EXPECT_EQ(screen.At(24, 80).ch, 0xBC);
  EXPECT_EQ(screen.At(10, 1).ch, 0xBA);
  EXPECT_EQ(screen.At(1, 2).ch, 0xCD);
  std::string row8 = screen.RowText(8);
  EXPECT_NE(row8.find("Key: PgDn "), std::string::npos) << row8;
  EXPECT_EQ(screen.RowText(8)[0], '\xBA');  // the frame survives the key line
  // The newest key is listed on top: PgDn on row 12 pushes F1 down to row 13.
  EXPECT_NE(screen.RowText(12).find("PgDn"), std::string::npos);
  EXPECT_NE(screen.RowText(13).find("F1"), std::string::npos);
}

TEST(PlatformKeyTest, EndsOnlyOnARepeatedQOrEsc) {
  struct Case {
    const char* script;
    bool ends;
  };
  const Case cases[] = {
      {R"("qq")", true},     {R"("Qq")", true},
      {"Esc Esc", true},     {R"("q")", false},
      {"Esc", false},        {R"("q" Esc "q")", false},
      {R"(Esc "q")", false}, {R"("q" F1 "q" Esc)", false},
  };
  for (const Case& c : cases) {
    TestSession t;
    EXPECT_EQ(RunScript(t, c.script), c.ends) << c.script;
  }
  TestSession t;
  EXPECT_TRUE(RunScript(t, R"("q" Esc Esc "more")"));
  // Three of the seven keys are read, leaving the four letters of "more".
  EXPECT_EQ(t.Platform().keyboard.Remaining(), 4u);  // stopped at the second Esc
}

}  // namespace
}  // namespace kestrel::platform
