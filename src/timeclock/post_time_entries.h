// Menu 7.1, posting billed time entries: one entry per screen row (work date, employee, client,
// job, start and end, rate level, description), each written to TB as soon as its description
// is given, then on request its value added to the client's unbilled time and its hours to the
// employee's. Esc at the work date ends the function.
//
// F9 at the client prompt hands over to the receivable account dialogue; when that ends the
// function starts again (kResumeTimeEntriesStep).
#pragma once

#include "data/session.h"

namespace kestrel::timeclock {

inline constexpr int kResumeTimeEntriesStep = 7011;

inline constexpr char kTimeEntriesTitle[] =
    "POSTING TIME RECORDS TO FILE:  Press Esc when posting completed.";
inline constexpr char kTimeEntriesHeading[] =
    "DATE    EMP     ACCOUNT    JOB  START   END   HOURLY RATE AND DESCRIPTION";
inline constexpr char kNotReceivableMessage[] =
    "=account payable. Time billing not permitted.  C/R to continue.";

void PostTimeEntries(data::Session& s);
void ResumePostingTimeEntries(data::Session& s);

}  // namespace kestrel::timeclock
