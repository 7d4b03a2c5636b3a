// The kill sweeps: a child process forked over the test's real files runs an operation and is
// killed outright (SIGKILL) at a chosen moment, as a power cut or `kill -9` would stop the
// program; the parent then opens the company as the next start does and checks the books.
//
// The suite runs a short sweep; `make soak` sets KESTREL_SWEEP_KILLS for a long one.
#pragma once

#include <functional>
#include <string>

#include "data/run_state.h"
#include "data/session.h"
#include "platform/headless.h"

namespace kestrel::testing {

// The number of kills of a sweep: KESTREL_SWEEP_KILLS when it is set, otherwise 24.
int SweepKills();

// Forks a child that runs `body` in a session on a headless platform over the files in
// `home`, its run state a copy of `state`, and kills it `delayMicroseconds` later (or finds it
// gone when it ended first). `body` may throw: the child leaves with status 0 either way.
// Returns false when the child could not be started or waited for.
bool RunKilledAfter(const std::string& home, const data::RunState& state, int delayMicroseconds,
                    const std::function<void(platform::HeadlessPlatform&, data::Session&)>& body);

}  // namespace kestrel::testing
