/*
 * Runs the date question on scripted keys and checks the prompt on row 25, the answer and the
 * beeps. Company puts the date format, today's date and the menu function into the session state,
 * and must do so before Run, since AskDate takes them from there. An accepted date comes back as
 * MM-DD-YY whatever the operator's format; a refused one costs a beep and the question stays open.
 * Leaving the question gives an empty date.
 */
#include "ui/date_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "support/harness.h"

namespace kestrel::ui {
namespace {

using testing::TestSession;

// Receivable posting (2.2) on 15 June 1995 unless told otherwise.
void Company(TestSession& t, const char* format = "A", const char* today = "06-15-1995",
             const char* group = "2", const char* item = "2") {
  // Element 75 sets the order of day and month, "A" month first and "I" day first. Element 76
  // holds today in that same order, so both must be changed together: "05-03-1995" is 5 March
  // under "I".
  t.State().profile[75] = format;
  t.State().profile[76] = today;
  t.State().MenuGroup = group;
  t.State().MenuItem = item;
}

TEST(DatePromptEntry, ShowsFormatAndDefaultOnThePromptLine) {
  struct Case {
    const char* format;
    const char* today;
    const char* defaultDate;
    const char* row;
  } cases[] = {
      {"A", "06-15-1995", "", "2.2.1  Enter TRANSACTION DATE (MM-DD-YY) C/R=06-15-95"},
      {"A", "06-15-1995", "05-01-95", "2.2.1  Enter TRANSACTION DATE (MM-DD-YY) C/R=05-01-95"},
      {"I", "05-03-1995", "", "2.2.1  Enter TRANSACTION DATE (DD-MM-YY) C/R=05-03-95"},
      {"I", "05-03-1995", "03-04-95", "2.2.1  Enter TRANSACTION DATE (DD-MM-YY) C/R=04-03-95"},
  };
  for (const auto& c : cases) {
    TestSession t;
    Company(t, c.format, c.today);
    auto ended =
        t.Run([&](data::Session& s) { AskDate(s, "1  Enter TRANSACTION DATE ", c.defaultDate); });
    // No keys were queued, so the script ends while the question is still open and its prompt can
    // be read from the screen.
    EXPECT_EQ(ended, TestSession::Ended::kScriptEnded);
    EXPECT_EQ(t.Row(25).substr(0, std::string(c.row).size()), c.row);
  }
}

TEST(DatePromptEntry, AsksAgainWithABeepUntilTheDateIsTaken) {
  struct Case {
    const char* format;
    const char* today;
    const char* group;
    const char* item;
    const char* defaultDate;
    const char* keys;
    const char* date;
    int beeps;
  } cases[] = {
      {"A", "06-15-1995", "2", "2", "", R"("315" Enter)", "03-15-95", 0},
      {"A", "06-15-1995", "2", "2", "", R"("1231" Enter "112" Enter "3" Enter "12" Enter)",
       "01-02-95", 3},
      {"A", "06-15-1995", "2", "2", "", "Enter", "06-15-95", 0},
      {"A", "06-15-1995", "2", "2", "05-01-95", "Enter", "05-01-95", 0},
      {"A", "06-15-1995", "2", "2", "", R"("12-31-1994" Enter "123194" Enter)", "12-31-94", 1},
      {"A", "06-15-1995", "2", "3", "99-99-99", "Enter", "99-99-99", 0},
      {"A", "06-15-1995", "2", "3", "", R"("999999" Enter)", "99-99-99", 0},
      {"A", "06-15-1995", "2", "2", "", R"("99-99-99" Enter "1/5" Enter)", "01-05-95", 1},
      {"A", "06-15-1995", "1", "6", "", R"("0" Enter)", "00-00-00", 0},
      {"I", "05-03-1995", "2", "2", "", R"("6-3" Enter "4-3" Enter)", "03-04-95", 1},
      {"I", "05-03-1995", "6", "3", "", R"("15/6" Enter)", "06-15-95", 0},
  };
  for (const auto& c : cases) {
    TestSession t;
    Company(t, c.format, c.today, c.group, c.item);
    // In the second case "1231" is after today, "112" could be 1-12 or 11-2, and "3" is too short:
    // three beeps before "12" is taken as January 2. In the "I" case of 2.2, 6 March is one day
    // after today and beeps; 4 March is returned as 03-04-95.
    t.Keys(c.keys);
    DateAnswer answer;
    auto ended = t.Run([&](data::Session& s) {
      answer = AskDate(s, "1  Enter TRANSACTION DATE ", c.defaultDate);
    });
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(ended, TestSession::Ended::kReturned);
    EXPECT_TRUE(answer.Entered());
    EXPECT_EQ(answer.date, c.date);
    EXPECT_EQ(t.Beeps(), c.beeps);
  }
}

TEST(DatePromptEntry, EscAndF10LeaveTheQuestion) {
  struct Case {
    const char* keys;
    bool esc;
    bool previous;
  } cases[] = {{"Esc", true, false},
               {"F10", false, true},
               {R"("1231" Enter Esc)", true, false},
               {"Up", false, true}};
  for (const auto& c : cases) {
    TestSession t;
    Company(t);
    // Up has the same effect as F10, and Esc still leaves after a refused answer.
    t.Keys(c.keys);
    DateAnswer answer;
    t.Run([&](data::Session& s) { answer = AskDate(s, "1  Enter TRANSACTION DATE "); });
    EXPECT_EQ(answer.EscPressed, c.esc) << c.keys;
    EXPECT_EQ(answer.PreviousStepRequested, c.previous) << c.keys;
    EXPECT_FALSE(answer.Entered()) << c.keys;
    EXPECT_EQ(answer.date, "") << c.keys;
  }
}

TEST(DatePromptEntry, TextAfterTheDefaultAndTheFormField) {
  TestSession t;
  Company(t, "A", "06-15-1995", "5", "1");
  t.Keys(R"("5")");
  DateRequest request;
  request.prompt = "0  Enter INVOICE DATE ";
  request.defaultDate = "06-01-95";
  request.after = " Esc=Menu";
  // Row 4, column 20, counted from 1; the check below therefore looks at offset 19. The typed "5"
  // is not followed by Enter, so it is still standing in the form field when the script ends.
  request.field = FieldPosition{4, 20, 8};
  t.Run([&](data::Session& s) { AskDate(s, request); });
  const std::string prompt = "5.1.0  Enter INVOICE DATE (MM-DD-YY) C/R=06-01-95 Esc=Menu";
  EXPECT_EQ(t.Row(25).substr(0, prompt.size()), prompt);
  EXPECT_EQ(t.Row(4).substr(19, 1), "5");
}

}  // namespace
}  // namespace kestrel::ui
