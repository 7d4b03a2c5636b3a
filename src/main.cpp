// kestrel: the program. Options beginning with "--" configure the platform layer; the rest of
// the command line belongs to the system.
#include <cctype>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "data/session.h"
#include "platform/clock.h"
#include "platform/file_printer.h"
#include "platform/headless.h"
#include "platform/key_test.h"
#include "platform/options.h"
#include "platform/pdf_printer.h"
#include "platform/platform.h"
#include "platform/posix_file_system.h"
#include "platform/real_shell.h"
#include "platform/terminal.h"
#include "start/demo_company.h"
#include "start/journal_export_run.h"
#include "start/run_program.h"

namespace {

namespace fs = std::filesystem;
using namespace kestrel;

constexpr int kUsageError = 2;
constexpr char kPdfPrefix[] = "pdf:";

// The program directory as an absolute path, so that messages name it plainly and nothing
// depends on the process's current directory later.
bool ResolveHome(platform::Options* options) {
  std::error_code ec;
  if (!fs::is_directory(options->home, ec)) {
    std::cerr << "kestrel: the program directory \"" << options->home
              << "\" does not exist (see --home)\n";
    return false;
  }
  options->home = fs::absolute(options->home, ec).lexically_normal().string();
  while (options->home.size() > 1 && options->home.back() == '/') options->home.pop_back();
  return true;
}

// True when the program directory holds a company profile: a file BILLH.<company>, its name
// in any letter case, as the program matches its file names.
bool HoldsCompanyProfile(const std::string& home) {
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(home, ec)) {
    std::string name = entry.path().filename().string();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name.rfind("BILLH.", 0) == 0) return true;
  }
  return false;
}

// A new installation (a program directory without any company yet) gets the user manual that
// was built beside the program, as an installer would deliver it; an existing one is left as
// it is, manual or not.
void DeliverManual(const std::string& home) {
  std::error_code ec;
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return;
  const fs::path manual = program.parent_path() / "KSL.DOC";
  if (!fs::is_regular_file(manual, ec)) return;
  for (const fs::directory_entry& entry : fs::directory_iterator(home, ec)) {
    std::string name = entry.path().filename().string();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name == "KSL.DOC") return;
  }
  fs::copy_file(manual, fs::path(home) / "KSL.DOC", ec);
}

// A program directory without any company yet gets the manual, and with --demo-if-empty the
// demonstration company, before the terminal is taken over: the demonstration is written on a
// quiet platform over the same directory, so that a failure reads as a plain message.
bool PrepareProgramDirectory(const platform::Options& options) {
  if (options.keyTest || HoldsCompanyProfile(options.home)) return true;
  DeliverManual(options.home);
  if (!options.demoIfEmpty) return true;
  platform::HeadlessPlatform quiet(options.home, options.drives);
  platform::Status built = start::SetUpDemoCompany(quiet.Get());
  if (built.ok()) return true;
  std::cerr << "kestrel: the demonstration company was not set up in \"" << options.home
            << "\": " << built.message() << "\n";
  return false;
}

int RunSystem(const platform::Options& options, platform::TerminalScreen& screen,
              platform::TerminalKeyboard& keyboard) {
  platform::SystemClock clock;
  std::unique_ptr<platform::Printer> printerPtr;
  if (options.printer.starts_with(kPdfPrefix))
    printerPtr = std::make_unique<platform::PdfPrinter>(
        options.printer.substr(sizeof kPdfPrefix - 1), options.home + "/LPT1.PRN", clock);
  else
    printerPtr = std::make_unique<platform::FilePrinter>(options.printer, options.home);
  platform::Printer& printer = *printerPtr;
  platform::PosixFileSystem files(options.home, options.drives);
  platform::RealShell shell(&screen, [&files] { return files.Mapper().CurrentDirectory(); });
  platform::Platform real{screen, keyboard, printer, clock, files, shell};
  data::Session session(real);
  int code = 0;
  try {
    code = start::RunProgram(session, options.commandLine);
  } catch (const platform::ProgramExit& exit) {
    code = exit.code;
  }
  session.CloseAll();
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  platform::Options options;
  std::string error;
  if (!platform::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), &options, &error)) {
    std::cerr << "kestrel: " << error << "\nTry \"kestrel --help\".\n";
    return kUsageError;
  }
  if (options.help) {
    std::cout << platform::UsageText();
    return 0;
  }
  if (options.version) {
    std::cout << platform::VersionText();
    return 0;
  }
  if (!options.keyTest && !ResolveHome(&options)) return kUsageError;
  if (!options.exportJournal.empty()) {
    // No screen: the export runs on the quiet platform over the program directory.
    platform::HeadlessPlatform quiet(options.home, options.drives);
    std::string message;
    const int code =
        start::RunJournalExport(quiet.Get(), options.company, options.exportJournal, &message);
    if (code != 0) std::cerr << "kestrel: " << message << "\n";
    return code;
  }
  if (!PrepareProgramDirectory(options)) return 1;

  platform::TerminalScreen screen;
  platform::Status started = screen.Start();
  if (!started.ok()) {
    std::cerr << "kestrel: " << started.message() << "\n";
    return 1;
  }
  platform::TerminalKeyboard keyboard(screen);

  int code = 0;
  std::string failure;
  try {
    code = options.keyTest ? platform::RunKeyTest(screen, keyboard)
                           : RunSystem(options, screen, keyboard);
  } catch (const platform::ProgramExit& exit) {
    code = exit.code;  // from the key test, which has no session around it
  } catch (const std::exception& e) {
    failure = std::string("kestrel: internal error: ") + e.what();
    code = 70;
  }
  // The terminal first, then the words: after the screen is given back its last message (the
  // end-of-run caution, a fatal error's screen) would vanish, so it is printed as plain text.
  screen.Stop();
  std::cout << screen.DumpText() << std::flush;
  if (!platform::LastFatalReport().empty())
    std::cerr << "kestrel: " << platform::LastFatalReport() << "\n";
  if (!failure.empty()) std::cerr << failure << "\n";
  return code;
}
