// The billed time reports of menu 7.2-7.6, printed from TB for a range of work dates: the time
// summed per client (7.2) or per employee (7.3), and one line per entry of one client (7.4), of
// one employee (7.5) or of everyone (7.6). Each ends with the total time reported.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/session.h"
#include "platform/status.h"
#include "timeclock/time_entries.h"
#include "timeclock/time_record.h"

namespace kestrel::timeclock {

enum class TimeReportKind {
  kClientSummary = 2,
  kEmployeeSummary = 3,
  kClientDetail = 4,
  kEmployeeDetail = 5,
  kAllDetail = 6,
};

inline constexpr char kTimeReportTitle[] = "BILLED TIME REPORT";
inline constexpr char kTimeReportStatus[] = "Printing BILLED TIME REPORT.  Press Esc for menu...";

// Re-entry of 7.4 after the receivable account dialogue that F9 opened.
inline constexpr int kResumeClientTimeReportStep = 7041;

// A range of work dates, both ends included; years of two digits below 80 are 20YY.
struct TimeRange {
  std::string from;  // "MM-DD-YY"
  std::string to;
};
bool InTimeRange(const TimeRecord& record, const TimeRange& range);

// The time summed per key (client or employee record) in the order each key first appears;
// minutes not yet brought into 0-59.
struct TimeSum {
  int64_t key = 0;
  Duration time;
};
// Adds the record's raw duration to its key's sum (a new key goes to the end).
void AddToSummary(std::vector<TimeSum>& sums, int64_t key, const TimeRecord& record);

// The printed texts: the duration "h:mm" with the hours right-aligned in two places (" 1:30"),
// the summary time with at least two digits of hours ("01:30", "112:05") and the total line.
std::string DurationText(Duration normalized);
std::string SummaryTimeText(Duration normalized);
std::string TotalTimeLine(Duration raw);

// The report as the menu runs it: dates, the client or employee, the printer, the report.
void TimeReport(data::Session& s, TimeReportKind kind);

// The step functions of 7.2-7.6 and the 7.4 re-entry.
void TimeSummaryByClient(data::Session& s);
void TimeSummaryByEmployee(data::Session& s);
void TimeDetailByClient(data::Session& s);
void TimeDetailByEmployee(data::Session& s);
void TimeDetailOfAll(data::Session& s);
void ResumeTimeDetailByClient(data::Session& s);

}  // namespace kestrel::timeclock
