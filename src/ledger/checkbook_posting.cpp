/*
 * Runs the dialogue that posts checks, deposits, charges and credits into one ledger account, and
 * draws the heading and balance line. Start opens the account and hands it to a Posting object,
 * whose Run moves from prompt to prompt by the step each one returns. The prompts fill a shared
 * entry, which Write stores only after Confirm is answered, together with the deposit of a
 * transfer. F9 leaves through HandOver, which sets step codes in the session so that a resume
 * function can start again on the last ledger account.
 */
#include "ledger/checkbook_posting.h"

#include <string>

#include "data/date_key.h"
#include "data/journaled.h"
#include "data/money.h"
#include "data/text.h"
#include "ledger/account_naming.h"
#include "ledger/chart_dialogs.h"
#include "ledger/ledger_entries.h"
#include "ledger/ledger_open.h"
#include "ui/account_prompt.h"
#include "ui/colours.h"
#include "ui/date_entry.h"
#include "ui/dates.h"
#include "ui/line_editor.h"
#include "ui/name_index.h"
#include "ui/picture.h"
#include "ui/screen_services.h"

namespace kestrel::ledger {
namespace {

constexpr int kTitleRow = 1;
constexpr int kAccountRow = 2;
constexpr int kHeadRow = 4;
constexpr int kFirstRow = 7;
constexpr int kLastClearedRow = 22;
// Write tests the row before moving on: from row 19 an entry with a memo moves row_ to 21, whose
// memo still fits on row 22, and only the next one, finding 21 above 19, starts again at the top.
constexpr int kLastEntryRow = 19;
constexpr int kBalanceRow = 23;
constexpr int kKeyLineRow = 24;

constexpr int kCheckColumn = 1;
constexpr int kDateColumn = 9;
constexpr int kMemoMarkColumn = 18;
constexpr int kPayeeColumn = 19;
constexpr int kReferenceColumn = 55;
constexpr int kAmountColumn = 66;
constexpr int kReferenceWidth = 11;
constexpr int kTextWidth = 30;

constexpr char kKeyLine[] =
    "Esc=Menu   F1=On Line Help   F6=List Boxes   F8=No Lookup   F9=Add/Update";

struct FunctionText {
  const char* item;
  const char* title;
  int sign;                 // +1: money out, -1: money in
  bool asksCode;            // 1.1, 1.3
  const char* description;  // the C/R default of 1.2-1.4
  bool takesAddUpdate;      // F9 at the payee and reference prompts
};

// The rows follow the values of PostingFunction, 1 to 4, so kCharges (3) picks index 2. The table
// is static because Posting keeps a reference to its row.
const FunctionText& TextOf(PostingFunction f) {
  static const FunctionText kTexts[] = {
      {"1", "1.1 - POSTING CHECKS", +1, true, "", true},
      {"2", "1.2 - POSTING DEPOSITS", -1, false, "Deposit", true},
      {"3", "1.3 - POSTING CHARGES / DRAFTS", +1, true, "Bank charge", false},
      {"4", "1.4 - POSTING CREDITS", -1, false, "Bank credit", false},
  };
  return kTexts[static_cast<int>(f) - 1];
}

// More than two places after the point: no amount of money.
bool HasMoreThanTwoDecimals(const std::string& text) {
  size_t point = text.find('.');
  if (point == std::string::npos) return false;
  size_t digits = 0;
  // Counts digits up to the first other character: 12.345 gives 3 and is refused, 12.50 gives 2
  // and passes.
  for (size_t i = point + 1; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) ++digits;
  return digits > 2;
}

bool IsNoCode(const std::string& code) {
  std::string c = data::Trim(code);
  return c.empty() || c.find_first_not_of('0') == std::string::npos;
}

// A negative amount is money coming in and is shown without its sign but with CR; the other
// picture ends in two blanks so that the figures stay in line.
std::string AmountText(double amount) {
  return amount < 0 ? ui::FormatPicture("$$######,,.##CR", -amount)
                    : ui::FormatPicture("$$######,,.##  ", amount);
}

// One run of a posting function. It keeps references to the session and the account, so both must
// outlive it, and it carries dates, the last check code and the screen row over from entry to
// entry.
class Posting {
 public:
  Posting(data::Session& s, PostingFunction function, LedgerAccount& account)
      : s_(s), function_(function), text_(TextOf(function)), account_(account) {
    lastDate_ = data::TodayDate(s.state.profile);
  }

