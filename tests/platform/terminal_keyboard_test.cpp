#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/terminal.h"

namespace kestrel::platform {
namespace {

// The real keyboard in a pseudo-terminal of 80 x 25: a child process starts the terminal screen
// and reports every key it reads, by name, one a line, on a pipe.
class TerminalKeys {
 public:
  TerminalKeys() {
    int report[2];
    if (pipe(report) != 0) return;
    struct winsize size {};
    size.ws_row = 25;
    size.ws_col = 80;
    pid_ = forkpty(&terminal_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      close(report[0]);
      setenv("TERM", "xterm-256color", 1);
      setenv("ESCDELAY", "25", 1);
      TerminalScreen screen;
      if (!screen.Start().ok()) _exit(2);
      TerminalKeyboard keyboard(screen);
      auto say = [&](const std::string& line) {
        if (write(report[1], line.data(), line.size()) < 0) _exit(3);
      };
      say("ready\n");
      for (;;) {
        const Key key = keyboard.Read();
        say(KeyName(key) + "\n");
        if (key.IsChar('q')) break;
      }
      screen.Stop();
      _exit(0);
    }
    close(report[1]);
    report_ = report[0];
    fcntl(terminal_, F_SETFL, fcntl(terminal_, F_GETFL) | O_NONBLOCK);
  }
  ~TerminalKeys() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (terminal_ >= 0) close(terminal_);
    if (report_ >= 0) close(report_);
  }

  bool Started() { return pid_ > 0 && NextLine() == "ready"; }
  void Type(const std::string& bytes) {
    ASSERT_EQ(write(terminal_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // The next line the child reports (empty when it reported nothing within 10 s); what it
  // draws meanwhile is read and thrown away, so that it never waits on a full terminal.
  std::string NextLine() {
    for (;;) {
      if (size_t end = lines_.find('\n'); end != std::string::npos) {
        std::string line = lines_.substr(0, end);
        lines_.erase(0, end + 1);
        return line;
      }
      struct pollfd fds[2] = {{report_, POLLIN, 0}, {terminal_, POLLIN, 0}};
      if (poll(fds, 2, 10000) <= 0) return "";
      char buffer[4096];
      if (fds[1].revents & POLLIN) {
        if (read(terminal_, buffer, sizeof buffer) < 0) return "";
      }
      if (fds[0].revents & (POLLIN | POLLHUP)) {
        const ssize_t n = read(report_, buffer, sizeof buffer);
        if (n <= 0) return "";
        lines_.append(buffer, static_cast<size_t>(n));
      }
    }
  }

 private:
  pid_t pid_ = -1;
  int terminal_ = -1;
  int report_ = -1;
  std::string lines_;
};

TEST(PlatformTerminalKeyboard, EscapeSequencesAndALoneEscInARealTerminal) {
  struct Case {
    std::string typed;  // sent in one write, as a terminal sends one key
    std::vector<Key> keys;
  };
  const Case cases[] = {
      {"\x1b", {Key::Of(KeyCode::kEsc)}},
      {"\x1b\x1b", {Key::Of(KeyCode::kEsc), Key::Of(KeyCode::kEsc)}},
      {"\x1b"
       "1",
       {Key::F(1)}},  // Alt+1
      {"\x1b"
       "0",
       {Key::F(10)}},             // Alt+0
      {"\x1bOP", {Key::F(1)}},    // known to the terminal description
      {"\x1b[11~", {Key::F(1)}},  // not known to it: read by the decoder
      {"\x1b[B", {Key::Of(KeyCode::kDown)}},
      {"a", {Key::Char('a')}},
  };
  TerminalKeys terminal;
  ASSERT_TRUE(terminal.Started());
  for (const Case& c : cases) {
    terminal.Type(c.typed);
    for (const Key& key : c.keys) EXPECT_EQ(terminal.NextLine(), KeyName(key)) << c.typed;
  }
  // A key typed after a lone Esc's answer is a key of its own, not the rest of a sequence.
  terminal.Type("\x1b");
  EXPECT_EQ(terminal.NextLine(), KeyName(Key::Of(KeyCode::kEsc)));
  terminal.Type("2");
  EXPECT_EQ(terminal.NextLine(), KeyName(Key::Char('2')));
  terminal.Type("q");
  EXPECT_EQ(terminal.NextLine(), KeyName(Key::Char('q')));
}

TEST(PlatformTerminalKeyboard, AClosedTerminalEndsAWaitWithATimeLimit) {
  // The menu's clock waits for a key a fifth of a second at a time. The terminal is closed
  // while a wrapper that outlives the hang-up (strace, a shell script) leads the session, so
  // that no hang-up signal comes: the program must end instead of going round at full speed.
  struct winsize size {};
  size.ws_row = 25;
  size.ws_col = 80;
  int terminal = -1;
  const pid_t leader = forkpty(&terminal, nullptr, nullptr, &size);
  ASSERT_GE(leader, 0);
  if (leader == 0) {
    signal(SIGHUP, SIG_IGN);
    const pid_t program = fork();
    if (program == 0) {
      setenv("TERM", "xterm-256color", 1);
      TerminalScreen screen;
      if (!screen.Start().ok()) _exit(2);
      signal(SIGHUP, SIG_IGN);
      TerminalKeyboard keyboard(screen);
      int code = 0;
      try {
        for (;;) keyboard.ReadFor(200);
      } catch (const ProgramExit& ended) {
        code = ended.code;
      }
      screen.Stop();
      _exit(code == 2 ? 0 : 1);
    }
    int status = 0;
    waitpid(program, &status, 0);
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 3);
  }
  // The first frame drawn: the program waits for keys.
  struct pollfd p {
    terminal, POLLIN, 0
  };
  ASSERT_EQ(poll(&p, 1, 10000), 1);
  close(terminal);
  int status = 0;
  pid_t ended = 0;
  for (int i = 0; i < 1000 && ended == 0; ++i) {
    ended = waitpid(leader, &status, WNOHANG);
    if (ended == 0) usleep(10000);
  }
  if (ended == 0) {
    kill(-leader, SIGKILL);
    waitpid(leader, &status, 0);
    FAIL() << "the program still waits for keys 10 s after its terminal was closed";
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the program did not end through the failed reads";
}

}  // namespace
}  // namespace kestrel::platform
