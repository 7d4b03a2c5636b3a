// The real program in a real terminal: kestrel in detached tmux sessions of 80 x 25 on a company
// of its own, keys sent with send-keys, the screen read back with capture-pane. Two sessions on
// one data set are two workstations.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "menu/routes.h"
#include "setup/security_password.h"
#include "support/harness.h"

namespace kestrel::menu {
namespace {

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// A private tmux server, killed with everything in it at the end.
class Tmux {
 public:
  Tmux() : socket_("kestrel-menu-e2e-" + std::to_string(::getpid())) {}
  ~Tmux() { Run({"kill-server"}); }
  static bool Installed() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

  bool Start(const std::string& name, const std::string& command) {
    return Run({"new-session", "-d", "-s", name, "-x", "80", "-y", "25", command}) == 0;
  }
  void Send(const std::string& name, const std::vector<std::string>& keys) {
    std::vector<std::string> args = {"send-keys", "-t", name};
    args.insert(args.end(), keys.begin(), keys.end());
    Run(args);
  }
  std::string Capture(const std::string& name) {
    std::string out;
    Run({"capture-pane", "-p", "-t", name}, &out);
    return out;
  }
  bool WaitFor(const std::string& name, const std::string& text, std::string* screen,
               double seconds = 10.0) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      *screen = Capture(name);
      if (screen->find(text) != std::string::npos) return true;
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

 private:
  int Run(const std::vector<std::string>& args, std::string* out = nullptr) {
    std::string cmd = "tmux -L " + Quote(socket_) + " -f /dev/null";
    for (const std::string& a : args) cmd += " " + Quote(a);
    cmd += " 2>/dev/null";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
      if (out) out->append(buf, n);
    return ::pclose(p);
  }
  std::string socket_;
};

class MenuTmuxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Tmux::Installed()) GTEST_SKIP() << "tmux is not installed";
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
    return "TERM=xterm-256color " + Quote(KESTREL_BINARY) + " --home " + Quote(dir.path()) +
           (args.empty() ? "" : " " + args) + "; sleep 30";
  }
  static std::string Clock(const std::string& screen) {
    std::smatch m;
    std::regex time(R"(\d\d-\d\d-\d\d    (\d\d:\d\d:\d\d))");
    return std::regex_search(screen, m, time) ? m[1].str() : "";
  }

  testing::TempDir dir;
  Tmux tmux;
  std::string screen;
};

TEST_F(MenuTmuxTest, CommandLineBEndsWithTheCommandError) {
  WriteProfile(SetUpCompany());
  ASSERT_TRUE(tmux.Start("a", Command("b")));
  EXPECT_TRUE(tmux.WaitFor("a", "PROGRAM EXECUTION COMMAND ERROR.", &screen)) << screen;
}

TEST_F(MenuTmuxTest, MainMenuChoosesTicksAndQuits) {
  WriteProfile(SetUpCompany());
  ASSERT_TRUE(tmux.Start("a", Command()));
  ASSERT_TRUE(tmux.WaitFor("a", "Q QUIT SYSTEM (also Esc)", &screen)) << screen;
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
    ASSERT_TRUE(tmux.WaitFor("a", "MAIN MENU - Press", &screen)) << screen;
    tmux.Send("a", {"Q"});
  }
  EXPECT_TRUE(
      tmux.WaitFor("a", "KESTREL LEDGER ENDED - CAUTION:  MAKE FREQUENT FILE BACKUPS!", &screen))
      << screen;
}

TEST_F(MenuTmuxTest, SecondWorkstationWaitsWhileTheFirstIsInsideAStep) {
  std::map<int, std::string> company = SetUpCompany();
  company[25] = setup::MakePasswordVerifier("OPEN");
  WriteProfile(company);
  // The first workstation stops at the password question, inside the start-up step: it holds
  // the company's files there.
  ASSERT_TRUE(tmux.Start("first", Command()));
  ASSERT_TRUE(tmux.WaitFor("first", "Type your SECURITY PASSWORD", &screen)) << screen;
  ASSERT_TRUE(tmux.Start("second", Command()));
  EXPECT_TRUE(tmux.WaitFor(
      "second", "KESTREL LEDGER database is in use.  Please stand by/press Esc key to abort...",
      &screen))
      << screen;
  // The first reaches the main menu, where it holds nothing: the second gets in.
  tmux.Send("first", {"o", "p", "e", "n"});
  ASSERT_TRUE(tmux.WaitFor("first", "MAIN MENU - Press", &screen)) << screen;
  EXPECT_TRUE(tmux.WaitFor("second", "Type your SECURITY PASSWORD", &screen)) << screen;
  tmux.Send("second", {"O", "P", "E", "N"});
  EXPECT_TRUE(tmux.WaitFor("second", "MAIN MENU - Press", &screen)) << screen;
  // Both at the menu: each can leave.
  tmux.Send("first", {"Q"});
  tmux.Send("second", {"Q"});
  EXPECT_TRUE(tmux.WaitFor("first", "KESTREL LEDGER ENDED", &screen)) << screen;
  EXPECT_TRUE(tmux.WaitFor("second", "KESTREL LEDGER ENDED", &screen)) << screen;
}

}  // namespace
}  // namespace kestrel::menu
