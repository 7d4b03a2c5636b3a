#include "setup/security_password.h"

#include <sodium.h>

#include <charconv>
#include <cstring>

#include "platform/platform.h"

namespace kestrel::setup {
namespace {

constexpr std::string_view kVerifierTag = "$kl1$";

// Argon2id at two passes over 19 MiB: the smallest setting commonly recommended for stored
// passwords, and about 15 ms a check here. The start-up question checks after every key once
// n keys are typed, so a check must stay far below what a typist notices.
constexpr unsigned long long kOpsLimit = 2;
constexpr size_t kMemLimit = size_t{19} * 1024 * 1024;

void InitSodium() {
  static const bool ready = [] {
    if (sodium_init() < 0) platform::Fatal("The password library could not be initialized.");
    return true;
  }();
  (void)ready;
}

// A copy of the upper-cased password that is wiped when it goes.
class Secret {
 public:
  explicit Secret(std::string_view password) : text_(UpperCasePassword(password)) {}
  ~Secret() { WipeSecret(text_); }
  Secret(const Secret&) = delete;
  Secret& operator=(const Secret&) = delete;
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

struct ParsedVerifier {
  int length = 0;
  std::string_view hash;  // the Argon2id string
};

bool ParseVerifier(std::string_view element, ParsedVerifier* out) {
  if (!element.starts_with(kVerifierTag)) return false;
  std::string_view rest = element.substr(kVerifierTag.size());
  int length = 0;
  auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), length);
  if (ec != std::errc() || end == rest.data() || length < 1) return false;
  rest.remove_prefix(static_cast<size_t>(end - rest.data()));
  if (!rest.starts_with('$')) return false;
  rest.remove_prefix(1);
  if (!rest.starts_with("$argon2") || rest.size() >= crypto_pwhash_STRBYTES) return false;
  out->length = length;
  out->hash = rest;
  return true;
}

}  // namespace

std::string UpperCasePassword(std::string_view password) {
  std::string upper(password);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

std::string MakePasswordVerifier(std::string_view password) {
  InitSodium();
  Secret secret(password);
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(hash, secret.text().data(), secret.text().size(), kOpsLimit, kMemLimit) !=
      0) {
    platform::Fatal("Not enough memory to protect the security password.");
  }
  return std::string(kVerifierTag) + std::to_string(password.size()) + "$" + hash;
}

bool IsPasswordVerifier(std::string_view element) {
  ParsedVerifier parsed;
  return ParseVerifier(element, &parsed);
}

bool VerifySecurityPassword(const data::Profile& profile, std::string_view typed) {
  const std::string& stored = profile[25];
  if (stored.empty()) return false;
  ParsedVerifier parsed;
  if (!ParseVerifier(stored, &parsed)) {
    return UpperCasePassword(typed) == UpperCasePassword(stored);
  }
  // The length is part of the verifier, so most wrong guesses cost no hashing at all.
  if (typed.size() != static_cast<size_t>(parsed.length)) return false;
  InitSodium();
  Secret secret(typed);
  // crypto_pwhash_str_verify wants the string with its terminating zero in a full-size buffer.
  char hash[crypto_pwhash_STRBYTES] = {};
  std::memcpy(hash, parsed.hash.data(), parsed.hash.size());
  return crypto_pwhash_str_verify(hash, secret.text().data(), secret.text().size()) == 0;
}

int SecurityPasswordLength(const data::Profile& profile) {
  const std::string& stored = profile[25];
  ParsedVerifier parsed;
  if (ParseVerifier(stored, &parsed)) return parsed.length;
  return static_cast<int>(stored.size());
}

bool SealLegacyPassword(data::Profile& profile) {
  std::string& stored = profile[25];
  if (stored.empty() || IsPasswordVerifier(stored)) return false;
  std::string verifier = MakePasswordVerifier(stored);
  WipeSecret(stored);
  stored = std::move(verifier);
  return true;
}

void WipeSecret(std::string& secret) {
  sodium_memzero(secret.data(), secret.size());
  secret.clear();
}

}  // namespace kestrel::setup
