/*
 * Lets the operator browse the entries of one ledger account and correct them field by field.
 * EditLedger opens an account and gives it to an Editor, whose Run picks the first entry and then
 * follows the arrow keys, Enter and Esc. Enter starts Edit, a loop in which the function for one
 * field returns the field to ask next. The loaded entry lives in record_, entry_ and memo_; the
 * field functions change these, and Rewrite stores them through RewriteLedgerEntry and takes back
 * what the files then hold. Load must therefore have run before anything is shown or written.
 */
#include "ledger/ledger_edit.h"

#include <optional>
#include <string>

#include "data/codec.h"
#include "data/records.h"
#include "data/text.h"
#include "ledger/account_naming.h"
#include "ledger/checkbook_posting.h"
#include "ledger/ledger_account.h"
#include "ledger/ledger_edit_entry.h"
#include "ledger/ledger_listing_line.h"
#include "ledger/ledger_open.h"
#include "ui/account_prompt.h"
#include "ui/colours.h"
#include "ui/date_entry.h"
#include "ui/dates.h"
#include "ui/line_editor.h"
#include "ui/name_index.h"
#include "ui/screen_services.h"

namespace kestrel::ledger {
namespace {

constexpr int kEntryRow = 7;
constexpr int kMemoRow = 8;
constexpr int kInstructionsRow = 16;
constexpr int kCheckColumn = 1;
constexpr int kDateColumn = 9;
constexpr int kMemoMarkColumn = 18;
constexpr int kPayeeColumn = 19;
constexpr int kCodeColumn = 50;
constexpr int kReferenceColumn = 55;
// The entry line is filled without a gap here: the reference takes columns 55 to 65, and the
// amount's 15 characters run from 66 to 80.
constexpr int kAmountColumn = 66;
constexpr int kTextWidth = 30;
constexpr int kReferenceWidth = 11;

// The right and left arrows of code page 437.
const std::string kBrowsePrompt = std::string(" [") + '\x1A' + "] for next record; [" + '\x1B' +
                                  "] for prior record; [C/R] to edit this record; Esc=Menu";

// Takes either case, so "25.00cr" counts as a credit. The length test keeps the subtraction below
// from wrapping around on shorter answers.
bool EndsInCr(const std::string& typed) {
  if (typed.size() < 2) return false;
  std::string tail = data::Upper(typed.substr(typed.size() - 2));
  return tail == "CR";
}

// A code answer: a whole number 0-999 typed as digits.
std::optional<int> CodeOf(const std::string& typed) {
  // The length and digit tests come before stoi, which would throw on text without a number. "007"
  // gives 7; "-5" and "1000" give nothing.
  if (typed.empty() || typed.size() > 3 ||
      typed.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  return std::stoi(typed);
}

// The look-up name of header record `header` as the index stores it, cut to a payee's width.
std::string StoredNameOf(data::Session& s, int64_t header) {
  data::HeaderRecord record;
  platform::RecordFile* headers = s.File(data::kHeaderChannel);
  if (!headers || header < 1) return "";
  // A read error is not reported: the name is a convenience for the payee field, and a look-up
  // record below 1 simply gives an empty name.
  data::ReadRecord(*headers, header, &record).IgnoreError();
  if (record.HdrLookupRecord < 1) return "";
  return ui::ReadLookup(s, record.HdrLookupRecord).LkpName.substr(0, kTextWidth);
}

// How Run ended: kMenu leaves the function, kAgain makes EditLedger ask for a ledger code again.
enum class Ending { kMenu, kAgain };

// Works on one open account, which it refers to but does not own; the account must outlive the
// editor. A rewrite closes and reopens that same object, so the reference stays good.
class Editor {
 public:
  Editor(data::Session& s, LedgerAccount& account) : s_(s), account_(account) {}

  Ending Run();

 private:
  // The steps of Edit. Each field function returns the step that follows it, forward or back, and
  // kDone ends the loop.
  enum class Field { kDate, kCheckNumber, kPayee, kCode, kReference, kAmount, kMemo, kDone };

  uint8_t Attr() const { return s_.state.Attribute(); }
  void Put(int row, int col, const std::string& text, uint8_t attr) {
    ui::WriteAt(s_, row, col, text, attr);
  }
  void DrawScreen();
  void Load(int64_t record);
  void ShowEntry();
  void Rewrite();
  void Edit();

  Field EditDate();
  Field EditCheckNumber();
  Field EditPayee();
  Field EditCode();
  Field EditReference();
  Field EditAmount();
  Field EditMemo();
  // Mirrors the choice EditPayee makes going forward: an entry without a code skips the code field
  // in both directions.
  Field BeforeReference() const {
    return data::Trim(entry_.GlCode).empty() ? Field::kPayee : Field::kCode;
  }

  data::Session& s_;
  LedgerAccount& account_;
  int64_t record_ = 0;
  LedgerEntryRecord entry_;
  std::string memo_;
};

void Editor::DrawScreen() {
  s_.platform.screen.Clear(Attr());
  ShowLedgerHeading(s_, account_, "");
  Put(kInstructionsRow, 1, kEditTitle, Attr());
  const char* lines[] = {"Instructions:", "Enter corrections", "[0] (Zero)= Delete",
                         "If no change press C/R", "Press Esc for MENU"};
  int row = kInstructionsRow + 1;
  for (const char* line : lines) Put(row++, 7, line, Attr());
  ShowLedgerBalance(s_, account_);
}

// Replaces the entry and its memo together, so that memo_ does not keep the text of the entry
// shown before.
void Editor::Load(int64_t record) {
  record_ = record;
  RequireLedgerOk(ReadLedgerEntry(account_, record_, &entry_), "read the ledger entry");
  memo_ = LedgerEntryMemo(account_, entry_);
}

void Editor::ShowEntry() {
  ShowLedgerEntryLine(s_, kEntryRow, account_, entry_, memo_);
  ShowLedgerBalance(s_, account_);
}

// entry_ and memo_ are passed by pointer because they come back as read from the files. A memo
// stored for the first time thus brings its new record number into entry_, and the next rewrite
// uses that record again instead of adding another.
void Editor::Rewrite() {
  RequireLedgerOk(RewriteLedgerEntry(s_, account_, record_, &entry_, &memo_),
                  "write the ledger entry");
  ShowEntry();
}

Ending Editor::Run() {
  DrawScreen();
  if (account_.EntryCount() <= 0) {
    s_.platform.screen.Beep();
    ui::AskContinue(s_, kNoRecordsMessage);
    return Ending::kMenu;
  }
  // The last entry lies just before the next free record: with next free 10 browsing starts at
  // record 9. The count tested above makes sure that this is a real entry.
  int64_t start = account_.NextFree() - 1;
  if (account_.IsChecking()) {
    ui::LineRequest request;
    request.prompt = "1  Enter CHECK NUMBER for check to be edited.  C/R=Last";
    request.maxLength = 6;
    ui::LineResult answer = ui::AskLine(s_, request);
    if (answer.EscPressed) return Ending::kMenu;
    if (answer.PreviousStepRequested) return Ending::kAgain;
    // An empty answer keeps the last entry as the start. A check that is not found ends the
    // function instead of falling back to that entry.
    if (!answer.text.empty()) {
      int64_t found = 0;
      RequireLedgerOk(FindLedgerCheck(account_, CheckNumberOf(answer.text), &found),
                      "search the ledger entries");
      if (found == 0) {
        s_.platform.screen.Beep();
        ui::AskContinue(s_, " Check " + answer.text + " not on file.");
        return Ending::kMenu;
      }
      start = found;
    }
  }
  Load(start);
  for (;;) {
    ShowEntry();
    // The key is read directly and not through AskLine, so the prompt has to be written and the
    // screen presented before waiting.
    ui::ShowPromptLine(s_, kBrowsePrompt);
    s_.platform.screen.Present();
    platform::Key key = s_.platform.keyboard.Read();
    if (key.Is(platform::KeyCode::kEsc)) {
      ui::ClearPromptLine(s_);
      return Ending::kMenu;
    }
    if (key.Is(platform::KeyCode::kRight)) {
      // The next free record is not an entry. With next free 10, the right arrow at record 9 beeps
      // and stays there; the left arrow does the same at the first entry.
      if (record_ + 1 < account_.NextFree())
        Load(record_ + 1);
      else
        s_.platform.screen.Beep();
    } else if (key.Is(platform::KeyCode::kLeft)) {
      if (record_ > kFirstEntryRecord)
        Load(record_ - 1);
      else
        s_.platform.screen.Beep();
    } else if (key.Is(platform::KeyCode::kEnter)) {
      Edit();
    }
  }
}

// Editing starts at the date; the check number is reached only by stepping back from it. EditMemo
// does not write its own change but relies on the rewrite after the loop.
void Editor::Edit() {
  Field field = Field::kDate;
  while (field != Field::kDone) {
    switch (field) {
      case Field::kDate:
        field = EditDate();
        break;
      case Field::kCheckNumber:
        field = EditCheckNumber();
        break;
      case Field::kPayee:
        field = EditPayee();
        break;
      case Field::kCode:
        field = EditCode();
        break;
      case Field::kReference:
        field = EditReference();
        break;
      case Field::kAmount:
        field = EditAmount();
        break;
      case Field::kMemo:
        field = EditMemo();
        break;
      case Field::kDone:
        break;
    }
  }
  // Esc at a field ends the editing with what was answered so far, written.
  Rewrite();
}

Editor::Field Editor::EditDate() {
  std::string shown = IsBlankLedgerDate(entry_.GlDate)
                          ? std::string(8, ' ')
                          : ui::ToOperatorFormat(s_.state.profile, data::Trim(entry_.GlDate));
  Put(kEntryRow, kDateColumn, shown, ui::kReverseVideo);
  ui::DateRequest request;
  request.prompt = "2  Enter TRANSACTION DATE ";
  // Enter keeps the date; an entry without one keeps none.
  request.defaultDate =
      IsBlankLedgerDate(entry_.GlDate) ? std::string(ui::kNoDate) : data::Trim(entry_.GlDate);
  request.field = ui::FieldPosition{kEntryRow, kDateColumn, 8};
  ui::DateAnswer answer = ui::AskDate(s_, request);
  if (answer.EscPressed) return Field::kDone;
  // Before the date there is only the check number, and only a checking account has one.
  if (answer.PreviousStepRequested)
    return account_.IsChecking() ? Field::kCheckNumber : Field::kDate;
  if (answer.date == ui::kNoDate) {
    // A date that already counts as blank is left as it is stored; another one is emptied.
    if (!IsBlankLedgerDate(entry_.GlDate)) entry_.GlDate.clear();
  } else {
    entry_.GlDate = answer.date;
  }
  Rewrite();
  return Field::kPayee;
}

// Asked only on the way back from the date, so stepping back and answering both lead to the date
// again. An empty answer keeps the number.
Editor::Field Editor::EditCheckNumber() {
  ShowEntry();
  ui::LineRequest request;
  request.prompt = "1  Enter CHECK NUMBER";
  request.maxLength = 6;
  request.field = ui::FieldPosition{kEntryRow, kCheckColumn, 6};
  ui::LineResult answer = ui::AskLine(s_, request);
  if (answer.EscPressed) return Field::kDone;
  if (answer.PreviousStepRequested) return Field::kDate;
  if (!answer.text.empty()) entry_.GlCheckNumber = answer.text;
  Rewrite();
  return Field::kDate;
}

Editor::Field Editor::EditPayee() {
  ShowEntry();
  ui::LineRequest request;
  request.prompt = "3  Enter PAYEE NAME/DESCRIPTION";
  request.maxLength = kTextWidth;
  request.field = ui::FieldPosition{kEntryRow, kPayeeColumn, kTextWidth};
  request.offersListBox = true;
  ui::LineResult answer = ui::AskLine(s_, request);
  if (answer.EscPressed) return Field::kDone;
  if (answer.PreviousStepRequested) return Field::kDate;
  // Typed text goes before a choice from the list box, and "0" empties the field. With neither
  // text nor choice the payee stays.
  if (answer.text == "0")
    entry_.GlPayee.clear();
  else if (!answer.text.empty())
    entry_.GlPayee = answer.text;
  else if (answer.ListChoice)
    entry_.GlPayee = StoredNameOf(s_, *answer.ListChoice);
  Rewrite();
  // The code is asked only when the entry already has one; otherwise the reference comes next.
  return data::Trim(entry_.GlCode).empty() ? Field::kReference : Field::kCode;
}

Editor::Field Editor::EditCode() {
  for (;;) {
    ShowEntry();
    // Shows the bare code over the entry line, right-aligned in the three columns where the answer
    // is typed: code 7 appears as two blanks and "7".
    Put(kEntryRow, kCodeColumn, data::RightAligned(data::Trim(entry_.GlCode), 3),
        ui::kReverseVideo);
    ui::LineRequest request;
    request.prompt = "4  Enter EXPENSE ACCOUNT code  F6=LB";
    request.maxLength = 3;
    request.field = ui::FieldPosition{kEntryRow, kCodeColumn, 3};
    request.offersListBox = true;
    ui::LineResult answer = ui::AskLine(s_, request);
    if (answer.EscPressed) return Field::kDone;
    if (answer.PreviousStepRequested) return Field::kPayee;
    if (answer.text.empty()) {
      // A choice outside 0 to 999 does not fit the three-digit field and is passed over, which
      // leaves the old code in place.
      if (answer.ListChoice && *answer.ListChoice >= 0 && *answer.ListChoice <= 999)
        entry_.GlCode = std::to_string(*answer.ListChoice);
    } else if (std::optional<int> code = CodeOf(answer.text)) {
      // Storing the number rather than the typed text drops leading zeros, so "007" is kept as
      // "7".
      entry_.GlCode = std::to_string(*code);
    } else {
      s_.platform.screen.Beep();
      continue;
    }
    Rewrite();
    return Field::kReference;
  }
}

Editor::Field Editor::EditReference() {
  ShowEntry();
  ui::AccountRequest request;
  request.prompt = "5  Enter REFERENCE ACCOUNT NAME/NUMBER  F6=LB";
  request.acceptsText = true;
  request.field = ui::FieldPosition{kEntryRow, kReferenceColumn, kReferenceWidth};
  ui::AccountAnswer answer = ui::AskAccount(s_, request);
  if (answer.EscPressed) return Field::kDone;
  // A request to add or update an account is treated like a step back: nothing is changed or
  // written here.
  if (answer.PreviousStepRequested || answer.AddUpdateRequested) return BeforeReference();
  // A chosen account is stored as its number, right-aligned in 11 characters. Free text is stored
  // from the left and cut to that width.
  if (answer.record > 0)
    entry_.GlReference = data::RightAligned(AccountNumberOf(s_, answer.record), kReferenceWidth);
  else if (answer.text == "0")
    entry_.GlReference.clear();
  else if (!answer.text.empty())
    entry_.GlReference = answer.text.substr(0, kReferenceWidth);
  Rewrite();
  return Field::kAmount;
}

Editor::Field Editor::EditAmount() {
  for (;;) {
    ShowEntry();
    std::string shown = LedgerEntryLineText(s_, account_, entry_);
    // Padding to 80 characters makes sure the line reaches column 66, since substr throws when its
    // start lies beyond the end. What remains is the 15 characters of the amount.
    shown.resize(80, ' ');
    Put(kEntryRow, kAmountColumn, shown.substr(kAmountColumn - 1), ui::kReverseVideo);
    ui::LineRequest request;
    request.prompt = "6  Enter TRANSACTION AMOUNT    $";
    request.AmountField = true;
    request.acceptsCredit = true;
    request.field = ui::FieldPosition{kEntryRow, kAmountColumn, 15};
    ui::LineResult answer = ui::AskLine(s_, request);
    if (answer.EscPressed) return Field::kDone;
    if (answer.PreviousStepRequested) return Field::kReference;
    // The raw answer is tested here, so that something typed which gives no amount goes on to the
    // refusal below and is not taken for "no change".
    if (answer.typed.empty()) {
      Rewrite();
      return Field::kMemo;
    }
    if (!answer.amount || AmountHasMoreThanTwoDecimals(answer.text)) {
      s_.platform.screen.Beep();
      continue;
    }
    // The change is made on a copy, so a refused amount leaves entry_ alone and the next pass
    // shows the old one.
    LedgerEntryRecord edited = entry_;
    // A credit is stored as a negative amount, and amounts are subtracted from the balance.
    // Changing 10.00 to "25.00CR" stores -25.00 and raises the balance by 35.00.
    edited.GlAmount = EndsInCr(answer.typed) ? -*answer.amount : *answer.amount;
    if (edited.GlAmount == 0) edited.GlAmount = 0;  // no "-0"
    // An amount whose text or resulting balance does not fit its field is refused rather than
    // stored cut to another number.
    if (!FitsLedgerEdit(account_, record_, edited)) {
      s_.platform.screen.Beep();
      continue;
    }
    entry_ = edited;
    Rewrite();
    return Field::kMemo;
  }
}

Editor::Field Editor::EditMemo() {
  ShowEntry();
  // The row is cleared first, as a longer text could otherwise show behind the memo. The mark
  // stands in column 18 and the text begins in 19, where the answer is typed.
  s_.platform.screen.ClearRows(kMemoRow, kMemoRow, Attr());
  Put(kMemoRow, kMemoMarkColumn, "*" + memo_, Attr());
  ui::LineRequest request;
  request.prompt = "7  Enter MEMO";
  request.maxLength = kTextWidth;
  request.field = ui::FieldPosition{kMemoRow, kPayeeColumn, kTextWidth};
  ui::LineResult answer = ui::AskLine(s_, request);
  if (answer.EscPressed) return Field::kDone;
  if (answer.PreviousStepRequested) return Field::kAmount;
  if (answer.text == "0") {
    memo_.clear();
    // With record number 0 and an empty text the rewrite touches no memo record: the entry just
    // stops pointing to its memo, whose record stays in the memo file.
    entry_.GlMemoRecord = 0;
  } else if (!answer.text.empty()) {
    // An entry that has a memo record gets the new text written over the old; one without gets a
    // new record during the rewrite.
    memo_ = answer.text;
  }
  return Field::kDone;
}

}  // namespace

void EditLedger(data::Session& s) {
  if (!StartLedgerFunction(s, "6")) return;
  for (;;) {
    s.platform.screen.Clear(s.state.Attribute());
    // A fresh account for every pass, so nothing of the one opened before carries over when the
    // operator steps back to the code prompt.
    LedgerAccount account;
    if (AskLedgerCode(s, LedgerCaller::kOther, &account) != LedgerCodeAnswer::kOpened) return;
    Editor editor(s, account);
    if (editor.Run() == Ending::kMenu) return;
  }
}

}  // namespace kestrel::ledger
