/*
 * Checks the two-way mapping between single-byte codes and Unicode, and the conversion of such
 * text to UTF-8. A full sweep proves that the mapping loses nothing, while small tables pin exact
 * pairs, refusals and look-alikes.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace kestrel::platform {
namespace {

TEST(PlatformCp437, EveryCodeRoundTrips) {
  std::set<char32_t> seen;
  for (int c = 0; c < 256; ++c) {
    char32_t u = Cp437ToUnicode(static_cast<uint8_t>(c));
    // The insert reports false for a character already seen, so two codes mapped to one character
    // are caught by name here.
    EXPECT_TRUE(seen.insert(u).second)
        << "code " << c << " shares U+" << std::hex << static_cast<uint32_t>(u);
    EXPECT_EQ(UnicodeToCp437(u), std::optional<uint8_t>(static_cast<uint8_t>(c))) << "code " << c;
  }
}

TEST(PlatformCp437, KnownCharacters) {
  struct Case {
    uint8_t code;
    char32_t unicode;
  };
  const Case cases[] = {
      {'A', U'A'},    {0x01, 0x263A}, {0x10, 0x25BA}, {0x18, 0x2191}, {0x1A, 0x2192},
      {0x7F, 0x2302}, {0x82, 0x00E9}, {0x9B, 0x00A2}, {0xB3, 0x2502}, {0xBA, 0x2551},
      {0xC4, 0x2500}, {0xC9, 0x2554}, {0xCD, 0x2550}, {0xBC, 0x255D}, {0xDB, 0x2588},
      {0xE1, 0x00DF}, {0xE3, 0x03C0}, {0xF8, 0x00B0}, {0xFE, 0x25A0}, {0xFF, 0x00A0},
  };
  // The cast prints the code as a number; a bare uint8_t would come out as a raw character.
  for (const Case& c : cases) EXPECT_EQ(Cp437ToUnicode(c.code), c.unicode) << int(c.code);
}

TEST(PlatformCp437, RefusesWhatCp437LacksAndTakesLookAlikes) {
  for (char32_t u : {char32_t(0x20AC), char32_t(0x4E2D), char32_t(0x1F600), char32_t(0x0153)})
    EXPECT_FALSE(UnicodeToCp437(u)) << std::hex << static_cast<uint32_t>(u);
  EXPECT_EQ(UnicodeToCp437(0x03B2), 0xE1);  // beta typed for the sharp s glyph
  EXPECT_EQ(UnicodeToCp437(0x2126), 0xEA);  // ohm sign for omega
}

TEST(PlatformCp437, TextToUtf8) {
  EXPECT_EQ(Cp437ToUtf8("\xC9\xCD\xBB ok \x82"), "\u2554\u2550\u2557 ok \u00e9");
  std::string out;
  // A code point above U+FFFF takes the four-byte UTF-8 form.
  AppendUtf8(0x1F600, &out);
  EXPECT_EQ(out, "\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace kestrel::platform
