// The real program in a real terminal: kestrel --keytest in a detached tmux session of 80 x 25,
// keys sent with send-keys, the screen read back with capture-pane.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/tmux.h"

namespace {

using kestrel::testing::ScreenLines;
using kestrel::testing::ShellQuote;
using kestrel::testing::TmuxServer;

constexpr const char* kSession = "keytest";

// "Key: F1" as the key line shows it: the name and then blanks, so F1 is not F10.
std::string KeyLine(const std::string& name) { return "Key: " + name + "  "; }

class PlatformKeyTestTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxServer::Installed()) GTEST_SKIP() << "tmux is not installed";
  }
  std::string Command() const { return ShellQuote(KESTREL_BINARY) + " --keytest"; }
};

TEST_F(PlatformKeyTestTmux, DrawsTheFrameAndNamesEveryKey) {
  TmuxServer tmux;
  ASSERT_TRUE(tmux.Start(kSession, Command(), 80, 25));
  std::string screen;
  ASSERT_TRUE(tmux.WaitForText(kSession, "KESTREL LEDGER KEY TEST", &screen)) << screen;

  std::vector<std::string> rows = ScreenLines(screen);
  ASSERT_GE(rows.size(), 24u) << screen;
  EXPECT_EQ(rows[0].rfind("\u2554\u2550\u2550", 0), 0u) << rows[0];  // ╔══ at the top left
  EXPECT_NE(rows[0].find("\u2557"), std::string::npos) << rows[0];
  EXPECT_EQ(rows[1].rfind("\u2551", 0), 0u) << rows[1];
  EXPECT_EQ(rows[23].rfind("\u255a\u2550", 0), 0u) << rows[23];
  EXPECT_NE(rows[23].find("\u255d"), std::string::npos) << rows[23];

  struct Step {
    std::vector<std::string> keys;  // as send-keys takes them
    std::string name;               // as the key test shows it
  };
  std::vector<Step> steps;
  for (int n = 1; n <= 10; ++n)
    steps.push_back({{"F" + std::to_string(n)}, "F" + std::to_string(n)});
  for (int n = 1; n <= 10; ++n)
    steps.push_back({{"Escape", std::to_string(n % 10)}, "F" + std::to_string(n)});
  steps.push_back({{"M-5"}, "F5"});             // Alt+digit sends Esc and the digit
  steps.push_back({{"-l", "\x1b[11~"}, "F1"});  // a sequence the terminfo entry lacks
  steps.push_back({{"Up"}, "Up"});
  steps.push_back({{"Down"}, "Down"});
  steps.push_back({{"Left"}, "Left"});
  steps.push_back({{"Right"}, "Right"});
  steps.push_back({{"PPage"}, "PgUp"});
  steps.push_back({{"NPage"}, "PgDn"});
  steps.push_back({{"Home"}, "Home"});
  steps.push_back({{"End"}, "End"});
  steps.push_back({{"BTab"}, "Shift-Tab"});
  steps.push_back({{"Enter"}, "Enter"});
  steps.push_back({{"BSpace"}, "Backspace"});
  steps.push_back({{"-l", "\u00e9"}, "Char 130"});  // é typed in UTF-8 is CP437 130
  steps.push_back({{"Escape"}, "Esc"});             // alone, after the Esc delay
  steps.push_back({{"x"}, "'x'"});
  for (const Step& step : steps) {
    tmux.Send(kSession, step.keys);
    EXPECT_TRUE(tmux.WaitForText(kSession, KeyLine(step.name), &screen))
        << "sent " << step.keys.back() << ", wanted " << step.name << "\n"
        << screen;
  }

  tmux.Send(kSession, {"q", "q"});
  EXPECT_TRUE(tmux.WaitForEnd(kSession)) << "the key test did not end on Q Q";
}

TEST_F(PlatformKeyTestTmux, ATooSmallTerminalWaitsUntilItIsEnlarged) {
  TmuxServer tmux;
  ASSERT_TRUE(tmux.Start(kSession, Command(), 80, 23));
  std::string screen;
  ASSERT_TRUE(
      tmux.WaitForText(kSession, "needs a terminal of at least 80 columns by 25 rows", &screen))
      << screen;
  tmux.Resize(kSession, 80, 25);
  EXPECT_TRUE(tmux.WaitForText(kSession, "KESTREL LEDGER KEY TEST", &screen)) << screen;
  tmux.Send(kSession, {"F7"});
  EXPECT_TRUE(tmux.WaitForText(kSession, KeyLine("F7"), &screen)) << screen;
  tmux.Send(kSession, {"Escape"});
  tmux.Send(kSession, {"Escape"});
  EXPECT_TRUE(tmux.WaitForEnd(kSession)) << "the key test did not end on Esc Esc";
}

}  // namespace
