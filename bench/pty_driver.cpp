// The real program in a pseudo-terminal of 80 x 25, timed from a key to the last byte it draws
// in answer, so that what the terminal costs (curses, the writes to the terminal, the progress
// drawn) shows beside the headless benchmarks. Run by hand after building the program:
//
//   cmake --build build --target kestrel kestrel_bench
//   KESTREL_BENCH_DATA=/tmp/kestrel-data build/kestrel_bench --benchmark_filter=Terminal
//
//   BM_TerminalAccountDisplay   2.4 on the 6,825-entry account: the A key to its first screen
//                               (first_screen_us), 600 next-screen keys (the manual time is
//                               their median; p90_us, p99_us, max_us, and over_2ms of them took
//                               2 ms or more), the Esc that ends the display back to the menu
//                               (esc_ms); reads_per_key, how many reads of the terminal a key's
//                               answer took (its median), answer_bytes (median); peak_rss_mb,
//                               the program's peak resident memory. Beside them the same for
//                               the floor (floor_...): a trivial program in the same kind of
//                               terminal that answers each key with one write of the bytes the
//                               program sent for it, timed key by key interleaved with the
//                               program. KESTREL_BENCH_PASSES (default 5) timed passes of 600
//                               keys, pooled; cpu_us_per_key, the processor time the program
//                               took per next-screen key (the median of the passes).
//   BM_TerminalAging            2.6 from the printer's Enter to the menu drawn again, printing to
//                               /dev/null; peak_rss_mb is the program's peak resident memory
//   BM_TerminalChainRepair      8.! from the Y to the menu drawn again; headless_ms is the
//                               same step on the headless platform in this process (from the
//                               Y to its end), ratio the two
//                               (medians), peak_rss_mb as above
// The program is kestrel beside kestrel_bench. A display key's answer has ended when the bytes
// the program sent for that key in a first, untimed pass (whose answers ended when the terminal
// had been quiet for 50 ms) have all come, read with a blocking poll: no fixed sleep, no quiet
// time waited in a timed pass; an answer that differs from the learnt one is counted
// (mismatched) and read to its quiet end instead. A long pass's answer has ended when the main
// menu has been drawn again (the menu's clock goes on ticking). The time is that of the
// answer's last byte.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/company_files.h"
#include "demo_data_set.h"
#include "maintenance/file_maintenance.h"
#include "scripted_dialogue.h"

namespace kestrel {
namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::string ProgramPath() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "kestrel").string();
}

