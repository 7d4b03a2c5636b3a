#include "menu/in_use_wait.h"

#include <string>

#include "data/company_files.h"
#include "platform/platform.h"
#include "ui/screen_services.h"

namespace kestrel::menu {

bool OpenAccountFile(data::Session& s) {
  platform::Status status = data::OpenDataFile(s, data::kAccountFile);
  if (status.IsPermissionDenied()) return false;
  if (!status.ok()) platform::Fatal(status.ToString());
  // The wait's message would otherwise stay under the step's own screen.
  if (s.platform.screen.RowText(ui::kPromptRow).rfind(data::kInUseMessage, 0) == 0)
    ui::ClearPromptLine(s);
  return true;
}

}  // namespace kestrel::menu
