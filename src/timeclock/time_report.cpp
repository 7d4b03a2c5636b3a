/*
 * Asks for a date range and, for the details by client or employee, an account, then scans TB and
 * prints either a line per matching entry or a line per account, closing with the total time. Each
 * question returns the step to go to next, which is how the operator can move back as well as
 * forward. Durations are added up raw, as separate hours and minutes, and brought into 0-59
 * minutes for display. Start opens the account files and TB before any question, since the scan
 * relies on the open channel.
 */
#include "timeclock/time_report.h"

#include <functional>

#include "accounts/account_file.h"
#include "accounts/account_names.h"
#include "data/date_key.h"
#include "data/text.h"
#include "ui/account_prompt.h"
#include "ui/colours.h"
#include "ui/date_entry.h"
#include "ui/dates.h"
#include "ui/picture.h"
#include "ui/printing.h"
#include "ui/report_writer.h"
#include "ui/screen_services.h"

namespace kestrel::timeclock {
namespace {

using platform::Status;

// Records between two looks at the keyboard while a summary adds up without printing.
constexpr int64_t kRecordsBetweenPolls = 512;

// Keeps every digit, so 120 hours stay "120", and puts the sign before the padding: -5 gives
// "-05".
std::string TwoDigits(int64_t n) {
  if (n < 0) return "-" + TwoDigits(-n);
  std::string text = std::to_string(n);
  return text.size() < 2 ? "0" + text : text;
}

std::string Number5(double n) { return ui::FormatPicture("#####", n); }

// Years compare as numbers and month-days as text, which sorts properly because "MMDD" has a fixed
// width with leading zeros.
struct YearAndDay {
  int year = 0;
  std::string monthDay;
};

YearAndDay YearAndDayOf(std::string_view twoDigitYear, std::string_view monthDay) {
  const int yy = static_cast<int>(data::ParseNumber(twoDigitYear));
  return YearAndDay{data::FullYear(yy), data::Padded(monthDay, 4)};
}

YearAndDay YearAndDayOfDate(const std::string& mmddyy) {
  // Padding keeps the substr calls within range when the date is empty or short.
  const std::string d = data::Padded(mmddyy, 8);
  return YearAndDayOf(d.substr(6, 2), d.substr(0, 2) + d.substr(3, 2));
}

bool IsSummary(TimeReportKind kind) {
  return kind == TimeReportKind::kClientSummary || kind == TimeReportKind::kEmployeeSummary;
}

// What the operator chose before the printing starts.
struct Selection {
  TimeRange range;
  int64_t account = 0;  // 7.4 client, 7.5 employee
};

class Report {
 public:
  Report(data::Session& s, TimeReportKind kind) : s_(s), kind_(kind) {}

  void Run();

 private:
  enum class Step { kFrom, kTo, kAccount, kPrint, kDone };

  Step AskFrom();
  Step AskTo();
  Step AskAccount();
  Step Print();
  void Heading(ui::ReportWriter& w);
  bool Selected(const TimeRecord& record) const;
  bool DetailLine(ui::ReportWriter& w, const TimeRecord& record);
  bool SummaryLines(ui::ReportWriter& w, const std::vector<TimeSum>& sums);

