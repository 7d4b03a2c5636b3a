// Keyboard: keys in the order typed, read with or without waiting.
#pragma once

#include <optional>

#include "platform/keys.h"

namespace kestrel::platform {

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // A waiting key, or nothing; never blocks.
  virtual std::optional<Key> Poll() = 0;
  // Waits for the next key.
  virtual Key Read() = 0;
  // Waits at most `milliseconds` for a key.
  virtual std::optional<Key> ReadFor(int milliseconds) = 0;
  // True when a key is already waiting (type-ahead).
  virtual bool Pending() = 0;
  // Throws away every key typed so far.
  virtual void DiscardPending() = 0;
};

}  // namespace kestrel::platform
