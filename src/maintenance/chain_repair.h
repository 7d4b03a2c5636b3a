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
//   - BALSHT records 1 and 2 hold the sums of the receivable and payable balances.
// A header's name link outside LOOKUP is reported; a third-address-line or remarks link
// outside NMESSAG is reported and set to 0.
//
// The target depends only on the entries and the carried balances, which the repair never
// changes, and only fields that differ from it are written: a repair cut off anywhere leaves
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

struct ChainRepairResult {
  std::vector<std::string> report;  // the lines for the printer, in header order
  int64_t linksChanged = 0;         // entry links rewritten
  int64_t headersChanged = 0;       // headers rewritten
  bool totalsChanged = false;
};

// Called while a record is worked on (1: entry pass, 2: header pass), for the progress rows.
using RepairProgress = void (*)(void* context, int pass, int64_t record);

// Runs the repair over the open company files (OpenCompanyFiles and ComputeFileCounts done),
// making each group of writes durable before the next. Returns the first failure.
platform::Status RepairChains(data::Session& s, ChainRepairResult* result,
                              RepairProgress progress = nullptr, void* context = nullptr);

}  // namespace kestrel::maintenance
