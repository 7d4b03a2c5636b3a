// TB: the time record file of the time clock (57-byte records, channel 8 while a time clock
// function runs). There is no control record: record 1 is the first entry, and a new entry is
// appended as record (file length / 57) + 1.
//
//   offset width code   field                meaning
//    0      4   S4     TimeAccountRecord    ACCTHDR record of the receivable account billed
//    4      4   S4     TimeJobNumber        job number
//    8      4   text   TimeMonthDay         work date month and day, "MMDD"
//   12      2   text   TimeYear             work date year, "YY"
//   14      4   S4     TimeEmployeeRecord   ACCTHDR record of the employee; 0 = none
//   18      2   rtext  TimeStartHour        start hour, right-aligned (" 9", "13")
//   20      2   text   TimeStartMinute      start minute, "00"-"59"
//   22      2   rtext  TimeEndHour          end hour, right-aligned; above 23 when the end
//                                           was written on a 12-hour clock (1100 to 100)
//   24      2   text   TimeEndMinute        end minute
//   26      1   text   TimeRateLevel        hourly rate level "A"-"D"
//   27     30   text   TimeDescription      job description or remarks
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "data/record_codec.h"

namespace kestrel::timeclock {

inline constexpr char kTimeBase[] = "TB";

struct TimeRecord {
  static constexpr int kRecordLength = 57;
  static std::span<const data::Field<TimeRecord>> Fields();

  int64_t TimeAccountRecord = 0;
  // A job number is kept as typed; it need not be a whole number an S4 holds exactly.
  double TimeJobNumber = 0;
  std::string TimeMonthDay;
  std::string TimeYear;
  int64_t TimeEmployeeRecord = 0;
  std::string TimeStartHour;
  std::string TimeStartMinute;
  std::string TimeEndHour;
  std::string TimeEndMinute;
  std::string TimeRateLevel;
  std::string TimeDescription;

  bool operator==(const TimeRecord&) const = default;
};

}  // namespace kestrel::timeclock