  void Run();

 private:
  // The steps run in this order except kCheckNumber, which is reached only by stepping back from
  // the date in 1.1. kCode is passed over for deposits and credits.
  enum class Step {
    kCheck,
    kDate,
    kCheckNumber,
    kPayee,
    kCode,
    kReference,
    kAmount,
    kMemo,
    kConfirm,
    kDone
  };

  bool Checks() const { return function_ == PostingFunction::kChecks; }
  bool TransferOffered() const {
    return function_ == PostingFunction::kChecks || function_ == PostingFunction::kCharges;
  }
  uint8_t Attr() const { return s_.state.Attribute(); }
  void Put(int row, int col, const std::string& text) { ui::WriteAt(s_, row, col, text, Attr()); }

  void DrawScreen();
  void ShowCheckNumber();
  void ClearEntryRows();
  void HandOver(int dialogueStep);

  Step AskCheck();
  Step AskDate();
  Step AskCheckNumber();
  Step AskPayee();
  Step AskCode();
  Step AskReference();
  Step AskAmount();
  Step AskMemo();
  Step Confirm();
  void Write();
  void Transfer();

  data::Session& s_;
  PostingFunction function_;
  const FunctionText& text_;
  LedgerAccount& account_;

  // The row of the entry under way; its memo goes on the row below.
  int row_ = kFirstRow;
  std::string lastDate_;           // the date prompt's default
  std::string previousEntryDate_;  // the date of the entry written last ("" before the first)
  std::string previousCheckCode_;  // the code of the check written last (1.1)

