// `kestrel --export-journal FILE [--company XXX]`: the journal export of reports/journal_export.h
// run from the command line, without a screen. The company's profile gives the data location;
// its files are opened as a step opens them (an update a crash interrupted is finished first)
// and the journal is written to the host file FILE whole or not at all.
#pragma once

#include <string>

#include "platform/platform.h"

namespace kestrel::start {

// Exit status 0 when the journal was written; 1 with a one-line `message` when the company's
// data set cannot be read or the file cannot be written.
int RunJournalExport(platform::Platform& platform, const std::string& company,
                     const std::string& file, std::string* message);

}  // namespace kestrel::start
