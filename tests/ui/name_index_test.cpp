#include "ui/name_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "lookup_fixture.h"

namespace kestrel::ui {
namespace {

TEST(LookupKey, LettersBecomeTheirBaseCapitals) {
  EXPECT_EQ(UpperKey("Smith, John  "), "SMITH, JOHN  ");  // trailing blanks stay
  EXPECT_EQ(UpperKey("o'brien & co{}"), "O'BRIEN & CO{}");
  // Accented letters of code page 437 are filed under their base letter; other signs stay.
  EXPECT_EQ(UpperKey("3m \x82t\xa4"), "3M ETN");
  EXPECT_EQ(UpperKey("\x90mile \x9c"), "EMILE \x9c");
  EXPECT_EQ(UpperKey(""), "");
}

TEST(LookupKey, KindOfAGroupIsTheGroupDigitMinusOne) {
  EXPECT_EQ(KindOfGroup("2"), "1");
  EXPECT_EQ(KindOfGroup("3"), "2");
  EXPECT_EQ(KindOfGroup("6"), "5");
  EXPECT_EQ(KindOfGroup("1"), "");
  EXPECT_EQ(KindOfGroup("S"), "");
}

class LookupSearchTest : public LookupFixture {};

// Records: 1 start, 2 ADAMS, 3 free, 4 BAKER, 5 free, 6 BROWN, 7 free, 8 end.
TEST_F(LookupSearchTest, PrefixesOfAdamsBakerBrown) {
  WriteSpreadIndex({{"ADAMS"}, {"BAKER"}, {"BROWN"}});
  struct Case {
    const char* typed;
    int count;
    int64_t first, low, high;
  };
  const Case cases[] = {
      {"B", 2, 4, 3, 8},      {"b", 2, 4, 3, 8},  {"BA", 1, 4, 3, 6}, {"BR", 1, 6, 5, 8},
      {"bRo", 1, 6, 5, 8},    {"BX", 0, 0, 6, 8}, {"A", 1, 2, 1, 4},  {"adams", 1, 2, 1, 4},
      {"AA", 0, 0, 1, 2},     {"C", 0, 0, 6, 8},  {"Z", 0, 0, 6, 8},  {"BAKERY", 0, 0, 4, 6},
      {"BAKER ", 1, 4, 3, 6},  // names are blank-padded, so a typed blank matches the padding
  };
  for (const Case& c : cases) {
    PrefixMatch m = FindByPrefix(S(), c.typed);
    EXPECT_EQ(m.MatchCount, c.count) << c.typed;
    EXPECT_EQ(m.first, c.first) << c.typed;
    EXPECT_EQ(m.SearchLow, c.low) << c.typed;
    EXPECT_EQ(m.SearchHigh, c.high) << c.typed;
  }
}

TEST_F(LookupSearchTest, LowerCaseNamesAreFoundByUpperCaseTyping) {
  WriteSpreadIndex({{"adams"}, {"Baker"}, {"brown"}});
  EXPECT_EQ(FindByPrefix(S(), "BR").first, 6);
  EXPECT_EQ(FindByPrefix(S(), "ADA").first, 2);
  EXPECT_EQ(FindByPrefix(S(), "bak").first, 4);
  EXPECT_EQ(FindPlace(S(), "BARNES"), 4);
}

TEST_F(LookupSearchTest, PlaceIsAfterTheLastSmallerName) {
  WriteSpreadIndex({{"ADAMS"}, {"BAKER"}, {"BROWN"}});
  EXPECT_EQ(FindPlace(S(), "AARON"), 1);  // before every name: after the start sentinel
  EXPECT_EQ(FindPlace(S(), "ADAMS, JOHN"), 2);
  EXPECT_EQ(FindPlace(S(), "baker"), 2);  // an equal name goes in front of it
  EXPECT_EQ(FindPlace(S(), "BAKERY"), 4);
  EXPECT_EQ(FindPlace(S(), "ZIMMER"), 6);  // after the last name, before the end sentinel
  WriteIndex({});
  EXPECT_EQ(FindPlace(S(), "ANYONE"), 1);
  EXPECT_EQ(FindByPrefix(S(), "A").MatchCount, 0);
}

TEST_F(LookupSearchTest, FreeSlotsAnywhereAreSkipped) {
  // Runs of free slots at the start, in the middle and before the end sentinel.
  std::vector<data::LookupRecord> records(5, FreeSlotRecord());
  records.push_back(EntryOf({"CARTER", "1", "", 1}));
  records.push_back(EntryOf({"CARTWRIGHT", "1", "", 2}));
  records.insert(records.end(), 9, FreeSlotRecord());
  records.push_back(EntryOf({"DAVIS", "1", "", 3}));
  records.insert(records.end(), 4, FreeSlotRecord());
  WriteIndex(records);  // CARTER 7, CARTWRIGHT 8, DAVIS 18, end 23
  PrefixMatch m = FindByPrefix(S(), "CART");
  EXPECT_EQ(m.MatchCount, 2);
  EXPECT_EQ(m.first, 7);
  EXPECT_EQ(m.SearchLow, 6);
  EXPECT_EQ(m.SearchHigh, 18);
  EXPECT_EQ(FindByPrefix(S(), "D").first, 18);
  EXPECT_EQ(FindByPrefix(S(), "E").SearchHigh, 23);
  EXPECT_EQ(FindPlace(S(), "CAT"), 8);
  EXPECT_EQ(FindPlace(S(), "BAT"), 1);
  EXPECT_EQ(FindPlace(S(), "ZZ"), 18);
}

// The halving search against a plain scan, over indexes with random names and free slots,
// and with the bounds an earlier, shorter text left.
TEST_F(LookupSearchTest, AgreesWithAScanOfTheWholeIndex) {
  std::mt19937 random(7);
  const std::string letters = "ABC";
  auto randomName = [&] {
    std::string name;
    int length = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < length; ++i) name += letters[random() % letters.size()];
    if (random() % 3 == 0) name[0] = static_cast<char>(name[0] - 'A' + 'a');
    return name;
  };
  for (int round = 0; round < 40; ++round) {
    std::vector<std::string> names(1 + random() % 30);
    for (std::string& name : names) name = randomName();
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
      return UpperKey(a) < UpperKey(b);
    });
    std::vector<data::LookupRecord> records;
    for (const std::string& name : names) {
      int free = static_cast<int>(random() % 3);
      for (int i = 0; i < free; ++i) records.push_back(FreeSlotRecord());
      records.push_back(EntryOf({name}));
    }
    WriteIndex(records);
    const int64_t count = State().counts.LookupCount;
    auto keyOf = [&](int64_t n) {
      std::string key = UpperKey(records[n - 2].LkpName);
      key.resize(data::kLookupNameWidth, ' ');
      return key;
    };
    auto isEntry = [&](int64_t n) { return n >= 2 && n < count && !IsFreeSlot(records[n - 2]); };

