// PrepareInvoice (menu 5.1) and the pick sheets (5.3): one invoice at a time on the screen —
// date, the customer the goods go to (SHIP TO) and the one that pays (BILL TO), the salesman,
// up to 512 lines of item, quantity, price and sales taxes in blocks of 16 rows, shipping, the
// amount received, check and purchase order numbers and a comment — then the forms and, in
// 5.1, the posting. The invoice stays in memory (its line descriptions in the work file IDES)
// until it is posted or aborted.
#pragma once

#include "data/session.h"

namespace kestrel::invoicing {

void PrepareInvoice(data::Session& s);
void PrintPickSheets(data::Session& s);

// F9 at SHIP TO or BILL TO keeps the invoice in the run state and hands over to the account
// dialogue, which comes back through this step: the invoice returns with its lines as they
// were, at the prompt it left, with the account added or updated there as the C/R default.
inline constexpr int kResumeInvoiceStep = 5001;
void ResumeInvoice(data::Session& s);

}  // namespace kestrel::invoicing
