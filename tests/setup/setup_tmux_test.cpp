// The set-up of a new company as an operator meets it: the real kestrel in a detached tmux
// session of 80 x 25, keys sent with send-keys (function keys and Esc included), the screen
// read back with capture-pane.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "data/new_company.h"
#include "setup/security_password.h"
#include "support/harness.h"
#include "support/tmux.h"

namespace kestrel::setup {
namespace {

using testing::ShellQuote;
using testing::TmuxServer;

class SetupTmuxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxServer::Installed()) GTEST_SKIP() << "tmux is not installed";
  }
  std::string Command() {
    return "TERM=xterm-256color " + ShellQuote(KESTREL_BINARY) + " --home " + ShellQuote(t.Home()) +
           "; sleep 30";
  }
  std::vector<std::string> ProfileLines() {
    std::ifstream in(t.HostPath("BILLH.001"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }
  // Answers one question: waits for its prompt, then sends the keys.
  void Answer(const std::string& prompt, const std::string& text,
              const std::vector<std::string>& keys = {"Enter"}) {
    ASSERT_TRUE(tmux.WaitForText("a", prompt, &screen)) << prompt << "\n" << screen;
    if (!text.empty()) tmux.Type("a", text);
    if (!keys.empty()) tmux.Send("a", keys);
  }

  testing::TestSession t;
  TmuxServer tmux;
  std::string screen;
};

TEST_F(SetupTmuxTest, NewCompanyGoesThroughTheSetUpAndIsProtectedAfterwards) {
  // The new company's profile and chart, as the program leaves them before it asks to be
  // started again.
  std::filesystem::create_directories(t.HostPath("C"));
  t.State().profile[16] = "Y";
  ASSERT_EQ(t.Run([](data::Session& s) { (void)data::InitializeCompany(s); }),
            testing::TestSession::Ended::kProgramExit);
  t.Session().CloseAll();

  ASSERT_TRUE(tmux.Start("a", Command()));
  Answer("S.0.0  Enter NEW SECURITY PASSWORD", "Hawk42");
  ASSERT_TRUE(tmux.WaitForText("a", "Complete steps 1-3 above", &screen)) << screen;
  EXPECT_NE(screen.find(" NEW PASSWORD:  ******"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Hawk42"), std::string::npos) << screen;
  tmux.Send("a", {"Enter"});
  Answer("S.0.1  Enter YOUR BUSINESS NAME", "Kestrel Test Co");
  Answer("Verify correct name.  Correct? [Y/N]", "y", {});
  Answer("S.0.2  1st line of YOUR ADDRESS", "1 Harbour Rd");
  // F10 goes back to the first address line; its answer stands.
  Answer("S.0.3  2nd line of YOUR ADDRESS", "", {"F10"});
  Answer("S.0.2  1st line of YOUR ADDRESS", "", {"Enter", "Enter", "Enter", "Enter"});
  Answer("S.0.6  Does the paper", "n");
  for (const char* prompt :
       {"S.0.7", "S.0.8", "S.0.9", "S.0.10", "S.0.11", "S.0.12", "S.0.13", "S.0.14"}) {
    Answer(prompt, "", {"Enter"});
  }
  ASSERT_TRUE(tmux.WaitForText("a", "S.0.15  Enter MESSAGE", &screen)) << screen;
  tmux.Send("a", {"Enter"});
  Answer("S.0.16", "");
  Answer("S.0.17", "");
  Answer("S.0.18  Does your system require inventory control features?", "n");
  Answer("Verify inventory controls=N.  Correct? [Y/N]", "y", {});
  Answer("S.0.20  Enter level A HOURLY RATE", "4000");
  for (const char* prompt :
       {"S.0.21", "S.0.22", "S.0.23", "S.0.24", "S.0.25", "S.0.26", "S.0.27", "S.0.28", "S.0.37"}) {
    Answer(prompt, "", {"Enter"});
  }
  Answer("S.0.39 Does your system use a COLOR MONITOR", "n");
  // Esc at the last questions ends the set-up even the first time through; here it is answered.
  Answer("S.0.52  Are F1-F10 keys arranged", "s");
  Answer("S.0.53", "");
  Answer("S.0.54", "");
  Answer("S.0.55", "");
  ASSERT_TRUE(tmux.WaitForText("a", "MAIN MENU - Press", &screen)) << screen;
  EXPECT_NE(screen.find("Co/div 001-Kestrel Test Co"), std::string::npos) << screen;
  tmux.Send("a", {"Q"});
  ASSERT_TRUE(tmux.WaitForText("a", "KESTREL LEDGER ENDED", &screen)) << screen;

  const std::vector<std::string> lines = ProfileLines();
  ASSERT_EQ(lines.size(), 80u);
  EXPECT_EQ(lines[27 - 1], "Kestrel Test Co");
  EXPECT_EQ(lines[1 - 1], "1 Harbour Rd");
  EXPECT_EQ(lines[17 - 1], "N");
  EXPECT_EQ(lines[62 - 1], "S");
  EXPECT_TRUE(IsPasswordVerifier(lines[25 - 1])) << lines[25 - 1];
  EXPECT_EQ(t.FileBytes("PR2.001").size(), 20u * 50u);

  // Started again: the password question; three wrong keys, then the password in capitals.
  ASSERT_TRUE(tmux.Start("b", Command()));
  ASSERT_TRUE(tmux.WaitForText("b", "0.0.0  Type your SECURITY PASSWORD", &screen)) << screen;
  tmux.Type("b", "xyzHAWK42");
  EXPECT_TRUE(tmux.WaitForText("b", "MAIN MENU - Press", &screen)) << screen;
  tmux.Send("b", {"Q"});
  EXPECT_TRUE(tmux.WaitForText("b", "KESTREL LEDGER ENDED", &screen)) << screen;
}

}  // namespace
}  // namespace kestrel::setup
