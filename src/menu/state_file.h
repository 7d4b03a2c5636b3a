// The state file CLFL (data prefix + "CLFL" + company suffix): a short text file of seven
// values in this order: a step code, the printer-ready flag, MenuGroup, MenuItem, two numbers
// and a marker letter. The start-up reads it and rewrites it as 0, 0, "", "", the two numbers
// and "A"; starting the automatic bill run (2.8) rewrites it with the current menu choice and
// the marker "N". The two numbers are only carried over.
//
// On disk each value is one line; texts are in double quotes. The reader also takes the values
// separated by commas on fewer lines, and texts without quotes.
#pragma once

#include <optional>
#include <string>

#include "data/session.h"

namespace kestrel::menu {

struct StateFile {
  int stepCode = 0;
  int printerReady = 0;
  std::string menuGroup;
  std::string menuItem;
  std::string number1 = "0";
  std::string number2 = "0";
  std::string marker = "A";
  bool operator==(const StateFile&) const = default;
};

// Nothing when the file does not exist.
std::optional<StateFile> ReadStateFile(data::Session& s);
// A failure to write ends the program with the platform's report.
void WriteStateFile(data::Session& s, const StateFile& state);

// Start-up: takes the step code, the printer flag and the menu choice from an existing file and
// rewrites it as 0, 0, "", "", the two numbers, "A" (a missing file is written with 0 and 0).
void ResetStateFile(data::Session& s);
// The bill run starts: 0, 0, the current MenuGroup and MenuItem, the two numbers, "N".
void MarkStateFileForBillRun(data::Session& s);

}  // namespace kestrel::menu
