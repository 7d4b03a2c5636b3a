// The pricelist listed on the screen and, on request, on the printer: menu 4.2 "Dsply/Print
// pricelst", and the pieces that the item search of 4.3 shares with it — the list option, the
// start item, the printout question and PricelistLine, which shows (and prints) one item.
//
// The screen list runs from row 7 down the pricelist screen; without the printer it waits for
// the next screen once more than 17 lines are shown. The printed list goes through the report
// writer, which repeats the heading on every page and ends each page to a whole form.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "data/item_record.h"
#include "data/session.h"
#include "inventory/cost_layers.h"
#include "ui/line_editor.h"
#include "ui/printing.h"
#include "ui/report_writer.h"

namespace kestrel::inventory {

inline constexpr const char* kPricelistStatus = "Printing pricelist...Press Esc for menu";
inline constexpr const char* kPaperPrintoutPrompt = "Paper printout?  [Y/N]";

// Which items a list takes. Only companies with inventory control are asked; the others list
// every item from the start item.
enum class ListOption {
  kAll,           // [1]
  kOnHand,        // [2]: items with nothing on hand are left out
  kFromReserved,  // [3]: every item from item 11 on, without a start question
};

// The first item that option [3] lists: the reserved descriptions from "Regular payment" on.
inline constexpr int64_t kReservedListStart = 11;

// True when the company keeps inventory (element 17 "Y"): items then carry units on hand.
bool HasInventoryControl(const data::Session& s);

// Whether PricelistLine lists the item: never a free item (blank description); with inventory
// control and option [2], not an item with nothing on hand.
bool ListsItem(const data::Session& s, const data::ItemRecord& item, ListOption option);

// A price as the printed list has it: the screen's picture, but 11 blanks for a price of 0.
std::string PrintedPriceText(double price);
// The printed item line: the number ("#####"), the description at column 7 and the four prices
// at columns 37, 48, 59 and 70.
std::string PrintedItemLine(int64_t number, const data::ItemRecord& item);

// Opens the company's files for a step of the pricelist menu; false when the operator gave up
// waiting for a file another workstation holds (the step code then says where to go). A file
// that cannot be opened otherwise ends the program.
bool OpenPricelistFiles(data::Session& s);

// Reads an item for a list; false for a record past the end of the file. A file that cannot be
// read ends the program.
bool ReadListedItem(data::Session& s, int64_t number, data::ItemRecord* item);

// A single-key question that takes only the keys of `accepted` (C/R included in the refusal:
// it beeps); the prompt carries its own step number, if any.
ui::KeyAnswer AskChoiceKey(data::Session& s, const std::string& prompt,
                           const std::string& accepted);

// The answers that start a list.
struct ListStart {
  bool EscPressed = false;
  bool PreviousStepRequested = false;
  ListOption option = ListOption::kAll;
  int64_t startItem = 20;
  bool Go() const { return !EscPressed && !PreviousStepRequested; }
};

// With inventory control "4.<item>.0  Select: [1]=List ALL items; [2]=List items ON HAND;
// [3]=List TOTAL only" (other keys beep); then, unless [3], "1  Enter starting ITEM NUMBER for
// list  F6=LB  C/R=20": an empty answer is 20, a list-box choice counts, numbers below 20
// become 20. The start becomes the run's last listing start (RunState::PricelistStartItem).
// Esc or F10 at either question comes back with its flag.
ListStart AskListStart(data::Session& s);

enum class PrintoutAnswer { kScreen, kPrint, kEsc, kPrevious };
// "Paper printout?  [Y/N]": Y (either case) prints too, any other key lists on the screen only.
PrintoutAnswer AskPrintout(data::Session& s);

// One run of a list: the screen rows from row 7, and the printed report when the list is
// printed as well.
class PricelistListing {
 public:
  PricelistListing(data::Session& s, ListOption option);
  ~PricelistListing();
  PricelistListing(const PricelistListing&) = delete;
  PricelistListing& operator=(const PricelistListing&) = delete;

  // Starts the printed list: the printer question (once per run). False when the operator
  // declined it with Esc or F10 (nothing is printed; `answer` says which key).
  bool StartPrinting(ui::PrintAnswer* answer = nullptr);
  bool Printing() const { return writer_ != nullptr; }
  void SetOption(ListOption option) { option_ = option; }

  // Shows the status line; the list starts at row 7.
  void Begin();

  // PricelistLine: shows (and prints) one item with its remarks line, unless ListsItem leaves it
  // out. False when the list is to end: Esc (while printing or at the next-screen wait) or a
  // printer that failed.
  bool Line(int64_t number, const data::ItemRecord& item, const std::string& remarks);

  // Reads item `number` and its remarks and lists it with Line.
  bool ListItem(int64_t number);

  // The keyboard between items: Esc ends the list (false); the space bar pauses with "Press ANY
  // KEY to continue..." until any key.
  bool BetweenItems();

  // Ends the list: the last page (a stopped list too) ends to a whole form. After a list that
  // ran to its end the screen below it is cleared and "Press ANY KEY to continue..." waits.
  void Finish(bool stopped);

  int ScreenLines() const { return screenLines_; }

 private:
  bool NextScreen();
  void ClearListRows(int fromRow);

  data::Session& s_;
  ListOption option_;
  int screenLines_ = 0;
  std::unique_ptr<ui::ReportWriter> writer_;
};

// Menu 4.2: the printout question, the list option and start, then every item from the start
// item to ItemCount through PricelistLine; back to the main menu (StepCode 0).
void ShowPricelist(data::Session& s);

}  // namespace kestrel::inventory
