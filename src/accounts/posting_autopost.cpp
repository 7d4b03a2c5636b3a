/*
 * Turns a cash entry just written to an account into a matching ledger entry, either a deposit or
 * a check. The dialogue part is a small step loop that asks whether to post, which ledger account
 * to use and, for a check, under which number; the operator can step back to the earlier
 * questions. It then reads the account entry back from its file, has the conversion function build
 * the ledger entry and writes that. If the operator declines, no ledger entry is made and the
 * account entry stays.
 */
#include "accounts/posting_autopost.h"

#include "accounts/account_file.h"
#include "accounts/account_names.h"
#include "accounts/posting_draft.h"
#include "accounts/posting_records.h"
#include "accounts/posting_steps.h"
#include "data/record_codec.h"
#include "data/text.h"
#include "inventory/item_file.h"
#include "ledger/ledger_open.h"
#include "ui/line_editor.h"

namespace kestrel::accounts {

namespace {

constexpr int kPayeeWidth = 30;

}  // namespace

// Item 1 of a receivable is money coming in, so for that item the kind decides, while item 2 is a
// check whatever the kind. Autopost uses this same test to decide whether to ask for a check
// number, so the questions and the finished entry agree.
bool AutopostIsCheck(AccountKind kind, int64_t item) {
  return item == kDisbursementItem || (item == kOnAccountItem && kind != AccountKind::kReceivable);
}

ledger::LedgerEntry AutopostedLedgerEntry(const AutopostSource& source,
                                          const std::string& checkNumber) {
  // Sign example: a receivable entry of -50 stays -50, a deposit, while a payable entry of -50
  // becomes 50, money paid out.
  ledger::LedgerEntry out;
  const int64_t item = source.entry.EntItemNumber;
  const double amount = source.entry.EntAmount;
  // Money received is negative in a ledger and money paid out positive. A receivable's entry
  // has that sign already and a payable's the opposite one. An employee's cash items are all
  // paid out by check, but item 1 is a credit and item 2 a charge: the sign goes by the
  // entry's amount column, so that a disbursement to an employee never counts as a deposit.
  if (source.kind == AccountKind::kReceivable)
    out.amount = amount;
  else if (source.kind == AccountKind::kEmployee)
    out.amount = AmountColumn(source.kind, item) == kCreditColumn ? -amount : amount;
  else
    out.amount = -amount;
  // Negating 0.0 gives -0.0, which compares equal to 0; the assignment replaces it with a plain 0
  // that carries no minus sign.
  if (out.amount == 0) out.amount = 0;
  out.date = source.date;
  out.isCheck = AutopostIsCheck(source.kind, item);
  if (out.isCheck) out.checkNumber = checkNumber;
  // A receivable's item 2 takes the other branch: it is a check, so it needs the payee's name and
  // the code.
  if (source.kind == AccountKind::kReceivable && item != kDisbursementItem) {
    out.payee = item == kOnAccountItem || item == kLastCreditItem ? "Deposit" : "Offset deposit";
  } else {
    out.payee = source.payeeName.substr(0, kPayeeWidth);
    out.code = source.code;
  }
  out.reference = source.accountNumber;
  out.headerRecord = source.entry.EntHeaderRecord;
  if (item > kDisbursementItem) out.memo = source.itemName.substr(0, kPayeeWidth);
  return out;
}

void PostingDialogue::Autopost(int64_t entryRecord) {
  // A blank code in the profile element for this kind switches autoposting off, and no question is
  // asked.
  const std::string profileCode = data::Trim(s_.state.profile[AutopostElement(function_.kind)]);
  if (profileCode.empty() || !AutopostsItem(function_.kind, draft_.item)) return;

  std::string question = "0.0.16  Post transaction to General Ledger account?  [Y/N]";
  // The two digits overwrite the zeros of the template: menu digit 3 and item digit 1 give
  // "3.1.16".
  question[0] = function_.menuDigit;
  question[2] = function_.itemDigit;
  const bool isCheck = AutopostIsCheck(function_.kind, draft_.item);

  enum class Step { kQuestion, kCode, kCheck };
  Step step = Step::kQuestion;
  ledger::LedgerAccount ledgerAccount;
  std::string checkNumber;
  for (bool done = false; !done;) {
    switch (step) {
      case Step::kQuestion: {
        ui::KeyAnswer answer = ledger::AskYesNo(s_, question);
        // An answer that is neither Y, N nor Esc leaves the step unchanged, so the question is
        // asked again.
        if (answer.EscPressed || answer.key == "N") return;
        if (answer.key == "Y") step = Step::kCode;
        break;
      }
      case Step::kCode: {
        // This step can be reached again from the check step with an account still open, so that
        // one is closed before another is opened into the same variable.
        ledger::CloseLedgerAccount(ledgerAccount);
        ui::LineRequest request;
        request.prompt = "17  Enter LEDGER ACCOUNT CODE to post to  F6=LB  C/R=" + profileCode;
        request.offersListBox = true;
        ui::LineResult answer = ui::AskLine(s_, request);
        if (answer.EscPressed) return;
        if (answer.PreviousStepRequested) {
          step = Step::kQuestion;
          break;
        }
        std::string code = data::Trim(answer.text);
        // Typed text wins over a list-box choice, and the profile's code is used only when both
        // are blank.
        if (code.empty() && answer.ListChoice) code = data::Trim(answer.ListChoiceText);
        if (code.empty()) code = profileCode;
        switch (ledger::OpenLedgerAccount(s_, code, ledger::LedgerCaller::kAutoposting,
                                          &ledgerAccount)) {
          case ledger::LedgerOpen::kOpened:
            step = Step::kCheck;
            break;
          case ledger::LedgerOpen::kRefused:
            break;  // the code is asked again
          case ledger::LedgerOpen::kEnded:
            return;
        }
        break;
      }
      case Step::kCheck: {
        if (!isCheck) {
          done = true;
          break;
        }
        if (ledgerAccount.LastCheckNumber() == 0 && ledgerAccount.IsChecking()) {
          ui::KeyAnswer answer = ledger::AskCheckingAccount(s_, ledgerAccount);
          if (answer.EscPressed) return;
          if (answer.PreviousStepRequested) {
            step = Step::kCode;
            break;
          }
        }
        // Tested only after the question above, so that the account's state after the answer
        // counts. Such an account gets the mark instead of a number, and the account entry's
        // reference is not rewritten.
        if (!ledgerAccount.IsChecking()) {
          checkNumber = ledger::kNotCheckingMark;
          done = true;
          break;
        }
        // A last check number of 1041 offers 1042; answering N gives up the ledger posting
        // altogether.
        const int64_t next = ledgerAccount.LastCheckNumber() + 1;
        ui::KeyAnswer answer = ledger::AskYesNo(
            s_, "3.2.18  Post as check number " + std::to_string(next) + "?  [Y/N]");
        if (answer.EscPressed || answer.key == "N") return;
        if (answer.PreviousStepRequested) {
          step = Step::kCode;
          break;
        }
        // The account entry carries the check's number.
        data::EntryRecord numbered;
        numbered.EntReference = next;
        RequireOk(RewriteFields(*s_.File(data::kAccountChannel), entryRecord, numbered,
                                &data::EntryRecord::EntReference),
                  "write the check number into the entry");
        checkNumber = std::to_string(next);
        done = true;
        break;
      }
    }
  }

  AutopostSource source;
  source.kind = function_.kind;
  // Read back from the file, not taken from the draft, so that the amount has the sign and the
  // header record that were actually stored.
  RequireOk(data::ReadRecord(*s_.File(data::kAccountChannel), entryRecord, &source.entry),
            "read the entry");
  source.date = draft_.date;
  source.code = draft_.code;
  source.payeeName = PrintedNameOf(account_.lookup);
  source.accountNumber = AccountNumberText(account_.lookup.LkpAccountId, account_.headerRecord);
  data::ItemRecord item;
  // An item that cannot be read only leaves the memo text blank; it does not stop the posting.
  if (inventory::ReadItem(s_, draft_.item, &item).ok()) source.itemName = item.ItemDescription;
  ledger::LedgerEntry entry = AutopostedLedgerEntry(source, checkNumber);
  if (!ledger::FitsLedgerFields(ledgerAccount, entry.amount)) {
    // An amount the ledger's 10-character fields cannot hold is not posted there; the
    // account posting stands.
    s_.platform.screen.Beep();
    ledger::CloseLedgerAccount(ledgerAccount);
    return;
  }
  RequireOk(ledger::WriteLedgerEntry(ledgerAccount, entry), "write the ledger entry");
  ledger::CloseLedgerAccount(ledgerAccount);
}

}  // namespace kestrel::accounts
