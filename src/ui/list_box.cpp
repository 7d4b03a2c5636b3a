/*
 * Shows a pop-up list of accounts, items or ledger lines over the form and lets the operator page
 * through it and highlight an entry. MakeSource ties a list kind to its data file, its range of
 * positions and a rule that turns a record into a line or skips it; the paging methods fill page_
 * through that source. An entry's position steers the paging, while its number is what Choice
 * hands back, and for accounts the two differ. Opening saves the screen and draws a frame with no
 * entries, so a page has to be shown before there is anything to choose. Closing puts the saved
 * screen back.
 */
#include "ui/list_box.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <span>

#include "data/records.h"
#include "data/text.h"
#include "ui/colours.h"
#include "ui/name_index.h"
#include "ui/screen_services.h"

namespace kestrel::ui {
namespace {

// The cash postings of groups 2, 3 and 6 (item digit 2) describe their entries with the
// transaction items 1-5 only. Other functions with item digit 2, such as the pricelist listing
// 4.2, list every item: limited to 1-5 their list box could never name a real item.
bool CashPosting(const data::Session& s) {
  const std::string& group = s.state.MenuGroup;
  return s.state.MenuItem == "2" && (group == "2" || group == "3" || group == "6");
}

using platform::Key;
using platform::KeyCode;

// The window takes kLines + 4 rows: title, top frame, the entries, bottom frame and key captions.
// All are derived from kFirstRow, so moving that moves the whole window.
constexpr int kTitleRow = ListBox::kFirstRow - 2;
constexpr int kTopRow = ListBox::kFirstRow - 1;
constexpr int kBottomRow = ListBox::kFirstRow + ListBox::kLines;
constexpr int kKeyRow = kBottomRow + 1;
constexpr int kLeftCol = ListBox::kFirstCol - 1;
constexpr int kRightCol = ListBox::kFirstCol + ListBox::kWidth;
constexpr int kNameWidth = 30;
constexpr int kNumberWidth = 7;

// Code page 437 double-line frame.
constexpr char kTopLeft = static_cast<char>(201);
constexpr char kTopRight = static_cast<char>(187);
constexpr char kBottomLeft = static_cast<char>(200);
constexpr char kBottomRight = static_cast<char>(188);
constexpr char kHorizontal = static_cast<char>(205);
constexpr char kVertical = static_cast<char>(186);

// Name shown for code 0 of the ledger code list, which has no record of its own.
constexpr char kMultipleExpenseName[] = "MULTIPLE EXPENSE ACCOUNT ITEM";

bool Contains(const std::string& text, const char* word) {
  return text.find(word) != std::string::npos;
}

// Keeps position and number apart because the account list pages by look-up record but returns the
// header record. The other callers pass the same value for both.
ListLine NumberedLine(int64_t position, int64_t number, const std::string& name) {
  ListLine line;
  line.position = position;
  line.number = number;
  line.shown = data::RightAlignedTail(std::to_string(number), kNumberWidth);
  line.name = name.substr(0, kNameWidth);
  return line;
}

}  // namespace

// The entries of one list, by position in their file. Records are read in blocks so that
// paging over a long index, forward or back, costs a few reads.
class ListBox::Source {
 public:
  using LineOf = std::function<std::optional<ListLine>(int64_t n, std::span<const uint8_t>)>;
  static constexpr int64_t kBlockRecords = 256;

  Source(platform::RecordFile* file, int64_t first, int64_t last, LineOf lineOf)
      : file_(file), first_(first), last_(last), lineOf_(std::move(lineOf)) {}

  int64_t First() const { return first_; }
  int64_t Last() const { return last_; }

