// Damaged data sets: the demonstration company with one file cut short, cut inside a record,
// extended with junk, with bytes flipped, with a huge count in its first record, replaced by a
// folder or missing, started in a child process that then runs the account display (2.4), the
// account form (2.5), the aging report (2.6) and the chain repair (8, "!"). Whatever the damage,
// the child ends by itself: through every step, or with the message of a fatal error; never by
// a signal, a sanitizer's report, a hang or an allocation the size of a number on the disk.
//
// The suite runs a table of representative cases; KESTREL_DAMAGE_CASES=n adds n seeded random
// cases over every file of the company and prints what became of them.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "accounts/account_display.h"
#include "accounts/account_form.h"
#include "billing/aging.h"
#include "ledger/ledger_edit.h"
#include "maintenance/file_maintenance.h"
#include "platform/headless.h"
#include "start/demo_company.h"
#include "start/run_program.h"
#include "support/harness.h"

namespace kestrel {
namespace {

namespace fs = std::filesystem;

constexpr int kEntryLength = 58;
constexpr int kHeaderLength = 174;
constexpr unsigned kChildSeconds = 120;

// How a child run ended.
struct Outcome {
  // Through every step; ended by the program itself (a question it ends on, such as the
  // password's); ended with a fatal error's message; anything else.
  enum Kind { kThrough, kEnded, kFatal, kFailed } kind = kFailed;
  std::string detail;  // the fatal report, or what went wrong
  bool repairOffered = false;
  long maxRssKb = 0;
  double seconds = 0;
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

bool RowsContain(platform::MemoryScreen& screen, const std::string& text) {
  for (int row = 1; row <= platform::Screen::kRows; ++row)
    if (screen.RowText(row).find(text) != std::string::npos) return true;
  return false;
}

// The child: a start, then the steps, each with the keys it needs; a step left waiting for
// keys is left as the operator would leave it.
[[noreturn]] void RunChild(const std::string& home) {
  ::alarm(kChildSeconds);
  std::ofstream result(home + "/../result.txt", std::ios::trunc);
  platform::HeadlessPlatform p(home);
  p.clock.Set(platform::DateTime{2026, 12, 15, 10, 30, 0});
  data::Session s(p.Get());
  bool offered = false;
  try {
    try {
      start::RunProgram(s, "");
    } catch (const platform::ScriptEnded&) {
    }
    if (RowsContain(p.screen, maintenance::kRepairNowQuestion)) {
      offered = true;
      p.keyboard.Push(testing::ParseKeys(R"("Y" "Y" Enter)"));
      try {
        maintenance::OfferRepairOfDamage(s);
      } catch (const platform::ScriptEnded&) {
      }
    }
    struct Step {
      const char* group;
      const char* item;
      void (*run)(data::Session&);
      const char* keys;
    };
    const Step steps[] = {
        {"2", "4", &accounts::ShowAccount, R"(F1 PgDn F3 F6 Enter "A" PgDn PgDn Esc Esc)"},
        {"2", "5", &accounts::PrintBillStep, R"(F6 Enter)"},
        {"2", "6", &billing::AgingReportStep, "Enter"},
        {"8", "!", &maintenance::RepairChainsStep, R"("Y" Enter)"},
        {"1", "6", &ledger::EditLedger, "Enter Enter Enter Enter"},
    };
    for (const Step& step : steps) {
      s.CloseAll();
      s.state.MenuGroup = step.group;
      s.state.MenuItem = step.item;
      s.state.StepCode = 0;
      p.keyboard.Push(testing::ParseKeys(step.keys));
      try {
        step.run(s);
      } catch (const platform::ScriptEnded&) {
      }
    }
  } catch (const platform::ProgramExit& exit) {
    result << "offered " << offered << "\nexit " << exit.code << "\n"
           << platform::LastFatalReport() << "\n";
    result.close();
    ::_exit(exit.code == 2 ? 2 : 4);
  }
  result << "offered " << offered << "\n";
  result.close();
  ::_exit(0);
}

Outcome RunDamaged(const std::string& home) {
  Outcome outcome;
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) RunChild(home);
  int status = 0;
  struct rusage usage {};
  if (::wait4(child, &status, 0, &usage) != child) {
    outcome.detail = "lost the child";
    return outcome;
  }
  outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  outcome.maxRssKb = usage.ru_maxrss;
  const std::string result = ReadAll(fs::path(home).parent_path() / "result.txt");
  outcome.repairOffered = result.rfind("offered 1", 0) == 0;
  if (WIFSIGNALED(status)) {
    outcome.detail = "killed by signal " + std::to_string(WTERMSIG(status));
  } else if (WEXITSTATUS(status) == 0) {
    outcome.kind = Outcome::kThrough;
  } else if (WEXITSTATUS(status) == 4) {
    outcome.kind = Outcome::kEnded;
  } else if (WEXITSTATUS(status) == 2) {
    outcome.kind = Outcome::kFatal;
    const size_t report = result.find('\n', result.find("exit "));
    outcome.detail = report == std::string::npos ? result : result.substr(report + 1);
  } else {
    outcome.detail = "exit status " + std::to_string(WEXITSTATUS(status)) + ": " + result;
  }
  return outcome;
}

// ---- the damage --------------------------------------------------------------------------

using Damage = std::function<void(const fs::path& file, std::mt19937_64& random)>;

Damage CutTo(int64_t bytes) {
  return [bytes](const fs::path& file, std::mt19937_64&) {
    std::string b = ReadAll(file);
    b.resize(std::min<size_t>(b.size(), static_cast<size_t>(bytes)));
    WriteAll(file, b);
  };
}
Damage CutToFraction(double fraction, int64_t plus = 0) {
  return [fraction, plus](const fs::path& file, std::mt19937_64&) {
    std::string b = ReadAll(file);
    b.resize(static_cast<size_t>(static_cast<double>(b.size()) * fraction) +
             static_cast<size_t>(plus));
    WriteAll(file, b);
  };
}
Damage ExtendWithJunk(int64_t bytes) {
  return [bytes](const fs::path& file, std::mt19937_64& random) {
    std::string b = ReadAll(file);
    for (int64_t i = 0; i < bytes; ++i) b += static_cast<char>(random());
    WriteAll(file, b);
  };
}
Damage FlipBytes(int count) {
  return [count](const fs::path& file, std::mt19937_64& random) {
    std::string b = ReadAll(file);
    if (b.empty()) return;
    for (int i = 0; i < count; ++i) b[random() % b.size()] ^= static_cast<char>(1 + random() % 255);
    WriteAll(file, b);
  };
}
// Bytes put at `offset`, as a damaged field holds them.
Damage Put(int64_t offset, std::string bytes) {
  return [offset, bytes](const fs::path& file, std::mt19937_64&) {
    std::string b = ReadAll(file);
    if (b.size() < static_cast<size_t>(offset) + bytes.size())
      b.resize(static_cast<size_t>(offset) + bytes.size(), ' ');
    b.replace(static_cast<size_t>(offset), bytes.size(), bytes);
    WriteAll(file, b);
  };
}
Damage AFolderInItsPlace() {
  return [](const fs::path& file, std::mt19937_64&) {
    fs::remove(file);
    fs::create_directory(file);
  };
}
// The file made `bytes` long, the new part a hole that reads as zeros.
Damage Resize(int64_t bytes) {
  return [bytes](const fs::path& file, std::mt19937_64&) {
    if (!fs::exists(file)) WriteAll(file, "");
    fs::resize_file(file, static_cast<uintmax_t>(bytes));
  };
}
Damage Missing() {
  return [](const fs::path& file, std::mt19937_64&) { fs::remove(file); };
}

// An S4 number of 2^29: the four bytes a damaged link or count field of the issue held.
const std::string kHugeS4("\x00\x00\x00\x9e", 4);

class DamagedFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    demo_ = new testing::TestSession();
    ASSERT_TRUE(start::BuildDemoCompany(demo_->Session(), start::DemoCompanySize()).ok());
    demo_->Session().CloseAll();
  }
  static void TearDownTestSuite() {
    delete demo_;
    demo_ = nullptr;
  }

