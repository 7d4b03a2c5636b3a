#include "menu/dispatch.h"

#include "data/text.h"
#include "menu/in_use_wait.h"
#include "menu/leave.h"
#include "menu/menu_table.h"
#include "menu/state_file.h"
#include "menu/step_codes.h"
#include "menu/sub_menu.h"
#include "ui/colours.h"
#include "ui/printing.h"

namespace kestrel::menu {
namespace {

bool IsNetwork(const data::RunState& state) { return state.profile[68] == "Y"; }

int GroupNumber(const std::string& group);

// The menu choice being run as a file name part, "2.5-print-account-bill": a printer that
// files each job by itself names the job by it.
std::string JobFunction(const data::RunState& state) {
  Choice choice{state.MenuGroup, state.MenuGroup == "S" ? "" : state.MenuItem};
  std::string text;
  if (int group = GroupNumber(choice.group); group >= 7) {
    text = SubMenuEntryText(group, choice.item);
  } else if (std::optional<MenuPosition> at = FindEntry(choice)) {
    // The entry text begins with the choice itself ("2.5 Print account bill").
    std::string_view entry = Box(at->box).lines[at->line];
    size_t blank = entry.find(' ');
    text = blank == std::string_view::npos ? "" : data::Trim(entry.substr(blank + 1));
  }
  std::string name = choice.Key();
  bool blank = true;
  for (char c : text) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (plain) {
      if (blank) name += '-';
      name += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    blank = !plain;
  }
  return name;
}

// A step that leaves the step code as it found it goes back to the main menu; once a step other
// than the first start has run, the menu is the place to go back to. What the step printed is
// one print job, ended here if the step left it open.
void RunStepFunction(data::Session& s, StepFunction run, bool firstStart = false) {
  int before = s.state.StepCode;
  if (run) {
    s.platform.printer.DescribeJob({JobFunction(s.state), ui::FormLength(s.state.profile)});
    run(s);
    ui::ReportPrintFailure(s, s.platform.printer.EndJob());
  } else {
    s.state.SystemStarted = true;
  }
  if (s.state.StepCode == before) s.state.StepCode = kMainMenuStep;
  if (!firstStart && s.state.StepCode == kMainMenuStep) s.state.SystemStarted = true;
}

int GroupNumber(const std::string& group) {
  return group.size() == 1 && group[0] >= '1' && group[0] <= '9' ? group[0] - '0' : 0;
}

// The main menu and its sub-menus, until a choice leaves them. Returns with the step code of
// that choice set.
void RunMainMenu(data::Session& s, MenuMemory& memory, const StartSteps& start) {
  s.CloseAll();
  for (;;) {
    Choice choice = ShowMainMenu(s, memory);
    if (choice.group == kChangeCompanyGroup) {
      s.state.MenuGroup = choice.group;
      s.state.MenuItem = "";
      RunStepFunction(s, start.changeCompany);
      return;
    }
    int group = GroupNumber(choice.group);
    if (group >= 7) {
      choice.item = ShowSubMenu(s, group);
      if (choice.item.empty()) continue;
    }
    const ChoiceRoute* route = RouteChoice(choice.group, choice.item);
    if (!route) {
      // Not built yet: the menu stays.
      s.platform.screen.Beep();
      continue;
    }
    s.state.MenuGroup = choice.group;
    s.state.MenuItem = choice.group == "S" ? "0" : choice.item;
    if (route->preparation == Preparation::kNone) {
      route->run(s);
      continue;
    }
    s.state.StepCode = kRunChoiceStep;
    return;
  }
}

void RunChoice(data::Session& s) {
  const ChoiceRoute* route =
      RouteChoice(s.state.MenuGroup, s.state.MenuGroup == "S" ? "" : s.state.MenuItem);
  if (!route) {
    s.platform.screen.Beep();
    s.state.StepCode = kMainMenuStep;
    return;
  }
  NoteGroupOfChoice(s.state, s.state.MenuGroup);
  ui::SetGroupColours(s, s.state.MenuGroup);
  if (s.state.MenuGroup == "2" && s.state.MenuItem == "8") MarkStateFileForBillRun(s);
  RunStepFunction(s, route->run);
}

}  // namespace

void NoteGroupOfChoice(data::RunState& state, const std::string& group) {
  int g = GroupNumber(group);
  if (g < 1 || g > 6) return;
  if (group != state.LastGroup) state.SelectedAccount = 0;
  state.LastGroup = group;
}

void Dispatch(data::Session& s, MenuMemory& memory, const StartSteps& start) {
  data::RunState& st = s.state;
  bool filesJustOpened = true;
  for (;;) {
    const int code = st.StepCode;
    const bool fresh = filesJustOpened;
    filesJustOpened = false;

    if (!fresh && (code == kReloadProfileStep || IsHelpFileStep(code))) return;
    if (code == kGaveUpWaitingStep) {
      if (!st.SystemStarted) EndRun(s);
      st.StepCode = kMainMenuStep;
      continue;
    }
    if (code == kMainMenuStep && st.SystemStarted) {
      RunMainMenu(s, memory, start);
      continue;
    }
    if (code == kNewCompanyStep) {
      RunStepFunction(s, start.newCompany);
      continue;
    }
    const StepRoute* route = RouteStep(code);
    if (IsHelpFileStep(code) && !route) {
      // The help file is open now; go back where the request came from.
      int back = st.ReturnStepCode;
      st.ReturnStepCode = 0;
      st.StepCode = IsHelpFileStep(back) ? kMainMenuStep : back;
      continue;
    }

    // Every other step works on the company's files and starts with them freshly opened.
    if (!fresh) {
      s.CloseAll();
      if (IsNetwork(st)) return;
      if (!OpenAccountFile(s)) continue;
    }
    if (code == kRunChoiceStep) {
      RunChoice(s);
    } else if (route) {
      RunStepFunction(s, route->run);
    } else if (code == kSetupFromStartStep || code == kSetupFirstQuestionStep) {
      // The set-up dialogue is not wired in: the menu is the only place to go.
      s.platform.screen.Beep();
      st.SystemStarted = true;
      st.StepCode = kMainMenuStep;
    } else {
      RunStepFunction(s, start.firstStart, /*firstStart=*/true);
    }
  }
}

}  // namespace kestrel::menu