  // The entry under way.
  LedgerEntry entry_;
  std::string checkText_;  // 1.1: the proposed or typed check number
  std::string payeeCode_;  // 1.1: the payee's expense account code
  // Set by AskMemo, used by Write and cleared by AskCheck for the next entry.
  bool transfer_ = false;
};

void Posting::DrawScreen() {
  s_.platform.screen.Clear(Attr());
  ShowLedgerHeading(s_, account_, text_.title);
  ShowLedgerBalance(s_, account_);
}

void Posting::ShowCheckNumber() {
  std::string shown(6, ' ');
  if (Checks() && account_.IsChecking() && !checkText_.empty())
    shown = data::RightAligned(
        ui::FormatPicture("######", static_cast<double>(CheckNumberOf(checkText_))), 6);
  Put(row_, kCheckColumn, shown);
}

void Posting::ClearEntryRows() { s_.platform.screen.ClearRows(row_, row_ + 1, Attr()); }

// The caller must return kDone next, so that Run ends and the step codes set here can take effect.
// Only checks and deposits get here, since the other two functions do not offer F9, so two resume
// steps are enough.
void Posting::HandOver(int dialogueStep) {
  s_.state.ReturnStepCode = Checks() ? kResumeChecksStep : kResumeDepositsStep;
  s_.state.StepCode = dialogueStep;
}

// Each prompt returns the step to go to, forward or back. Confirm can lead back to kCheck, so
// entries follow one another until a prompt returns kDone, and what was typed for an unconfirmed
// entry is then dropped.
void Posting::Run() {
  DrawScreen();
  Step step = Step::kCheck;
  while (step != Step::kDone) {
    switch (step) {
      case Step::kCheck:
        step = AskCheck();
        break;
      case Step::kDate:
        step = AskDate();
        break;
      case Step::kCheckNumber:
        step = AskCheckNumber();
        break;
      case Step::kPayee:
        step = AskPayee();
        break;
      case Step::kCode:
        step = AskCode();
        break;
      case Step::kReference:
        step = AskReference();
        break;
      case Step::kAmount:
        step = AskAmount();
        break;
      case Step::kMemo:
        step = AskMemo();
        break;
      case Step::kConfirm:
        step = Confirm();
        break;
      case Step::kDone:
        break;
    }
  }
}

// Starts a fresh entry. The control record is read again so that the balance and the last check
// number come from the file. After an N at Confirm the row has not moved, so the clearing here
// removes the rejected entry from the screen.
Posting::Step Posting::AskCheck() {
  RequireLedgerOk(ReadLedgerControl(account_), "read the ledger account record");
  entry_ = LedgerEntry{};
  checkText_.clear();
  payeeCode_.clear();
  transfer_ = false;
  ClearEntryRows();
  ShowLedgerBalance(s_, account_);
  if (Checks() && account_.IsChecking()) {
    // A last check number of 1041 proposes 1042. Without one the operator is asked about the
    // account, and leaving that question ends the function.
    if (account_.LastCheckNumber() > 0) {
      checkText_ = std::to_string(account_.LastCheckNumber() + 1);
    } else {
      ui::KeyAnswer answer = AskCheckingAccount(s_, account_);
      if (answer.EscPressed || answer.PreviousStepRequested) return Step::kDone;
      // No longer a checking account: the heading loses its CHECK column.
      ShowLedgerHeading(s_, account_, text_.title);
    }
  }
  ShowCheckNumber();
  return Step::kDate;
}

Posting::Step Posting::AskDate() {
  ui::DateRequest request;
  request.prompt = "2  Enter TRANSACTION DATE  ";
  request.defaultDate = lastDate_;
  request.field = ui::FieldPosition{row_, kDateColumn, 8};
  ui::DateAnswer answer = ui::AskDate(s_, request);
  if (answer.EscPressed) return Step::kDone;
  // Stepping back from the date is the only way to change the proposed check number.
  if (answer.PreviousStepRequested) return Checks() ? Step::kCheckNumber : Step::kDone;
  entry_.date = answer.date;
  lastDate_ = answer.date;
  Put(row_, kDateColumn, ui::ToOperatorFormat(s_.state.profile, entry_.date));
  return Step::kPayee;
}

Posting::Step Posting::AskCheckNumber() {
  ui::LineRequest request;
  request.prompt = "1  Enter CHECK NUMBER";
  request.maxLength = 6;
  request.field = ui::FieldPosition{row_, kCheckColumn, 6};
  ui::LineResult answer = ui::AskLine(s_, request);
  if (answer.EscPressed || answer.PreviousStepRequested) return Step::kDone;
  if (!answer.text.empty()) checkText_ = answer.text;
  ShowCheckNumber();
  // The entry keeps the date of the previous one. Before the first there is none, and an
  // entry without a date would fall out of every listing: the date is asked for then.
  if (previousEntryDate_.empty()) return Step::kDate;
  entry_.date = previousEntryDate_;
  Put(row_, kDateColumn,
      data::Padded(entry_.date.empty() ? "" : ui::ToOperatorFormat(s_.state.profile, entry_.date),
                   8));
  return Step::kPayee;
}

Posting::Step Posting::AskPayee() {
  // The payee can be asked for again after stepping back, so the link and code of an earlier
  // choice must go first; otherwise a typed name would keep the former account's record.
  entry_.headerRecord = 0;
  payeeCode_.clear();
  if (Checks()) {
    Put(kKeyLineRow, 1, kKeyLine);
    ui::AccountRequest request;
    request.prompt = "3 Enter PAYEE NAME/NUMBER  F6=LB";
    request.acceptsText = true;
    request.offersAddUpdate = true;
    request.offersNoLookup = true;
    ui::AccountAnswer answer = ui::AskAccount(s_, request);
    s_.platform.screen.ClearRows(kKeyLineRow, kKeyLineRow, Attr());
    if (answer.EscPressed) return Step::kDone;
    if (answer.PreviousStepRequested) return Step::kDate;
    if (answer.AddUpdateRequested) {
      HandOver(data::kAddUpdatePayableStep);
      return Step::kDone;
    }
    if (answer.record > 0) {
      entry_.payee = PayeeNameOf(s_, answer.record).substr(0, kTextWidth);
      entry_.headerRecord = answer.record;
      PayeeAccount payee = PayeeAccountOf(s_, answer.record);
      // Only a payable account passes its expense code on; AskCode hands it to the code prompt.
      if (payee.payable) payeeCode_ = payee.ledgerCode;
    } else {
      entry_.payee = answer.text;
    }
  } else {
    ui::LineRequest request;
    request.prompt = std::string("3  Enter DESCRIPTION  C/R=") + text_.description;
    request.maxLength = kTextWidth;
    request.field = ui::FieldPosition{row_, kPayeeColumn, kTextWidth};
    ui::LineResult answer = ui::AskLine(s_, request);
    if (answer.EscPressed) return Step::kDone;
    if (answer.PreviousStepRequested) return Step::kDate;
    entry_.payee = answer.text.empty() ? text_.description : answer.text;
  }
  Put(row_, kPayeeColumn, data::Padded(entry_.payee, kTextWidth));
  return text_.asksCode ? Step::kCode : Step::kReference;
}

Posting::Step Posting::AskCode() {
  CodeRequest request;
  request.posting = Checks() ? CodePosting::kCheck : CodePosting::kCharge;
  request.row = row_;
  request.payeeCode = payeeCode_;
  if (Checks()) request.previousCheckCode = previousCheckCode_;
  CodeAnswer answer = EnterIncomeExpenseCode(s_, request);
  if (answer.EscPressed) return Step::kDone;
  if (answer.PreviousStepRequested) return Step::kPayee;
  entry_.code = answer.code;
  return Step::kReference;
}

Posting::Step Posting::AskReference() {
  Put(kKeyLineRow, 1, kKeyLine);
  ui::AccountRequest request;
  request.prompt = "5  Enter REFERENCE ACCOUNT NAME/NUMBER  F6=LB";
  request.acceptsText = true;
  request.offersAddUpdate = text_.takesAddUpdate;
  request.offersNoLookup = true;
  ui::AccountAnswer answer = ui::AskAccount(s_, request);
  s_.platform.screen.ClearRows(kKeyLineRow, kKeyLineRow, Attr());
  if (answer.EscPressed) return Step::kDone;
  if (answer.PreviousStepRequested) {
    switch (function_) {
      case PostingFunction::kChecks:
        return Step::kCode;
      case PostingFunction::kDeposits:
        return Step::kPayee;
      default:
        return Step::kDate;
    }
  }
  if (answer.AddUpdateRequested) {
    HandOver(data::kAddUpdateReceivableStep);
    return Step::kDone;
  }
  // A reference is taken only from an account that was found. Other text leaves it blank, and the
  // padded blanks below overwrite a number shown earlier.
  entry_.reference.clear();
  if (answer.record > 0)
    entry_.reference = data::RightAligned(AccountNumberOf(s_, answer.record), kReferenceWidth);
  Put(row_, kReferenceColumn, data::Padded(entry_.reference, kReferenceWidth));
  return Step::kAmount;
}

Posting::Step Posting::AskAmount() {
  // Asks again until the amount is usable. The fit test uses the signed amount, since that is what
  // changes the balance.
  for (;;) {
    ui::LineRequest request;
    request.prompt = "6  Enter TRANSACTION AMOUNT    $";
    request.AmountField = true;
    request.field = ui::FieldPosition{row_, kAmountColumn, 15};
    ui::LineResult answer = ui::AskLine(s_, request);
    if (answer.EscPressed) return Step::kDone;
    if (answer.PreviousStepRequested) {
      switch (function_) {
        case PostingFunction::kChecks:
        case PostingFunction::kDeposits:
          return Step::kReference;
        case PostingFunction::kCharges:
          return Step::kCode;
        case PostingFunction::kCredits:
          return Step::kDate;
      }
    }
    // An amount whose text or resulting balance does not fit the ten characters of its
    // field is refused like any other bad amount, rather than stored cut to another number.
    if (answer.text.empty() || !answer.amount || HasMoreThanTwoDecimals(answer.text) ||
        !FitsLedgerFields(account_, *answer.amount * text_.sign)) {
      s_.platform.screen.Beep();
      continue;
    }
    // With sign -1 a deposit of 40 is stored as -40, while a check of 40 stays +40.
    entry_.amount = *answer.amount * text_.sign;
    if (entry_.amount == 0) entry_.amount = 0;  // no "-0"
    Put(row_, kAmountColumn, AmountText(entry_.amount));
    // Shows what the balance would become; nothing has been written at this point.
    ShowLedgerBalance(s_, account_, BalanceAfter(account_, entry_.amount));
    return Step::kMemo;
  }
}

Posting::Step Posting::AskMemo() {
  s_.platform.screen.ClearRows(row_ + 1, row_ + 1, Attr());
  Put(row_ + 1, kMemoMarkColumn, "*");
  ui::LineRequest request;
  request.prompt = "7  Enter MEMO";
  if (TransferOffered() && IsNoCode(entry_.code))
    request.prompt += std::string("  [T]=") + kTransferMemo;
  request.maxLength = kTextWidth;
  request.field = ui::FieldPosition{row_ + 1, kPayeeColumn, kTextWidth};
  ui::LineResult answer = ui::AskLine(s_, request);
  if (answer.EscPressed) return Step::kDone;
  if (answer.PreviousStepRequested) return Step::kAmount;
  // For deposits and credits a T is an ordinary memo. For the others it is replaced by the fixed
  // transfer text and makes Write call Transfer.
  transfer_ = TransferOffered() && (answer.text == "T" || answer.text == "t");
  entry_.memo = transfer_ ? kTransferMemo : answer.text;
  Put(row_ + 1, kPayeeColumn, data::Padded(entry_.memo, kTextWidth));
  return Step::kConfirm;
}

Posting::Step Posting::Confirm() {
  ui::KeyAnswer answer = AskYesNo(s_, "Are all entries CORRECT? [Y/N]");
  if (answer.EscPressed) return Step::kDone;
  if (answer.PreviousStepRequested) return Step::kMemo;
  if (answer.key == "N") return Step::kCheck;  // AskCheck clears the rows and proposes again
  Write();
  return Step::kCheck;
}

// Moves row_ to the next entry's place first, two rows down when there is a memo and one when not,
// then writes. The previous date and check code are remembered only here, so a rejected entry does
// not supply them to the next.
void Posting::Write() {
  const bool hasMemo = !entry_.memo.empty();
  if (row_ > kLastEntryRow) {
    s_.platform.screen.ClearRows(kFirstRow, kLastClearedRow, Attr());
    row_ = kFirstRow;
  } else {
    row_ += hasMemo ? 2 : 1;
  }
  if (Checks()) {
    entry_.checkNumber = account_.IsChecking() ? checkText_ : kNotCheckingMark;
    entry_.isCheck = true;
  }
  // The entry, its memo and a transfer's deposit in the target account reach the files
  // together.
  data::UpdateScope update(s_);
  RequireLedgerOk(WriteLedgerEntry(account_, entry_), "write the ledger entry");
  previousEntryDate_ = entry_.date;
  if (Checks()) previousCheckCode_ = entry_.code;
  ShowLedgerBalance(s_, account_);
  // Must come before Finish, so that the target's deposit belongs to the same update.
  if (transfer_) Transfer();
  RequireLedgerOk(update.Finish(platform::Status::Ok()), "write the ledger entry");
}

// Asks for the target account and posts the counter entry there. A refused code is asked for
// again; leaving the prompt ends the transfer without a deposit. However the loop ends, the source
// files are opened again afterwards, which also sets LastLedgerCode to the source, the account a
// resume goes by.
void Posting::Transfer() {
  // A copy is needed: OpenLedgerFiles assigns account_.code and goes on using the code it was
  // passed, which must not refer to that same string.
  const std::string source = account_.code;
  std::string profileCode = data::Trim(s_.state.profile[15]);
  std::optional<std::string> profileTarget = LedgerCodeOf(profileCode);
  // The profile's code is offered only when it is a valid ledger code and differs from the source
  // account.
  const bool offered = profileTarget && *profileTarget != source;
  for (;;) {
    ui::LineRequest request;
    request.prompt = "8  Enter transfer target LEDGER ACCOUNT CODE  F6=LB";
    if (offered) request.prompt += "  C/R=" + profileCode;
    request.offersListBox = true;
    ui::LineResult answer = ui::AskLine(s_, request);
    if (answer.EscPressed || answer.PreviousStepRequested) break;
    std::string target = data::Trim(answer.text);
    if (target.empty() && answer.ListChoice) target = data::Trim(answer.ListChoiceText);
    if (target.empty() && offered) target = profileCode;
    if (target.empty()) break;
    // LedgerCodeOf brings the typed code to capitals before the comparison, so small letters
    // cannot slip the source account in as its own target.
    if (LedgerCodeOf(target) == source) {
      s_.platform.screen.Beep();
      continue;
    }
    LedgerAccount targetAccount;
    LedgerOpen opened = OpenLedgerAccount(s_, target, LedgerCaller::kPosting, &targetAccount);
    if (opened == LedgerOpen::kRefused) continue;
    if (opened == LedgerOpen::kEnded) break;
    LedgerEntry deposit;
    // The opposite sign moves the money: a check of 250 is +250 in the source and -250 here, which
    // raises this account's balance by 250.
    deposit.amount = -entry_.amount;
    deposit.date = entry_.date;
    deposit.payee = kTransferDepositPayee;
    deposit.memo = kTransferredFrom + source;
    if (!FitsLedgerFields(targetAccount, deposit.amount)) {
      s_.platform.screen.Beep();
      break;
    }
    RequireLedgerOk(WriteLedgerEntry(targetAccount, deposit), "write the transfer entry");
    break;
  }
  // Back to the source account.
  RequireLedgerOk(OpenLedgerFiles(s_, source, &account_), "open the ledger account files");
}

void Start(data::Session& s, PostingFunction function, bool resume) {
  s.state.MenuGroup = "1";
  s.state.MenuItem = TextOf(function).item;
  ui::SetGroupColours(s, 1);
  if (!OpenCompanyFilesForStep(s)) return;
  s.state.StepCode = 0;
  ui::InstallLookupHooks();

  LedgerAccount account;
  // A resume with no remembered code falls back to asking for one.
  if (resume && !s.state.LastLedgerCode.empty()) {
    if (OpenLedgerAccount(s, s.state.LastLedgerCode, LedgerCaller::kPosting, &account) !=
        LedgerOpen::kOpened)
      return;
  } else if (AskLedgerCode(s, LedgerCaller::kPosting, &account) != LedgerCodeAnswer::kOpened) {
    return;
  }
  Posting posting(s, function, account);
  posting.Run();
}

}  // namespace

void ShowLedgerBalance(data::Session& s, const LedgerAccount& account, int64_t balanceCents) {
  const uint8_t attr = s.state.Attribute();
  // Padding to 80 columns wipes the whole row, including an overdrawn warning left from before.
  ui::WriteAt(s, kBalanceRow, 1, data::Padded("ACCOUNT BALANCE:", 80), attr);
  ui::WriteAt(s, kBalanceRow, 18,
              ui::FormatPicture("$$########,,.##", data::DollarsOf(balanceCents)) + "Esc=Menu",
              attr);
  if (balanceCents < 0 && account.IsChecking() && account.LastCheckNumber() > 0) {
    // Colour 31: bright white, blinking, on the current background.
    const uint8_t blinking = static_cast<uint8_t>(0x80 | 15 | (s.state.UserBackground << 4));
    ui::WriteAt(s, kBalanceRow, 40, kOverdrawnWarning, blinking);
  }
}

void ShowLedgerHeading(data::Session& s, const LedgerAccount& account, const std::string& title) {
  const uint8_t attr = s.state.Attribute();
  if (!title.empty()) ui::WriteAt(s, kTitleRow, 1, title, attr);
  std::string line = "ACCOUNT:  " + account.code;
  // With the code CHECKING the line has 18 characters, so it starts at column 36 - 9 = 27.
  ui::WriteAt(s, kAccountRow, 36 - static_cast<int>(line.size()) / 2, line, attr);
  // Cleared first because AskCheck draws the heading again when an account stops being a checking
  // account, and CHECK must then disappear.
  s.platform.screen.ClearRows(kHeadRow, kHeadRow, attr);
  if (account.IsChecking()) ui::WriteAt(s, kHeadRow, 2, "CHECK", attr);
  ui::WriteAt(s, kHeadRow, 11, "DATE", attr);
  ui::WriteAt(s, kHeadRow, 19, "PAYEE/DESCRIPTION/*MEMO", attr);
  ui::WriteAt(s, kHeadRow, 50, "ACC", attr);
  ui::WriteAt(s, kHeadRow, 55, "REFERENCE  ", attr);
  ui::WriteAt(s, kHeadRow, 72, "AMOUNT", attr);
}

void PostLedgerEntries(data::Session& s, PostingFunction function) {
  Start(s, function, /*resume=*/false);
}

void PostChecks(data::Session& s) { Start(s, PostingFunction::kChecks, false); }
void PostDeposits(data::Session& s) { Start(s, PostingFunction::kDeposits, false); }
void PostCharges(data::Session& s) { Start(s, PostingFunction::kCharges, false); }
void PostCredits(data::Session& s) { Start(s, PostingFunction::kCredits, false); }
// Only checks and deposits need a resume form, since only they offer F9.
void ResumePostingChecks(data::Session& s) { Start(s, PostingFunction::kChecks, true); }
void ResumePostingDeposits(data::Session& s) { Start(s, PostingFunction::kDeposits, true); }

}  // namespace kestrel::ledger
