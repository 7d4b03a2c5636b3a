#include "start/run_program.h"

namespace kestrel::start {

// Placeholder until the outer loop lands: the program starts and ends at once.
int RunProgram(data::Session&, const std::string&) { return 0; }

}  // namespace kestrel::start
