// The company profile: the 80-line text file "BILLH" + company suffix in the program's current
// directory (never under the data prefix), line k holding element k. In memory it is the
// RunState's 81 elements, element 0 being the business name filled in at load.
//
// Elements read here: 16 data location (Y hard disk, N two diskettes, else a drive and
// directory prefix), 21-24 sales tax rates, 27 the business name as stored, 28 printer type,
// 71-74 sales tax names, 75 date format (I = DD-MM-YY), 76 today's date (set at load).
//
// Lines are written as they are, with two exceptions so that what is saved reads back the
// same: a value that begins and ends with a double quote is wrapped in one more pair (loading
// takes one pair off any such line), and a line break inside a value is written as a blank
// (it would split the value and move every later element up a line).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/session.h"
#include "platform/clock.h"
#include "platform/status.h"

namespace kestrel::data {

inline constexpr char kProfileBase[] = "BILLH";
inline constexpr int kProfileLines = 80;
inline constexpr char kHardDiskQuestion[] =
    "Is your KESTREL LEDGER System installed on a hard disk?  [Y/N]";

// The most a profile file can hold: 80 lines of at most 255 characters, each with its CR LF.
// A profile is read up to there and no further, whatever the file's length.
inline constexpr int64_t kMostProfileBytes = kProfileLines * (255 + 2);

// Reads the lines of the profile file `name` (up to kMostProfileBytes).
platform::Status ReadProfileLines(platform::FileSystem& files, const std::string& name,
                                  std::vector<std::string>* lines);

// "BILLH" + CompanySuffix, in the current directory.
std::string ProfileFileName(const RunState& state);

// The data prefix that profile element 16 names: "N" -> "B:", "Y" or empty -> "" (the current
// directory), anything else is itself the prefix (a drive and directory such as "D:\BOOKS\").
std::string DataPrefixFor(const std::string& dataLocation);

// Today's date as element 76 holds it: MM-DD-YYYY, or DD-MM-YYYY when `dateFormat` (element
// 75) is "I".
std::string TodayElement(const platform::DateTime& now, const std::string& dateFormat);

// Reads the profile file (creating it when missing) into elements 1-80 — a line of more than
// one character enclosed in double quotes loses them; lines past the 80th are ignored, junk
// bytes kept as they are — and rewrites it with exactly 80 lines. Then fills element 0 from
// element 27, element 76 from the clock, gives a sales tax with a rate but no name its standard
// name (NATIONAL, STATE, COUNTY, LOCAL), derives DataPrefix from element 16 and sets element 28
// to "L". While element 16 is empty it asks the hard-disk question on row 25 (single keys,
// Y or N, anything else beeps); the answer is kept in memory until the next save.
platform::Status LoadProfile(Session& session);

// Writes elements 1-80 to the profile file, one line each.
platform::Status WriteProfile(Session& session);

// "KSLLOCK" + CompanySuffix, beside the profile: the company lock.
inline constexpr char kCompanyLockBase[] = "KSLLOCK";
// Runs `write` holding the company lock, which every writer of the profile and of the state
// file holds, so that workstations starting at once never interleave their rewrites.
platform::Status WithCompanyLock(Session& session, const std::function<platform::Status()>& write);

// The defaults of a new company: elements 5, 6, 7, 8, 9, 12, 18, 28 and the screen colours
// 42-53; element 27 (the stored business name) emptied.
void SetNewCompanyDefaults(Profile& profile);

}  // namespace kestrel::data
