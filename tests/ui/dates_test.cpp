/*
 * Checks how typed dates are read, without a screen or session. NormalizeDate turns an answer into
 * MM-DD-YY or refuses it with an empty optional; the result depends on the date order and today's
 * date in the profile, and on the menu group and item, which decide about later dates and special
 * answers. The tables of typed and wanted texts go through ExpectNormalized, one topic to a test.
 * The last test covers the opposite direction, from a stored date to the operator's format and
 * prompt.
 */
#include "ui/dates.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kestrel::ui {
namespace {

// A null pointer, so that a refusal can stand in the same column as the wanted texts. The
// comparison with it is one of pointers, not of characters.
constexpr const char* kRefused = nullptr;

data::Profile American() {
  data::Profile p{};
  // Today is stored with a four-digit year, while answers and prompts use two digits.
  p[75] = "A";
  p[76] = "06-15-1995";
  return p;
}

// 5 March 1995, as an international operator's element 76 holds it.
data::Profile International() {
  data::Profile p{};
  p[75] = "I";
  p[76] = "05-03-1995";
  return p;
}

struct Case {
  const char* typed;
  const char* want;  // kRefused: the answer is refused
};

void ExpectNormalized(const data::Profile& profile, const char* group, const char* item,
                      const Case& c, const char* defaultDate = "") {
  // The default comes before group and item here, but last in this helper's own parameters.
  std::optional<std::string> got = NormalizeDate(c.typed, defaultDate, group, item, profile);
  SCOPED_TRACE(std::string("typed \"") + c.typed + "\" default \"" + defaultDate + "\" in " +
               group + "." + item);
  if (c.want == kRefused) {
    EXPECT_FALSE(got.has_value()) << "gave " << got.value_or("");
  } else {
    // Stops before an empty optional is read. It leaves just this helper, so the caller's loop
    // goes on with the next case.
    ASSERT_TRUE(got.has_value()) << "refused";
    EXPECT_EQ(*got, c.want);
  }
}

// Receivable posting (2.2) refuses dates after today.
TEST(DateNormalize, AmericanFormsInAPostingFunction) {
  // Length and separators choose the reading, and a missing year is that of today, 95. Thus "315"
  // is month 3, day 15, while "112" fits two dates and is refused rather than guessed. "1231" has
  // a valid form and fails because 2.2 takes nothing after 15 June.
  const Case cases[] = {
      {"3", kRefused},  // one character
      {"12", "01-02-95"},
      {"315", "03-15-95"},
      {"112", kRefused},   // 1-12 or 11-2
      {"1231", kRefused},  // 12-31-95, after today
      {"01395", "01-03-95"},
      {"13195", kRefused},
      {"123194", "12-31-94"},
      {"1/5", "01-05-95"},
      {"1-5-94", "01-05-94"},
      // The other forms of each length.
      {"2-5", "02-05-95"},
      {"205", "02-05-95"},
      {"045", "04-05-95"},
      {"130", "01-30-95"},
      {"135", kRefused},  // day 35
      {"1-15", "01-15-95"},
      {"05-5", "05-05-95"},
      {"0515", "05-15-95"},
      {"1395", "01-03-95"},  // first two above 12: M D YY
      {"0395", kRefused},    // month 03, day 95
      {"05-15", "05-15-95"},
      {"1-15-94", "01-15-94"},
      {"11-5-94", "11-05-94"},
      {"11-05-94", "11-05-94"},
      {"11/05/94", "11-05-94"},
      {"110594", "11-05-94"},
      {"123456789", kRefused},
      {"12-31-1994", kRefused},
      // Separators where the form has them.
      {"11x05x94", kRefused},
      {"1x15-94", kRefused},
      {"11-05x94", kRefused},
  };
  for (const auto& c : cases) ExpectNormalized(American(), "2", "2", c);
}

TEST(DateNormalize, RangesWithoutMonthLengths) {
  // Months run from 1 to 12 and days from 1 to 31 whatever the month, so 02-31-95 passes. "3-2A"
  // shows why digits need a check of their own: as text, "2A" lies between "01" and "31". The
  // accepted dates are before today, which keeps the check for later dates out of the result.
  const Case cases[] = {
      {"02-30-95", "02-30-95"},
      {"02-31-95", "02-31-95"},
      {"04-31-95", "04-31-95"},
      {"01-31-95", "01-31-95"},
      {"12-01-94", "12-01-94"},
      {"13-01-95", kRefused},
      {"00-10-95", kRefused},
      {"01-00-95", kRefused},
      {"01-32-95", kRefused},
      {"0-5", kRefused},
      {"01-05-9X", kRefused},
      {" 1-05-95", kRefused},
      // Characters that sort among the digits are not digits.
      {"0:5", kRefused},
      {"3-2A", kRefused},
      {"1:-05-95", kRefused},
      {"ab", kRefused},
      {"--", kRefused},
  };
  for (const auto& c : cases) ExpectNormalized(American(), "2", "2", c);
}

TEST(DateNormalize, FutureDatesAndTheCenturyRule) {
  // Years below 80 count as 20xx, so 79 and 00 lie ahead of 1995 and are refused, while 80 is 1980
  // and passes. Comparing the two digits alone would let both 79 and 00 through as past.
  const Case cases[] = {
      {"06-15-95", "06-15-95"},  // today
      {"06-16-95", kRefused},    // tomorrow
      {"07-01-95", kRefused},   {"01-01-96", kRefused},
      {"12-31-94", "12-31-94"}, {"06-15-79", kRefused},  // 2079
      {"06-15-00", kRefused},                            // 2000
      {"06-15-80", "06-15-80"}, {"12-31-80", "12-31-80"},
      {"615", "06-15-95"},      {"616", kRefused},
  };
  for (const auto& c : cases) ExpectNormalized(American(), "2", "2", c);
}

TEST(DateNormalize, FunctionsThatTakeDatesAfterToday) {
  struct FunctionCase {
    const char* group;
    const char* item;
    const char* want;
  } cases[] = {
      {"2", "3", "12-31-95"}, {"3", "3", "12-31-95"}, {"6", "3", "12-31-95"},
      {"3", "1", "12-31-95"}, {"2", "1", kRefused},   {"2", "2", kRefused},
      {"3", "2", kRefused},   {"6", "1", kRefused},   {"1", "1", kRefused},
      {"5", "1", kRefused},   {"1", "3", kRefused},   {"0", "0", kRefused},
  };
  for (const auto& c : cases) {
    // The same typed text goes to every function, so the function alone makes the difference. The
    // second call repeats it with 2079, which shows that where later dates are taken, even one
    // decades ahead is.
    ExpectNormalized(American(), c.group, c.item, {"1231", c.want});
    ExpectNormalized(American(), c.group, c.item, {"06-15-79", c.want ? "06-15-79" : kRefused});
  }
}

// 99-99-99 is taken in 2.3 and 3.3, but not in 6.3, although that function accepts later dates.
// 00-00-00 belongs to 1.6, where a single "0" stands for it too; elsewhere one character is too
// short. Ordinary dates still work beside the special ones.
TEST(DateNormalize, SpecialAnswersOnlyWhereTheyMeanSomething) {
  struct SpecialCase {
    const char* group;
    const char* item;
    const char* typed;
    const char* want;
  } cases[] = {
      {"2", "3", "99-99-99", "99-99-99"}, {"2", "3", "999999", "99-99-99"},
      {"2", "3", "99/99/99", "99-99-99"}, {"3", "3", "99-99-99", "99-99-99"},
      {"3", "3", "999999", "99-99-99"},   {"6", "3", "99-99-99", kRefused},
      {"2", "2", "99-99-99", kRefused},   {"2", "2", "999999", kRefused},
      {"2", "3", "0", kRefused},          {"2", "3", "00-00-00", kRefused},
      {"1", "6", "0", "00-00-00"},        {"1", "6", "00-00-00", "00-00-00"},
      {"1", "6", "00/00/00", "00-00-00"}, {"1", "6", "99-99-99", kRefused},
      {"1", "6", "06-01-95", "06-01-95"}, {"1", "5", "0", kRefused},
      {"1", "5", "00-00-00", kRefused},   {"2", "3", "06-01-95", "06-01-95"},
  };
  for (const auto& c : cases) ExpectNormalized(American(), c.group, c.item, {c.typed, c.want});
}

// A default is read like a typed answer: "1-5-95" is filled up to 01-05-95, and 07-01-95 is
// refused in 2.2 but taken in 2.3.
TEST(DateNormalize, EmptyAnswerTakesTheDefaultOrToday) {
  struct DefaultCase {
    const char* group;
    const char* item;
    const char* defaultDate;
    const char* want;
  } cases[] = {
      {"2", "2", "", "06-15-95"},          // today
      {"2", "2", "05-01-95", "05-01-95"},  // the default as it is
      {"2", "2", "1-5-95", "01-05-95"},    // an older record's short form
      {"2", "2", "07-01-95", kRefused},    // the checks still apply
      {"2", "3", "07-01-95", "07-01-95"},
      {"2", "2", "13-01-95", kRefused},
      {"2", "2", "99-99-99", kRefused},
      // A header without a next date offers "no date" as its default; Enter keeps it.
      {"2", "3", "99-99-99", "99-99-99"},
      {"3", "3", "99-99-99", "99-99-99"},
      {"1", "6", "00-00-00", "00-00-00"},
      {"1", "5", "00-00-00", kRefused},
  };
  for (const auto& c : cases)
    ExpectNormalized(American(), c.group, c.item, {"", c.want}, c.defaultDate);

  // With neither a default nor today's date in the profile, an empty answer has nothing to fall
  // back on and is refused.
  data::Profile unset{};
  EXPECT_FALSE(NormalizeDate("", "", "2", "2", unset).has_value());
}

// 6.3 takes dates after today, so these show the reading of the forms alone.
TEST(DateNormalize, InternationalForms) {
  // Three digits are split into day and month where that gives one date: "125" is 12 May and "512"
  // is 5 December, but "212" could be 21 February or 2 December and is refused. The wanted texts
  // stay month first, so 15 June typed as "15/6" becomes 06-15-95.
  const Case cases[] = {
      {"15/6", "06-15-95"},
      {"150695", kRefused},  // six digits without "-"
      {"15-6-95", "06-15-95"},
      {"305", "05-03-95"},
      {"125", "05-12-95"},
      {"512", "12-05-95"},
      {"212", kRefused},
      {"35", "05-03-95"},
      {"1506", "06-15-95"},
      {"15-06-95", "06-15-95"},
      {"1-5", "05-01-95"},
      {"06-15-95", kRefused},  // day 06 of month 15
      {"5", kRefused},
      {"1506950", kRefused},
      {"15069", kRefused},  // day 15 of month 0
      // Five digits: the last two are the year, the first three read as three digits.
      {"30594", "05-03-94"},
      {"12594", "05-12-94"},
      {"51294", "12-05-94"},
      {"21294", kRefused},
      // Day ab of month 1 and of month 0.
      {"221", "01-22-95"},
      {"131", "01-13-95"},
      {"22194", "01-22-94"},
      {"120", kRefused},
      {"130", kRefused},
      {"051", "01-05-95"},
      {"015", "05-01-95"},
      {"3a5", kRefused},
  };
  for (const auto& c : cases) ExpectNormalized(International(), "6", "3", c);
}

TEST(DateNormalize, InternationalFutureCheckReadsTodayDayFirst) {
  // Today is "05-03-1995", 5 March. Read month first it would be 3 May, and then 6 March and 1
  // April would pass as earlier dates.
  const Case cases[] = {
      {"4-3", "03-04-95"},                          // 4 March
      {"5-3", "03-05-95"},                          // today
      {"6-3", kRefused},                            // 6 March
      {"4-3-95", "03-04-95"},   {"1-4", kRefused},  // 1 April
      {"31-12-94", "12-31-94"}, {"", "03-05-95"},   // today
  };
  for (const auto& c : cases) ExpectNormalized(International(), "2", "2", c);
}

// This overload takes group, item and profile from the run state. Changing MenuItem from 3 to 2
// alone turns both accepted answers into refusals.
TEST(DateNormalize, RunStateSuppliesFunctionAndProfile) {
  data::RunState state;
  state.profile = American();
  state.MenuGroup = "2";
  state.MenuItem = "3";
  EXPECT_EQ(NormalizeDate(state, "999999").value_or("refused"), "99-99-99");
  EXPECT_EQ(NormalizeDate(state, "1231").value_or("refused"), "12-31-95");
  EXPECT_EQ(NormalizeDate(state, "", "99-99-99").value_or("refused"), "99-99-99");
  state.MenuItem = "2";
  EXPECT_FALSE(NormalizeDate(state, "999999").has_value());
  EXPECT_FALSE(NormalizeDate(state, "1231").has_value());
}

TEST(DateShow, OperatorFormatAndPrompt) {
  EXPECT_EQ(ToOperatorFormat(American(), "03-04-95"), "03-04-95");
  // Day and month change places: 4 March is stored as 03-04-95 and shown as 04-03-95. The swap
  // leaves 99-99-99 as it is, and an empty date stays empty.
  EXPECT_EQ(ToOperatorFormat(International(), "03-04-95"), "04-03-95");
  EXPECT_EQ(ToOperatorFormat(International(), "99-99-99"), "99-99-99");
  EXPECT_EQ(ToOperatorFormat(International(), ""), "");

  EXPECT_EQ(DatePrompt(American(), "1  Enter TRANSACTION DATE ", "05-01-95"),
            "1  Enter TRANSACTION DATE (MM-DD-YY) C/R=05-01-95");
  EXPECT_EQ(DatePrompt(American(), "1  Enter TRANSACTION DATE "),
            "1  Enter TRANSACTION DATE (MM-DD-YY) C/R=06-15-95");
  // The default is passed month first and turned for display. The blanks at the end of the prompt
  // text are kept, here two of them.
  EXPECT_EQ(DatePrompt(International(), "2  Enter TRANSACTION DATE  ", "03-04-95"),
            "2  Enter TRANSACTION DATE  (DD-MM-YY) C/R=04-03-95");
  // Without a default the prompt offers today, which the profile already holds day first; it is
  // shortened to a two-digit year but not swapped.
  EXPECT_EQ(DatePrompt(International(), "1  Enter STARTING DATE "),
            "1  Enter STARTING DATE (DD-MM-YY) C/R=05-03-95");
}

}  // namespace
}  // namespace kestrel::ui
