/*
 * Finds a check in a ledger account, gathers what its form shows and prints a run of checks.
 * FindCheckEntry gives an entry record at which PrintCheckRange can start; that one calls
 * CheckDataOf for the numbered entries it reaches, sends the form's lines to the printer and then
 * stores the last number in the control record. File failures and printer failures are reported
 * separately.
 */
#include "ledger/check_printing.h"

#include <string>

#include "data/journaled.h"
#include "data/records.h"
#include "ui/dates.h"
#include "ui/printing.h"

namespace kestrel::ledger {
namespace {

using platform::Status;

// The third address line lives in the message file, and the header record holds only its record
// number. A missing file, a link outside 2 to MessageCount or a failed read gives an empty line,
// so the check can still be printed.
std::string MessageText(data::Session& s, int64_t link) {
  platform::RecordFile* file = s.File(data::kMessageChannel);
  if (!file || link < 2 || link > s.state.counts.MessageCount) return "";
  data::MessageRecord record;
  if (!data::ReadRecord(*file, link, &record).ok()) return "";
  return record.MsgText;
}

}  // namespace

// Going backwards relies on check numbers rising with the record number. With checks 101, 102 and
// 104, a search for 103 passes 104, meets 102 and stops with *record still 0 and an Ok status.
Status FindCheckEntry(LedgerAccount& account, int64_t number, int64_t* record) {
  *record = 0;
  for (int64_t n = account.NextFree() - 1; n >= kFirstEntryRecord; --n) {
    LedgerEntryRecord entry;
    Status st = ReadLedgerEntry(account, n, &entry);
    if (!st.ok()) return st;
    const int64_t check = CheckNumberOf(entry.GlCheckNumber);
    if (check == 0) continue;
    if (check == number) {
      *record = n;
      return Status::Ok();
    }
    if (check < number) return Status::Ok();
  }
  return Status::Ok();
}

Status CheckDataOf(data::Session& s, LedgerAccount& account, const LedgerEntryRecord& entry,
                   CheckData* check) {
  *check = CheckData{};
  check->checkNumber = entry.GlCheckNumber;
  check->date = ui::ToOperatorFormat(s.state.profile, entry.GlDate);
  check->payee = entry.GlPayee;
  check->amount = entry.GlAmount;
  if (entry.GlMemoRecord > 0) {
    Status st = ReadLedgerMemo(account, entry.GlMemoRecord, &check->memo);
    if (!st.ok()) return st;
  }
  // A header number of 0 or beyond AccountHeaderCount leaves the address empty, while a failed
  // read of one in range is returned.
  platform::RecordFile* headers = s.File(data::kHeaderChannel);
  if (headers && entry.GlHeaderRecord > 0 &&
      entry.GlHeaderRecord <= s.state.counts.AccountHeaderCount) {
    data::HeaderRecord header;
    Status st = data::ReadRecord(*headers, entry.GlHeaderRecord, &header);
    if (!st.ok()) return st;
    check->address = {header.HdrAddress1, header.HdrAddress2,
                      MessageText(s, header.HdrAddress3Record)};
  }
  return Status::Ok();
}

Status PrintCheckRange(data::Session& s, LedgerAccount& account, const CheckLayout& layout,
                       int64_t from, int64_t lastNumber, const std::function<bool()>& stop,
                       int64_t* lastPrinted, Status* printed) {
  *lastPrinted = 0;
  *printed = Status::Ok();
  Status failure;
  int pageLines = 0;
  // A PDF page is then one check form.
  s.platform.printer.SetFormLines(static_cast<int>(layout.linesPerForm));
  for (int64_t n = from; n < account.NextFree(); ++n) {
    LedgerEntryRecord entry;
    if (!(failure = ReadLedgerEntry(account, n, &entry)).ok()) break;
    const int64_t number = CheckNumberOf(entry.GlCheckNumber);
    if (number == 0) continue;
    if (number > lastNumber) break;
    CheckData check;
    if (!(failure = CheckDataOf(s, account, entry, &check)).ok()) break;
    for (const std::string& line : CheckFormLines(layout, check))
      if (!(*printed = ui::PrintLine(s, pageLines, line)).ok()) break;
    if (!printed->ok()) break;
    *lastPrinted = number;
    if (stop && stop()) break;
  }
  *printed = platform::FirstFailure(std::move(*printed), s.platform.printer.EndJob());
  if (*lastPrinted > 0) {
    // Durable at once: after a power cut the next run must not offer these checks again.
    Status st = data::Journaled(s, [&] {
      // Reading the record again first means the write changes this one field and puts the others
      // back as the file has them.
      Status read = ReadLedgerControl(account);
      if (!read.ok()) return read;
      account.control.GlLastCheckPrinted = *lastPrinted;
      return WriteLedgerControl(account);
    });
    if (failure.ok()) failure = st;
  }
  return failure;
}

}  // namespace kestrel::ledger
