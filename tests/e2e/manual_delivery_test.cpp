// The manual built beside the program reaches a new installation's program directory at its
// first start, and only then.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/harness.h"
#include "support/tmux.h"

namespace kestrel::testing {
namespace {

namespace fs = std::filesystem;

// Reads in binary mode so that no line ending is translated and the comparison is byte for byte. A
// path that cannot be opened gives an empty string, so the delivery test asserts that the file
// exists before it compares contents.
std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ManualDeliveryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxServer::Installed()) GTEST_SKIP() << "tmux is not installed";
    built = fs::path(KESTREL_BINARY).parent_path() / "KSL.DOC";
    if (!fs::exists(built)) GTEST_SKIP() << "no manual was built beside the program";
  }
  // The sleep keeps the shell in the tmux session alive for 30 seconds after the program ends, so
  // that its last screen can still be read.
  std::string Command() const {
    return ShellQuote(KESTREL_BINARY) + " --home " + ShellQuote(dir.path()) + "; sleep 30";
  }
  TempDir dir;
  TmuxServer tmux;
  fs::path built;
};

TEST_F(ManualDeliveryTest, ANewInstallationGetsTheManualAtItsFirstStart) {
  ASSERT_TRUE(tmux.Start("m", Command()));
  std::string screen;
  ASSERT_TRUE(tmux.WaitForText("m", "installed on a hard disk?", &screen)) << screen;
  fs::path delivered = fs::path(dir.path()) / "KSL.DOC";
  ASSERT_TRUE(fs::exists(delivered));
  EXPECT_EQ(Contents(delivered), Contents(built));
}

TEST_F(ManualDeliveryTest, AnInstallationWithACompanyIsLeftAsItIs) {
  // The temporary stream is closed at the end of this statement, so the company's file is on disk
  // before the program starts.
  std::ofstream(fs::path(dir.path()) / "BILLH.001") << "\n";
  ASSERT_TRUE(tmux.Start("m", Command()));
  std::string screen;
  ASSERT_TRUE(tmux.WaitForText("m", "installed on a hard disk?", &screen)) << screen;
  EXPECT_FALSE(fs::exists(fs::path(dir.path()) / "KSL.DOC"));
}

}  // namespace
}  // namespace kestrel::testing
