// Session: what every function receives — the platform, the run state and the company's open
// files by channel number.
#pragma once

#include <array>
#include <memory>

#include "data/recovery_journal.h"
#include "data/run_state.h"
#include "platform/platform.h"

namespace kestrel::data {

// Fixed channel numbers by which functions address the open files.
enum Channel : int {
  kAccountChannel = 1,      // ACCOUNT, 58
  kInvoiceChannel = 2,      // invoice files
  kHeaderChannel = 3,       // ACCTHDR, 174
  kItemChannel = 4,         // PR1 104 / PR2 50
  kLookupChannel = 5,       // LOOKUP, 44
  kMessageChannel = 6,      // NMESSAG, 30
  kDescriptionChannel = 7,  // ADEMESS, 31
  kWorkChannel8 = 8,
  kWorkChannel9 = 9,
  kBalanceChannel = 10,      // BALSHT, 42
  kHelpChannel = 11,         // KLMANUAL.DSP, 78
  kLedgerChartChannel = 15,  // EXPACC2, 38
  kChannelCount = 21,
};

struct Session {
  explicit Session(platform::Platform& p) : platform(p) {}
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  platform::Platform& platform;
  RunState state;
  std::array<std::unique_ptr<platform::RecordFile>, kChannelCount> channels;
  // Holds the writes of an open update (journaled.h); the files opened for the session share it.
  std::shared_ptr<RecoveryJournal> journal = std::make_shared<RecoveryJournal>();

  platform::RecordFile* File(int channel) { return channels[channel].get(); }
  void Close(int channel) { channels[channel].reset(); }
  void CloseAll() {
    for (auto& c : channels) c.reset();
  }
  // DataPrefix + base + CompanySuffix, as every data file is named.
  std::string DataFileName(const std::string& base) const {
    return state.DataPrefix + base + state.CompanySuffix;
  }
};

}  // namespace kestrel::data
