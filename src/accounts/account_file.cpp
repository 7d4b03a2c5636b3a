/*
 * Loads and saves an account as one unit made of a header, a lookup record and two optional text
 * lines, which the header links by record number. The session's record counts decide which numbers
 * are valid and which one a new record gets, so the files must be opened and counted before
 * anything else here is used. Saving raises those counts as records are added. Single header
 * fields can also be rewritten on their own, without saving the rest of the account.
 */
#include "accounts/account_file.h"

#include <vector>

#include "accounts/account_names.h"
#include "data/company_files.h"
#include "data/journaled.h"
#include "data/record_codec.h"
#include "data/text_records.h"

namespace kestrel::accounts {
namespace {

using data::HeaderRecord;
using data::LookupRecord;
using platform::Status;

Status NoFile(const char* what) { return Status::IoError(std::string(what) + " is not open"); }

// Reads header `n` as bytes, puts one field in, writes it back.
template <class M>
Status RewriteHeaderField(data::Session& s, int64_t n, M HeaderRecord::*member, M value) {
  platform::RecordFile* file = s.File(data::kHeaderChannel);
  if (!file) return NoFile("ACCTHDR");
  std::vector<uint8_t> bytes(file->RecordLength(), ' ');
  Status status = file->Read(n, bytes);
  // A record not found is let through, and the field then goes into the buffer filled with blanks
  // above. Any other error returns before something is written.
  if (!status.ok() && !status.IsNotFound()) return status;
  HeaderRecord carrier;
  carrier.*member = value;
  status = data::EncodeField(member, carrier, std::span<uint8_t>(bytes));
  if (!status.ok()) return status;
  return file->Write(n, bytes);
}

Status WriteMessageText(data::Session& s, int64_t link, const std::string& text) {
  platform::RecordFile* file = s.File(data::kMessageChannel);
  if (!file) return NoFile("NMESSAG");
  data::MessageRecord record;
  record.MsgText = text;
  return data::WriteRecord(*file, link, record);
}

// A text line of the account: its record is written when it has one; a line with text and
// no record takes the next NMESSAG record.
Status SaveTextLine(data::Session& s, int64_t* link, const std::string& text) {
  // A line that already has a record is written even when its text is now empty, so clearing a
  // remark blanks its record and keeps the link. A link outside the records in use is treated as
  // no link.
  if (!IsMessageRecord(s, *link)) {
    if (text.empty()) {
      *link = 0;
      return Status::Ok();
    }
    *link = s.state.counts.MessageCount + 1;
  }
  Status status = WriteMessageText(s, *link, text);
  // The count moves only after a successful write. With 20 records in use, a new address line
  // takes 21 and raises the count, so new remarks saved next take 22 and not the same record.
  if (status.ok() && *link > s.state.counts.MessageCount) s.state.counts.MessageCount = *link;
  return status;
}

}  // namespace

bool OpenAccountFiles(data::Session& s) {
  Status status = data::OpenCompanyFiles(s);
  // Only giving up the wait for the files returns false, and callers then leave quietly; other
  // failures to open end the program.
  if (status.IsPermissionDenied() && s.state.StepCode == data::kGaveUpWaitingStep) return false;
  RequireOk(status, "open the company files");
  // The counts need the open files, and the range tests below, such as IsAccountRecord, rest on
  // them.
  RequireOk(data::ComputeFileCounts(s), "count the records of the company files");
  return true;
}

// For failures the caller cannot go on from. `what` completes a sentence after "cannot", so it
// starts with a verb, as in "rewrite the header".
void RequireOk(const Status& status, const std::string& what) {
  if (!status.ok()) platform::Fatal("cannot " + what + ": " + status.ToString());
}

Status ReadHeader(data::Session& s, int64_t n, HeaderRecord* header) {
  platform::RecordFile* file = s.File(data::kHeaderChannel);
  if (!file) {
    *header = HeaderRecord{};
    return NoFile("ACCTHDR");
  }
  return data::ReadRecord(*file, n, header);
}

Status WriteHeader(data::Session& s, int64_t n, const HeaderRecord& header) {
  platform::RecordFile* file = s.File(data::kHeaderChannel);
  if (!file) return NoFile("ACCTHDR");
  return data::WriteRecord(*file, n, header);
}

Status ReadLookupRecord(data::Session& s, int64_t n, LookupRecord* record) {
  platform::RecordFile* file = s.File(data::kLookupChannel);
  if (!file) {
    *record = LookupRecord{};
    return NoFile("LOOKUP");
  }
  return data::ReadRecord(*file, n, record);
}

Status WriteLookupRecord(data::Session& s, int64_t n, const LookupRecord& record) {
  platform::RecordFile* file = s.File(data::kLookupChannel);
  if (!file) return NoFile("LOOKUP");
  return data::WriteRecord(*file, n, record);
}

Status WriteHeaderLookupRecord(data::Session& s, int64_t n, int64_t lookupRecord) {
  return RewriteHeaderField(s, n, &HeaderRecord::HdrLookupRecord, lookupRecord);
}

// The number is not checked against the count here; WalkAccountBalance tests it first, since a new
// account has no record yet.
Status WriteHeaderBalance(data::Session& s, int64_t n, int64_t balanceCents) {
  return RewriteHeaderField(s, n, &HeaderRecord::HdrBalance, balanceCents);
}

Status WriteHeaderLastEntry(data::Session& s, int64_t n, int64_t lastEntry) {
  return RewriteHeaderField(s, n, &HeaderRecord::HdrLastEntry, lastEntry);
}

Status WriteHeaderUnbilledTime(data::Session& s, int64_t n, double unbilled) {
  return RewriteHeaderField(s, n, &HeaderRecord::HdrUnbilledTime, unbilled);
}

bool IsAccountRecord(const data::Session& s, int64_t n) {
  // Headers are counted from record 1, whereas text lines start at record 2.
  return n >= 1 && n <= s.state.counts.AccountHeaderCount;
}

bool IsMessageRecord(const data::Session& s, int64_t link) {
  return link >= 2 && link <= s.state.counts.MessageCount;
}

std::string ReadMessageText(data::Session& s, int64_t link) {
  platform::RecordFile* file = s.File(data::kMessageChannel);
  if (!file || !IsMessageRecord(s, link)) return "";
  data::MessageRecord record;
  data::ReadRecord(*file, link, &record).IgnoreError();  // an unreadable line shows blank
  return record.MsgText;
}

Status LoadAccount(data::Session& s, int64_t n, Account* account) {
  *account = Account{};
  // Set before the checks, so the number asked for stays in the account even when loading fails.
  account->headerRecord = n;
  if (!IsAccountRecord(s, n)) return Status::NotFound("no account " + std::to_string(n));
  Status status = ReadHeader(s, n, &account->header);
  if (!status.ok()) return status;
  const int64_t link = account->header.HdrLookupRecord;
  // A link outside the lookup file leaves the lookup part at its defaults and the account still
  // loads; a valid link whose record cannot be read makes the load fail.
  if (link >= 1 && link <= s.state.counts.LookupCount) {
    status = ReadLookupRecord(s, link, &account->lookup);
    if (!status.ok()) return status;
  }
  account->address3 = ReadMessageText(s, account->header.HdrAddress3Record);
  account->remarks = ReadMessageText(s, account->header.HdrRemarksRecord);
  return Status::Ok();
}

Account NewAccount(const data::Session& s, AccountKind kind) {
  Account account;
  // The number is provisional, as the count is not raised here. With 120 headers the new account
  // is 121, IsAccountRecord(121) stays false until it is saved, and a second new account made
  // before then would get 121 as well.
  account.headerRecord = s.state.counts.AccountHeaderCount + 1;
  HeaderRecord& h = account.header;
  h.HdrLedgerCode = kNoLedgerCode;
  h.HdrNextYear = kNoNextYear;
  h.HdrNextMonth = kNoNextMonthOrDay;
  h.HdrNextDay = kNoNextMonthOrDay;
  account.lookup.LkpKind = LookupKindOf(kind);
  account.lookup.LkpSplit = SplitText(0);
  // This links the index entry to the header; the opposite link, HdrLookupRecord, must be set by
  // the caller before saving.
  account.lookup.LkpHeaderRecord = account.headerRecord;
  return account;
}

namespace {

Status SaveSteps(data::Session& s, Account& account, bool* saved) {
  if (saved) *saved = false;
  HeaderRecord& h = account.header;
  // Without a place in the lookup file nothing is written, yet the status is Ok. Only `saved`
  // tells this case from a real save.
  if (h.HdrLookupRecord <= 0) return Status::Ok();
  // The text lines come before the header because saving them can assign new record numbers in h,
  // which WriteHeader must then store.
  Status status = SaveTextLine(s, &h.HdrAddress3Record, account.address3);
  if (!status.ok()) return status;
  status = SaveTextLine(s, &h.HdrRemarksRecord, account.remarks);
  if (!status.ok()) return status;
  status = WriteHeader(s, account.headerRecord, h);
  if (!status.ok()) return status;
  status = WriteLookupRecord(s, h.HdrLookupRecord, account.lookup);
  if (!status.ok()) return status;
  // Raised last, once the header and lookup record are both written; from here on the account
  // counts as one on file. Saving an existing account leaves the count alone.
  if (account.headerRecord > s.state.counts.AccountHeaderCount)
    s.state.counts.AccountHeaderCount = account.headerRecord;
  if (saved) *saved = true;
  return Status::Ok();
}

}  // namespace

// The account is not const because new text lines put their links into its header. `saved` may be
// null when the caller does not need to know.
Status SaveAccount(data::Session& s, Account& account, bool* saved) {
  // The text lines, the header and the index entry stand or fall together.
  return data::Journaled(s, [&] { return SaveSteps(s, account, saved); });
}

}  // namespace kestrel::accounts
