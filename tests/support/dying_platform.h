// A platform whose files can fail and then lose power: the fault file system over the crash
// file system over the test session's real files, with the rest of the session's platform.
//
//     testing::DyingPlatform d(t.Session().platform);
//     data::Session op(d.platform);
//     d.dying.FailAt(n, platform::FaultFileSystem::Mode::kFromThenOn);
//     ... the operation on op ...
//     d.crashy.Crash();
#pragma once

#include "platform/fault_file_system.h"
#include "platform/platform.h"

namespace kestrel::testing {

struct DyingPlatform {
  explicit DyingPlatform(const platform::Platform& p)
      : crashy(p.files), dying(crashy), platform{p.screen, p.keyboard, p.printer,
                                                 p.clock,  dying,      p.shell} {}

  platform::CrashFileSystem crashy;
  platform::FaultFileSystem dying;
  platform::Platform platform;
};

}  // namespace kestrel::testing
