/*
 * Runs GrowItemFile behind a waiting message and reduces its result to true when the growth ran to
 * the end and false when the operator stopped it.
 */
#include "inventory/allocate_items.h"

#include "inventory/item_file.h"
#include "platform/platform.h"
#include "ui/screen_services.h"

namespace kestrel::inventory {

bool AllocateItems(data::Session& s, int64_t target) {
  ui::ShowPromptLine(s, "Allocating additional file space.  Please stand by...Esc for menu");
  // Present comes before the growth, so the message is on display during it.
  s.platform.screen.Present();
  auto stopRequested = [&s] {
    std::optional<platform::Key> key = s.platform.keyboard.Poll();
    return key && (key->Is(platform::KeyCode::kEsc) || key->Is(platform::KeyCode::kF10));
  };
  GrowthResult growth = GrowItemFile(s, target, stopRequested);
  if (!growth.status.ok())
    platform::Fatal("cannot extend the item file to item " + std::to_string(target) + ": " +
                    growth.status.ToString());
  return !growth.stopped;
}

}  // namespace kestrel::inventory
