// The set-up dialogue (menu S, "SYSTEM SET UP STEPS"): the company profile edited as the fixed
// sequence of questions S.0.0 to S.0.55 and written back at the end. It also runs at start
// while the set-up has never been completed (step codes 9 and 18).
#pragma once

#include "data/session.h"

namespace kestrel::setup {

// Runs the questions from the security password on, then writes the profile and returns to
// the main menu (step code 0).
void SetupDialog(data::Session& s);

// The same from question `firstQuestion` (0-55), for the entries that resume at a question.
void SetupDialogFrom(data::Session& s, int firstQuestion);

}  // namespace kestrel::setup
