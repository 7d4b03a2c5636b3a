// Menu 1.9: printing the checks of a ledger account on its preprinted forms, and the screen
// that sets where each piece of a check goes on the form. Thin prompt sequences over the
// operations of check_layout.h and check_printing.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/session.h"
#include "platform/file_system.h"

namespace kestrel::ledger {

inline constexpr char kPrintChecksTitle[] = "1.9 - PRINTING CHECKS";
inline constexpr char kFormatLayoutTitle[] = "FORMATTING CHECK LAYOUT FOR CHECK PRINTING";

// A line number or print position as typed on the layout screen: digits only, 0-99.
std::optional<int64_t> LayoutNumberOf(const std::string& typed);
// A symbol as typed: one of "#DPA$*M", lower case taken as upper case.
std::optional<std::string> CheckSymbolOf(const std::string& typed);

// Menu 1.9: the ledger code, the last check printed, the starting check ("F" formats the
// layout instead), the forms and alignment prompts, the last check to print, then the checks.
// The first time an account's checks are printed (no layout yet) the layout screen opens
// instead. The last check printed is recorded however the printing ended.
void PrintChecks(data::Session& s);

// The layout screen over the account's open layout file: the 14 fields (line, position,
// symbol) and the lines per check form, each answer kept at once. The whole edit reaches the
// file as one update, so a crash leaves the layout as it was before or as it was left. Ends
// on the main menu.
void FormatCheckLayout(data::Session& s, platform::RecordFile& layoutFile);

}  // namespace kestrel::ledger