  data::Session& s_;
  TimeReportKind kind_;
  Selection selection_;
  // Hours and minutes add up apart, without carrying: 0:45 and 0:30 leave 0 hours and 75 minutes
  // until TotalTimeLine turns them into 1 hour 15.
  Duration total_;
};

void Report::Run() {
  Step step = Step::kFrom;
  while (step != Step::kDone) {
    switch (step) {
      case Step::kFrom:
        step = AskFrom();
        break;
      case Step::kTo:
        step = AskTo();
        break;
      case Step::kAccount:
        step = AskAccount();
        break;
      case Step::kPrint:
        step = Print();
        break;
      case Step::kDone:
        break;
    }
  }
}

Report::Step Report::AskFrom() {
  ui::DateRequest request;
  request.prompt = "11  Enter STARTING DATE ";
  request.defaultDate = s_.state.TimeReportStartDate;
  ui::DateAnswer answer = ui::AskDate(s_, request);
  // There is no earlier question to go back to, so anything but an entered date ends the report.
  if (!answer.Entered()) return Step::kDone;
  // Kept in the session as well, so the date is the default when the question comes up again.
  s_.state.TimeReportStartDate = selection_.range.from = answer.date;
  return Step::kTo;
}

Report::Step Report::AskTo() {
  ui::DateRequest request;
  request.prompt = "12  Enter ENDING DATE ";
  request.defaultDate = s_.state.TimeReportEndDate;
  ui::DateAnswer answer = ui::AskDate(s_, request);
  if (answer.EscPressed) return Step::kDone;
  if (answer.PreviousStepRequested) return Step::kFrom;
  s_.state.TimeReportEndDate = selection_.range.to = answer.date;
  return Step::kAccount;
}

Report::Step Report::AskAccount() {
  const bool client = kind_ == TimeReportKind::kClientDetail;
  if (!client && kind_ != TimeReportKind::kEmployeeDetail) return Step::kPrint;
  ui::AccountRequest request;
  request.prompt =
      client ? "0  Enter ACCOUNT NAME/NUMBER  F6=LB  F9=Add/Update" : "13  Enter EMPLOYEE NUMBER";
  request.employee = !client;
  for (;;) {
    ui::AccountAnswer answer = ui::AskAccount(s_, request);
    if (answer.EscPressed) return Step::kDone;
    if (answer.PreviousStepRequested) return Step::kTo;
    if (answer.AddUpdateRequested) {
      // F9 ends this report and leaves two codes in the session: the dialogue to run next and the
      // step that brings the operator back here. Start has cleared StepCode before the questions
      // begin.
      s_.state.ReturnStepCode = kResumeClientTimeReportStep;
      s_.state.StepCode = data::kAddUpdateReceivableStep;
      return Step::kDone;
    }
    // Without a record number the question is simply put again.
    if (answer.record > 0) {
      selection_.account = answer.record;
      return Step::kPrint;
    }
  }
}

void Report::Heading(ui::ReportWriter& w) {
  const data::Profile& profile = s_.state.profile;
  w.CompanyHeading();
  w.Blank();
  w.Line(ui::PrintRow().At(32, kTimeReportTitle));
  w.Blank();
  w.Line(ui::PrintRow()
             .At(34, "DATE  " + ui::ToOperatorFormat(profile, data::TodayDate(profile)))
             .At(70, "PAGE " + std::to_string(w.Page())));
  w.Blank();
  w.Line("FROM:  " + ui::ToOperatorFormat(profile, selection_.range.from));
  w.Line("TO:    " + ui::ToOperatorFormat(profile, selection_.range.to));
  w.Blank();
  if (IsSummary(kind_)) {
    w.Line(ui::PrintRow()
               .At(1, kind_ == TimeReportKind::kClientSummary ? " ACCOUNT" : "EMPLOYEE")
               .At(20, "NAME")
               .At(60, "TIME"));
  } else {
    w.Line(ui::PrintRow()
               .At(1, "ACCOUNT")
               .At(11, "JOB")
               .At(18, "DATE")
               .At(26, "EMP")
               .At(31, "START")
               .At(38, "END")
               .At(43, "TOTAL")
               .At(49, "HOURLY RATE AND DESCRIPTION"));
  }
  w.Blank();
}

bool Report::Selected(const TimeRecord& record) const {
  if (!InTimeRange(record, selection_.range)) return false;
  if (kind_ == TimeReportKind::kClientDetail) return record.TimeAccountRecord == selection_.account;
  if (kind_ == TimeReportKind::kEmployeeDetail)
    return record.TimeEmployeeRecord == selection_.account;
  return true;
}

// The total takes the raw difference, only the printed column is normalized: 1045 to 1115 adds 1
// hour and -30 minutes and shows 0:30. False from the writer ends the scan.
bool Report::DetailLine(ui::ReportWriter& w, const TimeRecord& record) {
  const Duration raw = RawDurationOf(record);
  total_.hours += raw.hours;
  total_.minutes += raw.minutes;
  ui::PrintRow row;
  row.At(1, Number5(static_cast<double>(record.TimeAccountRecord)))
      .At(10, Number5(record.TimeJobNumber))
      .At(16, ui::ToOperatorFormat(s_.state.profile, WorkDateOf(record)))
      .At(25, Number5(static_cast<double>(record.TimeEmployeeRecord)))
      .At(31, data::RightAligned(record.TimeStartHour, 2) + ":" + record.TimeStartMinute)
      .At(37, data::RightAligned(record.TimeEndHour, 2) + ":" + record.TimeEndMinute)
      .At(43, DurationText(Normalized(raw)))
      .At(49, record.TimeRateLevel + "-" + record.TimeDescription);
  return w.Line(row);
}

bool Report::SummaryLines(ui::ReportWriter& w, const std::vector<TimeSum>& sums) {
  for (const TimeSum& sum : sums) {
    const Duration time = Normalized(sum.time);
    data::LookupRecord lookup;
    // The check comes first because a failed header read goes to RequireOk. A key that is no
    // account record, such as an entry without an employee may carry, still gets its line and its
    // share of the total, with an empty name.
    if (accounts::IsAccountRecord(s_, sum.key)) {
      data::HeaderRecord header;
      accounts::RequireOk(accounts::ReadHeader(s_, sum.key, &header), "read the account");
      if (header.HdrLookupRecord > 0)
        accounts::ReadLookupRecord(s_, header.HdrLookupRecord, &lookup).IgnoreError();
    }
    ui::PrintRow row;
    row.At(1, data::Trim(accounts::AccountNumberText(lookup.LkpAccountId, sum.key)))
        .At(20, data::Trim(lookup.LkpName))
        .At(60, SummaryTimeText(time));
    if (!w.Line(row)) return false;
    total_.hours += time.hours;
    total_.minutes += time.minutes;
  }
  return true;
}

Report::Step Report::Print() {
  ui::ReportWriter::Options options;
  options.heading = [this](ui::ReportWriter& w) { Heading(w); };
  // Detail lines never start a new page; the summaries break at the usual place.
  if (!IsSummary(kind_)) options.pageFull = 1 << 30;
  ui::ReportWriter w(s_, options);
  ui::PrintAnswer ready = w.Start();
  if (ready.EscPressed) return Step::kDone;
  if (ready.PreviousStepRequested) {
    // Going back leads to the last question this kind of report really asked.
    const bool asksAccount =
        kind_ == TimeReportKind::kClientDetail || kind_ == TimeReportKind::kEmployeeDetail;
    return asksAccount ? Step::kAccount : Step::kTo;
  }
  ui::ShowPromptLine(s_, kTimeReportStatus);

  platform::RecordFile* file = s_.File(kTimeChannel);
  std::vector<TimeSum> sums;
  bool going = true;
  int64_t sincePoll = 0;
  Status scan = data::ScanRecords<TimeRecord>(*file, 1, 0, [&](int64_t, const TimeRecord& record) {
    // Entries outside the selection return first, so only selected ones count towards the next
    // look at the keyboard.
    if (!Selected(record)) return true;
    if (!IsSummary(kind_)) return going = DetailLine(w, record);
    if (++sincePoll >= kRecordsBetweenPolls) {
      sincePoll = 0;
      if (ui::ListingPause(s_, "") == ui::ListingAction::kStop) return going = false;
    }
    AddToSummary(sums,
                 kind_ == TimeReportKind::kClientSummary ? record.TimeAccountRecord
                                                         : record.TimeEmployeeRecord,
                 record);
    return true;
  });
  accounts::RequireOk(scan, "read the time record file");
  // A stopped listing gets neither summary lines nor a total, which would cover only part of the
  // entries; Finish still runs.
  if (going && IsSummary(kind_)) going = SummaryLines(w, sums);
  if (going && w.Blank()) w.Line(TotalTimeLine(total_));
  w.Finish().IgnoreError();
  return Step::kDone;
}

// Each run builds a new Report, so total_ starts at zero. When the account files cannot be opened,
// it returns before StepCode is touched.
void Start(data::Session& s, TimeReportKind kind) {
  if (!accounts::OpenAccountFiles(s)) return;
  s.state.StepCode = 0;
  accounts::RequireOk(OpenTimeFile(s), "open the time record file");
  Report(s, kind).Run();
}

}  // namespace

// Both ends are included, and month and day matter only in the first and last year. For 11-15-94
// to 02-10-95, 12-20-94 passes because "1220" is not below "1115", and 03-01-95 fails because
// "0301" is above "0210". A range whose end lies before its start selects nothing.
bool InTimeRange(const TimeRecord& record, const TimeRange& range) {
  const YearAndDay at = YearAndDayOf(record.TimeYear, record.TimeMonthDay);
  const YearAndDay from = YearAndDayOfDate(range.from);
  const YearAndDay to = YearAndDayOfDate(range.to);
  if (at.year < from.year || at.year > to.year) return false;
  if (at.year == from.year && at.monthDay < from.monthDay) return false;
  if (at.year == to.year && at.monthDay > to.monthDay) return false;
  return true;
}

// A new key goes to the end, so the summary lists accounts in the order they first appear in TB,
// not by number.
void AddToSummary(std::vector<TimeSum>& sums, int64_t key, const TimeRecord& record) {
  const Duration raw = RawDurationOf(record);
  for (TimeSum& sum : sums) {
    if (sum.key != key) continue;
    sum.time.hours += raw.hours;
    sum.time.minutes += raw.minutes;
    return;
  }
  sums.push_back(TimeSum{key, raw});
}

// Expects minutes already within 0-59; half an hour gives " 0:30", against "00:30" from
// SummaryTimeText.
std::string DurationText(Duration d) {
  return data::RightAligned(std::to_string(d.hours), 2) + ":" + TwoDigits(d.minutes);
}

std::string SummaryTimeText(Duration d) { return TwoDigits(d.hours) + ":" + TwoDigits(d.minutes); }

// Takes the sum as added up, so callers need not normalize: 3 hours and 75 minutes print as 4
// HOURS 15 MNUTES.
std::string TotalTimeLine(Duration raw) {
  const Duration d = Normalized(raw);
  return "TOTAL TIME: " + ui::PlainNumber(static_cast<double>(d.hours)) + " HOURS " +
         TwoDigits(d.minutes) + " MNUTES";
}

void TimeReport(data::Session& s, TimeReportKind kind) { Start(s, kind); }

void TimeSummaryByClient(data::Session& s) { TimeReport(s, TimeReportKind::kClientSummary); }
void TimeSummaryByEmployee(data::Session& s) { TimeReport(s, TimeReportKind::kEmployeeSummary); }
void TimeDetailByClient(data::Session& s) { TimeReport(s, TimeReportKind::kClientDetail); }
void TimeDetailByEmployee(data::Session& s) { TimeReport(s, TimeReportKind::kEmployeeDetail); }
void TimeDetailOfAll(data::Session& s) { TimeReport(s, TimeReportKind::kAllDetail); }
// Sets the menu group's colours again after the account dialogue, then begins at the first
// question with the dates kept in the session as defaults.
void ResumeTimeDetailByClient(data::Session& s) {
  ui::SetGroupColours(s, s.state.MenuGroup);
  TimeReport(s, TimeReportKind::kClientDetail);
}

}  // namespace kestrel::timeclock