// A program in a terminal of its own; the bytes it writes are read as they come.
class Terminal {
 public:
  // The real program on the books in `home`.
  explicit Terminal(const std::string& home)
      : Terminal(
            [program = ProgramPath(), home] {
              setenv("TERM", "xterm-256color", 1);
              setenv("ESCDELAY", "25", 1);
              execl(program.c_str(), program.c_str(), "--home", home.c_str(), "--printer",
                    "/dev/null", static_cast<char*>(nullptr));
            },
            nullptr) {}
  // `child` runs in the new process, its terminal set up as `modes` (the default when null).
  Terminal(const std::function<void()>& child, const struct termios* modes) {
    struct winsize size {};
    size.ws_row = 25;
    size.ws_col = 80;
    pid_ = forkpty(&fd_, nullptr, modes, &size);
    if (pid_ < 0) throw std::runtime_error("forkpty failed");
    if (pid_ == 0) {
      child();
      _exit(127);
    }
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
  }
  ~Terminal() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) close(fd_);
  }
  Terminal(const Terminal&) = delete;

  // Sends keys; what the program writes from now on is Output().
  Clock::time_point Send(const std::string& keys) {
    output_.clear();
    chunks_.clear();
    const Clock::time_point sent = Clock::now();
    if (write(fd_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
      throw std::runtime_error("the terminal took no keys");
    return sent;
  }

  // Reads until nothing has come for `quietMs`; returns the time of the last byte (or `since`
  // when nothing came).
  Clock::time_point Settle(int quietMs, Clock::time_point since) {
    Clock::time_point last = since;
    for (;;) {
      struct pollfd p {
        fd_, POLLIN, 0
      };
      const int ready = poll(&p, 1, quietMs);
      if (ready <= 0) return last;
      char buffer[65536];
      const ssize_t n = read(fd_, buffer, sizeof buffer);
      if (n <= 0) return last;  // the program ended
      last = Clock::now();
      output_.append(buffer, static_cast<size_t>(n));
      chunks_.push_back({output_.size(), last});
    }
  }
  // Reads until `text` has come since the last keys (false after `seconds`), then until the
  // terminal is quiet.
  bool WaitFor(const std::string& text, double seconds = 120) {
    const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(seconds));
    while (output_.find(text) == std::string::npos) {
      if (Clock::now() > end) return false;
      Settle(20, Clock::now());
    }
    Settle(200, Clock::now());
    return true;
  }
  // A key, then its answer read to its end: the milliseconds from the key to its last byte.
  double Answer(const std::string& keys, int quietMs) {
    const Clock::time_point sent = Send(keys);
    return Ms(Settle(quietMs, sent) - sent);
  }
  // A key whose answer is known: read with a blocking poll until `expected` has come. The
  // milliseconds from the key to the answer's last byte; false in *same when the answer was
  // another (then read until quiet for 50 ms), or nothing came within 10 s.
  double AnswerExpected(const std::string& keys, const std::string& expected, bool* same) {
    const Clock::time_point sent = Send(keys);
    Clock::time_point last = sent;
    *same = false;
    for (;;) {
      if (output_.size() >= expected.size()) {
        *same = output_ == expected;
        if (!*same) last = Settle(50, last);
        return Ms(last - sent);
      }
      struct pollfd p {
        fd_, POLLIN, 0
      };
      if (poll(&p, 1, 10000) <= 0) return Ms(last - sent);
      char buffer[65536];
      const ssize_t n = read(fd_, buffer, sizeof buffer);
      if (n <= 0) return Ms(last - sent);
      last = Clock::now();
      output_.append(buffer, static_cast<size_t>(n));
      chunks_.push_back({output_.size(), last});
    }
  }
  // How many reads the output since the last keys took.
  size_t Reads() const { return chunks_.size(); }
  // A key whose answer ends with a screen that holds `text` (the menu, whose clock goes on
  // ticking): the milliseconds from the key to the last byte of the burst of output that
  // brought `text`, a burst ending where the terminal was quiet for 20 ms. -1 when `text` did
  // not come within `seconds`.
  double AnswerEndingWith(const std::string& keys, const std::string& text, double seconds = 120) {
    const Clock::time_point sent = Send(keys);
    if (!WaitFor(text, seconds)) return -1;
    const size_t at = output_.find(text) + text.size();
    size_t i = 0;
    while (i < chunks_.size() && chunks_[i].end < at) ++i;
    while (i + 1 < chunks_.size() &&
           chunks_[i + 1].time - chunks_[i].time < std::chrono::milliseconds(20))
      ++i;
    return Ms(chunks_.at(i).time - sent);
  }
  const std::string& Output() const { return output_; }

  // The time the program has run on a processor so far, in microseconds (schedstat).
  double CpuUs() const {
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/schedstat");
    double ns = 0;
    stat >> ns;
    return ns / 1000.0;
  }
  // The program's peak resident memory in MiB (VmHWM).
  double PeakResidentMb() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
  }

 private:
  int fd_ = -1;
  pid_t pid_ = -1;
  std::string output_;
  struct Chunk {
    size_t end;  // the length of the output after it
    Clock::time_point time;
  };
  std::vector<Chunk> chunks_;
};

// The program started on the data set and at its main menu.
bool AtMainMenu(Terminal& t) { return t.WaitFor("MAIN MENU"); }

// A long pass started from the main menu: the menu keys, the question it asks, and the answer
// that starts it; the milliseconds from that answer to the menu drawn again, or -1 (`error`
// says why).
double TimedMenuPass(Terminal& t, const std::string& menuKeys, const std::string& question,
                     const std::string& answer, std::string* error) {
  if (!AtMainMenu(t)) {
    *error = "no main menu";
    return -1;
  }
  for (char key : menuKeys) t.Send(std::string(1, key));
  if (!t.WaitFor(question)) {
    *error = "no question \"" + question + "\"";
    return -1;
  }
  const double ms = t.AnswerEndingWith(answer, "MAIN MENU");
  if (ms < 0) *error = "it did not come back to the menu";
  return ms;
}

