/*
 * Lets the operator set, change or remove the security password held in profile element 25.
 * ChangeSecurityPassword works in rounds: the new password is read without echo, the old one is
 * checked if there is one, then Confirm asks for a last key before the verifier is stored. A wrong
 * old password or a step back starts the round over from the new password. A filled element 62
 * marks a set-up completed before, and only then can Esc or F10 end the set-up from here.
 */
#include "setup/password_dialog.h"

#include <string>

#include "setup/security_password.h"
#include "ui/colours.h"
#include "ui/line_editor.h"
#include "ui/screen_services.h"

namespace kestrel::setup {
namespace {

using platform::Key;
using platform::KeyCode;

struct HiddenAnswer {
  std::string text;
  bool EscPressed = false;
  bool PreviousStepRequested = false;

  // Room for the longest password up front, so that no copy is left behind by a reallocation.
  HiddenAnswer() { text.reserve(kMaxPasswordLength); }
  // A copy would hold the password in a second string; the functions here pass the one object by
  // pointer instead.
  HiddenAnswer(const HiddenAnswer&) = delete;
  HiddenAnswer& operator=(const HiddenAnswer&) = delete;
  ~HiddenAnswer() { WipeSecret(text); }
};

Key ReadKey(data::Session& s) {
  s.platform.screen.Present();
  return s.platform.keyboard.Read();
}

// A password typed on the prompt line without echo: nothing of it reaches the screen, so the
// answer is read here rather than through the line editor, which shows what is typed.
void ReadHidden(data::Session& s, const std::string& prompt, bool withMenuPrefix,
                HiddenAnswer* answer) {
  const std::string shown = withMenuPrefix ? ui::MenuPrefix(s) + prompt : prompt;
  ui::ShowPromptLine(s, shown);
  s.platform.screen.SetCursor(ui::kPromptRow, static_cast<int>(shown.size()) + 2);
  for (;;) {
    const Key key = ReadKey(s);
    switch (key.code) {
      case KeyCode::kEnter:
        ui::ClearPromptLine(s);
        return;
      case KeyCode::kEsc:
        // The text typed so far stays in the answer, so callers test the two flags before they
        // look at it.
        answer->EscPressed = true;
        ui::ClearPromptLine(s);
        return;
      case KeyCode::kF10:
        answer->PreviousStepRequested = true;
        ui::ClearPromptLine(s);
        return;
      case KeyCode::kBackspace:
        if (!answer->text.empty()) answer->text.pop_back();
        break;
      case KeyCode::kF1:
        if (ui::Hooks().help) ui::Hooks().help(s, prompt);
        break;
      case KeyCode::kChar:
        // With 30 characters held, another one beeps and is dropped, which also keeps the string
        // within the room reserved for it.
        if (key.ch < ' ' || static_cast<int>(answer->text.size()) >= kMaxPasswordLength) {
          s.platform.screen.Beep();
        } else {
          answer->text.push_back(static_cast<char>(key.ch));
        }
        break;
      default:
        break;
    }
  }
}

void ClearWorkRows(data::Session& s) { s.platform.screen.ClearRows(10, 24, s.state.Attribute()); }

constexpr const char* kConfirmPrompt = "Complete steps 1-3 above";

enum class Confirmation { kStore, kAskAgain, kEndSetup };

Confirmation Confirm(data::Session& s, int length) {
  const uint8_t attr = s.state.Attribute();
  ClearWorkRows(s);
  ui::WriteAt(s, 10, 4, " NEW PASSWORD:  ", ui::kReverseVideo);
  // Confirm is given the length alone; a six-character password shows as six asterisks.
  ui::WriteAt(s, 10, 20, std::string(static_cast<size_t>(length), '*'), attr);
  ui::WriteAt(s, 12, 4, "1.  Record new password for future reference.", attr);
  ui::WriteAt(s, 13, 4, "2.  Commit new password to memory.", attr);
  ui::WriteAt(s, 14, 4, "3.  Press C/R to complete change to new password.", attr);
  ui::ShowPromptLine(s, kConfirmPrompt);
  for (;;) {
    const Key key = ReadKey(s);
    if (key.Is(KeyCode::kEnter)) return Confirmation::kStore;
    if (key.Is(KeyCode::kF10)) return Confirmation::kAskAgain;
    if (key.Is(KeyCode::kF1)) {
      if (ui::Hooks().help) ui::Hooks().help(s, kConfirmPrompt);
      continue;
    }
    // Before the set-up has been completed once Esc cannot leave it; it does not store the
    // password either, because an operator who presses Esc here does not mean "yes".
    if (key.Is(KeyCode::kEsc) && !s.state.profile[62].empty()) return Confirmation::kEndSetup;
    s.platform.screen.Beep();
  }
}

}  // namespace

PasswordStepEnd ChangeSecurityPassword(data::Session& s) {
  data::Profile& profile = s.state.profile;
  for (;;) {
    const bool completedBefore = !profile[62].empty();
    // Declared inside the loop so that each round starts with an empty answer and the last one is
    // wiped before the next prompt.
    HiddenAnswer fresh;
    ReadHidden(s, "0  Enter NEW SECURITY PASSWORD", true, &fresh);
    if (fresh.EscPressed || fresh.PreviousStepRequested) {
      if (completedBefore) return PasswordStepEnd::kEndSetup;
      s.platform.screen.Beep();
      continue;
    }
    if (fresh.text.empty()) return PasswordStepEnd::kGoOn;

    if (!profile[25].empty()) {
      HiddenAnswer old;
      ReadHidden(s, "Type your OLD SECURITY PASSWORD", false, &old);
      if (old.EscPressed && completedBefore) return PasswordStepEnd::kEndSetup;
      // F10 here, unlike at the first prompt, does not end the set-up: it beeps and starts the
      // round again, as a wrong password does.
      if (old.EscPressed || old.PreviousStepRequested ||
          !VerifySecurityPassword(profile, old.text)) {
        s.platform.screen.Beep();
        continue;
      }
    }

    // The test comes after the old password has been checked, so removing a password needs the old
    // one too. It also means that "0" itself cannot be a password.
    if (fresh.text == "0") {
      profile[25].clear();
      return PasswordStepEnd::kGoOn;
    }

    const Confirmation confirmation = Confirm(s, static_cast<int>(fresh.text.size()));
    ClearWorkRows(s);
    ui::ClearPromptLine(s);
    switch (confirmation) {
      case Confirmation::kStore:
        profile[25] = MakePasswordVerifier(fresh.text);
        return PasswordStepEnd::kGoOn;
      case Confirmation::kEndSetup:
        return PasswordStepEnd::kEndSetup;
      case Confirmation::kAskAgain:
        break;
    }
  }
}

}  // namespace kestrel::setup
