/*
 * Rebuilds the ledger entry that autoposting would have written for an account's last entry, looks
 * for it in the ledger, and then undoes both sides in one journaled update. The search ends before
 * the update begins, so a ledger that fails to open or to read stops the undo with the account
 * entry still in place. The record number found, 0 for none, decides whether the update touches
 * the ledger and which outcome is reported. LedgerUndoMessage later turns that outcome and the
 * rebuilt entry into text for the operator.
 */
#include "accounts/undo_posting.h"

#include <cstdlib>

#include "accounts/account_names.h"
#include "accounts/posting_autopost.h"
#include "accounts/posting_draft.h"
#include "data/date_key.h"
#include "data/journaled.h"
#include "data/money.h"
#include "data/record_codec.h"
#include "data/text.h"
#include "inventory/item_file.h"
#include "ledger/ledger_account.h"
#include "ledger/ledger_edit_entry.h"
#include "ui/picture.h"

namespace kestrel::accounts {
namespace {

using ledger::LedgerEntryRecord;
using platform::Status;

// The entry as the autoposting wrote it for `entry`, checks numbered as the account entry is.
ledger::LedgerEntry ExpectedLedgerEntry(data::Session& s, const Account& account, AccountKind kind,
                                        const data::EntryRecord& entry) {
  AutopostSource source;
  source.kind = kind;
  source.entry = entry;
  source.date = data::DateTextOfNumber(static_cast<double>(entry.EntDate));
  source.payeeName = PrintedNameOf(account.lookup);
  source.accountNumber = AccountNumberText(account.lookup.LkpAccountId, account.headerRecord);
  data::ItemRecord item;
  // The item name is filled in only when the item file is there and the item can be read; a failed
  // read does not stop the undo.
  if (inventory::ItemFile(s) && inventory::ReadItem(s, entry.EntItemNumber, &item).ok())
    source.itemName = item.ItemDescription;
  return AutopostedLedgerEntry(source, std::to_string(entry.EntReference));
}

// The ledger entry still holds what the autoposting wrote. The code is left out: the account
// entry does not keep the one the operator typed.
bool IsUnchanged(const LedgerEntryRecord& r, const ledger::LedgerEntry& expected) {
  // Compared in whole cents, so floating-point noise in either amount does not count as a change.
  if (data::CentsOf(r.GlAmount) != data::CentsOf(expected.amount)) return false;
  if (r.GlDate != expected.date || r.GlHeaderRecord != expected.headerRecord) return false;
  if (data::Trim(r.GlPayee) != data::Trim(expected.payee)) return false;
  if (data::Trim(r.GlReference) != data::Trim(expected.reference)) return false;
  const std::string check = data::Trim(r.GlCheckNumber);
  // An entry that is no check must have a blank check number; one filled in since then counts as a
  // correction.
  if (!expected.isCheck) return check.empty();
  // A ledger that is no checking account marks its checks "000000" instead of numbering them.
  return check == ledger::kNotCheckingMark ||
         ledger::CheckNumberOf(r.GlCheckNumber) == ledger::CheckNumberOf(expected.checkNumber);
}

// The last entry of the open ledger that is unchanged; 0 when none is.
Status FindUnchanged(ledger::LedgerAccount& ledgerAccount, const ledger::LedgerEntry& expected,
                     int64_t* record) {
  *record = 0;
  const int64_t last = ledgerAccount.NextFree() - 1;
  if (last < ledger::kFirstEntryRecord) return Status::Ok();
  return data::ScanRecords<LedgerEntryRecord>(*ledgerAccount.entries, ledger::kFirstEntryRecord,
                                              last, [&](int64_t n, const LedgerEntryRecord& r) {
                                                // The scan goes on after a match, so a later one
                                                // replaces it: matches at records 12 and 40 give 40.
                                                if (IsUnchanged(r, expected)) *record = n;
                                                return true;
                                              });
}

}  // namespace

Status UndoLastPosting(data::Session& s, const Account& account, AccountKind kind,
                       const LastEntry& last, LedgerUndo* ledger) {
  *ledger = LedgerUndo{};
  const CachedTotal total = CachedTotalOf(kind);
  const std::string code = data::Trim(s.state.profile[AutopostElement(kind)]);
  const std::optional<std::string> ledgerCode = ledger::LedgerCodeOf(code);
  // With no ledger named, or an item that is not autoposted, only the account is undone and the
  // outcome stays kNone, which yields an empty message.
  if (code.empty() || !AutopostsItem(kind, last.entry.EntItemNumber))
    return data::Journaled(s, [&] { return UndoLastEntry(s, account.headerRecord, total, last); });

  ledger->code = code;
  ledger->expected = ExpectedLedgerEntry(s, account, kind, last.entry);
  // Set before the search and replaced only after a successful removal. It therefore also stands
  // when the code names no ledger or the ledger has no entry file.
  ledger->outcome = LedgerUndo::Outcome::kNotFound;
  ledger::LedgerAccount ledgerAccount;
  int64_t record = 0;
  // A ledger with no entry file was never posted to; opening it would create one.
  if (ledgerCode && s.platform.files.Exists(ledger::LedgerEntryFileName(s, *ledgerCode))) {
    Status st = ledger::OpenLedgerFiles(s, *ledgerCode, &ledgerAccount);
    if (!st.ok()) return st;
    st = FindUnchanged(ledgerAccount, ledger->expected, &record);
    if (!st.ok()) {
      ledger::CloseLedgerAccount(ledgerAccount);
      return st;
    }
  }
  Status st = data::Journaled(s, [&] {
    Status done = UndoLastEntry(s, account.headerRecord, total, last);
    // The ledger is touched only after the account entry is off; with no match the account undo
    // alone makes up the update.
    if (!done.ok() || record == 0) return done;
    LedgerEntryRecord emptied;
    std::string memo;
    return ledger::RewriteLedgerEntry(s, ledgerAccount, record, &emptied, &memo);
  });
  // Reported only once the whole update has succeeded, not when the rewrite inside it returns.
  if (st.ok() && record != 0) ledger->outcome = LedgerUndo::Outcome::kRemoved;
  ledger::CloseLedgerAccount(ledgerAccount);
  return st;
}

std::string LedgerUndoMessage(const LedgerUndo& ledger) {
  if (ledger.outcome == LedgerUndo::Outcome::kNone) return "";
  const ledger::LedgerEntry& e = ledger.expected;
  // The sign is dropped: amounts of -125.50 and 125.50 read the same in the message.
  const std::string amount = data::Trim(ui::FormatPicture("$$######,,.##", std::abs(e.amount)));
  const std::string entry = e.date + " " + amount + " " + data::Trim(e.payee);
  const std::string text =
      ledger.outcome == LedgerUndo::Outcome::kRemoved
          ? "Also removed from ledger " + ledger.code + ": " + entry
          : "Not in ledger " + ledger.code + " as posted; correct with 1.6: " + entry;
  // Cut to 78 characters. The not-found wording takes 44, which leaves 34 for the ledger code and
  // the entry; the payee stands last and is lost first.
  return text.substr(0, 78);
}

}  // namespace kestrel::accounts
