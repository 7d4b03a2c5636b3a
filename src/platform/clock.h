// Clock: the system date and time of day.
#pragma once

namespace kestrel::platform {

struct DateTime {
  int year = 2000;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  bool operator==(const DateTime&) const = default;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime Now() = 0;
};

class SystemClock : public Clock {
 public:
  DateTime Now() override;
};

}  // namespace kestrel::platform
