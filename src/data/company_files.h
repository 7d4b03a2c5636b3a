// The company file set: the shared files' names, channels and record lengths, opening the set
// (creating what is missing and upgrading an older data set), and the record counts every
// function works with.
//
// A data file is named DataPrefix + base name + CompanySuffix ("B:" "ACCOUNT" ".001"); functions
// address the open files by their fixed channel (Session::File(kHeaderChannel) ...).
#pragma once

#include <memory>
#include <string>

#include "data/records.h"
#include "data/session.h"
#include "platform/status.h"

namespace kestrel::data {

struct SharedFile {
  const char* base;
  int channel;
  int recordLength;
};

inline constexpr SharedFile kAccountFile{kAccountBase, kAccountChannel, EntryRecord::kRecordLength};
inline constexpr SharedFile kHeaderFile{kHeaderBase, kHeaderChannel, HeaderRecord::kRecordLength};
inline constexpr SharedFile kItemFileWithInventory{kItemWithInventoryBase, kItemChannel,
                                                   ItemRecord::kRecordLength};
inline constexpr SharedFile kItemFile{kItemBase, kItemChannel, ItemRecord::kShortLength};
inline constexpr SharedFile kLookupFile{kLookupBase, kLookupChannel, LookupRecord::kRecordLength};
inline constexpr SharedFile kMessageFile{kMessageBase, kMessageChannel,
                                         MessageRecord::kRecordLength};
inline constexpr SharedFile kDescriptionFile{kDescriptionBase, kDescriptionChannel,
                                             DescriptionRecord::kRecordLength};
inline constexpr SharedFile kBalanceFile{kBalanceBase, kBalanceChannel,
                                         BalanceRecord::kRecordLength};
inline constexpr SharedFile kLedgerChartFile{kLedgerChartBase, kLedgerChartChannel,
                                             LedgerAccountRecord::kRecordLength};

// Step code set when the operator gives up waiting for a file another workstation holds.
inline constexpr int kGaveUpWaitingStep = 23000;
inline constexpr char kInUseMessage[] =
    "KESTREL LEDGER database is in use.  Please stand by/press Esc key to abort...";

// A company or division code: 1 to 3 letters or digits (ASCII). Nothing else may become part of
// a file name, so "../" or "A:B" can never reach the file system through a company answer.
bool IsValidCompanyCode(const std::string& code);
// "." followed by a valid company code.
bool IsValidCompanySuffix(const std::string& suffix);

// Opens (creating when missing) the record file `dosName`. While another workstation holds it,
// waits as the system does everywhere: pending keys are discarded, "KESTREL LEDGER database is
// in use..." is shown on row 25 once, and the open is retried until it succeeds or the
// operator presses Esc — then the step code becomes 23000 and the PermissionDenied status is
// returned. Any other failure is returned at once.
// The file is the session's own (its writes are held while an update is open, journaled.h), and
// an update a crash interrupted is first finished or dropped.
platform::Status OpenRecordFileWaiting(Session& session, const std::string& dosName,
                                       int recordLength,
                                       std::unique_ptr<platform::RecordFile>* out);
// The same wait, for the journal file itself: the file as it is, no recovery.
platform::Status OpenUnjournaledWaiting(Session& session, const std::string& dosName,
                                        int recordLength,
                                        std::unique_ptr<platform::RecordFile>* out);

// Opens DataPrefix + base + CompanySuffix on `channel` (closing what was open there).
platform::Status OpenDataFile(Session& session, int channel, const std::string& base,
                              int recordLength);
inline platform::Status OpenDataFile(Session& session, const SharedFile& file) {
  return OpenDataFile(session, file.channel, file.base, file.recordLength);
}

// Closes channels 2, 3, 8 and 9; (re)opens ACCTHDR, LOOKUP, NMESSAG, ADEMESS, BALSHT and
// EXPACC2 and, by profile element 17, PR1 ("Y") or PR2 ("N") on channel 4 (no item file while
// the element is unanswered); then checks the format of ACCOUNT and upgrades an older data set
// (conversion.h). Ends with every file of the set open, ACCOUNT on channel 1 and ACCTHDR on 3.
// Missing files are created empty. An interrupted upgrade is first put right.
platform::Status OpenCompanyFiles(Session& session);

// Computes the record counts of the open files (file length / record length; a partial last
// record does not count) and gives an empty LOOKUP its four sentinel records and an empty
// BALSHT its two total records (a file whose creation was cut short gets the ones it lacks).
// EntryCountInUse is ACCOUNT record 1's count, at least 1 and at most the records the file really
// holds.
platform::Status ComputeFileCounts(Session& session);

}  // namespace kestrel::data
