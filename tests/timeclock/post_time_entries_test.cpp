// Session tests of menu 7.1: keys typed at the real dialogue, results read from the bytes of TB,
// the account headers and item 7, and from the screen.
#include "timeclock/post_time_entries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/account_fixture.h"
#include "data/record_codec.h"
#include "inventory/item_file.h"
#include "support/harness.h"
#include "timeclock/time_entries.h"

namespace kestrel::timeclock {
namespace {

using accounts::account_test::AccountCompany;
using accounts::account_test::ScreenText;
using testing::TestSession;

// Runs the posting dialogue on a company with a client, an employee and a payable account. The key
// scripts name them by the order in which SetUp adds them: 1, 2 and 3.
class TimeEntrySession : public ::testing::Test {
 protected:
  void SetUp() override {
    client_ = c_.AddAccount("1", "Baker Dental", AccountCompany::NewHeader(), "BAKER");
    employee_ = c_.AddAccount("5", "Reyes, Ana");
    payable_ = c_.AddAccount("2", "Office Depot");
    // Levels A and B get rates of 55 and 40 dollars an hour, from which the expected amounts
    // follow. Level C stays at zero, which the test of a missing rate relies on.
    data::ItemRecord rates;
    ASSERT_TRUE(inventory::ReadItem(c_.S(), kTimeBillingItem, &rates).ok());
    rates.ItemPriceA = 55;
    rates.ItemPriceB = 40;
    ASSERT_TRUE(inventory::WriteItem(c_.S(), kTimeBillingItem, rates).ok());
  }

  // Each call starts the dialogue afresh at the work date. A script without Esc at its end stops
  // at the prompt it has reached, which the tests then read from row 25.
  void Run(const std::string& keys) {
    t_.Keys(keys);
    t_.Run(&PostTimeEntries);
  }

  // Decodes the bytes of TB.001 in steps of kRecordLength, so the checks do not rest on what the
  // dialogue holds in memory.
  std::vector<TimeRecord> Records() {
    std::vector<uint8_t> bytes = t_.FileBytes("TB.001");
    std::vector<TimeRecord> records(bytes.size() / TimeRecord::kRecordLength);
    for (size_t i = 0; i < records.size(); ++i)
      data::DecodeRecord(std::span<const uint8_t>(bytes).subspan(i * TimeRecord::kRecordLength,
                                                                 TimeRecord::kRecordLength),
                         &records[i]);
    return records;
  }
  double Unbilled(int64_t header) { return c_.Header(header).HdrUnbilledTime; }
  data::ItemRecord Rates() {
    data::ItemRecord item;
    EXPECT_TRUE(inventory::ReadItem(c_.S(), kTimeBillingItem, &item).ok());
    return item;
  }

