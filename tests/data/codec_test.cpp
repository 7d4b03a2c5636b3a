// The field codes of the data files: the S4/D8 floating-point layout, I2, text, rtext and
// num-text, checked against byte examples and, for S4, against IEEE single rounding (which
// has the same 24-bit mantissa) as an independent oracle.
#include "data/codec.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "data/money.h"

namespace kestrel::data {
namespace {

using platform::Status;
using Bytes4 = std::array<uint8_t, 4>;
using Bytes8 = std::array<uint8_t, 8>;

// Starts from a 0xEE pattern so that a byte the encoder leaves unwritten shows up in the
// comparison.
Bytes4 S4(double v) {
  Bytes4 b{0xEE, 0xEE, 0xEE, 0xEE};
  EXPECT_TRUE(EncodeS4(v, b).ok()) << v;
  return b;
}

// The last byte is the exponent plus 0x80, and the mantissa lies below it, low byte first, with
// its leading 1 bit replaced by the sign. 10 is 0.625 * 2^4: the exponent byte is 0x84, the
// mantissa 0xA00000 loses its top bit and leaves 0x20. For -1.0 that same bit is set, giving 0x80.
TEST(DataCodecS4, MatchesDocumentedBytes) {
  struct Case {
    double value;
    Bytes4 bytes;
  } cases[] = {
      {1.0, {0x00, 0x00, 0x00, 0x81}},      {10.0, {0x00, 0x00, 0x20, 0x84}},
      {-1.0, {0x00, 0x00, 0x80, 0x81}},     {0.0, {0x00, 0x00, 0x00, 0x00}},
      {-0.0, {0x00, 0x00, 0x00, 0x00}},     {0.5, {0x00, 0x00, 0x00, 0x80}},
      {3.0, {0x00, 0x00, 0x40, 0x82}},      {16777216.0, {0x00, 0x00, 0x00, 0x99}},
      {999999.0, {0xF0, 0x23, 0x74, 0x94}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(S4(c.value), c.bytes) << c.value;
    EXPECT_EQ(DecodeS4(c.bytes), c.value) << c.value;
  }
}

// An exponent byte of 0 means zero by itself, so the decoder must test it before it uses the sign
// or mantissa bits.
TEST(DataCodecS4, ZeroExponentReadsZeroWhateverTheMantissa) {
  for (Bytes4 junk : {Bytes4{0xFF, 0xFF, 0xFF, 0x00}, Bytes4{0x12, 0x34, 0x80, 0x00},
                      Bytes4{0x20, 0x20, 0x20, 0x00}}) {
    EXPECT_EQ(DecodeS4(junk), 0.0);
  }
}

TEST(DataCodecS4, RoundTripsLikeAnIeeeSingle) {
  const double values[] = {0,      1,         -1,        10,         0.01,    -0.01,
                           1e-30,  -1e-30,    16777216,  16777215,   1,       2,
                           99999,  123456,    123199,    999999,     1234567, -2.675,
                           12.34,  0.1,       1.0 / 3.0, 3.14159265, 1e30,    -1e37,
                           1.7e38, 123456789, 16777217,  16777219,   2.5,     2e-38};
  for (double v : values) {
    // Both sides of the next check are cast to float because DecodeS4 returns a short decimal such
    // as 0.01, not the exact binary value of the field. The cast brings both to the same 24-bit
    // value.
    Bytes4 b = S4(v);
    // What is read is what the field holds, and writes back to the same bytes.
    EXPECT_EQ(static_cast<float>(DecodeS4(b)), static_cast<float>(v)) << v;
    EXPECT_EQ(S4(DecodeS4(b)), b) << v;
    EXPECT_EQ(RoundToS4(v), DecodeS4(b)) << v;
  }
  // Whole numbers up to 2^24 are exact; beyond they round to even.
  EXPECT_TRUE(IsExactInS4(16777216));
  EXPECT_TRUE(IsExactInS4(123199));
  EXPECT_FALSE(IsExactInS4(16777217));
  // 16777217 lies halfway between 16777216 and 16777218, and 16777219 halfway between 16777218 and
  // 16777220. Each tie goes to the neighbour with the even mantissa, so one rounds down and the
  // other up.
  EXPECT_EQ(RoundToS4(16777217), 16777216);
  EXPECT_EQ(RoundToS4(16777219), 16777220);
  EXPECT_FALSE(IsExactInS4(1.0 / 3.0));
}

TEST(DataCodecS4, TypedDecimalsReadBackAsTyped) {
  // The nearest S4 value of 2.675 lies below it; read as the raw binary value it would print as
  // 2.67 and count as 267 cents.
  for (double v : {0.01, -0.01, 2.675, -2.675, 12.34, 0.1, 12.345, 1234.56, 0.285, 1e-30}) {
    EXPECT_EQ(DecodeS4(S4(v)), v) << v;
    // Exact here means that the value reads back as typed, not that its binary form is exact:
    // 2.675 passes although no binary fraction equals it, while 1.0 / 3.0 has too many digits to
    // come back.
    EXPECT_TRUE(IsExactInS4(v)) << v;
  }
  EXPECT_EQ(CentsOf(DecodeS4(S4(2.675))), 268);
}

// The largest exponent byte, 0xFF, stands for 2^127 with a mantissa below 1, so the limit is just
// under 1.7015e38: 1.7e38 still encodes and 1.71e38 does not. Infinity and NaN have no
// representation and are refused too. The buffer must keep its old bytes on failure.
TEST(DataCodecS4, TooLargeIsAnErrorAndWritesNothing) {
  for (double v : {1.71e38, -1e39, 1e300, std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::quiet_NaN()}) {
    Bytes4 b{0xAB, 0xCD, 0xEF, 0x12};
    EXPECT_FALSE(EncodeS4(v, b).ok()) << v;
    EXPECT_EQ(b, (Bytes4{0xAB, 0xCD, 0xEF, 0x12})) << v;
  }
}

TEST(DataCodecS4, BelowTheSmallestBecomesZero) {
  // Too small is not an error, unlike too large: the result is the all-zero field, without a sign
  // even for a negative value.
  EXPECT_EQ(S4(1e-40), (Bytes4{0, 0, 0, 0}));
  EXPECT_EQ(S4(-1e-45), (Bytes4{0, 0, 0, 0}));
  // 2^-128 is the smallest magnitude the format has.
  EXPECT_EQ(S4(std::ldexp(1.0, -128)), (Bytes4{0, 0, 0, 1}));
  // Exponent byte 1 with an empty mantissa is 0.5 * 2^(1 - 128), which is 2^-128.
  EXPECT_EQ(DecodeS4(Bytes4{0, 0, 0, 1}), std::ldexp(1.0, -128));
}

TEST(DataCodecD8, MatchesDocumentedBytesAndRoundTripsDoubles) {
  Bytes8 one{};
  ASSERT_TRUE(EncodeD8(1.0, one).ok());
  EXPECT_EQ(one, (Bytes8{0, 0, 0, 0, 0, 0, 0, 0x81}));
  Bytes8 minusTen{};
  ASSERT_TRUE(EncodeD8(-10.0, minusTen).ok());
  // Same layout as S4 with four more mantissa bytes: 0xA0 is the 0x20 of the S4 form of 10 with
  // the sign bit 0x80 added.
  EXPECT_EQ(minusTen, (Bytes8{0, 0, 0, 0, 0, 0, 0xA0, 0x84}));
  for (double v : {0.0, 0.01, 1.0 / 3.0, -123456.789, 1e-30, 1e30, 16777217.0, 1e15 + 0.5}) {
    Bytes8 b{};
    ASSERT_TRUE(EncodeD8(v, b).ok()) << v;
    // The 56-bit mantissa has room for the 53 bits of a double, so within range the round trip
    // must be exact, even for 1.0 / 3.0.
    EXPECT_EQ(DecodeD8(b), v) << v;
  }
  Bytes8 junk{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
  EXPECT_EQ(DecodeD8(junk), 0.0);
  Bytes8 untouched{1, 2, 3, 4, 5, 6, 7, 8};
  // D8 gains precision over S4 but no range, as the exponent is still one byte; 1e39 is therefore
  // refused here too.
  EXPECT_FALSE(EncodeD8(1e39, untouched).ok());
  EXPECT_EQ(untouched, (Bytes8{1, 2, 3, 4, 5, 6, 7, 8}));
}

// A double keeps 53 bits, so mantissas from 2^55 up to 2^56 can be told apart in steps of 8. An
// excess of 1 falls back to 2^55 and an excess of 7 goes up to 8.
TEST(DataCodecD8, ReadingRoundsTheFiftySixBitMantissaToNearest) {
  // Mantissa 2^55 + 1: the extra bit is below a double's precision and rounds away.
  Bytes8 low{0x01, 0, 0, 0, 0, 0, 0, 0x81};
  EXPECT_EQ(DecodeD8(low), 0.5 * 2.0);
  // Mantissa 2^55 + 7 rounds up to 2^55 + 8.
  Bytes8 high{0x07, 0, 0, 0, 0, 0, 0, 0x81};
  // The mantissa is scaled by 2^(1 - 56), which makes the result 1 + 2^-52, the next double above
  // 1.
  EXPECT_EQ(DecodeD8(high), std::ldexp(std::ldexp(1.0, 55) + 8, 1 - 56));
}

// The low byte comes first: 300 is 0x012C and is stored as 2C 01. Negative values are two's
// complement, so -1 is FF FF.
TEST(DataCodecI2, SignedLittleEndianWithRangeCheck) {
  struct Case {
    int64_t value;
    std::array<uint8_t, 2> bytes;
  } cases[] = {{0, {0, 0}},         {1, {1, 0}},           {-1, {0xFF, 0xFF}},    {12, {12, 0}},
               {300, {0x2C, 0x01}}, {32767, {0xFF, 0x7F}}, {-32768, {0x00, 0x80}}};
  for (const Case& c : cases) {
    std::array<uint8_t, 2> b{};
    ASSERT_TRUE(EncodeI2(c.value, b).ok());
    EXPECT_EQ(b, c.bytes) << c.value;
    EXPECT_EQ(DecodeI2(c.bytes), c.value);
  }
  std::array<uint8_t, 2> b{7, 7};
  // One past either end of the 16-bit range must fail and leave the bytes at 7, 7 rather than wrap
  // round.
  EXPECT_FALSE(EncodeI2(32768, b).ok());
  EXPECT_FALSE(EncodeI2(-32769, b).ok());
  EXPECT_EQ(b, (std::array<uint8_t, 2>{7, 7}));
}

std::string AsString(std::span<const uint8_t> b) { return std::string(b.begin(), b.end()); }

// The two codes differ in the side they pad: text fills on the right, rtext on the left. Both cut
// a long value at its end, so ABCDEFG becomes ABCDE either way. Decoding strips blanks on the
// padded side alone, which is why " A B" keeps its leading blank as text and "A B " its trailing
// one as rtext.
TEST(DataCodecText, PadsCutsAndRoundTrips) {
  struct Case {
    const char* value;
    bool right;
    const char* field;
    const char* decoded;
  } cases[] = {
      {"AB", false, "AB   ", "AB"},    {"ABCDEFG", false, "ABCDE", "ABCDE"},
      {"AB", true, "   AB", "AB"},     {"ABCDEFG", true, "ABCDE", "ABCDE"},
      {"", false, "     ", ""},        {" A B", false, " A B ", " A B"},
      {"A B ", true, " A B ", "A B "}, {"***", true, "  ***", "***"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> field(5, 0);
    if (c.right) {
      EncodeRText(c.value, field);
      EXPECT_EQ(AsString(field), c.field) << c.value;
      EXPECT_EQ(DecodeRText(field), c.decoded);
    } else {
      EncodeText(c.value, field);
      EXPECT_EQ(AsString(field), c.field) << c.value;
      EXPECT_EQ(DecodeText(field), c.decoded);
    }
  }
}

// A number that is not negative gets a blank in the place of the sign, and a fraction below 1 has
// no zero before the point. Binary noise is rounded away, so 0.1 + 0.2 gives .3, and small or
// large values are written out without an exponent.
TEST(DataCodecNumText, FormatsInTheBasicStyle) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0, " 0"},
      {-0.0, " 0"},
      {100, " 100"},
      {12.34, " 12.34"},
      {-0.5, "-.5"},
      {0.05, " .05"},
      {1.115, " 1.115"},
      {-12.3, "-12.3"},
      {1e7 + 0.01, " 10000000.01"},
      {0.1 + 0.2, " .3"},
      {123456.78, " 123456.78"},
      {-2.675, "-2.675"},
      {1e-5, " .00001"},
      {2e15, " 2000000000000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatNumber(c.value), c.text) << c.value;
  EXPECT_EQ(FormatNumber(int64_t{0}), " 0");
  EXPECT_EQ(FormatNumber(int64_t{-5}), "-5");
  EXPECT_EQ(FormatNumber(int64_t{123456789012}), " 123456789012");
}

// When the text is too wide, the leading blank is given up first, then the digits past the cents.
// 1234567.891 fits 10 characters as 1234567.89, but 12345678.91 needs 11 with its cents and is an
// error.
TEST(DataCodecNumText, FieldFormNeverCutsToADifferentNumber) {
  struct Case {
    double value;
    int width;
    const char* field;  // nullptr: does not fit
  } cases[] = {
      {500, 3, "500"},     // the leading blank goes first
      {1000, 3, nullptr},  // " 50" would be a different number
      {-99, 3, "-99"},
      {-100, 3, nullptr},
      {12.34, 12, "       12.34"},
      {0.5, 2, ".5"},
      {1234567.891, 10, "1234567.89"},  // digits past the cents may go
      {12345678.91, 10, nullptr},       // the cents may not
      {1e-30, 4, "   0"},               // no cent in it at all
  };
  for (const Case& c : cases) {
    std::string out = "unchanged";
    Status s = FormatNumText(c.value, c.width, &out);
    if (c.field) {
      ASSERT_TRUE(s.ok()) << c.value << " " << s.ToString();
      EXPECT_EQ(out, c.field) << c.value;
    } else {
      EXPECT_FALSE(s.ok()) << c.value << " gave '" << out << "'";
    }
  }
  std::string out;
  EXPECT_TRUE(FormatNumText(int64_t{500}, 3, &out).ok());
  EXPECT_EQ(out, "500");
  EXPECT_FALSE(FormatNumText(int64_t{1000}, 3, &out).ok());
  EXPECT_FALSE(FormatNumText(std::numeric_limits<double>::quiet_NaN(), 12, &out).ok());
}

TEST(DataCodecNumText, AnErrorWritesNothing) {
  std::vector<uint8_t> field = {'x', 'y', 'z'};
  EXPECT_FALSE(EncodeNumText(int64_t{1000}, field).ok());
  EXPECT_FALSE(EncodeNumText(1000.5, field).ok());
  EXPECT_EQ(AsString(field), "xyz");
}

// Reading stops at the first character that cannot continue the number and keeps what came before:
// 12AB gives 12, and 1E gives 1 because no exponent digits follow. Text without any leading number
// gives 0, not an error. D marks an exponent just as E does.
TEST(DataCodecNumText, ParsesLikeVal) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"   12.5", 12.5}, {"", 0},
      {"      ", 0},     {"-.5", -0.5},
      {"12AB", 12},      {"AB", 0},
      {"1.5E+03", 1500}, {"1D2", 100},
      {"\xff\xfe", 0},   {"+7", 7},
      {"  -  ", 0},      {"1E", 1},
      {".", 0},          {" 1.234568E+07", 12345680},
      {"5.", 5},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseNumber(c.text), c.value) << c.text;
  // The length is passed because a plain C string would end at the first zero byte. Zero bytes
  // before the number are skipped like blanks.
  EXPECT_EQ(ParseNumber(std::string_view("\0\0 42", 5)), 42);
}

// Stricter than ParseNumber, which takes 12 from 12abc: here the whole text must be used up, apart
// from blanks around it, and empty text does not count as zero.
TEST(DataCodecNumText, ANumberTextIsANumberToItsEnd) {
  for (const char* text : {"12", " 12.5 ", "-.5", "+7", "5.", "1.5E+03", "1D2"})
    EXPECT_TRUE(IsNumberText(text)) << text;
  for (const char* text : {"", "   ", "abc", "12abc", "INV-7781", "1E", "-", ".", "1 2", "1.2.3"})
    EXPECT_FALSE(IsNumberText(text)) << text;
}

TEST(DataCodecNumText, AmountsReadBackToTheSameCents) {
  const double amounts[] = {0.01,      1.115,     12.34, 99999.99,  1e7 + 0.01, -2.675,
                            0.285,     123456.78, -0.07, 4.35,      1234567.89, 0.1 + 0.2,
                            999999.99, -1.005,    80.13, 1e8 + 0.05};
  for (double a : amounts) {
    std::vector<uint8_t> field(12);
    ASSERT_TRUE(EncodeNumText(a, field).ok()) << a;
    double back = DecodeNumText(field);
    EXPECT_EQ(CentsOf(back), CentsOf(a)) << a << " -> '" << AsString(field) << "'";
    if (std::fabs(a) < 1e10) {
      EXPECT_EQ(back, ParseNumber(FormatNumber(a)));
    }
  }
  // Every cents value of a 9-character amount field survives.
  for (int64_t c = -99999; c <= 999999; c += 7) {
    std::vector<uint8_t> field(9);
    // The range runs from -999.99 to 9999.99 dollars, so both signs and amounts below one dollar
    // pass through the field.
    ASSERT_TRUE(EncodeNumText(DollarsOf(c), field).ok()) << c;
    EXPECT_EQ(CentsOf(DecodeNumText(field)), c);
  }
}

// Halves round away from zero. The bound 2^53 is the point up to which a double holds each whole
// number exactly; larger values are clamped to it with their sign, and NaN becomes 0.
TEST(DataCodecNumText, WholeNumbersClampJunk) {
  EXPECT_EQ(WholeNumberOf(12.5), 13);
  EXPECT_EQ(WholeNumberOf(-12.5), -13);
  EXPECT_EQ(WholeNumberOf(1e30), int64_t{1} << 53);
  EXPECT_EQ(WholeNumberOf(-1e30), -(int64_t{1} << 53));
  EXPECT_EQ(WholeNumberOf(std::numeric_limits<double>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace kestrel::data
