/*
 * Checks a printer that sends report bytes either to a file, which it appends to, or to a shell
 * command given after a bar. Output is grouped into jobs: the first write opens one if BeginJob
 * was not called, and EndJob closes it. For a command, closing the job is also when its exit
 * status becomes known. The tests read the resulting file back and compare it byte for byte.
 */
#include "platform/file_printer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/harness.h"

namespace kestrel::platform {
namespace {

std::string Slurp(const std::string& path) {
  // Binary mode keeps control bytes as they are. A file that cannot be opened yields an empty
  // string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Bytes a report may send: the condensed-print cancel, ESC "8", a form feed, a high CP437 byte
// and a NUL.
const std::string kControlBytes = std::string("\x12") +
                                  "\x1b"
                                  "8"
                                  "\f\xcd" +
                                  '\0' + "end";

TEST(PlatformFilePrinter, AppendsToLpt1InTheProgramDirectory) {
  testing::TempDir home;
  {
    // An empty destination selects LPT1.PRN in the directory given second.
    FilePrinter printer("", home.path());
    EXPECT_FALSE(printer.IsCommand());
    EXPECT_EQ(printer.Destination(), home.path() + "/LPT1.PRN");
    ASSERT_TRUE(printer.BeginJob().ok());
    ASSERT_TRUE(printer.Write(kControlBytes).ok());
    ASSERT_TRUE(printer.WriteLine("LINE ONE").ok());
    ASSERT_TRUE(printer.EndJob().ok());
    // Writing without BeginJob starts a job; the destructor ends it.
    ASSERT_TRUE(printer.WriteLine("SECOND JOB").ok());
  }
  // A new printer on the same file must add to what the earlier one left, not replace it.
  FilePrinter again("", home.path());
  ASSERT_TRUE(again.WriteLine("THIRD RUN").ok());
  ASSERT_TRUE(again.EndJob().ok());
  EXPECT_EQ(Slurp(home.path() + "/LPT1.PRN"), kControlBytes + "LINE ONE\nSECOND JOB\nTHIRD RUN\n");
}

TEST(PlatformFilePrinter, WritesToAGivenFile) {
  testing::TempDir dir;
  std::string path = dir.path() + "/out.prn";
  FilePrinter printer(path, "/nonexistent");
  ASSERT_TRUE(printer.WriteLine("X").ok());
  ASSERT_TRUE(printer.EndJob().ok());
  EXPECT_EQ(Slurp(path), "X\n");

  FilePrinter nowhere(dir.path() + "/missing/folder/out.prn", dir.path());
  // The folder is missing, and the error surfaces at the first write because that is what starts
  // the job.
  EXPECT_FALSE(nowhere.WriteLine("X").ok());
}

TEST(PlatformFilePrinter, PipesEachJobIntoTheCommand) {
  testing::TempDir dir;
  std::string out = dir.path() + "/spool";
  // Each job appends its bytes and a job marker, so the file shows where jobs began and ended.
  FilePrinter printer("|cat >> '" + out + "'; echo '<end>' >> '" + out + "'", dir.path());
  EXPECT_TRUE(printer.IsCommand());
  ASSERT_TRUE(printer.BeginJob().ok());
  ASSERT_TRUE(printer.Write(kControlBytes).ok());
  // An empty line sends just the newline, which is the one before the first marker in the expected
  // text.
  ASSERT_TRUE(printer.WriteLine("").ok());
  ASSERT_TRUE(printer.EndJob().ok());
  ASSERT_TRUE(printer.WriteLine("REPORT 2").ok());
  ASSERT_TRUE(printer.EndJob().ok());
  EXPECT_TRUE(printer.EndJob().ok());  // nothing open: nothing to do
  // Two markers mean the command ran once per job, not once per write.
  EXPECT_EQ(Slurp(out), kControlBytes + "\n<end>\nREPORT 2\n<end>\n");
}

TEST(PlatformFilePrinter, AFailingCommandIsReported) {
  testing::TempDir dir;
  FilePrinter printer("|cat > /dev/null; echo 'lp: no such printer' >&2; exit 3", dir.path());
  // The command reads its input to the end, so the write succeeds and the failure can show only
  // when the job ends.
  ASSERT_TRUE(printer.WriteLine("X").ok());
  Status s = printer.EndJob();
  EXPECT_EQ(s.code(), Status::Code::kIoError);
  EXPECT_NE(s.message().find("exit status 3"), std::string::npos) << s.message();
  EXPECT_NE(s.message().find("lp: no such printer"), std::string::npos) << s.message();
}

TEST(PlatformFilePrinter, ACommandThatStopsReadingIsAnErrorNotACrash) {
  testing::TempDir dir;
  FilePrinter printer("|exit 0", dir.path());
  ASSERT_TRUE(printer.BeginJob().ok());
  std::string page(64 * 1024, 'x');
  Status s;
  // One write may fit in the pipe's buffer before the command exits, so up to 64 pages of 64 KiB,
  // 4 MiB in total, are sent until one fails. An unhandled SIGPIPE would kill the test here.
  for (int i = 0; i < 64 && s.ok(); ++i) s = printer.Write(page);
  EXPECT_EQ(s.code(), Status::Code::kIoError);
  printer.EndJob().IgnoreError();
}

}  // namespace
}  // namespace kestrel::platform
