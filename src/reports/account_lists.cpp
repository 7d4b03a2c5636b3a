/*
 * Asks for a format, a range of account numbers and, for labels, an export file, then walks the
 * name index once and hands each account found to one of three outputs: the report writer, the
 * export file or the printer. The questions run as a small step machine in which the operator can
 * go back one question. The walk knows nothing of the output; it calls a visitor, and a visitor
 * that returns false ends it. A list's writer is started before the range is asked, so leaving the
 * later questions must end it through EndList.
 */
#include "reports/account_lists.h"

#include <memory>
#include <optional>

#include "accounts/account_header_fields.h"
#include "accounts/account_names.h"
#include "data/date_key.h"
#include "data/lookup_record.h"
#include "data/record_codec.h"
#include "data/text.h"
#include "reports/labels.h"
#include "ui/account_prompt.h"
#include "ui/dates.h"
#include "ui/line_editor.h"
#include "ui/name_index.h"
#include "ui/printing.h"
#include "ui/screen_services.h"

namespace kestrel::reports {
namespace {

using accounts::Account;
using accounts::AccountKind;
using platform::Status;

using data::kMainMenuStep;
constexpr int kFirstIndexEntry = data::kFirstLookupEntry;
// An account number longer than this cannot be a header record (S4 record numbers).
constexpr size_t kMaxNumberDigits = 8;

constexpr int kCustomerTitleColumn = 30;
constexpr int kVendorTitleColumn = 35;
constexpr int kDateColumn = 33;
constexpr int kNameHeadColumn = 34;
constexpr int kPageColumn = 70;

std::string ListLine(const ui::PrintRow& row) { return data::TrimRight(row.Text()); }

// A typed account number: digits only.
std::optional<int64_t> AccountNumberOf(const std::string& text) {
  // The length limit keeps the number well inside what std::stoll can hold, and the digit test
  // below leaves it no text to throw on. "00012" gives 12; "12A", "-5" and a nine-digit number
  // give nothing.
  if (text.empty() || text.size() > kMaxNumberDigits) return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  return std::stoll(text);
}

enum class Answer { kNumber, kEsc, kPrevious };

// One of the two account number questions; a refused answer beeps and asks again.
Answer AskAccountNumber(data::Session& s, const std::string& prompt, int64_t defaultNumber,
                        int64_t* number) {
  for (;;) {
    ui::LineRequest request;
    request.prompt = prompt + std::to_string(defaultNumber);
    request.offersListBox = true;
    ui::LineResult answer = ui::AskLine(s, request);
    if (answer.EscPressed) return Answer::kEsc;
    if (answer.PreviousStepRequested) return Answer::kPrevious;
    if (answer.ListChoice) {
      *number = *answer.ListChoice;
      return Answer::kNumber;
    }
    if (answer.ListBoxRequested) continue;
    if (answer.text.empty()) {
      *number = defaultNumber;
      return Answer::kNumber;
    }
    if (std::optional<int64_t> typed = AccountNumberOf(answer.text)) {
      *number = *typed;
      return Answer::kNumber;
    }
    s.platform.screen.Beep();
  }
}

// The export file question: a name is created at once (replacing a file of that name); an
// empty answer leaves the labels to the printer. A name with "." or one that cannot be
// created beeps and asks again.
Answer AskExportFile(data::Session& s, std::unique_ptr<LabelExport>* exportFile) {
  for (;;) {
    ui::LineRequest request;
    request.prompt = kExportFilePrompt;
    ui::LineResult answer = ui::AskLine(s, request);
    if (answer.EscPressed) return Answer::kEsc;
    if (answer.PreviousStepRequested) return Answer::kPrevious;
    if (answer.text.empty()) {
      exportFile->reset();
      return Answer::kNumber;
    }
    if (!RefusedExportName(answer.text)) {
      auto file = std::make_unique<LabelExport>(s, answer.text);
      if (file->Create().ok()) {
        *exportFile = std::move(file);
        return Answer::kNumber;
      }
    }
    s.platform.screen.Beep();
  }
}

std::unique_ptr<ui::ReportWriter> MakeListWriter(data::Session& s, AccountKind kind) {
  ui::ReportWriter::Options options;
  // The heading is called after this function has returned, so the kind is captured by value; the
  // session is held by reference and must outlive the writer.
  options.heading = [&s, kind](ui::ReportWriter& w) { PrintListHeading(s, kind, w); };
  options.interruptedMessage = kListInterrupted;
  return std::make_unique<ui::ReportWriter>(s, options);
}

// Does nothing without a writer, and clears the pointer after finishing, so the dialogue can call
// it for a list or for labels without finishing a job twice.
void EndList(std::unique_ptr<ui::ReportWriter>& writer) {
  if (!writer) return;
  // A printer that failed has had its say on the paper; the menu returns either way.
  writer->Finish().IgnoreError();
  writer.reset();
}

// The space bar and Esc between the accounts of labels and the export file (the list's report
// writer tests them between its lines).
bool GoOnWalking(data::Session& s) {
  return ui::ListingPause(s, kListInterrupted) == ui::ListingAction::kGoOn;
}

void RequireOk(const Status& status, const std::string& what) { accounts::RequireOk(status, what); }

}  // namespace

Status WalkListedAccounts(data::Session& s, const ListRange& range,
                          const std::function<bool(const Account&)>& visit) {
  platform::RecordFile* lookup = s.File(data::kLookupChannel);
  const int64_t lookupCount = s.state.counts.LookupCount;
  if (lookup == nullptr) return Status::Invalid("the name index is not open");
  const char kind = accounts::WordsOf(range.kind).lookupKind;
  // Equal ends mean one account, which allows two short cuts: starting at its own index record and
  // stopping after the first visit.
  const bool single = range.start == range.end;

  int64_t first = kFirstIndexEntry;
  if (single && accounts::IsAccountRecord(s, range.start)) {
    data::HeaderRecord header;
    Status status = accounts::ReadHeader(s, range.start, &header);
    if (!status.ok()) return status;
    const int64_t link = header.HdrLookupRecord;
    // Only an index record that names the account itself is a place to start from; any other
    // link (a damaged header) would skip accounts, so the walk then starts at the top.
    if (link >= kFirstIndexEntry && link <= lookupCount &&
        ui::ReadLookup(s, link).LkpHeaderRecord == range.start)
      first = link;
  }
  if (lookupCount < first) return Status::Ok();

  // The scan's callback can only say go on or stop, so a load error is carried out through this
  // variable; at the end it takes precedence over the scan's own status.
  Status failure;
  Status scan = data::ScanRecords<data::LookupRecord>(
      *lookup, first, lookupCount, [&](int64_t, const data::LookupRecord& record) {
        if (ui::IsEndSentinel(record)) return false;
        if (ui::IsFreeSlot(record)) return true;
        if (record.LkpKind.empty() || record.LkpKind[0] != kind) return true;
        const int64_t n = record.LkpHeaderRecord;
        // Tested before LoadAccount, so accounts outside the range cost no further reading. A
        // range whose end lies below its start, such as 50 to 10, matches no number, and the walk
        // visits nothing.
        if (n < range.start || n > range.end) return true;
        Account account;
        Status status = accounts::LoadAccount(s, n, &account);
        if (status.IsNotFound()) return true;
        if (!status.ok()) {
          failure = status;
          return false;
        }
        account.lookup = record;
        if (!visit(account)) return false;
        return !single;
      });
  return failure.ok() ? scan : failure;
}

std::string ListedTelephone(const std::string& storedTelephone) {
  std::string shown = accounts::TelephoneShown(storedTelephone);
  size_t first = shown.find_first_not_of(' ');
  // A stored number that comes out as blanks becomes an empty string; ListEntryLines relies on
  // this when it decides whether the telephone line is needed.
  return first == std::string::npos ? std::string() : shown.substr(first);
}

std::vector<std::string> ListEntryLines(const Account& account) {
  const std::string name = data::TrimRight(account.lookup.LkpName);
  const std::string address1 = data::TrimRight(account.header.HdrAddress1);
  const std::string address2 = data::TrimRight(account.header.HdrAddress2);
  const std::string address3 = data::TrimRight(account.address3);
  // The lengths are added without the ", " between the parts. Parts of 20, 18, 15 and 7 characters
  // make exactly 60 and are broken; with 6 in the last they make 59 and stay on one line. The
  // break also needs a second or third address line, so a long name and first address line alone
  // are not divided.
  const bool longAddress = name.size() + address1.size() + address2.size() + address3.size() >=
                           static_cast<size_t>(kListLineBreakLength);

  std::vector<std::string> lines;
  ui::PrintRow row;
  row.At(1, accounts::AccountNumberText(account.lookup.LkpAccountId, account.headerRecord));
  std::string text = name;
  if (!address1.empty()) text += ", " + address1;

  // The third line follows the second; an account with a third line and no second one still
  // shows it, in the second line's place.
  std::string rest = address2.empty() ? address3 : address2;
  if (!address2.empty() && !address3.empty()) rest += ", " + address3;
  if (!rest.empty()) {
    text += ", ";
    if (longAddress) {
      lines.push_back(ListLine(row.At(kListNameColumn, text)));
      row = ui::PrintRow();
      text.clear();
    }
    text += rest;
  }
  lines.push_back(ListLine(row.At(kListNameColumn, text)));

  const std::string phone = ListedTelephone(account.header.HdrTelephone);
  if (!account.remarks.empty() || !phone.empty())
    lines.push_back(
        ListLine(ui::PrintRow().At(kListNameColumn, account.remarks + "   Phone: " + phone)));
  return lines;
}

void PrintListHeading(data::Session& s, AccountKind kind, ui::ReportWriter& w) {
  w.CompanyHeading();
  w.Blank();
  if (kind == AccountKind::kPayable)
    w.Line(ui::PrintRow().At(kVendorTitleColumn, "VENDOR LIST"));
  else
    w.Line(ui::PrintRow().At(kCustomerTitleColumn, "CLIENT / CUSTOMER LIST"));
  w.Blank();
  const data::Profile& profile = s.state.profile;
  w.Line(ui::PrintRow().At(kDateColumn,
                           "DATE:  " + ui::ToOperatorFormat(profile, data::TodayDate(profile))));
  w.Blank(2);
  w.Line(ui::PrintRow()
             .At(1, " NUMBER")
             .At(kNameHeadColumn, "NAME & ADDRESS")
             .At(kPageColumn, "PAGE " + std::to_string(w.Page())));
  w.Blank();
}

void AccountListOrLabels(data::Session& s, AccountKind kind) {
  if (!accounts::OpenAccountFiles(s)) return;
  s.state.StepCode = kMainMenuStep;
  ui::InstallLookupHooks();

  ListOptions options;
  options.range.kind = kind;
  std::unique_ptr<ui::ReportWriter> writer;
  std::unique_ptr<LabelExport> exportFile;

  // The path is format, start, end, then export for labels, then run. kRun only ends the loop; the
  // work follows below it. Inside a case, a break without a new step asks the same question again.
  enum class Step { kFormat, kStart, kEnd, kExport, kRun };
  Step step = Step::kFormat;
  while (step != Step::kRun) {
    switch (step) {
      case Step::kFormat: {
        // Coming back here from the start question may leave a list already started; it is ended
        // first, because the next answer may be labels or call for a new writer.
        EndList(writer);
        ui::KeyAnswer format = ui::AskKey(s, kListFormatPrompt, "", /*noMenuPrefix=*/true);
        if (format.EscPressed) return;
        if (format.PreviousStepRequested) break;
        options.labels = format.key == "M";
        if (!options.labels) {
          writer = MakeListWriter(s, kind);
          ui::PrintAnswer printer = writer->Start();
          if (printer.EscPressed) return;
          if (printer.PreviousStepRequested) break;
        }
        step = Step::kStart;
        break;
      }
      case Step::kStart: {
        // The start given last is offered again while the session state holds it, and 1 when there
        // is none. It is stored below as soon as it is answered, even if the operator leaves at
        // the next question.
        const int64_t defaultStart = s.state.ListStartAccount > 0 ? s.state.ListStartAccount : 1;
        Answer a = AskAccountNumber(s, kStartAccountPrompt, defaultStart, &options.range.start);
        if (a == Answer::kEsc) return EndList(writer);
        if (a == Answer::kPrevious) {
          step = Step::kFormat;
          break;
        }
        s.state.ListStartAccount = options.range.start;
        step = Step::kEnd;
        break;
      }
      case Step::kEnd: {
        Answer a = AskAccountNumber(s, kEndAccountPrompt, s.state.counts.AccountHeaderCount,
                                    &options.range.end);
        if (a == Answer::kEsc) return EndList(writer);
        if (a == Answer::kPrevious) {
          step = Step::kStart;
          break;
        }
        step = options.labels ? Step::kExport : Step::kRun;
        break;
      }
      case Step::kExport: {
        Answer a = AskExportFile(s, &exportFile);
        // No EndList here: this step is reached for labels only, and then no writer exists.
        if (a == Answer::kEsc) return;
        if (a == Answer::kPrevious) {
          step = Step::kEnd;
          break;
        }
        step = Step::kRun;
        break;
      }
      case Step::kRun:
        break;
    }
  }

  if (options.labels && !exportFile && !AskLabelFormsReady(s)) return;
  ui::ShowPromptLine(s, kListStatus);

  std::function<bool(const Account&)> visit;
  bool exportFailed = false;
  platform::Status printed;
  if (!options.labels) {
    visit = [&](const Account& account) {
      const std::vector<std::string> lines = ListEntryLines(account);
      // An entry is kept on one page with the blank line after it.
      if (!writer->KeepTogether(static_cast<int>(lines.size()) + 1)) return false;
      for (const std::string& line : lines)
        if (!writer->Line(line)) return false;
      return writer->Blank();
    };
  } else if (exportFile) {
    visit = [&](const Account& account) {
      if (!GoOnWalking(s)) return false;
      // A false return may mean an interruption by the operator or a failed write; exportFailed
      // keeps the two apart, so that an interrupted export is still flushed below and is reported
      // only if that fails.
      exportFailed = !exportFile->Add(account).ok();
      return !exportFailed;
    };
  } else {
    // The job begins before the walk. If it cannot, the status kept in printed makes the visitor
    // stop at the first account, and the failure is reported after the walk.
    printed = s.platform.printer.BeginJob();
    visit = [&](const Account& account) {
      if (!printed.ok() || !GoOnWalking(s)) return false;
      int lineCount = 0;  // labels are not divided into pages
      for (const std::string& line : PrintedLabelLines(account)) {
        printed = ui::PrintLine(s, lineCount, line);
        if (!printed.ok()) return false;
      }
      return true;
    };
  }

  RequireOk(WalkListedAccounts(s, options.range, visit), "read the name index");

  if (!options.labels) {
    EndList(writer);
  } else if (exportFile) {
    // Flushing can bring out a write error that no Add reported, so its result counts too; after a
    // failed Add it is not tried.
    if (!exportFailed) exportFailed = !exportFile->Flush().ok();
    if (exportFailed) {
      // The operator must not take a cut-off file for the whole list.
      s.platform.screen.Beep();
      ui::AskContinue(s, kExportFailedMessage);
    }
  } else {
    // The job is ended after a failure too. The first error is the one reported, since the end
    // status may only be a consequence of it.
    Status ended = s.platform.printer.EndJob();
    ui::ReportPrintFailure(s, printed.ok() ? ended : printed);
  }
  ui::ClearPromptLine(s);
}

void CustomerListOrLabels(data::Session& s) { AccountListOrLabels(s, AccountKind::kReceivable); }

void VendorListOrLabels(data::Session& s) { AccountListOrLabels(s, AccountKind::kPayable); }

}  // namespace kestrel::reports
