#include "platform/frame_catcher.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace kestrel::platform {
namespace {

// A terminal that keeps each write apart (a datagram socket): what the catcher sends, write by
// write.
class PacketTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds_), 0);
    ASSERT_TRUE(frames_.Start(fds_[0]).ok());
    ASSERT_TRUE(frames_.Catching());
  }
  void TearDown() override {
    frames_.Stop();
    close(fds_[0]);
    close(fds_[1]);
  }
  void Write(const std::string& text) {
    ASSERT_EQ(write(frames_.WriterFd(), text.data(), text.size()),
              static_cast<ssize_t>(text.size()));
  }
  // The writes that reached the terminal so far.
  std::vector<std::string> Received() {
    std::vector<std::string> writes;
    char buffer[65536];
    for (;;) {
      const ssize_t n = recv(fds_[1], buffer, sizeof buffer, MSG_DONTWAIT);
      if (n <= 0) return writes;
      writes.emplace_back(buffer, static_cast<size_t>(n));
    }
  }

  int fds_[2] = {-1, -1};
  FrameCatcher frames_;
};

TEST_F(PacketTerminal, AFrameReachesTheTerminalInOneWriteAndOnlyAtItsEnd) {
  frames_.Begin();
  std::string frame;
  for (int row = 14; row <= 24; ++row) {
    const std::string piece = "\x1b[" + std::to_string(row) + ";11Hrow " + std::to_string(row);
    Write(piece);
    frame += piece;
  }
  EXPECT_TRUE(Received().empty());
  EXPECT_TRUE(frames_.End());
  EXPECT_EQ(Received(), std::vector<std::string>{frame});
  // Between frames (terminal modes, the bell) the writer reaches the terminal directly.
  Write("\x07");
  Write("\x1b[?25h");
  EXPECT_EQ(Received(), (std::vector<std::string>{"\x07", "\x1b[?25h"}));
  // An empty frame sends nothing.
  frames_.Begin();
  EXPECT_TRUE(frames_.End());
  EXPECT_TRUE(Received().empty());
}

TEST_F(PacketTerminal, AnAbandonedFrameLetsTheNextWritesThrough) {
  // What a fatal signal does: curses' restoring sequences must reach the terminal.
  frames_.Begin();
  Write("half a frame");
  frames_.Abandon();
  Write("\x1b[?1049l");
  EXPECT_EQ(Received(), std::vector<std::string>{"\x1b[?1049l"});
}

TEST(FrameCatcher, AFrameLargerThanAPlainPipeArrivesWholeAndInOrder) {
  // A full repaint with a colour change at every cell is larger than the 64 KiB a pipe holds
  // by default: with a smaller pipe the writer would block for ever with nobody reading.
  char name[] = "/tmp/kestrel-frame-XXXXXX";
  const int terminal = mkstemp(name);
  ASSERT_GE(terminal, 0);
  unlink(name);
  FrameCatcher frames;
  ASSERT_TRUE(frames.Start(terminal).ok());
  frames.Begin();
  std::string frame;
  for (int cell = 0; cell < 2000; ++cell) {
    std::string piece = "\x1b[38;5;" + std::to_string(cell % 256) + "m\x1b[48;5;" +
                        std::to_string((cell * 7) % 256) + "m\xe2\x96\x88" + std::to_string(cell);
    piece.resize(60, ' ');
    ASSERT_EQ(write(frames.WriterFd(), piece.data(), piece.size()),
              static_cast<ssize_t>(piece.size()));
    frame += piece;
  }
  ASSERT_GT(frame.size(), 64u << 10);
  EXPECT_TRUE(frames.End());
  frames.Stop();
  std::string written(frame.size() + 1, '\0');
  EXPECT_EQ(pread(terminal, written.data(), written.size(), 0), static_cast<ssize_t>(frame.size()));
  written.resize(frame.size());
  EXPECT_EQ(written, frame);
  close(terminal);
}

}  // namespace
}  // namespace kestrel::platform
