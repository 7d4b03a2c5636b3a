/*
 * Keeps the state file as seven values, with one reader and one writer that the two rewrites, for
 * the start-up and the bill run, are built on. Each rewrite reads the old file first to carry its
 * two numbers over. Trouble other than a missing file ends the program through Fatal, so callers
 * get no status to check.
 */
#include "menu/state_file.h"

#include <vector>

#include "data/profile.h"
#include "data/text.h"
#include "platform/platform.h"

namespace kestrel::menu {
namespace {

std::string FileName(const data::Session& s) { return s.DataFileName("CLFL"); }

// Seven short values; a state file is read no further than this, whatever its length.
constexpr int64_t kMostStateFileBytes = 4096;

// Values separated by line ends or by commas outside quotes; quotes removed.
std::vector<std::string> SplitValues(const std::vector<std::string>& lines) {
  std::vector<std::string> values;
  for (const std::string& line : lines) {
    std::string value;
    bool quoted = false;
    for (char c : line) {
      if (c == '"') {
        quoted = !quoted;
      } else if (c == ',' && !quoted) {
        values.push_back(data::Trim(value));
        value.clear();
      } else {
        value += c;
      }
    }
    // Even an empty line gives one value, an empty one, which keeps the later values in their
    // places.
    values.push_back(data::Trim(value));
  }
  return values;
}

// Text that is no number, the empty text included, makes stod throw and gives 0. A fraction is
// cut: "2.7" gives 2.
int NumberOf(const std::string& text) {
  try {
    return static_cast<int>(std::stod(text));
  } catch (...) {
    return 0;
  }
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

std::optional<StateFile> ReadStateFile(data::Session& s) {
  std::vector<std::string> lines;
  platform::Status status =
      s.platform.files.ReadLines(FileName(s), kMostStateFileBytes, &lines, nullptr);
  if (status.IsNotFound()) return std::nullopt;
  if (!status.ok()) platform::Fatal("cannot read " + FileName(s) + ": " + status.ToString());
  std::vector<std::string> v = SplitValues(lines);
  // Pads a short file with empty values and cuts a long one, so v[0] to v[6] can be read below.
  v.resize(7);
  StateFile state;
  state.stepCode = NumberOf(v[0]);
  state.printerReady = NumberOf(v[1]);
  state.menuGroup = v[2];
  state.menuItem = v[3];
  state.number1 = v[4].empty() ? "0" : v[4];
  state.number2 = v[5].empty() ? "0" : v[5];
  state.marker = v[6];
  return state;
}

// The two numbers go out as the text that was read, so their digits do not change. The quoted
// texts must hold no quote of their own, since SplitValues drops quotes.
void WriteStateFile(data::Session& s, const StateFile& state) {
  std::vector<std::string> lines = {std::to_string(state.stepCode),
                                    std::to_string(state.printerReady),
                                    Quoted(state.menuGroup),
                                    Quoted(state.menuItem),
                                    state.number1,
                                    state.number2,
                                    Quoted(state.marker)};
  platform::Status status =
      data::WithCompanyLock(s, [&] { return s.platform.files.WriteLines(FileName(s), lines); });
  if (!status.ok()) platform::Fatal("cannot write " + FileName(s) + ": " + status.ToString());
}

// Reading and rewriting under one hold of the company lock: no other start's rewrite comes
// between them.
void ResetStateFile(data::Session& s) {
  // WriteStateFile takes the same lock again inside this hold, so WithCompanyLock has to allow
  // nesting.
  platform::Status locked = data::WithCompanyLock(s, [&] {
    std::optional<StateFile> old = ReadStateFile(s);
    // Without an old file the session keeps the values it already has.
    if (old) {
      s.state.StepCode = old->stepCode;
      s.state.PrinterReady = old->printerReady != 0;
      s.state.MenuGroup = old->menuGroup;
      s.state.MenuItem = old->menuItem;
    }
    StateFile reset = old.value_or(StateFile{});
    WriteStateFile(s, StateFile{0, 0, "", "", reset.number1, reset.number2, "A"});
    return platform::Status::Ok();
  });
  if (!locked.ok()) platform::Fatal("cannot lock the company: " + locked.ToString());
}

// Takes only the two numbers from the old file; the menu choice comes from the session, which is
// left unchanged.
void MarkStateFileForBillRun(data::Session& s) {
  platform::Status locked = data::WithCompanyLock(s, [&] {
    StateFile state = ReadStateFile(s).value_or(StateFile{});
    WriteStateFile(
        s, StateFile{0, 0, s.state.MenuGroup, s.state.MenuItem, state.number1, state.number2, "N"});
    return platform::Status::Ok();
  });
  if (!locked.ok()) platform::Fatal("cannot lock the company: " + locked.ToString());
}

}  // namespace kestrel::menu
