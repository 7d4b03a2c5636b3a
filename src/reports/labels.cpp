/*
 * Builds an account's six-line mailing label and sends it one of two ways. For the printer, the
 * lines are indented and the operator is first asked to load the forms; for export, the plain
 * lines are queued in memory and appended to the named file in batches. An export has to call
 * Create first, then Add for each account, and end with Flush, or the last partial batch stays
 * unwritten.
 */
#include "reports/labels.h"

#include "accounts/account_names.h"
#include "data/text.h"
#include "ui/line_editor.h"
#include "ui/screen_services.h"

namespace kestrel::reports {
namespace {

using platform::KeyCode;
using platform::Status;

constexpr int kInstructionsRow = 10;
constexpr int kInstructionsColumn = 5;
constexpr const char* kInstructions[] = {
    "1.  Turn printer on.",
    "2.  Load one inch mailing label forms or single envelope in printer.",
    "3.  Position label forms or envelope to 30th print column on print carriage.",
    "4.  Set label forms or envelope to first line for print.",
};

}  // namespace

std::vector<std::string> LabelLines(const accounts::Account& account) {
  return {data::TrimRight(accounts::PrintedNameOf(account.lookup)),
          data::TrimRight(account.header.HdrAddress1),
          data::TrimRight(account.header.HdrAddress2),
          data::TrimRight(account.address3),
          "",
          ""};
}

std::vector<std::string> PrintedLabelLines(const accounts::Account& account) {
  std::vector<std::string> lines = LabelLines(account);
  // Twenty-nine blanks go in front, one less than the column number, so that the text begins in
  // column 30.
  for (std::string& line : lines)
    if (!line.empty()) line.insert(0, kLabelColumn - 1, ' ');
  return lines;
}

bool AskLabelFormsReady(data::Session& s) {
  s.platform.screen.Beep();
  s.platform.screen.Clear(s.state.Attribute());
  int row = kInstructionsRow;
  for (const char* text : kInstructions)
    ui::WriteAt(s, row++, kInstructionsColumn, text, s.state.Attribute());
  ui::ShowPromptLine(s, kLabelFormsReady);
  for (;;) {
    if (!s.platform.keyboard.Pending()) s.platform.screen.Present();
    platform::Key key = s.platform.keyboard.Read();
    if (key.Is(KeyCode::kEnter)) return true;
    if (key.Is(KeyCode::kEsc)) return false;
  }
}

bool RefusedExportName(const std::string& name) { return name.find('.') != std::string::npos; }

Status LabelExport::Create() {
  pending_.clear();
  labels_ = 0;
  return s_.platform.files.WriteLines(name_, {});
}

Status LabelExport::Add(const accounts::Account& account) {
  for (std::string& line : LabelLines(account)) pending_.push_back(std::move(line));
  ++labels_;
  // Six lines a label make 600 lines after 100 labels, so the hundredth Add is the first that
  // reaches the file.
  if (pending_.size() < kBatchLines) return Status::Ok();
  return Flush();
}

Status LabelExport::Flush() {
  if (pending_.empty()) return Status::Ok();
  Status status = s_.platform.files.AppendLines(name_, pending_);
  pending_.clear();
  return status;
}

}  // namespace kestrel::reports
