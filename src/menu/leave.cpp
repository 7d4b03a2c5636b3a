/*
 * Lends the screen to the command interpreter or ends the run; both paths blank the screen in the
 * normal colours first, and a failed directory change or shell start goes to platform::Fatal.
 */
#include "menu/leave.h"

#include "platform/platform.h"
#include "ui/colours.h"
#include "ui/screen_services.h"

namespace kestrel::menu {

namespace {

void ClearToNormal(data::Session& s) {
  s.state.UserForeground = 7;
  s.state.UserBackground = 0;
  s.platform.screen.Clear(ui::kNormalVideo);
  s.platform.screen.SetCursor(1, 1);
}

void ChangeDirectoryOrFail(data::Session& s, const char* dosName) {
  platform::Status status = s.platform.files.ChangeDirectory(dosName);
  if (!status.ok())
    platform::Fatal("cannot change directory to " + std::string(dosName) + ": " +
                    status.ToString());
}

}  // namespace

void DosShell(data::Session& s) {
  bool hardDisk = s.state.profile[16] == "Y";
  if (hardDisk) ChangeDirectoryOrFail(s, "\\");
  ClearToNormal(s);
  ui::WriteAt(s, 1, 1, "DOS SHELL.  Type EXIT C/R to return to KESTREL LEDGER.", ui::kNormalVideo);
  // RunInteractive holds the program until the shell ends, so the line must be on show before it
  // starts.
  s.platform.screen.Present();
  platform::Status status = s.platform.shell.RunInteractive();
  if (!status.ok()) platform::Fatal("cannot start the command interpreter: " + status.ToString());
  if (hardDisk) ChangeDirectoryOrFail(s, "\\KSLDIR");
}

void EndRun(data::Session& s) {
  ClearToNormal(s);
  ui::WriteAt(s, 1, 1, kEndOfRunMessage, ui::kNormalVideo);
  s.platform.screen.Present();
  // The files are closed before the throw, because nothing below it runs.
  s.CloseAll();
  throw platform::ProgramExit{0};
}

}  // namespace kestrel::menu
