/*
 * Runs a test's operation in a forked child and kills it after a given delay, so a caller that
 * varies the delay stops the operation at different points.
 */
#include "support/kill_sweep.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "data/session.h"
#include "platform/headless.h"

namespace kestrel::testing {

int SweepKills() {
  const char* kills = std::getenv("KESTREL_SWEEP_KILLS");
  // A value of 0 or text without a number becomes 1.
  return kills ? std::max(1, std::atoi(kills)) : 24;
}

bool RunKilledAfter(const std::string& home, const data::RunState& state, int delayMicroseconds,
                    const std::function<void(platform::HeadlessPlatform&, data::Session&)>& body) {
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    platform::HeadlessPlatform p(home);
    data::Session s(p.Get());
    s.state = state;
    try {
      body(p, s);
    } catch (...) {
    }
    ::_exit(0);
  }
  ::usleep(static_cast<useconds_t>(delayMicroseconds));
  ::kill(child, SIGKILL);
  // Until this wait the child's pid cannot be reused, so the kill is harmless when the child ended
  // first.
  int status = 0;
  return ::waitpid(child, &status, 0) == child;
}

}  // namespace kestrel::testing
