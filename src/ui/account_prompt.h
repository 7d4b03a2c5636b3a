// The account prompt shared by every function that asks for a customer, vendor or employee
// ("0  Enter ACCOUNT NAME/NUMBER  F6=LB  F9=Add/Update" and its kin), and the incremental
// name search and list boxes it installs in the line editor.
//
// An account can be given by name (the index is searched as the operator types, and a name
// that only one entry begins with is taken at once, without Enter), by its header record
// number ("47"), in the ID-number form ("12-47": header record 47, whose ID code must be 12),
// or chosen in the list box (F6). Refused answers beep and the prompt is asked again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/session.h"
#include "ui/line_editor.h"

namespace kestrel::ui {

struct AccountRequest {
  std::string prompt;         // "0  Enter ACCOUNT NAME/NUMBER  F6=LB  F9=Add/Update"
  int64_t defaultRecord = 0;  // the previous account; "  C/R=" and its number are shown
  // An employee prompt: only employees (kind "5") are accepted, and "0" (or an empty answer
  // without a default) means no employee.
  bool employee = false;
  // Like an employee prompt, "0" or an empty answer without a default means no account, but
  // any kind is taken except `refusedKind` (the time clock's employee question refuses only
  // receivables).
  bool noneAllowed = false;
  std::string refusedKind;
  // An update of an account: one whose look-up kind is still blank is accepted.
  bool update = false;
  // A typed text that names no account is an answer too (a payee, a reference); it comes
  // back with record 0.
  bool acceptsText = false;
  // F9 is taken (also when the prompt itself offers "F9=Add/Update").
  bool offersAddUpdate = false;
  // F8 switches the look-up off (also when the prompt offers "F8=No Lookup").
  bool offersNoLookup = false;
  std::optional<FieldPosition> field;  // where the form shows the answer too
};

struct AccountAnswer {
  int64_t record = 0;  // the account's header record; 0 = no account
  std::string text;    // the answer as typed (leading and trailing blanks removed)
  bool EscPressed = false;
  bool PreviousStepRequested = false;
  bool AddUpdateRequested = false;
  // True when the prompt was answered (with an account, or with "no account" where that is
  // allowed), false for Esc, F10 and F9.
  bool Answered() const { return !EscPressed && !PreviousStepRequested && !AddUpdateRequested; }
};

// Asks for an account until one is given that the current function accepts, or the operator
// leaves with Esc, F10 or F9. "0" is "no account" in menu 1 and at employee prompts; an empty
// answer or "0" takes the default elsewhere, and without a default is "no account" in menu 4
// and at employee prompts. The account's look-up kind must be "5" at employee prompts and the
// menu group minus one in menus 2, 3 and 6. Needs ACCTHDR (channel 3) and LOOKUP (channel 5)
// open with their counts.
AccountAnswer AskAccount(data::Session& s, const AccountRequest& request);

// The incremental search of the line editor's LookupMode: after a typed character (when no
// key is waiting) the index is searched for the typed beginning. One match: its header record
// is returned (the question ends with it). None: a beep and the waiting keys are thrown away
// (not at the payee prompt of 1.1, where any payee may be typed). Several: an open account
// list box follows to the first of them.
std::optional<int64_t> FollowTypedName(data::Session& s, const std::string& typed,
                                       bool keysWaiting);

// The list box for a prompt (F6), as a window that stays open while typing goes on; nullptr
// when the prompt lists nothing.
std::unique_ptr<PromptWindow> OpenListWindow(data::Session& s, const std::string& prompt,
                                             const std::string& typed);

// Installs FollowTypedName and OpenListWindow in the line editor (Hooks()). AskAccount does it
// itself; the program start does it once so that every prompt offering "F6=LB" has its list.
void InstallLookupHooks();

}  // namespace kestrel::ui
