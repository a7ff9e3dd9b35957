#include "services/NotificationReciveChecking.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/notifications.h"
#include "platform/scene.h"

namespace {
const bool kResetRegistered =
    (platform::ProcessState::OnReset([] { NotificationReciveChecking::callbacks.Clear(); }), true);
}

void NotificationReciveChecking::OnFirstRun() {
  (void)kResetRegistered;
  auto& service = engine().GetSystem<platform::Notifications>();
  // Whoever opens the app may hand it any data: only what this device scheduled itself may carry a gift, so the
  // schedule is read before it is cancelled.
  std::vector<std::string> scheduled;
  for (const platform::Notification& n : service.all()) scheduled.push_back(n.intentData);
  service.CancelAllDisplayed();
  service.CancelAllScheduled();
  service.CancelAll();
  // The service hands the opening notification out once per launch.
  std::optional<std::string> data = service.TakeOpenedData();
  if (!data || callbacks.empty()) return;
  if (std::find(scheduled.begin(), scheduled.end(), *data) == scheduled.end()) {
    platform::log::Warning("the app was opened with notification data it never scheduled; it carries no gift");
    callbacks.Raise(kGeneralData);
    return;
  }
  callbacks.Raise(*data);
}
