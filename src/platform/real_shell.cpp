#include "platform/real_shell.h"

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "platform/child_process.h"
#include "platform/terminal.h"

namespace kestrel::platform {
namespace {

// Keys that make the terminal signal its foreground processes; while the shell runs they are
// meant for the shell.
constexpr int kShellSignals[] = {SIGINT, SIGQUIT, SIGTSTP};

}  // namespace

RealShell::RealShell(TerminalScreen* screen, std::function<std::string()> directory,
                     std::string shellPath)
    : screen_(screen), directory_(std::move(directory)), shellPath_(std::move(shellPath)) {}

std::string RealShell::ShellPath() const {
  if (!shellPath_.empty()) return shellPath_;
  const char* shell = std::getenv("SHELL");
  return shell && *shell ? shell : "/bin/sh";
}

Status RealShell::RunInteractive() {
  ChildSetup setup;
  if (directory_) setup.directory = directory_();
  if (screen_ && screen_->Active()) {
    screen_->Suspend();
    std::string text = screen_->DumpText();
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction previous[std::size(kShellSignals)];
  for (size_t i = 0; i < std::size(kShellSignals); ++i)
    ::sigaction(kShellSignals[i], &ignore, &previous[i]);

  int pid = -1;
  Status s = StartChild({ShellPath()}, setup, &pid);
  if (s.ok()) {
    int exitCode = 0;
    // The operator's last command may well have failed; that is no failure of the shell.
    s = WaitChild(pid, &exitCode);
  }

  for (size_t i = 0; i < std::size(kShellSignals); ++i)
    ::sigaction(kShellSignals[i], &previous[i], nullptr);
  if (screen_) screen_->Resume();
  return s;
}

}  // namespace kestrel::platform
