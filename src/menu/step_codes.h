// Step codes: how functions chain to one another without calling one another's screens.
//
// Every function ends by setting RunState::StepCode and returning; the dispatcher (Dispatch)
// then starts the step the code names. Step code 0 is the main menu.
//
// Handing over to another group's dialogue and coming back. A function that needs a dialogue
// of a group above its own (for example F9 = add an account from a checkbook posting) must not
// call it. Instead it
//   1. keeps what it needs to resume (its own remembered values in the run state),
//   2. sets RunState::ReturnStepCode to its own re-entry code and StepCode to the code of the
//      other dialogue, and returns.
// The other dialogue runs as a step of its own. When it finishes it sets RunState::ReturnAccount
// (or another return note) to what was chosen, sets StepCode = ReturnStepCode, clears
// ReturnStepCode and returns. The dispatcher then runs the first function's re-entry step,
// which picks up the note and continues at the prompt it had noted. Both codes are rows of the
// step table in menu/routes.cpp.
//
// A step that returns without changing StepCode goes back to the main menu.
//
// Code ranges: a folder's functions use the codes of its block, so that rows added by different
// developers never collide:
//     1000-1999 ledger      2000-2999 accounts   4000-4999 inventory   5000-5999 invoicing
//     7000-7999 timeclock   8000-8999 maintenance  9000-9999 reports   11000-11999 setup
//     12000-12999 billing   19000-19999 ui (help)
// Codes below 100, 10000-10999 and 23000 belong to the start-up and the dispatcher.
#pragma once

#include "data/company_files.h"

namespace kestrel::menu {

using data::kMainMenuStep;                     // also the first start, until the menu was shown
inline constexpr int kRunChoiceStep = 1;       // run the function of MenuGroup/MenuItem
inline constexpr int kSetupFromStartStep = 9;  // the company has no name and no accounts
inline constexpr int kReloadProfileStep = 10;  // after a change of company
inline constexpr int kSetupFirstQuestionStep = 18;  // the set-up was never completed
inline constexpr int kNewCompanyStep = 10196;       // a new company's profile was just written
inline constexpr int kGaveUpWaitingStep = data::kGaveUpWaitingStep;  // Esc in the in-use wait

// 19001-19009: the outer loop opens the on-line help file (KLMANUAL.DSP) and goes on.
inline constexpr bool IsHelpFileStep(int code) { return code > 19000 && code < 19010; }

}  // namespace kestrel::menu
