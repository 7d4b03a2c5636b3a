// Options: the part of the command line that configures the platform. Every argument that
// begins with "--" is ours; the rest (joined with single blanks) is the system's own command
// line. A lone "--" ends our options: what follows goes to the system whatever it looks like.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace kestrel::platform {

struct Options {
  bool help = false;
  bool version = false;
  bool keyTest = false;
  // Set up the demonstration company when the program directory holds no company yet.
  bool demoIfEmpty = false;
  // The program directory (\KSLDIR): company profiles, the manual, the printer file.
  std::string home = ".";
  // Drive letter (upper case) -> host folder, from --drive X=DIR.
  std::map<char, std::string> drives;
  // Where printed output goes: empty for LPT1.PRN in the program directory, a file path (output
  // appended), "|command" to pipe each print job into the command, or "pdf:DIR" for one PDF
  // per print job in the folder DIR (and every job appended to LPT1.PRN as well).
  std::string printer;
  // --export-journal FILE: write the company's data set as a plain-text accounting journal to
  // the host file FILE and end, without a screen. --company names the company (default 001).
  std::string exportJournal;
  std::string company = "001";
  // The system's part of the command line.
  std::string commandLine;
};

// Parses the arguments after the program name. On a bad option returns false with a message
// for the user in `error`.
bool ParseOptions(const std::vector<std::string>& args, Options* options, std::string* error);

// The --help text.
std::string UsageText();
// The --version text.
std::string VersionText();

}  // namespace kestrel::platform
