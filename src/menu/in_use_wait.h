// The "database is in use" wait: a record file held by another workstation (the platform's
// PermissionDenied) is retried until it opens, with a message on row 25, and the operator may
// give up with Esc. Any other failure to open ends the program with the platform's report.
#pragma once

#include <memory>
#include <string>

#include "data/session.h"
#include "platform/file_system.h"

namespace kestrel::menu {

inline constexpr char kInUseMessage[] =
    "KESTREL LEDGER database is in use.  Please stand by/press Esc key to abort...";

// Opens `dosName` with `recordLength`-byte records, waiting while another workstation holds it.
// Returns false when the operator pressed Esc; the step code is then 23000.
bool OpenUnderInUseWait(data::Session& s, const std::string& dosName, int recordLength,
                        std::unique_ptr<platform::RecordFile>* out);

// Opens file 1 (ACCOUNT, 58-byte records) of the current company under the wait; a successful
// open takes the in-use message away.
bool OpenAccountFile(data::Session& s);

}  // namespace kestrel::menu
