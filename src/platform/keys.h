// Key values: ordinary characters (as code page 437 bytes) and the extended keys of the PC
// keyboard. Backends translate whatever their host sends into these.
#pragma once

#include <cstdint>
#include <string>

namespace kestrel::platform {

enum class KeyCode : uint8_t {
  kNone = 0,
  kChar,  // Key::ch holds the CP437 character
  kEnter,
  kEsc,
  kBackspace,
  kTab,
  kShiftTab,
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPgUp,
  kPgDn,
  kInsert,
  kDelete,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  // Ctrl-C: a request to leave the program, taken on the main menu (after a question) only.
  kBreak,
};

struct Key {
  KeyCode code = KeyCode::kNone;
  uint8_t ch = 0;

  static Key Char(uint8_t c) { return Key{KeyCode::kChar, c}; }
  static Key Of(KeyCode k) { return Key{k, 0}; }
  static Key F(int n) {
    return Key{static_cast<KeyCode>(static_cast<int>(KeyCode::kF1) + n - 1), 0};
  }

  bool IsChar() const { return code == KeyCode::kChar; }
  bool IsChar(char c) const { return code == KeyCode::kChar && ch == static_cast<uint8_t>(c); }
  bool Is(KeyCode k) const { return code == k; }
  // 1-10 for F1-F10, else 0.
  int FunctionNumber() const;
  bool operator==(const Key&) const = default;
};

// "F1", "Enter", "Left", "'a'" ... for the key test screen and test diagnostics.
std::string KeyName(const Key& key);

}  // namespace kestrel::platform
