// The real program in a real terminal: kestrel in detached tmux sessions of 80 x 25 on a company
// of its own, keys sent with send-keys, the screen read back with capture-pane. Two sessions on
// one data set are two workstations.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "menu/routes.h"
#include "setup/security_password.h"
#include "support/harness.h"
#include "support/tmux.h"

namespace kestrel::menu {
namespace {

using testing::ShellQuote;
using testing::TmuxServer;

class MenuTmuxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxServer::Installed()) GTEST_SKIP() << "tmux is not installed";
  }
  void WriteProfile(std::map<int, std::string> elements) {
    std::ofstream out(dir.path() + "/BILLH.001");
    for (int e = 1; e <= 80; ++e) out << elements[e] << "\n";
  }
  static std::map<int, std::string> SetUpCompany() {
    return {{16, "Y"}, {17, "Y"}, {27, "ACME SUPPLY"}, {41, "N"}, {62, "D"}, {68, "N"}, {75, "A"}};
  }
  // The program, with the pane kept open afterwards so that its last words can be read.
  std::string Command(const std::string& args = "") {
    return "TERM=xterm-256color " + ShellQuote(KESTREL_BINARY) + " --home " +
           ShellQuote(dir.path()) + (args.empty() ? "" : " " + args) + "; sleep 30";
  }
  static std::string Clock(const std::string& screen) {
    std::smatch m;
    std::regex time(R"(\d\d-\d\d-\d\d    (\d\d:\d\d:\d\d))");
    return std::regex_search(screen, m, time) ? m[1].str() : "";
  }

  testing::TempDir dir;
  TmuxServer tmux;
  std::string screen;
};

TEST_F(MenuTmuxTest, CommandLineBEndsWithTheCommandError) {
  WriteProfile(SetUpCompany());
  ASSERT_TRUE(tmux.Start("a", Command("b")));
  EXPECT_TRUE(tmux.WaitForText("a", "PROGRAM EXECUTION COMMAND ERROR.", &screen)) << screen;
}

TEST_F(MenuTmuxTest, MainMenuChoosesTicksAndQuits) {
  WriteProfile(SetUpCompany());
  ASSERT_TRUE(tmux.Start("a", Command()));
  ASSERT_TRUE(tmux.WaitForText("a", "Q QUIT SYSTEM (also Esc)", &screen)) << screen;
  EXPECT_NE(screen.find("Co/div 001-ACME SUPPLY"), std::string::npos) << screen;
  EXPECT_NE(screen.find("CHECKBOOK/GENERAL LEDGER"), std::string::npos);
  EXPECT_NE(screen.find("   CUSTOMER INVOICING   "), std::string::npos);
  EXPECT_NE(screen.find("MAIN MENU - Press"), std::string::npos);

  // The clock in box 8 runs while the menu waits.
  std::string first = Clock(screen);
  ASSERT_FALSE(first.empty()) << screen;
  std::this_thread::sleep_for(std::chrono::milliseconds(2200));
  EXPECT_NE(Clock(tmux.Capture("a")), first);

  tmux.Send("a", {"2", "3"});
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  screen = tmux.Capture("a");
  if (RouteChoice("2", "3") == nullptr) {
    EXPECT_NE(screen.find("MAIN MENU - Press"), std::string::npos) << screen;  // beeped, stayed
    tmux.Send("a", {"Q"});
  } else {
    EXPECT_EQ(screen.find("MAIN MENU - Press"), std::string::npos) << screen;
    tmux.Send("a", {"Escape"});
    ASSERT_TRUE(tmux.WaitForText("a", "MAIN MENU - Press", &screen)) << screen;
    tmux.Send("a", {"Q"});
  }
  EXPECT_TRUE(tmux.WaitForText("a", "KESTREL LEDGER ENDED - CAUTION:  MAKE FREQUENT FILE BACKUPS!",
                               &screen))
      << screen;
}

