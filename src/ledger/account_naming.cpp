/*
 * Turns a header record number into the payee name, account number text or payable details by
 * following the header to its look-up record and applying the installed naming functions, with
 * plain fallbacks.
 */
#include "ledger/account_naming.h"

#include "data/records.h"

namespace kestrel::ledger {
namespace {

data::HeaderRecord Header(data::Session& s, int64_t header) {
  data::HeaderRecord record;
  if (platform::RecordFile* file = s.File(data::kHeaderChannel))
    data::ReadRecord(*file, header, &record).IgnoreError();
  return record;
}

// A header with no look-up link (0) gives a default record, as does a closed channel, so callers
// get blank fields instead of an error.
data::LookupRecord Lookup(data::Session& s, int64_t header) {
  data::LookupRecord record;
  int64_t n = Header(s, header).HdrLookupRecord;
  if (platform::RecordFile* file = s.File(data::kLookupChannel); file && n > 0)
    data::ReadRecord(*file, n, &record).IgnoreError();
  return record;
}

}  // namespace

// Built on the first call, so installation at start-up doesn't depend on initialization order.
AccountNaming& AccountNames() {
  static AccountNaming naming;
  return naming;
}

std::string PayeeNameOf(data::Session& s, int64_t header) {
  data::LookupRecord lookup = Lookup(s, header);
  if (AccountNames().printedName) return AccountNames().printedName(lookup);
  return lookup.LkpName;
}

std::string AccountNumberOf(data::Session& s, int64_t header) {
  data::LookupRecord lookup = Lookup(s, header);
  if (AccountNames().accountNumber)
    return AccountNames().accountNumber(lookup.LkpAccountId, header);
  return std::to_string(header);
}

PayeeAccount PayeeAccountOf(data::Session& s, int64_t header) {
  PayeeAccount account;
  account.ledgerCode = Header(s, header).HdrLedgerCode;
  account.payable = Lookup(s, header).LkpKind == "2";
  return account;
}

}  // namespace kestrel::ledger
