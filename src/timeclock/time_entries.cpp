/*
 * Turns what the operator types into the texts of a TB record, appends or rewrites that record,
 * and prices it from the rates of item 7. Clock times travel as HHMM numbers, are stored as
 * separate hour and minute texts, and are subtracted from those texts again when a duration is
 * wanted. Saving an entry and posting its value are separate calls, so a saved entry alone leaves
 * the account headers as they were. TB must be open on kTimeChannel first; otherwise the record
 * calls return an error.
 */
#include "timeclock/time_entries.h"

#include <cmath>

#include "accounts/account_file.h"
#include "data/codec.h"
#include "data/company_files.h"
#include "data/journaled.h"
#include "data/text.h"
#include "inventory/item_file.h"

namespace kestrel::timeclock {
namespace {

using platform::Status;

Status NoTimeFile() { return Status::IoError("TB is not open"); }

std::string TwoDigits(int64_t n) {
  std::string text = std::to_string(n % 100);
  return text.size() < 2 ? "0" + text : text;
}

int64_t NumberOf(std::string_view text) {
  return static_cast<int64_t>(std::trunc(data::ParseNumber(text)));
}

// A typed clock value must show hours and minutes: three digits at least, minutes 00-59 and
// no later than 23:59.
bool IsClockValue(int64_t hhmm) { return hhmm >= 100 && hhmm <= 2359 && hhmm % 100 <= 59; }

// The pointer aims into the caller's item, so one lookup serves both reading and setting a rate.
// Any other level, a lower-case letter included, gives nullptr.
double* PriceOfLevel(data::ItemRecord& item, std::string_view level) {
  if (level == "A") return &item.ItemPriceA;
  if (level == "B") return &item.ItemPriceB;
  if (level == "C") return &item.ItemPriceC;
  if (level == "D") return &item.ItemPriceD;
  return nullptr;
}

}  // namespace

Status OpenTimeFile(data::Session& s) {
  return data::OpenDataFile(s, kTimeChannel, kTimeBase, TimeRecord::kRecordLength);
}

std::optional<int> TimeOfDay(std::string_view answer, const platform::DateTime& now) {
  const std::string typed = data::Trim(answer);
  if (typed.empty()) {
    // The clock needs no reading of hours: before one o'clock it is refused like a typed 0.
    const int hhmm = now.hour * 100 + now.minute;
    if (!IsClockValue(hhmm)) return std::nullopt;
    return hhmm;
  }
  int64_t value = 0;
  if (typed.size() > 1 && typed[1] == ':') {
    value = NumberOf(typed.substr(0, 1)) * 100 + NumberOf(typed.substr(2));
  } else if (typed.size() > 2 && typed[2] == ':') {
    value = NumberOf(typed.substr(0, 2)) * 100 + NumberOf(typed.substr(3));
  } else {
    value = NumberOf(typed);
  }
  // Whole hours become HHMM here: "9" gives 900, while "24" gives 2400 and is refused below.
  if (value < 100) value *= 100;
  if (!IsClockValue(value)) return std::nullopt;
  return static_cast<int>(value);
}

std::string TimeOfDayText(int hhmm) {
  return data::RightAligned(std::to_string(hhmm / 100) + ":" + TwoDigits(hhmm % 100), 6);
}

// An end equal to the start stays as it is and gives no time. 1100 to 100 ends at 1300; 2300 to
// 100 needs two rounds and ends at 2500, so callers must accept hours above 23.
int EndAfterStart(int startHhmm, int endHhmm) {
  while (endHhmm < startHhmm) endHhmm += 1200;
  return endHhmm;
}

void SetStart(TimeRecord* record, int hhmm) {
  record->TimeStartHour = std::to_string(hhmm / 100);
  record->TimeStartMinute = TwoDigits(hhmm % 100);
}

void SetEnd(TimeRecord* record, int hhmm) {
  record->TimeEndHour = std::to_string(hhmm / 100);
  record->TimeEndMinute = TwoDigits(hhmm % 100);
}

// Takes the digits by position and skips the separators unread: "03-15-94" gives "0315" and "94".
// A text too short for a part leaves that part empty.
void SetWorkDate(TimeRecord* record, std::string_view mmddyy) {
  const std::string date(mmddyy);
  record->TimeMonthDay = date.size() >= 5 ? date.substr(0, 2) + date.substr(3, 2) : "";
  record->TimeYear = date.size() >= 8 ? date.substr(6, 2) : "";
}

std::string WorkDateOf(const TimeRecord& record) {
  const std::string md = data::Padded(record.TimeMonthDay, 4);
  return md.substr(0, 2) + "-" + md.substr(2, 2) + "-" + data::Padded(record.TimeYear, 2);
}

Duration RawDurationOf(const TimeRecord& record) {
  return Duration{NumberOf(record.TimeEndHour) - NumberOf(record.TimeStartHour),
                  NumberOf(record.TimeEndMinute) - NumberOf(record.TimeStartMinute)};
}

Duration Normalized(Duration d) {
  while (d.minutes < 0) {
    d.hours -= 1;
    d.minutes += 60;
  }
  while (d.minutes > 59) {
    d.hours += 1;
    d.minutes -= 60;
  }
  return d;
}

// Each pass trades one hour for sixty minutes, so the sum stays the same. 1045 to 1115 starts as 1
// hour and -30 minutes, becomes 0 and 30, and gives 0.5. An end before the start gives a negative
// result: 1000 to 930 is -0.5.
double HoursOf(const TimeRecord& record) {
  Duration d = RawDurationOf(record);
  while (d.hours < 0) {
    d.hours += 1;
    d.minutes -= 60;
  }
  while (d.minutes < 0) {
    d.hours -= 1;
    d.minutes += 60;
  }
  return data::RoundToS4(static_cast<double>(d.hours) + static_cast<double>(d.minutes) / 60.0);
}

Status WriteTimeRecord(data::Session& s, const TimeRecord& record, int64_t* number) {
  platform::RecordFile* file = s.File(kTimeChannel);
  if (!file) return NoTimeFile();
  // The division drops an incomplete last record: at 120 bytes there are two whole records and the
  // next is number 3. *number changes only after a successful write, so a failed append still
  // counts as a new entry.
  const int64_t n = *number > 0 ? *number : file->Length() / TimeRecord::kRecordLength + 1;
  Status status = data::WriteRecord(*file, n, record);
  if (status.ok()) *number = n;
  return status;
}

Status ReadTimeRecord(data::Session& s, int64_t number, TimeRecord* record) {
  platform::RecordFile* file = s.File(kTimeChannel);
  if (!file) return NoTimeFile();
  return data::ReadRecord(*file, number, record);
}

double HourlyRate(data::Session& s, std::string_view level) {
  if (!inventory::ItemFile(s)) return 0;
  data::ItemRecord item;
  if (!inventory::ReadItem(s, kTimeBillingItem, &item).ok()) return 0;
  const double* price = PriceOfLevel(item, level);
  return price ? *price : 0;
}

Status SetHourlyRate(data::Session& s, std::string_view level, double rate) {
  if (!inventory::ItemFile(s)) return Status::IoError("the item file is not open");
  data::ItemRecord item;
  Status status = inventory::ReadItem(s, kTimeBillingItem, &item);
  if (!status.ok()) return status;
  double* price = PriceOfLevel(item, level);
  if (!price) return Status::Invalid("no hourly rate level " + std::string(level));
  *price = rate;
  return inventory::WriteItem(s, kTimeBillingItem, item);
}

double EntryValue(data::Session& s, const TimeRecord& record) {
  return HoursOf(record) * HourlyRate(s, record.TimeRateLevel);
}

Status PostTimeToHeaders(data::Session& s, const TimePosting& posting) {
  // Dollars for a client and hours for an employee go into the same header field. Half an hour at
  // a rate of 40 adds 20 to the client and 0.5 to the employee.
  auto add = [&s](int64_t n, double value) {
    data::HeaderRecord header;
    Status status = accounts::ReadHeader(s, n, &header);
    if (!status.ok()) return status;
    return accounts::WriteHeaderUnbilledTime(s, n, header.HdrUnbilledTime + value);
  };
  return data::Journaled(s, [&] {
    if (posting.client > 0) {
      Status status = add(posting.client, posting.amount);
      if (!status.ok()) return status;
    }
    if (posting.employee > 0) return add(posting.employee, posting.hours);
    return Status::Ok();
  });
}

}  // namespace kestrel::timeclock
