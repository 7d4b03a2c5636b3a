// TestSession: a session on the headless platform over a fresh temporary program directory
// with a fixed date. A test queues keys in the script notation
//     Keys(R"("2" "2" Enter "Smith" F6 Down Enter)")
// (quoted text types its characters; bare words name keys: Enter Esc Backspace Tab ShiftTab Up
// Down Left Right Home End PgUp PgDn Ins Del Space F1-F10), runs a dialogue with Run(...), which
// returns when the dialogue finishes or the script runs out, and then reads the screen, the
// beeps, the printed lines and the files.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/session.h"
#include "platform/headless.h"

namespace kestrel::testing {

// Parses the key-script notation; throws std::invalid_argument on a bad token.
std::vector<platform::Key> ParseKeys(std::string_view script);

// A temporary folder removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

class TestSession {
 public:
  explicit TestSession(platform::DateTime now = platform::DateTime{1995, 6, 15, 10, 30, 0});

  // Queues keys in the script notation.
  void Keys(std::string_view script);
  // Runs `body` until it returns, the script runs out or the program ends. Returns how it ended.
  enum class Ended { kReturned, kScriptEnded, kProgramExit };
  Ended Run(const std::function<void(data::Session&)>& body);
  int ExitCode() const { return exitCode_; }

  // Screen row r (1-25) as text, trailing blanks kept (80 characters).
  std::string Row(int r) const;
  // Row r with trailing blanks removed.
  std::string RowTrimmed(int r) const;
  uint8_t AttributeAt(int row, int col) const;
  int Beeps() const { return platform_.screen.Beeps(); }
  std::vector<std::string> Printed() const { return platform_.printer.Lines(); }

  // Bytes of a file in the program directory (host-relative path such as "ACCOUNT.001").
  std::vector<uint8_t> FileBytes(const std::string& relativePath) const;
  void WriteFileBytes(const std::string& relativePath, const std::vector<uint8_t>& bytes) const;
  std::string HostPath(const std::string& relativePath) const {
    return dir_.path() + "/" + relativePath;
  }

  const std::string& Home() const { return dir_.path(); }
  platform::HeadlessPlatform& Platform() { return platform_; }
  data::Session& Session() { return session_; }
  data::RunState& State() { return session_.state; }

 private:
  TempDir dir_;
  platform::HeadlessPlatform platform_;
  data::Session session_;
  int exitCode_ = 0;
};

}  // namespace kestrel::testing
