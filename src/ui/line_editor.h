// The prompt line and the line editor: every question of the system is asked through AskLine
// (a typed answer) or AskKey (one key) on row 25, and every message that waits for the operator
// through AskContinue.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/session.h"
#include "ui/screen_services.h"

namespace kestrel::ui {

// Where the answer is also shown inside the form.
struct FieldPosition {
  int row = 0;
  int col = 0;
  int width = 0;
};

struct LineRequest {
  std::string prompt;  // "1  Enter ACCOUNT ID CODE ..."; the menu prefix is added
  int maxLength = 0;   // 0: 79 - start column, at most 30 (one less for amounts)
  std::optional<FieldPosition> field{};
  bool AmountField = false;
  bool acceptsCredit = false;  // AmountField: the answer may end in "cr" (a credit)
  bool MultiLine = false;
  int lineWidth = 30;          // MultiLine: 30 for descriptions, 78 for message lines
  int maxLines = 1;            // MultiLine: line limit
  bool LookupMode = false;     // incremental name search (needs `lookup`)
  bool offersListBox = false;  // the prompt offers F6=LB; F6 (and Space on an empty answer) open it
  bool offersAddUpdate = false;  // F9 is taken here
  bool noMenuPrefix = false;     // the prompt carries its own full step number
  bool offersNoLookup = false;   // the key line offers "F8=No Lookup": F8 ends LookupMode
  std::string initial{};         // text already in the answer when the question starts
};

struct LineResult {
  // The answer, trailing blanks removed. Amounts: the value's text without a leading blank
  // ("12.34", ".05", "-3"), or the answer as typed when it begins with a letter.
  std::string text;
  std::string typed;             // the answer as typed (leading/trailing blanks removed)
  std::optional<double> amount;  // AmountField: the value, unless empty or a letter
  // MultiLine: the lines of the answer (none for an empty answer); `text` then holds them
  // joined by single blanks.
  std::vector<std::string> lines;
  bool EscPressed = false;
  bool PreviousStepRequested = false;  // F10, or Up/Left on an empty answer
  bool AddUpdateRequested = false;     // F9
  bool ListBoxRequested = false;       // F6 / Space where a list box is offered
  std::optional<int64_t> ListChoice;   // a record chosen in a list box
  std::string ListChoiceText;          // the chosen line's number as shown (a ledger code)
  bool LookupSwitchedOff = false;      // F8 turned the name look-up off for this answer
  // True when the question ended with Enter (or Down/Right on an empty answer).
  bool Entered() const {
    return !EscPressed && !PreviousStepRequested && !AddUpdateRequested && !ListBoxRequested &&
           !ListChoice;
  }
};

// A window opened over the form at a prompt (the list box) that stays open while the operator
// goes on typing. While it is open the editor offers it every key first; Enter takes its
// highlighted line as the ListChoice; it closes, putting back the screen under it, when it
// says so or when the question ends (the object is destroyed).
class PromptWindow {
 public:
  enum class KeyOutcome { kNotTaken, kTaken, kClosed };
  virtual ~PromptWindow() = default;
  virtual KeyOutcome HandleKey(const platform::Key& key) = 0;
  // The line an Enter takes, if there is one, and its number as shown.
  virtual std::optional<int64_t> Choice() const = 0;
  virtual std::string ChoiceText() const { return ""; }
};

// Hooks that later services install: on-line help (F1), list boxes (F6) and the incremental
// name search of LookupMode. The line editor redraws the prompt line after each of them.
struct EditorHooks {
  // On-line help for the question; `prompt` is the prompt as the caller gave it (without the
  // menu prefix), whose leading step number is the help key.
  std::function<void(data::Session&, const std::string& prompt)> help;
  // Opens the list box for the current prompt; returns the chosen record, if any.
  std::function<std::optional<int64_t>(data::Session&, const std::string& prompt)> listBox;
  // Called after each typed character in LookupMode; returns a record when exactly one
  // account matches (the question then ends with it as ListChoice).
  std::function<std::optional<int64_t>(data::Session&, const std::string& typed, bool keysWaiting)>
      lookup;
  // Opens the list box for the current prompt as a window that stays open while typing goes
  // on; `typed` is the answer so far. Takes the place of `listBox` when it gives a window.
  std::function<std::unique_ptr<PromptWindow>(data::Session&, const std::string& prompt,
                                              const std::string& typed)>
      openWindow;
};
EditorHooks& Hooks();

// The full step number prefix "G.I." for the current menu choice.
std::string MenuPrefix(const data::Session& s);

// WriteAt, ShowPromptLine and ClearPromptLine live in ui/screen_services.h.

// What an amount field shows while it is typed: the typed number as money ("$1,234.56"; without
// a point and without the whole-dollar option the last two digits are the cents), or the text as
// typed when it is not a plain number. Empty for an empty answer.
std::string LiveAmountText(const std::string& typed, bool wholeDollars);

// Row 25 shows the prompt; the answer starts one blank after it, and keys already typed ahead
// are all handled before the screen is refreshed.
LineResult AskLine(data::Session& s, const LineRequest& request);

// One key; letters upper-cased ("y" -> "Y"). Empty for Enter. `accepted` (when not empty)
// lists the only characters taken; others beep and wait again.
struct KeyAnswer {
  std::string key;
  bool EscPressed = false;
  bool PreviousStepRequested = false;
};
KeyAnswer AskKey(data::Session& s, const std::string& prompt, const std::string& accepted = "",
                 bool noMenuPrefix = false);

// Shows the message on row 25 and waits for a key (any key, or Enter for "Press C/R" texts
// and when `enterOnly`).
void AskContinue(data::Session& s, const std::string& message, bool enterOnly = false);
// The wait at the end of a list shown on the screen.
inline constexpr char kAnyKeyMessage[] = "Press ANY KEY to continue...";

}  // namespace kestrel::ui
