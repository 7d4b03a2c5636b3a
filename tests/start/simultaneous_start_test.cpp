// Several workstations starting the same company at the same moment (forks of the test): each
// reads the profile and resets the state file as a start does. No start fails, and the
// profile, its business name and its password come through byte for byte.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "data/profile.h"
#include "menu/state_file.h"
#include "platform/headless.h"
#include "support/harness.h"

namespace kestrel::start {
namespace {

TEST(SimultaneousStart, NoStartFailsAndTheProfileSurvivesWhole) {
  testing::TestSession t;
  std::vector<std::string> lines(80);
  lines[15] = "Y";                      // element 16: the data files are beside the program
  lines[24] = "c2VhbGVkIHZlcmlmaWVy";   // element 25: the password's verifier
  lines[26] = "HARBOUR MARINE SUPPLY";  // element 27: the business name
  ASSERT_TRUE(t.Platform().files.WriteLines("BILLH.001", lines).ok());
  ASSERT_TRUE(t.Platform()
                  .files.WriteLines("CLFL.001", {"0", "0", "\"\"", "\"\"", "0", "0", "\"A\""})
                  .ok());
  const std::vector<uint8_t> profile = t.FileBytes("BILLH.001");
  const std::vector<uint8_t> state = t.FileBytes("CLFL.001");

  constexpr int kStarts = 8, kRounds = 25;
  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);
  std::vector<pid_t> children;
  for (int c = 0; c < kStarts; ++c) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(gate[1]);
      char go;
      if (::read(gate[0], &go, 1) < 0) ::_exit(3);
      int code = 0;
      try {
        for (int r = 0; r < kRounds && code == 0; ++r) {
          platform::HeadlessPlatform p(t.Home());
          data::Session s(p.Get());
          if (!data::LoadProfile(s).ok())
            code = 1;
          else if (s.state.profile[27] != lines[26] || s.state.profile[25] != lines[24])
            code = 2;
          else
            menu::ResetStateFile(s);
        }
      } catch (...) {
        code = 4;
      }
      ::_exit(code);
    }
    children.push_back(pid);
  }
  ::close(gate[0]);
  ::close(gate[1]);
  std::vector<int> codes;
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    codes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status));
  }
  EXPECT_EQ(codes, std::vector<int>(kStarts, 0));
  EXPECT_EQ(t.FileBytes("BILLH.001"), profile);
  EXPECT_EQ(t.FileBytes("CLFL.001"), state);
}

}  // namespace
}  // namespace kestrel::start
