// The invoicing files as a session opens them: the invoice history on channel 2 (INVOIC2 with
// inventory control, INVOIC1 without), the quarterly sales history SLSGN, the line description
// work file and the item summary work file. Operations without a screen.
//
// The invoice record count and the last invoice number are kept in the run state's counts
// while the invoicing functions run: the count in memory, not record 1 (which posting writes
// before an invoice's shipping record), says where the next record goes.
#pragma once

#include <cstdint>
#include <string>

#include "data/invoice_records.h"
#include "data/session.h"
#include "platform/status.h"

namespace kestrel::invoicing {

inline constexpr int kSalesHistoryChannel = 12;
inline constexpr int kLineDescriptionChannel = 13;
inline constexpr int kItemSummaryChannel = 14;
inline constexpr int64_t kSalesHeaderRecord = 1;
// Record 5 (the first quarter of 1981) carries 1 once the file has had its correction.
inline constexpr int64_t kSalesMarkRecord = 5;
inline constexpr int kFirstSalesYear = 1980;

// The open invoice file, or nullptr.
platform::RecordFile* InvoiceFile(data::Session& s);
platform::RecordFile* SalesHistoryFile(data::Session& s);

// Opens the invoice file (its record count, at least 1, and the last invoice number of record
// 1) and the sales history, extended to the current year.
platform::Status OpenInvoiceFiles(data::Session& s);

// The sales history record of a year (four digits) and quarter (1-4).
int64_t SalesRecordOf(int year, int quarter);
// The record of the quarter of an MM-DD-YY date: years from "80" on are 19YY, others 20YY.
int64_t SalesRecordOfDate(const std::string& mmddyy);
// The year of today's date (the last four characters of profile element 76).
int CurrentYearOf(const data::Session& s);

// Opens SLSGN on its channel and brings it up to the current year: the quarters from the year
// after the last one covered to the current year are written as zeros (a new file also gets
// records 2-4 as zeros), then record 1 names the current year. A file whose record 5 lacks its
// mark has records 33, 34, 36 and 37 moved to 30, 31, 33 and 34 and record 6 copied to 36 and
// 37, once.
platform::Status OpenSalesHistory(data::Session& s, int currentYear);

// Writes `n` as the invoice number of the invoice being prepared: the last number in record 1
// becomes n - 1 (at once, as the number correction does).
platform::Status SetNextInvoiceNumber(data::Session& s, double n);

// The line description work file, opened empty for a new invoice, and its records.
platform::Status OpenLineDescriptions(data::Session& s);
platform::Status WriteLineDescription(data::Session& s, int line, const std::string& text);
std::string ReadLineDescription(data::Session& s, int line);
// Closes and deletes the line description file (after posting, on abort).
platform::Status DeleteLineDescriptions(data::Session& s);

}  // namespace kestrel::invoicing
