// The demonstration company's time clock: three weeks of service calls by its technicians for
// its clients, each posted to the client's unbilled time and the technician's hours.
#include "start/demo_time.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "accounts/account_file.h"
#include "data/company_files.h"
#include "start/demo_catalogue.h"
#include "support/harness.h"
#include "timeclock/time_entries.h"

namespace kestrel::start {
namespace {

using testing::TestSession;

// Recomputes from the time records what posting should have added to each header, then compares
// that with the stored HdrUnbilledTime.
TEST(DemoTimeClock, ServiceCallsOfTheLastWeeksArePostedToClientsAndTechnicians) {
  TestSession t;
  data::Session& s = t.Session();
  ASSERT_TRUE(BuildDemoCompany(s, DemoCompanySize()).ok());
  ASSERT_TRUE(data::OpenCompanyFiles(s).ok());
  ASSERT_TRUE(data::ComputeFileCounts(s).ok());
  ASSERT_TRUE(timeclock::OpenTimeFile(s).ok());

  std::vector<timeclock::TimeRecord> records;
  ASSERT_TRUE(
      data::ScanRecords<timeclock::TimeRecord>(*s.File(timeclock::kTimeChannel), 1, 0,
                                               [&](int64_t, const timeclock::TimeRecord& r) {
                                                 records.push_back(r);
                                                 return true;
                                               })
          .ok());
  ASSERT_GE(records.size(), 20u);

  // Both maps are keyed by header record number: value sums dollars per client, hours sums hours
  // per technician.
  std::map<int64_t, double> value, hours;
  for (const timeclock::TimeRecord& r : records) {
    SCOPED_TRACE(r.TimeDescription);
    EXPECT_EQ(r.TimeYear, "26");
    EXPECT_EQ(r.TimeMonthDay.substr(0, 2), "11");
    const double h = timeclock::HoursOf(r);
    EXPECT_GT(h, 0);
    // Asserted, not just expected, because the next line reads the first character. Level 'A'
    // takes rate 0 and 'B' rate 1, so 1.5 hours at 'B' add 1.5 * kDemoHourlyRates[1].
    ASSERT_EQ(r.TimeRateLevel.size(), 1u);
    value[r.TimeAccountRecord] += h * kDemoHourlyRates[r.TimeRateLevel[0] - 'A'];
    hours[r.TimeEmployeeRecord] += h;
  }
  // The kind is not in the header, so this goes on to the look-up record the header names.
  auto kindOf = [&](int64_t header) {
    data::HeaderRecord h;
    EXPECT_TRUE(accounts::ReadHeader(s, header, &h).ok());
    data::LookupRecord l;
    EXPECT_TRUE(accounts::ReadLookupRecord(s, h.HdrLookupRecord, &l).ok());
    return l.LkpKind;
  };
  auto unbilled = [&](int64_t header) {
    data::HeaderRecord h;
    EXPECT_TRUE(accounts::ReadHeader(s, header, &h).ok());
    return h.HdrUnbilledTime;
  };
  // For a client, kind "1", HdrUnbilledTime holds dollars, compared to within a cent.
  for (const auto& [client, dollars] : value) {
    EXPECT_EQ(kindOf(client), "1");
    EXPECT_NEAR(unbilled(client), dollars, 0.01);
  }
  // For a technician, kind "5", the same field holds hours, hence the closer tolerance and no
  // rate.
  for (const auto& [employee, total] : hours) {
    EXPECT_EQ(kindOf(employee), "5");
    EXPECT_NEAR(unbilled(employee), total, 0.001);
  }
  // The calls must be spread over at least two technicians.
  EXPECT_GE(hours.size(), 2u);
}

}  // namespace
}  // namespace kestrel::start
