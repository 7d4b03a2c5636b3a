// Printing as an office uses it today: the real program in a terminal, each report filed as one
// PDF whose pages read exactly as the spool file's forms, and each report piped to the spooler
// as one job.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/demo_tmux.h"
#include "support/harness.h"
#include "support/pdf_text.h"

namespace kestrel {
namespace {

namespace fs = std::filesystem;
using testing::ShellQuote;
using testing::TmuxTerminal;

constexpr const char* kMainMenu = "MAIN MENU";
constexpr int kFormLines = 66;  // the demonstration company's 11-inch paper

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Polls the folder until a file whose name ends with `end` is there.
bool WaitForFile(const std::string& folder, const std::string& end) {
  for (int i = 0; i < 300; ++i) {
    for (const std::string& name : testing::FileNamesIn(folder))
      if (EndsWith(name, end)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

class PrintJobsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxTerminal::Installed()) GTEST_SKIP() << "tmux is not installed";
  }

  std::string Command(const std::string& printer) const {
    std::string command =
        ShellQuote(KESTREL_BINARY) + " --home " + ShellQuote(home.path()) + " --demo-if-empty";
    if (!printer.empty()) command += " --printer " + ShellQuote(printer);
    return command;
  }
  void Step(const std::vector<std::string>& keys, const std::string& prompt) {
    ASSERT_TRUE(tmux.Step(keys, prompt));
  }
  void TypeStep(const std::string& text, const std::string& prompt) {
    ASSERT_TRUE(tmux.TypeStep(text, prompt));
  }
  std::string Spool() const { return testing::ReadWholeFile(home.path() + "/LPT1.PRN"); }

  testing::TempDir home;
  TmuxTerminal tmux;
};

TEST_F(PrintJobsTest, EachReportIsOnePdfThatReadsAsTheSpoolFile) {
  if (!testing::PdfToolsInstalled()) FAIL() << "pdftotext and pdfinfo (poppler-utils) are needed";
  const std::string folder = home.path() + "/PRINTS";
  ASSERT_TRUE(tmux.Start(Command("pdf:" + folder)));
  ASSERT_TRUE(tmux.WaitForPrompt(kMainMenu, 60)) << tmux.LastScreen();

  struct Job {
    std::string function;  // how the file name ends
    std::string bytes;
  };
  std::vector<Job> jobs;
  size_t printed = Spool().size();
  auto took = [&](const std::string& function) {
    const std::string spool = Spool();
    jobs.push_back({function, spool.substr(printed)});
    printed = spool.size();
  };

  Step({"9", "6"}, "Select [L]ist or [M]ailing label/envelope");
  Step({"L"}, "Turn on printer");
  Step({"Enter"}, "9.6.1");
  Step({"Enter"}, "9.6.2");
  Step({"Enter"}, kMainMenu);
  took("9.6-client-customer-list-labels-envelope");

  Step({"2", "5"}, "2.5.0  Enter ACCOUNT NAME/NUMBER");
  // The name is found as it is typed, and the bill printed.
  TypeStep("Alder Cr", kMainMenu);
  ASSERT_TRUE(WaitForFile(folder, "2.5-print-account-bill.pdf")) << tmux.LastScreen();
  took("2.5-print-account-bill");

  // The menu stays on the screen while the aging report prints: wait for its PDF.
  tmux.Keys({"2", "6"});
  ASSERT_TRUE(WaitForFile(folder, "2.6-prnt-acct-aging-rept.pdf")) << tmux.LastScreen();
  ASSERT_TRUE(tmux.WaitForPrompt(kMainMenu)) << tmux.LastScreen();
  took("2.6-prnt-acct-aging-rept");

  const std::vector<std::string> files = testing::FileNamesIn(folder);
  ASSERT_EQ(files.size(), jobs.size()) << ::testing::PrintToString(files);
  for (const Job& job : jobs) {
    SCOPED_TRACE(job.function);
    auto file = std::find_if(files.begin(), files.end(), [&](const std::string& name) {
      return EndsWith(name, "_" + job.function + ".pdf");
    });
    ASSERT_NE(file, files.end()) << ::testing::PrintToString(files);
    const std::string pdf = folder + "/" + *file;
    const testing::TextPages spoolPages = testing::SpoolPages(job.bytes, kFormLines);
    ASSERT_FALSE(spoolPages.empty());
    EXPECT_EQ(testing::PdfPageCount(pdf), static_cast<int>(spoolPages.size()));
    EXPECT_EQ(testing::PdfTextPages(pdf), spoolPages);
  }
  tmux.Keys({"Q"});
  EXPECT_TRUE(tmux.WaitForExit()) << tmux.LastScreen();
}

TEST_F(PrintJobsTest, AReportPipedToTheSpoolerIsOneJob) {
  // A stand-in for lp on the PATH: each run keeps what it was given in a file of its own.
  const std::string bin = home.path() + "/bin";
  fs::create_directory(bin);
  {
    std::ofstream lp(bin + "/lp");
    // Kept under a hidden name until the job has ended, so that a job file is a whole job.
    lp << "#!/bin/sh\nn=$(ls " << ShellQuote(bin) << " | grep -c '^job')\ncat > " << ShellQuote(bin)
       << "/.job$n && mv " << ShellQuote(bin) << "/.job$n " << ShellQuote(bin) << "/job$n\n";
  }
  fs::permissions(bin + "/lp", fs::perms::owner_all);
  ASSERT_TRUE(tmux.Start("PATH=" + ShellQuote(bin) + ":$PATH " + Command("|lp -o raw")));
  ASSERT_TRUE(tmux.WaitForPrompt(kMainMenu, 60)) << tmux.LastScreen();
  Step({"9", "6"}, "Select [L]ist or [M]ailing label/envelope");
  Step({"L"}, "Turn on printer");
  Step({"Enter"}, "9.6.1");
  Step({"Enter"}, "9.6.2");
  Step({"Enter"}, kMainMenu);
  // The menu stays on the screen while the aging report prints, and a key typed meanwhile is
  // passed over by the report: Q waits for the report's job to end.
  tmux.Keys({"2", "6"});
  ASSERT_TRUE(WaitForFile(bin, "job1")) << tmux.LastScreen();
  ASSERT_TRUE(tmux.WaitForPrompt(kMainMenu)) << tmux.LastScreen();
  tmux.Keys({"Q"});
  ASSERT_TRUE(tmux.WaitForExit()) << tmux.LastScreen();
  EXPECT_EQ(testing::FileNamesIn(bin), (std::vector<std::string>{"job0", "job1", "lp"}));
  const std::string list = testing::ReadWholeFile(bin + "/job0");
  const std::string aging = testing::ReadWholeFile(bin + "/job1");
  // The whole list, every page of it, in the first job; the aging report in the second.
  EXPECT_GT(testing::SpoolPages(list, kFormLines).size(), 1u);
  EXPECT_NE(list.find("CLIENT / CUSTOMER LIST"), std::string::npos);
  EXPECT_EQ(list.find("AGING REPORT"), std::string::npos);
  EXPECT_NE(aging.find("ACCOUNTS RECEIVABLE AGING REPORT"), std::string::npos);
}

}  // namespace
}  // namespace kestrel
