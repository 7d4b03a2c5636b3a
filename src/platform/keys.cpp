/*
 * Turns a key value into a function key number or a readable name; KeyName leaves F1 to F10 to
 * FunctionNumber.
 */
#include "platform/keys.h"

namespace kestrel::platform {

int Key::FunctionNumber() const {
  // Holds only while kF1 to kF10 stay consecutive in the enum: kF3 gives 3, while kBreak, right
  // after kF10, gives 11 and so 0.
  int n = static_cast<int>(code) - static_cast<int>(KeyCode::kF1) + 1;
  return (n >= 1 && n <= 10) ? n : 0;
}

std::string KeyName(const Key& key) {
  switch (key.code) {
    case KeyCode::kNone:
      return "None";
    case KeyCode::kChar: {
      if (key.ch == ' ') return "Space";
      // Only printable ASCII is quoted as itself; code 130 gives "Char 130", so the name stays
      // plain ASCII.
      if (key.ch >= 32 && key.ch < 127) return std::string("'") + static_cast<char>(key.ch) + "'";
      return "Char " + std::to_string(key.ch);
    }
    case KeyCode::kEnter:
      return "Enter";
    case KeyCode::kEsc:
      return "Esc";
    case KeyCode::kBackspace:
      return "Backspace";
    case KeyCode::kTab:
      return "Tab";
    case KeyCode::kShiftTab:
      return "Shift-Tab";
    case KeyCode::kUp:
      return "Up";
    case KeyCode::kDown:
      return "Down";
    case KeyCode::kLeft:
      return "Left";
    case KeyCode::kRight:
      return "Right";
    case KeyCode::kHome:
      return "Home";
    case KeyCode::kEnd:
      return "End";
    case KeyCode::kPgUp:
      return "PgUp";
    case KeyCode::kPgDn:
      return "PgDn";
    case KeyCode::kInsert:
      return "Insert";
    case KeyCode::kDelete:
      return "Delete";
    case KeyCode::kBreak:
      return "Ctrl-C";
    default:
      break;
  }
  int f = key.FunctionNumber();
  if (f) return "F" + std::to_string(f);
  return "Unknown";
}

}  // namespace kestrel::platform
