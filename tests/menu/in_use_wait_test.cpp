// The in-use wait against a real second process: a fork of the test holds ACCOUNT.001 the way
// another workstation inside a function does.
#include "menu/in_use_wait.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "data/company_files.h"
#include "menu/step_codes.h"
#include "support/harness.h"

namespace kestrel::menu {
namespace {

bool Receive(int fd, char want, int seconds = 10) {
  for (int i = 0; i < seconds * 100; ++i) {
    char c = 0;
    ssize_t got = ::read(fd, &c, 1);
    if (got == 1) return c == want;
    if (got == 0) return false;
    ::usleep(10000);
  }
  return false;
}

// The other workstation: holds a file of the data set until told to let go.
class Holder {
 public:
  Holder(const std::string& home, const std::string& dosName, int recordLength) {
    if (::pipe(toChild_) != 0 || ::pipe(toParent_) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      int code = 1;
      {
        platform::PosixFileSystem files(home);
        std::unique_ptr<platform::RecordFile> held;
        if (files.OpenRecordFile(dosName, recordLength, &held).ok()) {
          char h = 'h';
          if (::write(toParent_[1], &h, 1) == 1 && Receive(toChild_[0], 'r')) code = 0;
        }
      }
      char c = 'c';
      if (::write(toParent_[1], &c, 1) != 1) code = 1;
      ::_exit(code);
    }
    ::close(toChild_[0]);
    ::close(toParent_[1]);
    holding_ = Receive(toParent_[0], 'h');
  }
  ~Holder() {
    Release();
    int status = 0;
    if (pid_ > 0) ::waitpid(pid_, &status, 0);
    ::close(toChild_[1]);
    ::close(toParent_[0]);
  }
  bool Holding() const { return holding_; }
  // Lets go of the file and waits until it is closed.
  void Release() {
    if (!holding_) return;
    holding_ = false;
    char r = 'r';
    if (::write(toChild_[1], &r, 1) == 1) Receive(toParent_[0], 'c');
  }

 private:
  int toChild_[2] = {-1, -1};
  int toParent_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool holding_ = false;
};

// A keyboard whose waits call back into the test.
class CallbackKeyboard : public platform::Keyboard {
 public:
  std::function<std::optional<platform::Key>(int call)> onWait;
  std::optional<platform::Key> Poll() override { return Wait(); }
  platform::Key Read() override {
    for (;;)
      if (auto k = Wait()) return *k;
  }
  std::optional<platform::Key> ReadFor(int) override { return Wait(); }
  bool Pending() override { return false; }
  void DiscardPending() override { ++discards; }
  int waits = 0;
  int discards = 0;

 private:
  std::optional<platform::Key> Wait() {
    if (waits > 2000) throw platform::ScriptEnded{};
    return onWait(++waits);
  }
};

class MenuInUseWaitTest : public ::testing::Test {
 protected:
  MenuInUseWaitTest()
      : hp(dir.path()),
        platform{hp.screen, keyboard, hp.printer, hp.clock, hp.files, hp.shell},
        session(platform) {}
  testing::TempDir dir;
  platform::HeadlessPlatform hp;
  CallbackKeyboard keyboard;
  platform::Platform platform;
  data::Session session;
};

TEST_F(MenuInUseWaitTest, WaitsWithMessageUntilTheOtherWorkstationLetsGo) {
  Holder other(dir.path(), "ACCOUNT.001", 58);
  ASSERT_TRUE(other.Holding());
  std::string shownWhileWaiting;
  uint8_t attributeWhileWaiting = 0;
  keyboard.onWait = [&](int call) -> std::optional<platform::Key> {
    if (call == 3) {
      shownWhileWaiting = hp.screen.RowText(25);
      attributeWhileWaiting = hp.screen.At(25, 1).attr;
      other.Release();
    }
    return std::nullopt;
  };
  EXPECT_TRUE(OpenAccountFile(session));
  EXPECT_NE(session.File(data::kAccountChannel), nullptr);
  EXPECT_EQ(keyboard.waits, 3);
  EXPECT_EQ(keyboard.discards, 3);  // type-ahead is thrown away before each try
  EXPECT_EQ(shownWhileWaiting.substr(0, sizeof(data::kInUseMessage) - 1), data::kInUseMessage);
  EXPECT_EQ(attributeWhileWaiting, 112);
  // Once the file is open the message goes.
  EXPECT_FALSE(session.state.InUseMessageShown);
  EXPECT_EQ(hp.screen.RowText(25), std::string(80, ' '));
}

TEST_F(MenuInUseWaitTest, EscGivesUpWithStepCode23000) {
  Holder other(dir.path(), "ACCOUNT.001", 58);
  ASSERT_TRUE(other.Holding());
  keyboard.onWait = [&](int call) -> std::optional<platform::Key> {
    if (call == 2) return platform::Key::Of(platform::KeyCode::kEsc);
    return platform::Key::Char('x');  // other keys do not stop the wait
  };
  EXPECT_FALSE(OpenAccountFile(session));
  EXPECT_EQ(session.state.StepCode, kGaveUpWaitingStep);
  EXPECT_EQ(session.File(data::kAccountChannel), nullptr);
  EXPECT_TRUE(session.state.InUseMessageShown);
}

TEST_F(MenuInUseWaitTest, OtherFailuresEndTheProgram) {
  // The data prefix names a folder that is a file: the open fails, but not for a lock.
  testing::TestSession t;
  t.WriteFileBytes("X", {1});
  t.State().DataPrefix = "X\\";
  EXPECT_EQ(t.Run([](data::Session& s) { OpenAccountFile(s); }),
            testing::TestSession::Ended::kProgramExit);
  EXPECT_NE(t.ExitCode(), 0);
}

}  // namespace
}  // namespace kestrel::menu
