/*
 * Drives a dialogue from a script and lets a test inspect what it left behind. Keys turns the
 * script into key values and queues them on the headless keyboard, Run calls the dialogue and
 * turns the exceptions that end it into a result, and the remaining methods read the screen or the
 * files. File access here goes straight to the temporary directory, past the platform's file
 * system, so faults injected there do not touch it.
 */
#include "support/harness.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace kestrel::testing {

using platform::Key;
using platform::KeyCode;

// Reads one token at a time. A quote also ends a bare word, so Enter"x" needs no blank between,
// and quoted text cannot itself hold a quote as there is no escape for it.
std::vector<Key> ParseKeys(std::string_view script) {
  // Names must match exactly, letter case included. Space and the function keys are dealt with
  // before this table is searched.
  static const std::pair<std::string_view, KeyCode> kNames[] = {
      {"Enter", KeyCode::kEnter},
      {"Esc", KeyCode::kEsc},
      {"CtrlC", KeyCode::kBreak},
      {"Backspace", KeyCode::kBackspace},
      {"Tab", KeyCode::kTab},
      {"ShiftTab", KeyCode::kShiftTab},
      {"Up", KeyCode::kUp},
      {"Down", KeyCode::kDown},
      {"Left", KeyCode::kLeft},
      {"Right", KeyCode::kRight},
      {"Home", KeyCode::kHome},
      {"End", KeyCode::kEnd},
      {"PgUp", KeyCode::kPgUp},
      {"PgDn", KeyCode::kPgDn},
      {"Ins", KeyCode::kInsert},
      {"Del", KeyCode::kDelete},
  };
  std::vector<Key> keys;
  size_t i = 0;
  while (i < script.size()) {
    char c = script[i];
    if (c == ' ' || c == '\t' || c == '\n') {
      ++i;
      continue;
    }
    if (c == '"') {
      size_t end = script.find('"', i + 1);
      if (end == std::string_view::npos)
        throw std::invalid_argument("unclosed quote in key script");
      // The cast keeps bytes above 127 positive where char is signed.
      for (size_t k = i + 1; k < end; ++k)
        keys.push_back(Key::Char(static_cast<uint8_t>(script[k])));
      i = end + 1;
      continue;
    }
    size_t end = script.find_first_of(" \t\n\"", i);
    std::string_view word =
        script.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i);
    i = end == std::string_view::npos ? script.size() : end;
    if (word == "Space") {
      keys.push_back(Key::Char(' '));
      continue;
    }
    // Needs at least one digit and nothing but digits after the F. A lone "F" falls through to the
    // table and is refused there, while F0 and F11 are refused by the range check.
    if (word.size() >= 2 && word[0] == 'F' &&
        word.find_first_not_of("0123456789", 1) == std::string_view::npos) {
      int n = std::stoi(std::string(word.substr(1)));
      if (n < 1 || n > 10) throw std::invalid_argument("no such function key");
      keys.push_back(Key::F(n));
      continue;
    }
    bool found = false;
    for (auto& [name, code] : kNames) {
      if (word == name) {
        keys.push_back(Key::Of(code));
        found = true;
        break;
      }
    }
    if (!found) throw std::invalid_argument("unknown key name in script: " + std::string(word));
  }
  return keys;
}

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "kestrel-test-XXXXXX").string();
  // mkdtemp writes the name it chose over the X characters, so it needs a buffer it can change,
  // and `tmpl` holds the real path afterwards.
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  // With an error code remove_all reports a failure without throwing, which a destructor must not
  // do. The failure is ignored.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

// The members are built in the order they are declared: the directory must exist before the
// platform gets its path. They go in reverse, so the session is gone before its directory is
// removed.
TestSession::TestSession(platform::DateTime now)
    : platform_(dir_.path()), session_(platform_.Get()) {
  platform_.clock.Set(now);
}

void TestSession::Keys(std::string_view script) { platform_.keyboard.Push(ParseKeys(script)); }

// Other exceptions pass through to the test. The exit code changes only on ProgramExit, so after
// another ending it is still that of an earlier run, or 0.
TestSession::Ended TestSession::Run(const std::function<void(data::Session&)>& body) {
  try {
    body(session_);
    return Ended::kReturned;
  } catch (const platform::ScriptEnded&) {
    return Ended::kScriptEnded;
  } catch (const platform::ProgramExit& e) {
    exitCode_ = e.code;
    return Ended::kProgramExit;
  }
}

std::string TestSession::Row(int r) const { return platform_.screen.RowText(r); }

std::string TestSession::RowTrimmed(int r) const {
  std::string s = Row(r);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

uint8_t TestSession::AttributeAt(int row, int col) const {
  return platform_.screen.At(row, col).attr;
}

// A missing file gives an empty vector, just as an empty file does.
std::vector<uint8_t> TestSession::FileBytes(const std::string& relativePath) const {
  std::ifstream in(HostPath(relativePath), std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Creates missing folders and replaces earlier contents.
void TestSession::WriteFileBytes(const std::string& relativePath,
                                 const std::vector<uint8_t>& bytes) const {
  std::filesystem::create_directories(std::filesystem::path(HostPath(relativePath)).parent_path());
  std::ofstream out(HostPath(relativePath), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

}  // namespace kestrel::testing