// (accounts, entries) of the sweep, as in the headless benchmarks.
void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({2000, 10000})->Args({2000, 100000})->Args({2000, 1000000});
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

// The floor of the terminal path: a program that reads each key and answers it with one write
// of `answers` (in order), in a raw terminal like the program's.
Terminal Reference(const std::vector<std::string>& answers) {
  struct termios modes {};
  cfmakeraw(&modes);
  return Terminal(
      [&answers] {
        for (const std::string& answer : answers) {
          char key[64];
          if (read(STDIN_FILENO, key, sizeof key) <= 0) return;
          if (write(STDOUT_FILENO, answer.data(), answer.size()) < 0) return;
        }
        char rest;
        while (read(STDIN_FILENO, &rest, 1) > 0) {
        }
      },
      &modes);
}

// The keys of the display and the times of their answers: the program's and the floor's.
struct KeyTimes {
  std::vector<double> first, next, esc, reads, bytes;
  std::vector<double> cpu;  // processor time per next-screen key, a pass's mean
  int mismatched = 0;
};

void Report(benchmark::State& state, const std::string& prefix, const KeyTimes& t) {
  state.counters[prefix + "first_screen_us"] = Percentile(t.first, 0.5) * 1000.0;
  state.counters[prefix + "p90_us"] = Percentile(t.next, 0.9) * 1000.0;
  state.counters[prefix + "p99_us"] = Percentile(t.next, 0.99) * 1000.0;
  state.counters[prefix + "max_us"] = Percentile(t.next, 1.0) * 1000.0;
  state.counters[prefix + "over_2ms"] = static_cast<double>(
      std::count_if(t.next.begin(), t.next.end(), [](double ms) { return ms >= 2.0; }));
  state.counters[prefix + "esc_ms"] = Percentile(t.esc, 0.5);
  state.counters[prefix + "reads_per_key"] = Percentile(t.reads, 0.5);
  state.counters[prefix + "mismatched"] = t.mismatched;
  if (prefix.empty()) {
    state.counters["median_us"] = Percentile(t.next, 0.5) * 1000.0;
    state.counters["answer_bytes"] = Percentile(t.bytes, 0.5);
    state.counters["keys"] = static_cast<double>(t.next.size());
    state.counters["cpu_us_per_key"] = Percentile(t.cpu, 0.5);
  } else {
    state.counters[prefix + "median_us"] = Percentile(t.next, 0.5) * 1000.0;
  }
}

// The program at the entry display question of the long account.
bool AtEntryQuestion(Terminal& t, std::string* error) {
  if (!AtMainMenu(t)) {
    *error = "no main menu";
    return false;
  }
  t.Send("2");
  t.Send("4");
  if (!t.WaitFor("ACCOUNT NAME")) {
    *error = "no account prompt";
    return false;
  }
  t.Send("Alder Cr\r");
  if (!t.WaitFor("ENTRY DISPLAY")) {
    *error = "no display question";
    return false;
  }
  return true;
}

bool HaveProgram(benchmark::State& state) {
  if (std::filesystem::exists(ProgramPath())) return true;
  state.SkipWithError("build the program (kestrel) beside kestrel_bench first");
  return false;
}

