// The real program in a real terminal for the end-to-end tests: one session of the shared tmux
// driver at 80 x 25, with the last screen kept so a failing step can show what was there.
// Every wait polls the screen until what is expected shows or a time-out passes; nothing
// sleeps for a fixed time.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/tmux.h"

namespace kestrel::testing {

class TmuxTerminal {
 public:
  static bool Installed() { return TmuxServer::Installed(); }

  bool Start(const std::string& command, int cols = 80, int rows = 25) {
    return server_.Start(kSession, command, cols, rows);
  }
  // Keys as send-keys names them ("Enter", "Escape", "F6", "Space"), one call each.
  void Keys(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) server_.Send(kSession, {key});
  }
  void Type(const std::string& text) { server_.Type(kSession, text); }
  std::string Screen() { return server_.Capture(kSession); }
  bool Alive() { return server_.Alive(kSession); }

  // Polls until `done` holds for the screen; the last screen is kept in LastScreen().
  bool WaitFor(const std::function<bool(const std::string&)>& done, double seconds = 15.0) {
    return server_.WaitFor(kSession, done, &last_, seconds);
  }
  bool WaitForText(const std::string& text, double seconds = 15.0) {
    return server_.WaitForText(kSession, text, &last_, seconds);
  }
  // Row r (1-25) of a screen as capture-pane gives it.
  static std::string RowOf(const std::string& screen, int r) {
    std::vector<std::string> lines = ScreenLines(screen);
    return r >= 1 && r <= static_cast<int>(lines.size()) ? lines[r - 1] : "";
  }
  std::string Row(int r) const { return RowOf(last_, r); }
  // Polls until the prompt line (row 25) holds `text`.
  bool WaitForPrompt(const std::string& text, double seconds = 15.0) {
    return WaitFor(
        [&](const std::string& s) { return RowOf(s, 25).find(text) != std::string::npos; },
        seconds);
  }
  // The program on the demonstration company it writes into the empty folder `home`, at the
  // main menu.
  ::testing::AssertionResult StartDemo(const std::string& home) {
    if (!Start(ShellQuote(KESTREL_BINARY) + " --home " + ShellQuote(home) + " --demo-if-empty"))
      return ::testing::AssertionFailure() << "tmux did not start the program";
    return PromptShown("MAIN MENU", 60);
  }
  // Sends `keys` (or types `text`), then waits until row 25 shows `prompt`; a failure names
  // the prompt wanted and shows the screen.
  ::testing::AssertionResult Step(const std::vector<std::string>& keys, const std::string& prompt) {
    Keys(keys);
    return PromptShown(prompt);
  }
  ::testing::AssertionResult TypeStep(const std::string& text, const std::string& prompt) {
    Type(text);
    return PromptShown(prompt);
  }
  bool WaitForExit(double seconds = 15.0) { return server_.WaitForEnd(kSession, seconds); }
  const std::string& LastScreen() const { return last_; }

 private:
  ::testing::AssertionResult PromptShown(const std::string& prompt, double seconds = 15.0) {
    if (WaitForPrompt(prompt, seconds)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "wanted \"" << prompt << "\"\n" << last_;
  }

  static constexpr const char* kSession = "demo";
  TmuxServer server_;
  std::string last_;
};

}  // namespace kestrel::testing
