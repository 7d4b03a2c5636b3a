// Chain repair: puts the account chains of ACCOUNT, the first/last-entry links and balances of
// ACCTHDR and the receivable and payable totals of BALSHT back in agreement with the entries
// the file counts. A posting cut short by a crash can leave a counted entry that no chain
// reaches, a chain that runs past its header's last entry, a balance or a total one entry
// behind (see accounts/write_entry.h); damaged links can point anywhere.
//
// What the repair makes true, from the counted entries alone (records 2 to records in use):
//   - every entry that names an account of the file (its header record, and the ID code of
//     that account's look-up record when it has one) is on that account's chain, the chain in
//     record order, its last entry linked to 0; any other entry is linked to 0;
//   - each header's first- and last-entry links name the ends of its chain (0 for none) and
//     its balance is the carried-forward balance plus the cents of every entry on the chain;
//   - BALSHT records 1 and 2 hold the sums of the receivable and payable balances;
//   - ACCOUNT record 1 counts the records in use and the headers the file holds.
// The records in use are those record 1 counts, as far as the file holds them, and up to any
// account's last entry that lies past the count and names that account.
// A header's name link outside LOOKUP is reported; a third-address-line or remarks link
// outside NMESSAG is reported and set to 0.
//
// The target depends only on the entries and the carried balances, which the repair changes
// only for an account whose chain ran past the end of the file (in the same write as the links
// that made it so), and only fields that differ from it are written: a repair cut off anywhere leaves
// a data set that the next repair brings to the same end, and consistent files are left
// byte for byte as they were.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/session.h"
#include "platform/status.h"

namespace kestrel::maintenance {

inline constexpr char kBadNamePointer[] = "account header has bad NAME POINTER:  account no.";
inline constexpr char kMissingAddress3[] =
    "account header missing LAST LINE OF ADDRESS DATA:  account no.";
inline constexpr char kMissingRemarks[] = "account header missing MESSAGE FIELD DATA:  account no.";

// What the repair cannot bring back is reported too: entries and accounts the files no longer
// hold, and, for each account whose chain began or ended past the records ACCOUNT holds and
// whose balance its remaining entries do not make up, the amount the lost entries held. That
// amount becomes part of the account's balance carried forward, so that the balance itself
// stays what it was rather than what the remaining entries add up to.
inline constexpr char kPartEntryCut[] =
    "ACCOUNT ended inside a record:  the part record was cut off";
inline constexpr char kPartHeaderCut[] =
    "ACCTHDR ended inside a record:  the part record was cut off";
inline constexpr char kEntriesMissing[] = "ACCOUNT is missing records:  counted ";
inline constexpr char kAccountsMissing[] = "ACCTHDR is missing account headers:  counted ";
inline constexpr char kLostEntries[] = "entries lost past the end of ACCOUNT:  account no.";

struct ChainRepairResult {
  std::vector<std::string> report;  // the lines for the printer, in header order
  int64_t linksChanged = 0;         // entry links rewritten
  int64_t headersChanged = 0;       // headers rewritten
  bool totalsChanged = false;
  int64_t accountsWithLostEntries = 0;
};

// Called while a record is worked on (1: entry pass, 2: header pass), for the progress rows.
using RepairProgress = void (*)(void* context, int pass, int64_t record);

// Runs the repair over the open company files (OpenCompanyFiles and ComputeFileCounts done),
// making each group of writes durable before the next. Returns the first failure.
platform::Status RepairChains(data::Session& s, ChainRepairResult* result,
                              RepairProgress progress = nullptr, void* context = nullptr);

}  // namespace kestrel::maintenance
