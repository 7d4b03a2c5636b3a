// Damage of the account files that shows when a company is opened: ACCOUNT or ACCTHDR cut off
// inside a record, ACCOUNT holding fewer records than its control record counts (a copy cut
// short), ACCTHDR holding fewer headers than ACCOUNT says it has, and account chains that
// begin or end past the entries in use. Each of them would otherwise go unnoticed until a
// posting to an affected account reads an entry that is not there. The chain repair
// (maintenance/chain_repair.h) mends every one of them.
//
// Found from the files' real lengths, ACCOUNT record 1 and one block scan of ACCTHDR: nothing
// is written.
#pragma once

#include <string>

#include "data/session.h"
#include "platform/status.h"

namespace kestrel::data {

// What is wrong with the open company files (OpenCompanyFiles and ComputeFileCounts done), in
// at most 50 characters for the prompt line; empty when nothing is. The first damage found is
// named.
platform::Status FindAccountDamage(Session& session, std::string* damage);

}  // namespace kestrel::data