  // c_ is built on t_, so t_ has to be declared first: members are constructed in the order of
  // their declaration.
  TestSession t_;
  AccountCompany c_{t_, "7", "1"};
  int64_t client_ = 0, employee_ = 0, payable_ = 0;
};

TEST_F(TimeEntrySession, NinetyMinutesAtLevelBPostSixtyDollarsAndTheHours) {
  // The rate level and the answers to the questions are single keys without Enter. Of the three
  // answers, the second decides on the employee's hours and the third confirms the posting.
  Run(R"("06-14-95" Enter "2" Enter "1" Enter "4711" Enter "9" Enter "1030" Enter "b"
         "Audit" Enter "y" "y" "y" Esc)");
  const std::vector<TimeRecord> records = Records();
  ASSERT_EQ(records.size(), 1u);
  const TimeRecord& r = records[0];
  EXPECT_EQ(r.TimeAccountRecord, client_);
  EXPECT_EQ(r.TimeJobNumber, 4711);
  EXPECT_EQ(r.TimeMonthDay, "0614");
  EXPECT_EQ(r.TimeYear, "95");
  EXPECT_EQ(r.TimeEmployeeRecord, employee_);
  EXPECT_EQ(r.TimeStartHour + ":" + r.TimeStartMinute, "9:00");
  EXPECT_EQ(r.TimeEndHour + ":" + r.TimeEndMinute, "10:30");
  EXPECT_EQ(r.TimeRateLevel, "B");
  EXPECT_EQ(r.TimeDescription, "Audit");
  const std::vector<uint8_t> bytes = t_.FileBytes("TB.001");
  // Four characters each for start and end, then the level. The start of 9:00 is filled with a
  // blank, not a zero.
  EXPECT_EQ(std::string(bytes.begin() + 18, bytes.begin() + 27), " 9001030B");
  // 1.5 hours at 40 dollars make 60 for the client; the employee's header takes the hours
  // themselves.
  EXPECT_EQ(Unbilled(client_), 60);
  EXPECT_EQ(Unbilled(employee_), 1.5);
  EXPECT_EQ(Unbilled(payable_), 0);

  EXPECT_EQ(t_.RowTrimmed(1), kTimeEntriesTitle);
  EXPECT_EQ(t_.RowTrimmed(3), std::string("  ") + kTimeEntriesHeading);
  EXPECT_EQ(t_.RowTrimmed(5), "06-14-95     2         1     4711  9:00  10:30  B-Audit");
}

TEST_F(TimeEntrySession, EndBeforeStartIsOnATwelveHourClock) {
  Run(R"(Enter "2" Enter "1" Enter Enter "1100" Enter "100" Enter "a" "Site visit" Enter
         "y" "n" "y" Esc)");
  const std::vector<TimeRecord> records = Records();
  ASSERT_EQ(records.size(), 1u);
  // An end of 1:00 after a start of 11:00 is stored as 13:00, which makes 2 hours at 55 = 110
  // dollars.
  EXPECT_EQ(records[0].TimeEndHour, "13");
  EXPECT_EQ(records[0].TimeMonthDay + records[0].TimeYear, "061595");  // today by default
  EXPECT_EQ(Unbilled(client_), 110);
  EXPECT_EQ(Unbilled(employee_), 0);  // .8.10 answered N
  EXPECT_EQ(ScreenText(t_, 5, 41, 6), " 13:00");
}

TEST_F(TimeEntrySession, RefusedEmployeeAndStartTimesBeepAndAreAskedAgain) {
  // A receivable as the employee, then a start of midnight and one with 75 minutes.
  Run(R"(Enter "1" Enter)");
  EXPECT_EQ(t_.Beeps(), 1);
  EXPECT_EQ(t_.RowTrimmed(25), "7.1.2  Enter EMPLOYEE NAME/NUMBER  F6=LB");
  Run(R"(Enter "2" Enter "1" Enter Enter "0" Enter "975" Enter)");
  // The count goes on from the first run: one beep for the employee there, two here for the times.
  EXPECT_EQ(t_.Beeps(), 3);
  EXPECT_EQ(t_.RowTrimmed(25), "7.1.4  Enter STARTING TIME  C/R=present time  (HHMM)");
}

TEST_F(TimeEntrySession, APayableIsNoClientForTime) {
  Run(R"(Enter "2" Enter "3" Enter)");
  EXPECT_EQ(t_.Beeps(), 1);
  EXPECT_EQ(t_.RowTrimmed(25),
            "      -3=account payable. Time billing not permitted.  C/R to continue.");
  // C/R starts the entry again at its work date.
  Run(R"(Enter "2" Enter "3" Enter Enter)");
  EXPECT_EQ(t_.RowTrimmed(25).substr(0, 26), "7.1.1  Enter WORK DATE (MM");
  EXPECT_EQ(t_.RowTrimmed(5), "");
  EXPECT_TRUE(Records().empty());
}

TEST_F(TimeEntrySession, WithoutAnEmployeeTheHoursQuestionIsLeftOut) {
  // Had the hours question been asked, its "y" would leave the confirmation to Esc.
  Run(R"(Enter Enter "1" Enter Enter "9" Enter "10" Enter "a" "Call" Enter "y" "y" Esc)");
  const std::vector<TimeRecord> records = Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].TimeEmployeeRecord, 0);
  EXPECT_EQ(Unbilled(client_), 55);
}

