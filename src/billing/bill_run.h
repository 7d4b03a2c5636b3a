// The automatic bill run (menu 2.8): every receivable account in name order that is due gets a
// bill, composed into the bill work file (data prefix + "BILLS" + company suffix) and then
// printed from it on continuous forms or single sheets. A draft run changes no account; a final
// run bills each account as it composes its bill — the entries printed for the first time are
// stamped, the interest, unbilled time and regular charge are posted, the balance, the
// receivables total and the next billing date are brought up to date.
//
// Each printed bill ends with "   R:" and its number, the restart number: a run stopped while
// printing, or a jammed printer, is taken up again from the work file after the last good bill
// without composing anything again. A final run stopped part way keeps what it has billed;
// the accounts it billed are no longer due, so a new scan bills exactly the rest.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "billing/bill_compose.h"
#include "data/lookup_record.h"
#include "data/session.h"
#include "platform/status.h"

namespace kestrel::billing {

inline constexpr char kWorkFileBase[] = "BILLS";

// Walks the name index from record 2 to its end marker, calling `visit` for every account
// whose look-up kind is `lookupKind` and whose header is an account of the file. Esc (looked
// for every few records) stops the walk with `stopped` set; so does a failure of `visit`,
// which is returned.
platform::Status ScanAccounts(
    data::Session& s, char lookupKind,
    const std::function<platform::Status(int64_t headerRecord, const data::LookupRecord&)>& visit,
    bool* stopped);

struct ScanResult {
  int bills = 0;
  bool stopped = false;  // Esc
};

// The scan of a run: every due receivable gets its bill added to the work file and, in a
// final run, is billed. The work file must exist (it is appended to).
ScanResult ScanAndCompose(data::Session& s, const BillSettings& settings);

struct PrintResult {
  int64_t bills = 0;  // bills counted, the skipped ones included
  bool stopped = false;
};

// Prints the work file from the bill after bill `restart` on. Single sheets wait for the
// operator before every bill; Esc feeds the paper to the end of the form and stops.
PrintResult PrintWorkFile(data::Session& s, int64_t restart);

// Menu function 2.8.
void BillRun(data::Session& s);

}  // namespace kestrel::billing
