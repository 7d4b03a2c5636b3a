// Made-up account names for tests and benchmarks that add many accounts: two to four syllables
// ("Ranolu"), each name made unique by its number after `tag` ("Ranolu 17"). The same seed gives
// the same names on every machine.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace kestrel::testing {

inline std::vector<std::string> MadeUpNames(int count, uint32_t seed,
                                            const std::string& tag = " ") {
  std::mt19937 random(seed);
  const char* consonants = "BCDFGHKLMNPRSTVWZ";
  const char* vowels = "aeiou";
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    std::string name;
    const int syllables = 2 + static_cast<int>(random() % 3);
    for (int k = 0; k < syllables; ++k) {
      name += consonants[random() % 17];
      name += vowels[random() % 5];
    }
    names.push_back(name + tag + std::to_string(i));
  }
  return names;
}

}  // namespace kestrel::testing
