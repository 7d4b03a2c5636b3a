/*
 * Checks the text helpers on edge inputs: blank trimming, fitting to a width, capitals, character
 * classes and reading short numbers. Tests with many inputs walk a table or a character list and
 * stream the input into the failure message, so a broken case can be found. The tests share no
 * state and can run in any order.
 */
#include "data/text.h"

#include <gtest/gtest.h>

namespace kestrel::data {
namespace {

TEST(TextTest, TrimmingBlanks) {
  struct Case {
    const char* text;
    const char* trim;
    // Named after the end that loses its blanks: "  a b  " keeps its leading blanks here and its
    // trailing ones in `left`.
    const char* right;
    const char* left;
  };
  const Case cases[] = {
      {"", "", "", ""},
      {"    ", "", "", ""},
      {"  a b  ", "a b", "  a b", "a b  "},
      {"abc", "abc", "abc", "abc"},
      {"\tx ", "\tx", "\tx", "\tx "},  // only the blank counts
  };
  for (const Case& c : cases) {
    // The quotes make leading and trailing blanks visible in a failure message.
    EXPECT_EQ(Trim(c.text), c.trim) << '"' << c.text << '"';
    EXPECT_EQ(TrimRight(c.text), c.right) << '"' << c.text << '"';
    EXPECT_EQ(TrimLeft(c.text), c.left) << '"' << c.text << '"';
  }
}

TEST(TextTest, FittingToAWidth) {
  EXPECT_EQ(Padded("ab", 4), "ab  ");
  EXPECT_EQ(Padded("", 3), "   ");
  EXPECT_EQ(Padded("abcdef", 3), "abc");
  EXPECT_EQ(Padded("abc", 0), "");
  EXPECT_EQ(RightAligned("ab", 4), "  ab");
  EXPECT_EQ(RightAligned("abcdef", 3), "abc");
  EXPECT_EQ(RightAlignedTail("ab", 4), "  ab");
  // Text that is too long loses its front here, so "123456" in 3 gives "456", where RightAligned
  // would keep "123".
  EXPECT_EQ(RightAlignedTail("123456", 3), "456");
  EXPECT_EQ(RightAlignedTail("", 2), "  ");
}

TEST(TextTest, UpperCaseLeavesOtherCharacters) {
  // Byte 0x82 stays as it is, although BaseCapital turns the same byte into 'E'.
  EXPECT_EQ(Upper("abc-Xyz 1\x82"), "ABC-XYZ 1\x82");
  EXPECT_EQ(Upper('q'), 'Q');
  EXPECT_EQ(Upper('{'), '{');
}

TEST(TextTest, BlanksDigitsAndLetters) {
  EXPECT_TRUE(IsBlank(""));
  EXPECT_TRUE(IsBlank("   "));
  EXPECT_FALSE(IsBlank("  x "));
  EXPECT_FALSE(IsBlank("\t"));
  // The edges of each range, and the characters just outside them.
  for (char c : {'0', '9'}) EXPECT_TRUE(IsDigit(c)) << c;
  for (char c : {'/', ':', 'a', ' '}) EXPECT_FALSE(IsDigit(c)) << c;
  for (char c : {'A', 'Z', 'a', 'z'}) EXPECT_TRUE(IsLetter(c)) << c;
  for (char c : {'@', '[', '`', '{', '5'}) EXPECT_FALSE(IsLetter(c)) << c;
  // The accented letters of the PC set count; its currency and Greek signs do not.
  for (char c : {'\x80', '\x8f', '\x90', '\x9a', '\xa0', '\xa5', '\xe1'})
    EXPECT_TRUE(IsLetter(c)) << static_cast<int>(static_cast<unsigned char>(c));
  for (char c : {'\x9b', '\x9f', '\xa6', '\xb0', '\xe0', '\xe2', '\xff'})
    EXPECT_FALSE(IsLetter(c)) << static_cast<int>(static_cast<unsigned char>(c));
}

TEST(TextTest, DigitsValue) {
  struct Case {
    const char* text;
    // Limits the digits, not the text length: " 42 " has four characters and passes with 3, while
    // "1000" gives no value.
    size_t maxDigits;
    std::optional<int64_t> value;
  } cases[] = {{"0", 3, 0},
               {" 42 ", 3, 42},
               {"999", 3, 999},
               {"1000", 3, std::nullopt},
               {"", 3, std::nullopt},
               {"-1", 3, std::nullopt},
               {"1 2", 3, std::nullopt},
               {"12a", 3, std::nullopt},
               {"123456", 6, 123456}};
  for (const Case& c : cases) EXPECT_EQ(DigitsValue(c.text, c.maxDigits), c.value) << c.text;
}

TEST(TextTest, BaseCapitals) {
  struct Case {
    char c;
    char base;
  };
  // Characters without a base letter, such as '{' and 0x9c, come back unchanged.
  const Case cases[] = {{'a', 'A'},    {'Z', 'Z'},       {'\x90', 'E'}, {'\x82', 'E'},
                        {'\x8f', 'A'}, {'\x94', 'O'},    {'\xa4', 'N'}, {'\xe1', 'S'},
                        {'{', '{'},    {'\x9c', '\x9c'}, {' ', ' '}};
  for (const Case& k : cases)
    EXPECT_EQ(BaseCapital(k.c), k.base) << static_cast<int>(static_cast<unsigned char>(k.c));
}

}  // namespace
}  // namespace kestrel::data
