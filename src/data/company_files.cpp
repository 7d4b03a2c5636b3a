#include "data/company_files.h"

#include <algorithm>

#include "data/bottom_line.h"
#include "data/conversion.h"
#include "data/journaled.h"

namespace kestrel::data {

using platform::Status;

namespace {

// How long one look at the keyboard waits between two tries of a held file.
constexpr int kRetryMilliseconds = 200;

int64_t CountOn(Session& session, int channel) {
  platform::RecordFile* file = session.File(channel);
  return file ? file->RecordCount() : 0;
}

// Writes the first records of a new file from `make(n)` and makes them durable. A file that
// holds fewer of them than it should (its creation was cut short: a working file always has
// all of them) gets the missing ones, so an interrupted start can never leave half a set.
template <class T, class Make>
Status CompleteFirstRecords(platform::RecordFile& file, int64_t have, int count, Make make) {
  for (int n = static_cast<int>(have) + 1; n <= count; ++n) {
    Status s = WriteRecord(file, n, make(n));
    if (!s.ok()) return s;
  }
  return file.Sync();
}

// Opens the file, waiting while another workstation holds it; `waited` tells whether it did.
Status OpenWaiting(Session& session, const std::string& dosName, int recordLength,
                   std::unique_ptr<platform::RecordFile>* out, bool* waited) {
  for (;;) {
    Status s = session.platform.files.OpenRecordFile(dosName, recordLength, out);
    if (!s.IsPermissionDenied()) return s;
    *waited = true;
    session.platform.keyboard.DiscardPending();
    if (!session.state.InUseMessageShown) {
      ShowBottomLine(session.platform.screen, kInUseMessage);
      session.state.InUseMessageShown = true;
    }
    std::optional<platform::Key> key = session.platform.keyboard.ReadFor(kRetryMilliseconds);
    if (key && key->Is(platform::KeyCode::kEsc)) {
      session.state.StepCode = kGaveUpWaitingStep;
      return s;
    }
  }
}

}  // namespace

bool IsValidCompanyCode(const std::string& code) {
  if (code.empty() || code.size() > 3) return false;
  return std::all_of(code.begin(), code.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  });
}

bool IsValidCompanySuffix(const std::string& suffix) {
  return suffix.size() >= 2 && suffix[0] == '.' && IsValidCompanyCode(suffix.substr(1));
}

Status OpenRecordFileWaiting(Session& session, const std::string& dosName, int recordLength,
                             std::unique_ptr<platform::RecordFile>* out) {
  Status s;
  if (!session.journal->Holding() && !session.journal->recovering) {
    s = RecoverInterruptedUpdate(session);
    if (!s.ok()) return s;
  }
  std::unique_ptr<platform::RecordFile> file;
  bool waited = false;
  s = OpenWaiting(session, dosName, recordLength, &file, &waited);
  if (!s.ok()) return s;
  // The same key as DeleteRecordFile's (journaled.h).
  std::string key = session.platform.files.HostPath(dosName);
  *out = session.journal->Wrap(dosName, key.empty() ? dosName : key, std::move(file));
  // Another workstation may have held the file through a crash: what it left is put right
  // before anything of the file is read.
  if (waited && !session.journal->Holding() && !session.journal->recovering)
    return RecoverInterruptedUpdate(session);
  return Status::Ok();
}

Status OpenUnjournaledWaiting(Session& session, const std::string& dosName, int recordLength,
                              std::unique_ptr<platform::RecordFile>* out) {
  bool waited = false;
  return OpenWaiting(session, dosName, recordLength, out, &waited);
}

Status OpenDataFile(Session& session, int channel, const std::string& base, int recordLength) {
  session.Close(channel);
  std::unique_ptr<platform::RecordFile> file;
  std::string name = session.DataFileName(base);
  Status s = OpenRecordFileWaiting(session, name, recordLength, &file);
  if (!s.ok()) {
    if (s.IsPermissionDenied()) return s;
    return Status::IoError("cannot open " + name + ": " + s.ToString());
  }
  if (channel == kAccountChannel) session.state.InUseMessageShown = false;
  session.channels[channel] = std::move(file);
  return Status::Ok();
}

Status OpenCompanyFiles(Session& session) {
  if (!IsValidCompanySuffix(session.state.CompanySuffix))
    return Status::Invalid("not a company suffix: " + session.state.CompanySuffix);
  for (int channel : {kInvoiceChannel, kHeaderChannel, kWorkChannel8, kWorkChannel9})
    session.Close(channel);

  Status s = RecoverInterruptedConversion(session);
  if (!s.ok()) return s;

  for (const SharedFile& file :
       {kHeaderFile, kLookupFile, kMessageFile, kDescriptionFile, kBalanceFile, kLedgerChartFile}) {
    s = OpenDataFile(session, file);
    if (!s.ok()) return s;
  }
  const std::string& inventory = session.state.profile[17];
  if (inventory == "Y") {
    s = OpenDataFile(session, kItemFileWithInventory);
  } else if (inventory == "N") {
    s = OpenDataFile(session, kItemFile);
  } else {
    session.Close(kItemChannel);
  }
  if (!s.ok()) return s;
  if (!session.File(kAccountChannel)) {
    s = OpenDataFile(session, kAccountFile);
    if (!s.ok()) return s;
  }
  return CheckAccountFormat(session);
}

Status ComputeFileCounts(Session& session) {
  RecordCounts& counts = session.state.counts;
  counts.AccountHeaderCount = CountOn(session, kHeaderChannel);

  counts.LookupCount = CountOn(session, kLookupChannel);
  if (counts.LookupCount < kNewLookupRecords && session.File(kLookupChannel)) {
    Status s = CompleteFirstRecords<LookupRecord>(*session.File(kLookupChannel), counts.LookupCount,
                                                  kNewLookupRecords, NewLookupRecord);
    if (!s.ok()) return s;
    counts.LookupCount = kNewLookupRecords;
  }

  counts.MessageCount = std::max<int64_t>(1, CountOn(session, kMessageChannel));
  counts.DescriptionCount = std::max<int64_t>(1, CountOn(session, kDescriptionChannel));
  counts.LedgerAccountCount = CountOn(session, kLedgerChartChannel);

  counts.BalanceLineCount = CountOn(session, kBalanceChannel);
  if (counts.BalanceLineCount < kNewBalanceRecords && session.File(kBalanceChannel)) {
    Status s = CompleteFirstRecords<BalanceRecord>(*session.File(kBalanceChannel),
                                                   counts.BalanceLineCount, kNewBalanceRecords,
                                                   [](int) { return BalanceRecord{}; });
    if (!s.ok()) return s;
    counts.BalanceLineCount = kNewBalanceRecords;
  }

  counts.ItemCount = CountOn(session, kItemChannel);

  counts.EntryCountInUse = 1;
  if (platform::RecordFile* account = session.File(kAccountChannel)) {
    EntryRecord control;
    Status s = ReadRecord(*account, EntControlRecord, &control);
    if (!s.ok() && !s.IsNotFound()) return s;
    // Below 1 counts as 1; a count beyond the records the file holds (a file cut short) would
    // put the next entry after a gap, so the file's own length bounds it.
    int64_t inUse = WholeNumberOf(control.EntAmount);
    counts.EntryCountInUse =
        std::clamp<int64_t>(inUse, 1, std::max<int64_t>(1, account->RecordCount()));
  }
  return Status::Ok();
}

}  // namespace kestrel::data
