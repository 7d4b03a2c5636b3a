// RunProgram: the program's outer loop — command line check, profile load, first file open
// under the in-use wait, and the dispatcher.
#pragma once

#include <string>

#include "data/session.h"

namespace kestrel::start {

// Runs until the program ends; returns the exit status. `commandLine` is the system's part of
// the command line (the arguments not meant for the platform layer, joined by blanks).
int RunProgram(data::Session& session, const std::string& commandLine);

}  // namespace kestrel::start
