// The hidden selections of menu 8: "&" (delete invoice and sales history), "!" (chain
// repair), "$" (shorten the item file) and "%" (delete all detail entries). Each first asks
// whether a backup has been made; the work itself is done by the operations of
// chain_repair.h and file_maintenance_ops.h.
#pragma once

#include "data/session.h"

namespace kestrel::maintenance {

inline constexpr char kBackupQuestion[] =
    "8.0.0  WARNING...DATA LOSS RISK - Has file backup been completed?  [Y/N]";

// The backup question: true only for Y or y.
bool ConfirmBackup(data::Session& s);

// Runs the selection ('&', '!', '$', '%') after the backup question; returns to the menu.
void FileMaintenance(data::Session& s, char selection);

inline constexpr char kRepairNowQuestion[] = "  Repair now?  [Y/N]";
inline constexpr char kRepairLaterNote[] = "  Repair: menu 8, then !";

// At the opening of a company whose account files are damaged (data/file_damage.h): says what
// is wrong on the prompt line and offers the chain repair. Y runs it as "!" does, after the
// backup question, its report printed; any other answer leaves the files alone and the main
// menu shows the damage again with where to repair it.
void OfferRepairOfDamage(data::Session& s);

// The menu routes of the four selections.
void DeleteSalesHistoryStep(data::Session& s);
void RepairChainsStep(data::Session& s);
void ShortenItemFileStep(data::Session& s);
void DeleteAllEntriesStep(data::Session& s);

}  // namespace kestrel::maintenance
