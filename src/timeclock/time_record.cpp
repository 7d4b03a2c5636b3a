/*
 * Maps the bytes of a TB record to the members of TimeRecord in one table of offset, width, code
 * and member.
 */
#include "timeclock/time_record.h"

namespace kestrel::timeclock {

std::span<const data::Field<TimeRecord>> TimeRecord::Fields() {
  using R = TimeRecord;
  using C = data::FieldCode;
  // Static because the returned span points into it. Each offset is the previous offset plus its
  // width, and the last field ends at 27 + 30 = 57, kRecordLength.
  static const data::Field<R> kFields[] = {
      {"TimeAccountRecord", 0, 4, C::kS4, &R::TimeAccountRecord},
      {"TimeJobNumber", 4, 4, C::kS4, &R::TimeJobNumber},
      {"TimeMonthDay", 8, 4, C::kText, &R::TimeMonthDay},
      {"TimeYear", 12, 2, C::kText, &R::TimeYear},
      {"TimeEmployeeRecord", 14, 4, C::kS4, &R::TimeEmployeeRecord},
      {"TimeStartHour", 18, 2, C::kRText, &R::TimeStartHour},
      {"TimeStartMinute", 20, 2, C::kText, &R::TimeStartMinute},
      {"TimeEndHour", 22, 2, C::kRText, &R::TimeEndHour},
      {"TimeEndMinute", 24, 2, C::kText, &R::TimeEndMinute},
      {"TimeRateLevel", 26, 1, C::kText, &R::TimeRateLevel},
      {"TimeDescription", 27, 30, C::kText, &R::TimeDescription},
  };
  return kFields;
}

}  // namespace kestrel::timeclock
