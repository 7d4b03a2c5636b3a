/*
 * Asks the company set-up as questions 0 to 55 and stores the answers in the session's profile.
 * Run takes one question number at a time, finds its table row and calls the handler there; a
 * handler typically shows the current value, reads an answer through Ask, checks and stores it,
 * and returns an Outcome that tells Run where to go. Conditions in the table decide whether a
 * question is asked, and they read answers stored earlier, so the order matters. Hourly rates are
 * kept in memory instead and written to a file before SaveSetup.
 */
#include "setup/setup_dialog.h"

#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "data/codec.h"
#include "data/company_files.h"
#include "data/text.h"
#include "inventory/item_file_create.h"
#include "platform/platform.h"
#include "setup/password_dialog.h"
#include "setup/setup_operations.h"
#include "setup/setup_screen.h"
#include "ui/colours.h"
#include "ui/line_editor.h"
#include "ui/picture.h"

namespace kestrel::setup {
namespace {

constexpr int kLastQuestion = 55;

// Where a question sends the dialogue.
struct Outcome {
  // kNext and kGoTo add the question to the history that F10 walks back through; kBack and kBackTo
  // take entries off it. kEnd skips the remaining questions, but the answers given so far are
  // still saved unless the run was abandoned.
  enum class Kind { kNext, kGoTo, kBack, kBackTo, kEnd };
  Kind kind = Kind::kNext;
  int question = 0;

  static Outcome Next() { return {}; }
  static Outcome GoTo(int q) { return {Kind::kGoTo, q}; }
  static Outcome Back() { return {Kind::kBack, 0}; }
  static Outcome BackTo(int q) { return {Kind::kBackTo, q}; }
  static Outcome End() { return {Kind::kEnd, 0}; }
};

// A typed answer after the rules every question shares.
struct Answer {
  enum class Kind { kEntered, kBack, kEnd };
  Kind kind = Kind::kEntered;
  ui::LineResult line;

  const std::string& text() const { return line.text; }
  bool empty() const { return line.text.empty(); }
};

// A number in the form the profile keeps it: ".18", "0", "1.5".
std::string NumberText(double value) { return data::Trim(data::FormatNumber(value)); }

// A colour number typed or kept: one or two digits, at most `highest`.
std::optional<int> ColourNumber(const std::string& text, int highest) {
  // Two digits at most keep the value small, and a sign or blank makes the text no number. With 15
  // as the highest, "07" gives 7 and "16" gives nothing.
  if (text.empty() || text.size() > 2) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > highest) return std::nullopt;
  return value;
}

class SetupRun;
using Handler = Outcome (SetupRun::*)(int question);
using Condition = bool (SetupRun::*)(int question);

// The questions answered by one letter of a few, the letter being stored in the element.
struct LetterQuestion {
  int question;
  int element;
  const char* prompt;
  const char* letters;  // the letters taken (upper case; either case is typed)
  // What an answer outside the listed letters does: kBeep refuses it and asks again, kStore puts
  // otherValue in the element, kLeave keeps the element as it was and moves on, and kAsTyped
  // stores the text without changing its case.
  enum class Other { kBeep, kStore, kLeave, kAsTyped } other = Other::kBeep;
  const char* otherValue = "";  // Other::kStore: what any other answer stores
  bool needsValue = false;      // Enter with nothing stored beeps
  const char* firstValue = "";  // stored first when the element is empty
  Handler after = nullptr;      // what follows the answer
};

// Text elements: Enter keeps, "0" clears where the element allows it.
struct TextQuestion {
  int question;
  int element;
  const char* prompt;
  int maxLength;
  bool zeroClears;
  int reservedItem = 0;  // the item record whose name follows the element
};

class SetupRun {
 public:
  // Element 16 is read once here because question 37 can overwrite it during the run, while
  // SaveSetup has to be told what it was at the start.
  explicit SetupRun(data::Session& s)
      : s_(s), p_(s.state.profile), twoDiskette_(s.state.profile[16] == "N") {}

  void Run(int firstQuestion);

 private:
  struct Question {
    int first;
    int last;
    Handler ask;
    Condition asked = nullptr;  // nullptr: always asked
  };
  static const std::vector<Question>& Questions();
  static const std::vector<LetterQuestion>& LetterQuestions();
  static const std::vector<TextQuestion>& TextQuestions();
  static const Question& QuestionOf(int q);

