// Menu 9.8, the balance sheet: assets (inventory at cost, accounts receivable, ledger accounts
// with a positive balance) and liabilities (accounts payable, ledger accounts with a negative
// balance) with their totals and the difference. The candidates come from BALSHT — the cached
// receivable and payable totals of records 1 and 2 and one record per ledger account, whose
// balance is the account record of its entry file — and, with inventory control, the item
// file. The operator decides for each candidate shown whether it goes on the sheet and may give
// a ledger account a new description.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/session.h"
#include "platform/status.h"

namespace kestrel::reports {

inline constexpr char kBalanceSheetTitle[] = "7.8 - PRINTING BALANCE SHEET";
inline constexpr char kPrintAccountQuestion[] =
    "7.8.1  Print this account on balance sheet?  [Y/N]";
inline constexpr char kNewDescriptionPrompt[] = "2  DESCRIPTION  C/R=no change";
inline constexpr char kNotOnThisDisk[] = " account not on this disk. Press C/R to continue";

struct BalanceCandidate {
  enum class Kind { kInventory, kReceivables, kPayables, kLedger, kMissingLedger };
  Kind kind = Kind::kLedger;
  int64_t record = 0;  // the BALSHT record; 0 for the inventory
  std::string code;    // ledger accounts
  std::string description;
  int64_t cents = 0;
};

// The value of the stock at cost: for every item from 20 on, the units of each of its three
// cost layers times the layer's unit cost; in cents.
platform::Status InventoryValueCents(data::Session& s, int64_t* cents);

// The candidates in the order of the sheet: the inventory (with inventory control, element 17
// "Y"), then BALSHT from record 1 on. A ledger record whose code is blank is passed over; one
// whose entry file holds no account is a kMissingLedger candidate (the empty files the look
// created are taken away again, and its registration is kept).
platform::Status GatherBalanceCandidates(data::Session& s, std::vector<BalanceCandidate>* out);

// The assets pass shows a candidate with an amount above zero that is not accounts payable;
// the liabilities pass shows accounts payable that are not zero and ledger accounts below zero
// (never the receivables or the inventory).
bool ShownAmongAssets(const BalanceCandidate& c);
bool ShownAmongLiabilities(const BalanceCandidate& c);

struct BalanceTotals {
  int64_t assets = 0;
  int64_t liabilities = 0;
};
// A candidate put on the sheet: receivables to the assets and payables to the liabilities with
// their sign, any other negative amount to the liabilities as its absolute value, any other
// positive amount to the assets.
void AddToBalanceTotals(const BalanceCandidate& c, BalanceTotals* totals);

// Gives the ledger account of BALSHT record `record` a new description and makes it durable;
// its code stays as it was.
platform::Status WriteBalanceDescription(data::Session& s, int64_t record,
                                         std::string_view description);

// Menu function 9.8.
void BalanceSheet(data::Session& s);

}  // namespace kestrel::reports
