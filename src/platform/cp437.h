// Code page 437, the character set of the PC text screen, and its Unicode forms. The screen and
// the files hold CP437 bytes; the terminal speaks Unicode (UTF-8). Codes 1-31 and 127 are the
// PC's graphic characters (smileys, arrows, card suits), not control characters, because that is
// what the PC showed for them in text mode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrel::platform {

// The Unicode character shown for a CP437 code (code 0 maps to U+0000, shown as a blank).
char32_t Cp437ToUnicode(uint8_t code);
// The CP437 code of a Unicode character, or nothing when CP437 has no such character. Besides
// the exact inverse of Cp437ToUnicode a few look-alikes are accepted for typing (Greek beta for
// sharp s, the ohm sign for omega, ...).
std::optional<uint8_t> UnicodeToCp437(char32_t ch);

// Appends the UTF-8 form of a Unicode character.
void AppendUtf8(char32_t ch, std::string* out);
// CP437 text as UTF-8 (every byte converted, code 0 included).
std::string Cp437ToUtf8(std::string_view cp437);

}  // namespace kestrel::platform
