/*
 * Leads the operator through the two history moves and hands each answer to the code that does the
 * work. ReorganizeMenuItem asks about the backup, clears the screen and enters one of two
 * dialogues; both ask for the disk and then the cut-off date before any company file is opened, so
 * leaving at either question touches no data. The account dialogue runs straight through once,
 * while the ledger dialogue loops, because leaving its account question leads back to the disk
 * prompt. Results come back in a result struct, which decides what the closing screen says or
 * whether it appears.
 */
#include "maintenance/history_dialogue.h"

#include <string>
#include <vector>

#include "accounts/account_file.h"
#include "data/company_files.h"
#include "data/date_key.h"
#include "ledger/ledger_open.h"
#include "maintenance/account_history.h"
#include "maintenance/file_maintenance.h"
#include "maintenance/ledger_history.h"
#include "ui/account_prompt.h"
#include "ui/date_entry.h"
#include "ui/line_editor.h"
#include "ui/screen_services.h"

namespace kestrel::maintenance {
namespace {

constexpr int kExplanationRow = 20;
constexpr int kDriveRow = 18;
constexpr char kAccountDiskPrompt[] =
    "1  Insert a NEW HISTORY FILE disk in drive A.  Press C/R when ready";
constexpr char kLedgerDiskPrompt[] =
    "1 Remove protect tab and place G/L HISTORY disk in drive A. Press C/R";
constexpr char kDatePrompt[] = "2  Enter date ";
constexpr char kLedgerCodePrompt[] = "3  Enter LEDGER ACCOUNT CODE of account to be deleted F6=LB";
const std::vector<std::string> kAccountExplanation = {
    "Detail entries posted to the active accounts receivable and/or accounts payable",
    "file will be removed to a history file disk.  Enter the date through which",
    "detail entries are to be removed to history file disk."};
const std::vector<std::string> kLedgerExplanation = {
    "Detail entries posted to the active general ledger file will be removed to a",
    "history file disk.  Enter the date through which detail entries are to",
    "be removed to the history file disk."};
constexpr char kAccountLabel[] =
    "    HISTORY FILE OF DELETED ACCOUNTS RECEIVABLE/PAYABLE DETAIL ENTRIES ";
constexpr char kLabelsDone[] = "4  Press C/R when above steps completed";

// A "Press C/R" prompt: true for Enter, false for Esc or F10; other keys beep.
bool WaitForEnter(data::Session& s, const std::string& prompt) {
  for (;;) {
    const ui::KeyAnswer answer = ui::AskKey(s, prompt);
    if (answer.EscPressed || answer.PreviousStepRequested) return false;
    // With Esc and F10 already handled, an empty key means Enter; a typed character arrives as a
    // non-empty key and is refused with a beep.
    if (answer.key.empty()) return true;
    s.platform.screen.Beep();
  }
}

// Where drive A is on this machine, so the operator knows which folder takes the history.
void ShowDriveFolder(data::Session& s) {
  ui::WriteAt(s, kDriveRow, 1, "Drive A is the folder " + s.platform.files.HostPath(kHistoryDrive),
              s.state.Attribute());
}

// Each line goes one row below the one before, so the three explanation lines starting at row 20
// fill rows 20 to 22.
void ShowLines(data::Session& s, int row, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) ui::WriteAt(s, row++, 1, line, s.state.Attribute());
}

// The move that follows asks for nothing, so the message is presented here, before the work
// starts.
void ShowStandBy(data::Session& s) {
  ui::ShowPromptLine(s, kReorganizingMessage);
  s.platform.screen.Present();
}

// The labelling screen that ends both items.
void ShowLabel(data::Session& s, const std::string& what, const std::string& from,
               const std::string& to) {
  s.platform.screen.Clear(s.state.Attribute());
  ShowLines(s, 5,
            {"1.  Remove drive A disk.", "2.  Label disk as follows:", what,
             "    DATE: " + from + " to " + to, "3.  Place write protect tab on Drive A disk."});
  // Esc and F10 make WaitForEnter return false, which only asks again: by now the move is done, so
  // there is no earlier step to go back to and Enter alone leaves.
  while (!WaitForEnter(s, kLabelsDone)) {
  }
}

void MoveAccountEntries(data::Session& s) {
  ShowDriveFolder(s);
  if (!WaitForEnter(s, kAccountDiskPrompt)) return;
  ShowLines(s, kExplanationRow, kAccountExplanation);
  const ui::DateAnswer date = ui::AskDate(s, kDatePrompt);
  if (!date.Entered()) return;
  if (!accounts::OpenAccountFiles(s)) return;
  ShowStandBy(s);
  AccountHistoryResult result;
  accounts::RequireOk(MoveAccountEntriesToHistory(s, date.date, &result),
                      "move the detail entries to the history file");
  // With nothing moved there is no first date, so eight blanks take the width of MM-DD-YY. The
  // label screen is shown in that case too, unlike in the ledger dialogue.
  const std::string from = result.moved > 0
                               ? data::DateTextOfNumber(static_cast<double>(result.firstMovedDate))
                               : std::string(8, ' ');
  ShowLabel(s, kAccountLabel, from, date.date);
}

// The ledger code of step 3: true with the account open; false for Esc or F10 (back to step 1)
// and for an account that cannot be opened.
bool AskLedgerAccount(data::Session& s, ledger::LedgerAccount* account) {
  ui::InstallLookupHooks();
  for (;;) {
    ui::LineRequest request;
    request.prompt = kLedgerCodePrompt;
    request.offersListBox = true;
    const ui::LineResult answer = ui::AskLine(s, request);
    if (answer.EscPressed || answer.PreviousStepRequested) return false;
    std::string code = answer.text;
    // Typed text wins over the list: the choice is taken only when the typed text is blank. If the
    // code is still blank after that, the question is asked again.
    if (code.find_first_not_of(' ') == std::string::npos && answer.ListChoice)
      code = answer.ListChoiceText;
    if (code.find_first_not_of(' ') == std::string::npos) continue;
    // A refused account repeats the question, while kEnded gives up the whole step; the caller
    // then tells the reasons apart by the step code.
    switch (ledger::OpenLedgerAccount(s, code, ledger::LedgerCaller::kOther, account)) {
      case ledger::LedgerOpen::kOpened:
        return true;
      case ledger::LedgerOpen::kRefused:
        continue;
      case ledger::LedgerOpen::kEnded:
        return false;
    }
  }
}

void MoveLedgerEntries(data::Session& s) {
  ShowDriveFolder(s);
  for (;;) {
    if (!WaitForEnter(s, kLedgerDiskPrompt)) return;
    ShowLines(s, kExplanationRow, kLedgerExplanation);
    const ui::DateAnswer date = ui::AskDate(s, kDatePrompt);
    if (!date.Entered()) return;
    if (!ledger::OpenCompanyFilesForStep(s)) return;
    ledger::LedgerAccount account;
    if (!AskLedgerAccount(s, &account)) {
      // False covers Esc, F10 and an account that could not be opened. After the operator gave up
      // waiting for a file, the step code must reach the dispatcher unchanged, so the dialogue
      // ends; otherwise it starts again at the disk prompt, and the date is asked and the company
      // files are opened anew.
      if (s.state.StepCode == data::kGaveUpWaitingStep) return;
      continue;
    }
    ShowStandBy(s);
    LedgerHistoryResult result;
    ledger::RequireLedgerOk(MoveLedgerEntriesToHistory(s, account, date.date, &result),
                            "move the ledger entries to the history file");
    // The move closes the account only inside its final update. When the disk is already used or
    // no entry is old enough it returns earlier with the files still open, and this call closes
    // them.
    ledger::CloseLedgerAccount(account);
    // Tested before the count, because a used disk also leaves moved at 0 and would otherwise end
    // the item without a message.
    if (result.diskUsed) {
      s.platform.screen.Beep();
      ui::WriteAt(s, 12, 1, kUsedLedgerDiskMessage, s.state.Attribute());
      ui::AskContinue(s, "Press C/R to continue");
      return;
    }
    // No entry went to the disk, so there is nothing to label.
    if (result.moved == 0) return;
    ShowLabel(s, "    " + account.code + " GENERAL LEDGER ACCOUNT HISTORY FILE OF DELETED ENTRIES ",
              result.firstMovedDate, date.date);
    return;
  }
}

}  // namespace

void ReorganizeMenuItem(data::Session& s, int item) {
  if (!ConfirmBackup(s)) return;
  s.platform.screen.Clear(s.state.Attribute());
  // An item other than 2 or 3 does nothing beyond the backup question and the cleared screen.
  if (item == 2) MoveAccountEntries(s);
  if (item == 3) MoveLedgerEntries(s);
}

void MoveAccountEntriesStep(data::Session& s) { ReorganizeMenuItem(s, 2); }
void MoveLedgerEntriesStep(data::Session& s) { ReorganizeMenuItem(s, 3); }

}  // namespace kestrel::maintenance
