// What the set-up dialogue draws around its questions: the instruction box, the business
// block, the current value of the element being asked, the hourly-rate block and the colour
// table with its sample.
#pragma once

#include <array>
#include <string>

#include "data/session.h"

namespace kestrel::setup {

// The six screens whose colours the set-up chooses, in the order of elements 42-53.
inline constexpr std::array<const char*, 6> kColourScreenNames = {
    "General Ledger",        "Accounts Receivable", "Accounts Payable",
    "Pricelist & Inventory", "Invoicing",           "Employees"};

// Clears the screen and draws the instruction box of rows 2-6.
void DrawSetupFrame(data::Session& s);

// Clears rows 7-24, where every question shows what it is about.
void ClearQuestionArea(data::Session& s);

// "Presently set up as follows:" and the business name and address lines (elements 0-4).
void ShowBusinessBlock(data::Session& s);

// The value centred on row 10 (the question area is cleared first).
void ShowCurrentValue(data::Session& s, const std::string& value);

// The four hourly rates of time billing (levels A-D) under their heading.
void ShowHourlyRates(data::Session& s, const std::array<double, 4>& rates);

// The colour table, the note and the sample box in the colours of screen `screen` (0-5) as
// elements 42 + 2 * screen and 43 + 2 * screen now hold them.
void ShowColourChoice(data::Session& s, int screen);

}  // namespace kestrel::setup
