// AskDate: the date question of every dialogue. It shows the prompt that DatePrompt builds,
// reads the answer through the line editor and asks again, with a beep, until NormalizeDate
// takes it, so that no dialogue loops over a date by hand.
#pragma once

#include <optional>
#include <string>

#include "data/session.h"
#include "ui/line_editor.h"

namespace kestrel::ui {

struct DateRequest {
  // The text before the format hint, as the dialogue words it: "1  Enter TRANSACTION DATE ".
  std::string prompt;
  // The internal date an empty answer stands for, shown after "C/R="; empty: today.
  std::string defaultDate;
  // Text after the default on the prompt line, such as " Esc=Menu".
  std::string after;
  // Where the answer is also shown on the form.
  std::optional<FieldPosition> field;
};

struct DateAnswer {
  std::string date;  // the internal date "MM-DD-YY" (or a special value) when entered
  bool EscPressed = false;
  bool PreviousStepRequested = false;
  bool Entered() const { return !EscPressed && !PreviousStepRequested; }
};

// Asks until a date is taken or the operator leaves with Esc or F10. The special answers and
// the refusal of dates after today follow the current menu function (NormalizeDate).
DateAnswer AskDate(data::Session& s, const DateRequest& request);
DateAnswer AskDate(data::Session& s, const std::string& prompt,
                   const std::string& defaultDate = "");

}  // namespace kestrel::ui
