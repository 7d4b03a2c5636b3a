// List boxes: the window that F6 opens at a prompt offering "F6=LB", listing accounts, items,
// income/expense codes or ledger (checkbook) accounts, 14 lines to a page.
//
// The window covers rows 5-22 around columns 21-60: the title "LIST BOX", a frame, 14 lines of
// a number right-aligned in 7 characters, "-" and a name of up to 30 characters, and the key
// line. The screen under it is saved when it opens and put back when it closes. While it is
// open the operator goes on typing at the prompt; the window takes only its own keys.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/session.h"
#include "platform/keys.h"
#include "platform/screen.h"

namespace kestrel::ui {

enum class ListKind { kNone, kAccounts, kItems, kLedgerCodes, kLedgerAccounts };

// The list a prompt asks for, by the words in its text: "EMPLOYEE", "ACCOUNT NUMBER",
// "REFERENCE", "name" or "NAME/" -> accounts; "item number" or "ITEM NUMBER" -> items;
// "INCOME", "exp" or "EXP" -> income/expense codes; "LEDGER A" -> ledger accounts.
ListKind ListKindOfPrompt(const std::string& prompt);

// The account kinds an account list shows at this prompt in the current function: empty for
// every kind (menu 1, and 9.2); "5" when the prompt names an employee ("EMP") and in menu 6 (except
// item 8); "2" in menus 3 and 4 and in function 9.7; "1" otherwise.
std::string AllowedKinds(const data::Session& s, const std::string& prompt);

// The first account line when the list opens: the record after SearchLow when something has
// been typed or SearchLow is above 1, else the look-up record of the previous account (a
// header record), else record 2.
int64_t AccountListStart(data::Session& s, int64_t searchLow, bool typed, int64_t previousAccount);

// One line of the window.
struct ListLine {
  int64_t position = 0;  // where the entry lies in its file (LOOKUP record, item, code, BALSHT)
  int64_t number = 0;    // the number shown: header record, item number, code; BALSHT record
  std::string shown;     // the number column as shown (ledger accounts: the code)
  std::string name;
};

// The line an Enter takes: its number, and the code of a ledger account.
struct ListChoice {
  int64_t number = 0;
  std::string text;  // the number column without its blanks (a ledger account's code)
};

class ListBox {
 public:
  static constexpr int kLines = 14;
  static constexpr int kFirstRow = 7;   // first line of entries
  static constexpr int kFirstCol = 22;  // first column of a line
  static constexpr int kWidth = 38;     // 7 + "-" + 30

  // Opens the window over the current screen (saving it) for the list `kind`; account lists
  // show the entries of `allowedKinds` (empty: all kinds).
  ListBox(data::Session& s, ListKind kind, std::string allowedKinds = "");
  // Closes the window if it is still open (not while the program is leaving through an
  // exception: the screen then stays as it is).
  ~ListBox();
  ListBox(const ListBox&) = delete;
  ListBox& operator=(const ListBox&) = delete;

  // The first line of the list when it opens without a typed start (item 7, code 0, BALSHT
  // record 3, LOOKUP record 2; items 1-5 in the x.2 postings outside group 5).
  int64_t DefaultStart() const;

  // Draws the page of entries from `position` on (ShowListBox); the first line is highlighted.
  void Show(int64_t position);

  enum class KeyOutcome { kNotTaken, kTaken, kClosed };
  // A key while the window is open (ListBoxKey): F6/PgDn and F2/PgUp page (wrapping round at
  // either end), Up and Down move the highlight (turning the page past the first or last
  // line), F4 (F5 with the function keys in a single row) and Esc close. Every other key is
  // left to the prompt.
  KeyOutcome HandleKey(platform::Key key);

  // The highlighted line, if the page has one.
  std::optional<ListChoice> Choice() const;

  // The incremental search narrowed the names to those after `searchLow`: the page is drawn
  // again from there when SearchLow has moved since the last time (or since NoteSearchLow).
  void Follow(int64_t searchLow);
  void NoteSearchLow(int64_t searchLow) { followed_ = searchLow; }

  void Close();
  bool IsOpen() const { return open_; }
  ListKind Kind() const { return kind_; }
  const std::vector<ListLine>& Page() const { return page_; }
  int Highlight() const { return highlight_; }

  class Source;

 private:
  void Draw();
  void DrawLines();
  void PageForward();
  void PageBack();
  void ShowLast();

  data::Session& s_;
  ListKind kind_;
  std::unique_ptr<Source> source_;
  platform::SavedRows saved_;
  bool open_ = false;
  std::vector<ListLine> page_;
  int highlight_ = 0;
  int64_t followed_ = 1;
  int exceptionsAtOpen_ = 0;
};

}  // namespace kestrel::ui
