// The data of the notification that opened the app (--opened-from-notification DATA), handed to the menu as it
// starts, which reads the kind of gift and its amount from it.
#include <cstdio>
#include <cstdlib>

#include "fuzz/support.h"
#include "platform/notifications.h"
#include "services/NotificationReciveChecking.h"
#include "shell/GameManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::unique_ptr<platform::Engine> engine = [] {
    auto e = fuzz::MakeEngine(true);
    fuzz::StartMenu(*e);
    return e;
  }();
  GameManager& game = GameManager::Instance();
  game.notificatioType = ClickedNotificationType::General;
  game.FreeNotificationGivenAmount = 0;
  auto& notes = engine->GetSystem<platform::Notifications>();
  notes.SetOpenedFromNotification(std::string(fuzz::Bytes(data, size)));
  // As the menu's first run hands it out.
  if (std::optional<std::string> opened = notes.TakeOpenedData()) NotificationReciveChecking::callbacks.Raise(*opened);
  if (game.notificatioType != ClickedNotificationType::General && game.FreeNotificationGivenAmount <= 0) {
    std::fprintf(stderr, "a gift of no amount\n");
    std::abort();
  }
  return 0;
}
