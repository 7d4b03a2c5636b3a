/*
 * Follows an account's linked entries from record to record and folds them into a running balance
 * and the chain positions that displays start from. Both visiting functions hand the same loop a
 * different decoder, one for whole entries and one for chosen fields. The balance walk uses the
 * second, and the storing variant then puts the result in the caller's header and, for an account
 * on file, in its record.
 */
#include "accounts/account_balance.h"

#include <array>

#include "accounts/account_file.h"
#include "data/money.h"
#include "data/record_codec.h"

namespace kestrel::accounts {

using platform::Status;

namespace {

// The walk itself, with `decode(bytes, &entry)` reading what the caller needs of each entry.
template <class Decode>
Status WalkLinks(data::Session& s, int64_t first, const Decode& decode,
                 const std::function<bool(int64_t, const data::EntryRecord&)>& visit) {
  platform::RecordFile* file = s.File(data::kAccountChannel);
  if (!file || first <= 0) return Status::Ok();
  // The span below is as long as the file's records while the array has a fixed size, so the
  // lengths are compared before the one is laid over the other.
  Status status = data::detail::CheckLength(file->RecordLength(), data::EntryRecord::kRecordLength);
  if (!status.ok()) return status;
  // One buffer and one record for the whole walk: each entry is read into the same place.
  std::array<uint8_t, data::EntryRecord::kRecordLength> buffer;
  const std::span<uint8_t> bytes(buffer.data(), static_cast<size_t>(file->RecordLength()));
  data::EntryRecord entry;
  // Record 1 is the control record; no chain may point to it or past the file.
  const int64_t last = file->RecordCount();
  int64_t n = first;
  // In a file of 50 records a sound chain has at most 49 entries, so 50 steps suffice. Damaged
  // links 7 to 9 to 7 are followed until the steps run out, so a visitor can meet the same entry
  // more than once.
  for (int64_t steps = 0; n >= 2 && n <= last && steps < last; ++steps) {
    status = file->Read(n, bytes);
    if (!status.ok()) return status;
    decode(bytes, &entry);
    // A stop asked for by the visitor also counts as success; a caller that must know why the walk
    // ended keeps its own flag.
    if (!visit(n, entry)) return Status::Ok();
    n = entry.EntNextEntry;
    if (n == 0) return Status::Ok();
  }
  // A bad link or used-up steps end here without an error. Only the last visited entry shows it,
  // by a next link other than 0, which is how reachedEnd is set.
  return Status::Ok();
}

}  // namespace

Status VisitChain(data::Session& s, int64_t first,
                  const std::function<bool(int64_t, const data::EntryRecord&)>& visit) {
  return WalkLinks(
      s, first,
      [](std::span<const uint8_t> bytes, data::EntryRecord* entry) {
        data::DecodeRecord(bytes, entry);
      },
      visit);
}

Status VisitChain(data::Session& s, int64_t first,
                  const data::FieldSelection<data::EntryRecord>& fields,
                  const std::function<bool(int64_t, const data::EntryRecord&)>& visit) {
  if (!fields.ok() || !fields.Includes(&data::EntryRecord::EntNextEntry))
    return Status::Invalid("a chain walk must read the entries' links");
  return WalkLinks(
      s, first,
      [&fields](std::span<const uint8_t> bytes, data::EntryRecord* entry) {
        fields.Decode(bytes, entry);
      },
      visit);
}

Status ComputeBalanceWalk(data::Session& s, const data::HeaderRecord& header, BalanceWalk* walk) {
  *walk = BalanceWalk{};
  walk->running = header.HdrCarriedBalance;
  walk->billedBalance = header.HdrCarriedBalance;
  walk->reachedEnd = header.HdrFirstEntry <= 0;
  static const data::FieldSelection<data::EntryRecord> kFields(&data::EntryRecord::EntAmount,
                                                               &data::EntryRecord::EntBilledDate,
                                                               &data::EntryRecord::EntNextEntry);
  return VisitChain(s, header.HdrFirstEntry, kFields,
                    [&](int64_t n, const data::EntryRecord& entry) {
                      // Carried balance 0, entry 5 of 50.00 (billed), entry 8 of -50.00 and entry
                      // 9 of 20.00 give 5000, 0 and 2000 cents: zeroPoint is 9, billedBalance
                      // 5000, firstUnbilled 8 and lastEntry 9.
                      walk->running += data::CentsOf(entry.EntAmount);
                      ++walk->entries;
                      walk->lastEntry = n;
                      walk->reachedEnd = entry.EntNextEntry == 0;
                      if (walk->running == 0) walk->zeroPoint = entry.EntNextEntry;
                      // The last billed entry decides: an unbilled entry standing before it is
                      // counted within billedBalance.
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
  // The caller's header is changed only after a complete walk without error, and before the record
  // test, so an unsaved account shows its balance too.
  header.HdrBalance = w.running;
  // A new account not saved yet has no record to correct.
  if (!IsAccountRecord(s, headerRecord)) return Status::Ok();
  return WriteHeaderBalance(s, headerRecord, w.running);
}

}  // namespace kestrel::accounts
