#include "start/first_start.h"

#include "data/company_files.h"
#include "data/new_company.h"
#include "ledger/chart.h"
#include "maintenance/file_maintenance.h"
#include "menu/leave.h"
#include "menu/state_file.h"
#include "menu/step_codes.h"
#include "platform/platform.h"
#include "setup/security_password.h"
#include "ui/colours.h"
#include "ui/reorganize_names.h"
#include "ui/screen_services.h"

namespace kestrel::start {

using platform::Key;
using platform::KeyCode;

namespace {

constexpr int kHeaderRecordLength = 174;

// A key as the typed text sees it: characters as themselves, the other keys as the codes the
// PC keyboard gives for them, so that they never complete a password.
std::string KeyText(const Key& key) {
  switch (key.code) {
    case KeyCode::kChar:
      return std::string(1, static_cast<char>(key.ch));
    case KeyCode::kEnter:
      return "\r";
    case KeyCode::kEsc:
      return "\x1B";
    case KeyCode::kBackspace:
      return "\b";
    case KeyCode::kTab:
      return "\t";
    default:
      return std::string(1, '\0') + static_cast<char>(key.code);
  }
}

int64_t HeaderRecords(data::Session& s) {
  int64_t length = 0;
  if (!s.platform.files.FileLength(s.DataFileName("ACCTHDR"), &length).ok()) return 0;
  return length / kHeaderRecordLength;
}

}  // namespace

void PrepareChartForRun(data::Session& s) {
  ledger::ChartPreparation chart = ledger::ChartPreparation::kReady;
  platform::Status prepared = ledger::PrepareChart(s, &chart);
  if (!prepared.ok())
    platform::Fatal("cannot prepare the chart of accounts: " + prepared.ToString());
  if (chart != ledger::ChartPreparation::kNeedsNewCompany) return;
  // No chart in any form: a company that is new gets its defaults and the standard chart, and
  // the program ends asking to be started again. A company that already has a name or accounts
  // is not new, and its profile is never reset to the defaults; it goes on without a chart.
  if (!s.state.profile[27].empty() || HeaderRecords(s) > 0) return;
  platform::Status created = data::InitializeCompany(s);
  platform::Fatal("cannot create the new company: " + created.ToString());
}

void AskSecurityPassword(data::Session& s) {
  const data::Profile& profile = s.state.profile;
  if (profile[25].empty()) return;
  const size_t n = static_cast<size_t>(setup::SecurityPasswordLength(profile));
  if (n == 0) return;
  ui::ShowPromptLine(s, "0.0.0  Type your SECURITY PASSWORD");
  std::string typed;
  for (;;) {
    if (typed.size() > 3 * n) menu::EndRun(s);
    s.platform.screen.Present();
    typed += KeyText(s.platform.keyboard.Read());
    if (typed.size() >= n && setup::VerifySecurityPassword(profile, typed.substr(typed.size() - n)))
      break;
  }
  ui::ClearPromptLine(s);
}

void CheckSystemDate(data::Session& s) {
  const std::string& today = s.state.profile[76];
  std::string year = today.size() >= 4 ? today.substr(today.size() - 4) : today;
  if (year > "1987") return;
  s.state.UserForeground = 7;
  s.state.UserBackground = 0;
  s.platform.screen.Clear(ui::kNormalVideo);
  ui::WriteAt(s, 1, 1,
              "SYSTEM DATE IS NOT SET CORRECTLY.  RE-START KESTREL LEDGER AFTER SETTING SYSTEM",
              ui::kNormalVideo);
  ui::WriteAt(s, 2, 1, "DATE.  RE-DO NOW.", ui::kNormalVideo);
  s.platform.screen.Present();
  s.CloseAll();
  throw platform::ProgramExit{1};
}

void RouteAfterStart(data::Session& s) {
  data::RunState& st = s.state;
  if (st.profile[27].empty() && HeaderRecords(s) == 0) {
    st.MenuGroup = "S";
    st.StepCode = menu::kSetupFromStartStep;
  } else if (st.profile[62].empty()) {
    st.MenuGroup = "S";
    st.MenuItem = "0";
    st.StepCode = menu::kSetupFirstQuestionStep;
  } else {
    st.StepCode = menu::kMainMenuStep;
    st.SystemStarted = true;
  }
}

void RunFirstStart(data::Session& s) {
  data::RunState& st = s.state;
  const int code = st.StepCode;
  if (code != menu::kReloadProfileStep) {
    // Soft keys and the 80-column mode have no counterpart on this screen.
    st.MenuGroup = "0";
    st.MenuItem = "0";
    st.UserForeground = 7;
    st.UserBackground = 0;
  }
  platform::Status opened = data::OpenCompanyFiles(s);
  if (!opened.ok()) platform::Fatal("cannot open the company files: " + opened.ToString());
  platform::Status counted = data::ComputeFileCounts(s);
  if (!counted.ok()) platform::Fatal("cannot prepare the company files: " + counted.ToString());
  // A reorganization of the name file that was cut short is finished before anything reads
  // the index. When it cannot be, the index in place stays in use and 8.1 reports why.
  ui::RecoverNameFile(s).IgnoreError();
  PrepareChartForRun(s);
  menu::ResetStateFile(s);
  // The password is asked at start and again for the company a change of company leads to:
  // a protected company is not to be reached through another one.
  if (code == menu::kMainMenuStep || code == menu::kReloadProfileStep) AskSecurityPassword(s);
  CheckSystemDate(s);
  // Damage that the files show is met here, before any step reads what is not there.
  maintenance::OfferRepairOfDamage(s);
  RouteAfterStart(s);
}

}  // namespace kestrel::start