void BM_TerminalAccountDisplay(benchmark::State& state) {
  if (!HaveProgram(state)) return;
  const std::string& home = bench::DemoDataSetHome(state.range(0), state.range(1), 6825);
  constexpr int kNextKeys = 600;
  const char* passesText = std::getenv("KESTREL_BENCH_PASSES");
  const int passes = passesText && *passesText ? std::max(1, std::atoi(passesText)) : 5;
  std::string error;
  // The keys of one pass: A (the first screen), the next-screen keys, Esc (back to the menu).
  std::vector<std::string> keys{"A"};
  keys.insert(keys.end(), kNextKeys, " ");
  keys.push_back("\x1b");
  const size_t escKey = keys.size() - 1;
  // The untimed pass: what the program answers to each key.
  std::vector<std::string> answers;
  {
    Terminal t(home);
    if (!AtEntryQuestion(t, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    for (size_t i = 0; i < escKey; ++i) {
      t.Answer(keys[i], 50);
      answers.push_back(t.Output());
    }
    if (answers.front().find("SPACE BAR") == std::string::npos) {
      state.SkipWithError("no first screen of entries");
      return;
    }
    if (t.AnswerEndingWith(keys[escKey], "MAIN MENU") < 0) {
      state.SkipWithError("Esc did not come back to the menu");
      return;
    }
    answers.push_back(t.Output());
  }
  KeyTimes program, floor;
  double peak = 0;
  for (auto _ : state) {
    for (int pass = 0; pass < passes; ++pass) {
      Terminal t(home);
      Terminal reference = Reference(answers);
      if (!AtEntryQuestion(t, &error)) {
        state.SkipWithError(error.c_str());
        return;
      }
      double cpuBefore = 0;
      for (size_t i = 0; i < keys.size(); ++i) {
        if (i == 1) cpuBefore = t.CpuUs();
        if (i == escKey) program.cpu.push_back((t.CpuUs() - cpuBefore) / kNextKeys);
        // The program and the floor take turns at going first.
        for (int turn = 0; turn < 2; ++turn) {
          const bool ofProgram = (turn == 0) == (i % 2 == 0);
          Terminal& term = ofProgram ? t : reference;
          KeyTimes& times = ofProgram ? program : floor;
          double ms = 0;
          bool same = true;
          if (i == escKey && ofProgram) {
            ms = term.AnswerEndingWith(keys[i], "MAIN MENU");
            same = ms >= 0;
          } else {
            ms = term.AnswerExpected(keys[i], answers[i], &same);
          }
          if (!same) ++times.mismatched;
          (i == 0 ? times.first : i == escKey ? times.esc : times.next).push_back(ms);
          if (i != 0 && i != escKey) {
            times.reads.push_back(static_cast<double>(term.Reads()));
            times.bytes.push_back(static_cast<double>(term.Output().size()));
          }
        }
      }
      peak = std::max(peak, t.PeakResidentMb());
    }
    state.SetIterationTime(Percentile(program.next, 0.5) / 1000.0);
  }
  Report(state, "", program);
  Report(state, "floor_", floor);
  state.counters["peak_rss_mb"] = peak;
}
BENCHMARK(BM_TerminalAccountDisplay)
    ->Apply(Sizes)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);

void BM_TerminalAging(benchmark::State& state) {
  if (!HaveProgram(state)) return;
  const std::string& home = bench::DemoDataSetHome(state.range(0), state.range(1));
  double peak = 0;
  for (auto _ : state) {
    Terminal t(home);
    std::string error;
    const double ms = TimedMenuPass(t, "26", "printer", "\r", &error);
    if (ms < 0) {
      state.SkipWithError(error.c_str());
      break;
    }
    state.SetIterationTime(ms / 1000.0);
    peak = t.PeakResidentMb();
  }
  state.counters["peak_rss_mb"] = peak;
}
BENCHMARK(BM_TerminalAging)
    ->Apply(Sizes)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_TerminalChainRepair(benchmark::State& state) {
  if (!HaveProgram(state)) return;
  const std::string& home = bench::DemoDataSetHome(state.range(0), state.range(1));
  std::vector<double> headless, terminal;
  double peak = 0;
  for (auto _ : state) {
    {
      // The same step on the headless platform: the files opened from the menu's state (all
      // closed), the progress drawn into the memory screen, from the Y to the step's end.
      bench::Dialogue d(home);
      d.session.CloseAll();
      d.session.state.MenuGroup = "8";
      d.session.state.MenuItem = "!";
      d.Type("Y");
      d.Run([](data::Session& s) { maintenance::RepairChainsStep(s); });
      headless.push_back(d.keys.SinceLastKey(d.ended) * 1000.0);
    }
    Terminal t(home);
    std::string error;
    const double ms = TimedMenuPass(t, "8!", "[Y/N]", "Y", &error);
    if (ms < 0) {
      state.SkipWithError(error.c_str());
      break;
    }
    terminal.push_back(ms);
    peak = t.PeakResidentMb();
    state.SetIterationTime(ms / 1000.0);
  }
  const double h = Percentile(headless, 0.5), m = Percentile(terminal, 0.5);
  state.counters["headless_ms"] = h;
  state.counters["terminal_ms"] = m;
  state.counters["ratio"] = h > 0 ? m / h : 0;
  state.counters["peak_rss_mb"] = peak;
}
BENCHMARK(BM_TerminalChainRepair)
    ->Apply(Sizes)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrel
