// The chains of many accounts followed in one pass over ACCOUNT, read front to back in large
// blocks, instead of one walk per account.
//
// A walk hops from entry to entry across the whole file; over a million entries nearly every
// hop lands on a part of the file that is not in the processor's caches. But an account's
// entries are appended as they are posted, so its chain normally runs forward through the
// file: each entry's next entry lies further on. One pass in record order then meets every
// chain's entries in chain order, and only the entries of the chains asked for are decoded.
//
// A chain that does not run that way (a link back or to itself, as a repair or damage may
// leave) or that meets another chain of the pass (two accounts sharing entries) is marked
// tangled: its visits are not its walk, and the caller walks it with VisitChain instead
// (account_balance.h). Every chain not marked is visited exactly as VisitChain visits it: from
// its first entry until a link of 0 or one that leaves the file.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "data/entry_record.h"
#include "data/record_codec.h"
#include "data/session.h"
#include "platform/status.h"

namespace kestrel::accounts {

// Calls visit(chain, n, entry) for the entries of the chains starting at firsts[chain], each
// chain's entries in order, decoding `fields` of each (which must include EntNextEntry).
// `tangled` gets one flag per chain. Returns the first read error.
template <class Visit>
platform::Status VisitForwardChains(data::Session& s, std::span<const int64_t> firsts,
                                    const data::FieldSelection<data::EntryRecord>& fields,
                                    const Visit& visit, std::vector<bool>* tangled) {
  tangled->assign(firsts.size(), false);
  if (!fields.ok() || !fields.Includes(&data::EntryRecord::EntNextEntry))
    return platform::Status::Invalid("a chain pass must read the entries' links");
  platform::RecordFile* file = s.File(data::kAccountChannel);
  if (!file || firsts.empty()) return platform::Status::Ok();
  platform::Status status =
      data::detail::CheckLength(file->RecordLength(), data::EntryRecord::kRecordLength);
  if (!status.ok()) return status;
  const int64_t last = file->RecordCount();
  constexpr int32_t kNone = -1;
  if (last > std::numeric_limits<int32_t>::max() ||
      firsts.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    tangled->assign(firsts.size(), true);  // beyond what the pass keeps: every chain walked
    return platform::Status::Ok();
  }
  // owner[n]: the chain whose next entry is n, found before the pass reaches n.
  std::vector<int32_t> owner(static_cast<size_t>(last + 1), kNone);
  auto claim = [&](int64_t n, int32_t chain) {
    int32_t& o = owner[static_cast<size_t>(n)];
    if (o == kNone) {
      o = chain;
      return;
    }
    (*tangled)[static_cast<size_t>(o)] = true;
    (*tangled)[static_cast<size_t>(chain)] = true;
  };
  int64_t from = last + 1;
  for (size_t i = 0; i < firsts.size(); ++i) {
    const int64_t first = firsts[i];
    if (first < 2 || first > last) continue;  // no entries
    claim(first, static_cast<int32_t>(i));
    from = std::min(from, first);
  }
  data::EntryRecord entry;
  data::RecordScan scan(*file, from, last);
  while (scan.Next()) {
    const int64_t n = scan.Number();
    const int32_t chain = owner[static_cast<size_t>(n)];
    if (chain == kNone) continue;
    fields.Decode(scan.Bytes(), &entry);
    visit(static_cast<size_t>(chain), n, static_cast<const data::EntryRecord&>(entry));
    const int64_t next = entry.EntNextEntry;
    if (next < 2 || next > last) continue;  // the chain's end, as for a walk
    if (next <= n)
      (*tangled)[static_cast<size_t>(chain)] = true;
    else
      claim(next, chain);
  }
  return scan.status();
}

}  // namespace kestrel::accounts
