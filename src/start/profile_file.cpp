/*
 * Keeps the company profile in step between its text file and the session. LoadProfile reads the
 * file, writes it back in normal form and only then sets the derived values, so those reach the
 * file only through a later WriteProfile. File errors go through Check, which ends the program, so
 * the code after a call can rely on its result.
 */
#include "start/profile_file.h"

#include <cstdio>
#include <vector>

#include "platform/platform.h"
#include "setup/security_password.h"
#include "ui/colours.h"
#include "ui/screen_services.h"

namespace kestrel::start {
namespace {

constexpr int kProfileLines = 80;

std::string Trim(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string Today(const platform::DateTime& now, bool international) {
  char buf[16];
  if (international)
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", now.day, now.month, now.year);
  else
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", now.month, now.day, now.year);
  return buf;
}

void Check(const platform::Status& status, const std::string& what) {
  if (!status.ok()) platform::Fatal(what + ": " + status.ToString());
}

// Accepts only Y or N and beeps at other keys. Y keeps the empty prefix LoadProfile has just set;
// N has to set "B:" itself, because DataPrefixOf ran before the question.
void AskHardDisk(data::Session& s) {
  std::string question = "Is your KESTREL LEDGER System installed on a hard disk?  [Y/N]";
  ui::ShowPromptLine(s, question);
  for (;;) {
    s.platform.screen.Present();
    platform::Key key = s.platform.keyboard.Read();
    if (key.IsChar('y') || key.IsChar('Y')) {
      s.state.profile[16] = "Y";
      break;
    }
    if (key.IsChar('n') || key.IsChar('N')) {
      s.state.profile[16] = "N";
      s.state.DataPrefix = "B:";
      break;
    }
    s.platform.screen.Beep();
  }
  s.state.UserForeground = 7;
  s.state.UserBackground = 0;
  s.platform.screen.Write(ui::kPromptRow, 1, std::string(79, ' '), ui::kNormalVideo);
}

}  // namespace

std::string ProfileFileName(const data::RunState& state) { return "BILLH" + state.CompanySuffix; }

std::string DataPrefixOf(const data::Profile& profile) {
  const std::string& location = profile[16];
  if (location == "N") return "B:";
  if (location == "Y" || location.empty()) return "";
  return location;
}

void LoadProfile(data::Session& s) {
  data::RunState& st = s.state;
  const std::string name = ProfileFileName(st);
  // Appending no lines creates a missing file and leaves an existing one as it is, so the read
  // below finds a file.
  Check(s.platform.files.AppendLines(name, {}), "cannot open " + name);
  std::vector<std::string> lines;
  Check(s.platform.files.ReadLines(name, &lines), "cannot read " + name);
  data::Profile& p = st.profile;
  for (int e = 1; e <= kProfileLines; ++e) {
    std::string line = e <= static_cast<int>(lines.size()) ? lines[e - 1] : "";
    // Strips one enclosing pair of quotes, so a quoted Y becomes a plain Y. The size test keeps a
    // lone quote from counting as both ends of a pair.
    if (line.size() > 1 && line.front() == '"' && line.back() == '"')
      line = line.substr(1, line.size() - 2);
    p[e] = line;
  }
  WriteProfile(s);

  p[0] = Trim(p[27]);
  p[76] = Today(s.platform.clock.Now(), p[75] == "I");
  static const char* const kTaxNames[] = {"NATIONAL", "STATE", "COUNTY", "LOCAL"};
  // A default name is given only where element 20 + k is filled: with element 22 filled and 72
  // empty, 72 becomes STATE, while a name already entered stays.
  for (int k = 1; k <= 4; ++k)
    if (!p[20 + k].empty() && p[70 + k].empty()) p[70 + k] = kTaxNames[k - 1];
  st.DataPrefix = DataPrefixOf(p);
  p[28] = "L";
  if (p[16].empty()) AskHardDisk(s);
}

void WriteProfile(data::Session& s) {
  // A password still in plain form from an older release is never written back as it is.
  setup::SealLegacyPassword(s.state.profile);
  std::vector<std::string> lines(s.state.profile.begin() + 1,
                                 s.state.profile.begin() + 1 + kProfileLines);
  const std::string name = ProfileFileName(s.state);
  Check(s.platform.files.WriteLines(name, lines), "cannot write " + name);
}

}  // namespace kestrel::start
