// What one start-up password check costs: the full Argon2id check of a typed text of the right
// length, and the early refusal of a text of another length.
#include <benchmark/benchmark.h>

#include "setup/security_password.h"

namespace {

kestrel::data::Profile ProtectedProfile() {
  kestrel::data::Profile profile{};
  profile[25] = kestrel::setup::MakePasswordVerifier("Secret12");
  return profile;
}

void BM_PasswordCheckRightLength(benchmark::State& state) {
  const kestrel::data::Profile profile = ProtectedProfile();
  for (auto _ : state) {
    benchmark::DoNotOptimize(kestrel::setup::VerifySecurityPassword(profile, "SECRET12"));
  }
}
BENCHMARK(BM_PasswordCheckRightLength)->Unit(benchmark::kMillisecond);

void BM_PasswordCheckOtherLength(benchmark::State& state) {
  const kestrel::data::Profile profile = ProtectedProfile();
  for (auto _ : state) {
    benchmark::DoNotOptimize(kestrel::setup::VerifySecurityPassword(profile, "SECRET1"));
  }
}
BENCHMARK(BM_PasswordCheckOtherLength);

void BM_PasswordMakeVerifier(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(kestrel::setup::MakePasswordVerifier("Secret12"));
  }
}
BENCHMARK(BM_PasswordMakeVerifier)->Unit(benchmark::kMillisecond);

}  // namespace
