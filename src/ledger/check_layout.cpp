/*
 * Turns a stored layout and the data of one check into rows of print text, and moves that layout
 * to and from a small record file. Reading gathers the numbered records into one CheckLayout,
 * while writing replaces a single record, so an edit can be kept answer by answer. CheckFormLines
 * then walks the form from the top down, takes the fields that name the current line and gets
 * their text from FieldText. An address needs three rows and is therefore handled in that walk.
 */
#include "ledger/check_layout.h"

#include <algorithm>

#include "data/company_files.h"
#include "data/text.h"
#include "ui/picture.h"
#include "ui/report_writer.h"

namespace kestrel::ledger {
namespace {

using platform::Status;

std::string FieldText(const CheckLayoutRecord& field, const CheckData& check) {
  const std::string symbol = data::Trim(field.CheckSymbol);
  if (symbol == "#") return data::Trim(check.checkNumber);
  if (symbol == "D") return check.date;
  if (symbol == "P") return data::Padded(check.payee, 30);
  if (symbol == "$") return ui::FormatPicture("**$#####,.##", check.amount);
  if (symbol == "*") return ExactlyAmountText(check.amount);
  if (symbol == "M") return data::TrimRight(check.memo);
  return "";
}

std::string Finished(const ui::PrintRow& row) { return data::TrimRight(row.Text()); }

}  // namespace

std::span<const data::Field<CheckLayoutRecord>> CheckLayoutRecord::Fields() {
  using R = CheckLayoutRecord;
  using C = data::FieldCode;
  // Offsets and widths add up to the 5 bytes of kRecordLength; two characters per number is what
  // limits lines and positions to 99.
  static const data::Field<R> kFields[] = {
      {"CheckLine", 0, 2, C::kNumText, &R::CheckLine},
      {"CheckPosition", 2, 2, C::kNumText, &R::CheckPosition},
      {"CheckSymbol", 4, 1, C::kText, &R::CheckSymbol},
  };
  return kFields;
}

std::string CheckLayoutFileName(const data::Session& s, std::string_view code) {
  return s.state.DataPrefix + kCheckLayoutPrefix + std::string(code) + s.state.CompanySuffix;
}

Status OpenCheckLayout(data::Session& s, std::string_view code,
                       std::unique_ptr<platform::RecordFile>* file) {
  return data::OpenRecordFileWaiting(s, CheckLayoutFileName(s, code),
                                     CheckLayoutRecord::kRecordLength, file);
}

// Record n fills fields[n - 1]. A file with any record counts as existing, even if the lines per
// form were never written; linesPerForm is then 0, which callers must check.
Status ReadCheckLayout(platform::RecordFile& file, CheckLayout* layout, bool* exists) {
  *layout = CheckLayout{};
  *exists = file.RecordCount() > 0;
  if (!*exists) return Status::Ok();
  for (int n = 1; n <= kCheckFields; ++n) {
    Status st = data::ReadRecord(file, n, &layout->fields[n - 1]);
    // A missing record is no error: the field keeps its zero line and does not print.
    if (!st.ok() && !st.IsNotFound()) return st;
  }
  CheckLayoutRecord lines;
  Status st = data::ReadRecord(file, kLinesPerFormRecord, &lines);
  if (!st.ok() && !st.IsNotFound()) return st;
  layout->linesPerForm = lines.CheckLine;
  return Status::Ok();
}

Status WriteCheckField(platform::RecordFile& file, int n, const CheckLayoutRecord& field) {
  return data::WriteRecord(file, n, field);
}

Status WriteLinesPerForm(platform::RecordFile& file, int64_t lines) {
  CheckLayoutRecord record;
  record.CheckLine = lines;
  return data::WriteRecord(file, kLinesPerFormRecord, record);
}

std::string ExactlyAmountText(double amount) {
  // Fewer asterisks follow a longer amount: 950.00 gets eight, 1234.56 six, 25000.00 five and
  // 100000.00 four.
  const char* stars = amount >= 100000  ? "****"
                      : amount >= 10000 ? "*****"
                      : amount >= 1000  ? "******"
                                        : "********";
  return ui::FormatPicture("EXACTLY **$########,.##", amount) + stars;
}

std::vector<std::string> CheckFormLines(const CheckLayout& layout, const CheckData& check) {
  std::vector<std::string> lines;
  for (int64_t line = 1; line <= layout.linesPerForm;) {
    ui::PrintRow row;
    int64_t taken = 1;
    for (const CheckLayoutRecord& field : layout.fields) {
      if (field.CheckLine != line || field.CheckLine <= 0) continue;
      const int column = static_cast<int>(std::max<int64_t>(1, field.CheckPosition));
      // Fields earlier in field order share the first address row; later ones join the third,
      // since row is started afresh for it.
      if (data::Trim(field.CheckSymbol) == "A" && taken == 1) {
        row.At(column, check.address[0]);
        lines.push_back(Finished(row));
        lines.push_back(Finished(ui::PrintRow().At(column, check.address[1])));
        row = ui::PrintRow();
        row.At(column, check.address[2]);
        taken = 3;
        continue;
      }
      row.At(column, FieldText(field, check));
    }
    lines.push_back(Finished(row));
    line += taken;
  }
  // An address on the last two lines would run onto the next form and shift every check
  // after it: a check keeps to its form's lines.
  if (lines.size() > static_cast<size_t>(std::max<int64_t>(0, layout.linesPerForm)))
    lines.resize(static_cast<size_t>(layout.linesPerForm));
  return lines;
}

}  // namespace kestrel::ledger
