// Codec: how numbers and text sit in the fixed fields of the data files. Every field of every
// record is one of these codes; the record layouts (record_codec.h) only say where each one is.
//
//   text      characters, left-justified, blank-padded; a longer value keeps its first
//             characters. Decoding drops the trailing blanks (so encode(decode(x)) == x).
//   rtext     characters, right-justified with leading blanks; a longer value keeps its first
//             characters. Decoding drops the leading blanks.
//   num-text  a number as decimal text, right-justified (see FormatNumber for the exact form).
//             Read back by parsing the leading number; blanks or junk read as 0.
//   I2        2-byte signed integer, little-endian.
//   S4        4-byte floating point: byte 3 is the exponent e (bias 128; e = 0 is the value 0,
//             whatever bytes 0-2 hold), byte 2 holds the sign in its top bit and the 7 highest
//             stored mantissa bits, bytes 1 and 0 the lower mantissa bits. The leading mantissa
//             bit is implied: value = +-(2^23 + m) / 2^24 x 2^(e - 128).
//               1.0 = 00 00 00 81    10.0 = 00 00 20 84    -1.0 = 00 00 80 81
//   D8        the same with 55 stored mantissa bits in bytes 0-6:
//             value = +-(2^55 + m) / 2^56 x 2^(e - 128);  1.0 = 00 00 00 00 00 00 00 81.
//
// S4 and D8 cover magnitudes from 2^-128 to just below 2^127. Writing rounds to the nearest
// value the field can hold (ties to even); magnitudes below the smallest become 0; a value too
// large (or not a number) is an error and writes nothing. S4 holds 24 significant bits like an
// IEEE single: whole numbers up to 2^24 (16777216) — record numbers, MMDDYY dates, counts — are
// exact. A fraction is held as the nearest S4 value (0.01 as 0.00999999977648258) and reads back
// as the shortest decimal that rounds to it (0.01 again), so a typed price or rate comes back as
// typed; a value with more digits than the field holds reads back as its 7- to 9-digit decimal.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace kestrel::data {

enum class FieldCode { kText, kRText, kNumText, kI2, kS4, kD8 };

// ---- S4 / D8 -------------------------------------------------------------------------------

// `out` must be 4 (S4) or 8 (D8) bytes. Errors leave `out` untouched.
platform::Status EncodeS4(double value, std::span<uint8_t> out);
double DecodeS4(std::span<const uint8_t> in);
platform::Status EncodeD8(double value, std::span<uint8_t> out);
double DecodeD8(std::span<const uint8_t> in);

// The value an S4 field holds after `value` has been written (values too large come back
// unchanged; EncodeS4 refuses them).
double RoundToS4(double value);
// True when `value` survives a trip through an S4 field unchanged.
bool IsExactInS4(double value);

// ---- I2 ------------------------------------------------------------------------------------

// -32768..32767; anything else is an error.
platform::Status EncodeI2(int64_t value, std::span<uint8_t> out);
int64_t DecodeI2(std::span<const uint8_t> in);

// ---- text / rtext --------------------------------------------------------------------------

void EncodeText(std::string_view value, std::span<uint8_t> out);
void EncodeRText(std::string_view value, std::span<uint8_t> out);
std::string DecodeText(std::span<const uint8_t> in);
std::string DecodeRText(std::span<const uint8_t> in);

// ---- num-text ------------------------------------------------------------------------------

// The decimal form of a number as the system writes it, in the style of BASIC's STR$: a
// leading blank for zero or more, "-" for a negative value, no leading 0 before the point, no
// trailing zeros after it, never an exponent:
//     0 -> " 0"   100 -> " 100"   12.34 -> " 12.34"   0.05 -> " .05"   -0.5 -> "-.5"
// A double is written with the fewest significant digits (at most 15) that read back as the
// same double, so any amount typed with cents reads back to the same cents.
std::string FormatNumber(double value);
std::string FormatNumber(int64_t value);

// The num-text field form of `value`, exactly `width` characters, right-justified. When the
// number is longer than the field, the leading blank is dropped first; a double may then lose
// digits after the point as long as its cents value (CentsOf) stays the same. A number that
// still does not fit is an error: it is never cut to a different number.
platform::Status FormatNumText(double value, int width, std::string* out);
platform::Status FormatNumText(int64_t value, int width, std::string* out);
platform::Status EncodeNumText(double value, std::span<uint8_t> out);
platform::Status EncodeNumText(int64_t value, std::span<uint8_t> out);

// Reads the number at the start of `text` the way BASIC's VAL does: leading blanks (and NULs)
// skipped, an optional sign, digits with an optional point, an optional exponent (E or D);
// whatever follows is ignored. Text that does not start with a number reads as 0.
double ParseNumber(std::string_view text);
// True when the whole of `text`, blanks around it aside, is a number in that form: a typed
// answer with anything after the number ("12abc", "INV-7781") is no number, though ParseNumber
// would read its start.
bool IsNumberText(std::string_view text);
double DecodeNumText(std::span<const uint8_t> in);

// A number field read into a whole-number member (record numbers, dates, counts, cents): the
// nearest integer, with values beyond +-2^53 (junk bytes) clamped there.
int64_t WholeNumberOf(double value);

}  // namespace kestrel::data
