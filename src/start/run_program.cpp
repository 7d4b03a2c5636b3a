#include "start/run_program.h"

#include "accounts/account_names.h"
#include "data/company_files.h"
#include "data/profile.h"
#include "ledger/account_naming.h"
#include "menu/dispatch.h"
#include "menu/in_use_wait.h"
#include "menu/step_codes.h"
#include "platform/platform.h"
#include "setup/security_password.h"
#include "start/change_company.h"
#include "start/first_start.h"
#include "ui/account_prompt.h"
#include "ui/colours.h"
#include "ui/help_viewer.h"
#include "ui/screen_services.h"

namespace kestrel::start {
namespace {

constexpr int kHelpRecordLength = 78;

void OpenHelpFile(data::Session& s) {
  s.Close(data::kHelpChannel);
  platform::Status status = data::OpenRecordFileWaiting(
      s, s.state.HelpPrefix + "KLMANUAL.DSP", kHelpRecordLength, &s.channels[data::kHelpChannel]);
  if (!status.ok() && !status.IsPermissionDenied())
    platform::Fatal("cannot open the on-line help file: " + status.ToString());
}

}  // namespace

void OpenFirstDataFile(data::Session& s) { menu::OpenAccountFile(s); }

int RunProgram(data::Session& s, const std::string& commandLine) {
  if (commandLine == "b" || commandLine == "B") {
    s.platform.screen.Clear(ui::kNormalVideo);
    ui::WriteAt(s, 1, 1, "PROGRAM EXECUTION COMMAND ERROR.", ui::kNormalVideo);
    ui::WriteAt(s, 2, 1, "Please call your KESTREL LEDGER supplier for assistance.",
                ui::kNormalVideo);
    s.platform.screen.Present();
    return 1;
  }
  // Every prompt that offers "F6=LB" gets its list box, and names are searched as typed.
  ui::InstallLookupHooks();
  ui::InstallHelpHook();
  // The checkbook names the accounts chosen at its prompts as the account functions do.
  ledger::AccountNames() = {&accounts::PrintedNameOf, &accounts::AccountNumberText};
  const menu::StartSteps steps{&RunFirstStart, &ChangeCompany, &CopyChartToNewCompany};
  menu::MenuMemory memory;
  for (;;) {
    platform::Status loaded = data::LoadProfile(s);
    if (!loaded.ok()) platform::Fatal("cannot read the company profile: " + loaded.ToString());
    // A password still kept in the clear from an older release is replaced by its verifier at
    // once, so the profile file never goes on holding it.
    if (setup::SealLegacyPassword(s.state.profile)) {
      platform::Status sealed = data::WriteProfile(s);
      if (!sealed.ok()) platform::Fatal("cannot write the company profile: " + sealed.ToString());
    }
    bool reload = false;
    while (!reload) {
      OpenFirstDataFile(s);
      for (;;) {
        menu::Dispatch(s, memory, steps);
        const int code = s.state.StepCode;
        if (code == menu::kReloadProfileStep) {
          reload = true;
          break;
        }
        if (!menu::IsHelpFileStep(code)) break;  // reopen ACCOUNT for the next step
        OpenHelpFile(s);
      }
    }
  }
}

}  // namespace kestrel::start
