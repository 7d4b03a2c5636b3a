// The demonstration company: Harbor Point Office Supply (company .001), ready for use — its
// profile completely set up (no set-up dialogue, no password), the standard chart with budgets,
// a pricelist, customers, vendors and employees with addresses and telephones, a checking and a
// savings account, and a year of charges, receipts, checks and deposits from December 2025 to
// November 2026, the receipts and the payments to vendors posted on to the checking account.
//
// Everything is written through the system's own operations, the ones the dialogues call
// (InsertNameEntry and SaveAccount, WriteEntry, WriteLedgerEntry, SaveItem ...), never as
// bytes of our own, and every choice comes from one seeded generator: the same size gives the
// same company, byte for byte. Given a larger size the same generator makes the data sets the
// benchmarks run on (for example 20,000 accounts and 200,000 entries).
#pragma once

#include <cstdint>
#include <string>

#include "data/session.h"
#include "platform/platform.h"
#include "platform/status.h"

namespace kestrel::start {

inline constexpr uint64_t kDemoSeed = 0x4B455354524C31ull;
// The ledger accounts, as the profile names them for autoposting.
inline constexpr char kDemoCheckingCode[] = "CHECK";
inline constexpr char kDemoSavingsCode[] = "SAVE";

struct DemoSize {
  // The catalogue's own accounts come first; beyond them names are put together.
  int customers = 0;
  int vendors = 0;
  int employees = 0;
  // The number of account entries aimed at; the company comes out near it.
  int64_t entries = 0;
  // The months of business, from the first day of firstMonth/firstYear.
  int firstYear = 2025;
  int firstMonth = 12;
  int months = 12;
  uint64_t seed = kDemoSeed;
  // When above 0, the first customer's account is made this long (charges through the year and
  // the receipts of most of them), as a shop's house account runs to thousands of entries; the
  // returned check and the invoices then go to other customers, so the number is exact.
  int64_t longAccountEntries = 0;
};

// The demonstration company of `make run`: about fifty accounts and 2,400 entries.
DemoSize DemoCompanySize();
// A data set of `accounts` accounts (nine in ten customers, the rest vendors and employees)
// and about `entries` account entries, over the same year.
DemoSize LargeDemoSize(int64_t accounts, int64_t entries);

// What was built.
struct DemoReport {
  int64_t customers = 0;
  int64_t vendors = 0;
  int64_t employees = 0;
  int64_t items = 0;            // real items, 20 and up
  int64_t entries = 0;          // ACCOUNT entries
  int64_t autoposted = 0;       // of them, posted on to a ledger account as well
  int64_t checkingEntries = 0;  // entries of the checking and the savings account
  int64_t savingsEntries = 0;
  int64_t checkingCents = 0;  // their balances at the end
  int64_t savingsCents = 0;
  int64_t receivablesCents = 0;  // the cached totals of BALSHT records 1 and 2
  int64_t payablesCents = 0;
};

// Builds the company of the session's CompanySuffix in the program directory. The session's
// run state is taken over (profile, data prefix, counts); the company's files are closed again
// at the end. Refuses (Invalid, nothing written) when the company's profile or any of its data
// files exists already: the demonstration never writes over somebody's books. The profile is
// written last, so that a build cut short leaves no company that the program would open.
platform::Status BuildDemoCompany(data::Session& s, const DemoSize& size,
                                  DemoReport* report = nullptr);

// For `--demo-if-empty`: builds the demonstration company .001 on the platform (its own session
// over it, nothing shown on the platform's screen).
platform::Status SetUpDemoCompany(platform::Platform& platform);

}  // namespace kestrel::start
