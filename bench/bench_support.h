// Small pieces the benchmarks share: a failed step ends the run with its status, and a program
// directory of the benchmark's own in the temporary folder (a real disk unless TMPDIR says
// otherwise: what a benchmark of syncs measures depends on it).
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/status.h"

namespace kestrel::bench {

inline void Check(const platform::Status& s) {
  if (!s.ok()) throw std::runtime_error(s.ToString());
}

// A new empty folder "kestrel-bench-XXXXXX" in the temporary folder; the caller removes it.
inline std::string MakeHome() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "kestrel-bench-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("no temporary folder");
  return tmpl;
}

}  // namespace kestrel::bench
