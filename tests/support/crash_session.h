// A second session over the files of a TestSession whose file system can lose power: calls are
// failed from the Nth mutating call on (FaultFileSystem) and Crash() throws away every write
// not yet made durable (CrashFileSystem). The usual loop:
//
//     for (int n = 1;; ++n) {
//       ... fresh data set in `t` ...
//       CrashSession dying(t);
//       dying.FailFrom(n);
//       RunTheOperation(dying.session);
//       const bool injected = dying.Injected();
//       dying.Crash();
//       ... check the files through `t` ...
//       if (!injected) break;
//     }
#pragma once

#include "data/session.h"
#include "platform/fault_file_system.h"
#include "support/harness.h"

namespace kestrel::testing {

struct CrashSession {
  explicit CrashSession(TestSession& t)
      : crashy(t.Platform().files),
        dying(crashy),
        platform{t.Session().platform.screen,
                 t.Session().platform.keyboard,
                 t.Session().platform.printer,
                 t.Session().platform.clock,
                 dying,
                 t.Session().platform.shell},
        session(platform) {
    session.state = t.State();
  }
  void FailFrom(int n) { dying.FailAt(n, platform::FaultFileSystem::Mode::kFromThenOn); }
  bool Injected() const { return dying.FaultsInjected() > 0; }
  // The power goes off: unsynced writes are lost and the session's files are closed.
  void Crash() {
    crashy.Crash();
    session.CloseAll();
  }

  platform::CrashFileSystem crashy;
  platform::FaultFileSystem dying;
  platform::Platform platform;
  data::Session session;
};

}  // namespace kestrel::testing
