#include "app/hud_line.h"

#include "platform/ui.h"
#include "shell/ReferanceManager.h"

namespace app {

namespace {
// The text of the first shown label of a group, or empty.
std::string FirstShown(const std::vector<platform::Ref<platform::Object>>& labels) {
  for (auto& o : labels) {
    if (!o || !o->activeInHierarchy()) continue;
    if (auto* t = o->GetComponent<platform::Text>(); t && t->enabled()) return t->Plain();
  }
  return "";
}
}  // namespace

// "Cash 12,345 | RP 1000 | Gems 40 | Level 2", each part only while its HUD label shows something.
std::string HudLine() {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs || !refs->UIParent || !refs->UIParent->activeInHierarchy()) return "";
  std::string line;
  auto add = [&](const char* caption, const std::vector<platform::Ref<platform::Object>>& labels) {
    std::string v = FirstShown(labels);
    if (v.empty()) return;
    if (!line.empty()) line += " | ";
    line += std::string(caption) + " " + v;
  };
  add("Cash", refs->playerMoney);
  add("RP", refs->playerRp);
  add("Gems", refs->playerGems);
  add("Level", refs->gameLevel);
  return line;
}

}  // namespace app