  // Gives nothing both for a position outside the range and for a record the list skips, so
  // callers must search on with NextFrom or PrevFrom rather than take an empty result as the end.
  std::optional<ListLine> At(int64_t n) {
    if (n < first_ || n > last_) return std::nullopt;
    return lineOf_(n, Bytes(n));
  }
  // The first entry at or after n.
  std::optional<ListLine> NextFrom(int64_t n) {
    // A start below the range is raised to the first position, so callers may pass 0 or 1 for a
    // list that begins at 2. A start past the end finds nothing.
    for (n = std::max(n, first_); n <= last_; ++n)
      if (auto line = At(n)) return line;
    return std::nullopt;
  }
  // The last entry at or before n.
  std::optional<ListLine> PrevFrom(int64_t n) {
    for (n = std::min(n, last_); n >= first_; --n)
      if (auto line = At(n)) return line;
    return std::nullopt;
  }

 private:
  // The span points into block_ and holds only until another block is loaded, so a line rule must
  // copy what it keeps. Without a file, or for position 0, the span is empty.
  std::span<const uint8_t> Bytes(int64_t n) {
    if (!file_ || n < 1) return {};
    int64_t length = file_->RecordLength();
    if (blockCount_ == 0 || n < blockFirst_ || n >= blockFirst_ + blockCount_) {
      // Blocks begin at records 1, 257, 513 and so on. Record 256 gives 255 / 256 = 0 and block
      // start 1; record 300 gives 299 / 256 = 1 and block start 257.
      blockFirst_ = (n - 1) / kBlockRecords * kBlockRecords + 1;
      blockCount_ = kBlockRecords;
      block_.assign(blockCount_ * length, ' ');
      // Records that cannot be read stay blank, which every list skips.
      file_->ReadBlock(blockFirst_, blockCount_, block_).IgnoreError();
    }
    return std::span<const uint8_t>(block_).subspan((n - blockFirst_) * length, length);
  }

