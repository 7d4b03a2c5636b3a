#include "ui/account_prompt.h"

#include "data/records.h"
#include "data/text.h"
#include "ui/list_box.h"
#include "ui/name_index.h"

namespace kestrel::ui {
namespace {

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

// The question AskAccount is asking; the hooks that run inside its AskLine read it. Questions
// do not nest, but a help window or a hand-over could one day ask one inside another, so the
// outer one is kept.
struct AccountQuestion {
  data::Session* session = nullptr;
  std::string prompt;
  int64_t previousAccount = 0;
  // The last search and what it found: a longer text that begins with it is searched only
  // between the bounds it left.
  std::string searched;
  PrefixMatch match;
  AccountQuestion* outer = nullptr;
};
AccountQuestion* g_question = nullptr;

class QuestionScope {
 public:
  explicit QuestionScope(AccountQuestion& q) : q_(q) {
    q_.outer = g_question;
    g_question = &q_;
  }
  ~QuestionScope() { g_question = q_.outer; }

 private:
  AccountQuestion& q_;
};

AccountQuestion* QuestionOf(data::Session& s) {
  return g_question && g_question->session == &s ? g_question : nullptr;
}

// The account list box that is open over a prompt, for the search to scroll it.
ListBox* g_openAccountList = nullptr;
data::Session* g_openAccountListSession = nullptr;

class ListBoxWindow : public PromptWindow {
 public:
  ListBoxWindow(data::Session& s, ListKind kind, const std::string& kinds)
      : box_(s, kind, kinds), accounts_(kind == ListKind::kAccounts) {
    if (accounts_) {
      outerBox_ = g_openAccountList;
      outerSession_ = g_openAccountListSession;
      g_openAccountList = &box_;
      g_openAccountListSession = &s;
    }
  }
  ~ListBoxWindow() override {
    if (accounts_) {
      g_openAccountList = outerBox_;
      g_openAccountListSession = outerSession_;
    }
  }

  ListBox& Box() { return box_; }

  KeyOutcome HandleKey(const platform::Key& key) override {
    switch (box_.HandleKey(key)) {
      case ListBox::KeyOutcome::kTaken:
        return KeyOutcome::kTaken;
      case ListBox::KeyOutcome::kClosed:
        return KeyOutcome::kClosed;
      case ListBox::KeyOutcome::kNotTaken:
        break;
    }
    return KeyOutcome::kNotTaken;
  }
  std::optional<int64_t> Choice() const override {
    if (auto c = box_.Choice()) return c->number;
    return std::nullopt;
  }
  std::string ChoiceText() const override {
    if (auto c = box_.Choice()) return c->text;
    return "";
  }

