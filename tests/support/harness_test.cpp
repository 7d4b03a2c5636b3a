/*
 * Checks the key-script parser and the way a run ends when its keys are used up.
 */
#include "support/harness.h"

#include <gtest/gtest.h>

namespace kestrel::testing {
namespace {

using platform::Key;
using platform::KeyCode;

TEST(KeyScript, ParsesTextAndKeyNames) {
  // The blank inside "a b" is a key, those between tokens are not, which gives nine keys.
  std::vector<Key> keys = ParseKeys(R"("2" "a b" Enter F6 F10 Down Space)");
  std::vector<Key> want = {Key::Char('2'), Key::Char('a'),           Key::Char(' '),
                           Key::Char('b'), Key::Of(KeyCode::kEnter), Key::F(6),
                           Key::F(10),     Key::Of(KeyCode::kDown),  Key::Char(' ')};
  EXPECT_EQ(keys, want);
  EXPECT_THROW(ParseKeys("Bogus"), std::invalid_argument);
  EXPECT_THROW(ParseKeys("F11"), std::invalid_argument);
  EXPECT_THROW(ParseKeys("\"open"), std::invalid_argument);
}

TEST(TestSession, StopsWhenTheScriptRunsOut) {
  TestSession t;
  t.Keys(R"("ab")");
  std::string seen;
  auto ended = t.Run([&](data::Session& s) {
    // The loop has no exit of its own: the third Read throws ScriptEnded, and Run turns that into
    // the result.
    for (;;) seen += static_cast<char>(s.platform.keyboard.Read().ch);
  });
  EXPECT_EQ(ended, TestSession::Ended::kScriptEnded);
  EXPECT_EQ(seen, "ab");
}

}  // namespace
}  // namespace kestrel::testing
