// Journaled updates: the one-line way an operation that changes more than one record or file
// becomes all or nothing (the journal itself is described in recovery_journal.h).
//
//     Status s = data::Journaled(session, [&] { return WriteEntry(session, entry, &written); });
//
// Inside, every record write through the session's files is held; when the operation returns
// Ok the writes are committed through the journal, otherwise they are dropped and the files and
// the record counts of the run state stay as they were. An operation inside another joins it:
// only the outermost one commits. Opening a company, and every later open of one of its files
// (so also taking over the files another workstation held), first finishes or drops an update
// that a crash interrupted, and says so on the prompt line.
#pragma once

#include <string>

#include "data/recovery_journal.h"
#include "data/run_state.h"
#include "data/session.h"
#include "platform/status.h"

namespace kestrel::data {

inline constexpr char kUpdateFinishedMessage[] =
    "An interrupted update was finished: the files are whole again.";
inline constexpr char kUpdateDroppedMessage[] =
    "An update cut short before it began was dropped: the files are as before.";

// DataPrefix + "KSLJRNL" + CompanySuffix.
std::string JournalFileName(const Session& session);

// Writes the held update through the journal (see recovery_journal.h) and forgets it. When the
// journal could not be made durable nothing reached the files; when a file write failed after
// it (or the journal could not be marked empty), the next open of a company file or the next
// commit finishes the update, and until then the session's files take no write outside an
// update. `reachedFiles`: the journal was durable, so the update happens (now, or then).
platform::Status CommitUpdate(Session& session, bool* reachedFiles = nullptr);

enum class Recovery { kNothing, kFinished, kDropped, kBusy };
// Finishes a complete intent left in the journal, or drops a torn one, and shows the message
// for it on row 25. kBusy: another workstation is writing the journal at this moment (its
// files are locked, so nothing of its update can be read meanwhile).
platform::Status RecoverInterruptedUpdate(Session& session, Recovery* outcome = nullptr);

// Deletes a record file of the company (when it exists), dropping what an open update holds for
// it: a file created and abandoned inside the update must not come back at its commit.
platform::Status DeleteRecordFile(Session& session, const std::string& dosName);

// One level of an update, for operations that cannot be a single call (Journaled wraps one).
class UpdateScope {
 public:
  explicit UpdateScope(Session& session);
  ~UpdateScope();
  UpdateScope(const UpdateScope&) = delete;
  UpdateScope& operator=(const UpdateScope&) = delete;
  // Ends the level with the operation's result: commits (outermost level, Ok), drops (an
  // error) or leaves it to the level outside. Returns the result, or the commit's failure.
  platform::Status Finish(platform::Status result);

 private:
  Session& session_;
  RecordCounts counts_;
  bool active_;
  bool finished_ = false;
};

template <class Operation>
platform::Status Journaled(Session& session, Operation&& operation) {
  UpdateScope scope(session);
  return scope.Finish(operation());
}

}  // namespace kestrel::data
