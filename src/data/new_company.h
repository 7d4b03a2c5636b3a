// Creating a new company: its profile defaults, its standard chart of accounts and the check
// that the operating system allows enough open files (CONFIG.SYS on drive C:, or on the system
// diskette in drive A: for a two-diskette installation).
#pragma once

#include <string>
#include <vector>

#include "data/session.h"
#include "platform/status.h"

namespace kestrel::data {

inline constexpr char kPlaceSystemDiskette[] =
    "Place your DOS system diskette in Drive A: then Press C/R";
inline constexpr char kRestartMessage[] = "Re-start KESTREL LEDGER System now.";
inline constexpr char kRebootMessage[] =
    "A DOS System RE-BOOT is required.  After re-booting, restart KESTREL LEDGER     to "
    "continue with the system setup process.  RE-BOOT now.                        (Hold down "
    "Alt-Ctrl-Del keys simultaneously to re-boot.)";
// Below this many FILES= the two lines FILES=20 and BUFFERS=20 are added.
inline constexpr int kFewestFiles = 15;

// The FILES= count of CONFIG.SYS lines: the number after the last line that begins with
// "FILES=" in any letter case; 0 when there is none.
int FilesSetting(const std::vector<std::string>& configLines);

// Stores the new-company defaults and writes the profile, writes the 104-record standard chart
// (EXPACC2, budgets 0), checks CONFIG.SYS (creating it empty when missing and adding
// FILES=20 and BUFFERS=20 when it allows 14 files or fewer) and ends the program with the
// message to restart (or to re-boot after CONFIG.SYS was changed). Returns only when a file
// cannot be written, with that failure.
platform::Status InitializeCompany(Session& session);

}  // namespace kestrel::data
