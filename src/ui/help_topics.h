// The help topic table: which manual line explains which step. The manual marks the text of a
// step with a heading line that begins with the step number and two blanks, for example
//     2.1.4  TRANSACTION DATE
//     S.0.10, S.0.11  INTEREST RATE AND GRACE DAYS
//     P  PRINTING THIS MANUAL
// The table is read from those headings, so it follows the manual it is opened with and no
// line number is kept anywhere by hand.
//
// A topic key is a step number with its points removed, read as a number: group digit, item
// digit, step number (2.3.1 -> 231, 2.1.10 -> 2110). The letter groups count as numbers: S as
// 10, P as 20, D as 30 (S.0.3 -> 1003, S.0.10 -> 10010, S alone -> 10). Keys are held in the
// order of their digit strings as text ("1" < "11" < "110" < "12"); when a key occurs twice
// the first occurrence in the manual is kept.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel::ui {

// The manual: record 1 first; each entry is the text of a record (its bytes 1-78).
using ManualLines = std::vector<std::string>;

// The first record of the manual proper; records before it are the preface.
inline constexpr int kManualFirstLine = 7;
// Text bytes of a manual record, and the record length of KSL.DOC.
inline constexpr int kManualTextWidth = 78;
inline constexpr int kManualRecordLength = 80;

struct HelpTopics {
  std::vector<int> keys;   // topic keys in the order of their digit strings
  std::vector<int> lines;  // the manual line (record number) of each key
};

// The step numbers a heading line names, as topic keys; empty when the line is no heading.
std::vector<int> HeadingKeys(std::string_view line);

// Reads every heading of the manual proper (from record 7 up to the "END OF MANUAL" line).
HelpTopics BuildHelpTopics(const ManualLines& manual);

// The manual line of a key, if the table holds it.
std::optional<int> FindTopic(const HelpTopics& topics, int key);

// The step a help request names: group, item and step as the operator reads them ("2", "1",
// "4"; "S", "0", "10"). Item and step may be empty.
struct HelpStep {
  std::string group;
  std::string item;
  std::string step;
};

// The step of F1 at `prompt`: taken from the prompt when it carries its full step number
// ("0.0.0  Type your SECURITY PASSWORD"), otherwise from the menu choice and the prompt's own
// leading step number (empty prompt: the menu entry itself).
HelpStep HelpStepOf(std::string_view prompt, std::string_view menuGroup, std::string_view menuItem);

// The topic key of a step: letter groups as 10/20/30, blanks and anything after the first
// character that is not a digit ignored; 0 when nothing is left.
int TopicKey(const HelpStep& step);

// The manual line that explains the step: its own topic, else, in this order, the receivables'
// topic for payables and employees (group 3 or 6 read as 2), the first item of groups 2 and 4,
// each lower step of the same function, the function, the group, and finally the beginning of
// the manual.
int HelpLineFor(const HelpTopics& topics, HelpStep step);

}  // namespace kestrel::ui
