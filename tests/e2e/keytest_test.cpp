// The real program in a real terminal: kestrel --keytest in a detached tmux session of 80 x 25,
// keys sent with send-keys, the screen read back with capture-pane.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// One tmux server of our own (a private socket), killed with everything in it at the end.
class Tmux {
 public:
  Tmux() {
    static int serial = 0;
    socket_ = "kestrel-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
  }
  ~Tmux() { Run({"kill-server"}); }

  static bool Installed() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

  bool Start(const std::string& command, int cols, int rows) {
    return Run({"new-session", "-d", "-s", kSession, "-x", std::to_string(cols), "-y",
                std::to_string(rows), command}) == 0;
  }
  void Send(const std::vector<std::string>& keys) {
    std::vector<std::string> args = {"send-keys", "-t", kSession};
    args.insert(args.end(), keys.begin(), keys.end());
    Run(args);
  }
  std::string Capture() {
    std::string out;
    Run({"capture-pane", "-p", "-t", kSession}, &out);
    return out;
  }
  bool Alive() { return Run({"has-session", "-t", kSession}) == 0; }
  void Resize(int cols, int rows) {
    Run({"resize-window", "-t", kSession, "-x", std::to_string(cols), "-y", std::to_string(rows)});
  }

  // Polls the screen until `pred` holds or `seconds` pass; the last screen is in *screen.
  template <typename Pred>
  bool WaitFor(Pred pred, std::string* screen, double seconds = 5.0) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      *screen = Capture();
      if (pred(*screen)) return true;
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
  }
  bool WaitForText(const std::string& text, std::string* screen, double seconds = 5.0) {
    return WaitFor([&](const std::string& s) { return s.find(text) != std::string::npos; }, screen,
                   seconds);
  }

 private:
  static constexpr const char* kSession = "keytest";

  int Run(const std::vector<std::string>& args, std::string* out = nullptr) {
    // A UTF-8 locale for the server so the box characters come back as they were drawn; no
    // TMUX variable so that a test run inside tmux does not count as nesting.
    std::string command =
        "env -u TMUX LANG=C.UTF-8 LC_ALL=C.UTF-8 tmux -L " + Quote(socket_) + " -f /dev/null";
    for (const std::string& a : args) command += " " + Quote(a);
    command += " 2>/dev/null";
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, p)) > 0)
      if (out) out->append(buf, got);
    int status = ::pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string socket_;
};

std::vector<std::string> Lines(const std::string& screen) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= screen.size()) {
    size_t nl = screen.find('\n', start);
    if (nl == std::string::npos) nl = screen.size();
    lines.push_back(screen.substr(start, nl - start));
    start = nl + 1;
  }
  return lines;
}

// "Key: F1" as the key line shows it: the name and then blanks, so F1 is not F10.
std::string KeyLine(const std::string& name) { return "Key: " + name + "  "; }

class PlatformKeyTestTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Tmux::Installed()) GTEST_SKIP() << "tmux is not installed";
  }
  std::string Command() const { return Quote(KESTREL_BINARY) + " --keytest"; }
};

TEST_F(PlatformKeyTestTmux, DrawsTheFrameAndNamesEveryKey) {
  Tmux tmux;
  ASSERT_TRUE(tmux.Start(Command(), 80, 25));
  std::string screen;
  ASSERT_TRUE(tmux.WaitForText("KESTREL LEDGER KEY TEST", &screen)) << screen;

  std::vector<std::string> rows = Lines(screen);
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
    tmux.Send(step.keys);
    EXPECT_TRUE(tmux.WaitForText(KeyLine(step.name), &screen))
        << "sent " << step.keys.back() << ", wanted " << step.name << "\n"
        << screen;
  }

  tmux.Send({"q", "q"});
  bool ended = false;
  for (int i = 0; i < 100 && !ended; ++i) {
    ended = !tmux.Alive();
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(ended) << "the key test did not end on Q Q";
}

TEST_F(PlatformKeyTestTmux, ATooSmallTerminalWaitsUntilItIsEnlarged) {
  Tmux tmux;
  ASSERT_TRUE(tmux.Start(Command(), 80, 24));
  std::string screen;
  ASSERT_TRUE(tmux.WaitForText("needs a terminal of at least 80 columns by 25 rows", &screen))
      << screen;
  tmux.Resize(80, 25);
  EXPECT_TRUE(tmux.WaitForText("KESTREL LEDGER KEY TEST", &screen)) << screen;
  tmux.Send({"F7"});
  EXPECT_TRUE(tmux.WaitForText(KeyLine("F7"), &screen)) << screen;
  tmux.Send({"Escape"});
  tmux.Send({"Escape"});
  bool ended = false;
  for (int i = 0; i < 100 && !ended; ++i) {
    ended = !tmux.Alive();
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(ended) << "the key test did not end on Esc Esc";
}

}  // namespace
