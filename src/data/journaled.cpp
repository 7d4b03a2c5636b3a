#include "data/journaled.h"

#include "data/bottom_line.h"
#include "data/company_files.h"

namespace kestrel::data {

using platform::RecordFile;
using platform::Status;

std::string JournalFileName(const Session& session) { return session.DataFileName(kJournalBase); }

Status CommitUpdate(Session& session, bool* reachedFiles) {
  if (reachedFiles) *reachedFiles = false;
  RecoveryJournal& journal = *session.journal;
  if (journal.Empty()) return Status::Ok();
  if (journal.unfinished) {
    // The journal still holds an earlier update, which would be lost under this one's: it is
    // finished first, or this one does not happen.
    Status s = RecoverInterruptedUpdate(session);
    if (s.ok() && journal.unfinished)
      s = Status::IoError("an earlier update is not yet finished on disk");
    if (!s.ok()) {
      journal.Drop();
      return s;
    }
  }
  std::vector<uint8_t> bytes = journal.Encode();
  if (bytes.size() == static_cast<size_t>(kJournalHeaderLength)) {
    // Every record written again as the files hold it, and no file step: nothing to commit.
    journal.Drop();
    if (reachedFiles) *reachedFiles = true;
    return Status::Ok();
  }
  std::unique_ptr<RecordFile> file;
  Status s = OpenUnjournaledWaiting(session, JournalFileName(session), kJournalBlockLength, &file);
  if (s.ok()) s = WriteJournal(*file, std::move(bytes));
  if (!s.ok()) {
    // Nothing reached the data files; whatever part of the journal did is torn and is dropped
    // by the next recovery.
    journal.Drop();
    return s;
  }
  if (reachedFiles) *reachedFiles = true;
  s = journal.Apply(session.platform.files);
  journal.Drop();
  if (s.ok()) s = ClearJournal(*file);
  // The journal holds the intent: the next open of a company file finishes it.
  if (!s.ok()) journal.unfinished = true;
  return s;
}

Status RecoverInterruptedUpdate(Session& session, Recovery* outcome) {
  Recovery result = Recovery::kNothing;
  if (outcome) *outcome = result;
  if (!IsValidCompanySuffix(session.state.CompanySuffix)) return Status::Ok();
  platform::FileSystem& files = session.platform.files;
  const std::string name = JournalFileName(session);
  int64_t length = 0;
  if (!files.FileLength(name, &length).ok()) return Status::Ok();
  if (length == 0) {
    session.journal->unfinished = false;
    return Status::Ok();
  }

  std::unique_ptr<RecordFile> journal;
  Status s = files.OpenRecordFile(name, kJournalBlockLength, &journal);
  if (s.IsPermissionDenied()) {
    if (outcome) *outcome = Recovery::kBusy;
    return Status::Ok();
  }
  if (!s.ok()) return s;
  JournalIntent intent;
  s = ReadJournal(*journal, &intent);
  if (s.code() == Status::Code::kCorrupt) {
    result = Recovery::kDropped;
  } else if (!s.ok()) {
    return s;
  } else if (intent.empty()) {
    // Marked empty: nothing to do, nothing to write; unless this session's own mark failed to
    // become durable, when the mark read back may be one the disk does not hold yet.
    if (!session.journal->unfinished) return Status::Ok();
  } else {
    session.journal->recovering = true;
    s = ApplyIntent(
        files, intent,
        [&](const JournalIntent::RecordImages& images, std::shared_ptr<RecordFile>* out) {
          std::unique_ptr<RecordFile> opened;
          Status o = files.OpenRecordFile(images.name, images.recordLength, &opened);
          *out = std::move(opened);
          return o;
        });
    session.journal->recovering = false;
    if (!s.ok()) return s;
    result = Recovery::kFinished;
  }
  s = ClearJournal(*journal);
  if (!s.ok()) return s;
  session.journal->unfinished = false;
  if (result != Recovery::kNothing) {
    const char* message =
        result == Recovery::kFinished ? kUpdateFinishedMessage : kUpdateDroppedMessage;
    ShowBottomLine(session.platform.screen, message);
    session.state.PromptNote = message;
  }
  if (outcome) *outcome = result;
  return Status::Ok();
}

Status DeleteRecordFile(Session& session, const std::string& dosName) {
  platform::FileSystem& files = session.platform.files;
  const std::string key = files.HostPath(dosName);
  session.journal->Forget(key.empty() ? dosName : key);
  if (!files.Exists(dosName)) return Status::Ok();
  Status s = files.Delete(dosName);
  return s.IsNotFound() ? Status::Ok() : s;
}

UpdateScope::UpdateScope(Session& session)
    : session_(session), counts_(session.state.counts), active_(!session.journal->bypassed) {
  if (active_) session_.journal->Begin();
}

UpdateScope::~UpdateScope() {
  if (finished_ || !active_) return;
  // Left by an exception (the end of the run, a fatal error): nothing of it reaches the files.
  if (session_.journal->End()) {
    session_.journal->Drop();
    session_.state.counts = counts_;
  }
}

Status UpdateScope::Finish(Status result) {
  finished_ = true;
  if (!active_) return result;
  RecoveryJournal& journal = *session_.journal;
  if (!journal.End()) return result;
  if (!result.ok()) {
    journal.Drop();
    session_.state.counts = counts_;
    return result;
  }
  bool reachedFiles = false;
  Status s = CommitUpdate(session_, &reachedFiles);
  if (!reachedFiles) session_.state.counts = counts_;
  return s;
}

}  // namespace kestrel::data
