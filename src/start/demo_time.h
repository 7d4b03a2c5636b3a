// The demonstration company's time clock: the last three weeks of its year, the technicians'
// service calls on the contract clients, each entry written and posted as 7.1 does it (the
// value to the client's unbilled time, the hours to the technician). Used by demo_company.cpp.
#pragma once

#include <cstdint>

#include "data/session.h"
#include "platform/status.h"
#include "start/demo_activity.h"
#include "start/demo_company.h"
#include "start/demo_random.h"

namespace kestrel::start {

// Writes the time entries into TB (opened here) and posts them; `entries` gets their count.
platform::Status PostDemoTimeEntries(data::Session& s, const DemoSize& size, const DemoBooks& books,
                                     DemoRandom& random, int64_t* entries);

}  // namespace kestrel::start
