// Step S.0.0 of the set-up: setting, changing or removing the security password. The password
// is typed without echo and reaches the profile only as its verifier (security_password.h).
#pragma once

#include "data/session.h"

namespace kestrel::setup {

enum class PasswordStepEnd {
  kGoOn,      // on to the next question of the set-up
  kEndSetup,  // Esc/F10 once the set-up has been completed before: end the set-up and save
};

// Asks for the new password (the old one first when one is set), shows the confirmation screen
// and stores the verifier in element 25. Enter alone keeps the password; "0" removes it.
PasswordStepEnd ChangeSecurityPassword(data::Session& s);

}  // namespace kestrel::setup
