/*
 * Prints jobs through PdfPrinter into a temporary folder, then reads the PDF files back with the
 * poppler tools and compares their text with what was sent. Each job goes two ways: its raw bytes
 * are appended to the spool file, and its pages become a PDF when the job ends. A fixed clock
 * makes the file names predictable.
 */
#include "platform/pdf_printer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "support/harness.h"
#include "support/pdf_text.h"

namespace kestrel::platform {
namespace {

namespace fs = std::filesystem;
using testing::PdfPageCount;
using testing::PdfTextPages;
using testing::SpoolPages;

// 150 numbered lines of a report on 66-line forms, filled to whole forms as reports are.
std::string ThreeFormReport() {
  std::string job = "\x12";
  for (int i = 1; i <= 198; ++i)
    job += (i <= 150 ? "LINE " + std::to_string(i) + "   \xc9\xcd\xbb caf\x82" : "") + "\n";
  return job;
}

class PdfPrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in the set-up keeps the test body from running, so missing tools show up as
    // one clear message.
    if (!testing::PdfToolsInstalled()) FAIL() << "pdftotext and pdfinfo (poppler-utils) are needed";
  }
  std::string Folder() const { return home.path() + "/PRINTS"; }
  std::string Spool() const { return home.path() + "/LPT1.PRN"; }

  testing::TempDir home;
  // File names carry the date, hour and minute but not the seconds, so every job in a test falls
  // in the same minute.
  FixedClock clock{DateTime{1995, 6, 15, 10, 12, 41}};
};

TEST_F(PdfPrinterTest, OneJobIsOnePdfOfItsFormsAndTheSpoolGetsTheSameBytes) {
  PdfPrinter printer(Folder(), Spool(), clock);
  printer.DescribeJob({"2.6-prnt-acct-aging-rept", 66});
  const std::string job = ThreeFormReport();
  ASSERT_TRUE(printer.BeginJob().ok());
  // Written in pieces, as reports write line by line.
  for (size_t at = 0; at < job.size(); at += 100)
    ASSERT_TRUE(printer.Write(job.substr(at, 100)).ok());
  ASSERT_TRUE(printer.EndJob().ok());

  EXPECT_EQ(testing::FileNamesIn(Folder()),
            std::vector<std::string>{"1995-06-15_1012_2.6-prnt-acct-aging-rept.pdf"});
  const std::string pdf = Folder() + "/1995-06-15_1012_2.6-prnt-acct-aging-rept.pdf";
  EXPECT_EQ(printer.LastFile(), pdf);
  EXPECT_EQ(PdfPageCount(pdf), 3);
  EXPECT_EQ(PdfTextPages(pdf), SpoolPages(job, 66));
  // The PDF text comes back as UTF-8, while the spool below must still hold the code page 437
  // bytes unchanged.
  EXPECT_EQ(PdfTextPages(pdf)[2].back(), "LINE 150   ╔═╗ café");
  EXPECT_EQ(testing::ReadWholeFile(Spool()), job);
}

TEST_F(PdfPrinterTest, JobsOfOneMinuteGetTheirOwnNamesAndEmptyJobsNone) {
  PdfPrinter printer(Folder(), Spool(), clock);
  printer.DescribeJob({"9.6-list", 66});
  // No BeginJob is called here: the first Write is enough to start a job. The one description
  // given above names both jobs.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(printer.Write("A LIST\n").ok());
    ASSERT_TRUE(printer.EndJob().ok());
  }
  // The printer question alone prints nothing worth a file.
  ASSERT_TRUE(printer.Write("\x12").ok());
  ASSERT_TRUE(printer.EndJob().ok());
  // The second job's "-2" name comes first because "-" sorts before ".".
  EXPECT_EQ(
      testing::FileNamesIn(Folder()),
      (std::vector<std::string>{"1995-06-15_1012_9.6-list-2.pdf", "1995-06-15_1012_9.6-list.pdf"}));
  // The job without a PDF still leaves its control byte in the spool.
  EXPECT_EQ(testing::ReadWholeFile(Spool()), "A LIST\nA LIST\n\x12");
}

TEST_F(PdfPrinterTest, FormsOfTheirOwnLengthMakeThePages) {
  PdfPrinter printer(Folder(), Spool(), clock);
  printer.DescribeJob({"1.9-print-format-checks", 66});
  // This overrides the 66 lines of the description. The job has 3 x 21 = 63 lines, so with 66-line
  // forms all three checks would land on one page.
  printer.SetFormLines(21);  // a check form of 3.5 inches
  std::string job;
  for (int check = 1; check <= 3; ++check)
    for (int line = 1; line <= 21; ++line)
      job += (line == 2 ? "CHECK " + std::to_string(check) : "") + "\n";
  ASSERT_TRUE(printer.Write(job).ok());
  ASSERT_TRUE(printer.EndJob().ok());
  const std::string pdf = printer.LastFile();
  EXPECT_EQ(PdfPageCount(pdf), 3);
  EXPECT_EQ(PdfTextPages(pdf), (testing::TextPages{{"CHECK 1"}, {"CHECK 2"}, {"CHECK 3"}}));
}

TEST_F(PdfPrinterTest, CondensedLinesFitOneHundredThirtyTwoColumns) {
  PdfPrinter printer(Folder(), Spool(), clock);
  // The line is 4 + 118 + 6 = 128 characters long, too wide for 80 columns but within 132.
  std::string wide = "NAME" + std::string(118, ' ') + "PAGE 1";
  ASSERT_TRUE(printer.Write("\x12\x0f" + wide + "\n\x12").ok());
  ASSERT_TRUE(printer.EndJob().ok());
  const std::vector<std::string> files = testing::FileNamesIn(Folder());
  ASSERT_EQ(files.size(), 1u);
  const testing::TextPages pages = PdfTextPages(Folder() + "/" + files[0], /*condensed=*/true);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0], std::vector<std::string>{wide});
}

TEST_F(PdfPrinterTest, APdfThatCannotBeWrittenIsAFailureAndTheSpoolKeepsTheJob) {
  // A file where the folder should be.
  std::ofstream(Folder()) << "in the way";
  PdfPrinter printer(Folder(), Spool(), clock);
  ASSERT_TRUE(printer.Write("A BILL\n").ok());
  // The job's text was accepted by Write; the blocked folder is reported only here, when the job
  // ends.
  const Status ended = printer.EndJob();
  EXPECT_FALSE(ended.ok());
  EXPECT_NE(ended.message().find("PRINTS"), std::string::npos) << ended.message();
  EXPECT_EQ(testing::ReadWholeFile(Spool()), "A BILL\n");
  EXPECT_EQ(printer.LastFile(), "");
  // No temporary file is left in the program directory either.
  EXPECT_EQ(testing::FileNamesIn(home.path()), (std::vector<std::string>{"LPT1.PRN", "PRINTS"}));
}

}  // namespace
}  // namespace kestrel::platform
