/*
 * Runs RealShell with a small script in place of a real shell and checks where it starts, what
 * counts as an error and how its path is chosen.
 */
#include "platform/real_shell.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "support/harness.h"

namespace kestrel::platform {
namespace {

// A missing file reads as an empty string, so a shell that never ran fails the comparison.
std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A "shell" that records where it started and what it was given, then leaves with a failure
// status as an operator's last command might.
std::string WriteShell(const std::string& dir) {
  std::string path = dir + "/fake-shell";
  // The stream is a temporary, closed at the end of this statement; a script still open for
  // writing could not be executed.
  std::ofstream(path) << "#!/bin/sh\npwd > \"" << dir << "/ran\"\necho \"$#\" >> \"" << dir
                      << "/ran\"\nexit 5\n";
  ::chmod(path.c_str(), 0755);
  return path;
}

TEST(PlatformRealShell, RunsTheShellInTheCurrentDosDirectory) {
  testing::TempDir dir;
  std::string folder = dir.path() + "/B";
  ::mkdir(folder.c_str(), 0755);
  RealShell shell(
      nullptr, [&] { return folder; }, WriteShell(dir.path()));
  Status s = shell.RunInteractive();
  // The script exits with 5, yet the run is a success: only a failure to start is an error.
  EXPECT_TRUE(s.ok()) << s.ToString();
  EXPECT_EQ(Slurp(dir.path() + "/ran"), folder + "\n0\n");
}

TEST(PlatformRealShell, AShellThatCannotStartIsAnError) {
  testing::TempDir dir;
  RealShell missing(nullptr, {}, dir.path() + "/no-such-shell");
  Status s = missing.RunInteractive();
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.message().find("no-such-shell"), std::string::npos) << s.message();
}

TEST(PlatformRealShell, TakesShellFromTheEnvironment) {
  const char* saved = std::getenv("SHELL");
  // Copied because setenv may invalidate the pointer that getenv returned.
  std::string keep = saved ? saved : "";
  ::setenv("SHELL", "/bin/testsh", 1);
  EXPECT_EQ(RealShell(nullptr).ShellPath(), "/bin/testsh");
  ::setenv("SHELL", "", 1);
  // An empty SHELL counts as none.
  EXPECT_EQ(RealShell(nullptr).ShellPath(), "/bin/sh");
  EXPECT_EQ(RealShell(nullptr, {}, "/bin/other").ShellPath(), "/bin/other");
  if (saved)
    ::setenv("SHELL", keep.c_str(), 1);
  else
    ::unsetenv("SHELL");
}

}  // namespace
}  // namespace kestrel::platform
