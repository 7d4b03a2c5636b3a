#include "accounts/account_balance.h"

#include "accounts/account_file.h"
#include "data/money.h"
#include "data/record_codec.h"

namespace kestrel::accounts {

using platform::Status;

Status VisitChain(data::Session& s, int64_t first,
                  const std::function<bool(int64_t, const data::EntryRecord&)>& visit) {
  platform::RecordFile* file = s.File(data::kAccountChannel);
  if (!file || first <= 0) return Status::Ok();
  // Record 1 is the control record; no chain may point to it or past the file.
  const int64_t last = file->RecordCount();
  int64_t n = first;
  for (int64_t steps = 0; n >= 2 && n <= last && steps < last; ++steps) {
    data::EntryRecord entry;
    Status status = data::ReadRecord(*file, n, &entry);
    if (!status.ok()) return status;
    if (!visit(n, entry)) return Status::Ok();
    n = entry.EntNextEntry;
    if (n == 0) return Status::Ok();
  }
  return Status::Ok();
}

Status ComputeBalanceWalk(data::Session& s, const data::HeaderRecord& header, BalanceWalk* walk) {
  *walk = BalanceWalk{};
  walk->running = header.HdrCarriedBalance;
  walk->billedBalance = header.HdrCarriedBalance;
  walk->reachedEnd = header.HdrFirstEntry <= 0;
  return VisitChain(s, header.HdrFirstEntry, [&](int64_t n, const data::EntryRecord& entry) {
    walk->running += data::CentsOf(entry.EntAmount);
    ++walk->entries;
    walk->lastEntry = n;
    walk->reachedEnd = entry.EntNextEntry == 0;
    if (walk->running == 0) walk->zeroPoint = entry.EntNextEntry;
    if (entry.EntBilledDate != kNotBilled) {
      walk->billedBalance = walk->running;
      walk->firstUnbilled = entry.EntNextEntry;
    }
    return true;
  });
}

Status WalkAccountBalance(data::Session& s, int64_t headerRecord, data::HeaderRecord& header,
                          BalanceWalk* walk) {
  BalanceWalk local;
  BalanceWalk& w = walk ? *walk : local;
  Status status = ComputeBalanceWalk(s, header, &w);
  if (!status.ok()) return status;
  header.HdrBalance = w.running;
  // A new account not saved yet has no record to correct.
  if (!IsAccountRecord(s, headerRecord)) return Status::Ok();
  return WriteHeaderBalance(s, headerRecord, w.running);
}

}  // namespace kestrel::accounts
