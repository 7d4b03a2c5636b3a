// Opening a ledger account with the operator: the ledger code prompt (AskLedgerCode), the
// opening dialogue (OpenLedgerAccount: the refusal of a bad code, the verification of a new
// code, the description of an account not yet registered in BALSHT) and the checking-account
// question. The file work itself is in ledger_account.h.
#pragma once

#include <string>
#include <string_view>

#include "data/session.h"
#include "ledger/ledger_account.h"
#include "ui/line_editor.h"

namespace kestrel::ledger {

inline constexpr char kInvalidCodeMessage[] =
    "0 INVALID ACCOUNT CODE OR PUNCTUATION (\\./,). RE-DO. Press C/R";
inline constexpr char kCheckingQuestion[] = "Is this a checking account?  [Y/N]";

// Who opens the account decides what happens to a code that has no records yet.
enum class LedgerCaller {
  kPosting,      // menu functions 1.1-1.4: the operator verifies the new code, Y creates it
  kAutoposting,  // account postings: a new account is created at once
  kOther,        // 1.5 and up, the reports: a code without records is not on this disk
};

enum class LedgerOpen {
  kOpened,
  kRefused,  // an invalid code: the caller goes on as after F10
  kEnded,    // refused, abandoned or given up: the caller goes on as after Esc
};

// Opens the account `code` (as typed: upper-cased and stripped here) for `caller`. A code that
// is empty or holds "\", ".", "/" or "," is refused with a beep and "0 INVALID ACCOUNT CODE OR
// PUNCTUATION (\./,). RE-DO. Press C/R". A new code is verified ("No account CODE records on
// file. Verify LEDGER ACCOUNT CODE. Correct? [Y/N]"), created at once or refused (" account
// not on this disk.") by caller; an older entry file is converted; an account missing from
// BALSHT is registered after "0  Enter DESCRIPTION for account CODE". A new code that is
// refused or abandoned leaves no file behind. Only kOpened leaves `account` open.
LedgerOpen OpenLedgerAccount(data::Session& s, std::string_view code, LedgerCaller caller,
                             LedgerAccount* account);

enum class LedgerCodeAnswer { kOpened, kEscPressed, kPreviousStep };

// "0  Enter LEDGER ACCOUNT CODE  F6=LB" with "  C/R=" and the default (the last code opened in
// this run, else the disbursement autoposting code of element 15). The code is the answer,
// else the list-box choice, else the default; none at all, or one longer than 6 characters,
// beeps and asks again. Then OpenLedgerAccount; its refusal of a bad code comes back as
// kPreviousStep, its other endings as kEscPressed.
LedgerCodeAnswer AskLedgerCode(data::Session& s, LedgerCaller caller, LedgerAccount* account);

// A Y/N question without a step number: Y or N (either case); Enter and other keys beep.
// Esc and F10 come back in the answer.
ui::KeyAnswer AskYesNo(data::Session& s, const std::string& question);

// "Is this a checking account?  [Y/N]": N marks the account "000000" (no check numbers from
// then on), Y leaves it; other keys beep. Esc and F10 come back in the answer.
ui::KeyAnswer AskCheckingAccount(data::Session& s, LedgerAccount& account);

// Opens the company's files for a step as the dispatcher left them (only ACCOUNT open) and
// counts their records; false when the operator gave up waiting for a file another
// workstation holds. Other failures end the program.
bool OpenCompanyFilesForStep(data::Session& s);

// Ends the program with the failure when `status` is not ok.
void RequireLedgerOk(const platform::Status& status, const char* what);

}  // namespace kestrel::ledger
