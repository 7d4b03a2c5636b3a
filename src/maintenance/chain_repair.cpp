#include "maintenance/chain_repair.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "accounts/account_file.h"
#include "accounts/posting_records.h"
#include "accounts/write_entry.h"
#include "data/entry_record.h"
#include "data/header_record.h"
#include "data/lookup_record.h"
#include "data/money.h"
#include "data/record_codec.h"
#include "data/text.h"
#include "data/text_records.h"

namespace kestrel::maintenance {

using data::EntryRecord;
using data::HeaderRecord;
using platform::RecordFile;
using platform::Status;

namespace {

struct AccountInfo {
  HeaderRecord header;
  bool hasLookup = false;
  std::string id;                // the look-up record's ID code
  std::string kind;              // its kind: "1", "2", "5"
  std::vector<int64_t> entries;  // in record order
  int64_t cents = 0;             // of those entries
  bool pastTheEnd = false;       // its chain began or ended past the records the file holds
};

// Cents as dollars and cents, "-12.34".
std::string CentsText(int64_t cents) {
  const int64_t whole = cents < 0 ? -cents : cents;
  std::string text = std::to_string(whole / 100) + "." + std::to_string(whole % 100 / 10) +
                     std::to_string(whole % 10);
  return cents < 0 ? "-" + text : text;
}

struct EntryInfo {
  int64_t next = 0;
  int64_t owner = 0;  // header record, 0 = none
};

}  // namespace

Status RepairChains(data::Session& s, ChainRepairResult* result, RepairProgress progress,
                    void* context) {
  ChainRepairResult local;
  ChainRepairResult& r = result ? *result : local;
  r = ChainRepairResult{};
  RecordFile* account = s.File(data::kAccountChannel);
  RecordFile* headers = s.File(data::kHeaderChannel);
  RecordFile* balances = s.File(data::kBalanceChannel);
  if (!account || !headers || !balances || !s.File(data::kLookupChannel))
    return Status::Invalid("the company files are not open");
  const int64_t headerCount = s.state.counts.AccountHeaderCount;
  EntryRecord control;
  Status cs = data::ReadRecord(*account, data::EntControlRecord, &control);
  if (!cs.ok() && !cs.IsNotFound()) return cs;
  const int64_t counted = std::max<int64_t>(1, data::WholeNumberOf(control.EntAmount));

  // 0. A part record at the end of ACCOUNT or ACCTHDR is no entry or account: it goes, so that
  // the next record appended starts where a record starts.
  for (RecordFile* file : {account, headers}) {
    if (file->Length() % file->RecordLength() == 0) continue;
    Status st = file->Truncate(file->RecordCount());
    if (st.ok()) st = file->Sync();
    if (!st.ok()) return st;
    r.report.push_back(file == account ? kPartEntryCut : kPartHeaderCut);
  }
  if (counted > account->RecordCount())
    r.report.push_back(std::string(kEntriesMissing) + std::to_string(counted) + ", held " +
                       std::to_string(account->RecordCount()));
  if (control.EntNextEntry > headerCount)
    r.report.push_back(std::string(kAccountsMissing) + std::to_string(control.EntNextEntry) +
                       ", held " + std::to_string(headerCount));

  // The accounts, with the ID code and kind their look-up records give them.
  std::vector<AccountInfo> accounts(static_cast<size_t>(headerCount + 1));
  if (headerCount > 0) {
    Status st = data::ScanRecords<HeaderRecord>(*headers, 1, headerCount,
                                                [&](int64_t n, const HeaderRecord& h) {
                                                  accounts[static_cast<size_t>(n)].header = h;
                                                  return true;
                                                });
    if (!st.ok()) return st;
  }
  // The entries in use: as record 1 counts them, as far as the file holds them, and up to the
  // last entry of any account that lies past that count and is that account's own (a count
  // left too low would have the next posting overwrite it).
  int64_t inUse = s.state.counts.EntryCountInUse;
  for (int64_t n = 1; n <= headerCount; ++n) {
    const int64_t last = accounts[static_cast<size_t>(n)].header.HdrLastEntry;
    if (last <= inUse || last > account->RecordCount()) continue;
    EntryRecord e;
    Status st = data::ReadRecord(*account, last, &e);
    if (!st.ok()) return st;
    if (e.EntHeaderRecord == n) inUse = last;
  }
  for (int64_t n = 1; n <= headerCount; ++n) {
    AccountInfo& a = accounts[static_cast<size_t>(n)];
    a.pastTheEnd = a.header.HdrFirstEntry > account->RecordCount() ||
                   a.header.HdrLastEntry > account->RecordCount();
    const int64_t link = a.header.HdrLookupRecord;
    if (link < 1 || link > s.state.counts.LookupCount) continue;
    data::LookupRecord lookup;
    Status st = accounts::ReadLookupRecord(s, link, &lookup);
    if (!st.ok() && !st.IsNotFound()) return st;
    if (!st.ok()) continue;
    a.hasLookup = true;
    a.id = data::Trim(lookup.LkpAccountId);
    a.kind = lookup.LkpKind;
  }

  // Each counted entry's owner: the account it names, when the ID codes agree.
  std::vector<EntryInfo> entries(static_cast<size_t>(std::max<int64_t>(inUse, 1) + 1));
  if (inUse >= 2) {
    Status st = data::detail::CheckLength(account->RecordLength(), EntryRecord::kRecordLength);
    if (!st.ok()) return st;
    // Only what the owner and the balance need of each entry is read.
    const data::FieldSelection<EntryRecord> fields(
        &EntryRecord::EntAccountId, &EntryRecord::EntHeaderRecord, &EntryRecord::EntAmount,
        &EntryRecord::EntNextEntry);
    EntryRecord e;
    data::RecordScan scan(*account, 2, inUse);
    while (scan.Next()) {
      const int64_t n = scan.Number();
      fields.Decode(scan.Bytes(), &e);
      if (progress && n % 100 == 0) progress(context, 1, n);
      EntryInfo& info = entries[static_cast<size_t>(n)];
      info.next = e.EntNextEntry;
      const int64_t h = e.EntHeaderRecord;
      if (h < 1 || h > headerCount) continue;
      AccountInfo& a = accounts[static_cast<size_t>(h)];
      if (a.hasLookup && data::Trim(e.EntAccountId) != a.id) continue;
      info.owner = h;
      a.entries.push_back(n);
      a.cents += data::CentsOf(e.EntAmount);
    }
    if (!scan.status().ok()) return scan.status();
  }

  // 1. The links: each entry to the next of its own account, the last (and every entry of no
  // account) to 0.
  std::vector<int64_t> target(entries.size(), 0);
  for (const AccountInfo& a : accounts)
    for (size_t i = 0; i + 1 < a.entries.size(); ++i)
      target[static_cast<size_t>(a.entries[i])] = a.entries[i + 1];
  for (int64_t n = 2; n <= inUse; ++n) {
    if (entries[static_cast<size_t>(n)].next == target[static_cast<size_t>(n)]) continue;
    if (progress) progress(context, 1, n);
    EntryRecord link;
    link.EntNextEntry = target[static_cast<size_t>(n)];
    Status st = accounts::RewriteFields(*account, n, link, &EntryRecord::EntNextEntry);
    if (!st.ok()) return st;
    ++r.linksChanged;
  }
  Status st = account->Sync();
  if (!st.ok()) return st;

  // 2. The headers: the ends of the chains, the balances and the text-line links.
  int64_t totals[3] = {0, 0, 0};
  for (int64_t n = 1; n <= headerCount; ++n) {
    if (progress) progress(context, 2, n);
    AccountInfo& a = accounts[static_cast<size_t>(n)];
    HeaderRecord h = a.header;
    h.HdrFirstEntry = a.entries.empty() ? 0 : a.entries.front();
    h.HdrLastEntry = a.entries.empty() ? 0 : a.entries.back();
    const std::string number = " " + std::to_string(n);
    if (a.pastTheEnd && h.HdrBalance != h.HdrCarriedBalance + a.cents) {
      // Entries of the account are gone with the end of the file; its balance is not. What
      // they held stays on the account as carried forward, and the operator is told how much.
      const int64_t lost = h.HdrBalance - h.HdrCarriedBalance - a.cents;
      h.HdrCarriedBalance += lost;
      r.report.push_back(kLostEntries + number + ",  " + CentsText(lost) + " carried forward");
      ++r.accountsWithLostEntries;
    }
    h.HdrBalance = h.HdrCarriedBalance + a.cents;
    if (!a.hasLookup) r.report.push_back(kBadNamePointer + number);
    if (h.HdrAddress3Record != 0 && !accounts::IsMessageRecord(s, h.HdrAddress3Record)) {
      h.HdrAddress3Record = 0;
      r.report.push_back(kMissingAddress3 + number);
    }
    if (h.HdrRemarksRecord != 0 && !accounts::IsMessageRecord(s, h.HdrRemarksRecord)) {
      h.HdrRemarksRecord = 0;
      r.report.push_back(kMissingRemarks + number);
    }
    if (a.kind == "1") totals[1] += h.HdrBalance;
    if (a.kind == "2") totals[2] += h.HdrBalance;
    const HeaderRecord& was = a.header;
    if (h.HdrFirstEntry == was.HdrFirstEntry && h.HdrLastEntry == was.HdrLastEntry &&
        h.HdrBalance == was.HdrBalance && h.HdrCarriedBalance == was.HdrCarriedBalance &&
        h.HdrAddress3Record == was.HdrAddress3Record && h.HdrRemarksRecord == was.HdrRemarksRecord)
      continue;
    st = accounts::RewriteFields(*headers, n, h, &HeaderRecord::HdrFirstEntry,
                                 &HeaderRecord::HdrLastEntry, &HeaderRecord::HdrBalance,
                                 &HeaderRecord::HdrCarriedBalance, &HeaderRecord::HdrAddress3Record,
                                 &HeaderRecord::HdrRemarksRecord);
    if (!st.ok()) return st;
    ++r.headersChanged;
  }
  st = headers->Sync();
  if (!st.ok()) return st;

  // 3. The cached totals.
  for (int total = 1; total <= 2; ++total) {
    data::BalanceRecord record;
    st = data::ReadRecord(*balances, total, &record);
    if (!st.ok() && !st.IsNotFound()) return st;
    if (st.ok() && data::BalanceCents(record) == totals[total]) continue;
    st = data::SetBalanceCents(&record, totals[total]);
    if (!st.ok()) return st;
    st = accounts::RewriteFields(*balances, total, record, &data::BalanceRecord::BalValue);
    if (!st.ok()) return st;
    r.totalsChanged = true;
  }
  st = balances->Sync();
  if (!st.ok()) return st;

  // 4. Record 1 counts what the file holds, last: a repair cut off before it finds the same
  // damage again and brings the files to the same end.
  if (counted == inUse && control.EntNextEntry <= headerCount) return Status::Ok();
  st = accounts::WriteEntryCount(s, inUse);
  if (st.ok()) st = account->Sync();
  return st;
}

}  // namespace kestrel::maintenance
