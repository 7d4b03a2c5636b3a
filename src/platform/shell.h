// Shell: the command interpreter as a child process on the real terminal.
#pragma once

#include "platform/status.h"

namespace kestrel::platform {

class Shell {
 public:
  virtual ~Shell() = default;
  // Runs the interactive command interpreter and waits until the operator leaves it.
  virtual Status RunInteractive() = 0;
};

}  // namespace kestrel::platform
