// The switch from a company's active files to compacted copies of them, as the history moves
// of menu 8 make it: a few records written in place (account headers, the control records of
// the history files) and whole files replaced by work files written beside them. Neither can
// be done in one step on disk, so the switch is written down first and can always be finished:
//
//   1. The caller writes the work files completely and makes them durable; the active files
//      are untouched, so a crash up to here leaves the old data set (the work files are only
//      left-overs, which the next run overwrites).
//   2. The switch is written to its note, DataPrefix + "HMOVE" + CompanySuffix, as one text
//      file (WriteLines replaces it whole or not at all). From here on the switch counts as
//      made: whoever finds the note finishes it.
//   3. Every record image is written and each file it touches made durable.
//   4. For each replacement in order: when the work file is still there, the active file is
//      deleted and the work file renamed to its name (a work file that is gone has been
//      renamed already).
//   5. The note is deleted.
// Every step from 3 on gives the same result when it is done again, so FinishFileSwitch,
// which the company's start calls before anything reads the files, simply does 3 to 5 again
// from the note. A data set is therefore either wholly the old one or wholly the new one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/session.h"
#include "platform/status.h"

namespace kestrel::maintenance {

inline constexpr char kSwitchNoteBase[] = "HMOVE";

// Record `record` of the file `file` (a DOS name, record length `recordLength`) becomes
// `bytes`.
struct RecordImage {
  std::string file;
  int recordLength = 0;
  int64_t record = 0;
  std::vector<uint8_t> bytes;
};

// The active file `active` is replaced by the complete work file `work`.
struct FileReplacement {
  std::string work;
  std::string active;
};

struct FileSwitch {
  std::vector<RecordImage> images;
  std::vector<FileReplacement> replacements;
};

// Steps 2 to 5 above. The caller has closed every channel on the files being replaced.
platform::Status CommitFileSwitch(data::Session& s, const FileSwitch& change);

// Finishes a switch whose note is there (steps 3 to 5); nothing when there is none. A note
// that is not a whole note of this program is left alone and reported as Corrupt.
platform::Status FinishFileSwitch(data::Session& s);

// The note as text and back (for the tests of its format).
std::vector<std::string> SwitchNoteLines(const FileSwitch& change);
platform::Status ParseSwitchNote(const std::vector<std::string>& lines, FileSwitch* change);

}  // namespace kestrel::maintenance
