#include "ui/date_entry.h"

#include "ui/dates.h"

namespace kestrel::ui {

DateAnswer AskDate(data::Session& s, const DateRequest& given) {
  // A default this question would refuse (a due date later than today, remembered from a
  // function that takes future dates) is never offered: today is, as with no default at all.
  DateRequest request = given;
  if (!request.defaultDate.empty() && !NormalizeDate(s.state, "", request.defaultDate))
    request.defaultDate.clear();
  LineRequest line;
  line.prompt = DatePrompt(s.state.profile, request.prompt, request.defaultDate) + request.after;
  // The answer keeps the editor's usual length: a date typed too long ("12-31-1994") is refused
  // as a whole rather than cut to a shorter date that would be taken.
  line.field = request.field;
  DateAnswer answer;
  for (;;) {
    LineResult result = AskLine(s, line);
    if (result.EscPressed) {
      answer.EscPressed = true;
      return answer;
    }
    if (result.PreviousStepRequested) {
      answer.PreviousStepRequested = true;
      return answer;
    }
    std::optional<std::string> date = NormalizeDate(s.state, result.text, request.defaultDate);
    if (date) {
      answer.date = *date;
      return answer;
    }
    s.platform.screen.Beep();
  }
}

DateAnswer AskDate(data::Session& s, const std::string& prompt, const std::string& defaultDate) {
  DateRequest request;
  request.prompt = prompt;
  request.defaultDate = defaultDate;
  return AskDate(s, request);
}

}  // namespace kestrel::ui
