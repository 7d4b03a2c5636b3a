/*
 * Looks for upper-case phrases in item descriptions and remarks, by a loose rule for lists and a
 * strict one for picking a single item. SearchPricelist gathers the start, the phrases and the
 * printout choice, then sends each item that passes HoldsAnyPhrase to a PricelistListing.
 * SearchItemPhrases steps through FindPhraseItem instead and hands each hit to the caller's
 * callback until one is taken or the operator leaves. Only the item's text is converted when
 * matching, so phrases must arrive in upper case, as AskSearchPhrases returns them.
 */
#include "inventory/pricelist_search.h"

#include <algorithm>

#include "data/text.h"
#include "inventory/item_browser.h"
#include "inventory/item_file.h"
#include "inventory/item_line.h"
#include "inventory/pricelist_listing.h"
#include "ui/line_editor.h"
#include "ui/screen_services.h"

namespace kestrel::inventory {
namespace {

using data::kMainMenuStep;

std::string PhrasePrompt(int number) {
  return "2  Enter phrase # " + std::to_string(number) + " to search for in DESCRIPTION";
}

// A plain substring test: "PIN" is found in "SPINDLE". An empty phrase would match every text,
// which is why AskSearchPhrases does not store one.
bool Holds(const std::string& upperText, const std::string& phrase) {
  return upperText.find(phrase) != std::string::npos;
}

std::string ReadRemarks(data::Session& s, int64_t number, const data::ItemRecord& item) {
  std::string remarks;
  RequireOk(ReadItemRemarks(s, item, &remarks),
            "read the remarks of item " + std::to_string(number));
  return remarks;
}

}  // namespace

bool HoldsAnyPhrase(const data::ItemRecord& item, const std::string& remarks,
                    const std::vector<std::string>& phrases) {
  const std::string description = data::Upper(item.ItemDescription);
  const std::string upperRemarks = data::Upper(remarks);
  // Description and remarks are searched separately, so a phrase cannot match across the two. Free
  // items are not tested for here; SearchPricelist drops them first.
  return std::any_of(phrases.begin(), phrases.end(), [&](const std::string& phrase) {
    return Holds(description, phrase) || Holds(upperRemarks, phrase);
  });
}

bool HoldsAllPhrases(const data::ItemRecord& item, const std::string& remarks,
                     const std::vector<std::string>& phrases) {
  // The empty list has to be ruled out first, since phrases[0] is read below.
  if (phrases.empty() || IsFreeItem(item)) return false;
  const std::string description = data::Upper(item.ItemDescription);
  if (!Holds(description, phrases[0]) && !Holds(data::Upper(remarks), phrases[0])) return false;
  // The order of phrases matters. For "Steel plate" with the remark "for bolts", BOLT then STEEL
  // matches, but STEEL then BOLT does not, because only the first phrase may come from the
  // remarks. A single phrase leaves an empty range here, which counts as true.
  return std::all_of(phrases.begin() + 1, phrases.end(),
                     [&](const std::string& phrase) { return Holds(description, phrase); });
}

int64_t PhraseSearchStart(const data::Session& s) {
  // A last start of 150 is kept, while the 11 stored by list option [3] is raised to 20.
  return std::max<int64_t>(kFirstRealItem, s.state.PricelistStartItem);
}

std::optional<int64_t> FindPhraseItem(data::Session& s, const std::vector<std::string>& phrases,
                                      int64_t from) {
  for (int64_t number = std::max<int64_t>(from, 1); number <= s.state.counts.ItemCount; ++number) {
    data::ItemRecord item;
    if (!ReadListedItem(s, number, &item)) continue;
    if (IsFreeItem(item)) continue;
    if (HoldsAllPhrases(item, ReadRemarks(s, number, item), phrases)) return number;
  }
  return std::nullopt;
}

PhraseAnswer AskSearchPhrases(data::Session& s) {
  PhraseAnswer answer;
  while (static_cast<int>(answer.phrases.size()) < kMaxSearchPhrases) {
    ui::LineRequest request;
    request.prompt = PhrasePrompt(static_cast<int>(answer.phrases.size()) + 1);
    ui::LineResult typed = ui::AskLine(s, request);
    answer.EscPressed = typed.EscPressed;
    answer.PreviousStepRequested = typed.PreviousStepRequested;
    if (!answer.Go()) return answer;
    if (typed.text.empty()) {
      if (!answer.phrases.empty()) break;
      s.platform.screen.Beep();
      continue;
    }
    answer.phrases.push_back(data::Upper(typed.text));
  }
  return answer;
}

void SearchPricelist(data::Session& s) {
  if (!OpenPricelistFiles(s)) return;
  s.state.StepCode = kMainMenuStep;
  if (!ItemFile(s)) return;

  DrawPricelistHeading(s);
  const ListStart start = AskListStart(s);
  if (!start.Go()) return;

  PricelistListing listing(s, start.option);
  PhraseAnswer phrases;
  for (;;) {
    phrases = AskSearchPhrases(s);
    if (!phrases.Go()) return;
    const PrintoutAnswer printout = AskPrintout(s);
    if (printout == PrintoutAnswer::kEsc) return;
    if (printout == PrintoutAnswer::kPrevious) continue;
    if (printout == PrintoutAnswer::kPrint) {
      ui::PrintAnswer declined;
      if (!listing.StartPrinting(&declined)) {
        // Going round again asks for a whole new set of phrases; the earlier ones are replaced,
        // not added to.
        if (declined.PreviousStepRequested) continue;
        return;
      }
    }
    break;
  }

  listing.Begin();
  bool stopped = false;
  // List option [3] starts at 11, so here the search still begins at 20.
  for (int64_t number = std::max<int64_t>(start.startItem, kFirstRealItem);
       number <= s.state.counts.ItemCount; ++number) {
    data::ItemRecord item;
    if (ReadListedItem(s, number, &item) && !IsFreeItem(item)) {
      const std::string remarks = ReadRemarks(s, number, item);
      if (HoldsAnyPhrase(item, remarks, phrases.phrases) && !listing.Line(number, item, remarks)) {
        stopped = true;
        break;
      }
    }
    // Polled for every number, match or not, so Esc and the space bar also work through a long
    // stretch without hits.
    if (!listing.BetweenItems()) {
      stopped = true;
      break;
    }
  }
  listing.Finish(stopped);
}

PhraseSearchResult SearchItemPhrases(data::Session& s, const ShowPhraseHit& showHit) {
  PhraseSearchResult result;
  for (;;) {
    PhraseAnswer phrases = AskSearchPhrases(s);
    if (phrases.EscPressed) {
      result.end = PhraseSearchResult::End::kEndLines;
      return result;
    }
    if (phrases.PreviousStepRequested) {
      result.end = PhraseSearchResult::End::kItemPrompt;
      return result;
    }
    std::optional<int64_t> hit = FindPhraseItem(s, phrases.phrases, PhraseSearchStart(s));
    while (hit) {
      data::ItemRecord item;
      // An empty callback is allowed: calling it would throw, so the question is then asked
      // without showing the item.
      if (ReadListedItem(s, *hit, &item) && showHit)
        showHit(s, *hit, item, ReadRemarks(s, *hit, item));
      ui::KeyAnswer key = AskChoiceKey(s, kThisItemPrompt, "YN");
      if (key.EscPressed) {
        result.end = PhraseSearchResult::End::kEndLines;
        return result;
      }
      if (key.PreviousStepRequested) {
        result.end = PhraseSearchResult::End::kItemPrompt;
        return result;
      }
      if (key.key == "Y") {
        result.end = PhraseSearchResult::End::kTaken;
        result.number = *hit;
        return result;
      }
      // Only N gets this far. Starting one higher keeps the refused item from being found again.
      hit = FindPhraseItem(s, phrases.phrases, *hit + 1);
    }
    // Reached both when nothing matched and when every hit was refused; the outer loop then asks
    // for new phrases.
    s.platform.screen.Beep();
  }
}

}  // namespace kestrel::inventory
