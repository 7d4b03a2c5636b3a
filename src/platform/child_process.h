// Starting and waiting for child processes (the DOS shell, a printer command). The child gets
// the default signal actions back (the parent may be ignoring SIGPIPE or SIGINT) and a failed
// exec is reported to the parent as a status rather than as a silent exit code.
#pragma once

#include <string>
#include <vector>

#include "platform/status.h"

namespace kestrel::platform {

struct ChildSetup {
  int stdinFd = -1;  // -1: inherited
  int stdoutFd = -1;
  int stderrFd = -1;
  std::string directory;  // empty: inherited
};

// Starts argv[0] (searched in PATH when it has no "/") with the arguments argv.
Status StartChild(const std::vector<std::string>& argv, const ChildSetup& setup, int* pid);
// Waits for the child; `exitCode` is its exit status, or 128 + signal when a signal ended it.
Status WaitChild(int pid, int* exitCode);

// Writing to a pipe whose reader has gone must give an error, not end the program.
void IgnoreBrokenPipes();

}  // namespace kestrel::platform
