/*
 * Checks the splitting of arguments into platform options and the rest of the command line, first
 * by calling ParseOptions directly and then by running the built program. The direct tests compare
 * the filled Options or the exact error text. The program tests go through a shell command and
 * look at the exit status together with everything printed.
 */
#include "platform/options.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace kestrel::platform {
namespace {

Options Parse(const std::vector<std::string>& args) {
  Options options;
  std::string error;
  // A refused argument list marks the test as failed but does not stop it, so the caller still
  // gets whatever was filled in.
  EXPECT_TRUE(ParseOptions(args, &options, &error)) << error;
  return options;
}

TEST(PlatformOptions, SplitsPlatformOptionsFromTheSystemsCommandLine) {
  Options o =
      Parse({"b", "--home", "/srv/books", "--drive", "a=/mnt/floppy", "--drive=b=x", "--drive",
             "B=/data/b", "--printer", "|lp -d office", "-x", "--keytest", "--demo-if-empty",
             "--export-journal", "books.j", "--company=B2", "last word"});
  EXPECT_EQ(o.home, "/srv/books");
  // Drive letters are stored in upper case, so b and B are one drive and the later folder wins:
  // "b=x" is replaced by "/data/b". In "--drive=b=x" the first equals sign ends the option name
  // and the second belongs to the value.
  EXPECT_EQ(o.drives, (std::map<char, std::string>{{'A', "/mnt/floppy"}, {'B', "/data/b"}}));
  EXPECT_EQ(o.printer, "|lp -d office");
  EXPECT_TRUE(o.keyTest);
  EXPECT_TRUE(o.demoIfEmpty);
  EXPECT_FALSE(o.help);
  EXPECT_EQ(o.exportJournal, "books.j");
  EXPECT_EQ(o.company, "B2");
  // Words that are no platform option, even "-x" with its single dash, keep their order and are
  // joined by one space. The argument "last word" therefore can't be told from two arguments
  // afterwards.
  EXPECT_EQ(o.commandLine, "b -x last word");
}

TEST(PlatformOptions, Defaults) {
  Options o = Parse({});
  EXPECT_EQ(o.home, ".");
  EXPECT_TRUE(o.drives.empty());
  EXPECT_EQ(o.printer, "");
  EXPECT_EQ(o.commandLine, "");
  EXPECT_EQ(o.exportJournal, "");
  EXPECT_EQ(o.company, "001");
  EXPECT_FALSE(o.keyTest || o.demoIfEmpty || o.help || o.version);
}

TEST(PlatformOptions, EqualsFormsAndTheEndOfOptions) {
  Options o = Parse({"--home=/h", "--printer=out.prn", "--", "--help", "B"});
  EXPECT_EQ(o.home, "/h");
  EXPECT_EQ(o.printer, "out.prn");
  // After "--" even a known option is plain text for the command line, and the "--" itself is
  // dropped.
  EXPECT_FALSE(o.help);
  EXPECT_EQ(o.commandLine, "--help B");
}

TEST(PlatformOptions, RefusesBadOptions) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // "--homework" makes sure that an option is matched by its whole name and not by the prefix
  // "--home". An empty value after the equals sign counts as a missing one.
  const Case cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"--homework"}, "unknown option --homework"},
      {{"--home"}, "option --home needs a value"},
      {{"--home="}, "option --home needs a value"},
      {{"--printer", "|"}, "option --printer: the command after \"|\" is missing"},
      {{"--printer=pdf:"}, "option --printer: the folder after \"pdf:\" is missing"},
      {{"--drive", "BB=/x"},
       "option --drive wants X=DIR (a drive letter, \"=\" and a folder), "
       "not \"BB=/x\""},
      {{"--drive", "B="},
       "option --drive wants X=DIR (a drive letter, \"=\" and a folder), "
       "not \"B=\""},
      {{"--drive", "1=/x"},
       "option --drive wants X=DIR (a drive letter, \"=\" and a folder), "
       "not \"1=/x\""},
      {{"--export-journal"}, "option --export-journal needs a value"},
      {{"--company", "../x"},
       "option --company wants a company code of 1 to 3 letters or digits, not \"../x\""},
      {{"--company=1234"},
       "option --company wants a company code of 1 to 3 letters or digits, not \"1234\""},
  };
  for (const Case& c : cases) {
    Options o;
    std::string error;
    EXPECT_FALSE(ParseOptions(c.args, &o, &error)) << c.args[0];
    EXPECT_EQ(error, c.error);
  }
}

// What the program itself prints and returns for the options that end it at once.
struct ProgramRun {
  // Stays -1 when the command can't be started, and is -1 again when it ends without a normal
  // exit, so it never matches an expected status.
  int status = -1;
  std::string out;
};
ProgramRun RunKestrel(const std::string& args) {
  ProgramRun run;
  // The arguments reach a shell unquoted, so callers must quote special characters themselves.
  // Error output is merged into the captured text, and standard input is not a terminal, which the
  // key test case below relies on.
  std::string command = std::string(KESTREL_BINARY) + " " + args + " 2>&1 </dev/null";
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return run;
  char buf[4096];
  size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, p)) > 0) run.out.append(buf, got);
  // The output is read to its end first; closing the pipe earlier could stop a program that is
  // still writing. The result is a wait status, from which the exit code must be taken.
  int status = ::pclose(p);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(PlatformOptions, TheProgramAnswersHelpVersionAndMistakes) {
  ProgramRun help = RunKestrel("--help");
  EXPECT_EQ(help.status, 0);
  for (const char* option : {"--home DIR", "--drive X=DIR", "--printer PATH", "--printer '|CMD'",
                             "--demo-if-empty", "--keytest", "--help", "--version", "LPT1.PRN"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;

  ProgramRun version = RunKestrel("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("kestrel ") + KESTREL_VERSION + "\n");

  ProgramRun bogus = RunKestrel("--bogus");
  EXPECT_EQ(bogus.status, 2);
  EXPECT_NE(bogus.out.find("unknown option --bogus"), std::string::npos) << bogus.out;

  ProgramRun noHome = RunKestrel("--home /nonexistent/kestrel-home");
  // Status 2 stands for a command line that can't be used, including a home folder that does not
  // exist; the failures further down return 1.
  EXPECT_EQ(noHome.status, 2);
  EXPECT_NE(noHome.out.find("/nonexistent/kestrel-home"), std::string::npos) << noHome.out;

  // The export needs no terminal; a program directory without the company is a one-line
  // failure.
  ProgramRun noCompany =
      RunKestrel("--home /tmp --company Q7 --export-journal /tmp/kestrel-never.journal");
  EXPECT_EQ(noCompany.status, 1);
  EXPECT_EQ(std::count(noCompany.out.begin(), noCompany.out.end(), '\n'), 1) << noCompany.out;
  EXPECT_NE(noCompany.out.find("company Q7 has no profile"), std::string::npos) << noCompany.out;

  ProgramRun noTerminal = RunKestrel("--keytest");
  EXPECT_EQ(noTerminal.status, 1);
  EXPECT_NE(noTerminal.out.find("must be a terminal"), std::string::npos) << noTerminal.out;
}

}  // namespace
}  // namespace kestrel::platform
