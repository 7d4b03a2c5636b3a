// "Add/update name, etc" (menu 2.3, 3.3, 6.3): the dialogue that creates an account or changes
// one, a numbered prompt per header field on the account header screen.
//
//   [A]dd / [U]pdate  ->  account prompt (update)  ->  header screen
//   1 ID code  2 name  3-5 address  6 telephone  7 next date  8 regular amount  9 interval
//   10 payments left  11 regular-payment item  12 responsible employee (receivables) or
//   expense code  13 price level (receivables) or exemptions (employees)  14 credit limit
//   15 unbilled time (receivables)  16 taxpayer ID  17 interest  18 percent or hourly wage
//   19 remarks
//
// C/R keeps a field, F10 goes back one prompt (to the [A]dd/[U]pdate question from prompt 1),
// Esc leaves. Leaving in any way after prompt 1 saves what was typed; a new account only
// becomes permanent once a name has been accepted for it.
#pragma once

#include <cstdint>

#include "accounts/account_kind.h"
#include "data/session.h"

namespace kestrel::accounts {

inline constexpr char kAddOrUpdateQuestion[] =
    "[A]dd a new account or [U]pdate existing account?  [A/U]";
inline constexpr char kAccountNotOnDisk[] = "Account number incorrect or not on this disk.";

// Runs the dialogue for accounts of `kind` (the files must be open). `fromAnotherFunction`: it
// was reached through F9 of another function, and ends right after the last prompt. Returns
// the account added or updated (its header record), 0 when none was saved.
int64_t MaintainAccountHeader(data::Session& s, AccountKind kind, bool fromAnotherFunction);

// Menu 2.3, 3.3 and 6.3: opens the files and runs the dialogue for the menu group's kind; the
// menu returns afterwards.
void MaintainAccountHeaderStep(data::Session& s);

// The hand-over steps (data::kAddUpdateAccountStep ... kAddUpdateEmployeeStep): the dialogue
// as the numbered function of its kind (x.3), then back to RunState::ReturnStepCode with
// RunState::ReturnAccount set, the caller's menu choice restored.
void AddUpdateAccountStep(data::Session& s);
void AddUpdateReceivableStep(data::Session& s);
void AddUpdatePayableStep(data::Session& s);
void AddUpdateEmployeeStep(data::Session& s);

}  // namespace kestrel::accounts
