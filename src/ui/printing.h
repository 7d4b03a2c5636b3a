// What every printed report shares: the printer question asked once per run, the length of a
// form and the filling of a page to exactly one form, the pause between single sheets, the
// company heading at the top of reports and bills, and the keys that pause or stop a report or
// a screen listing between lines.
//
// The printer is a line printer 80 characters wide at 6 lines per inch; a form is 6 x the
// paper length of element 9. `pageLines` is the count of lines printed on the current page
// (0 = nothing printed yet); it belongs to one report, which passes it to each call. Reports
// normally go through ReportWriter (ui/report_writer.h), which keeps that count for them.
#pragma once

#include <string>
#include <string_view>

#include "data/session.h"
#include "platform/status.h"

namespace kestrel::ui {

inline constexpr int kPrinterWidth = 80;
inline constexpr int kCondensedWidth = 132;
inline constexpr int kLinesPerInch = 6;
// Cancels condensed print, so a report never starts in the narrow face another left set.
inline constexpr char kCancelCondensed = 18;
// Starts condensed print (132 characters on the line), for the wide report layouts.
inline constexpr char kStartCondensed = 15;

inline constexpr const char* kPrinterReadyPrompt =
    "Turn on printer; set paper to first line for print; press C/R";
inline constexpr const char* kChangePaperPrompt = " Change paper in printer.  Press C/R when ready";
inline constexpr const char* kChangePaperNumberedPrompt =
    "0  Change paper in printer.  Press C/R when ready";

// Lines in one form: 6 x element 9. A paper length that is not a positive number (a profile
// not yet set up) is taken as 11 inches, the paper every new company starts with.
int FormLength(const data::Profile& profile);
// The page-full threshold of most reports: a page is full once more than this many lines are
// printed on it (form length - 12).
int DefaultPageFull(const data::Profile& profile);
// Element 6 "S": every page is a single sheet, changed by the operator.
bool SingleSheets(const data::Profile& profile);

// The answer to a printer or paper question.
struct PrintAnswer {
  bool EscPressed = false;
  bool PreviousStepRequested = false;
  bool Go() const { return !EscPressed && !PreviousStepRequested; }
};

// Asks for the printer once per run (RunState::PrinterReady). On Enter sends the cancel of
// condensed print and sets the ready flag; Esc or F10 come back with their flag and nothing
// is printed. `pageLines` becomes 0 when the printer is made ready.
PrintAnswer PreparePrinter(data::Session& s, int& pageLines);

// Prints one line and counts it. Trailing blanks are not sent; text beyond the printer's line
// width (80, or 132 in condensed print) continues on the next printed line, as the printer
// does, and counts as a line of its own.
platform::Status PrintLine(data::Session& s, int& pageLines, std::string_view text);

// A print job that did not reach its destination (a PDF that could not be written, a spooler
// command that failed): beeps and says so on the prompt line until the operator presses a key,
// so that nobody takes the report for printed. Nothing when `status` is ok.
void ReportPrintFailure(data::Session& s, const platform::Status& status);

// Condensed print on (the wide layouts) or off: sends the control character and sets the line
// width that PrintLine keeps to.
platform::Status SetCondensed(data::Session& s, bool on);

// Starting column that centres `length` characters on column 41 (41 - length/2, rounded).
int CentredColumn(int length);

// The company heading: business name and four address lines centred on column 41 (plain
// paper), or at column 5 (window envelopes, element 65 "Y"); five blank lines on continuous
// forms with printed headings (element 5 "Y"); nothing on such single sheets.
platform::Status PrintHeading(data::Session& s, int& pageLines);

// Finishes the page so that it is a whole form: blank lines up to form length - 6, then six
// more. A page that already ran past that point is filled to the end of the form it ran into,
// so the next page still starts at the top of a form. Nothing when nothing was printed.
platform::Status EndPage(data::Session& s, int& pageLines);

// The pause between single sheets: the prompt line is kept, the change-paper prompt waits for
// Enter (Esc ends the report, F10 goes back a step), the prompt line is put back and
// `pageLines` becomes 0.
PrintAnswer ChangePaper(data::Session& s, int& pageLines, bool numberedPrompt = false);

// Messages of screen listings and printing.
inline constexpr const char* kNextScreenMessage = "Press SPACE BAR for next screen...";
inline constexpr const char* kNextScreenOrMenuMessage =
    "Press SPACE BAR for next screen; press Esc key for menu...";
inline constexpr const char* kContinuousListingMessage =
    "Press SPACE BAR to stop and start listing; press Esc key for menu...";
inline constexpr const char* kListingPausedMessage =
    "Press SPACE BAR to resume listing; press Esc key for menu...";
inline constexpr const char* kPrintingInterruptedMessage =
    "Press SPACE BAR to continue, Esc for menu . . .";

enum class ListingAction { kGoOn, kStop };

// Tested between the lines of a continuous listing or a report, without waiting: Esc stops;
// the space bar (when `pausedMessage` is not empty) pauses, showing the message on the prompt
// line until the next space bar (go on, prompt line put back) or Esc (stop). Other keys are
// passed over.
ListingAction ListingPause(data::Session& s, const std::string& pausedMessage);

// One screen at a time: shows the message and waits; Esc stops, any other key shows the next
// screen. The prompt line is blanked afterwards.
ListingAction NextScreen(data::Session& s, const std::string& message = kNextScreenOrMenuMessage);

}  // namespace kestrel::ui