TEST_F(MenuTmuxTest, SecondWorkstationWaitsWhileTheFirstIsInsideAStep) {
  std::map<int, std::string> company = SetUpCompany();
  company[25] = setup::MakePasswordVerifier("OPEN");
  WriteProfile(company);
  // The first workstation stops at the password question, inside the start-up step: it holds
  // the company's files there.
  ASSERT_TRUE(tmux.Start("first", Command()));
  ASSERT_TRUE(tmux.WaitForText("first", "Type your SECURITY PASSWORD", &screen)) << screen;
  ASSERT_TRUE(tmux.Start("second", Command()));
  EXPECT_TRUE(tmux.WaitForText(
      "second", "KESTREL LEDGER database is in use.  Please stand by/press Esc key to abort...",
      &screen))
      << screen;
  // The first reaches the main menu, where it holds nothing: the second gets in.
  tmux.Send("first", {"o", "p", "e", "n"});
  ASSERT_TRUE(tmux.WaitForText("first", "MAIN MENU - Press", &screen)) << screen;
  EXPECT_TRUE(tmux.WaitForText("second", "Type your SECURITY PASSWORD", &screen)) << screen;
  tmux.Send("second", {"O", "P", "E", "N"});
  EXPECT_TRUE(tmux.WaitForText("second", "MAIN MENU - Press", &screen)) << screen;
  // Both at the menu: each can leave.
  tmux.Send("first", {"Q"});
  tmux.Send("second", {"Q"});
  EXPECT_TRUE(tmux.WaitForText("first", "KESTREL LEDGER ENDED", &screen)) << screen;
  EXPECT_TRUE(tmux.WaitForText("second", "KESTREL LEDGER ENDED", &screen)) << screen;
}

TEST_F(MenuTmuxTest, At80By24RowsTwoToTwentyFiveShowAndRowOneIsTheWindowTitle) {
  WriteProfile(SetUpCompany());
  // tmux does not grow its window on request: the program stays at 24 rows.
  ASSERT_TRUE(tmux.Start("a", Command(), 80, 24));
  ASSERT_TRUE(tmux.WaitForText("a", "MAIN MENU - Press", &screen)) << screen;
  std::vector<std::string> rows = testing::ScreenLines(screen);
  ASSERT_GE(rows.size(), 24u) << screen;
  // Row 2, the key legend, is the top line; row 1 (company and clock) is the title instead.
  EXPECT_NE(rows[0].find("Esc=Menu"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Co/div 001-ACME SUPPLY"), std::string::npos) << screen;
  EXPECT_NE(rows[23].find("MAIN MENU - Press"), std::string::npos) << screen;
  EXPECT_NE(tmux.Title("a").find("Co/div 001-ACME SUPPLY"), std::string::npos) << tmux.Title("a");

  // Into 2.4, its prompt on the last line (row 25), and back.
  tmux.Send("a", {"2", "4"});
  ASSERT_TRUE(tmux.WaitForText("a", "Enter ACCOUNT NAME/NUMBER", &screen)) << screen;
  rows = testing::ScreenLines(screen);
  ASSERT_GE(rows.size(), 24u) << screen;
  EXPECT_NE(rows[23].find("Enter ACCOUNT NAME/NUMBER"), std::string::npos) << screen;
  tmux.Send("a", {"Escape"});
  ASSERT_TRUE(tmux.WaitForText("a", "MAIN MENU - Press", &screen)) << screen;
  EXPECT_NE(testing::ScreenLines(screen)[0].find("Esc=Menu"), std::string::npos) << screen;

  // Given 25 rows, the status line is on the screen again.
  tmux.Resize("a", 80, 25);
  EXPECT_TRUE(tmux.WaitForText("a", "Co/div 001-ACME SUPPLY", &screen)) << screen;
  tmux.Send("a", {"Q"});
  EXPECT_TRUE(tmux.WaitForText("a", "KESTREL LEDGER ENDED", &screen)) << screen;
}

TEST_F(MenuTmuxTest, BelowTwentyFourRowsTheMessageStaysAndEscEndsTheProgram) {
  WriteProfile(SetUpCompany());
  ASSERT_TRUE(tmux.Start(
      "a",
      "TERM=xterm-256color " + ShellQuote(KESTREL_BINARY) + " --home " + ShellQuote(dir.path()), 80,
      23));
  ASSERT_TRUE(tmux.WaitForText("a", "needs a terminal of at least 80 columns", &screen)) << screen;
  tmux.Send("a", {"Escape"});
  EXPECT_TRUE(tmux.WaitForEnd("a")) << tmux.Capture("a");
}

}  // namespace
}  // namespace kestrel::menu
