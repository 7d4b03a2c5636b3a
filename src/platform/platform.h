// Platform: the bundle of operating-system services a session runs on. Everything above this
// folder reaches the operating system through these references only.
#pragma once

#include <stdexcept>

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "platform/screen.h"
#include "platform/shell.h"

namespace kestrel::platform {

struct Platform {
  Screen& screen;
  Keyboard& keyboard;
  Printer& printer;
  Clock& clock;
  FileSystem& files;
  Shell& shell;
};

// Thrown to leave the program from any depth (end of run, fatal error); caught by main and by
// the test harness, which restore the terminal or stop the session.
struct ProgramExit {
  int code = 0;
};

// Ends the program after a failure that cannot be handled, with the host error in the report.
[[noreturn]] void Fatal(const std::string& report);
// The report of the last Fatal call, for main to print once the terminal is restored.
const std::string& LastFatalReport();

}  // namespace kestrel::platform
