/*
 * Writes a composed bill into the account files. WriteBilledAccount runs WriteBilling inside
 * data::Journaled: new entries for the charges come first, then the billed stamps on the entries
 * printed, then the header and last the cached receivables total. PostNewEntry changes the header
 * in memory only, so its caller has to write it afterwards. SyncRunFiles is a separate step that
 * syncs the files such writes touch.
 */
#include "billing/bill_post.h"

#include "accounts/account_file.h"
#include "accounts/posting_records.h"
#include "billing/billing_dates.h"
#include "data/journaled.h"
#include "data/money.h"
#include "data/record_codec.h"

namespace kestrel::billing {
namespace {

using platform::Status;

constexpr char kChargeKind[] = "1";
constexpr int64_t kUnlimitedPayments = 999;

}  // namespace

// Dated and stamped as billed today, so the next bill counts the entry in its prior balance
// instead of printing it again.
data::EntryRecord CreatedEntry(const std::string& idCode, int64_t headerRecord,
                               const std::string& kind, int64_t item, double amount,
                               int64_t todayNumber) {
  data::EntryRecord e;
  e.EntAccountId = idCode;
  e.EntHeaderRecord = headerRecord;
  e.EntAmount = amount;
  e.EntBilledDate = todayNumber;
  e.EntDate = todayNumber;
  e.EntKind = kind;
  e.EntItemNumber = item;
  e.EntEmployeeInitials = std::string(1, '0');
  e.EntHours = data::MarkedNumber::Number(0);
  e.EntInvoiceRecord = data::MarkedNumber::Number(0);
  return e;
}

Status PostNewEntry(data::Session& s, int64_t headerRecord, data::HeaderRecord* header,
                    data::EntryRecord entry, int64_t* record) {
  platform::RecordFile* account = s.File(data::kAccountChannel);
  if (!account) return Status::Invalid("ACCOUNT is not open");
  // The next call takes its number from the same count, so the count has to move on before another
  // entry is posted, or both would land in one record.
  const int64_t n = s.state.counts.EntryCountInUse + 1;
  entry.EntNextEntry = 0;
  Status st = data::WriteRecord(*account, n, entry);
  if (!st.ok()) return st;
  st = accounts::WriteEntryCount(s, n);
  if (!st.ok()) return st;
  if (header->HdrLastEntry > 0 || header->HdrFirstEntry > 0) {
    int64_t previous = 0;
    // The search starts at the last entry the header names, or at the first when no last one is
    // set, and the new record is linked behind the end it finds.
    st = accounts::ChainEndFrom(
        s, headerRecord, header->HdrLastEntry > 0 ? header->HdrLastEntry : header->HdrFirstEntry,
        &previous);
    if (!st.ok()) return st;
    data::EntryRecord link;
    link.EntNextEntry = n;
    st = accounts::RewriteFields(*account, previous, link, &data::EntryRecord::EntNextEntry);
    if (!st.ok()) return st;
  }
  if (header->HdrFirstEntry == 0) header->HdrFirstEntry = n;
  header->HdrLastEntry = n;
  if (record) *record = n;
  return Status::Ok();
}

NextDate NextDateAfterRun(const data::HeaderRecord& header, int64_t todayKey) {
  // Moves on at least one interval, then further if that is not past today. The + 1 need not give
  // a real date: 20240131 becomes 20240132, which still lies below 20240201. AccountDue therefore
  // does not find the account due again the same day.
  NextDate next = AdvanceNextDate(NextDateOf(header), header.HdrInterval);
  return AdvanceUntilNotBefore(next, header.HdrInterval, todayKey + 1);
}

Status SyncRunFiles(data::Session& s) {
  for (int channel :
       {data::kAccountChannel, data::kHeaderChannel, data::kBalanceChannel, data::kItemChannel}) {
    platform::RecordFile* file = s.File(channel);
    // A file that is not open is skipped; the first failed sync ends the loop.
    if (!file) continue;
    Status st = file->Sync();
    if (!st.ok()) return st;
  }
  return Status::Ok();
}

namespace {

Status WriteBilling(data::Session& s, const BillSettings& settings, int64_t headerRecord,
                    const data::HeaderRecord& before, const std::string& idCode,
                    const ComposedBill& bill) {
  platform::RecordFile* account = s.File(data::kAccountChannel);
  if (!account) return Status::Invalid("ACCOUNT is not open");
  data::HeaderRecord h = before;

  // The new entries first: until the header names them they lie beyond its chain's end.
  struct Created {
    int64_t cents;
    int64_t item;
    double amount;
  };
  const Created created[] = {
      {bill.interestCents, kInterestItem, data::DollarsOf(bill.interestCents)},
      {bill.timeCents, kTimeBillingItem, before.HdrUnbilledTime},
      {bill.regularCents, bill.regularItem, bill.regularAmount},
  };
  for (const Created& c : created) {
    // Zero cents means the bill carries no such charge.
    if (c.cents == 0) continue;
    Status st = PostNewEntry(
        s, headerRecord, &h,
        CreatedEntry(idCode, headerRecord, kChargeKind, c.item, c.amount, settings.todayNumber));
    if (!st.ok()) return st;
  }

  // Only the billed date is rewritten from this record; its other fields stay unused.
  data::EntryRecord stamp;
  stamp.EntBilledDate = settings.todayNumber;
  for (int64_t n : bill.unbilled) {
    Status st = accounts::RewriteFields(*account, n, stamp, &data::EntryRecord::EntBilledDate);
    if (!st.ok()) return st;
  }

  if (bill.timeCents != 0) h.HdrUnbilledTime = 0;
  // Counts down to 0, where the regular charge ends. A count of 999 or more is left alone.
  if (bill.regularCents != 0 && h.HdrPaymentsLeft >= 1 && h.HdrPaymentsLeft < kUnlimitedPayments)
    --h.HdrPaymentsLeft;
  // Replaces the balance instead of adding to it, so `before` must be the header the bill was
  // composed from.
  h.HdrBalance = bill.balanceCents;
  SetNextDate(&h, NextDateAfterRun(before, settings.todayKey));
  Status st = accounts::WriteHeader(s, headerRecord, h);
  if (!st.ok()) return st;
  // Passes on the change alone: from 12000 to 13150 cents adds 1150.
  return accounts::AddToCachedTotal(s, accounts::CachedTotal::kReceivables,
                                    h.HdrBalance - before.HdrBalance);
}

}  // namespace

Status WriteBilledAccount(data::Session& s, const BillSettings& settings, int64_t headerRecord,
                          const data::HeaderRecord& before, const std::string& idCode,
                          const ComposedBill& bill) {
  return data::Journaled(
      s, [&] { return WriteBilling(s, settings, headerRecord, before, idCode, bill); });
}

}  // namespace kestrel::billing
