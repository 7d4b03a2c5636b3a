// The security password: how profile element 25 holds it and how a typed password is checked.
//
// Element 25 holds a verifier, never the password:
//     "$kl1$" <length> "$" <Argon2id string of the upper-cased password>
// for example "$kl1$6$$argon2id$v=19$m=19456,t=2,p=1$<salt>$<hash>". The Argon2id string carries
// its own salt and cost settings, so verifiers made with other settings keep working. The length
// is kept in the clear because the start-up check tests the last n typed keys and gives up after
// three times n keys; it is the only thing the verifier tells about the password.
//
// Letters compare without regard to case: the password is upper-cased before it is hashed and
// every typed password is upper-cased before it is checked. Any other non-empty element 25 is a
// password kept in plain form by an older release; it is still accepted and is replaced by its
// verifier (SealLegacyPassword) before the profile is written again.
#pragma once

#include <string>
#include <string_view>

#include "data/run_state.h"

namespace kestrel::setup {

// The longest password the set-up accepts.
inline constexpr int kMaxPasswordLength = 30;

// Letters a-z become A-Z; every other character is kept.
std::string UpperCasePassword(std::string_view password);

// A fresh verifier (new random salt) for `password`, as element 25 stores it.
std::string MakePasswordVerifier(std::string_view password);

// True when `element` has the verifier form (and so is not a plain legacy password).
bool IsPasswordVerifier(std::string_view element);

// True when `typed` is the password of element 25, letter case ignored. False when no password
// is set (element 25 empty).
bool VerifySecurityPassword(const data::Profile& profile, std::string_view typed);

// The number of characters of the password in element 25; 0 when none is set.
int SecurityPasswordLength(const data::Profile& profile);

// Replaces a plain legacy password in element 25 by its verifier; returns true when it did.
// Call before the profile is written.
bool SealLegacyPassword(data::Profile& profile);

// Overwrites a typed password in memory before the string lets go of it.
void WipeSecret(std::string& secret);

}  // namespace kestrel::setup
