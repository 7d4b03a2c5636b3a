#include "accounts/account_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kestrel::accounts {
namespace {

struct NameCase {
  const char* typed;
  const char* indexForm;  // as the index holds it (trailing blanks do not count)
  int split;
  const char* shown;  // the typed form rebuilt from the index
};

TEST(AccountNames, IndexFormAndTheTypedFormRebuilt) {
  const NameCase cases[] = {
      {"John*Smith", "Smith, John", 5, "John*Smith"},
      {"Smith", "Smith", 0, "Smith"},
      {"*Smith", "Smith", 0, "Smith"},  // a leading "*" is dropped
      {"*John*Smith", "Smith, John", 5, "John*Smith"},
      // The blank before the "*" belongs to the part before it; the rebuilt name keeps both
      // parts whole although the index field cannot show a trailing blank.
      {"3M *Company", "Company, 3M ", 4, "3M *Company"},
      {"Mary Ann*Jones-Baker", "Jones-Baker, Mary Ann", 9, "Mary Ann*Jones-Baker"},
      {"abc", "abc", 0, "abc"},
      // Thirty typed characters make a 31-character index form: the field is full.
      {"Abcdefghijkl*Nopqrstuvwxyzabcd", "Nopqrstuvwxyzabcd, Abcdefghijkl", 13,
       "Abcdefghijkl*Nopqrstuvwxyzabcd"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.typed);
    std::optional<IndexName> name = IndexNameOf(c.typed);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->name, c.indexForm);
    EXPECT_EQ(name->split, c.split);
    data::LookupRecord record;
    record.LkpName = name->name;
    record.LkpSplit = SplitText(name->split);
    EXPECT_EQ(TypedNameOf(record), c.shown);
  }
}

TEST(AccountNames, NamesThatDoNotBeginWithALetterAreRefused) {
  for (const char* typed : {"", "0", "*", "**", "3M Company", " Smith", "#1 Stores", "@home",
                            "{brace", "~tilde", "A", "Z"}) {
    SCOPED_TRACE(typed);
    std::optional<IndexName> name = IndexNameOf(typed);
    const std::string t = typed;
    const bool letter = t == "A" || t == "Z";
    EXPECT_EQ(name.has_value(), letter);
  }
  // A name may begin with an accented capital or small letter of the PC set.
  for (const char* typed : {"\x90mile Dubois", "\x8fngstr\x94m",
                            "\x82"
                            "cole",
                            "\xa5u\xa4"
                            "ez"})
    EXPECT_TRUE(IndexNameOf(typed)) << typed;
  EXPECT_FALSE(IndexNameOf("\x9cpound"));  // the pound sign is no letter
  // Only the index form counts: "3M" may stand before the "*", not after it.
  EXPECT_FALSE(IndexNameOf("Company*3M"));
  EXPECT_TRUE(IndexNameOf("3M*Company"));
  // An index form longer than the 31-character field would be cut and lose its second part.
  EXPECT_FALSE(IndexNameOf("Abcdefghijklm*Nopqrstuvwxyzabcd"));
}

TEST(AccountNames, SplitPositionsAsTheIndexHoldsThem) {
  EXPECT_EQ(SplitText(0), " 0");
  EXPECT_EQ(SplitText(5), " 5");
  EXPECT_EQ(SplitText(12), "12");
  EXPECT_EQ(SplitOf("00"), 0);
  EXPECT_EQ(SplitOf(" 0"), 0);
  EXPECT_EQ(SplitOf(" 5"), 5);
  EXPECT_EQ(SplitOf("12"), 12);
  EXPECT_EQ(SplitOf(""), 0);
  // A name written without a split shows as it stands.
  EXPECT_EQ(TypedNameOf("Smith, John", 0), "Smith, John");
}

TEST(AccountNames, PrintedNameAndAccountNumbers) {
  data::LookupRecord record;
  record.LkpName = "Smith, John";
  record.LkpSplit = " 5";
  EXPECT_EQ(PrintedNameOf(record), "John Smith");
  EXPECT_EQ(AccountNumberText("12", 47), "    12-47");
  EXPECT_EQ(AccountNumberText("", 47), "      -47");
  EXPECT_EQ(ShortAccountNumber("12", 47), "12-47");
  EXPECT_EQ(ShortAccountNumber("", 47), "47");
}

}  // namespace
}  // namespace kestrel::accounts