TEST_F(TimeEntrySession, NoAtTheEndKeepsTheRecordAndPostsNothing) {
  Run(R"(Enter "2" Enter "1" Enter Enter "9" Enter "10" Enter "a" "Call" Enter "y" "y" "n")");
  // The record is written before the last question, so an N there holds back the amount and the
  // hours but leaves the record in the file.
  EXPECT_EQ(Records().size(), 1u);
  EXPECT_EQ(Unbilled(client_), 0);
  EXPECT_EQ(Unbilled(employee_), 0);
  EXPECT_EQ(t_.RowTrimmed(5), "");  // the row is cleared for the next entry
}

TEST_F(TimeEntrySession, BackToTheDescriptionRewritesTheSameRecord) {
  // F10 steps back to the description from the question after it. One record with the new text
  // must remain; an append on the second pass would leave two.
  Run(R"(Enter "2" Enter "1" Enter Enter "9" Enter "10" Enter "a" "Cal" Enter F10
         "Call back" Enter "y" "y" "y" Esc)");
  const std::vector<TimeRecord> records = Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].TimeDescription, "Call back");
  EXPECT_EQ(Unbilled(client_), 55);
}

TEST_F(TimeEntrySession, AZeroRateIsAskedForAndWrittenToItemSeven) {
  // Level C has a rate of zero, so the dialogue asks for one before it goes on to the description.
  Run(R"(Enter "2" Enter "1" Enter Enter "9" Enter "11" Enter "c")");
  EXPECT_EQ(t_.RowTrimmed(23),
            "HOURLY RATES:   LEVEL A        LEVEL B        LEVEL C        LEVEL D");
  EXPECT_EQ(t_.RowTrimmed(24),
            "                 $55.00         $40.00          $0.00          $0.00");
  EXPECT_EQ(t_.RowTrimmed(25), "7.1.7  Enter HOURLY RATE for Level C    $");
  // The rate is typed without a decimal point: 4500 is 45.00 dollars, and 2 hours come to 90.
  // Level A's price must survive the rewrite of the item.
  Run(R"(Enter "2" Enter "1" Enter Enter "9" Enter "11" Enter "c" "4500" Enter "Design" Enter
         "y" "y" "y" Esc)");
  EXPECT_EQ(Rates().ItemPriceC, 45);
  EXPECT_EQ(Rates().ItemPriceA, 55);
  EXPECT_EQ(Unbilled(client_), 90);
}

TEST_F(TimeEntrySession, TheNextEntryOffersThePreviousValuesAndComputesItsOwnHours) {
  // The second entry takes date, employee, job, level and description with Enter; client and times
  // are typed. The session's day is 06-15-95, so 0614 in the second record comes from the entry
  // before, not from the clock.
  Run(R"("06-14-95" Enter "2" Enter "1" Enter "12" Enter "1045" Enter "1115" Enter "b"
         "Review" Enter "y" "y" "y" Enter Enter "1" Enter Enter "13:45" Enter "15:15" Enter
         Enter Enter "y" "y" "y")");
  EXPECT_EQ(t_.RowTrimmed(25),
            "7.1.1  Enter WORK DATE (MM-DD-YY) C/R=06-14-95 Esc=Posting completed");
  const std::vector<TimeRecord> records = Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].TimeMonthDay, "0614");
  EXPECT_EQ(records[1].TimeEmployeeRecord, employee_);
  EXPECT_EQ(records[1].TimeJobNumber, 12);
  EXPECT_EQ(records[1].TimeRateLevel, "B");
  EXPECT_EQ(records[1].TimeDescription, "Review");
  // Half an hour and then 1.5 hours at 40 dollars; the employee's hours add up to 2 in the same
  // way.
  EXPECT_EQ(Unbilled(client_), 20 + 60);
  EXPECT_EQ(Unbilled(employee_), 2);
  EXPECT_EQ(ScreenText(t_, 6, 34, 13), " 13:45  15:15");
}

}  // namespace
}  // namespace kestrel::timeclock
