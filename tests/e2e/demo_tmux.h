// The real program in a real terminal for the end-to-end tests: a tmux server of its own (a
// private socket, a session name of its own), 80 x 25, keys sent with send-keys, the screen
// read back with capture-pane. Every wait polls the screen until what is expected shows or a
// time-out passes; nothing sleeps for a fixed time. The server is killed with everything in
// it when the object goes.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace kestrel::testing {

inline std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class TmuxTerminal {
 public:
  TmuxTerminal() {
    static int serial = 0;
    const std::string id = std::to_string(::getpid()) + "-" + std::to_string(++serial);
    socket_ = "kestrel-demo-" + id;
    session_ = "demo-" + id;
  }
  ~TmuxTerminal() { Run({"kill-server"}); }
  TmuxTerminal(const TmuxTerminal&) = delete;

  static bool Installed() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

  bool Start(const std::string& command, int cols = 80, int rows = 25) {
    return Run({"new-session", "-d", "-s", session_, "-x", std::to_string(cols), "-y",
                std::to_string(rows), command}) == 0;
  }
  // Keys as send-keys names them ("Enter", "Escape", "F6", "Space") or text to type.
  void Keys(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) Run({"send-keys", "-t", session_, key});
  }
  void Type(const std::string& text) { Run({"send-keys", "-t", session_, "-l", text}); }

  std::string Screen() {
    std::string out;
    Run({"capture-pane", "-p", "-t", session_}, &out);
    return out;
  }
  bool Alive() { return Run({"has-session", "-t", session_}) == 0; }

  // Polls until `done` holds for the screen; the last screen is kept in LastScreen().
  bool WaitFor(const std::function<bool(const std::string&)>& done, double seconds = 15.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      last_ = Screen();
      if (done(last_)) return true;
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
  }
  bool WaitForText(const std::string& text, double seconds = 15.0) {
    return WaitFor([&](const std::string& s) { return s.find(text) != std::string::npos; },
                   seconds);
  }
  // Row r (1-25) of a screen as capture-pane gives it.
  static std::string RowOf(const std::string& screen, int r) {
    size_t start = 0;
    for (int i = 1; i < r; ++i) {
      start = screen.find('\n', start);
      if (start == std::string::npos) return "";
      ++start;
    }
    const size_t end = screen.find('\n', start);
    return screen.substr(start, end == std::string::npos ? std::string::npos : end - start);
  }
  std::string Row(int r) const { return RowOf(last_, r); }
  // Polls until the prompt line (row 25) holds `text`.
  bool WaitForPrompt(const std::string& text, double seconds = 15.0) {
    return WaitFor(
        [&](const std::string& s) { return RowOf(s, 25).find(text) != std::string::npos; },
        seconds);
  }
  bool WaitForExit(double seconds = 15.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (Alive()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    return true;
  }
  const std::string& LastScreen() const { return last_; }

 private:
  int Run(const std::vector<std::string>& args, std::string* out = nullptr) {
    // A UTF-8 locale so that box characters come back as drawn; no TMUX variable, so that a
    // test run inside tmux does not count as nesting.
    std::string command =
        "env -u TMUX LANG=C.UTF-8 LC_ALL=C.UTF-8 tmux -L " + ShellQuote(socket_) + " -f /dev/null";
    for (const std::string& a : args) command += " " + ShellQuote(a);
    command += " 2>/dev/null";
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, p)) > 0)
      if (out) out->append(buf, got);
    const int status = ::pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string socket_;
  std::string session_;
  std::string last_;
};

}  // namespace kestrel::testing
