/*
 * Checks how terminal input becomes keys, whether it arrives as raw characters or as curses key
 * codes. Characters are fed one at a time and finished keys are taken from a queue with Next. An
 * Esc may begin a longer sequence, so it is held until more input or the timeout settles it.
 * Characters with no key are dropped and counted as refused.
 */
#include "platform/key_decoder.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrel::platform {
namespace {

// Feeds the characters the terminal sent, then the end of the Esc delay, and collects the keys.
std::vector<Key> Decode(const std::u32string& sent, int* refused = nullptr) {
  KeyDecoder decoder;
  for (char32_t c : sent) decoder.FeedChar(c);
  // Without the timeout an Esc at the end of the input would stay held and never appear among the
  // keys.
  decoder.FeedTimeout();
  std::vector<Key> keys;
  while (auto k = decoder.Next()) keys.push_back(*k);
  // The count is taken even when the caller did not ask for it; the pointer may be null.
  int n = decoder.TakeRefused();
  if (refused) *refused = n;
  return keys;
}

std::string Names(const std::vector<Key>& keys) {
  std::string out;
  for (const Key& k : keys) out += (out.empty() ? "" : " ") + KeyName(k);
  return out;
}

struct SequenceCase {
  const char* what;
  std::u32string sent;
  std::string keys;
};

TEST(PlatformKeyDecoder, DecodesRawSequences) {
  // Some literals below are split because a hex escape takes in every hex digit after it: \x1b
  // followed directly by 1 would be read as one larger number.
  const SequenceCase cases[] = {
      {"Esc digits stand for F1-F10",
       U"\x1b"
       U"1\x1b"
       U"9\x1b"
       U"0",
       "F1 F9 F10"},
      {"xterm SS3 F1-F4", U"\x1bOP\x1bOQ\x1bOR\x1bOS", "F1 F2 F3 F4"},
      {"VT220 F1-F5", U"\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~", "F1 F2 F3 F4 F5"},
      {"F6-F10 skip 16", U"\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~", "F6 F7 F8 F9 F10"},
      {"Linux console F1-F5", U"\x1b[[A\x1b[[B\x1b[[E", "F1 F2 F5"},
      {"cursor keys, normal and application", U"\x1b[A\x1b[B\x1bOC\x1bOD", "Up Down Right Left"},
      {"modified cursor key", U"\x1b[1;5A", "Up"},
      {"editing keys", U"\x1b[2~\x1b[3~\x1b[5~\x1b[6~", "Insert Delete PgUp PgDn"},
      {"Home and End in their forms", U"\x1b[H\x1b[F\x1b[1~\x1b[4~\x1b[7~\x1b[8~\x1bOH",
       "Home End Home End Home End Home"},
      {"back tab", U"\x1b[Z", "Shift-Tab"},
      {"keypad Enter", U"\x1bOM", "Enter"},
      {"control keys", U"\r\n\t\x7f\x08", "Enter Enter Tab Backspace Backspace"},
      {"Ctrl-C is a key; Ctrl-S and Ctrl-Q are nothing", U"\x03\x13\x11" U"a", "Ctrl-C 'a'"},
      {"unknown sequences vanish whole", U"a\x1b[24~\x1b[200~b\x1b[I", "'a' 'b'"},
      {"lone Esc after the delay", U"\x1b", "Esc"},
      {"Esc Esc", U"\x1b\x1b", "Esc Esc"},
      {"Esc then a letter", U"\x1bx", "Esc 'x'"},
      {"unfinished CSI taken as typed", U"\x1b[", "Esc '['"},
      {"Esc then a digit after a char",
       U"5\x1b"
       U"5",
       "'5' F5"},
  };
  // Names are compared as one string, so the order and number of keys are checked too, and a
  // mismatch prints readably.
  for (const SequenceCase& c : cases) EXPECT_EQ(Names(Decode(c.sent)), c.keys) << c.what;
}

TEST(PlatformKeyDecoder, WaitsForTheRestOfASequence) {
  KeyDecoder decoder;
  decoder.FeedChar(0x1b);
  EXPECT_TRUE(decoder.Incomplete());
  EXPECT_FALSE(decoder.Next());  // an Esc may still become F-something
  decoder.FeedChar('[');
  decoder.FeedChar('1');
  // At this point the input could still become Home (1~), F5 (15~) or a modified cursor key
  // (1;5A), so no key may be given out yet.
  EXPECT_TRUE(decoder.Incomplete());
  decoder.FeedChar('5');
  decoder.FeedChar('~');
  // The tilde ends the sequence, so the key is ready without a timeout.
  EXPECT_FALSE(decoder.Incomplete());
  EXPECT_EQ(decoder.Next(), Key::F(5));
  EXPECT_FALSE(decoder.Next());
}

TEST(PlatformKeyDecoder, CharactersBecomeCp437OrAreRefused) {
  int refused = 0;
  // The accented e, the box corner and the one-half sign have codes of their own (0x82, 0xC9,
  // 0xAB) and come through as characters, as does the plain space.
  std::vector<Key> keys = Decode(U"A\u00e9\u2554\u00bd \u20ac\u4e2d\x01z", &refused);
  std::vector<Key> want = {Key::Char('A'),  Key::Char(0x82), Key::Char(0xC9),
                           Key::Char(0xAB), Key::Char(' '),  Key::Char('z')};
  EXPECT_EQ(keys, want);
  EXPECT_EQ(refused, 3);  // euro sign, a CJK character, Ctrl-A
}

TEST(PlatformKeyDecoder, MapsCursesKeyCodes) {
  struct CodeCase {
    int code;
    Key key;
  };
  const CodeCase cases[] = {
      {KEY_F(1), Key::F(1)},
      {KEY_F(10), Key::F(10)},
      {KEY_UP, Key::Of(KeyCode::kUp)},
      {KEY_NPAGE, Key::Of(KeyCode::kPgDn)},
      {KEY_PPAGE, Key::Of(KeyCode::kPgUp)},
      {KEY_BTAB, Key::Of(KeyCode::kShiftTab)},
      {KEY_BACKSPACE, Key::Of(KeyCode::kBackspace)},
      {KEY_ENTER, Key::Of(KeyCode::kEnter)},
      {KEY_DC, Key::Of(KeyCode::kDelete)},
      {KEY_IC, Key::Of(KeyCode::kInsert)},
      {KEY_FIND, Key::Of(KeyCode::kHome)},
      {KEY_SELECT, Key::Of(KeyCode::kEnd)},
  };
  for (const CodeCase& c : cases) {
    KeyDecoder decoder;
    decoder.FeedKeyCode(c.code);
    // A curses code is already a whole key, so it can be taken at once with no timeout.
    EXPECT_EQ(decoder.Next(), c.key) << "code " << c.code;
  }
  // Function keys stop at F10 here, and mouse events are not keys; both give an empty result.
  EXPECT_FALSE(KeyFromCursesCode(KEY_F(11)));
  EXPECT_FALSE(KeyFromCursesCode(KEY_MOUSE));
}

TEST(PlatformKeyDecoder, KeyCodeAfterAWaitingEscEndsTheEsc) {
  KeyDecoder decoder;
  decoder.FeedChar(0x1b);
  // The key code cannot continue an Esc sequence, so the held Esc is released first and the order
  // of typing is kept.
  decoder.FeedKeyCode(KEY_UP);
  EXPECT_EQ(decoder.Next(), Key::Of(KeyCode::kEsc));
  EXPECT_EQ(decoder.Next(), Key::Of(KeyCode::kUp));
}

TEST(PlatformKeyDecoder, ResetDropsTypeAhead) {
  KeyDecoder decoder;
  decoder.FeedChar('a');
  decoder.FeedChar(0x1b);
  // This leaves three things for Reset to clear: the finished 'a', the Esc that was held, and a
  // refused euro sign.
  decoder.FeedChar(0x20AC);
  decoder.Reset();
  EXPECT_FALSE(decoder.Incomplete());
  EXPECT_FALSE(decoder.Next());
  EXPECT_EQ(decoder.TakeRefused(), 0);
}

}  // namespace
}  // namespace kestrel::platform
