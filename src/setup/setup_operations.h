// The set-up's operations on the company files, callable without a screen: the item records
// that carry set-up answers (7: time billing, 9: regular payment), the test of a data folder,
// today's date after a change of date format, and the final save of the profile.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "data/session.h"
#include "platform/status.h"

namespace kestrel::setup {

// The reserved item records that carry set-up answers.
inline constexpr int kTimeBillingItem = 7;
inline constexpr int kRegularPaymentItem = 9;

// The hourly rates of time billing, levels A-D: the four prices of item record 7. The item
// file is opened (and its reserved records created) when it is not open yet.
platform::Status ReadHourlyRates(data::Session& s, std::array<double, 4>* rates);
platform::Status WriteHourlyRates(data::Session& s, const std::array<double, 4>& rates);

// Writes `name` (cut or padded to the 30 characters of a description) as the description of
// reserved item record `item`, leaving its prices alone.
platform::Status WriteReservedItemName(data::Session& s, int item, const std::string& name);

// Keeps the business name (trimmed) in element 27 and shows it as element 0.
void StoreBusinessName(data::Session& s, const std::string& name);

// The ledger account code of a line chosen in the ledger account list box (a BALSHT record
// from 3 on): the code part of its value, blank for any other record.
std::string LedgerCodeOfListChoice(data::Session& s, int64_t record);

// True when a file can be created and deleted under `prefix` (a drive and folder such as
// "C:\ACCTS\"). A file of the test's name that is already there is left as it is.
bool DataPrefixIsWritable(data::Session& s, const std::string& prefix);

// Element 76 rebuilt from the system date in the order element 75 now asks for.
void RebuildToday(data::Session& s);

// The end of the set-up: on a two-diskette system waits until the program diskette (with the
// profile file) is back in drive A; then writes the profile. A password still held in plain
// form is replaced by its verifier first.
void SaveSetup(data::Session& s, bool twoDiskette);

}  // namespace kestrel::setup
