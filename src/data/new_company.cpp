/*
 * Sets up a new company in one run: defaults in memory, the profile file, the chart file, then the
 * open-files check on CONFIG.SYS. Each step returns its failure at once, so a later step runs only
 * after the earlier files were written. Success ends in a thrown ProgramExit, so a Status that
 * comes back to the caller is a failure. Profile element 16 picks the drive of CONFIG.SYS and must
 * be set beforehand, since the defaults leave it alone.
 */
#include "data/new_company.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "data/bottom_line.h"
#include "data/codec.h"
#include "data/company_files.h"
#include "data/ledger_account_record.h"
#include "data/profile.h"
#include "data/standard_chart.h"

namespace kestrel::data {

using platform::Status;

namespace {

constexpr char kFilesPrefix[] = "FILES=";

// Clears the screen and shows `lines` from row 1, each wrapped at column 80.
void ShowLines(platform::Screen& screen, const std::vector<std::string>& lines) {
  screen.Clear(7);
  int row = 1;
  for (const std::string& line : lines) {
    // An empty string never enters the loop below, so its blank row is counted here.
    if (line.empty()) ++row;
    for (size_t at = 0; at < line.size() && row <= platform::Screen::kRows;
         at += platform::Screen::kCols) {
      screen.Write(row++, 1, line.substr(at, platform::Screen::kCols), 7);
    }
  }
  screen.Present();
}

// The account count in memory changes only after the sync succeeds; a failure on the way leaves
// the old count standing.
Status WriteStandardChart(Session& session) {
  Status s = OpenDataFile(session, kLedgerChartFile);
  if (!s.ok()) return s;
  platform::RecordFile& chart = *session.File(kLedgerChartChannel);
  for (int n = 1; n <= kStandardChartRecords; ++n) {
    LedgerAccountRecord record{std::string(StandardChartDescription(n)), 0, 0};
    s = WriteRecord(chart, n, record);
    if (!s.ok()) return s;
  }
  s = chart.Sync();
  if (!s.ok()) return s;
  // A chart file that was already longer keeps its length: with 120 records present the count
  // becomes 120, not 104.
  session.state.counts.LedgerAccountCount =
      std::max<int64_t>(kStandardChartRecords, chart.RecordCount());
  return Status::Ok();
}

}  // namespace

int FilesSetting(const std::vector<std::string>& configLines) {
  int files = 0;
  for (std::string line : configLines) {
    // Works on a copy of the line. The unsigned char parameter matters because toupper is
    // undefined for negative values.
    std::transform(line.begin(), line.end(), line.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (line.rfind(kFilesPrefix, 0) == 0) {
      // Each match overwrites the one before, and the clamp keeps the value within int before the
      // cast.
      files = static_cast<int>(
          std::clamp<int64_t>(WholeNumberOf(ParseNumber(line.substr(6))), -1000000, 1000000));
    }
  }
  return files;
}

Status InitializeCompany(Session& session) {
  SetNewCompanyDefaults(session.state.profile);
  Status s = WriteProfile(session);
  if (!s.ok()) return s;
  s = WriteStandardChart(session);
  if (!s.ok()) return s;

  platform::Screen& screen = session.platform.screen;
  platform::Keyboard& keyboard = session.platform.keyboard;
  platform::FileSystem& files = session.platform.files;
  bool twoDiskettes = session.state.profile[16] == "N";
  if (twoDiskettes) {
    ShowBottomLine(screen, kPlaceSystemDiskette);
    WaitForEnter(keyboard);
  }
  std::string config = std::string(twoDiskettes ? "A:" : "C:") + "CONFIG.SYS";
  s = files.AppendLines(config, {});  // creates an empty one when there is none
  if (!s.ok()) return s;
  std::vector<std::string> lines;
  s = files.ReadLines(config, &lines);
  if (!s.ok()) return s;

  if (FilesSetting(lines) < kFewestFiles) {
    if (twoDiskettes) {
      ShowLines(screen,
                {"Preparing to add FILES=20 and BUFFERS=20 to CONFIG.SYS file.",
                 "Check Drive A DOS system diskette for write protect tab and remove if present.",
                 "Reinsert DOS system diskette in Drive A and press C/R when ready."});
      WaitForEnter(keyboard);
    }
    // Appended at the end because FilesSetting takes the last match: an older FILES=8 may stay
    // above, and the next check still reads 20.
    s = files.AppendLines(config, {"FILES=20", "BUFFERS=20"});
    if (!s.ok()) return s;
    if (twoDiskettes) {
      ShowLines(screen,
                {"If write protect tab was removed from Drive A DOS system diskette replace it",
                 "now, then reinsert DOS system diskette in Drive A.", "Press C/R to proceed."});
      WaitForEnter(keyboard);
    }
    ShowLines(screen, {kRebootMessage});
  } else {
    ShowLines(screen, {kRestartMessage});
  }
  throw platform::ProgramExit{0};
}

}  // namespace kestrel::data
