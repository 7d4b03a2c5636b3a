/*
 * Turns the argument list into an Options value, or into an error text at the first argument it
 * cannot accept. ParseOptions walks the list once: Names recognises an option that takes a value,
 * and TakeValue then fetches the value, moving the index on when it uses up a second argument.
 * Words that are not options are gathered on the way and joined into commandLine at the end.
 * Results are written straight into the caller's Options, so after a failure it may be partly
 * filled.
 */
#include "platform/options.h"

#include <cctype>

namespace kestrel::platform {
namespace {

// "--name=value" or "--name value": the value of option `name`, taken from args[*i] or the next
// argument. False when it is missing or empty.
bool TakeValue(const std::vector<std::string>& args, size_t* i, const std::string& name,
               std::string* value, std::string* error) {
  const std::string& arg = args[*i];
  // Relies on Names having matched the option already; only the character after the name is tested
  // here. The value starts after that first "=", so "--drive=C=/x" yields "C=/x".
  if (arg.size() > name.size() && arg[name.size()] == '=') {
    *value = arg.substr(name.size() + 1);
  } else if (*i + 1 < args.size()) {
    *value = args[++*i];
  } else {
    *error = "option " + name + " needs a value";
    return false;
  }
  // Catches both "--home=" and an empty next argument. A next argument that itself begins with
  // "--" is accepted as the value.
  if (value->empty()) {
    *error = "option " + name + " needs a value";
    return false;
  }
  return true;
}

// Whether `arg` is option `name`, alone or as "name=value".
bool Names(const std::string& arg, const std::string& name) {
  // The character after the name must be "=", so "--homes" or "--homes=x" is not taken for
  // "--home".
  return arg == name || (arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 &&
                         arg[name.size()] == '=');
}

}  // namespace

bool ParseOptions(const std::vector<std::string>& args, Options* options, std::string* error) {
  std::vector<std::string> rest;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A single dash does not make an option: "-x" goes to rest. After "--" everything does,
    // including a second "--".
    if (optionsEnded || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
      rest.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help") {
      // Only sets a flag and goes on parsing, so "--help --bogus" still fails on the unknown
      // option.
      options->help = true;
    } else if (arg == "--version") {
      options->version = true;
    } else if (arg == "--keytest") {
      options->keyTest = true;
    } else if (arg == "--demo-if-empty") {
      options->demoIfEmpty = true;
    } else if (Names(arg, "--home")) {
      if (!TakeValue(args, &i, "--home", &options->home, error)) return false;
    } else if (Names(arg, "--printer")) {
      if (!TakeValue(args, &i, "--printer", &options->printer, error)) return false;
      // TakeValue rejects only an empty value, so a prefix with nothing behind it has to be caught
      // here.
      if (options->printer == "|") {
        *error = "option --printer: the command after \"|\" is missing";
        return false;
      }
      if (options->printer == "pdf:") {
        *error = "option --printer: the folder after \"pdf:\" is missing";
        return false;
      }
    } else if (Names(arg, "--export-journal")) {
      if (!TakeValue(args, &i, "--export-journal", &options->exportJournal, error)) return false;
    } else if (Names(arg, "--company")) {
      if (!TakeValue(args, &i, "--company", &options->company, error)) return false;
      // The code becomes part of file names: 1 to 3 letters or digits, nothing else.
      const std::string& code = options->company;
      // Only the upper limit needs checking, since TakeValue has already refused an empty code.
      // Letters keep the case they were typed in.
      bool valid = code.size() <= 3;
      // The cast matters: isalnum is undefined for negative values, which a plain char can hold
      // for bytes above 127.
      for (char c : code) valid = valid && std::isalnum(static_cast<unsigned char>(c));
      if (!valid) {
        *error = "option --company wants a company code of 1 to 3 letters or digits, not \"" +
                 code + "\"";
        return false;
      }
    } else if (Names(arg, "--drive")) {
      std::string driveArg;
      if (!TakeValue(args, &i, "--drive", &driveArg, error)) return false;
      // Three characters are the least that can hold a letter, "=" and a folder: "c=" is refused,
      // "c=." is accepted.
      if (driveArg.size() < 3 || !std::isalpha(static_cast<unsigned char>(driveArg[0])) ||
          driveArg[1] != '=') {
        *error = "option --drive wants X=DIR (a drive letter, \"=\" and a folder), not \"" +
                 driveArg + "\"";
        return false;
      }
      // The letter is stored in upper case, so "c=/x" sets drive C to "/x", and a later "C=/y"
      // replaces it.
      options->drives[static_cast<char>(std::toupper(static_cast<unsigned char>(driveArg[0])))] =
          driveArg.substr(2);
    } else {
      *error = "unknown option " + arg;
      return false;
    }
  }
  // Reached only when every argument was accepted. Words are joined with single spaces, so the
  // bounds between arguments are lost: "a b" and "c" become "a b c".
  options->commandLine.clear();
  for (const std::string& word : rest) {
    if (!options->commandLine.empty()) options->commandLine += ' ';
    options->commandLine += word;
  }
  return true;
}

// Written by hand, apart from the parser: an option added to or changed in ParseOptions has to be
// described here too.
std::string UsageText() {
  return "Usage: kestrel [OPTION]... [ARGUMENT]...\n"
         "Kestrel Ledger: small-business accounting on an 80 x 25 text screen.\n"
         "\n"
         "  --home DIR        program directory (\\KSLDIR): company profiles, manual, printer\n"
         "                    file; default: the current directory\n"
         "  --drive X=DIR     DOS drive X: is the folder DIR (may be repeated); default: the\n"
         "                    folder X inside the program directory\n"
         "  --printer PATH    append printed output to the file PATH; default: LPT1.PRN in\n"
         "                    the program directory\n"
         "  --printer '|CMD'  pipe each report to the command CMD, for example '|lp'\n"
         "  --printer pdf:DIR each report becomes one PDF in the folder DIR, and is also\n"
         "                    appended to LPT1.PRN in the program directory\n"
         "  --demo-if-empty   set up the demonstration company when there is no company yet\n"
         "  --export-journal FILE\n"
         "                    write the company's books as a plain-text accounting journal\n"
         "                    (hledger, ledger) to FILE and end, without a screen\n"
         "  --company XXX     the company of --export-journal; default: 001\n"
         "  --keytest         show the name of every key pressed (Q twice or Esc twice ends)\n"
         "  --help            show this help and end\n"
         "  --version         show the version and end\n"
         "\n"
         "Other arguments are passed on to the system's own command line; after \"--\" all are.\n"
         "Esc followed by 1 ... 9, 0 (or Alt+1 ... Alt+0) stands for F1 ... F10.\n"
         "Environment: NO_COLOR (monochrome screen), ESCDELAY (ms an Esc waits for a key\n"
         "sequence; default 200), SHELL (the command interpreter of the DOS shell).\n";
}

// Starting from a std::string makes each + a string concatenation rather than arithmetic on
// character pointers.
std::string VersionText() { return std::string("kestrel ") + KESTREL_VERSION + "\n"; }

}  // namespace kestrel::platform
