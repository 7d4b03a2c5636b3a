// RealShell: the operator's command interpreter ($SHELL, else /bin/sh) as a child process on the
// real terminal. The program's screen is put aside while it runs (its last text is printed so
// the "Type EXIT" line stays readable) and drawn again afterwards. Ctrl-C and Ctrl-Z typed in
// the shell belong to the shell, not to the program waiting for it.
#pragma once

#include <functional>
#include <string>

#include "platform/shell.h"

namespace kestrel::platform {

class TerminalScreen;

class RealShell : public Shell {
 public:
  // `screen` may be null (no terminal to put aside). `directory` gives the folder the shell
  // starts in (the current DOS directory); empty or missing: the program's own. `shellPath`
  // overrides $SHELL.
  explicit RealShell(TerminalScreen* screen, std::function<std::string()> directory = {},
                     std::string shellPath = "");

  // Fails (with the host error) only when the command interpreter cannot be started.
  Status RunInteractive() override;
  // The command interpreter that RunInteractive starts.
  std::string ShellPath() const;

 private:
  TerminalScreen* screen_;
  std::function<std::string()> directory_;
  std::string shellPath_;
};

}  // namespace kestrel::platform
