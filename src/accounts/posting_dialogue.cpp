/*
 * Runs the dialogue that posts one entry to an account, as a state machine. Each question returns
 * the next step, and Run keeps calling steps until the entry is posted, the operator goes back to
 * the menu or control is handed to the add/update step. The answers collect in the draft beside
 * the loaded account, and the account entry is written only in Post, after confirmation, where the
 * ledger autoposting follows within the same update. One entry point starts from the menu; the
 * other resumes after a hand-over, with the account left in the session state. The helpers for
 * keys, rows and account choice come first.
 */
#include "accounts/posting_dialogue.h"

#include "accounts/account_header_dialog.h"
#include "accounts/account_header_screen.h"
#include "accounts/account_names.h"
#include "accounts/posting_records.h"
#include "accounts/posting_steps.h"
#include "data/codec.h"
#include "data/item_record.h"
#include "data/journaled.h"
#include "data/text.h"
#include "inventory/item_file.h"
#include "ledger/chart_dialogs.h"
#include "ledger/ledger_open.h"
#include "ui/account_prompt.h"
#include "ui/colours.h"
#include "ui/date_entry.h"
#include "ui/dates.h"
#include "ui/line_editor.h"
#include "ui/screen_services.h"

namespace kestrel::accounts {

using platform::Key;
using platform::KeyCode;
using platform::Status;

namespace {

// Check and invoice numbers go into a 4-byte floating-point field, which holds every whole
// number up to this one exactly.
constexpr double kLargestNumber = 16777216;

}  // namespace

// ---- shared helpers ----------------------------------------------------------------------

void NameOnAccountItem(data::Session& s, AccountKind kind) {
  // One item record serves the different kinds of account, so its name is set to this kind's
  // wording before posting. A missing item file, a file too short to hold the item or a kind
  // without such wording leaves things as they are.
  platform::RecordFile* items = inventory::ItemFile(s);
  if (!items || s.state.counts.ItemCount < kOnAccountItem) return;
  const char* name = WordsOf(kind).onAccountItem;
  if (!name) return;
  data::ItemRecord item;
  item.ItemDescription = name;
  RequireOk(RewriteFields(*items, kOnAccountItem, item, &data::ItemRecord::ItemDescription),
            "name the received/paid on account item");
}

void WaitForReturn(data::Session& s, const std::string& message) {
  ui::ShowPromptLine(s, message);
  // Other keys are read and dropped, so the message stays up until Enter is pressed.
  while (!NextKey(s).Is(KeyCode::kEnter)) {
  }
  ui::ClearPromptLine(s);
}

Key NextKey(data::Session& s) {
  // The screen is presented only when no key is waiting; keys typed ahead are handled without
  // drawing the states in between.
  if (!s.platform.keyboard.Pending()) s.platform.screen.Present();
  return s.platform.keyboard.Read();
}

void ClearRows(data::Session& s, int first, int last) {
  s.platform.screen.ClearRows(first, last, s.state.Attribute());
}

// A nonzero handedBack skips the prompt on the first pass, and setting record to 0 brings the
// prompt up again. Only kChosen means that the account is loaded, its kind matches and its header
// is on the screen; after the other results the caller must not use it.
AccountChoice ChoosePostingAccount(data::Session& s, AccountKind kind, int handOverStep,
                                   int64_t handedBack, Account* account) {
  int64_t record = handedBack;
  for (;;) {
    if (record == 0) {
      s.platform.screen.Clear(s.state.Attribute());
      ui::AccountRequest request;
      request.prompt = kAccountPrompt;
      if (IsAccountRecord(s, s.state.SelectedAccount))
        request.defaultRecord = s.state.SelectedAccount;
      // An account whose look-up kind is blank is let through here so that it can be named
      // as not on file instead of only being beeped at.
      request.update = true;
      ui::AccountAnswer answer = ui::AskAccount(s, request);
      if (answer.EscPressed || answer.PreviousStepRequested) return AccountChoice::kMenu;
      if (answer.AddUpdateRequested) {
        // A handOverStep of 0 means that the caller has no step to come back to, so the request is
        // refused with a beep.
        if (handOverStep == 0) {
          s.platform.screen.Beep();
          continue;
        }
        // The step to resume is stored before StepCode switches to add/update. ReturnAccount is
        // cleared so that a record left from earlier is not taken for the new result.
        s.state.ReturnStepCode = handOverStep;
        s.state.ReturnAccount = 0;
        s.state.StepCode = data::kAddUpdateAccountStep;
        return AccountChoice::kHandedOver;
      }
      record = answer.record;
      if (record == 0) continue;
    }
    Status st = LoadAccount(s, record, account);
    if (st.IsNotFound()) {
      s.platform.screen.Beep();
      // Without this reset the same missing record would be loaded again and again, and the
      // operator would never get the prompt.
      record = 0;
      continue;
    }
    RequireOk(st, "read the account");
    const std::string kindChar = data::Trim(account->lookup.LkpKind);
    if (kindChar.empty()) {
      s.platform.screen.Beep();
      WaitForReturn(s, " No account on file for " +
                           AccountNumberText(account->lookup.LkpAccountId, record) + ".");
      return AccountChoice::kMenu;
    }
    // The record must be of the kind this function posts to and must name itself as its header
    // record; otherwise the posting ends with a message.
    if (kindChar != LookupKindOf(kind) || account->lookup.LkpHeaderRecord != record) {
      s.platform.screen.Beep();
      WaitForReturn(s, kAccountNotOnDisk);
      return AccountChoice::kMenu;
    }
    // Remembered as the default for the next account prompt.
    s.state.SelectedAccount = record;
    s.platform.screen.Clear(s.state.Attribute());
    RequireOk(AccountHeaderScreen(s, *account, kind), "recompute the account's balance");
    return AccountChoice::kChosen;
  }
}

// ---- the posting -------------------------------------------------------------------------

PostingDialogue::PostingDialogue(data::Session& s, const PostingFunction& function)
    : s_(s), function_(function) {}

void PostingDialogue::Run(int64_t handedBack) {
  // The handed-back account counts for this first call only; stepping back to the account later
  // passes 0, so the operator is really asked.
  Next next = AskAccount(handedBack);
  for (;;) {
    switch (next) {
      case Next::kAccount:
        next = AskAccount(0);
        break;
      case Next::kDate:
        next = AskDate();
        break;
      case Next::kDescription:
        next = AskDescription();
        break;
      case Next::kNumber:
        next = AskNumber();
        break;
      case Next::kAmount:
        next = AskAmount();
        break;
      case Next::kEmployee:
        next = AskEmployee();
        break;
      case Next::kCode:
        next = AskCode();
        break;
      case Next::kConfirm:
        next = Confirm();
        break;
      case Next::kPost:
        // One run posts at most one entry and then ends.
        Post();
        return;
      case Next::kMenu:
      case Next::kHandedOver:
        return;
    }
  }
}

PostingDialogue::Next PostingDialogue::AskAccount(int64_t handedBack) {
  switch (ChoosePostingAccount(s_, function_.kind, kResumePostingStep, handedBack, &account_)) {
    case AccountChoice::kMenu:
      return Next::kMenu;
    case AccountChoice::kHandedOver:
      return Next::kHandedOver;
    case AccountChoice::kChosen:
      break;
  }
  // Choosing an account starts a fresh draft, so stepping back this far drops the date, item and
  // other answers.
  draft_ = PostingDraft{};
  draft_.headerRecord = account_.headerRecord;
  draft_.accountId = data::Trim(account_.lookup.LkpAccountId);
  std::string heading = std::string(1, function_.menuDigit) + "." + function_.itemDigit +
                        " - Posting " + function_.journalWord + " journal entry:";
  ui::WriteAt(s_, kHeadingRow, 1, heading, s_.state.Attribute());
  return Next::kDate;
}

PostingDialogue::Next PostingDialogue::AskDate() {
  // The heading row is left out of both clears, because AskAccount has already written it.
  ClearRows(s_, kEntryRow, kHeadingRow - 1);
  ClearRows(s_, kHintRow, kDetailRow);
  ui::DateRequest request;
  request.prompt = IsReceivable() ? "1  Enter TRANSACTION DATE " : "1  Enter PAYMENT DUE DATE ";
  request.defaultDate = s_.state.LastPostingDate;
  request.field = ui::FieldPosition{kEntryRow, 1, 8};
  ui::DateAnswer answer = ui::AskDate(s_, request);
  if (answer.EscPressed) return Next::kMenu;
  if (answer.PreviousStepRequested) return Next::kAccount;
  // Kept in the session as the default for the next posting. The draft holds the date as answered,
  // while the screen shows it in the operator's format.
  s_.state.LastPostingDate = answer.date;
  draft_.date = answer.date;
  ui::WriteAt(s_, kEntryRow, 1, ui::ToOperatorFormat(s_.state.profile, answer.date),
              s_.state.Attribute());
  return Next::kDescription;
}

bool PostingDialogue::HasNumberPrompt() const {
  // Covers the credit items 1 to 6 and the invoice item; free text, which is item 0, and other
  // charges skip the question.
  return (draft_.item >= kOnAccountItem && draft_.item <= kLastCreditItem) ||
         draft_.item == kInvoiceItem;
}

PostingDialogue::Next PostingDialogue::AskNumber() {
  // Reset before the test, so that a number given for an earlier item does not stay when the
  // operator steps back and picks one that has no number.
  draft_.number = 0;
  if (!HasNumberPrompt()) return Next::kAmount;
  ui::LineRequest request;
  request.prompt =
      draft_.item == kInvoiceItem ? "6  Enter INVOICE NUMBER" : "6  Enter CHECK NUMBER";
  for (;;) {
    ui::LineResult answer = ui::AskLine(s_, request);
    if (answer.EscPressed) return Next::kMenu;
    if (answer.PreviousStepRequested) return Next::kDescription;
    const double number = data::ParseNumber(answer.text);
    // The range is tested before the cast, so the conversion to an integer only sees values that
    // fit. 12.5 is refused because the cast gives 12, and 16777217 because it is over the limit.
    // Empty text is not refused as a non-number.
    if ((!answer.text.empty() && !data::IsNumberText(answer.text)) || number < 0 ||
        number > kLargestNumber || number != static_cast<double>(static_cast<int64_t>(number))) {
      s_.platform.screen.Beep();
      continue;
    }
    draft_.number = static_cast<int64_t>(number);
    break;
  }
  // Zero stands for no number and shows nothing. Credit items 3 to 6 keep their number in the
  // draft without showing it on the entry row.
  if (draft_.number != 0) {
    const std::string digits = std::to_string(draft_.number);
    if (draft_.item == kInvoiceItem) {
      ui::WriteAt(s_, kEntryRow, 19, "no." + digits, s_.state.Attribute());
    } else if (draft_.item == kOnAccountItem) {
      ui::WriteAt(s_, kEntryRow, IsReceivable() ? 30 : 26, "-check" + digits, s_.state.Attribute());
    } else if (draft_.item == kDisbursementItem) {
      ui::WriteAt(s_, kEntryRow, 23, "-check" + digits, s_.state.Attribute());
    }
  }
  return Next::kAmount;
}

PostingDialogue::Next PostingDialogue::AfterEmployee() const {
  // Only items 1 and 2 go on to the income/expense code; others go straight to the confirmation.
  if (draft_.item == kOnAccountItem || draft_.item == kDisbursementItem) return Next::kCode;
  return Next::kConfirm;
}

PostingDialogue::Next PostingDialogue::AskEmployee() {
  ui::AccountRequest request;
  request.prompt = "15  Enter EMPLOYEE NAME/NUMBER for credit  F6=LB";
  request.employee = true;
  const int64_t responsible = account_.header.HdrEmployeeRecord;
  // The employee named in the account's header is offered as the default, but only if that number
  // is a valid account record.
  if (IsAccountRecord(s_, responsible)) request.defaultRecord = responsible;
  ui::AccountAnswer answer = ui::AskAccount(s_, request);
  if (answer.EscPressed) return Next::kMenu;
  if (answer.PreviousStepRequested || answer.AddUpdateRequested) return Next::kAmount;
  draft_.employee = answer.record;
  // The employee's header went through the same record buffer; the account is read again.
  RequireOk(LoadAccount(s_, draft_.headerRecord, &account_), "read the account");
  return AfterEmployee();
}

PostingDialogue::Next PostingDialogue::AskCode() {
  ledger::CodeRequest request;
  // Employee accounts take the payable setting too, since only receivables are told apart here.
  request.posting =
      IsReceivable() ? ledger::CodePosting::kReceivable : ledger::CodePosting::kPayable;
  ledger::CodeAnswer answer = ledger::EnterIncomeExpenseCode(s_, request);
  if (answer.EscPressed) return Next::kMenu;
  // The way back mirrors the way here: a receivable came through the employee question, the other
  // kinds from the amount.
  if (answer.PreviousStepRequested) return IsReceivable() ? Next::kEmployee : Next::kAmount;
  draft_.code = answer.code;
  return Next::kConfirm;
}

PostingDialogue::Next PostingDialogue::Confirm() {
  ui::KeyAnswer answer = ledger::AskYesNo(s_, "Are all entries CORRECT?  [Y/N]");
  if (answer.key == "Y") return Next::kPost;
  if (answer.PreviousStepRequested) {
    // Stepping back depends on the path taken: credit functions return to the amount and
    // receivable charges to the employee. Charges of the other kinds stay on this question.
    if (!function_.charges) return Next::kAmount;
    if (IsReceivable()) return Next::kEmployee;
    return Next::kConfirm;
  }
  // An answer other than Y or a step back drops the draft, and no entry is written.
  return Next::kMenu;
}

void PostingDialogue::Post() {
  // The entry and its ledger posting reach the files together, once the autoposting questions
  // are answered: a posting is never left without the deposit or check the operator chose.
  data::UpdateScope update(s_);
  WrittenEntry written;
  // The entry must be written first, because Autopost reads it back by the record number returned
  // here and may add a check number to it.
  RequireOk(WriteEntry(s_, BuildEntry(function_, draft_), &written), "write the entry");
  Autopost(written.record);
  // Also reached when the operator declines the ledger posting, since Autopost then simply
  // returns; the account entry is completed either way.
  RequireOk(update.Finish(platform::Status::Ok()), "write the entry");
}

// ---- steps -------------------------------------------------------------------------------

void PostAccountEntry(data::Session& s) {
  std::optional<PostingFunction> function = PostingFunctionOf(s.state.MenuGroup, s.state.MenuItem);
  if (!function) return;
  if (!OpenAccountFiles(s)) return;
  // Done before the dialogue starts, because TakeItem refuses a credit item whose name is blank.
  NameOnAccountItem(s, function->kind);
  PostingDialogue(s, *function).Run(0);
}

void ResumePostingStep(data::Session& s) {
  const int64_t handedBack = s.state.ReturnAccount;
  // Taken and cleared at once, even if one of the checks below ends the step, so a later resume
  // cannot pick up the same account again.
  s.state.ReturnAccount = 0;
  std::optional<PostingFunction> function = PostingFunctionOf(s.state.MenuGroup, s.state.MenuItem);
  if (!function) return;
  ui::SetGroupColours(s, s.state.MenuGroup);
  if (!OpenAccountFiles(s)) return;
  // A hand-over that brought back no valid account becomes 0, and the dialogue then starts with
  // the account prompt.
  PostingDialogue(s, *function).Run(IsAccountRecord(s, handedBack) ? handedBack : 0);
}

}  // namespace kestrel::accounts
