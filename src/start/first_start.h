// The first start of the dispatcher (step code 0 before the main menu was shown, and step code
// 10 after a change of company): the company's files opened and brought up to date, the chart
// prepared, the state file read and rewritten, the security password, the system date check,
// and the way on to the set-up dialogue or the main menu.
#pragma once

#include <string>

#include "data/session.h"

namespace kestrel::start {

// The whole sequence; a step function of the dispatcher.
void RunFirstStart(data::Session& s);

// The chart of income and expense accounts is converted from its older forms once per run.
// A new company (no chart in any form, no business name, no accounts) is initialized instead:
// its profile defaults and standard chart are written and the program ends asking to be
// started again (data::InitializeCompany).
void PrepareChartForRun(data::Session& s);

// "0.0.0  Type your SECURITY PASSWORD" when profile element 25 holds one. Keys are read without
// echo; after each key the last n typed keys (n = the password's length) are checked, so keys
// typed before the password do no harm. Typing more than three times n keys ends the run.
void AskSecurityPassword(data::Session& s);

// Ends the program when the year of today's date (element 76) is 1987 or earlier.
void CheckSystemDate(data::Session& s);

// Set-up for a company without a name and accounts (step 9) or whose set-up was never
// completed (step 18); otherwise the main menu.
void RouteAfterStart(data::Session& s);

}  // namespace kestrel::start
