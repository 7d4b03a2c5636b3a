/*
 * Fills the time file with invented service calls and posts each one as soon as it is written. Two
 * index lists, technicians and clients, are built first; then each technician gets a chain of
 * calls on each weekday of the period, where a start follows from the previous end plus travel.
 * The choices come from the caller's `random` in a fixed order, so adding, dropping or moving a
 * draw shifts the entries that come after it.
 */
#include "start/demo_time.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "timeclock/time_entries.h"

namespace kestrel::start {
namespace {

using platform::Status;
namespace chrono = std::chrono;

constexpr const char* kServiceCalls[] = {
    "Copier maintenance", "Printer repair",      "Toner and drum change",
    "Workstation set-up", "Network check",       "Fax line test",
    "Shredder service",   "Label printer setup", "Quarterly inspection",
};

// The first days of the last three weeks of the year: the 8th to the 28th of its last month.
constexpr unsigned kFirstDay = 8;
// Day 28 exists in every month, so a date built within these limits is valid in February too.
constexpr unsigned kLastDay = 28;

std::string DateText(const chrono::year_month_day& d) {
  char text[16];
  std::snprintf(text, sizeof text, "%02u-%02u-%02d", static_cast<unsigned>(d.month()),
                static_cast<unsigned>(d.day()), static_cast<int>(d.year()) % 100);
  return text;
}

}  // namespace

Status PostDemoTimeEntries(data::Session& s, const DemoSize& size, const DemoBooks& books,
                           DemoRandom& random, int64_t* entries) {
  *entries = 0;
  std::vector<size_t> technicians, clients;
  for (size_t i = 0; i < books.employees.size(); ++i)
    if (books.employees[i].technician) technicians.push_back(i);
  for (size_t i = 0; i < books.customers.size(); ++i)
    if (books.customers[i].contract) clients.push_back(i);
  // Without contract customers, all customers serve as clients. If either list is still empty, the
  // routine ends with a count of 0 before the file is opened, and no index is drawn from an empty
  // range.
  if (clients.empty())
    for (size_t i = 0; i < books.customers.size(); ++i) clients.push_back(i);
  if (technicians.empty() || clients.empty()) return Status::Ok();

  Status st = timeclock::OpenTimeFile(s);
  if (!st.ok()) return st;
  // Months counted from 0 for January of the first year: firstMonth 4 with 12 months gives 3 + 11
  // = 14, which is month 3 of the following year.
  const int lastMonthIndex = size.firstMonth - 1 + size.months - 1;
  const chrono::year year{size.firstYear + lastMonthIndex / 12};
  const chrono::month month{static_cast<unsigned>(lastMonthIndex % 12 + 1)};
  for (unsigned day = kFirstDay; day <= kLastDay; ++day) {
    const chrono::year_month_day date{year / month / chrono::day{day}};
    const chrono::weekday weekday{chrono::sys_days{date}};
    if (weekday == chrono::Saturday || weekday == chrono::Sunday) continue;
    for (size_t technician : technicians) {
      int start = 800 + static_cast<int>(random.Between(0, 3)) * 15;
      const int64_t calls = random.Between(1, 3);
      // Starts lie on quarter hours before 1600 and a call lasts at most 150 minutes, so the
      // latest end is 1545 plus 2:30, or 1815, and no call crosses midnight.
      for (int64_t call = 0; call < calls && start < 1600; ++call) {
        const size_t client = clients[static_cast<size_t>(
            random.Between(0, static_cast<int64_t>(clients.size()) - 1))];
        const DemoAccount& customer = books.customers[client];
        const int minutes = static_cast<int>(random.Between(2, 10)) * 15;
        // HHMM values cannot be added to directly: 845 is 525 minutes, 90 more make 615, and that
        // is written back as 1015.
        const int startMinutes = start / 100 * 60 + start % 100;
        const int endMinutes = startMinutes + minutes;
        const int end = endMinutes / 60 * 100 + endMinutes % 60;

        timeclock::TimeRecord record;
        record.TimeAccountRecord = customer.header;
        record.TimeEmployeeRecord = books.employees[technician].header;
        record.TimeJobNumber = static_cast<double>(2600 + client);
        timeclock::SetWorkDate(&record, DateText(date));
        timeclock::SetStart(&record, start);
        timeclock::SetEnd(&record, end);
        record.TimeRateLevel = std::string(1, customer.priceLevel);
        record.TimeDescription = kServiceCalls[random.Between(0, std::size(kServiceCalls) - 1)];
        int64_t number = 0;
        if (!(st = timeclock::WriteTimeRecord(s, record, &number)).ok()) return st;
        const timeclock::TimePosting posting{record.TimeAccountRecord,
                                             timeclock::EntryValue(s, record),
                                             record.TimeEmployeeRecord, timeclock::HoursOf(record)};
        st = timeclock::PostTimeToHeaders(s, posting);
        if (!st.ok()) return st;
        // Counted only once both written and posted, so after an error return the count covers the
        // finished entries.
        ++*entries;
        // Travel to the next call.
        const int next = endMinutes + static_cast<int>(random.Between(1, 4)) * 15;
        start = next / 60 * 100 + next % 60;
      }
    }
  }
  return s.File(timeclock::kTimeChannel)->Sync();
}

}  // namespace kestrel::start
