/*
 * Drives a terminal program from a test by running tmux commands through the shell. Run builds the
 * command line for the object's own socket, and the methods that work on a session hand it a tmux
 * subcommand, directly or through Send and Capture. Start has to come first, since new-session
 * brings up the server the later calls talk to. Sending a key does not wait for the program's
 * answer, so the Wait methods poll the screen or the session until a deadline.
 */
#include "support/tmux.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace kestrel::testing {

std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  // A quote inside the word closes the string, adds an escaped quote and opens it again: it's
  // becomes 'it'\''s'.
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::vector<std::string> ScreenLines(const std::string& screen) {
  std::vector<std::string> lines;
  size_t start = 0;
  // With <= the empty piece after a final newline counts as a line too, so an empty screen gives
  // one line.
  while (start <= screen.size()) {
    size_t nl = screen.find('\n', start);
    if (nl == std::string::npos) nl = screen.size();
    lines.push_back(screen.substr(start, nl - start));
    start = nl + 1;
  }
  return lines;
}

TmuxServer::TmuxServer() {
  static int serial = 0;
  // The process id keeps test programs running side by side apart, the serial number the servers
  // within one of them.
  socket_ = "kestrel-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
}

TmuxServer::~TmuxServer() { Run({"kill-server"}); }

bool TmuxServer::Installed() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

bool TmuxServer::Start(const std::string& session, const std::string& command, int cols, int rows) {
  return Run({"new-session", "-d", "-s", session, "-x", std::to_string(cols), "-y",
              std::to_string(rows), command}) == 0;
}

void TmuxServer::Send(const std::string& session, const std::vector<std::string>& keys) {
  std::vector<std::string> args = {"send-keys", "-t", session};
  args.insert(args.end(), keys.begin(), keys.end());
  Run(args);
}

void TmuxServer::Type(const std::string& session, const std::string& text) {
  // Without -l tmux would take a text such as "Enter" or "Up" for the key of that name.
  Send(session, {"-l", text});
}

std::string TmuxServer::Capture(const std::string& session) {
  std::string out;
  Run({"capture-pane", "-p", "-t", session}, &out);
  return out;
}

std::string TmuxServer::Title(const std::string& session) {
  std::string out;
  Run({"display-message", "-p", "-t", session, "#{pane_title}"}, &out);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

bool TmuxServer::Alive(const std::string& session) {
  return Run({"has-session", "-t", session}) == 0;
}

void TmuxServer::Resize(const std::string& session, int cols, int rows) {
  Run({"resize-window", "-t", session, "-x", std::to_string(cols), "-y", std::to_string(rows)});
}

bool TmuxServer::WaitFor(const std::string& session,
                         const std::function<bool(const std::string&)>& pred, std::string* screen,
                         double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    *screen = Capture(session);
    // The screen is tested before the clock, so even a wait of zero seconds looks once.
    if (pred(*screen)) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
  }
}

bool TmuxServer::WaitForText(const std::string& session, const std::string& text,
                             std::string* screen, double seconds) {
  return WaitFor(
      session, [&](const std::string& s) { return s.find(text) != std::string::npos; }, screen,
      seconds);
}

bool TmuxServer::WaitForEnd(const std::string& session, double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (Alive(session)) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// Returns tmux's exit status, or -1 when the shell could not be started or did not exit normally.
int TmuxServer::Run(const std::vector<std::string>& args, std::string* out) {
  // A UTF-8 locale for the server so box characters come back as they were drawn; no TMUX
  // variable so that a test run inside tmux does not count as nesting.
  std::string command =
      "env -u TMUX LANG=C.UTF-8 LC_ALL=C.UTF-8 tmux -L " + ShellQuote(socket_) + " -f /dev/null";
  for (const std::string& a : args) command += " " + ShellQuote(a);
  command += " 2>/dev/null";
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  size_t got;
  // The pipe is read to its end even when out is null, so that tmux can finish writing before
  // pclose waits for it.
  while ((got = std::fread(buf, 1, sizeof buf, p)) > 0)
    if (out) out->append(buf, got);
  int status = ::pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace kestrel::testing
