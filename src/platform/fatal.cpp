#include <cstdio>

#include "platform/platform.h"

namespace kestrel::platform {
namespace {
std::string gFatalReport;
}

const std::string& LastFatalReport() { return gFatalReport; }

[[noreturn]] void Fatal(const std::string& report) {
  gFatalReport = report;
  // main restores the terminal, then prints the report.
  throw ProgramExit{2};
}

}  // namespace kestrel::platform