  // A fresh copy of the demonstration company with `damage` done to `file`, run in a child.
  Outcome Run(const std::string& file, const Damage& damage, uint64_t seed) {
    testing::TempDir dir;
    const fs::path home = fs::path(dir.path()) / "home";
    fs::copy(demo_->Home(), home, fs::copy_options::recursive);
    std::mt19937_64 random(seed);
    damage(home / file, random);
    return RunDamaged(home.string());
  }

  static testing::TestSession* demo_;
};
testing::TestSession* DamagedFiles::demo_ = nullptr;

struct Case {
  const char* what;
  const char* file;
  Damage damage;
  bool offersRepair;
  // Through every step; otherwise the program cannot run on the files and ends with a message
  // naming the file.
  bool through = true;
};

TEST_F(DamagedFiles, RepresentativeDamageNeverEndsTheProgramBadly) {
  const Case cases[] = {
      {"ACCOUNT cut to 1000 records, record 1 still counting them all", "ACCOUNT.001",
       CutTo(1000 * kEntryLength), true},
      {"ACCOUNT cut inside a record", "ACCOUNT.001", CutToFraction(0.5, 17), true},
      {"ACCOUNT record 1 counting 10^11 records", "ACCOUNT.001", Put(10, "100000000000"), true},
      {"ACCOUNT record 1 counting 2^29 accounts", "ACCOUNT.001", Put(46, kHugeS4), true},
      {"ACCOUNT missing", "ACCOUNT.001", Missing(), true},
      {"ACCTHDR cut to half", "ACCTHDR.001", CutToFraction(0.5), true},
      {"ACCTHDR: the first account's chain ends at record 2^29", "ACCTHDR.001", Put(78, kHugeS4),
       true},
      {"LOOKUP: 200 bytes flipped", "LOOKUP.001", FlipBytes(200), false},
      {"LOOKUP: the first entry names header 2^29", "LOOKUP.001", Put(44 + 40, kHugeS4), false},
      {"ADEMESS record 1 counting 10^11 lines", "ADEMESS.001", Put(0, "100000000000"), false},
      {"BALSHT replaced by a folder", "BALSHT.001", AFolderInItsPlace(), false, false},
      {"the profile extended with 8 MiB of junk", "BILLH.001", ExtendWithJunk(8 << 20), false},
      {"the state file replaced by a folder", "CLFL.001", AFolderInItsPlace(), false, false},
      {"the journal full of junk", "KSLJRNL.001", ExtendWithJunk(1 << 20), false},
      {"PR1 extended with junk", "PR1.001", ExtendWithJunk(1000), false},
      {"the checking account's next free record at 2^29", "!CHECK.001", Put(68, kHugeS4), false},
      {"the profile a 2 GiB file", "BILLH.001", Resize(int64_t{2} << 30), false},
      {"the state file a 2 GiB file", "CLFL.001", Resize(int64_t{2} << 30), false},
      {"the manual a 2 GiB file", "KSL.DOC", Resize(int64_t{2} << 30), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome o = Run(c.file, c.damage, 17);
    EXPECT_NE(o.kind, Outcome::kFailed) << o.detail;
    // Nothing read or filled in the size of a number on the disk or of the file's length.
    EXPECT_LT(o.maxRssKb, 1 << 20) << "KiB at the most";
    EXPECT_EQ(o.repairOffered, c.offersRepair);
    EXPECT_EQ(o.kind, c.through ? Outcome::kThrough : Outcome::kFatal) << o.detail;
    if (!c.through) {
      EXPECT_NE(o.detail.find(c.file), std::string::npos) << o.detail;
    }
  }
}

// The wider sweep, by hand: KESTREL_DAMAGE_CASES=600 ./kestrel_tests --gtest_filter='Damaged*'
TEST_F(DamagedFiles, SeededRandomDamage) {
  const char* wanted = std::getenv("KESTREL_DAMAGE_CASES");
  if (!wanted) GTEST_SKIP() << "set KESTREL_DAMAGE_CASES for the sweep";
  const int total = std::max(1, std::atoi(wanted));
  std::vector<std::string> files;
  for (const fs::directory_entry& e : fs::directory_iterator(demo_->Home()))
    if (e.is_regular_file() && e.path().filename() != "KSL.DOC")
      files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  std::mt19937_64 random(2017);
  const char* kinds[] = {"cut",    "cut inside a record", "extend", "flip", "huge count", "folder",
                         "missing"};
  std::map<std::string, int> byKind, ended, fatal, failed;
  long mostRss = 0;
  double longest = 0;
  for (int i = 0; i < total; ++i) {
    const std::string file = files[random() % files.size()];
    const int kind = static_cast<int>(random() % std::size(kinds));
    Damage damage;
    switch (kind) {
      case 0:
        damage = CutToFraction(static_cast<double>(random() % 1000) / 1000.0);
        break;
      case 1:
        damage = CutToFraction(static_cast<double>(random() % 1000) / 1000.0, 1 + random() % 57);
        break;
      case 2:
        damage = ExtendWithJunk(static_cast<int64_t>(random() % (4 << 20)));
        break;
      case 3:
        damage = FlipBytes(1 + static_cast<int>(random() % 200));
        break;
      case 4: {
        // A huge number in one of the first record's fields, as text or as an S4.
        const int64_t offset = static_cast<int64_t>(random() % 40);
        damage = random() % 2 ? Put(offset, "99999999999") : Put(offset, kHugeS4);
        break;
      }
      case 5:
        damage = AFolderInItsPlace();
        break;
      default:
        damage = Missing();
        break;
    }
    const Outcome o = Run(file, damage, random());
    const std::string label = std::string(kinds[kind]);
    ++byKind[label];
    mostRss = std::max(mostRss, o.maxRssKb);
    longest = std::max(longest, o.seconds);
    if (o.maxRssKb > 256 * 1024)
      std::cout << "case " << i << " " << file << " " << label << ": " << o.maxRssKb / 1024
                << " MiB\n";
    if (o.kind == Outcome::kEnded) ++ended[label];
    if (o.kind == Outcome::kFatal) {
      ++fatal[label];
      std::cout << "case " << i << " " << file << " " << label << ": ended with: " << o.detail;
    }
    if (o.kind == Outcome::kFailed) {
      ++failed[label];
      ADD_FAILURE() << "case " << i << " " << file << " " << label << ": " << o.detail;
    }
  }
  std::cout << total << " cases; largest child " << mostRss / 1024 << " MiB, longest " << longest
            << " s\n";
  for (const auto& [kind, n] : byKind)
    std::cout << "  " << kind << ": " << n << " cases, " << ended[kind] << " ended by the program, "
              << fatal[kind] << " ended with a message, " << failed[kind] << " failed\n";
}

}  // namespace
}  // namespace kestrel
