/*
 * Switches the session to another company, or starts a new one by writing a profile derived from
 * the open company's and later copying a chart of accounts. The two steps share only the session
 * state: ChangeCompany stores the chosen suffix and a step code, and CopyChartToNewCompany relies
 * on that suffix already being in place. Whether a company counts as existing is judged from the
 * files on disk, so the right data diskette has to be in the drive before that check.
 */
#include "start/change_company.h"

#include <memory>
#include <vector>

#include "data/company_files.h"
#include "data/ledger_account_record.h"
#include "data/profile.h"
#include "data/text.h"
#include "menu/main_menu.h"
#include "menu/step_codes.h"
#include "platform/platform.h"
#include "ui/colours.h"
#include "ui/line_editor.h"
#include "ui/screen_services.h"

namespace kestrel::start {
namespace {

constexpr char kTemplateSuffix[] = ".001";
// A file shorter than one record counts as holding none: a PR1 file of 103 bytes does not prove a
// company, one of 104 does.
constexpr int kPr1RecordLength = 104;
constexpr int kPr2RecordLength = 50;
// Elements a new company does not take over from the company that was open: the autoposting
// ledger codes, inventory control and cost method, the password, the business name and the
// set-up-completed mark.
constexpr int kNewCompanyEmptied[] = {14, 15, 17, 18, 25, 27, 62};

// A length that cannot be read comes back as 0, so callers treat a missing file like an empty one.
int64_t Length(data::Session& s, const std::string& dosName) {
  int64_t length = 0;
  if (!s.platform.files.FileLength(dosName, &length).ok()) return 0;
  return length;
}

// Forgets what belonged to the company that was open.
void ForgetCompany(data::Session& s) {
  data::RunState& st = s.state;
  st.SystemStarted = false;
  st.SelectedAccount = 0;
  st.LastGroup.clear();
  st.ReturnStepCode = 0;
  st.ReturnAccount = 0;
  st.HeldWork.reset();
  st.counts = data::RecordCounts{};
  // Files still open belong to the company being left.
  s.CloseAll();
}

// Acts only on a length that was read and is zero, so a file with any content stays. A failed
// deletion is ignored.
void DeleteIfEmpty(data::Session& s, const std::string& dosName) {
  int64_t length = 0;
  if (s.platform.files.FileLength(dosName, &length).ok() && length == 0)
    s.platform.files.Delete(dosName).IgnoreError();
}

}  // namespace

// Trailing spaces go before the length is tested, so "ab " gives ".AB" while "ABCD" keeps the
// company. An answer of blanks only is refused. The reserved suffixes are compared after
// upper-casing, so "pro" is refused too.
SuffixAnswer SuffixOfAnswer(const std::string& typed) {
  std::string answer = typed;
  while (!answer.empty() && answer.back() == ' ') answer.pop_back();
  if (answer.size() > 3) return {SuffixAnswer::kKeep, ""};
  std::string code = data::Upper(answer);
  if (code.empty() || !data::IsValidCompanyCode(code)) return {SuffixAnswer::kRefused, ""};
  std::string suffix = "." + code;
  if (suffix == ".000" || suffix == ".PRO") return {SuffixAnswer::kRefused, ""};
  return {SuffixAnswer::kSuffix, suffix};
}

bool CompanyExists(data::Session& s, const std::string& suffix) {
  const std::string& prefix = s.state.DataPrefix;
  if (Length(s, prefix + "PR1" + suffix) >= kPr1RecordLength ||
      Length(s, prefix + "PR2" + suffix) >= kPr2RecordLength)
    return true;
  // A company whose set-up stopped before its item file was written still has its own profile
  // with a business name; treating it as new would overwrite that profile with this one's.
  std::vector<std::string> lines;
  if (!data::ReadProfileLines(s.platform.files, "BILLH" + suffix, &lines).ok()) return false;
  // Counted from 1, hence the index 26 below. A line of only spaces and quotes is an empty name.
  constexpr size_t kStoredNameLine = 27;
  if (lines.size() < kStoredNameLine) return false;
  return lines[kStoredNameLine - 1].find_first_not_of(" \"") != std::string::npos;
}

void AskDiskette(data::Session& s, const std::string& prompt) { ui::AskContinue(s, prompt); }

void ChangeCompany(data::Session& s) {
  data::RunState& st = s.state;
  // Starting from the present suffix lets a kKeep answer go on with the same company.
  std::string suffix = st.CompanySuffix;
  for (;;) {
    ui::WriteAt(s, 1, 1, menu::CompanyLine(st), ui::kBrightWhite);
    st.UserForeground = 7;
    st.UserBackground = 0;
    st.MenuGroup = "0";
    st.MenuItem = "0";
    ui::LineRequest request;
    request.prompt = "0  Enter COMPANY or DIVISION NUMBER or ACRONYM  (X-XXX)";
    ui::LineResult answer = ui::AskLine(s, request);
    if (!answer.Entered() || answer.text.empty()) {
      st.StepCode = menu::kMainMenuStep;
      return;
    }
    SuffixAnswer got = SuffixOfAnswer(answer.text);
    if (got.kind == SuffixAnswer::kRefused) {
      s.platform.screen.Beep();
      continue;
    }
    if (got.kind == SuffixAnswer::kSuffix) suffix = got.suffix;
    break;
  }
  st.CompanySuffix = suffix;
  const bool twoDiskettes = st.profile[16] == "N";
  if (twoDiskettes) {
    s.platform.screen.Clear(ui::kNormalVideo);
    AskDiskette(s, "Insert Co./Div. " + suffix + " Data files diskette in Drive B:  Press C/R");
  }

  if (CompanyExists(s, suffix)) {
    ForgetCompany(s);
    st.StepCode = menu::kReloadProfileStep;
    return;
  }

  // This empties the profile in memory; the elements not listed carry over to the new company.
  for (int element : kNewCompanyEmptied) st.profile[element].clear();
  DeleteIfEmpty(s, st.DataPrefix + "PR1" + suffix);
  DeleteIfEmpty(s, st.DataPrefix + "PR2" + suffix);
  bool programDisketteAsked = false;
  if (twoDiskettes && !s.platform.files.Exists("BILLH" + suffix)) {
    // Files are closed before the operator swaps diskettes.
    s.CloseAll();
    AskDiskette(s, "Insert KESTREL LEDGER Program Drive A diskette in Drive A:  Press C/R");
    programDisketteAsked = true;
  }
  platform::Status written = data::WriteProfile(s);
  if (!written.ok()) platform::Fatal("cannot write the company profile: " + written.ToString());
  if (programDisketteAsked)
    AskDiskette(s, "Insert KESTREL LEDGER ON SCREEN USER MANUAL diskette in Drive A:  Press C/R");
  ForgetCompany(s);
  st.StepCode = menu::kNewCompanyStep;
}

void CopyChartToNewCompany(data::Session& s) {
  data::RunState& st = s.state;
  // Set first, so that the early returns below also go on to the reload.
  st.StepCode = menu::kReloadProfileStep;
  // Company .001 itself never copies onto its own chart: that would wipe its budgets.
  if (st.CompanySuffix == kTemplateSuffix) return;
  const std::string from = st.DataPrefix + data::kLedgerChartBase + kTemplateSuffix;
  using Chart = data::LedgerAccountRecord;
  if (Length(s, from) < Chart::kRecordLength) return;
  std::unique_ptr<platform::RecordFile> source, target;
  platform::Status opened = data::OpenRecordFileWaiting(s, from, Chart::kRecordLength, &source);
  if (opened.ok())
    opened = data::OpenRecordFileWaiting(s, s.DataFileName(data::kLedgerChartBase),
                                         Chart::kRecordLength, &target);
  if (opened.IsPermissionDenied()) return;  // gave up waiting: step code 23000
  if (!opened.ok()) platform::Fatal("cannot open the chart of accounts: " + opened.ToString());
  platform::Status written;
  platform::Status status =
      data::ScanRecords<Chart>(*source, 1, 0, [&](int64_t n, const Chart& record) {
        // A fresh record takes only the description, under the same record number, so no budget
        // comes across.
        Chart copy;
        copy.LedDescription = record.LedDescription;
        written = data::WriteRecord(*target, n, copy);
        return written.ok();
      });
  // A failed write merely stops the scan, so its own status has to be picked up here before the
  // sync.
  if (status.ok()) status = written;
  if (status.ok()) status = target->Sync();
  if (!status.ok()) platform::Fatal("cannot copy the chart of accounts: " + status.ToString());
}

}  // namespace kestrel::start
