// Conversion: bringing a data set written by an earlier release up to the current layouts.
//
// ACCOUNT record 1 says which layout the data set has:
//   no marker                      50-byte entries, 166-byte headers      -> stages A, B, C
//   "***" in EntEmployeeInitials   54-byte entries, 170-byte headers      -> stages B, C
//   "####" in EntHours as well     54-byte entries, 174-byte headers      -> stage C
//   "%%%%" in EntInvoiceRecord     current (58 / 174)
// Stage A lengthens the entries by EntEmployeeRecord (-1; 0 in record 1, which gets "***"),
// the headers by HdrEmployeeRecord (0), and completes a chart of at most 100 records with
// blank expense accounts up to 100 and the four standard income accounts 101-104. Stage B
// lengthens the headers by HdrRegularItem (0) and writes "####". Stage C lengthens the entries
// by EntInvoiceRecord, found by searching the invoice file for the entry's invoice number, and
// writes "%%%%". Each stage goes on into the next.
//
// Safety. A file is rewritten under a new name (NACCT, NACCTHDR), made durable, and only then
// put in place by renames (old -> SAC / OACTHDR, new -> the real name, old deleted), so the old
// file survives until the new one has taken its place. ACCOUNT carries its own markers, so its
// layout can always be read from it. ACCTHDR carries nothing, and a stage can stop between
// its ACCOUNT and ACCTHDR steps; so while an upgrade is under way the journal file
// DataPrefix + "UPGRADE" + CompanySuffix records the record length ACCTHDR really has, whether
// a NACCTHDR is complete and waiting to replace it, and whether the chart still needs its
// records. An interrupted upgrade therefore resumes at the next start with nothing lost:
// RecoverInterruptedConversion first puts back or finishes any half-done renames, and the
// format check then carries on from what the markers and the journal say.
#pragma once

#include "data/session.h"
#include "platform/status.h"

namespace kestrel::data {

inline constexpr char kUpgradeMessage[] = "Database upgrade in progress.  Stand by...";

// Temporary and journal names (base names; prefix and suffix are added).
inline constexpr char kNewAccountBase[] = "NACCT";
inline constexpr char kOldAccountBase[] = "SAC";
inline constexpr char kNewHeaderBase[] = "NACCTHDR";
inline constexpr char kOldHeaderBase[] = "OACTHDR";
inline constexpr char kUpgradeJournalBase[] = "UPGRADE";

// Undoes or finishes the renames of an upgrade that was interrupted: a SAC beside a missing or
// empty ACCOUNT (which opening file 1 may just have created) is put back; a SAC beside a real
// ACCOUNT is the leftover of a finished swap and goes; leftover NACCT files go; the ACCTHDR
// swap is finished when the journal says its new file is complete, else undone. Closes the
// channels of the files it touches.
platform::Status RecoverInterruptedConversion(Session& session);

// The format check of ACCOUNT (channel 1, opened when it is not): an empty file gets its
// control record with the three markers; a current one is left; an older one is upgraded,
// showing "Database upgrade in progress.  Stand by..." on row 25. Ends with ACCOUNT on
// channel 1 and ACCTHDR on channel 3. A failure stops the upgrade where it is; the next start
// resumes it.
platform::Status CheckAccountFormat(Session& session);

}  // namespace kestrel::data
