// Stepping out to the command interpreter and back (main-menu entry D), and leaving the system
// (entry Q, Esc on the main menu, Q in a sub-menu, the security password limit).
#pragma once

#include "data/session.h"

namespace kestrel::menu {

// The end-of-run message, shown by every way of leaving.
inline constexpr char kEndOfRunMessage[] =
    "KESTREL LEDGER ENDED - CAUTION:  MAKE FREQUENT FILE BACKUPS!";

// Clears the screen in 7 on 0, shows the DOS shell line and runs the command interpreter until
// the operator leaves it. On a hard disk (profile element 16 "Y") the shell starts in the root
// directory and the program resumes in its own directory (\KSLDIR), wherever it was before.
// No file is closed or reopened around it. A shell that cannot be started ends the program with
// the platform's error report.
void DosShell(data::Session& s);

// Clears the whole screen in 7 on 0, shows the end-of-run message, closes the files and ends
// the program (platform::ProgramExit with code 0).
[[noreturn]] void EndRun(data::Session& s);

}  // namespace kestrel::menu
