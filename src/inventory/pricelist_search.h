// Finding items by phrases of their description: menu 4.3 "File search for item" lists every
// item whose description or remarks hold one of up to ten phrases; the stricter search of the
// invoice lines (SearchItemPhrases) offers one item after the other whose description holds all
// of them. Phrases are compared in upper case, so letter case never matters.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/item_record.h"
#include "data/session.h"

namespace kestrel::inventory {

inline constexpr int kMaxSearchPhrases = 10;
inline constexpr const char* kThisItemPrompt = "This ITEM?  [Y/N]";

// 4.3's rule: some phrase occurs in the description or, failing that, in the remarks.
// `phrases` are in upper case.
bool HoldsAnyPhrase(const data::ItemRecord& item, const std::string& remarks,
                    const std::vector<std::string>& phrases);

// The invoice lines' rule: the first phrase occurs in the description (or, failing that, in the
// remarks) and every further phrase in the description. A free item (blank description) never
// matches: it was deleted, whatever its remarks still say.
bool HoldsAllPhrases(const data::ItemRecord& item, const std::string& remarks,
                     const std::vector<std::string>& phrases);

// Where the invoice lines' search starts: item 20, or the start item of the last pricelist
// listing of the run when that is higher.
int64_t PhraseSearchStart(const data::Session& s);

// The first item from `from` to ItemCount that HoldsAllPhrases; nothing past the last item.
std::optional<int64_t> FindPhraseItem(data::Session& s, const std::vector<std::string>& phrases,
                                      int64_t from);

// "2  Enter phrase # 1 to search for in DESCRIPTION", phrase after phrase until an empty answer
// (the first one may not be empty: it beeps) or the tenth; each held in upper case.
struct PhraseAnswer {
  std::vector<std::string> phrases;
  bool EscPressed = false;
  bool PreviousStepRequested = false;
  bool Go() const { return !EscPressed && !PreviousStepRequested; }
};
PhraseAnswer AskSearchPhrases(data::Session& s);

// Menu 4.3: the list option and start, the phrases, the printout question (F10 there goes back
// to the phrases), then every item from the start item (at least 20) holding a phrase, listed
// with PricelistLine; back to the main menu (StepCode 0).
void SearchPricelist(data::Session& s);

// The phrase search of an invoice line (the answer "S" at its item prompt). The phrases are
// asked, then every item that HoldsAllPhrases from PhraseSearchStart up is handed to `showHit`
// (which puts it on the invoice line) and "This ITEM?  [Y/N]" asked: Y takes it, N goes on,
// other keys beep. Past the last item a beep sounds and the phrases are asked again.
struct PhraseSearchResult {
  enum class End {
    kTaken,       // Y: `number` is the item
    kItemPrompt,  // F10: back to the line's item prompt
    kEndLines,    // Esc: the lines are done
  };
  End end = End::kItemPrompt;
  int64_t number = 0;
};
using ShowPhraseHit = std::function<void(data::Session&, int64_t number,
                                         const data::ItemRecord& item, const std::string& remarks)>;
PhraseSearchResult SearchItemPhrases(data::Session& s, const ShowPhraseHit& showHit);

}  // namespace kestrel::inventory
