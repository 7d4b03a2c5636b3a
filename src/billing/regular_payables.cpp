/*
 * Posts one payment entry to each payable account that is due and then shows the payables aging
 * report. PostDueRegularPayables walks the index with the bill run's ScanAccounts, tests each
 * header with RegularPaymentDue and hands it to PostRegularPayment, which journals PostPayment's
 * entry, header and total as one unit. Moving the next date past today keeps an account from being
 * posted twice, so a stopped run can simply be started again.
 */
#include "billing/regular_payables.h"

#include "accounts/account_file.h"
#include "accounts/account_kind.h"
#include "accounts/write_entry.h"
#include "billing/aging.h"
#include "billing/bill_post.h"
#include "billing/bill_run.h"
#include "billing/billing_dates.h"
#include "data/date_key.h"
#include "data/item_record.h"
#include "data/journaled.h"
#include "data/money.h"
#include "data/text.h"
#include "inventory/item_file.h"
#include "ui/screen_services.h"

namespace kestrel::billing {
namespace {

using platform::Status;

using data::kMainMenuStep;
constexpr char kPayableKind[] = "6";
constexpr char kRegularPaymentName[] = "Regular payment";
constexpr int64_t kUnlimitedPayments = 999;

// Item 11 names the entries; a blank name is given its usual one before the first posting.
Status NameRegularPaymentItem(data::Session& s) {
  // Without item 11 or an item file the run still goes on; the entries just carry the number.
  if (kRegularPayableItem > s.state.counts.ItemCount || !inventory::ItemFile(s))
    return Status::Ok();
  data::ItemRecord item;
  Status st = inventory::ReadItem(s, kRegularPayableItem, &item);
  if (!st.ok()) return st;
  if (!data::Trim(item.ItemDescription).empty()) return Status::Ok();
  item.ItemDescription = kRegularPaymentName;
  return inventory::WriteItem(s, kRegularPayableItem, item);
}

}  // namespace

// A finished account is kept out by its payments count, not its date: the marker 99-99-99 has the
// key 999999, which is below today's YYYYMMDD.
bool RegularPaymentDue(const data::HeaderRecord& header, int64_t todayKey) {
  return KeyOf(NextDateOf(header)) <= todayKey && header.HdrPaymentsLeft != 0 &&
         header.HdrRegularAmount != 0;
}

namespace {

Status PostPayment(data::Session& s, int64_t n, const data::HeaderRecord& before,
                   const std::string& idCode, int64_t todayKey, int64_t todayNumber) {
  data::HeaderRecord h = before;
  data::EntryRecord entry = CreatedEntry(idCode, n, kPayableKind, kRegularPayableItem,
                                         before.HdrRegularAmount, todayNumber);
  // Sets the entry links in `h` only, so the header must still be written below or the account
  // would not know its new entry.
  Status st = PostNewEntry(s, n, &h, entry);
  if (!st.ok()) return st;
  const int64_t cents = data::CentsOf(before.HdrRegularAmount);
  h.HdrBalance += cents;
  // 12 payments become 11 and 999 stays as it is; 1 becomes 0, and the account takes the marker
  // instead of a next date.
  if (h.HdrPaymentsLeft >= 1 && h.HdrPaymentsLeft < kUnlimitedPayments) --h.HdrPaymentsLeft;
  if (h.HdrPaymentsLeft > 0)
    SetNextDate(&h, NextDateAfterRun(before, todayKey));
  else
    SetNextDate(&h, {kNoMorePaymentsMarker, kNoMorePaymentsMarker, kNoMorePaymentsMarker});
  st = accounts::WriteHeader(s, n, h);
  if (!st.ok()) return st;
  return accounts::AddToCachedTotal(s, accounts::CachedTotal::kPayables, cents);
}

}  // namespace

Status PostRegularPayment(data::Session& s, int64_t n, const data::HeaderRecord& before,
                          const std::string& idCode, int64_t todayKey, int64_t todayNumber) {
  return data::Journaled(s,
                         [&] { return PostPayment(s, n, before, idCode, todayKey, todayNumber); });
}

RegularPayablesRun PostDueRegularPayables(data::Session& s) {
  RegularPayablesRun run;
  // Taken once before the scan, so a run that passes midnight tests and stamps every account with
  // the same day.
  const int64_t todayKey = data::TodayKey(s.state.profile);
  const int64_t todayNumber =
      data::WholeNumberOf(data::DateNumberOf(data::TodayDate(s.state.profile)));
  bool named = false;
  Status st = ScanAccounts(
      s, accounts::WordsOf(accounts::AccountKind::kPayable).lookupKind,
      [&](int64_t n, const data::LookupRecord& lookup) {
        data::HeaderRecord header;
        Status read = accounts::ReadHeader(s, n, &header);
        if (!read.ok()) return read;
        if (!RegularPaymentDue(header, todayKey)) return Status::Ok();
        // Waits for the first due account, so a run with nothing due leaves the item file alone.
        if (!named) {
          named = true;
          Status item = NameRegularPaymentItem(s);
          if (!item.ok()) return item;
        }
        ++run.posted;
        return PostRegularPayment(s, n, header, lookup.LkpAccountId, todayKey, todayNumber);
      },
      &run.stopped);
  accounts::RequireOk(st, "post the regular payables");
  return run;
}

void PostRegularPayables(data::Session& s) {
  s.state.StepCode = kMainMenuStep;
  if (!accounts::OpenAccountFiles(s)) return;
  ui::ShowPromptLine(s, kRegularPayablesStatus);
  s.platform.screen.Present();
  const RegularPayablesRun run = PostDueRegularPayables(s);
  ui::ClearPromptLine(s);
  if (run.stopped) return;
  AgingReport(s, accounts::AccountKind::kPayable);
}

}  // namespace kestrel::billing
