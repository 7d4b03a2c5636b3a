/*
 * Leads the operator from a typed ledger code to an open account. AskLedgerCode settles on a code
 * and passes it to OpenLedgerAccount, which opens the files, creates or converts them as needed,
 * and registers an account that has no balance record. Outcomes the operator can cause come back
 * as enum values, while file failures go through RequireLedgerOk and end the program.
 */
#include "ledger/ledger_open.h"

#include <string>

#include "data/company_files.h"
#include "data/text.h"
#include "platform/platform.h"
#include "ui/account_prompt.h"
#include "ui/screen_services.h"

namespace kestrel::ledger {
namespace {

// Takes away the files of a new code that was refused or abandoned. The code is no account,
// so the ledger code prompt goes back to offering the last one that is (`remembered`).
LedgerOpen Abandon(data::Session& s, LedgerAccount* account, const std::string& remembered) {
  RequireLedgerOk(DiscardLedgerAccount(s, *account), "delete the files of a new ledger account");
  s.state.LastLedgerCode = remembered;
  return LedgerOpen::kEnded;
}

}  // namespace

// `what` completes the sentence "cannot ...", so it is a verb phrase such as "open the company
// files".
void RequireLedgerOk(const platform::Status& status, const char* what) {
  if (!status.ok()) platform::Fatal(std::string("cannot ") + what + ": " + status.ToString());
}

bool OpenCompanyFilesForStep(data::Session& s) {
  platform::Status st = data::OpenCompanyFiles(s);
  // A denied permission alone is not a give-up; the step code must say so too, otherwise the
  // denial ends the program like other failures.
  if (st.IsPermissionDenied() && s.state.StepCode == data::kGaveUpWaitingStep) return false;
  RequireLedgerOk(st, "open the company files");
  RequireLedgerOk(data::ComputeFileCounts(s), "count the records of the company files");
  return true;
}

LedgerOpen OpenLedgerAccount(data::Session& s, std::string_view typed, LedgerCaller caller,
                             LedgerAccount* account) {
  // Closed first, so that an account the caller still had open does not stay open after a refusal.
  CloseLedgerAccount(*account);
  std::optional<std::string> code = LedgerCodeOf(typed);
  if (!code) {
    s.platform.screen.Beep();
    ui::AskContinue(s, kInvalidCodeMessage);
    return LedgerOpen::kRefused;
  }

  // Saved before the files are opened, so that Abandon can bring back the code that stood before
  // this attempt.
  const std::string remembered = s.state.LastLedgerCode;
  platform::Status st = OpenLedgerFiles(s, *code, account);
  if (st.IsPermissionDenied() && s.state.StepCode == data::kGaveUpWaitingStep) {
    CloseLedgerAccount(*account);
    return LedgerOpen::kEnded;
  }
  RequireLedgerOk(st, "open the ledger account files");

  bool created = false;
  // A new account gets past this switch for autoposting or after a Y; kOther returns from it.
  // Creation waits until then, so a refused code gets no account record.
  if (account->IsNew()) {
    switch (caller) {
      case LedgerCaller::kAutoposting:
        break;
      case LedgerCaller::kPosting: {
        ui::KeyAnswer answer = ui::AskKey(
            s,
            "No account " + *code + " records on file. Verify LEDGER ACCOUNT CODE. Correct? [Y/N]",
            "", /*noMenuPrefix=*/true);
        if (answer.EscPressed || answer.PreviousStepRequested || answer.key != "Y")
          return Abandon(s, account, remembered);
        break;
      }
      case LedgerCaller::kOther:
        s.platform.screen.Beep();
        ui::AskContinue(s, *code + " account not on this disk.");
        return Abandon(s, account, remembered);
    }
    RequireLedgerOk(CreateLedgerAccount(*account), "create the ledger account record");
    // Tells the description step below whether leaving it deletes the files: yes for an account
    // made in this call, no for one that was there before.
    created = true;
  } else if (NeedsFormatConversion(*account)) {
    RequireLedgerOk(ConvertLedgerFormat(*account), "convert the ledger account file");
  }

  if (account->balanceRecord == 0) {
    ui::LineRequest request;
    request.prompt = "0  Enter DESCRIPTION for account " + *code;
    request.maxLength = 30;
    ui::LineResult answer = ui::AskLine(s, request);
    if (answer.EscPressed || answer.PreviousStepRequested) {
      // An account that already holds entries keeps its files; a new one goes again.
      if (created) return Abandon(s, account, remembered);
      CloseLedgerAccount(*account);
      return LedgerOpen::kEnded;
    }
    RequireLedgerOk(RegisterLedgerAccount(s, *account, answer.text),
                    "register the ledger account in BALSHT");
  }
  return LedgerOpen::kOpened;
}

LedgerCodeAnswer AskLedgerCode(data::Session& s, LedgerCaller caller, LedgerAccount* account) {
  ui::InstallLookupHooks();
  for (;;) {
    std::string fallback =
        !s.state.LastLedgerCode.empty() ? s.state.LastLedgerCode : data::Trim(s.state.profile[15]);
    ui::LineRequest request;
    request.prompt = "0  Enter LEDGER ACCOUNT CODE  F6=LB";
    if (!fallback.empty()) request.prompt += "  C/R=" + fallback;
    request.offersListBox = true;
    ui::LineResult answer = ui::AskLine(s, request);
    if (answer.EscPressed) return LedgerCodeAnswer::kEscPressed;
    if (answer.PreviousStepRequested) return LedgerCodeAnswer::kPreviousStep;

    std::string code = data::Trim(answer.text);
    if (code.empty() && answer.ListChoice) code = data::Trim(answer.ListChoiceText);
    if (code.empty()) code = fallback;
    // The default goes through the same length test, so an overlong one from the profile beeps as
    // a typed one would.
    if (code.empty() || code.size() > kLedgerCodeLength) {
      s.platform.screen.Beep();
      continue;
    }
    // Each outcome returns, so the prompt comes again just for an empty or overlong code. A bad
    // code has already had its message by now.
    switch (OpenLedgerAccount(s, code, caller, account)) {
      case LedgerOpen::kOpened:
        return LedgerCodeAnswer::kOpened;
      case LedgerOpen::kRefused:
        return LedgerCodeAnswer::kPreviousStep;
      case LedgerOpen::kEnded:
        return LedgerCodeAnswer::kEscPressed;
    }
  }
}

ui::KeyAnswer AskYesNo(data::Session& s, const std::string& question) {
  for (;;) {
    ui::KeyAnswer answer = ui::AskKey(s, question, "YN", /*noMenuPrefix=*/true);
    if (answer.EscPressed || answer.PreviousStepRequested || !answer.key.empty()) return answer;
    s.platform.screen.Beep();  // Enter is no answer to a Y/N question
  }
}

ui::KeyAnswer AskCheckingAccount(data::Session& s, LedgerAccount& account) {
  ui::KeyAnswer answer = AskYesNo(s, kCheckingQuestion);
  // The mark is written before the answer goes back, so the caller has just Esc and F10 left to
  // handle.
  if (answer.key == "N") RequireLedgerOk(MarkNotChecking(account), "mark the ledger account");
  return answer;
}

}  // namespace kestrel::ledger
