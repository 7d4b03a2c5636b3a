// Small text helpers shared by every layer: trimming blanks and fitting a text to a field
// width. Fields in this system are blank-padded, so "blank" here means the space character only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrel::data {

// True when the text holds nothing but blanks (or nothing at all).
bool IsBlank(std::string_view text);

// Without leading and trailing blanks; all blanks gives "".
std::string Trim(std::string_view text);
// Without trailing blanks.
std::string TrimRight(std::string_view text);
// Without leading blanks.
std::string TrimLeft(std::string_view text);

// Blank-padded on the right to `width`; a longer text is cut to its first `width` characters.
std::string Padded(std::string_view text, size_t width);
// Blank-padded on the left to `width`; a longer text is cut to its first `width` characters.
std::string RightAligned(std::string_view text, size_t width);
// Blank-padded on the left to `width`; a longer text keeps its last `width` characters (for
// numbers, whose low digits matter most).
std::string RightAlignedTail(std::string_view text, size_t width);

// Upper-cased in ASCII; other characters unchanged.
std::string Upper(std::string_view text);
char Upper(char c);

// The ASCII digits 0-9.
bool IsDigit(char c);
// The number a typed answer of digits only stands for (blanks around it ignored): nothing for
// an empty answer, any other character, or more than `maxDigits` digits.
std::optional<int64_t> DigitsValue(std::string_view text, size_t maxDigits);
// The letters of the PC character set (code page 437): A-Z, a-z and the accented Latin
// letters (0x80-0x9A, 0xA0-0xA5, and 0xE1 for the sharp s). The Greek signs of the set are
// there as mathematical symbols and do not count.
bool IsLetter(char c);
// The ASCII capital a letter is filed under: the letter upper-cased, accents taken off
// ("\x90" E acute -> 'E', "\x86" a ring -> 'A'); other characters unchanged.
char BaseCapital(char c);

}  // namespace kestrel::data
