#include "maintenance/file_maintenance_ops.h"

#include <algorithm>
#include <string>

#include "accounts/account_file.h"
#include "accounts/posting_records.h"
#include "accounts/write_entry.h"
#include "data/header_record.h"
#include "data/invoice_records.h"
#include "data/lookup_record.h"
#include "data/record_codec.h"
#include "data/text_records.h"
#include "inventory/item_file.h"

namespace kestrel::maintenance {

using data::HeaderRecord;
using platform::Status;

namespace {

Status DeleteIfThere(data::Session& s, const std::string& base) {
  const std::string name = s.DataFileName(base);
  if (!s.platform.files.Exists(name)) return Status::Ok();
  return s.platform.files.Delete(name);
}

}  // namespace

Status DeleteSalesHistory(data::Session& s) {
  s.CloseAll();
  Status st = DeleteIfThere(s, data::kSalesHistoryBase);
  if (!st.ok()) return st;
  return DeleteIfThere(s, data::InvoiceBaseOf(s.state.profile[17]));
}

Status ShortenItemFile(data::Session& s, int64_t highest, int64_t* kept) {
  platform::RecordFile* items = inventory::ItemFile(s);
  if (!items) return Status::Invalid("the item file is not open");
  const int64_t held = items->Length() / items->RecordLength();
  // Past the records the file holds there is nothing to keep: counting blank records as items
  // would only offer the operator items that do not exist.
  const int64_t keep = std::min(std::max(highest, kFewestItems), std::max(held, kFewestItems));
  // The highest item first: cut off after it, the records past it are only ever reused.
  Status st = inventory::RecordHighestItem(s, keep);
  if (!st.ok()) return st;
  st = items->Sync();
  if (!st.ok()) return st;
  if (held > keep) {
    st = items->Truncate(keep);
    if (!st.ok()) return st;
    st = items->Sync();
    if (!st.ok()) return st;
  }
  s.state.counts.ItemCount = keep;
  if (kept) *kept = keep;
  return Status::Ok();
}

Status DeleteAllEntries(data::Session& s, bool zeroBalances) {
  platform::RecordFile* headers = s.File(data::kHeaderChannel);
  platform::RecordFile* balances = s.File(data::kBalanceChannel);
  if (!headers || !balances || !s.File(data::kAccountChannel))
    return Status::Invalid("the company files are not open");
  int64_t totals[3] = {0, 0, 0};
  for (int64_t n = 1; n <= s.state.counts.AccountHeaderCount; ++n) {
    HeaderRecord h;
    Status st = data::ReadRecord(*headers, n, &h);
    if (!st.ok()) return st;
    if (zeroBalances) h.HdrBalance = 0;
    h.HdrCarriedBalance = h.HdrBalance;
    h.HdrFirstEntry = 0;
    h.HdrLastEntry = 0;
    st = accounts::RewriteFields(*headers, n, h, &HeaderRecord::HdrBalance,
                                 &HeaderRecord::HdrCarriedBalance, &HeaderRecord::HdrFirstEntry,
                                 &HeaderRecord::HdrLastEntry);
    if (!st.ok()) return st;
    if (h.HdrLookupRecord >= 1 && h.HdrLookupRecord <= s.state.counts.LookupCount) {
      data::LookupRecord lookup;
      st = accounts::ReadLookupRecord(s, h.HdrLookupRecord, &lookup);
      if (!st.ok() && !st.IsNotFound()) return st;
      if (lookup.LkpKind == "1") totals[1] += h.HdrBalance;
      if (lookup.LkpKind == "2") totals[2] += h.HdrBalance;
    }
  }
  Status st = headers->Sync();
  if (!st.ok()) return st;
  // Zeroed balances would otherwise leave the receivable and payable totals of BALSHT showing
  // amounts that no account holds any more.
  for (int total = 1; total <= 2; ++total) {
    data::BalanceRecord record;
    st = data::ReadRecord(*balances, total, &record);
    if (!st.ok() && !st.IsNotFound()) return st;
    st = data::SetBalanceCents(&record, totals[total]);
    if (!st.ok()) return st;
    st = accounts::RewriteFields(*balances, total, record, &data::BalanceRecord::BalValue);
    if (!st.ok()) return st;
  }
  st = balances->Sync();
  if (!st.ok()) return st;
  // Last, so that a run cut off before it leaves the entries counted and on record, and the
  // run again finds the headers as it left them.
  st = accounts::WriteEntryCount(s, 1);
  if (!st.ok()) return st;
  return s.File(data::kAccountChannel)->Sync();
}

}  // namespace kestrel::maintenance