    for (int probe = 0; probe < 30; ++probe) {
      std::string typed = randomName();
      std::string key = UpperKey(typed);
      int64_t lastSmaller = 1, first = 0, matches = 0, firstGreater = count;
      for (int64_t n = 2; n < count; ++n) {
        if (!isEntry(n)) continue;
        int c = keyOf(n).compare(0, key.size(), key);
        if (c < 0) lastSmaller = n;
        if (c == 0 && matches++ == 0) first = n;
        if (c > 0 && firstGreater == count) firstGreater = n;
      }
      PrefixMatch m = FindByPrefix(S(), typed);
      SCOPED_TRACE("round " + std::to_string(round) + " typed " + typed);
      EXPECT_EQ(m.MatchCount, std::min<int64_t>(matches, 2));
      EXPECT_EQ(m.first, first);
      EXPECT_EQ(m.SearchLow, matches ? first - 1 : lastSmaller);
      EXPECT_EQ(m.SearchHigh, firstGreater);

      // One more character, searched inside the bounds of this search, finds what a search
      // of the whole index finds.
      std::string longer = typed + letters[random() % letters.size()];
      PrefixMatch whole = FindByPrefix(S(), longer);
      PrefixMatch narrowed = FindByPrefix(S(), longer, {m.SearchLow, m.SearchHigh});
      if (m.MatchCount > 0) {
        EXPECT_EQ(narrowed.MatchCount, whole.MatchCount);
        EXPECT_EQ(narrowed.first, whole.first);
      }

      std::string full = key;
      full.resize(data::kLookupNameWidth, ' ');
      int64_t place = 1;
      for (int64_t n = 2; n < count; ++n)
        if (isEntry(n) && keyOf(n) < full) place = n;
      EXPECT_EQ(FindPlace(S(), typed), place);
    }
  }
}

}  // namespace
}  // namespace kestrel::ui