  // Element 62 holds the answer to question 52, so during a first set-up this turns true as soon
  // as that question is answered. From then on Esc ends the set-up from earlier questions too,
  // when F10 has led back to them.
  bool Completed() const { return !p_[62].empty(); }
  void Refuse() { s_.platform.screen.Beep(); }
  bool IsAsked(int q) {
    const Question& row = QuestionOf(q);
    return row.asked == nullptr || (this->*row.asked)(q);
  }

  Answer Ask(int q, const ui::LineRequest& request);
  // Back or End when the answer leaves the question.
  static std::optional<Outcome> Leaving(const Answer& a) {
    if (a.kind == Answer::Kind::kBack) return Outcome::Back();
    if (a.kind == Answer::Kind::kEnd) return Outcome::End();
    return std::nullopt;
  }

  // Conditions.
  bool NoBusinessName(int) { return p_[27].empty(); }
  bool NoPreprintedHeadings(int) { return p_[5] != "Y"; }
  // While Y or N is stored, question 18 is passed over, both going forward and going back with
  // F10. An empty element or any other text counts as undecided.
  bool InventoryUndecided(int) { return p_[17] != "Y" && p_[17] != "N"; }
  bool InventoryControl(int) { return p_[17] == "Y"; }
  bool DotMatrixPrinter(int);

  // Questions.
  Outcome Password(int q);
  Outcome BusinessName(int q);
  Outcome Text(int q);
  Outcome Letters(int q);
  Outcome PaperLength(int q);
  Outcome MinimumBill(int q);
  Outcome Interest(int q);
  Outcome BilledTimeOption(int q);
  Outcome BillMessage(int q);
  Outcome InvoiceMessage(int q);
  Outcome Inventory(int q);
  Outcome HourlyRate(int q);
  Outcome LedgerCode(int q);
  Outcome TaxRate(int q);
  Outcome HardDisk(int q);
  Outcome ColourStep(int q);

  // What follows some letter answers.
  Outcome AfterSalesTax(int q);
  Outcome AfterColourMonitor(int q);
  Outcome AfterDateFormat(int q);

  bool WriteRatesIfChanged();
  bool FileUsable(const platform::Status& st);

