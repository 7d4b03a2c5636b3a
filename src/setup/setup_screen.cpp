/*
 * Draws the set-up's screens straight from the session's profile and from values passed in; it
 * reads no keys and stores no answers. The instruction frame fills rows 2 to 6 and the question
 * area rows 7 to 24, so a question can be replaced without redrawing the frame. Drawing the frame
 * clears the whole screen, so it has to come before a question's content.
 */
#include "setup/setup_screen.h"

#include "data/codec.h"
#include "ui/colours.h"
#include "ui/picture.h"
#include "ui/screen_services.h"

namespace kestrel::setup {
namespace {

// Text of 37 characters starts at 41 - 18 = 23. From 82 characters on the result would fall below
// 1, so it is held at column 1.
int CentredColumn(const std::string& text) {
  const int col = 41 - static_cast<int>(text.size()) / 2;
  return col < 1 ? 1 : col;
}

}  // namespace

void DrawSetupFrame(data::Session& s) {
  const uint8_t attr = s.state.Attribute();
  s.platform.screen.Clear(attr);
  ui::DrawFrame(s, 2, 1, 6, 80, attr);
  ui::WriteAt(s, 3, 3, "1.  ENTER DATA only if a change is required; otherwise press C/R", attr);
  ui::WriteAt(s, 4, 3, "2.  Enter 0 (zero) to delete;", attr);
  ui::WriteAt(s, 5, 3, "Esc=Exit Setup function   F1=On Line Help Box  F10=Repeat prior step",
              attr);
}

void ClearQuestionArea(data::Session& s) {
  s.platform.screen.ClearRows(7, 24, s.state.Attribute());
}

void ShowBusinessBlock(data::Session& s) {
  const uint8_t attr = s.state.Attribute();
  ClearQuestionArea(s);
  ui::WriteAt(s, 8, 27, "Presently set up as follows:", attr);
  for (int k = 0; k <= 4; ++k) ui::WriteAt(s, 10 + k, 20, s.state.profile[k], attr);
}

void ShowCurrentValue(data::Session& s, const std::string& value) {
  ClearQuestionArea(s);
  ui::WriteAt(s, 10, CentredColumn(value), value, s.state.Attribute());
}

// The order of `rates` is that of the level letters: rates[2] appears as level C on row 15.
void ShowHourlyRates(data::Session& s, const std::array<double, 4>& rates) {
  const uint8_t attr = s.state.Attribute();
  ClearQuestionArea(s);
  ui::WriteAt(s, 10, 27, "HOURLY RATES FOR TIME BILLING", attr);
  ui::WriteAt(s, 11, 16, "(used in INVOICING and TIME CLOCK functions only)", attr);
  for (int level = 0; level < 4; ++level) {
    const std::string label = std::string(" Level ") + static_cast<char>('A' + level) + ":  ";
    ui::WriteAt(s, 13 + level, 30, label + ui::FormatPicture("$$###.##", rates[level]) + " ", attr);
  }
}

// Does not clear the question area itself, unlike the other Show functions here. `screen` counts
// from 0 and selects a pair of profile elements: 0 reads 42 and 43, 1 reads 44 and 45.
void ShowColourChoice(data::Session& s, int screen) {
  const uint8_t attr = s.state.Attribute();
  static constexpr const char* kTable[] = {
      "0 - Black        8 - Gray",        "1 - Blue         9 - Light Blue",
      "2 - Green       10 - Light Green", "3 - Cyan        11 - Light Cyan",
      "4 - Red         12 - Light Red",   "5 - Magenta     13 - Light Magenta",
      "6 - Brown       14 - Yellow",      "7 - White       15 - High-intensity White",
  };
  for (int i = 0; i < 8; ++i) ui::WriteAt(s, 12 + i, 26, kTable[i], attr);
  ui::WriteAt(s, 21, 9, "Note:  Background color may not be the same as foreground color.", attr);

  const data::Profile& p = s.state.profile;
  const int fg = static_cast<int>(data::ParseNumber(p[42 + 2 * screen]));
  const int bg = static_cast<int>(data::ParseNumber(p[43 + 2 * screen]));
  // The sample shows what the operator has chosen so far, even an unusable pair; only the
  // attribute's range is kept.
  const uint8_t sample = ui::AttributeOf(ui::ColourPair{fg & 15, bg & 7});
  // The masks above make a background of 9 appear as 1.
  ui::DrawFrame(s, 22, 20, 24, 79, sample);
  const std::string text = "Display Screen Color Selection Sample";
  // Columns 20 to 79 are 60 wide, so the 37 characters start at 20 + 11 = 31.
  ui::WriteAt(s, 23, 20 + (60 - static_cast<int>(text.size())) / 2, text, sample);
}

}  // namespace kestrel::setup
