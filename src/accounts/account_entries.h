// The account's entries as the display (account_display.h) and the printed account form
// (account_form.h) both show them, and the account prompt both open with. The entry lines here
// are also what the undo of a posting shows.
//
// Screen and paper share one line layout:
//   col  1  date (MM-DD-YY, or DD-MM-YY for international dates)
//   col 11  description (item name, or the free text of ADEMESS with its continuation lines)
//   col 42  a charge ("$$######,,.##")          col 53  a credit (its absolute value, "cr")
//   col 65  the balance due
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "accounts/account_balance.h"
#include "accounts/account_file.h"
#include "accounts/account_kind.h"
#include "data/entry_record.h"
#include "data/session.h"
#include "data/text_records.h"

namespace kestrel::accounts {

// The entry's description: the item's name (pricelist) for an item above 0, else the text of
// the ADEMESS record named by the entry's number field; cut before its first double blank (at
// 30 characters without one); then " number" (item 10) or "-check" and the check or invoice
// number when the entry has one.
// Item 1 is named by `kind`, whatever the item file holds at the moment.
std::string EntryDescription(data::Session& s, const data::EntryRecord& entry, AccountKind kind);

// True when `n` is an ADEMESS description line in use (2 to DescriptionCount).
bool IsDescriptionRecord(const data::Session& s, int64_t n);
// ADEMESS record `n`; blank when it is not a line in use, however a damaged link points.
data::DescriptionRecord ReadDescription(data::Session& s, int64_t n);

// ShowEntryLine: the lines of one entry: the date and description, one more line per
// continuation of a free-text description, and the amount on the last of them.
std::vector<std::string> ShowEntryLine(data::Session& s, const data::EntryRecord& entry,
                                       AccountKind kind);

// "Prior balance" with the amount in the charges or credits column; nothing for 0.
std::optional<std::string> PriorBalanceLine(int64_t cents);
// "Balance due" and the balance, or "Balance" and its absolute value with "cr" when negative.
std::string BalanceDueLine(int64_t cents);

// The column heads of the entry lines on the screen (row 13).
std::string EntryHeadsLine();

// Which entries a display shows.
enum class EntrySelection {
  kOpen,     // since the balance was last zero; else the unbilled entries after the billed balance
  kAll,      // every entry after the carried-forward balance
  kLast,     // the carried-forward balance and the last entry
  kUnbilled  // bills: the entries not billed yet after the billed balance
};

struct EntryRange {
  int64_t first = 0;         // the first entry shown; 0 = none
  bool onlyOne = false;      // the last entry alone
  int64_t priorBalance = 0;  // cents
};
EntryRange RangeOf(const data::HeaderRecord& header, const BalanceWalk& walk,
                   EntrySelection selection);

// The account prompt of the display and the bills ("0  Enter ACCOUNT NAME/NUMBER  F6=LB",
// offering the account chosen last), then the account loaded. False for Esc or F10.
bool ChooseAccount(data::Session& s, Account* account);

}  // namespace kestrel::accounts
