// RunProgram: the program's outer loop — the command line check, the profile load, the first
// file opened under the in-use wait, and the dispatcher:
//
//   load the profile -> open ACCOUNT -> Dispatch -> step code 10: load the profile again
//                                                -> 19001-19009: open the help file, Dispatch
//                                                -> otherwise: open ACCOUNT again, Dispatch
//
// The program ends by platform::ProgramExit thrown from below (the end of run, the password and
// date limits, a fatal error), which the caller catches.
#pragma once

#include <string>

#include "data/session.h"

namespace kestrel::start {

// Runs until the program ends. Returns only for the command error (status 1). `commandLine`
// is the system's part of the command line (the arguments not meant for the platform layer,
// joined by blanks): "b" or "B" is refused, anything else is ignored.
int RunProgram(data::Session& session, const std::string& commandLine);

// Opens file 1 (ACCOUNT) of the current company under the in-use wait; when the operator gives
// up the step code is 23000.
void OpenFirstDataFile(data::Session& session);

}  // namespace kestrel::start
