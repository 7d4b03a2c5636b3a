// The headless twin of the platform, driven by tests: a memory screen that counts beeps, a
// scripted keyboard, a printer that keeps what it was sent, a clock that stands still unless
// told to move, and a shell that only records that it ran. Files are real files in a folder
// of the test's own (PosixFileSystem).
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/posix_file_system.h"

namespace kestrel::platform {

class MemoryScreen : public Screen {
 public:
  void Beep() override {
    ++beeps_;
    ++beepCount_;
  }
  int Beeps() const { return beeps_; }
  void ResetBeeps() { beeps_ = 0; }

 private:
  int beeps_ = 0;
};

// Thrown when a scripted session asks for a key after the script has run out.
struct ScriptEnded {};

class ScriptKeyboard : public Keyboard {
 public:
  void Push(Key key) { keys_.push_back(key); }
  void Push(const std::vector<Key>& keys) { keys_.insert(keys_.end(), keys.begin(), keys.end()); }
  size_t Remaining() const { return keys_.size(); }

  // Poll on an empty script counts idle polls; after many of them the session is stopped so a
  // waiting loop cannot spin for ever in a test.
  std::optional<Key> Poll() override;
  Key Read() override;
  std::optional<Key> ReadFor(int milliseconds) override;
  bool Pending() override { return !keys_.empty(); }
  void DiscardPending() override;
  // DiscardPending normally throws away the rest of the script, as it would type-ahead. Tests
  // that script answers past such a point can keep them.
  void SetDiscardKeepsScript(bool keep) { discardKeepsScript_ = keep; }
  void SetIdleLimit(int polls) { idleLimit_ = polls; }

 private:
  std::deque<Key> keys_;
  int idlePolls_ = 0;
  int idleLimit_ = 10000;
  bool discardKeepsScript_ = true;
};

class CapturedPrinter : public Printer {
 public:
  Status BeginJob() override;
  Status Write(std::string_view bytes) override;
  Status EndJob() override;
  const std::string& Output() const { return output_; }
  // The output split at line feeds (the last line is kept even without one).
  std::vector<std::string> Lines() const;
  int Jobs() const { return jobs_; }
  void Clear() { output_.clear(); }

 private:
  std::string output_;
  bool open_ = false;
  int jobs_ = 0;
};

class FixedClock : public Clock {
 public:
  explicit FixedClock(DateTime now = DateTime{}) : now_(now) {}
  DateTime Now() override { return now_; }
  void Set(DateTime now) { now_ = now; }

 private:
  DateTime now_;
};

class RecordingShell : public Shell {
 public:
  Status RunInteractive() override {
    ++runs_;
    return Status::Ok();
  }
  int Runs() const { return runs_; }

 private:
  int runs_ = 0;
};

// Owns one of each headless part over a program directory.
class HeadlessPlatform {
 public:
  explicit HeadlessPlatform(const std::string& home, std::map<char, std::string> drives = {});
  Platform& Get() { return platform_; }

  MemoryScreen screen;
  ScriptKeyboard keyboard;
  CapturedPrinter printer;
  FixedClock clock;
  RecordingShell shell;
  PosixFileSystem files;

 private:
  Platform platform_;
};

}  // namespace kestrel::platform