  // Not owned; null for the empty source made for ListKind::kNone.
  platform::RecordFile* file_;
  int64_t first_;
  int64_t last_;
  LineOf lineOf_;
  std::vector<uint8_t> block_;
  int64_t blockFirst_ = 0;
  int64_t blockCount_ = 0;
};

namespace {

std::unique_ptr<ListBox::Source> MakeSource(data::Session& s, ListKind kind,
                                            const std::string& allowedKinds) {
  using Source = ListBox::Source;
  const data::RecordCounts& counts = s.state.counts;
  switch (kind) {
    case ListKind::kAccounts:
      // The rule captures allowedKinds by value because the source outlives this call. The entry's
      // number is the header record the look-up record points to, not the look-up record itself.
      return std::make_unique<Source>(
          s.File(data::kLookupChannel), 2, counts.LookupCount,
          [allowedKinds](int64_t n, std::span<const uint8_t> bytes) -> std::optional<ListLine> {
            if (bytes.empty()) return std::nullopt;
            data::LookupRecord r;
            data::DecodeRecord(bytes, &r);
            if (IsFreeSlot(r) || IsStartSentinel(r) || IsEndSentinel(r)) return std::nullopt;
            // An empty allowedKinds lets every kind through; otherwise the trimmed kind must match
            // it exactly.
            if (!allowedKinds.empty() && data::Trim(r.LkpKind) != allowedKinds) return std::nullopt;
            return NumberedLine(n, r.LkpHeaderRecord, r.LkpName);
          });
    case ListKind::kItems: {
      int64_t last = counts.ItemCount;
      if (CashPosting(s)) last = std::min<int64_t>(last, 5);
      return std::make_unique<Source>(
          s.File(data::kItemChannel), 1, last,
          [](int64_t n, std::span<const uint8_t> bytes) -> std::optional<ListLine> {
            if (bytes.empty()) return std::nullopt;
            data::ItemRecord r;
            data::DecodeRecord(bytes, &r);
            if (data::Trim(r.ItemDescription).empty()) return std::nullopt;
            return NumberedLine(n, n, r.ItemDescription);
          });
    }
    case ListKind::kLedgerCodes:
      return std::make_unique<Source>(
          s.File(data::kLedgerChartChannel), 0, counts.LedgerAccountCount,
          [](int64_t n, std::span<const uint8_t> bytes) -> std::optional<ListLine> {
            // Must come before the test for empty bytes: position 0 has no record, so its span is
            // always empty and the entry would be skipped.
            if (n == 0) return NumberedLine(0, 0, kMultipleExpenseName);
            if (bytes.empty()) return std::nullopt;
            data::LedgerAccountRecord r;
            data::DecodeRecord(bytes, &r);
            if (data::Trim(r.LedDescription).empty()) return std::nullopt;
            return NumberedLine(n, n, r.LedDescription);
          });
    case ListKind::kLedgerAccounts:
      return std::make_unique<Source>(
          s.File(data::kBalanceChannel), 3, counts.BalanceLineCount,
          [](int64_t n, std::span<const uint8_t> bytes) -> std::optional<ListLine> {
            if (bytes.empty()) return std::nullopt;
            data::BalanceRecord r;
            data::DecodeRecord(bytes, &r);
            // The code is the last six characters of the twelve-character field.
            std::string code = data::Trim(data::RightAlignedTail(r.BalValue, 12).substr(6));
            if (code.empty()) return std::nullopt;
            ListLine line;
            line.position = n;
            line.number = n;
            // The operator sees the ledger code, while the number returned is the balance record
            // it stands in.
            line.shown = data::RightAlignedTail(code, kNumberWidth);
            line.name = r.BalDescription.substr(0, kNameWidth);
            return line;
          });
    case ListKind::kNone:
      break;
  }
  // The range 1 to 0 holds no position, so every search ends at once and the null file is never
  // read.
  return std::make_unique<Source>(
      nullptr, 1, 0, [](int64_t, std::span<const uint8_t>) { return std::optional<ListLine>(); });
}

}  // namespace

// The tests are case-sensitive and their order decides when several match: a prompt with both
// "REFERENCE" and "EXP" lists accounts, not ledger codes.
ListKind ListKindOfPrompt(const std::string& prompt) {
  if (Contains(prompt, "EMPLOYEE") || Contains(prompt, "ACCOUNT NUMBER") ||
      Contains(prompt, "REFERENCE") || Contains(prompt, "name") || Contains(prompt, "NAME/"))
    return ListKind::kAccounts;
  if (Contains(prompt, "item number") || Contains(prompt, "ITEM NUMBER")) return ListKind::kItems;
  if (Contains(prompt, "INCOME") || Contains(prompt, "exp") || Contains(prompt, "EXP"))
    return ListKind::kLedgerCodes;
  if (Contains(prompt, "LEDGER A")) return ListKind::kLedgerAccounts;
  return ListKind::kNone;
}

// The result is compared with the kind field of the look-up records, and an empty string means no
// limit. The order matters: in group 3 a prompt containing "EMP" gives "5", and other prompts
// there give "2".
std::string AllowedKinds(const data::Session& s, const std::string& prompt) {
  const std::string& group = s.state.MenuGroup;
  const std::string& item = s.state.MenuItem;
  // Menu 1 and the expense and deposit summary's reference: a check's payee or a deposit's
  // customer may be any account.
  if (group == "1" || (group == "9" && item == "2")) return "";
  if (Contains(prompt, "EMP")) return "5";
  if (group == "3" || group == "4" || (group == "9" && item == "7")) return "2";
  if (group == "6" && item != "8") return "5";
  return "1";
}

// Chooses the position at which an account list opens. A search under way wins and starts just
// after searchLow; otherwise the list opens at the previous account, found through its header's
// look-up record. If that account is out of range, cannot be read or points below 2, the list
// starts at 2.
int64_t AccountListStart(data::Session& s, int64_t searchLow, bool typed, int64_t previousAccount) {
  if (typed || searchLow > 1) return searchLow + 1;
  platform::RecordFile* headers = s.File(data::kHeaderChannel);
  if (previousAccount > 0 && headers && previousAccount <= s.state.counts.AccountHeaderCount) {
    data::HeaderRecord header;
    if (data::ReadRecord(*headers, previousAccount, &header).ok() && header.HdrLookupRecord >= 2)
      return header.HdrLookupRecord;
  }
  return 2;
}

ListBox::ListBox(data::Session& s, ListKind kind, std::string allowedKinds)
    : s_(s),
      kind_(kind),
      source_(MakeSource(s, kind, allowedKinds)),
      exceptionsAtOpen_(std::uncaught_exceptions()) {
  // The screen must be saved before Draw, or closing would put the window itself back.
  saved_ = SaveScreen(s_);
  open_ = true;
  Draw();
}

ListBox::~ListBox() {
  // A question ends by closing its window. When the program is leaving from inside the
  // question (an exception on its way out) the screen is left as the operator last saw it.
  if (std::uncaught_exceptions() > exceptionsAtOpen_) return;
  Close();
}

void ListBox::Close() {
  // Makes a second call harmless: after F4 or Esc the destructor calls this again, and restoring
  // twice would wipe out whatever was drawn since.
  if (!open_) return;
  RestoreScreen(s_, saved_);
  open_ = false;
}

int64_t ListBox::DefaultStart() const {
  switch (kind_) {
    case ListKind::kItems:
      // Outside cash postings the item list opens at 7, but its source begins at 1, so the earlier
      // items can still be reached by paging back.
      return CashPosting(s_) ? 1 : 7;
    case ListKind::kLedgerCodes:
      return 0;
    case ListKind::kLedgerAccounts:
      return 3;
    default:
      return 2;
  }
}

void ListBox::Draw() {
  uint8_t attr = s_.state.Attribute();
  platform::Screen& screen = s_.platform.screen;
  std::string rule(kWidth, kHorizontal);
  screen.Write(kTopRow, kLeftCol, std::string(1, kTopLeft) + rule + kTopRight, attr);
  screen.Write(kBottomRow, kLeftCol, std::string(1, kBottomLeft) + rule + kBottomRight, attr);
  for (int row = kFirstRow; row < kFirstRow + kLines; ++row) {
    screen.Put(row, kLeftCol, static_cast<uint8_t>(kVertical), attr);
    screen.Put(row, kRightCol, static_cast<uint8_t>(kVertical), attr);
  }
  std::string title = "LIST BOX";
  screen.Write(kTitleRow, kFirstCol + (kWidth - static_cast<int>(title.size())) / 2, title,
               kReverseVideo);
  // With the function keys in a single row the window's keys are F4, F5 and F6.
  std::string keys = s_.state.profile[62] == "S" ? "F4=PgUp         F5=Close       F6=PgDn"
                                                 : "F2=PgUp         F4=Close       F6=PgDn";
  screen.Write(kKeyRow, kFirstCol, keys, kReverseVideo);
  DrawLines();
}

void ListBox::DrawLines() {
  uint8_t attr = s_.state.Attribute();
  // The attribute holds the text colour in its low part and the background times 16 above it, so
  // the highlighted line keeps the operator's background.
  uint8_t bright = static_cast<uint8_t>(kBrightWhite + 16 * s_.state.UserBackground);
  for (int i = 0; i < kLines; ++i) {
    // Every row is written at full width, blank where the page is short, so nothing of a longer
    // earlier page stays behind.
    std::string text(kWidth, ' ');
    if (i < static_cast<int>(page_.size())) {
      text = page_[i].shown + "-" + page_[i].name;
      text.resize(kWidth, ' ');
    }
    s_.platform.screen.Write(kFirstRow + i, kFirstCol, text, i == highlight_ ? bright : attr);
  }
}

// Fills the page with the first entries at or after position, passing over skipped records. It
// does not go round at the end: near the last entry the page is short, and past it the page is
// empty.
void ListBox::Show(int64_t position) {
  page_.clear();
  for (auto line = source_->NextFrom(position); line && static_cast<int>(page_.size()) < kLines;
       line = source_->NextFrom(line->position + 1))
    page_.push_back(*line);
  highlight_ = 0;
  DrawLines();
}

void ListBox::ShowLast() {
  std::vector<ListLine> lines;
  for (auto line = source_->PrevFrom(source_->Last());
       line && static_cast<int>(lines.size()) < kLines;
       line = source_->PrevFrom(line->position - 1))
    lines.push_back(*line);
  // The entries were gathered from last to first, so they are turned round to stand in file order.
  page_.assign(lines.rbegin(), lines.rend());
  highlight_ = 0;
  DrawLines();
}

void ListBox::PageForward() {
  std::optional<ListLine> next;
  if (!page_.empty()) next = source_->NextFrom(page_.back().position + 1);
  // Past the last entry the list starts again at the first.
  Show(next ? next->position : source_->First());
}

void ListBox::PageBack() {
  if (page_.empty()) return ShowLast();
  std::vector<ListLine> lines;
  for (auto line = source_->PrevFrom(page_.front().position - 1);
       line && static_cast<int>(lines.size()) < kLines;
       line = source_->PrevFrom(line->position - 1))
    lines.push_back(*line);
  // From the first page the list goes round to its last entries; a page that began less than
  // a page after the first entry goes back to the first page.
  if (lines.empty()) return ShowLast();
  // With only three entries before the present page, for example, the first page shows those three
  // and then entries that were already on view, rather than three lines and blanks.
  if (static_cast<int>(lines.size()) < kLines) return Show(source_->First());
  page_.assign(lines.rbegin(), lines.rend());
  highlight_ = 0;
  DrawLines();
}

ListBox::KeyOutcome ListBox::HandleKey(platform::Key key) {
  if (!open_) return KeyOutcome::kNotTaken;
  // Must come before the switch: in the single-row key layout the caption offers F4 as page up,
  // while the switch below takes F4 as close.
  key = TranslateWindowKey(s_, key);
  switch (key.code) {
    case KeyCode::kF6:
    case KeyCode::kPgDn:
      PageForward();
      return KeyOutcome::kTaken;
    case KeyCode::kF2:
    case KeyCode::kPgUp:
      PageBack();
      return KeyOutcome::kTaken;
    case KeyCode::kDown:
      if (highlight_ + 1 < static_cast<int>(page_.size())) {
        ++highlight_;
        DrawLines();
      } else {
        PageForward();
      }
      return KeyOutcome::kTaken;
    case KeyCode::kUp:
      if (highlight_ > 0) {
        --highlight_;
        DrawLines();
      } else {
        PageBack();
        // PageBack leaves the highlight on the top line; moving up from the top should land on the
        // bottom line instead, hence the second drawing. The lower limit of 0 covers an empty
        // page.
        highlight_ = std::max(0, static_cast<int>(page_.size()) - 1);
        DrawLines();
      }
      return KeyOutcome::kTaken;
    case KeyCode::kF4:
    case KeyCode::kEsc:
      Close();
      return KeyOutcome::kClosed;
    default:
      return KeyOutcome::kNotTaken;
  }
}

std::optional<ListChoice> ListBox::Choice() const {
  // Also covers an empty page, where the highlight is 0 but there is no line to take.
  if (highlight_ < 0 || highlight_ >= static_cast<int>(page_.size())) return std::nullopt;
  const ListLine& line = page_[highlight_];
  return ListChoice{line.number, data::Trim(line.shown)};
}

void ListBox::Follow(int64_t searchLow) {
  // An unchanged search position must not redraw the page, since Show would put the highlight back
  // on top and undo any paging done by hand.
  if (kind_ != ListKind::kAccounts || !open_ || searchLow == followed_) return;
  followed_ = searchLow;
  Show(searchLow + 1);
}

}  // namespace kestrel::ui
