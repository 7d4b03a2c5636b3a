/*
 * Reads the manual file, finds the line for the step being asked, and shows it in a window that
 * runs its own key loop until closed. OpenHelp drives it all: ReadManual fills the viewer, the
 * topic table picks TopLine, ShowViewer saves the screen before drawing, and ViewerKey moves or
 * closes the window. TopLine is the only position kept, and drawing derives the text rows and the
 * page number from it.
 */
#include "ui/help_viewer.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "ui/colours.h"
#include "ui/line_editor.h"
#include "ui/screen_services.h"

namespace kestrel::ui {
namespace {

using platform::Key;
using platform::KeyCode;
using platform::Screen;

// Code page 437 single-line frame.
constexpr char kTopLeft = '\xDA';
constexpr char kTopRight = '\xBF';
constexpr char kBottomLeft = '\xC0';
constexpr char kBottomRight = '\xD9';
constexpr char kHorizontal = '\xC4';
constexpr char kVertical = '\xB3';

constexpr const char* kKeyLine = "F1=PgUp         F3=Close       F5=PgDn";
constexpr const char* kSingleRowKeyLine = "F1=PgUp         F2=Close       F3=PgDn";
constexpr int kKeyLineColumn = 22;
constexpr int kPageColumn = 70;
constexpr int kMissingRow = 10;
constexpr int kMissingColumn = 10;

// The highest first line: the window still shows twelve lines of the manual.
int LastTopLine(const HelpViewer& viewer) {
  return std::max(1, static_cast<int>(viewer.manual.size()) - kViewerTextRows + 1);
}

void DrawFrame(data::Session& s, const HelpViewer& viewer) {
  const uint8_t attr = s.state.Attribute();
  const int inner = Screen::kCols - 2;
  WriteAt(s, kViewerTop, 1, std::string(1, kTopLeft) + std::string(inner, kHorizontal) + kTopRight,
          attr);
  for (int row = kViewerTop + 1; row < kViewerBottom; ++row)
    WriteAt(s, row, 1, std::string(1, kVertical) + std::string(inner, ' ') + kVertical, attr);
  WriteAt(s, kViewerBottom, 1,
          std::string(1, kBottomLeft) + std::string(inner, kHorizontal) + kBottomRight, attr);
  WriteAt(s, kViewerTop + 1, 2, kManualTitle, attr);
  const bool singleRow = s.state.profile[62] == "S";
  WriteAt(s, kViewerKeyRow, kKeyLineColumn, singleRow ? kSingleRowKeyLine : kKeyLine, attr);
  (void)viewer;
}

}  // namespace

std::vector<uint8_t> ManualRecord(const std::string& text) {
  std::vector<uint8_t> record(kManualRecordLength, ' ');
  record[0] = '\n';
  for (size_t i = 0; i < text.size() && i < static_cast<size_t>(kManualTextWidth); ++i)
    record[i + 1] = static_cast<uint8_t>(text[i]);
  record[kManualRecordLength - 1] = '\r';
  return record;
}

// Records are all the same length, so record n starts at byte (n - 1) * 80, which is how
// ReadManual finds its lines again.
std::vector<uint8_t> ManualFileBytes(const std::vector<std::string>& lines) {
  std::vector<uint8_t> bytes;
  bytes.reserve(lines.size() * kManualRecordLength);
  for (const std::string& line : lines) {
    std::vector<uint8_t> record = ManualRecord(line);
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  return bytes;
}

platform::Status ReadManual(data::Session& s, ManualLines* lines, int64_t* fileLength) {
  lines->clear();
  std::unique_ptr<platform::RecordFile> file;
  platform::Status opened =
      s.platform.files.OpenRecordFile(kManualFileName, kManualRecordLength, &file);
  if (!opened.ok()) return opened;
  // The length is handed out before the empty check, so an empty file reports 0, while a failed
  // open leaves the caller's value untouched.
  const int64_t length = file->Length();
  if (fileLength) *fileLength = length;
  if (length == 0) {
    // Opening it made an empty file; no manual is left behind as one.
    file.reset();
    (void)s.platform.files.Delete(kManualFileName);
    return platform::Status::NotFound("KSL.DOC");
  }
  // No manual runs to anything like this many lines; a file that does is read no further, so
  // that a damaged or foreign file in its place costs a few megabytes at most.
  const int64_t count = std::min(file->RecordCount(), kMostManualLines);
  std::vector<uint8_t> bytes(static_cast<size_t>(count) * kManualRecordLength);
  platform::Status read = file->ReadBlock(1, count, bytes);
  if (!read.ok()) return read;
  lines->reserve(static_cast<size_t>(count));
  for (int64_t n = 0; n < count; ++n) {
    const char* record = reinterpret_cast<const char*>(bytes.data()) + n * kManualRecordLength;
    lines->emplace_back(record + 1, kManualTextWidth);
  }
  return platform::Status::Ok();
}

int PageOfLine(int line) { return static_cast<int>(std::floor(line * 0.01834862 + 1)); }

void DrawViewer(data::Session& s, const HelpViewer& viewer) {
  // The frame blanks the inside of the window on each draw, so a shorter page number or the
  // missing-manual message leaves no old text behind.
  DrawFrame(s, viewer);
  const uint8_t attr = s.state.Attribute();
  if (viewer.ManualMissing) {
    WriteAt(s, kMissingRow, kMissingColumn, kManualMissingMessage, attr);
    return;
  }
  WriteAt(s, kViewerTop + 1, kPageColumn, "Page " + std::to_string(PageOfLine(viewer.TopLine)),
          attr);
  for (int i = 0; i < kViewerTextRows; ++i) {
    // Rows past the end of a short manual are drawn as blank lines.
    const size_t index = static_cast<size_t>(viewer.TopLine - 1 + i);
    std::string text = index < viewer.manual.size() ? viewer.manual[index] : "";
    text.resize(kManualTextWidth, ' ');
    WriteAt(s, kViewerFirstTextRow + i, 2, text, kReverseVideo);
  }
}

void ShowViewer(data::Session& s, HelpViewer& viewer) {
  // Must come before any drawing, and not again while the window is open, or the window itself
  // would be saved as the screen underneath.
  viewer.saved = SaveScreen(s);
  viewer.ViewerOpen = true;
  if (viewer.ManualMissing) s.platform.screen.Beep();
  DrawViewer(s, viewer);
}

ViewerOutcome ViewerKey(data::Session& s, HelpViewer& viewer, Key key) {
  // The switch below knows only the F1/F3/F5 layout, so keys of the single-row layout have to be
  // translated first.
  key = TranslateWindowKey(s, key);
  int to = viewer.TopLine;
  switch (key.code) {
    case KeyCode::kUp:
      to -= 1;
      break;
    case KeyCode::kDown:
      to += 1;
      break;
    case KeyCode::kF1:
    case KeyCode::kPgUp:
      to -= kViewerTextRows;
      break;
    case KeyCode::kF5:
    case KeyCode::kPgDn:
      to += kViewerTextRows;
      break;
    case KeyCode::kF3:
      RestoreScreen(s, viewer.saved);
      viewer.ViewerOpen = false;
      return ViewerOutcome::kClosed;
    default:
      return ViewerOutcome::kNotTaken;
  }
  // Without a manual the paging keys are still swallowed, but there is nothing to move; F3 has
  // already been handled above.
  if (viewer.ManualMissing) return ViewerOutcome::kTaken;
  // Of 1000 lines, a page down from 985 asks for 997 and stops at 989; another changes nothing and
  // skips the redraw.
  to = std::clamp(to, 1, LastTopLine(viewer));
  if (to != viewer.TopLine) {
    viewer.TopLine = to;
    DrawViewer(s, viewer);
  }
  return ViewerOutcome::kTaken;
}

void OpenHelp(data::Session& s, const std::string& prompt) {
  HelpViewer viewer;
  viewer.ManualMissing = !ReadManual(s, &viewer.manual).ok();
  if (!viewer.ManualMissing) {
    const HelpTopics topics = BuildHelpTopics(viewer.manual);
    viewer.TopLine = HelpLineFor(topics, HelpStepOf(prompt, s.state.MenuGroup, s.state.MenuItem));
    viewer.TopLine = std::clamp(viewer.TopLine, 1, LastTopLine(viewer));
  }
  const bool cursorShown = s.platform.screen.CursorVisible();
  s.platform.screen.ShowCursor(false);
  ShowViewer(s, viewer);
  while (viewer.ViewerOpen) {
    s.platform.screen.Present();
    const Key key = s.platform.keyboard.Read();
    // Keys that neither the viewer nor the Esc test takes are dropped here and do not reach the
    // prompt.
    if (ViewerKey(s, viewer, key) != ViewerOutcome::kNotTaken) continue;
    // Esc closes whichever window is open; the question underneath stays as it was.
    if (key.Is(KeyCode::kEsc)) {
      RestoreScreen(s, viewer.saved);
      viewer.ViewerOpen = false;
    }
  }
  s.platform.screen.ShowCursor(cursorShown);
  // The loop presents only before reading a key, so the restored screen needs this last call to
  // appear.
  s.platform.screen.Present();
}

// The prompts test this hook before calling it, so F1 does nothing there until this has run.
void InstallHelpHook() { Hooks().help = &OpenHelp; }

}  // namespace kestrel::ui
