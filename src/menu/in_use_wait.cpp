#include "menu/in_use_wait.h"

#include "menu/step_codes.h"
#include "platform/platform.h"
#include "ui/screen_services.h"

namespace kestrel::menu {
namespace {

// The pause between two tries, spent waiting for Esc.
constexpr int kRetryMilliseconds = 250;
constexpr int kAccountRecordLength = 58;

}  // namespace

bool OpenUnderInUseWait(data::Session& s, const std::string& dosName, int recordLength,
                        std::unique_ptr<platform::RecordFile>* out) {
  for (;;) {
    platform::Status status = s.platform.files.OpenRecordFile(dosName, recordLength, out);
    if (status.ok()) return true;
    if (!status.IsPermissionDenied())
      platform::Fatal("cannot open " + dosName + ": " + status.ToString());
    s.platform.keyboard.DiscardPending();
    if (!s.state.InUseMessageShown) {
      ui::ShowPromptLine(s, kInUseMessage);
      s.state.InUseMessageShown = true;
    }
    s.platform.screen.Present();
    std::optional<platform::Key> key = s.platform.keyboard.ReadFor(kRetryMilliseconds);
    if (key && key->Is(platform::KeyCode::kEsc)) {
      s.state.StepCode = kGaveUpWaitingStep;
      return false;
    }
  }
}

bool OpenAccountFile(data::Session& s) {
  s.Close(data::kAccountChannel);
  if (!OpenUnderInUseWait(s, s.DataFileName("ACCOUNT"), kAccountRecordLength,
                          &s.channels[data::kAccountChannel]))
    return false;
  if (s.state.InUseMessageShown) {
    s.state.InUseMessageShown = false;
    ui::ClearPromptLine(s);
  }
  return true;
}

}  // namespace kestrel::menu
