/*
 * Checks the functions that turn typed answers into stored header fields and back into screen
 * text; they need no session or files. An answer function returns an empty optional for a refusal,
 * which is distinct from an optional holding an empty or blank value, meaning the field is
 * cleared. Most tests walk a table of typed forms, naming the current one through SCOPED_TRACE.
 */
#include "accounts/account_header_fields.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kestrel::accounts {
namespace {

// The length picks the form: 12 or 10 characters replace the whole number, 8 or 7 keep the area
// code, 4 keep area code and exchange. "0" gives ten blanks, not an empty string.
TEST(AccountFields, TelephoneFormsAgainstTheStoredNumber) {
  const std::string stored = "6175551234";  // area 617, exchange 555, number 1234
  struct Case {
    const char* typed;
    std::optional<std::string> result;
  } cases[] = {
      {"2125550199", "2125550199"},    // the whole number
      {"212-555-0199", "2125550199"},  // dashed at 4 and 8
      {"212/555/0199", std::nullopt},  // 12 characters without the dashes
      {"444-9876", "6174449876"},      // exchange and number, area code kept
      {"4449876", "6174449876"},       // the same without the dash
      {"44-49876", std::nullopt},      // 8 characters without a dash at 4
      {"9876", "6175559876"},          // only the number replaced
      {"0", "          "},             // cleared
      {"444-98765", std::nullopt},     // 9 characters
      {"12345", std::nullopt},
      {"123", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(TelephoneAnswer(stored, c.typed), c.result);
  }
  // Without an area code the short forms leave it blank.
  EXPECT_EQ(TelephoneAnswer("", "555-1234"), std::string("   5551234"));
}

// The result is 12 characters wide in each case. A missing area code also loses its dash, and an
// empty field shows neither dash.
TEST(AccountFields, TelephoneAsTheScreenShowsIt) {
  EXPECT_EQ(TelephoneShown("6175551234"), "617-555-1234");
  // The field is right-aligned: a number without area code reads back without its blanks.
  EXPECT_EQ(TelephoneShown("5551234"), "    555-1234");
  EXPECT_EQ(TelephoneShown("   5551234"), "    555-1234");
  EXPECT_EQ(TelephoneShown(""), std::string(12, ' '));
}

// Dashes are removed only where the length calls for them: after the second digit in 10
// characters, after the third and fifth in 11. Nine characters or fewer pass as typed.
TEST(AccountFields, TaxpayerIdForms) {
  struct Case {
    const char* typed;
    std::optional<std::string> result;
  } cases[] = {
      {"12-3456789", "123456789"},   // 2-7
      {"123-45-6789", "123456789"},  // 3-2-4
      {"123456789", "123456789"},
      {"A12345", "A12345"},  // shorter than 10: as typed
      {"0", ""},
      {"1234567890", std::nullopt},  // 10 without the dash at 3
      {"123-456789", std::nullopt},
      {"12-34-56789", std::nullopt},  // 11 with the dashes elsewhere
      {"123456789012", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(TaxpayerIdAnswer(c.typed), c.result);
  }
}

// An interval is stored as one character, so 12, 14 and 20 become B, C and D. The letters are not
// accepted as typed answers.
TEST(AccountFields, IntervalCodesNumbersAndWords) {
  struct Case {
    const char* typed;
    std::optional<std::string> code;
    int shown;
    const char* unit;
  } cases[] = {
      {"1", "1", 1, " month"},   {"3", "3", 3, "months"},   {"6", "6", 6, "months"},
      {"7", "7", 7, "  days"},   {"0", "0", 0, "months"},   {"12", "B", 12, "months"},
      {"14", "C", 14, "  days"}, {"20", "D", 20, "  days"}, {"012", "B", 12, "months"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    std::optional<std::string> code = IntervalCodeAnswer(c.typed);
    // Must stop on a mismatch, because the optional is dereferenced next.
    ASSERT_EQ(code, c.code);
    EXPECT_EQ(IntervalNumberOf(*code), c.shown);
    EXPECT_EQ(IntervalUnitOf(c.shown), c.unit);
  }
  for (const char* refused : {"8", "11", "13", "21", "2.5", "-1", "B", "x", ""}) {
    SCOPED_TRACE(refused);
    EXPECT_FALSE(IntervalCodeAnswer(refused));
  }
  // A header without an interval bills every month.
  EXPECT_EQ(IntervalNumberOf(""), 1);
  EXPECT_EQ(IntervalNumberOf(" "), 1);
}

// Two-digit years from 80 up belong to the 1900s and lower ones to the 2000s. Month and day are
// not range-checked, so 99-99-99 passes. One missing leading zero is supplied, but not two.
TEST(AccountFields, NextDateStoredAsYearMonthDay) {
  struct Case {
    const char* text;
    std::optional<NextDate> date;
  } cases[] = {
      {"07-01-95", NextDate{1995, 7, 1}},
      {"01-15-05", NextDate{2005, 1, 15}},
      {"12-31-79", NextDate{2079, 12, 31}},  // below "80": this century
      {"12-31-80", NextDate{1980, 12, 31}},
      {"7-01-95", NextDate{1995, 7, 1}},  // a leading zero added
      {"07-1-95", NextDate{1995, 7, 1}},  // a zero before the day
      {"99-99-99", NextDate{1999, 99, 99}},
      {"07/01/95", std::nullopt},
      {"070195", std::nullopt},
      {"7-1-95", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(NextDateOf(c.text), c.date);
  }
  data::HeaderRecord h;
  h.HdrNextYear = 9999;
  h.HdrNextMonth = 99;
  h.HdrNextDay = 99;
  // Only the last two digits of the year are shown, so 9999 and 1999 read alike and the text
  // cannot restore the stored year.
  EXPECT_EQ(NextDateText(h), "99-99-99");
  h.HdrNextYear = 2001;
  h.HdrNextMonth = 3;
  h.HdrNextDay = 7;
  EXPECT_EQ(NextDateText(h), "03-07-01");
  EXPECT_EQ(NextDateText(data::HeaderRecord{}), "00-00-00");
}

TEST(AccountFields, CodesLevelsAndLetters) {
  // An ID code begins with a digit and has at most six characters.
  EXPECT_EQ(IdCodeAnswer("12"), std::string("12"));
  EXPECT_EQ(IdCodeAnswer("9ABCDE"), std::string("9ABCDE"));
  // "0" clears an ID code or price level, but for exemptions it is a value and stays "0".
  EXPECT_EQ(IdCodeAnswer("0"), std::string(""));
  EXPECT_FALSE(IdCodeAnswer("A12"));
  EXPECT_FALSE(IdCodeAnswer("1234567"));

  EXPECT_EQ(PriceLevelAnswer("c"), std::string("C"));
  EXPECT_EQ(PriceLevelAnswer("D"), std::string("D"));
  EXPECT_EQ(PriceLevelAnswer("0"), std::string(""));
  EXPECT_FALSE(PriceLevelAnswer("E"));
  EXPECT_FALSE(PriceLevelAnswer("1"));

  EXPECT_EQ(ExemptionsAnswer("0"), std::string("0"));
  EXPECT_EQ(ExemptionsAnswer("9"), std::string("9"));
  EXPECT_FALSE(ExemptionsAnswer("A"));
  EXPECT_FALSE(ExemptionsAnswer("9x"));  // sorts above "9"

  EXPECT_EQ(YesNoAnswer("y"), std::string("Y"));
  EXPECT_EQ(YesNoAnswer("N"), std::string("N"));
  EXPECT_FALSE(YesNoAnswer("X"));

  EXPECT_EQ(PlainNumberAnswer("500"), 500.0);
  EXPECT_EQ(PlainNumberAnswer("-12.5"), -12.5);
  EXPECT_FALSE(PlainNumberAnswer("12a"));
  EXPECT_FALSE(PlainNumberAnswer("-"));
  EXPECT_FALSE(PlainNumberAnswer("1.2.3"));
}

}  // namespace
}  // namespace kestrel::accounts
