/*
 * Tests the time entry functions step by step: reading and showing times of day, the hours between
 * two of them, the bytes of a time record, its storage in the company's file and the posting to
 * the account headers. Times are numbers of the form HHMM, so 1030 is 10:30 and their difference
 * is not a count of minutes. The first tests need no company; those on TimeCompany work on its
 * open files.
 */
#include "timeclock/time_entries.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "accounts/account_fixture.h"
#include "data/codec.h"
#include "data/company_files.h"
#include "support/crash_session.h"
#include "support/harness.h"

namespace kestrel::timeclock {
namespace {

using accounts::account_test::AccountCompany;
using testing::TestSession;

// One or two digits are an hour, three or four an hour and minutes: 9 is 9:00, 745 is 7:45. Blanks
// around the answer do not count, and an empty one takes the present time, 14:07 here. Minutes of
// 60 as in 960 and hours above 23 are refused.
TEST(TimeOfDay, TypedAnswers) {
  const platform::DateTime now{1995, 6, 15, 14, 7, 0};
  struct Case {
    const char* typed;
    std::optional<int> hhmm;
  } cases[] = {
      {"9", 900},           {"1030", 1030},        {"13", 1300},
      {"9:05", 905},        {"13:45", 1345},       {"0930", 930},
      {"", 1407},           {"  745 ", 745},       {"0", std::nullopt},
      {"60", std::nullopt}, {"960", std::nullopt}, {"2400", std::nullopt},
      {"2359", 2359},       {"x", std::nullopt},   {"-5", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.typed + "\"");
    EXPECT_EQ(TimeOfDay(c.typed, now), c.hhmm);
  }
}

TEST(TimeOfDay, PresentTimeBeforeOneOClockIsRefusedLikeMidnight) {
  // 0:40 would be the number 40, below 100, the number of one o'clock.
  EXPECT_EQ(TimeOfDay("", platform::DateTime{1995, 6, 15, 0, 40, 0}), std::nullopt);
  EXPECT_EQ(TimeOfDay("", platform::DateTime{1995, 6, 15, 1, 0, 0}), 100);
}

TEST(TimeOfDay, ShownRightAlignedInSixCharacters) {
  EXPECT_EQ(TimeOfDayText(900), "  9:00");
  EXPECT_EQ(TimeOfDayText(1330), " 13:30");
  EXPECT_EQ(TimeOfDayText(2500), " 25:00");
}

TEST(TimeEntryHours, EndOnATwelveHourClockAndTheHoursOfAnEntry) {
  struct Case {
    int start, end, storedEnd;
    double hours;
  } cases[] = {
      {900, 1030, 1030, 1.5},         {1100, 100, 1300, 2}, {1045, 1115, 1115, 0.5},
      {1345, 1515, 1515, 1.5},        {2300, 100, 2500, 2}, {800, 800, 800, 0},
      {930, 1010, 1010, 40.0 / 60.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + "-" + std::to_string(c.end));
    // An end before the start moves on by 12 or 24 hours: 100 becomes 1300 after 1100, but 2500
    // after 2300. Equal times stay as they are and give zero hours.
    const int end = EndAfterStart(c.start, c.end);
    EXPECT_EQ(end, c.storedEnd);
    TimeRecord r;
    SetStart(&r, c.start);
    SetEnd(&r, end);
    // 40 / 60 has no exact four-byte value, so the expected hours are rounded to that format
    // before the comparison.
    EXPECT_EQ(HoursOf(r), data::RoundToS4(c.hours));
  }
}

TEST(TimeRecordBytes, EveryFieldAtItsOffset) {
  TimeRecord r;
  r.TimeAccountRecord = 12;
  r.TimeJobNumber = 4711;
  SetWorkDate(&r, "06-14-95");
  r.TimeEmployeeRecord = 3;
  SetStart(&r, 900);
  SetEnd(&r, 1030);
  r.TimeRateLevel = "B";
  r.TimeDescription = "Year-end closing";
  std::vector<uint8_t> bytes(TimeRecord::kRecordLength);
  ASSERT_TRUE(data::EncodeRecord(r, std::span<uint8_t>(bytes)).ok());
  // The fields lie end to end: account at 0, job at 4, date at 8, employee at 14, start at 18, end
  // at 22, level at 26 and the description from 27 on, padded with blanks.
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_EQ(data::DecodeS4(std::span<const uint8_t>(bytes).subspan(0, 4)), 12);
  EXPECT_EQ(data::DecodeS4(std::span<const uint8_t>(bytes).subspan(4, 4)), 4711);
  EXPECT_EQ(text.substr(8, 6), "061495");
  EXPECT_EQ(data::DecodeS4(std::span<const uint8_t>(bytes).subspan(14, 4)), 3);
  EXPECT_EQ(text.substr(18, 9), " 9001030B");
  EXPECT_EQ(text.substr(27), "Year-end closing              ");
  EXPECT_EQ(WorkDateOf(r), "06-14-95");
}

class TimeCompany : public ::testing::Test {
 protected:
  void SetUp() override {
    client_ = c_.AddAccount("1", "Baker Dental", AccountCompany::NewHeader(), "BAKER");
    employee_ = c_.AddAccount("5", "Reyes, Ana");
    ASSERT_TRUE(OpenTimeFile(c_.S()).ok());
  }
  TestSession t_;
  AccountCompany c_{t_, "7", "1"};
  int64_t client_ = 0;
  int64_t employee_ = 0;
};

TEST_F(TimeCompany, RecordsAreAppendedAtTheEndAndRewrittenInPlace) {
  TimeRecord r;
  r.TimeDescription = "first";
  int64_t first = 0;
  // A record number of 0 appends and is set to the new number; the third write passes 1 and so
  // replaces the first record.
  ASSERT_TRUE(WriteTimeRecord(c_.S(), r, &first).ok());
  r.TimeDescription = "second";
  int64_t second = 0;
  ASSERT_TRUE(WriteTimeRecord(c_.S(), r, &second).ok());
  r.TimeDescription = "first again";
  ASSERT_TRUE(WriteTimeRecord(c_.S(), r, &first).ok());
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  EXPECT_EQ(t_.FileBytes("TB.001").size(), 2u * TimeRecord::kRecordLength);
  TimeRecord back;
  ASSERT_TRUE(ReadTimeRecord(c_.S(), 1, &back).ok());
  EXPECT_EQ(back.TimeDescription, "first again");
}

TEST_F(TimeCompany, HourlyRatesAreItemSevensPrices) {
  ASSERT_TRUE(SetHourlyRate(c_.S(), "B", 40).ok());
  EXPECT_EQ(HourlyRate(c_.S(), "B"), 40);
  EXPECT_EQ(HourlyRate(c_.S(), "A"), 0);
  // Level E has no price in the item: reading its rate gives 0, while setting it is an error.
  EXPECT_EQ(HourlyRate(c_.S(), "E"), 0);
  EXPECT_FALSE(SetHourlyRate(c_.S(), "E", 5).ok());
  TimeRecord r;
  SetStart(&r, 900);
  SetEnd(&r, 1030);
  r.TimeRateLevel = "B";
  EXPECT_EQ(EntryValue(c_.S(), r), 60);
}

// The posting touches two headers in one update: whatever call fails or loses its write, the
// next opening of the company shows both headers posted or neither, and nothing else of them
// changed. A posting that returned Ok is on the disk without any further sync.
TEST_F(TimeCompany, PostingCutOffAtAnyCallPostsBothHeadersOrNeither) {
  data::HeaderRecord client = c_.Header(client_);
  client.HdrUnbilledTime = 25;
  client.HdrBalance = 1234;
  c_.WriteHeader(client_, client);
  const data::HeaderRecord clientBefore = c_.Header(client_);
  const data::HeaderRecord employeeBefore = c_.Header(employee_);
  // The client's 25 plus 60 makes 85 after a posting; the employee goes from 0 to 1.5.
  const TimePosting posting{client_, 60, employee_, 1.5};

  // The cut moves one call further on each round, until a posting gets through without an injected
  // failure; that round ends the loop.
  for (int n = 1;; ++n) {
    SCOPED_TRACE("power lost at call " + std::to_string(n));
    // The round before may have posted, so both headers go back to their first state. The files
    // are then closed before the second session opens them.
    c_.WriteHeader(client_, clientBefore);
    c_.WriteHeader(employee_, employeeBefore);
    c_.S().CloseAll();
    testing::CrashSession dying(t_);
    ASSERT_TRUE(data::OpenCompanyFiles(dying.session).ok());
    dying.FailFrom(n);
    const platform::Status st = PostTimeToHeaders(dying.session, posting);
    const bool injected = dying.Injected();
    EXPECT_EQ(st.ok(), !injected);
    dying.Crash();
    c_.Open();

    data::HeaderRecord clientAfter = c_.Header(client_);
    data::HeaderRecord employeeAfter = c_.Header(employee_);
    // The client's amount tells which outcome the cut left, and the employee's must match it.
    const bool posted = clientAfter.HdrUnbilledTime == 85;
    if (!injected) {
      EXPECT_TRUE(posted);
    }
    EXPECT_EQ(clientAfter.HdrUnbilledTime, posted ? 85 : 25);
    EXPECT_EQ(employeeAfter.HdrUnbilledTime, posted ? 1.5 : 0);
    // With the posted fields set back, the comparison covers the rest of both headers.
    clientAfter.HdrUnbilledTime = clientBefore.HdrUnbilledTime;
    employeeAfter.HdrUnbilledTime = employeeBefore.HdrUnbilledTime;
    EXPECT_EQ(clientAfter, clientBefore);
    EXPECT_EQ(employeeAfter, employeeBefore);
    if (!injected) break;
    // Keeps the loop from running without end if failures go on being injected.
    ASSERT_LT(n, 40);
  }
}

}  // namespace
}  // namespace kestrel::timeclock
