/*
 * Checks how DOS-style names with drives, backslashes and loose letter case become host paths.
 * Each test builds a mapper over a fresh temporary tree with a home folder and a second folder
 * standing for drive D. Resolve gives the host path, and ChangeDirectory alters where later
 * relative names start.
 */
#include "platform/dos_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/harness.h"

namespace kestrel::platform {
namespace {

namespace fs = std::filesystem;

class PlatformDosPath : public ::testing::Test {
 protected:
  void SetUp() override {
    // The names on disk are in mixed case, so a lookup typed in capitals succeeds only if existing
    // entries are matched without regard to case.
    fs::create_directories(home() + "/B");
    std::ofstream(home() + "/BillH.001") << "x";
    std::ofstream(home() + "/B/Account.001") << "x";
    fs::create_directories(other() + "/Data");
  }
  std::string home() const { return dir_.path() + "/home"; }
  std::string other() const { return dir_.path() + "/elsewhere"; }

  testing::TempDir dir_;
};

TEST_F(PlatformDosPath, MapsNamesToHostPaths) {
  // The drive letter is given in lower case here and as a capital in the next test; the names
  // typed use both.
  DosPathMapper mapper(home(), {{'d', other()}});
  struct Case {
    const char* dos;
    std::string host;
  };
  const Case cases[] = {
      {"BILLH.001", home() + "/BillH.001"},  // existing file, case ignored
      {"billh.001", home() + "/BillH.001"},
      {"NEWFILE.001", home() + "/NEWFILE.001"},        // a new file keeps the name as given
      {"\\KSLDIR\\BILLH.001", home() + "/BillH.001"},  // the program directory
      {"\\ksldir\\BILLH.001", home() + "/BillH.001"},
      {"\\BILLH.001", home() + "/BillH.001"},        // the root is the program directory
      {"B:ACCOUNT.001", home() + "/B/Account.001"},  // drive folder inside home
      {"b:account.001", home() + "/B/Account.001"},
      {"C:CONFIG.SYS", home() + "/C/CONFIG.SYS"},
      {"D:DATA\\X.001", other() + "/Data/X.001"},  // --drive D=elsewhere
      {"d:\\data\\x.001", other() + "/Data/x.001"},
      {"B:.\\ACCOUNT.001", home() + "/B/Account.001"},
  };
  for (const Case& c : cases) {
    std::string host;
    ASSERT_TRUE(mapper.Resolve(c.dos, &host).ok()) << c.dos;
    EXPECT_EQ(host, c.host) << c.dos;
  }
  // The C:CONFIG.SYS case above made this folder, though that file itself was never written.
  EXPECT_TRUE(fs::is_directory(home() + "/C"));  // a drive's folder appears on first use
}

TEST_F(PlatformDosPath, RefusesNamesThatLeaveTheirFolder) {
  DosPathMapper mapper(home(), {{'D', other()}});
  for (const char* dos : {"..\\secret", "B:..\\BILLH.001", "\\KSLDIR\\..\\..\\etc\\passwd",
                          "D:DATA\\..\\..\\x", "B:/../x", ""}) {
    // A refused name must leave the output alone, so a marker value shows any partial result.
    std::string host = "unchanged";
    Status s = mapper.Resolve(dos, &host);
    EXPECT_EQ(s.code(), Status::Code::kInvalid) << dos;
    EXPECT_EQ(host, "unchanged") << dos;
  }
}

TEST_F(PlatformDosPath, ChangeDirectoryMovesRelativeNames) {
  DosPathMapper mapper(home());
  ASSERT_TRUE(mapper.ChangeDirectory("B:").ok());
  std::string host;
  ASSERT_TRUE(mapper.Resolve("ACCOUNT.001", &host).ok());
  EXPECT_EQ(host, home() + "/B/Account.001");
  EXPECT_TRUE(mapper.ChangeDirectory("\\NOSUCH").IsNotFound());
  // The failed change just before must not move the current directory.
  EXPECT_EQ(mapper.CurrentDirectory(), home() + "/B");
  ASSERT_TRUE(mapper.ChangeDirectory("\\KSLDIR").ok());
  EXPECT_EQ(mapper.CurrentDirectory(), home());
  ASSERT_TRUE(mapper.ChangeDirectory("\\").ok());
  EXPECT_EQ(mapper.CurrentDirectory(), home());
}

}  // namespace
}  // namespace kestrel::platform
