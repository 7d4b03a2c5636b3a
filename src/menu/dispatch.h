// The step-code dispatcher: the loop that runs one step after another — the main menu, the
// function chosen there, the return points functions hand over to — until the outer loop of the
// start-up must reload the company profile or reopen the files.
//
// Files around a step. While the main menu waits the process holds no file, so another
// workstation is never kept waiting by an idle menu. Before every other step the dispatcher
// closes all files and reopens ACCOUNT under the in-use wait (on a single workstation itself;
// on a network installation, profile element 68 "Y", by returning to the outer loop, which
// reopens it and calls Dispatch again). The function opens the rest of the company's files
// itself (data::OpenCompanyFiles).
//
// Dispatch returns for step code 10 (reload the profile after a change of company), for the
// help-file codes 19001-19009, and on a network installation before every step.
#pragma once

#include "data/session.h"
#include "menu/main_menu.h"
#include "menu/routes.h"

namespace kestrel::menu {

// The steps that belong to the start-up, which sits above the menu and hands them in.
struct StartSteps {
  // The first-start sequence: step 0 until the main menu has been shown once, step 10 after a
  // change of company, and every step code nobody knows.
  StepFunction firstStart = nullptr;
  // F7: the change of company or division.
  StepFunction changeCompany = nullptr;
  // 10196: a new company was created; copy the chart of company .001.
  StepFunction newCompany = nullptr;
};

// Runs steps from RunState::StepCode on. The outer loop calls it right after opening ACCOUNT
// (or after the operator gave up waiting for it, step code 23000).
void Dispatch(data::Session& s, MenuMemory& memory, const StartSteps& start);

// Before a function of group 1-6 runs: a choice in another group than the previous one forgets
// the selected account.
void NoteGroupOfChoice(data::RunState& state, const std::string& group);

}  // namespace kestrel::menu
