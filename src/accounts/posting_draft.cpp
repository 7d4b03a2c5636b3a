/*
 * Works out which posting a menu choice means and turns the gathered answers into an entry in
 * memory, without touching a file or the screen. PostingFunctionOf picks a row of the table;
 * ItemAllowed and AmountColumn then judge an item for that function or its kind, and BuildEntry
 * uses the column to set the sign of the amount. AmountFits and HasMoreThanTwoDecimals test an
 * amount while it can still be refused. ArrowSetting alone keeps state from one call to the next.
 */
#include "accounts/posting_draft.h"

#include <cmath>

#include "data/codec.h"
#include "data/date_key.h"
#include "data/money.h"

namespace kestrel::accounts {

namespace {

constexpr PostingFunction kFunctions[] = {
    {AccountKind::kReceivable, true, '2', '1', "Receivables", "1"},
    {AccountKind::kReceivable, false, '2', '2', "Cash received", "2"},
    {AccountKind::kPayable, true, '3', '1', "Payables", "6"},
    {AccountKind::kPayable, false, '3', '2', "Cash paid", "7"},
    {AccountKind::kEmployee, true, '6', '1', " pay ", "1"},
    {AccountKind::kEmployee, false, '6', '2', " pay ", "2"},
};

}  // namespace

std::optional<PostingFunction> PostingFunctionOf(const std::string& group,
                                                 const std::string& item) {
  // Requires exactly one character each, so the [0] below is never read from an empty string and a
  // longer choice such as "21" is not matched by its first digit.
  if (group.size() != 1 || item.size() != 1) return std::nullopt;
  for (const PostingFunction& f : kFunctions)
    if (f.menuDigit == group[0] && f.itemDigit == item[0]) return f;
  return std::nullopt;
}

int AmountColumn(AccountKind kind, int64_t item) {
  if (item == kOnAccountItem || item == kLastCreditItem) return kCreditColumn;
  if (item == kDisbursementItem && kind == AccountKind::kPayable) return kCreditColumn;
  return kChargeColumn;
}

bool ItemAllowed(const PostingFunction& function, int64_t item) {
  if (item == 0) return true;
  if (item < 0) return false;
  // The two ranges meet without overlapping: item 6 passes only for credits, item 7 only for
  // charges.
  return function.charges ? item >= kTimeBillingItem : item <= kLastCreditItem;
}

NewEntry BuildEntry(const PostingFunction& function, const PostingDraft& draft) {
  NewEntry out;
  data::EntryRecord& e = out.entry;
  const bool credit = AmountColumn(function.kind, draft.item) == kCreditColumn;
  e.EntAccountId = draft.accountId;
  e.EntHeaderRecord = draft.headerRecord;
  // A receivable's item 1 with 50 entered falls in column 53 and is stored as -50; item 7 with 50
  // stays 50.
  e.EntAmount = credit ? -draft.amount : draft.amount;
  if (e.EntAmount == 0) e.EntAmount = 0;  // no "-0" in the file
  e.EntBilledDate = e.EntAmount == 0 ? 0 : kNotBilled;
  e.EntDate = data::WholeNumberOf(data::DateNumberOf(draft.date));
  e.EntKind = function.entryKind;
  e.EntItemNumber = draft.item;
  const bool numbered =
      (draft.item >= kOnAccountItem && draft.item <= kLastCreditItem) || draft.item == kInvoiceItem;
  e.EntReference = numbered ? draft.number : 0;
  const bool coded = draft.item == kOnAccountItem || draft.item == kDisbursementItem;
  e.EntEmployeeInitials = coded ? draft.code : "***";
  e.EntHours = data::MarkedNumber::Number(draft.hours);
  e.EntNextEntry = 0;
  e.EntEmployeeRecord = draft.employee;
  e.EntInvoiceRecord = data::MarkedNumber::Number(0);
  if (draft.item == 0) out.description = draft.lines;
  out.total = CachedTotalOf(function.kind);
  return out;
}

// Both signs are tried because the caller does not say which column applies, and a minus takes up
// one of the 12 characters. With 25.50 against a balance of 1000 cents, the balances tested are
// 3550 and -1550.
bool AmountFits(double amount, int64_t balanceCents) {
  if (!std::isfinite(amount)) return false;
  std::string text;
  if (!data::FormatNumText(amount, 12, &text).ok()) return false;
  if (!data::FormatNumText(-std::fabs(amount), 12, &text).ok()) return false;
  const int64_t cents = data::CentsOf(std::fabs(amount));
  return data::FormatNumText(balanceCents + cents, 12, &text).ok() &&
         data::FormatNumText(balanceCents - cents, 12, &text).ok();
}

// Counts the digits directly after the first point, trailing zeros included: "12.300" is true,
// "12.30" and "12." are false.
bool HasMoreThanTwoDecimals(const std::string& amountText) {
  size_t point = amountText.find('.');
  if (point == std::string::npos) return false;
  size_t digits = 0;
  for (size_t i = point + 1; i < amountText.size() && amountText[i] >= '0' && amountText[i] <= '9';
       ++i)
    ++digits;
  return digits > 2;
}

int AutopostElement(AccountKind kind) { return kind == AccountKind::kReceivable ? 14 : 15; }

bool AutopostsItem(AccountKind kind, int64_t item) {
  if (item < 1) return false;
  return kind == AccountKind::kReceivable ? item <= kLastCreditItem : item <= kDisbursementItem;
}

// From value 300 and step 100, Left then Right refines the step to 10 and gives 310; the same pair
// again gives 311 with step 1, and once more 411 with step 100.
void ArrowSetting::Right() {
  if (decreaseArmed) {
    step = step > 1 ? step / 10 : 100;
    decreaseArmed = false;
  }
  value += step;
}

// The armed state outlasts the subtraction, so repeated presses keep subtracting until Right
// clears it.
void ArrowSetting::Left() {
  if (decreaseArmed)
    value -= step;
  else
    decreaseArmed = true;
}

}  // namespace kestrel::accounts
