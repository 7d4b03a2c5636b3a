// The billed time reports (7.2-7.6): the range of work dates, the summaries in order of first
// appearance, and printed reports compared line by line.
#include "timeclock/time_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/account_fixture.h"
#include "support/harness.h"
#include "ui/report_writer.h"

namespace kestrel::timeclock {
namespace {

using accounts::account_test::AccountCompany;
using testing::TestSession;

// Times are clock readings written as one number, hours times 100 plus minutes: 1345 is 13:45, and
// 900 to 945 is 45 minutes. The fixed rate level "A" gives the "A-" in front of the description in
// the printed detail lines.
TimeRecord Entry(int64_t client, int64_t employee, const std::string& date, int start, int end,
                 const std::string& description = "Work", double job = 1) {
  TimeRecord r;
  r.TimeAccountRecord = client;
  r.TimeEmployeeRecord = employee;
  r.TimeJobNumber = job;
  SetWorkDate(&r, date);
  SetStart(&r, start);
  SetEnd(&r, end);
  r.TimeRateLevel = "A";
  r.TimeDescription = description;
  return r;
}

TEST(TimeRange, YearsBelowEightyAreThisCentury) {
  // The range runs over a year end, so as MM-DD-YY text its start sorts after its end; the year
  // has to weigh before the month. Both bounds belong to the range: 12-01-92 and 01-31-93 are
  // inside, 11-30-92 and 02-01-93 are not.
  const TimeRange range{"12-01-92", "01-31-93"};
  struct Case {
    const char* date;
    bool inside;
  } cases[] = {
      {"12-15-92", true}, {"01-05-93", true},  {"11-30-92", false}, {"12-01-92", true},
      {"01-31-93", true}, {"02-01-93", false}, {"12-15-93", false}, {"06-01-92", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    EXPECT_EQ(InTimeRange(Entry(1, 1, c.date, 900, 1000), range), c.inside);
  }
  // Across the turn of the century: 99 is 1999, 00 is 2000.
  EXPECT_TRUE(InTimeRange(Entry(1, 1, "01-10-00", 900, 1000), TimeRange{"12-01-99", "02-01-00"}));
  EXPECT_TRUE(InTimeRange(Entry(1, 1, "12-10-99", 900, 1000), TimeRange{"12-01-99", "02-01-00"}));
  // Same month and day as the date in the check above, but in December 2000, ten months past the
  // end of the range.
  EXPECT_FALSE(InTimeRange(Entry(1, 1, "12-10-00", 900, 1000), TimeRange{"12-01-99", "02-01-00"}));
}

TEST(TimeSummary, KeysInOrderOfFirstAppearanceWithoutABound) {
  std::vector<TimeSum> sums;
  AddToSummary(sums, 7, Entry(7, 1, "01-01-95", 900, 945));
  AddToSummary(sums, 3, Entry(3, 1, "01-01-95", 900, 1000));
  AddToSummary(sums, 7, Entry(7, 1, "01-01-95", 1000, 1045));
  // Three hundred more keys of one minute each. With 7 and 3 that makes 302 sums, the last of them
  // 399 at index 301; the second entry for 7 went into the sum it already had.
  for (int64_t key = 100; key < 400; ++key)
    AddToSummary(sums, key, Entry(key, 1, "01-01-95", 900, 901));
  ASSERT_EQ(sums.size(), 302u);
  EXPECT_EQ(sums[0].key, 7);
  EXPECT_EQ(SummaryTimeText(Normalized(sums[0].time)), "01:30");
  EXPECT_EQ(sums[1].key, 3);
  EXPECT_EQ(sums[301].key, 399);
}

TEST(TimeTexts, DurationsSummaryTimesAndTheTotal) {
  // Taking hours and minutes apart, 13:45 to 15:15 is 2 hours and -30 minutes, which normalized is
  // 1:30. DurationText pads a one-digit hour with a blank, where a summary time gets a zero, as in
  // "01:30".
  EXPECT_EQ(DurationText(Normalized(RawDurationOf(Entry(1, 1, "01-01-95", 1345, 1515)))), " 1:30");
  EXPECT_EQ(DurationText(Normalized(RawDurationOf(Entry(1, 1, "01-01-95", 900, 2000)))), "11:00");
  EXPECT_EQ(SummaryTimeText(Duration{112, 5}), "112:05");
  EXPECT_EQ(TotalTimeLine(Duration{0, 0}), "TOTAL TIME:  0 HOURS 00 MNUTES");
  // TotalTimeLine gets durations that are not normalized and carries both ways itself: 2 hours
  // less 30 minutes is 1:30, and 150 minutes are 2:30.
  EXPECT_EQ(TotalTimeLine(Duration{2, -30}), "TOTAL TIME:  1 HOURS 30 MNUTES");
  EXPECT_EQ(TotalTimeLine(Duration{0, 150}), "TOTAL TIME:  2 HOURS 30 MNUTES");
}

// The printed lines without the printer control characters in front of the first one, and
// without trailing blank lines of the form.
std::vector<std::string> PrintedLines(const TestSession& t) {
  // Control characters go first, so that a last line holding nothing else counts as blank and is
  // dropped too. The cast to unsigned char keeps bytes above 127, which a signed char would make
  // negative and so less than 32.
  std::vector<std::string> lines = t.Printed();
  for (std::string& line : lines)
    while (!line.empty() && static_cast<unsigned char>(line.front()) < 32) line.erase(0, 1);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// Accounts are numbered in the order SetUp adds them: Baker is 1, the employee Reyes 2, Cole 3.
// The typed keys and the expected lines rely on these numbers, so a new account belongs after
// them. SetUp also opens the time file that Write needs.
class TimeReportSession : public ::testing::Test {
 protected:
  void SetUp() override {
    baker_ = c_.AddAccount("1", "Baker Dental", AccountCompany::NewHeader(), "BAKER");
    reyes_ = c_.AddAccount("5", "Reyes, Ana");
    cole_ = c_.AddAccount("1", "Cole Marine");
    ASSERT_TRUE(OpenTimeFile(c_.S()).ok());
  }
  void Write(const std::vector<TimeRecord>& records) {
    for (const TimeRecord& r : records) {
      int64_t n = 0;
      ASSERT_TRUE(WriteTimeRecord(c_.S(), r, &n).ok());
    }
  }
  std::vector<std::string> Report(TimeReportKind kind, const std::string& keys) {
    t_.Keys(keys);
    t_.Run([kind](data::Session& s) { TimeReport(s, kind); });
    return PrintedLines(t_);
  }
  // The lines after the heading: the company heading (five lines) and the report's own ten.
  static std::vector<std::string> Body(const std::vector<std::string>& lines) {
    // A print of 15 lines or fewer gives an empty body instead of an iterator past the end.
    return lines.size() > 15 ? std::vector<std::string>(lines.begin() + 15, lines.end())
                             : std::vector<std::string>{};
  }

  // Must stay in front of c_, which is built from it; members are constructed in the order of
  // their declaration.
  TestSession t_;
  AccountCompany c_{t_, "7", "6"};
  int64_t baker_ = 0, reyes_ = 0, cole_ = 0;
};

TEST_F(TimeReportSession, DetailOfAllTimePrintedLineByLine) {
  // The second entry lies one day before the range and is left out, so the total is 1:30 plus
  // 0:30.
  Write({Entry(baker_, reyes_, "12-15-92", 1345, 1515, "Cleaning schedule", 4711),
         Entry(cole_, 0, "11-30-92", 900, 1000, "Outside the range"),
         Entry(cole_, reyes_, "01-05-93", 1045, 1115, "Hull survey", 12)});
  const std::vector<std::string> lines =
      Report(TimeReportKind::kAllDetail, R"("12-01-92" Enter "01-31-93" Enter Enter)");
  const std::vector<std::string> expected = {
      "                              KESTREL TEST COMPANY",
      "                                 1 HARBOUR ROAD",
      "                                   PORTSMOUTH",
      "",
      "",
      "",
      "                               BILLED TIME REPORT",
      "",
      "                                 DATE  06-15-95                      PAGE 1",
      "",
      "FROM:  12-01-92",
      "TO:    01-31-93",
      "",
      "ACCOUNT   JOB    DATE    EMP  START  END  TOTAL HOURLY RATE AND DESCRIPTION",
      "",
      "    1     4711 12-15-92     2 13:45 15:15  1:30 A-Cleaning schedule",
      "    3       12 01-05-93     2 10:45 11:15  0:30 A-Hull survey",
      "",
      "TOTAL TIME:  2 HOURS 00 MNUTES",
  };
  // A wrong number of lines ends the test here, before the loop could index past the shorter list.
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("printed line " + std::to_string(i + 1));
    EXPECT_EQ(lines[i], expected[i]);
  }
  EXPECT_EQ(t_.State().TimeReportStartDate, "12-01-92");
  EXPECT_EQ(t_.State().TimeReportEndDate, "01-31-93");
}

TEST_F(TimeReportSession, SummaryByClientAddsTwoQuarterHoursToOneAndAHalf) {
  // Cole comes first in the summary because its entry is met first, although Baker has the lower
  // number. Its second entry has no employee and still counts for the client: 45 and 45 minutes
  // give 01:30.
  Write({Entry(cole_, reyes_, "06-01-95", 900, 945), Entry(baker_, reyes_, "06-02-95", 900, 1000),
         Entry(cole_, 0, "06-03-95", 1300, 1345)});
  const std::vector<std::string> lines =
      Report(TimeReportKind::kClientSummary, R"("06-01-95" Enter Enter Enter)");
  ASSERT_GE(lines.size(), 14u);
  EXPECT_EQ(lines[13], " ACCOUNT           NAME                                    TIME");
  const std::vector<std::string> body = Body(lines);
  const std::vector<std::string> expected = {
      "-3                 Cole Marine                             01:30",
      "BAKER-1            Baker Dental                            01:00",
      "",
      "TOTAL TIME:  2 HOURS 30 MNUTES",
  };
  EXPECT_EQ(body, expected);
}

TEST_F(TimeReportSession, SummaryByEmployeeCountsEntriesWithoutOne) {
  // Employee 0 means none: such time is summed under key 0 and printed as "-0" with a blank name,
  // so that the total still covers it, 0:45 plus 1:00.
  Write({Entry(cole_, 0, "06-01-95", 900, 945), Entry(baker_, reyes_, "06-02-95", 900, 1000)});
  const std::vector<std::string> body =
      Body(Report(TimeReportKind::kEmployeeSummary, R"("06-01-95" Enter Enter Enter)"));
  const std::vector<std::string> expected = {
      "-0                                                         00:45",
      "-2                 Reyes, Ana                              01:00",
      "",
      "TOTAL TIME:  1 HOURS 45 MNUTES",
  };
  EXPECT_EQ(body, expected);
}

TEST_F(TimeReportSession, DetailOfOneClientOrOneEmployee) {
  Write({Entry(cole_, reyes_, "06-01-95", 900, 945, "Hull"),
         Entry(baker_, 0, "06-02-95", 900, 1000), Entry(cole_, 0, "06-03-95", 1300, 1345, "Mast")});
  std::vector<std::string> body =
      Body(Report(TimeReportKind::kClientDetail, R"("06-01-95" Enter Enter "3" Enter Enter)"));
  ASSERT_EQ(body.size(), 4u);
  // The rate level and description start at offset 48 of a detail line, after the account, job,
  // date, employee, times and duration.
  EXPECT_EQ(body[0].substr(48), "A-Hull");
  EXPECT_EQ(body[1].substr(48), "A-Mast");
  EXPECT_EQ(body[3], "TOTAL TIME:  1 HOURS 30 MNUTES");

  // Without this the lines of the first report would still stand in front of the second one, and
  // Body would cut the wrong heading.
  t_.Platform().printer.Clear();
  // Enter takes the offered dates, which must still reach back to 06-01-95 for the Hull entry to
  // appear.
  body = Body(Report(TimeReportKind::kEmployeeDetail, R"(Enter Enter "2" Enter)"));
  ASSERT_EQ(body.size(), 3u);
  EXPECT_EQ(body[0].substr(48), "A-Hull");
  EXPECT_EQ(body[2], "TOTAL TIME:  0 HOURS 45 MNUTES");
}

TEST_F(TimeReportSession, AnEmptyRangePrintsTheHeadingAndNoTime) {
  Write({Entry(cole_, reyes_, "05-01-95", 900, 945)});
  const std::vector<std::string> lines =
      Report(TimeReportKind::kAllDetail, R"("06-01-95" Enter Enter Enter)");
  // Fifteen heading lines, a blank one and the total.
  ASSERT_EQ(lines.size(), 17u);
  EXPECT_EQ(lines[6], "                               BILLED TIME REPORT");
  EXPECT_EQ(Body(lines), (std::vector<std::string>{"", "TOTAL TIME:  0 HOURS 00 MNUTES"}));
}

TEST_F(TimeReportSession, EscAtTheDatesPrintsNothing) {
  Write({Entry(cole_, reyes_, "06-01-95", 900, 945)});
  // Esc is pressed at the second date, after the first was accepted; F10 below comes at the first.
  // Neither may leave a line on the printer.
  EXPECT_TRUE(Report(TimeReportKind::kAllDetail, R"("06-01-95" Enter Esc)").empty());
  EXPECT_TRUE(Report(TimeReportKind::kAllDetail, R"(F10)").empty());
  EXPECT_EQ(t_.State().StepCode, 0);
}

}  // namespace
}  // namespace kestrel::timeclock
