/*
 * Loads, completes and saves the company profile. Loading reads the file and rewrites it in its
 * normal form under the company lock, then fills the derived elements in memory, where they stay
 * until a later WriteProfile. Load and save share LinesOf, so both write the same form, and the
 * suffix is checked before it becomes part of a file name.
 */
#include "data/profile.h"

#include <cstdio>
#include <vector>

#include "data/bottom_line.h"
#include "data/company_files.h"
#include "data/text.h"

namespace kestrel::data {

using platform::Status;

namespace {

// The length test keeps a lone quote from counting as its own closing one, which would make
// loading drop it.
bool Quoted(const std::string& line) {
  return line.size() > 1 && line.front() == '"' && line.back() == '"';
}

std::string LineOf(std::string value) {
  for (char& c : value) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return Quoted(value) ? "\"" + value + "\"" : value;
}

// Starts at 1 because element 0 is only a trimmed copy of element 27 and is not stored; element k
// lands at index k - 1.
std::vector<std::string> LinesOf(const Profile& profile) {
  std::vector<std::string> lines;
  for (int k = 1; k <= kProfileLines; ++k) lines.push_back(LineOf(profile[k]));
  return lines;
}

Status CheckSuffix(const RunState& state) {
  if (IsValidCompanySuffix(state.CompanySuffix)) return Status::Ok();
  return Status::Invalid("not a company suffix: " + state.CompanySuffix);
}

void AskHardDisk(Session& session) {
  platform::Screen& screen = session.platform.screen;
  ShowBottomLine(screen, kHardDiskQuestion);
  for (;;) {
    platform::Key key = session.platform.keyboard.Read();
    if (key.IsChar('y') || key.IsChar('Y')) {
      // Stored as a capital whichever case was typed, because DataPrefixFor and InitializeCompany
      // compare with the capital letter.
      session.state.profile[16] = "Y";
      break;
    }
    if (key.IsChar('n') || key.IsChar('N')) {
      session.state.profile[16] = "N";
      // Set here because LoadProfile derived the prefix while element 16 was still empty. The Y
      // answer needs no such line, as its prefix is the empty one already in place.
      session.state.DataPrefix = "B:";
      break;
    }
    screen.Beep();
  }
  screen.Write(platform::Screen::kRows, 1, std::string(79, ' '), 7);
  screen.Present();
  session.state.UserForeground = 7;
  session.state.UserBackground = 0;
}

}  // namespace

platform::Status ReadProfileLines(platform::FileSystem& files, const std::string& name,
                                  std::vector<std::string>* lines) {
  return files.ReadLines(name, kMostProfileBytes, lines, nullptr);
}

std::string ProfileFileName(const RunState& state) { return kProfileBase + state.CompanySuffix; }

std::string DataPrefixFor(const std::string& dataLocation) {
  if (dataLocation == "N") return "B:";
  if (dataLocation == "Y" || dataLocation.empty()) return "";
  return dataLocation;
}

// The remainders bound each part so that the text fits the buffer. 5 March 2024 gives 03-05-2024,
// or 05-03-2024 for "I".
std::string TodayElement(const platform::DateTime& now, const std::string& dateFormat) {
  char text[16];
  int first = dateFormat == "I" ? now.day : now.month;
  int second = dateFormat == "I" ? now.month : now.day;
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", first % 100, second % 100, now.year % 10000);
  return text;
}

Status LoadProfile(Session& session) {
  RunState& state = session.state;
  Status s = CheckSuffix(state);
  if (!s.ok()) return s;
  platform::FileSystem& files = session.platform.files;
  std::string name = ProfileFileName(state);

  Profile& profile = state.profile;
  // Reading and rewriting share one hold of the lock; otherwise another workstation's save could
  // fall between them and be overwritten with older lines.
  s = WithCompanyLock(session, [&] {
    Status st = files.AppendLines(name, {});  // creates an empty profile when there is none
    if (!st.ok()) return st;
    std::vector<std::string> lines;
    st = ReadProfileLines(files, name, &lines);
    if (!st.ok()) return st;
    for (int k = 1; k <= kProfileLines; ++k) {
      // A short file is filled up with empty elements: after 30 lines, elements 31 to 80 are
      // cleared rather than left with earlier values.
      std::string line = k <= static_cast<int>(lines.size()) ? lines[k - 1] : "";
      if (Quoted(line)) line = line.substr(1, line.size() - 2);
      profile[k] = line;
    }
    // Rewritten only when it is not already exactly the 80 lines (the file system leaves a
    // file that holds the same bytes alone).
    return files.WriteLines(name, LinesOf(profile));
  });
  if (!s.ok()) return s;

  profile[0] = Trim(profile[27]);
  // Needs element 75 from the file, so it follows the loading, and it replaces whatever date was
  // stored.
  profile[76] = TodayElement(session.platform.clock.Now(), profile[75]);
  static const char* const kTaxNames[] = {"NATIONAL", "STATE", "COUNTY", "LOCAL"};
  for (int k = 1; k <= 4; ++k) {
    // Rate 20 + k belongs to name 70 + k: a rate in element 22 with element 72 empty gets STATE. A
    // name already present is kept.
    if (!profile[20 + k].empty() && profile[70 + k].empty()) profile[70 + k] = kTaxNames[k - 1];
  }
  state.DataPrefix = DataPrefixFor(profile[16]);
  profile[28] = "L";
  // Comes after the prefix is derived, since the answer N replaces that prefix.
  if (profile[16].empty()) AskHardDisk(session);
  return Status::Ok();
}

Status WriteProfile(Session& session) {
  Status s = CheckSuffix(session.state);
  if (!s.ok()) return s;
  return WithCompanyLock(session, [&] {
    return session.platform.files.WriteLines(ProfileFileName(session.state),
                                             LinesOf(session.state.profile));
  });
}

// The suffix is part of the lock name, so companies with different suffixes do not wait for each
// other.
Status WithCompanyLock(Session& session, const std::function<Status()>& write) {
  Status s = CheckSuffix(session.state);
  if (!s.ok()) return s;
  return session.platform.files.WithLock(kCompanyLockBase + session.state.CompanySuffix, write);
}

// Elements not named here keep their values, among them the data location in element 16.
void SetNewCompanyDefaults(Profile& profile) {
  profile[5] = "N";
  profile[6] = "C";
  profile[7] = "10";
  profile[8] = ".18";
  profile[9] = "11";
  profile[12] = "NN";
  profile[18] = "F";
  profile[27].clear();
  profile[28] = "L";
  // Screen colours: foreground 9-14 on black for the six screens.
  for (int screen = 0; screen < 6; ++screen) {
    // Foreground and background alternate: the first screen takes elements 42 and 43 (9 on 0), the
    // sixth 52 and 53 (14 on 0).
    profile[42 + 2 * screen] = std::to_string(9 + screen);
    profile[43 + 2 * screen] = "0";
  }
}

}  // namespace kestrel::data
