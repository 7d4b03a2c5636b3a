// File 1 (ACCOUNT) of the current company, opened under the data layer's "database is in use"
// wait (data::OpenRecordFileWaiting): another workstation inside a step holds it, and a step
// may only start once it is free.
#pragma once

#include "data/session.h"

namespace kestrel::menu {

// Opens ACCOUNT (58-byte records) on channel 1, waiting while another workstation holds it,
// and takes the in-use message off row 25 once it is open. Returns false when the operator
// gave up with Esc (the step code is then 23000). Any other failure ends the program with the
// platform's report.
bool OpenAccountFile(data::Session& s);

}  // namespace kestrel::menu
