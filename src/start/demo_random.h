// The demonstration company's dice: a small generator of its own (SplitMix64), so that the same
// seed gives the same company on every machine and with every standard library. std::rand and
// the <random> distributions are not used: their results differ between implementations.
#pragma once

#include <cstdint>
#include <span>

namespace kestrel::start {

class DemoRandom {
 public:
  explicit DemoRandom(uint64_t seed) : state_(seed) {}

  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // A whole number from `low` to `high`, both included (low when high < low).
  int64_t Between(int64_t low, int64_t high) {
    if (high <= low) return low;
    const uint64_t span = static_cast<uint64_t>(high - low) + 1;
    return low + static_cast<int64_t>(Next() % span);
  }

  // True with the probability `percent` / 100.
  bool Chance(int percent) { return Between(1, 100) <= percent; }

  // True with the probability `numerator` / `denominator`.
  bool Odds(int64_t numerator, int64_t denominator) {
    return denominator > 0 && Between(1, denominator) <= numerator;
  }

  template <class T>
  const T& Pick(std::span<const T> items) {
    return items[static_cast<size_t>(Between(0, static_cast<int64_t>(items.size()) - 1))];
  }

 private:
  uint64_t state_;
};

}  // namespace kestrel::start