 private:
  ListBox box_;
  bool accounts_;
  ListBox* outerBox_ = nullptr;
  data::Session* outerSession_ = nullptr;
};

// At the payee prompt of 1.1 any payee may be typed: a name that is not in the index is no
// mistake there.
bool AnyNameMayBeTyped(const data::Session& s, const AccountQuestion* q) {
  return q && s.state.MenuGroup == "1" && s.state.MenuItem == "1" && !q->prompt.empty() &&
         q->prompt[0] == '3';
}

// The search of one typed text, narrowed by the question's previous search when it can be.
PrefixMatch Search(data::Session& s, const std::string& typed) {
  AccountQuestion* q = QuestionOf(s);
  SearchBounds bounds;
  if (q && q->match.MatchCount > 0 && !q->searched.empty() && typed.size() > q->searched.size() &&
      UpperKey(typed).compare(0, q->searched.size(), UpperKey(q->searched)) == 0)
    bounds = SearchBounds{q->match.SearchLow, q->match.SearchHigh};
  PrefixMatch match = FindByPrefix(s, typed, bounds);
  if (q) {
    q->searched = typed;
    q->match = match;
  }
  return match;
}

int64_t HeaderOfEntry(data::Session& s, int64_t lookupRecord) {
  return ReadLookup(s, lookupRecord).LkpHeaderRecord;
}

// The kind check of a chosen account: employees at employee prompts, the kind of the menu in
// menus 2, 3 and 6, any kind elsewhere.
bool KindAccepted(const data::Session& s, const AccountRequest& request, const std::string& kind) {
  if (request.employee) return kind == "5";
  if (!request.refusedKind.empty() && kind == request.refusedKind) return false;
  const std::string& group = s.state.MenuGroup;
  if (group != "2" && group != "3" && group != "6") return true;
  if (request.update && kind.empty()) return true;
  return kind == KindOfGroup(group);
}

}  // namespace

std::optional<int64_t> FollowTypedName(data::Session& s, const std::string& typed,
                                       bool keysWaiting) {
  if (keysWaiting || typed.empty() || !data::IsLetter(typed[0])) return std::nullopt;
  PrefixMatch match = Search(s, typed);
  if (match.MatchCount == 1) return HeaderOfEntry(s, match.first);
  if (match.MatchCount == 0) {
    if (!AnyNameMayBeTyped(s, QuestionOf(s))) {
      s.platform.screen.Beep();
      s.platform.keyboard.DiscardPending();
    }
    return std::nullopt;
  }
  if (g_openAccountList && g_openAccountListSession == &s)
    g_openAccountList->Follow(match.SearchLow);
  return std::nullopt;
}

std::unique_ptr<PromptWindow> OpenListWindow(data::Session& s, const std::string& prompt,
                                             const std::string& typed) {
  ListKind kind = ListKindOfPrompt(prompt);
  if (kind == ListKind::kNone) return nullptr;
  std::string kinds = kind == ListKind::kAccounts ? AllowedKinds(s, prompt) : "";
  auto window = std::make_unique<ListBoxWindow>(s, kind, kinds);
  ListBox& box = window->Box();
  if (kind != ListKind::kAccounts) {
    box.Show(box.DefaultStart());
    return window;
  }
  std::string answer = data::Trim(typed);
  int64_t searchLow = 1;
  if (!answer.empty() && data::IsLetter(answer[0])) {
    AccountQuestion* q = QuestionOf(s);
    searchLow = q && q->searched == answer ? q->match.SearchLow : Search(s, answer).SearchLow;
  }
  AccountQuestion* q = QuestionOf(s);
  int64_t previous = q ? q->previousAccount : 0;
  if (previous <= 0) previous = s.state.SelectedAccount;
  box.NoteSearchLow(searchLow);
  box.Show(AccountListStart(s, searchLow, !answer.empty(), previous));
  return window;
}

void InstallLookupHooks() {
  Hooks().lookup = &FollowTypedName;
  Hooks().openWindow = &OpenListWindow;
}

AccountAnswer AskAccount(data::Session& s, const AccountRequest& request) {
  InstallLookupHooks();
  const std::string& group = s.state.MenuGroup;
  int64_t defaultRecord = request.defaultRecord;
  for (;;) {
    std::string prompt = request.prompt;
    if (defaultRecord > 0) prompt += "  C/R=" + std::to_string(defaultRecord);

    AccountQuestion question;
    question.session = &s;
    question.prompt = request.prompt;
    question.previousAccount = defaultRecord;
    QuestionScope scope(question);

    LineRequest line;
    line.prompt = prompt;
    line.field = request.field;
    line.LookupMode = true;
    line.offersListBox = Contains(prompt, "F6=LB");
    line.offersAddUpdate = request.offersAddUpdate || Contains(prompt, "F9=Add/Update");
    line.offersNoLookup = request.offersNoLookup || Contains(prompt, "F8=No Lookup");
    LineResult result = AskLine(s, line);

    AccountAnswer answer;
    answer.text = data::Trim(result.text);
    if (result.EscPressed || result.PreviousStepRequested || result.AddUpdateRequested) {
      answer.EscPressed = result.EscPressed;
      answer.PreviousStepRequested = result.PreviousStepRequested;
      answer.AddUpdateRequested = result.AddUpdateRequested;
      return answer;
    }
    const std::string& typed = answer.text;
    auto refuse = [&] { s.platform.screen.Beep(); };

    int64_t record = 0;
    std::optional<std::string> idCode;
    if (result.ListChoice && (typed.empty() || data::IsLetter(typed[0]))) {
      // The line of the list box, or the one name the typing left.
      record = *result.ListChoice;
    } else if (typed.empty() || typed == "0") {
      const bool none = request.employee || request.noneAllowed;
      if (typed == "0" && (group == "1" || none)) return answer;
      if (defaultRecord > 0) {
        record = defaultRecord;
      } else if (group == "4" || none || request.acceptsText) {
        return answer;
      }
    } else if (data::IsLetter(typed[0])) {
      // A name the search had no time to settle (keys typed ahead) is settled now; with the
      // look-up switched off (F8) the text is only a text.
      PrefixMatch match;
      if (!result.LookupSwitchedOff) match = Search(s, typed);
      if (match.MatchCount == 2) {
        refuse();
        continue;
      }
      if (match.MatchCount == 1) {
        record = HeaderOfEntry(s, match.first);
      } else if (request.acceptsText) {
        return answer;
      } else {
        refuse();
        continue;
      }
    } else if (size_t dash = typed.find('-', 1); dash != std::string::npos) {
      idCode = typed.substr(0, dash);
      record = data::WholeNumberOf(data::ParseNumber(typed.substr(dash + 1)));
    } else if (data::IsDigit(typed[0])) {
      record = data::WholeNumberOf(data::ParseNumber(typed));
    } else if (request.acceptsText) {
      return answer;
    }

    platform::RecordFile* headers = s.File(data::kHeaderChannel);
    if (!headers || record < 1 || record > s.state.counts.AccountHeaderCount) {
      refuse();
      continue;
    }
    data::HeaderRecord header;
    data::ReadRecord(*headers, record, &header).IgnoreError();
    data::LookupRecord entry;
    if (header.HdrLookupRecord >= 1 && header.HdrLookupRecord <= s.state.counts.LookupCount)
      entry = ReadLookup(s, header.HdrLookupRecord);
    bool idMatches =
        !idCode || (idCode->size() <= 6 &&
                    data::RightAligned(*idCode, 6) == data::RightAligned(entry.LkpAccountId, 6));
    if (!idMatches || !KindAccepted(s, request, data::Trim(entry.LkpKind))) {
      refuse();
      defaultRecord = 0;
      continue;
    }
    answer.record = record;
    return answer;
  }
}

}  // namespace kestrel::ui
