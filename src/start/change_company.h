// The change of company or division (F7 on the main menu), the creation of a new company's
// profile and chart, and the diskette prompts of two-diskette installations.
#pragma once

#include <optional>
#include <string>

#include "data/session.h"

namespace kestrel::start {

// What a typed company answer does to the company suffix.
struct SuffixAnswer {
  enum Kind { kKeep, kRefused, kSuffix } kind = kKeep;
  std::string suffix;  // kSuffix: "." + the code in upper case
};
// At most three letters and digits give the suffix "." + the code in upper case; ".000" (the
// program's own) and ".PRO" (the set-up's test file) are refused, and so is any other character,
// which would lead the file names out of the data folder. A longer answer keeps the company.
SuffixAnswer SuffixOfAnswer(const std::string& answer);

// True when the company of `suffix` exists: its item file (PR1 or PR2) holds a record.
bool CompanyExists(data::Session& s, const std::string& suffix);

// F7: asks for the company, then reloads an existing company (step code 10) or creates the
// profile of a new one (step code 10196). Esc, F10 or an empty answer return to the main menu.
void ChangeCompany(data::Session& s);

// Step 10196: copies the chart of company .001 into the new company's EXPACC2, each
// description kept and every budget 0, then goes on as for an existing company (step code 10).
void CopyChartToNewCompany(data::Session& s);

// Shows a diskette or paper prompt ("... Press C/R") on row 25 and waits for Enter.
void AskDiskette(data::Session& s, const std::string& prompt);

}  // namespace kestrel::start
