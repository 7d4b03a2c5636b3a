/*
 * Looks for signs that ACCOUNT or ACCTHDR lost data, comparing the counts in the control record
 * with the file sizes first and scanning the headers last. The search stops at the first finding,
 * which is returned as text with an Ok status; an error status means the check itself could not be
 * completed.
 */
#include "data/file_damage.h"

#include "data/entry_record.h"
#include "data/header_record.h"
#include "data/record_codec.h"

namespace kestrel::data {

using platform::Status;

namespace {

bool CutInsideARecord(platform::RecordFile& file) {
  return file.Length() % file.RecordLength() != 0;
}

}  // namespace

Status FindAccountDamage(Session& session, std::string* damage) {
  damage->clear();
  platform::RecordFile* account = session.File(kAccountChannel);
  platform::RecordFile* headers = session.File(kHeaderChannel);
  if (!account || !headers) return Status::Invalid("the company files are not open");
  if (account->Length() == 0) return Status::Ok();
  EntryRecord control;
  Status s = ReadRecord(*account, EntControlRecord, &control);
  // A missing record 1 is let through so that the length checks below still run.
  if (!s.ok() && !s.IsNotFound()) return s;
  const int64_t counted = WholeNumberOf(control.EntAmount);
  const int64_t held = account->RecordCount();
  // Only a shortfall counts: with 10 records counted, a 522-byte file holds 9 whole ones (9 x 58),
  // which the remainder test below would pass.
  if (counted > held) {
    *damage = "ACCOUNT counts " + std::to_string(counted) + " records, holds " +
              std::to_string(held) + ".";
    return Status::Ok();
  }
  if (CutInsideARecord(*account)) {
    *damage = "ACCOUNT is cut off inside a record.";
    return Status::Ok();
  }
  if (CutInsideARecord(*headers)) {
    *damage = "ACCTHDR is cut off inside a record.";
    return Status::Ok();
  }
  // In record 1 this field is the number of account headers, not a link.
  if (control.EntNextEntry > headers->RecordCount()) {
    *damage = "ACCOUNT counts " + std::to_string(control.EntNextEntry) + " accounts, ACCTHDR " +
              std::to_string(headers->RecordCount()) + ".";
    return Status::Ok();
  }
  // A chain that begins or ends past the entries in use leads a posting to an entry that is
  // not there, or to a record the next entry would overwrite.
  const int64_t inUse = session.state.counts.EntryCountInUse;
  const FieldSelection<HeaderRecord> links(&HeaderRecord::HdrFirstEntry,
                                           &HeaderRecord::HdrLastEntry);
  HeaderRecord header;
  RecordScan scan(*headers);
  while (scan.Next()) {
    links.Decode(scan.Bytes(), &header);
    if (header.HdrFirstEntry > inUse || header.HdrLastEntry > inUse) {
      *damage = "Account " + std::to_string(scan.Number()) + " has entries past record " +
                std::to_string(inUse) + ".";
      return Status::Ok();
    }
  }
  return scan.status();
}

}  // namespace kestrel::data
