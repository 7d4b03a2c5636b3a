// The company profile file "BILLH" + company suffix in the program directory: 80 text lines,
// line k holding profile element k. Loading normalizes it (created when missing, rewritten with
// exactly 80 lines) and fills in what the run derives from it (element 0, today's date, the
// sales-tax names, the data prefix), asking the hard-disk question when the data location is
// not known yet.
#pragma once

#include <string>

#include "data/session.h"

namespace kestrel::start {

// "BILLH" + the company suffix.
std::string ProfileFileName(const data::RunState& state);

// The data prefix of profile element 16: "N" gives "B:", "Y" or empty the current directory,
// any other value is itself the prefix (a drive and directory).
std::string DataPrefixOf(const data::Profile& profile);

// Reads and normalizes the profile of the current company. A failure to read or write the file
// ends the program with the platform's report.
void LoadProfile(data::Session& s);

// Writes elements 1-80, one line each.
void WriteProfile(data::Session& s);

}  // namespace kestrel::start
