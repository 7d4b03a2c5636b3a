// The operations of the time clock: the time record file, the time of day as the operator
// types it, the hours of an entry, the hourly rates of item 7 and the postings of an entry's
// value to the client's unbilled time and its hours to the employee. The dialogue of 7.1 and
// the demo company call these; none of them draws anything.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/session.h"
#include "platform/clock.h"
#include "platform/status.h"
#include "timeclock/time_record.h"

namespace kestrel::timeclock {

inline constexpr int kTimeChannel = data::kWorkChannel8;
// The reserved item whose four prices are the hourly rates of levels A-D.
inline constexpr int64_t kTimeBillingItem = 7;

// Opens TB (created when missing) on kTimeChannel.
platform::Status OpenTimeFile(data::Session& s);

// The typed answer to a start or end question as HHMM. Empty: the present time of day.
// "H:MM" and "HH:MM" are read as such, anything else as a number; a typed value below 100 is
// hours ("9" is 9:00). Nothing when the time is refused: minutes above 59, past 23:59, or fewer
// than three digits (so midnight, 0, is refused).
std::optional<int> TimeOfDay(std::string_view answer, const platform::DateTime& now);
// HHMM as the screen shows it: "H:MM" or "HH:MM" right-aligned in 6 characters ("  9:00").
std::string TimeOfDayText(int hhmm);
// The end as written on a 12-hour clock: 1200 is added while it lies before the start.
int EndAfterStart(int startHhmm, int endHhmm);

// The hours and minutes texts of a record from HHMM (" 9" and "00").
void SetStart(TimeRecord* record, int hhmm);
void SetEnd(TimeRecord* record, int hhmm);
// The work date "MM-DD-YY" into TimeMonthDay and TimeYear, and back.
void SetWorkDate(TimeRecord* record, std::string_view mmddyy);
std::string WorkDateOf(const TimeRecord& record);

// The hours an entry is billed for: end minus start as hours and a fraction (1045 to 1115 is
// 0.5), in the precision the header fields keep.
double HoursOf(const TimeRecord& record);

// The elapsed time of an entry as whole hours and minutes 0-59.
struct Duration {
  int64_t hours = 0;
  int64_t minutes = 0;
};
// End hour minus start hour and end minute minus start minute, minutes not yet brought into
// 0-59: what the time reports add up.
Duration RawDurationOf(const TimeRecord& record);
// Minutes brought into 0-59 by moving whole hours.
Duration Normalized(Duration d);

// Appends the record at (file length / 57) + 1, or rewrites record `*number` when it is above
// 0; `*number` is the record written.
platform::Status WriteTimeRecord(data::Session& s, const TimeRecord& record, int64_t* number);
platform::Status ReadTimeRecord(data::Session& s, int64_t number, TimeRecord* record);

// The hourly rate of level "A"-"D" (item 7's price of that level); 0 when the item file is not
// open or the level is none of the four.
double HourlyRate(data::Session& s, std::string_view level);
// Sets the level's rate in item 7, leaving the rest of the item as it was.
platform::Status SetHourlyRate(data::Session& s, std::string_view level, double rate);

// What one entry adds to the account headers.
struct TimePosting {
  int64_t client = 0;    // 0: nothing to the client
  double amount = 0;     // dollars added to the client's unbilled time
  int64_t employee = 0;  // 0: nothing to the employee
  double hours = 0;      // hours added to the employee's unbilled hours
};
// The value of an entry at its level: hours x the level's hourly rate.
double EntryValue(data::Session& s, const TimeRecord& record);
// Adds the amount to the client's HdrUnbilledTime and the hours to the employee's as one
// journaled update (data/journaled.h): after a crash the company opens with both headers
// posted or neither. Each header is read and only that field rewritten.
platform::Status PostTimeToHeaders(data::Session& s, const TimePosting& posting);

}  // namespace kestrel::timeclock
