// The account display (2.4) and the bill (2.5) of a long account, 6,825 entries among 10,000,
// 100,000 and 1,000,000 entries of 2,000 accounts, through the real dialogues on the headless
// platform (no terminal: the pseudo-terminal driver, pty_driver.cpp, adds the terminal's cost):
//
//   BM_AccountDisplayFirstScreen   from the A key at "Select ENTRY DISPLAY" to the first ten
//                                  lines of entries, waiting for the next-screen key
//   BM_AccountDisplayNextScreen    each key at the next-screen pause to the next ten lines, all
//                                  the way through the account (the mean; max_us the slowest)
//   BM_AccountBill                 the bill of every entry of the account, from the account's
//                                  name to the menu: printed, and each entry marked billed
//                                  (a fresh copy of the books each time, not timed)
// The times are of the keys alone (manual time): the time between the program taking a key and
// asking for the next one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "accounts/account_display.h"
#include "accounts/account_form.h"
#include "demo_data_set.h"
#include "platform/keys.h"
#include "scripted_dialogue.h"

namespace kestrel {
namespace {

using bench::Dialogue;
constexpr int64_t kLongAccount = 6825;
// The long account is the first customer's.
constexpr char kLongAccountName[] = "Alder Cr";

void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({2000, 10000})->Args({2000, 100000})->Args({2000, 1000000});
}

// The keys up to the display question: the account found by its name.
void ChooseLongAccount(Dialogue& d) {
  d.Type(kLongAccountName);
  d.Press(platform::KeyCode::kEnter);
}

void BM_AccountDisplayFirstScreen(benchmark::State& state) {
  Dialogue d(bench::DemoDataSetHome(state.range(0), state.range(1), kLongAccount));
  d.session.state.MenuItem = "4";
  for (auto _ : state) {
    ChooseLongAccount(d);
    d.Type("A");
    d.Run([](data::Session& s) { accounts::ShowAccount(s); });
    // The last key read is A; the call after it is the next-screen pause.
    if (d.keys.Asked() < 2 || d.headless.screen.RowText(25).find("SPACE") == std::string::npos) {
      state.SkipWithError("the display did not reach its first pause");
      break;
    }
    state.SetIterationTime(d.keys.Cost(d.keys.Asked() - 2));
  }
}
BENCHMARK(BM_AccountDisplayFirstScreen)
    ->Apply(Sizes)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_AccountDisplayNextScreen(benchmark::State& state) {
  Dialogue d(bench::DemoDataSetHome(state.range(0), state.range(1), kLongAccount));
  d.session.state.MenuItem = "4";
  double slowest = 0;
  int64_t pages = 0;
  for (auto _ : state) {
    ChooseLongAccount(d);
    d.Type("A");
    // More spaces than the account has screens: those left over after the last screen answer
    // the display's question and end it.
    d.Type(std::string(static_cast<size_t>(kLongAccount / 10 + 10), ' '));
    d.Run([](data::Session& s) { accounts::ShowAccount(s); });
    // Keys read: the name, A, then a space at every pause; the last space read ends the display.
    const size_t firstSpace = std::string(kLongAccountName).size() + 2;
    double total = 0;
    int64_t n = 0;
    for (size_t i = firstSpace; i + 2 < d.keys.Asked(); ++i) {
      const double cost = d.keys.Cost(i);
      total += cost;
      slowest = std::max(slowest, cost);
      ++n;
    }
    if (n < kLongAccount / 10 - 1) {
      state.SkipWithError("the display did not page through the account");
      break;
    }
    pages = n;
    state.SetIterationTime(total / static_cast<double>(n));
    while (d.headless.keyboard.Remaining() > 0) (void)d.headless.keyboard.Read();
  }
  state.counters["screens"] = static_cast<double>(pages);
  state.counters["max_us"] = slowest * 1e6;
}
// A few passes through the whole account; the manual time is the mean key of a pass.
BENCHMARK(BM_AccountDisplayNextScreen)
    ->Apply(Sizes)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMicrosecond);

void BM_AccountBill(benchmark::State& state) {
  namespace fs = std::filesystem;
  const std::string original = bench::DemoDataSetHome(state.range(0), state.range(1), kLongAccount);
  const std::string copy = original + "-bill";
  int64_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(copy);
    fs::copy(original, copy, fs::copy_options::recursive);
    state.ResumeTiming();
    {
      Dialogue d(copy);
      d.session.state.MenuItem = "5";
      d.Press(platform::KeyCode::kEnter);  // the printer is ready
      ChooseLongAccount(d);
      d.Run([](data::Session& s) { accounts::PrintBillStep(s); });
      // From the Enter after the account's name to the return to the menu.
      state.SetIterationTime(d.keys.SinceLastKey(d.ended));
      bytes = static_cast<int64_t>(d.headless.printer.Output().size());
    }
  }
  fs::remove_all(copy);
  state.counters["printed_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_AccountBill)
    ->Apply(Sizes)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrel
