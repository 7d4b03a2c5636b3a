/*
 * Runs the undo as a conversation: choose an account, find the end of its entry chain, show that
 * entry, ask, and only then remove it. The LastEntry found for the display is the same one handed
 * to UndoLastPosting, so what is removed is what the operator confirmed.
 */
#include "accounts/undo_dialogue.h"

#include <string>
#include <vector>

#include "accounts/account_entries.h"
#include "accounts/account_names.h"
#include "accounts/posting_steps.h"
#include "accounts/undo_entry.h"
#include "accounts/undo_posting.h"
#include "ledger/ledger_open.h"
#include "ui/screen_services.h"

namespace kestrel::accounts {

void UndoLastTransaction(data::Session& s) {
  std::optional<AccountKind> kind = KindOfMenu(s.state.MenuGroup);
  if (!kind) return;
  if (!OpenAccountFiles(s)) return;
  // The entry line names item 1 by the item's name, which the other kind's postings may have
  // left behind.
  NameOnAccountItem(s, *kind);
  Account account;
  // The first 0 offers no F9 handover and the second means no account was handed back, so the
  // prompt is asked.
  if (ChoosePostingAccount(s, *kind, 0, 0, &account) != AccountChoice::kChosen) return;

  LastEntry last;
  if (account.header.HdrFirstEntry != 0)
    RequireOk(FindLastEntry(s, account.headerRecord, account.header, &last),
              "read the account's entries");
  // Still 0 when the header names no first entry, and also when FindLastEntry found that number
  // outside the records in use.
  if (last.last == 0) {
    WaitForReturn(s, "ERROR. No transactions posted to account " +
                         AccountNumberText(account.lookup.LkpAccountId, account.headerRecord) +
                         ".");
    return;
  }

  std::vector<std::string> lines = ShowEntryLine(s, last.entry, *kind);
  // Stops before the heading row: the entry has rows 14 to 21, so lines beyond the eighth are not
  // shown.
  for (size_t i = 0; i < lines.size() && kEntryRow + static_cast<int>(i) < kHeadingRow; ++i)
    ui::WriteAt(s, kEntryRow + static_cast<int>(i), 1, lines[i], s.state.Attribute());

  const std::string question =
      std::string(1, WordsOf(*kind).menuDigit) + ".7.1  UNDO the above transaction?  [Y/N]";
  ui::KeyAnswer answer = ledger::AskYesNo(s, question);
  // Every answer other than "Y" leaves before the undo is started.
  if (answer.key != "Y") return;
  LedgerUndo ledger;
  RequireOk(UndoLastPosting(s, account, *kind, last, &ledger), "undo the entry");
  const std::string message = LedgerUndoMessage(ledger);
  if (!message.empty()) WaitForReturn(s, message);
}

}  // namespace kestrel::accounts