  data::Session& s_;
  data::Profile& p_;
  const bool twoDiskette_;  // element 16 was N when the set-up began
  std::optional<std::array<double, 4>> rates_;
  bool ratesChanged_ = false;
  // Set when a file could not be had; Run then leaves without saving the profile or touching the
  // step code.
  bool abandoned_ = false;
};

const std::vector<SetupRun::Question>& SetupRun::Questions() {
  // The rows must cover 0 to 55 without a gap, since QuestionOf falls back to the password row for
  // a number it cannot find. A handler with a range gets the question number and works out its own
  // element from it.
  static const std::vector<Question> kQuestions = {
      {0, 0, &SetupRun::Password},
      {1, 1, &SetupRun::BusinessName, &SetupRun::NoBusinessName},
      {2, 5, &SetupRun::Text},
      {6, 6, &SetupRun::Letters},
      {7, 7, &SetupRun::Letters, &SetupRun::NoPreprintedHeadings},
      {8, 8, &SetupRun::Letters},
      {9, 9, &SetupRun::PaperLength},
      {10, 10, &SetupRun::MinimumBill},
      {11, 11, &SetupRun::Letters},
      {12, 12, &SetupRun::Interest},
      {13, 14, &SetupRun::BilledTimeOption},
      {15, 15, &SetupRun::BillMessage},
      {16, 16, &SetupRun::Letters},
      {17, 17, &SetupRun::InvoiceMessage},
      {18, 18, &SetupRun::Inventory, &SetupRun::InventoryUndecided},
      {19, 19, &SetupRun::Letters, &SetupRun::InventoryControl},
      {20, 23, &SetupRun::HourlyRate},
      {24, 25, &SetupRun::Text},
      {26, 27, &SetupRun::LedgerCode},
      {28, 28, &SetupRun::Letters},
      {29, 36, &SetupRun::TaxRate},
      {37, 37, &SetupRun::HardDisk},
      {38, 38, &SetupRun::Letters, &SetupRun::DotMatrixPrinter},
      {39, 39, &SetupRun::Letters},
      {40, 51, &SetupRun::ColourStep},
      {52, 55, &SetupRun::Letters},
  };
  return kQuestions;
}

const std::vector<LetterQuestion>& SetupRun::LetterQuestions() {
  using Other = LetterQuestion::Other;
  static const std::vector<LetterQuestion> kLetters = {
      {6, 5, "6  Does the paper used for printout have preprinted headings?  [Y/N]", "Y",
       Other::kStore, "N"},
      {7, 65, "7  Print bill/invoice heading at left for window envelopes?  [Y/N]", "YN"},
      {8, 6, "8  [C]ontinuous form or [S]ingle sheet (non-continuous) paper? [C/S]", "S",
       Other::kStore, "C", true},
      {11, 64, "11  Print customer/client account number on bills?  [Y/N]", "YN"},
      {16, 67, "16  Print item REMARKS on Invoices?  [Y/N]", "YN", Other::kLeave},
      {19, 18, "19  Select accounting method:  LIFO or  FIFO  [L/F]", "LF"},
      {28, 20, "28  Do you require computation of SALES TAX? [Y/N]", "YN", Other::kBeep, "", false,
       "N", &SetupRun::AfterSalesTax},
      {38, 28, "38 Type of PRINTER used: [D]=Dot matrix IBM or Epson; [L]=Other", "DL",
       Other::kAsTyped},
      {39, 41, "39 Does your system use a COLOR MONITOR  [Y/N]", "YN", Other::kBeep, "", false, "",
       &SetupRun::AfterColourMonitor},
      {52, 62, "52  Are F1-F10 keys arranged in [S]ingle or [D]ouble row(s)?  [S/D]", "SD",
       Other::kBeep, "", true},
      {53, 68, "53  Will KESTREL LEDGER be operating in a NETWORK?   [Y/N]", "YN", Other::kBeep, "",
       false, "N"},
      {54, 75, "54 Select American MM-DD-YY or International DD-MM-YY DATE FORMAT [A/I]", "AI",
       Other::kBeep, "", false, "A", &SetupRun::AfterDateFormat},
      {55, 77, "55 Do you desire the WHOLE DOLLAR data entry option?  [Y/N]", "YN", Other::kBeep,
       "", false, "N"},
  };
  return kLetters;
}

const std::vector<TextQuestion>& SetupRun::TextQuestions() {
  static const std::vector<TextQuestion> kTexts = {
      {2, 1, "2  1st line of YOUR ADDRESS", 0, true},
      {3, 2, "3  2nd line of YOUR ADDRESS", 0, true},
      {4, 3, "4  3rd line of YOUR ADDRESS", 0, true},
      {5, 4, "5  4th line of YOUR ADDRESS", 0, true},
      {24, 10, "24  Enter TIME BILLING DESCRIPTION", 30, true, kTimeBillingItem},
      {25, 11, "25  Enter REGULAR PAYMENT DESCRIPTION", 30, true, kRegularPaymentItem},
  };
  return kTexts;
}

const SetupRun::Question& SetupRun::QuestionOf(int q) {
  for (const Question& row : Questions())
    if (q >= row.first && q <= row.last) return row;
  return Questions().front();
}

void SetupRun::Run(int firstQuestion) {
  s_.state.MenuGroup = "S";
  s_.state.MenuItem = "0";
  ui::SetGroupColours(s_, "S");
  DrawSetupFrame(s_);

  // The questions answered so far, so that F10 goes back to the one asked before.
  std::vector<int> asked;
  // Returns the question to go back to and removes it from the history, since answering it again
  // adds it again. With a target, later entries are dropped first: with 27, 28, 29 and 30 in the
  // history and 28 as the target, 30 and 29 go and 28 is returned. A result of -1 means that
  // nothing is left to go back to.
  auto goBack = [&](std::optional<int> to) -> int {
    if (to) {
      while (!asked.empty() && asked.back() != *to) asked.pop_back();
    }
    while (!asked.empty()) {
      const int q = asked.back();
      asked.pop_back();
      // A question whose condition no longer holds is passed over. Question 1 is asked only while
      // element 27 is empty, so once a name is there F10 from question 2 leads to question 0.
      if (IsAsked(q)) return q;
    }
    return -1;
  };

  int q = firstQuestion < 0 ? 0 : firstQuestion;
  while (q <= kLastQuestion) {
    if (!IsAsked(q)) {
      ++q;
      continue;
    }
    const Outcome outcome = (this->*QuestionOf(q).ask)(q);
    switch (outcome.kind) {
      case Outcome::Kind::kNext:
        asked.push_back(q);
        ++q;
        break;
      case Outcome::Kind::kGoTo:
        asked.push_back(q);
        // The history holds the questions really asked, so after a jump from 28 to 37 F10 leads
        // back to 28 and not to 36.
        q = outcome.question;
        break;
      case Outcome::Kind::kBack:
      case Outcome::Kind::kBackTo: {
        std::optional<int> to;
        if (outcome.kind == Outcome::Kind::kBackTo) to = outcome.question;
        const int previous = goBack(to);
        if (previous < 0) {
          Refuse();
        } else {
          q = previous;
        }
        break;
      }
      case Outcome::Kind::kEnd:
        // One past the last number ends the loop but not the function, so the saving below can
        // still take place.
        q = kLastQuestion + 1;
        break;
    }
  }

  // The rates come before the profile, as Esc may have ended the run between questions 20 and 23
  // with changes still in memory. If a file was given up, now or earlier, SaveSetup is skipped and
  // StepCode is left alone for the dispatcher.
  if (abandoned_ || !WriteRatesIfChanged()) return;
  ui::ClearPromptLine(s_);
  SaveSetup(s_, twoDiskette_);
  s_.state.StepCode = 0;
}

Answer SetupRun::Ask(int q, const ui::LineRequest& request) {
  for (;;) {
    Answer a;
    a.line = ui::AskLine(s_, request);
    if (a.line.PreviousStepRequested) {
      a.kind = Answer::Kind::kBack;
    } else if (a.line.EscPressed) {
      // Until the set-up has been completed once Esc is only Enter, so that a new company
      // cannot leave before its profile is whole; the last four questions always let go.
      if (Completed() || (q >= 52 && q <= 55)) a.kind = Answer::Kind::kEnd;
    } else if (a.line.AddUpdateRequested || (a.line.ListBoxRequested && !a.line.ListChoice)) {
      continue;  // no account or list box to offer here: the question stands
    }
    return a;
  }
}

Outcome SetupRun::Password(int) {
  ClearQuestionArea(s_);
  return ChangeSecurityPassword(s_) == PasswordStepEnd::kEndSetup ? Outcome::End()
                                                                  : Outcome::Next();
}

Outcome SetupRun::BusinessName(int q) {
  for (;;) {
    ShowBusinessBlock(s_);
    const Answer a = Ask(q, {.prompt = "1  Enter YOUR BUSINESS NAME"});
    if (auto leave = Leaving(a)) return *leave;
    const std::string name = data::Trim(a.line.typed);
    if (name.empty()) {
      Refuse();
      continue;
    }
    ui::WriteAt(s_, 10, 20, name, s_.state.Attribute());
    const ui::KeyAnswer verify = ui::AskKey(s_, "1  Verify correct name.  Correct? [Y/N]");
    // Any answer but Y, and Esc during a first set-up, goes back to typing the name; nothing is
    // stored until Y.
    if (verify.EscPressed && Completed()) return Outcome::End();
    if (verify.key == "Y") {
      StoreBusinessName(s_, name);
      return Outcome::Next();
    }
  }
}

Outcome SetupRun::Text(int q) {
  const TextQuestion* row = nullptr;
  for (const TextQuestion& t : TextQuestions())
    if (t.question == q) row = &t;
  if (row == nullptr) return Outcome::Next();
  if (q <= 5) {
    ShowBusinessBlock(s_);
  } else {
    ShowCurrentValue(s_, p_[row->element]);
  }
  const Answer a = Ask(q, {.prompt = row->prompt, .maxLength = row->maxLength});
  if (auto leave = Leaving(a)) return *leave;
  if (a.empty()) return Outcome::Next();
  const std::string value = row->zeroClears && a.text() == "0" ? "" : a.text();
  p_[row->element] = value;
  // The descriptions of questions 24 and 25 are also names of item records, so the record is
  // written at once, even when 0 cleared the text.
  if (row->reservedItem != 0) {
    if (!FileUsable(WriteReservedItemName(s_, row->reservedItem, value))) return Outcome::End();
  }
  return Outcome::Next();
}

Outcome SetupRun::Letters(int q) {
  using Other = LetterQuestion::Other;
  const LetterQuestion* row = nullptr;
  for (const LetterQuestion& l : LetterQuestions())
    if (l.question == q) row = &l;
  if (row == nullptr) return Outcome::Next();
  std::string& element = p_[row->element];
  // The default goes into the profile before anything is asked, so it stays there even when the
  // operator leaves the question with Esc or F10.
  if (element.empty()) element = row->firstValue;
  for (;;) {
    ShowCurrentValue(s_, element);
    const Answer a = Ask(q, {.prompt = row->prompt});
    if (auto leave = Leaving(a)) return *leave;
    if (a.empty()) {
      if (row->needsValue && element.empty()) {
        Refuse();
        continue;
      }
    } else {
      const std::string upper = data::Upper(a.text());
      // Without the length test a longer text would pass on its first letter. As it is, y is
      // stored as Y, while YES falls under the row's rule for other answers.
      if (upper.size() == 1 && std::strchr(row->letters, upper[0]) != nullptr) {
        element = upper;
      } else if (row->other == Other::kStore) {
        element = row->otherValue;
      } else if (row->other == Other::kAsTyped) {
        element = a.text();
      } else if (row->other == Other::kBeep) {
        Refuse();
        continue;
      }
    }
    // The follow-up runs after Enter kept the stored letter as well, so pressing Enter on a stored
    // N at question 28 still jumps over the tax questions.
    return row->after ? (this->*row->after)(q) : Outcome::Next();
  }
}

// This condition also writes: an empty element 28 becomes L when Run considers question 38, and
// the question is then not asked. Text typed at that question stays as typed until the condition
// is evaluated again.
bool SetupRun::DotMatrixPrinter(int) {
  // Once anything but D is stored the printer is taken as "other" for good.
  if (p_[28] != "D") p_[28] = "L";
  return p_[28] == "D";
}

Outcome SetupRun::PaperLength(int q) {
  for (;;) {
    ShowCurrentValue(s_, p_[9]);
    const Answer a =
        Ask(q, {.prompt = "9  Length of paper form, in inches, being used in printer  (1-22)"});
    if (auto leave = Leaving(a)) return *leave;
    if (a.empty()) {
      if (!p_[9].empty()) return Outcome::Next();
      Refuse();
      continue;
    }
    const double inches = data::ParseNumber(a.text());
    // A text that is no number counts as 0 and is refused by the lower limit; 8.5 and 11 are taken
    // and stored as typed.
    if (inches < 1 || inches > 22) {
      Refuse();
      continue;
    }
    p_[9] = a.text();
    return Outcome::Next();
  }
}

Outcome SetupRun::MinimumBill(int q) {
  for (;;) {
    ShowCurrentValue(s_, ui::FormatPicture("$$###.##", data::ParseNumber(p_[7])));
    const Answer a =
        Ask(q, {.prompt = "10  Minimum amount bill to be produced.  (No bills less than:)  $",
                .AmountField = true});
    if (auto leave = Leaving(a)) return *leave;
    if (a.empty()) return Outcome::Next();
    if (!a.line.amount) {
      Refuse();
      continue;
    }
    p_[7] = a.text();
    return Outcome::Next();
  }
}

Outcome SetupRun::Interest(int q) {
  for (;;) {
    ShowCurrentValue(s_, p_[8]);
    const Answer a =
        Ask(q, {.prompt = "12  ANNUAL INTEREST to be charged on overdue accounts  [.0 - .25]"});
    if (auto leave = Leaving(a)) return *leave;
    if (a.empty()) return Outcome::Next();
    // A text that is not a number counts as 0, which is a valid rate.
    const double rate = data::ParseNumber(a.text());
    if (rate < 0 || rate > 0.25) {
      Refuse();
      continue;
    }
    // The number is stored in one form however it was typed, so 0.18 becomes .18.
    p_[8] = NumberText(rate);
    return Outcome::Next();
  }
}

Outcome SetupRun::BilledTimeOption(int q) {
  static constexpr const char* kPrompts[] = {
      "13  Print employee initials on monthly billed time lines?  [Y/N]",
      "14  Print number of hours on monthly billed time lines?  [Y/N]",
  };
  const size_t index = static_cast<size_t>(q - 13);
  // Element 12 holds both answers, question 13 in its first character and question 14 in its
  // second; a blank means not answered. Padding it makes the index valid. Starting from an empty
  // element, Y and then N give "Y " and "YN".
  if (p_[12].size() < 2) p_[12].resize(2, ' ');
  for (;;) {
    ShowCurrentValue(s_, std::string(1, p_[12][index]));
    const Answer a = Ask(q, {.prompt = kPrompts[index]});
    if (auto leave = Leaving(a)) return *leave;
    const std::string upper = data::Upper(a.text());
    if (upper == "Y" || upper == "N") {
      p_[12][index] = upper[0];
      return Outcome::Next();
    }
    if (upper.empty() && p_[12][index] != ' ') return Outcome::Next();
    Refuse();
  }
}

Outcome SetupRun::BillMessage(int q) {
  static constexpr const char* kPrompt =
      "S.0.15  Enter MESSAGE to be printed on bills (78 characters max.)";
  const uint8_t attr = s_.state.Attribute();
  ClearQuestionArea(s_);
  std::string shown = p_[13];
  shown.resize(78, ' ');
  ui::WriteAt(s_, 10, 2, shown, attr);
  std::string promptRow = kPrompt;
  promptRow.resize(80, ' ');
  ui::WriteAt(s_, 24, 1, promptRow, ui::kReverseVideo);
  const Answer a = Ask(q, {.prompt = "", .maxLength = 78, .noMenuPrefix = true});
  // The prompt was drawn by hand on row 24, so it is cleared here before any return, whichever key
  // ended the answer.
  s_.platform.screen.ClearRows(24, 24, attr);
  if (auto leave = Leaving(a)) return *leave;
  if (a.empty()) return Outcome::Next();
  p_[13] = a.text() == "0" ? "" : a.text();
  return Outcome::Next();
}

Outcome SetupRun::InvoiceMessage(int q) {
  const uint8_t attr = s_.state.Attribute();
  ClearQuestionArea(s_);
  for (int k = 0; k < 10; ++k) ui::WriteAt(s_, 10 + k, 2, p_[30 + k], attr);
  const Answer a =
      Ask(q, {.prompt = "S.0.17  Invoice contract or message (Maximum 10 lines) [0]=DELETE",
              .field = ui::FieldPosition{10, 2, 78},
              .MultiLine = true,
              .lineWidth = 78,
              .maxLines = 10,
              .noMenuPrefix = true});
  if (auto leave = Leaving(a)) return *leave;
  const std::vector<std::string>& lines = a.line.lines;
  if (lines.empty()) return Outcome::Next();
  // A 0 on the first line empties elements 30 to 39 even if more lines follow. Otherwise three
  // typed lines fill 30 to 32 and empty 33 to 39.
  const bool clearAll = lines.front() == "0";
  // A message shorter than ten lines empties the lines after it.
  for (size_t k = 0; k < 10; ++k) {
    p_[30 + k] = !clearAll && k < lines.size() ? lines[k] : "";
  }
  return Outcome::Next();
}

Outcome SetupRun::Inventory(int q) {
  for (;;) {
    ShowCurrentValue(s_, p_[17]);
    const Answer a =
        Ask(q, {.prompt = "18  Does your system require inventory control features?  [Y/N]"});
    if (auto leave = Leaving(a)) return *leave;
    const std::string choice = data::Upper(a.text());
    if (choice != "Y" && choice != "N") {
      Refuse();
      continue;
    }
    const ui::KeyAnswer verify =
        ui::AskKey(s_, "18  Verify inventory controls=" + choice + ".  Correct? [Y/N]");
    if (verify.EscPressed && Completed()) return Outcome::End();
    if (verify.key != "Y") continue;
    p_[17] = choice;
    if (!FileUsable(inventory::CreateItemFile(s_))) return Outcome::End();
    return Outcome::Next();
  }
}

Outcome SetupRun::HourlyRate(int q) {
  static constexpr const char* kPrompts[] = {
      "20  Enter level A HOURLY RATE      $",
      "21  Enter Level B HOURLY RATE      $",
      "22  Enter Level C HOURLY RATE      $",
      "23  Enter Level D HOURLY RATE      $",
  };
  const int level = q - 20;
  // The rates are read once for all four questions. Reading them again at the next level would
  // bring back the file's values over a change not written yet.
  if (!rates_) {
    std::array<double, 4> rates{};
    if (!FileUsable(ReadHourlyRates(s_, &rates))) return Outcome::End();
    rates_ = rates;
  }
  for (;;) {
    ShowHourlyRates(s_, *rates_);
    const Answer a = Ask(q, {.prompt = kPrompts[level],
                             .maxLength = 8,
                             .field = ui::FieldPosition{13 + level, 41, 8},
                             .AmountField = true});
    if (auto leave = Leaving(a)) return *leave;
    if (!a.empty()) {
      if (!a.line.amount) {
        Refuse();
        continue;
      }
      (*rates_)[static_cast<size_t>(level)] = *a.line.amount;
      ratesChanged_ = true;
    }
    // All four rates are written together after level D. Changes made before going back or ending
    // early wait in memory for this call or the one at the end of Run.
    if (q == 23 && !WriteRatesIfChanged()) return Outcome::End();
    return Outcome::Next();
  }
}

bool SetupRun::WriteRatesIfChanged() {
  // True also means that there was nothing to write. The flag is cleared after a successful write
  // so that the call at the end of Run does not write the same rates twice.
  if (!ratesChanged_ || !rates_) return true;
  if (!FileUsable(WriteHourlyRates(s_, *rates_))) return false;
  ratesChanged_ = false;
  return true;
}

bool SetupRun::FileUsable(const platform::Status& st) {
  if (st.ok()) return true;
  // The operator gave up waiting for a file that another workstation holds (step code 23000
  // is set): the set-up ends at once and the dispatcher takes over.
  if (st.IsPermissionDenied()) {
    abandoned_ = true;
    return false;
  }
  platform::Fatal(st.ToString());
}

Outcome SetupRun::LedgerCode(int q) {
  const int element = q == 26 ? 14 : 15;
  const char* prompt = q == 26 ? "26  LEDGER ACCOUNT CODE for received on account autoposting"
                               : "27  LEDGER ACCOUNT CODE for automatic disbursement autoposting";
  for (;;) {
    ShowCurrentValue(s_, p_[element]);
    const Answer a = Ask(q, {.prompt = prompt, .maxLength = 6, .offersListBox = true});
    if (auto leave = Leaving(a)) return *leave;
    std::string code = a.text();
    // A choice from the list box replaces what was typed. If it gives an empty code, the stored
    // one is kept, as with Enter.
    if (a.line.ListChoice) code = LedgerCodeOfListChoice(s_, *a.line.ListChoice);
    if (code.empty()) return Outcome::Next();
    if (code == "0") {
      p_[element].clear();
      return Outcome::Next();
    }
    // The code becomes part of the names of the ledger account's files.
    if (code.find_first_of("\\/,.") != std::string::npos) {
      Refuse();
      continue;
    }
    p_[element] = code;
    return Outcome::Next();
  }
}

Outcome SetupRun::AfterSalesTax(int) {
  if (p_[20] == "Y") return Outcome::Next();
  // Only the four rates are cleared; the tax names in elements 71 to 74 stay, so they are shown
  // again if sales tax is turned on later.
  for (int k = 21; k <= 24; ++k) p_[k].clear();
  return Outcome::GoTo(37);
}

Outcome SetupRun::TaxRate(int q) {
  // Names and rates alternate: 29 is the name in element 71 and 30 its rate in element 21, and so
  // on to 35 and 36 with elements 74 and 24.
  const int pair = (q - 29) / 2;
  const bool isName = (q - 29) % 2 == 0;
  const int element = isName ? 71 + pair : 21 + pair;
  for (;;) {
    ShowCurrentValue(s_, p_[element]);
    const std::string number = std::to_string(q);
    const std::string prompt =
        isName ? number + "  " + "Enter NAME OF TAX ie: name of state, city, etc."
               : number + "  Enter " + p_[71 + pair] + " SALES TAX RATE  [.01-.999]    ";
    const Answer a = Ask(q, {.prompt = prompt, .maxLength = isName ? 18 : 0});
    // F10 anywhere among the taxes goes back to the sales tax question itself.
    if (a.kind == Answer::Kind::kBack) return Outcome::BackTo(28);
    if (auto leave = Leaving(a)) return *leave;
    if (a.empty()) return Outcome::Next();
    if (!isName) {
      const double rate = data::ParseNumber(a.text());
      // The rate is a fraction, not a percentage: .0825 is taken and 8.25 beeps.
      if (rate < 0 || rate >= 1) {
        Refuse();
        continue;
      }
    }
    p_[element] = a.text();
    return Outcome::Next();
  }
}

Outcome SetupRun::HardDisk(int q) {
  for (;;) {
    ShowCurrentValue(s_, p_[16]);
    const Answer a = Ask(q, {.prompt = "37  Is your system installed on a HARD DISK?  [Y/N]"});
    if (auto leave = Leaving(a)) return *leave;
    if (a.empty()) return Outcome::Next();
    const std::string upper = data::Upper(a.text());
    if (upper == "Y" || upper == "N") {
      p_[16] = upper;
      return Outcome::Next();
    }
    // Any other answer names the drive and folder of the data files; it must take a file.
    if (!DataPrefixIsWritable(s_, a.text())) {
      Refuse();
      continue;
    }
    p_[16] = a.text();
    return Outcome::Next();
  }
}

Outcome SetupRun::AfterColourMonitor(int) {
  return p_[41] == "Y" ? Outcome::Next() : Outcome::GoTo(52);
}

Outcome SetupRun::ColourStep(int q) {
  // Questions come in pairs for six screens, even numbers for the foreground and odd ones for the
  // background. Question 45 gives step 5, screen 2, the background, element 47 and a highest
  // number of 7.
  const int step = q - 40;
  const int screen = step / 2;
  const bool foreground = step % 2 == 0;
  const int element = 42 + step;
  const int highest = foreground ? 15 : 7;
  const std::string prompt =
      std::to_string(q) + "  Select " + kColourScreenNames[screen] +
      (foreground ? " FOREGROUND (TEXT) COLOR [0-15]" : " BACKGROUND (SCREEN) COLOR [0-7]");
  for (;;) {
    ShowCurrentValue(s_, p_[element]);
    ShowColourChoice(s_, screen);
    const Answer a = Ask(q, {.prompt = prompt, .maxLength = 2});
    if (auto leave = Leaving(a)) return *leave;
    // A kept value is checked like a typed one: the pair must stay readable.
    const std::optional<int> colour = ColourNumber(a.empty() ? p_[element] : a.text(), highest);
    if (!colour) {
      Refuse();
      continue;
    }
    if (!foreground) {
      // The foreground is one element earlier, stored by the question before. With 7 there, a
      // background of 7 beeps, typed or kept. A foreground that is no valid number is not
      // compared.
      const std::optional<int> fg = ColourNumber(p_[element - 1], 15);
      if (fg && *fg == *colour) {
        Refuse();
        continue;
      }
    }
    p_[element] = std::to_string(*colour);
    return Outcome::Next();
  }
}

Outcome SetupRun::AfterDateFormat(int) {
  // This runs after Enter too, so the remembered posting date is dropped even when the format
  // stays the same.
  RebuildToday(s_);
  // The date the postings offer next was remembered for the other format.
  s_.state.LastPostingDate.clear();
  return Outcome::Next();
}

}  // namespace

void SetupDialog(data::Session& s) {
  // A step starts with only ACCOUNT open; the set-up also reads the item file and the ledger
  // accounts of BALSHT (the list box of the ledger code questions).
  platform::Status st = data::OpenCompanyFiles(s);
  if (st.ok()) st = data::ComputeFileCounts(s);
  if (!st.ok()) {
    // The operator gave up waiting for a file another workstation holds.
    if (st.IsPermissionDenied()) return;
    platform::Fatal("cannot open the company files: " + st.ToString());
  }
  SetupDialogFrom(s, 0);
}

// SetupDialog opens the company files before it comes here; this function opens none itself, so a
// direct caller has to see to that. The SetupRun object lives for this one call, and the history
// and the copy of the rates end with it.
void SetupDialogFrom(data::Session& s, int firstQuestion) { SetupRun(s).Run(firstQuestion); }

}  // namespace kestrel::setup
