// The on-screen manual: F1 at any prompt (and the function keys of the menus) opens a window
// over the screen at the manual text that explains the current step; the operator pages
// through the manual there and closes it with F3, and the screen underneath comes back as it was.
//
// The manual is the file KSL.DOC in the program directory: records of 80 bytes, one per line;
// byte 0 is a line-control character that is never shown, bytes 1-78 the text, byte 79 unused.
// Records 1-6 are a preface; the manual proper starts at record 7 and ends with the line that
// begins "END OF MANUAL".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/session.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/status.h"
#include "ui/help_topics.h"

namespace kestrel::ui {

inline constexpr const char* kManualFileName = "\\KSLDIR\\KSL.DOC";
// The most lines of the manual that are read (the delivered manual has about a thousand).
inline constexpr int64_t kMostManualLines = 65536;
inline constexpr const char* kManualTitle = "KESTREL LEDGER SYSTEM INSTRUCTION AND USER MANUAL";
inline constexpr const char* kManualMissingMessage =
    "ON SCREEN USER MANUAL file KSL.DOC not found on default drive.";

// The window: a frame over rows 5-22, the title on row 6, twelve manual lines from row 8 and
// the key line on row 21.
inline constexpr int kViewerTop = 5;
inline constexpr int kViewerBottom = 22;
inline constexpr int kViewerFirstTextRow = 8;
inline constexpr int kViewerTextRows = 12;
inline constexpr int kViewerKeyRow = 21;

// One KSL.DOC record holding `text` (cut or blank-padded to 78 characters): a line feed, the
// text and a carriage return, so that the file also reads as plain text lines.
std::vector<uint8_t> ManualRecord(const std::string& text);
// A whole manual file of those records, record 1 first.
std::vector<uint8_t> ManualFileBytes(const std::vector<std::string>& lines);

// Opens KSL.DOC and reads its lines. A manual that is not there, or empty, is NotFound (the
// empty file that opening it leaves behind is deleted again).
platform::Status ReadManual(data::Session& s, ManualLines* lines, int64_t* fileLength = nullptr);

// The printed page a manual line falls on, one page per 54.5 lines.
int PageOfLine(int line);

struct HelpViewer {
  bool ViewerOpen = false;
  int TopLine = kManualFirstLine;  // the first manual line in the window
  bool ManualMissing = false;
  ManualLines manual;
  platform::SavedRows saved;  // the screen under the window
};

// Saves the screen and draws the window at `viewer.TopLine` (or the missing-manual message).
void ShowViewer(data::Session& s, HelpViewer& viewer);
// Draws the window's contents again after TopLine moved.
void DrawViewer(data::Session& s, const HelpViewer& viewer);

enum class ViewerOutcome {
  kTaken,     // the window moved or stayed
  kClosed,    // the window closed and the screen under it is back
  kNotTaken,  // not a key of the viewer; it belongs to the prompt underneath
};

// One key while the viewer is open: Up and Down move a line, F1/PgUp and F5/PgDn twelve lines
// (with single-row function keys the viewer is worked with F1, F2 and F3), F3 closes. The
// first line shown never goes below 1 nor past the end of the manual.
ViewerOutcome ViewerKey(data::Session& s, HelpViewer& viewer, platform::Key key);

// F1 at `prompt` (the prompt as its caller gave it, without the menu prefix; empty for the
// menu entry of MenuGroup/MenuItem): opens the viewer at the explanation of the step and keeps
// it open until the operator closes it with F3 (or Esc, which closes any window).
void OpenHelp(data::Session& s, const std::string& prompt);

// Makes F1 at every prompt, and the function keys of the menus, open the manual.
void InstallHelpHook();

}  // namespace kestrel::ui
