/*
 * Draws the main menu and turns keys into a Choice for the caller to act on. ShowMainMenu draws or
 * restores the screen and then loops on WaitForKeyWithClock: arrows go through MoveHighlight,
 * typed characters collect in a TypedSelection, and the resulting choice is checked with
 * IsValidChoice. MenuMemory belongs to the caller and carries the highlight and the saved screen
 * from one call to the next. The highlight is painted on top of the saved picture, so a move must
 * repaint the old entry before it paints the new one.
 */
#include "menu/main_menu.h"

#include <cmath>

#include "data/text.h"
#include "menu/menu_clock.h"
#include "menu/menu_colours.h"
#include "ui/colours.h"
#include "ui/line_editor.h"
#include "ui/screen_services.h"

namespace kestrel::menu {

namespace {
// Asked when Ctrl-C is pressed on the main menu.
constexpr char kLeaveQuestion[] = "Leave KESTREL LEDGER?  [Y/N]";
}  // namespace

using platform::Key;
using platform::KeyCode;

namespace {

constexpr char kLegend[] =
    " Esc=Menu   F1=On Line Help F6=List Box  F7=Change co/div F10=Repeat prior step ";
// Columns counted from 1, each falling on a blank of kLegend: 12 is the last blank before F1 and
// 28 the one before F6. A change to the legend text means counting these again.
constexpr int kLegendSeparators[] = {1, 12, 28, 41, 58, 80};
// Foreground 7 plus background 4 times 16, which makes 71.
constexpr uint8_t kWhiteOnRed = 7 + 16 * 4;

bool ColourMonitor(const data::Profile& profile) { return profile[41] == "Y"; }

uint8_t BoxAttribute(const data::Profile& profile, int box) {
  return ui::AttributeOf(MainBoxColours(profile, box));
}

void DrawBox(data::Session& s, int box) {
  const MenuBox& b = Box(box);
  uint8_t attr = BoxAttribute(s.state.profile, box);
  std::string rule(kEntryWidth, '\xCD');
  ui::WriteAt(s, b.row, b.col, "\xC9" + rule + "\xBB", attr);
  int line = 0;
  for (; line < kBoxLines && !b.lines[line].empty(); ++line)
    ui::WriteAt(s, LineRow(box, line), b.col, "\xBA" + std::string(b.lines[line]) + "\xBA", attr);
  ui::WriteAt(s, LineRow(box, line), b.col, "\xC8" + rule + "\xBC", attr);
}

void DrawEntry(data::Session& s, MenuPosition p, uint8_t attr) {
  s.platform.screen.Write(LineRow(p.box, p.line), Box(p.box).col + 1, Box(p.box).lines[p.line],
                          attr);
}

void DrawHighlight(data::Session& s, MenuPosition p) {
  DrawEntry(s, p, HighlightAttribute(s.state.profile, MainBoxColours(s.state.profile, p.box)));
}

void ClearHighlight(data::Session& s, MenuPosition p) {
  DrawEntry(s, p, BoxAttribute(s.state.profile, p.box));
}

// Everything the drawn copy depends on.
std::string DrawnFor(const data::RunState& state) {
  std::string key = CompanyLine(state);
  // The bar keeps neighbouring elements apart: "1", "23" and "12", "3" would otherwise give the
  // same key and leave an outdated copy in use.
  for (int e = 41; e <= 53; ++e) key += "|" + state.profile[e];
  return key;
}

void DrawFromScratch(data::Session& s) {
  platform::Screen& screen = s.platform.screen;
  screen.Clear(ui::kNormalVideo);
  ui::WriteAt(s, 1, 1, CompanyLine(s.state), ui::kBrightWhite);
  ui::WriteAt(s, 2, 1, kLegend, ColourMonitor(s.state.profile) ? kWhiteOnRed : ui::kNormalVideo);
  // Put after the legend, which would otherwise overwrite them.
  for (int col : kLegendSeparators) screen.Put(2, col, '|', ui::kNormalVideo);
  for (int box = 1; box <= kMenuBoxes; ++box) DrawBox(s, box);
  // Draws the frame and words but no values, so the saved copy holds no old time;
  // WaitForKeyWithClock fills them in when the key loop starts.
  DrawClockBox(s);
  ui::ShowPromptLine(s,
                     "  MAIN MENU - Press \x18\x19\x1B\x1A to select desired function; C/R to "
                     "activate function.");
}

// These letters act at once, even after a pending digit, which ShowMainMenu then drops. S is
// caught here before it could reach TypedSelection.
bool IsLetterChoice(const Key& key) {
  if (!key.IsChar()) return false;
  switch (key.ch) {
    case 'D':
    case 'd':
    case 'P':
    case 'p':
    case 'Q':
    case 'q':
    case 'S':
    case 's':
      return true;
    default:
      return false;
  }
}

bool IsArrow(const Key& key) {
  return key.Is(KeyCode::kUp) || key.Is(KeyCode::kDown) || key.Is(KeyCode::kLeft) ||
         key.Is(KeyCode::kRight);
}

}  // namespace

MenuLimits LimitsOf(const data::Profile& profile) { return {profile[17] == "N"}; }

std::string CompanyLine(const data::RunState& state) {
  const std::string& suffix = state.CompanySuffix;
  std::string text =
      "Co/div " + suffix.substr(suffix.size() > 3 ? suffix.size() - 3 : 0) + "-" + state.profile[0];
  // Half a column is rounded up: 21 characters give 40 - 10.5 + 0.5 = 30 blanks. A text of 82
  // characters gives -1, which becomes 0, and the resize below then cuts the line to 80.
  int lead = static_cast<int>(std::floor(40.0 - text.size() / 2.0 + 0.5));
  if (lead < 0) lead = 0;
  std::string line = std::string(lead, ' ') + text;
  line.resize(platform::Screen::kCols, ' ');
  return line;
}

void DrawMainMenu(data::Session& s, MenuMemory& memory) {
  std::string drawnFor = DrawnFor(s.state);
  if (memory.screen && memory.drawnFor == drawnFor) {
    ui::RestoreScreen(s, *memory.screen);
  } else {
    DrawFromScratch(s);
    memory.screen = ui::SaveScreen(s);
    memory.drawnFor = drawnFor;
  }
  // The remembered line may be out of reach by now: 4.6 becomes 4.3 when the current profile has
  // inventory control off.
  memory.highlight = SettleOnEntry(memory.highlight, LimitsOf(s.state.profile));
  DrawHighlight(s, memory.highlight);
  // The note is shown once. It is written after the copy was saved, so the next restore brings the
  // ordinary help text back.
  if (!s.state.PromptNote.empty()) {
    ui::ShowPromptLine(s, s.state.PromptNote);
    s.state.PromptNote.clear();
  }
}

Choice ShowMainMenu(data::Session& s, MenuMemory& memory) {
  DrawMainMenu(s, memory);
  MenuLimits limits = LimitsOf(s.state.profile);
  TypedSelection typed;

  // A valid choice moves the highlight onto its entry so that the menu reopens there.
  auto accept = [&](const Choice& choice) {
    if (!IsValidChoice(choice, limits)) return false;
    // A valid choice need not have an entry: 6.1 passes IsValidChoice, but box 6 lists only 6.3
    // and 6.4, so the highlight stays where it was.
    if (std::optional<MenuPosition> at = FindEntry(choice)) {
      ClearHighlight(s, memory.highlight);
      memory.highlight = *at;
      DrawHighlight(s, memory.highlight);
    }
    return true;
  };
  // True only when the choice may be returned. A refused character and a choice that fails
  // validation, such as 4.9, both beep; a pending selection stays silent.
  auto outcome = [&](const TypedSelection::Outcome& o) -> bool {
    if (o.kind == TypedSelection::Outcome::kRefused) s.platform.screen.Beep();
    if (o.kind != TypedSelection::Outcome::kChosen) return false;
    if (accept(o.choice)) return true;
    s.platform.screen.Beep();
    return false;
  };

  for (;;) {
    Key key = WaitForKeyWithClock(s);
    if (key.Is(KeyCode::kEnter)) {
      if (typed.Pending()) {
        // Enter on a group whose entry is not highlighted is ignored, without a beep.
        TypedSelection::Outcome o = typed.Enter(memory.highlight);
        if (o.kind == TypedSelection::Outcome::kChosen && accept(o.choice)) return o.choice;
      } else {
        Choice choice = ChoiceAt(memory.highlight);
        if (accept(choice)) return choice;
      }
    } else if (key.Is(KeyCode::kEsc)) {
      typed.Clear();
      // Q passes the check in every case, so the result is ignored and the call just moves the
      // highlight to the quit entry.
      accept({"Q", ""});
      return {"Q", ""};
    } else if (IsLetterChoice(key)) {
      typed.Clear();
      Choice choice{std::string(1, data::Upper(key.ch)), ""};
      accept(choice);
      return choice;
    } else if (key.Is(KeyCode::kBreak)) {
      // Ctrl-C leaves from here only, and only when the operator says so: in a step it is
      // no key at all, so nothing is ever cut off half-way.
      typed.Clear();
      ui::KeyAnswer answer = ui::AskKey(s, kLeaveQuestion, "YN", true);
      if (answer.key == "Y") {
        accept({"Q", ""});
        return {"Q", ""};
      }
      DrawMainMenu(s, memory);
    } else if (key.Is(KeyCode::kF7)) {
      typed.Clear();
      // Returned without accept, which would turn it down: IsValidChoice knows no group F.
      return {std::string(kChangeCompanyGroup), ""};
    } else if (IsArrow(key)) {
      typed.Clear();
      MenuPosition to = MoveHighlight(memory.highlight, key.code, limits);
      if (!(to == memory.highlight)) {
        ClearHighlight(s, memory.highlight);
        memory.highlight = to;
        DrawHighlight(s, memory.highlight);
      }
    } else if (key.FunctionNumber() != 0) {
      // On-line help explains the highlighted entry.
      Choice at = ChoiceAt(memory.highlight);
      if (ui::Hooks().help) {
        s.state.MenuGroup = at.group;
        s.state.MenuItem = at.item;
        ui::Hooks().help(s, "");
        DrawMainMenu(s, memory);
      } else {
        s.platform.screen.Beep();
      }
    } else if (key.IsChar() && key.ch >= ' ') {
      TypedSelection::Outcome o = typed.Add(static_cast<char>(key.ch));
      if (outcome(o)) return o.choice;
    }
  }
}

}  // namespace kestrel::menu
