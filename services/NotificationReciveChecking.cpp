#include "services/NotificationReciveChecking.h"

#include "platform/notifications.h"
#include "platform/scene.h"

namespace {
const bool kResetRegistered =
    (platform::ProcessState::OnReset([] { NotificationReciveChecking::callbacks.Clear(); }), true);
}

void NotificationReciveChecking::OnFirstRun() {
  (void)kResetRegistered;
  auto& service = engine().GetSystem<platform::Notifications>();
  service.CancelAll();
  // The service hands the opening notification out once per launch.
  std::optional<std::string> data = service.TakeOpenedData();
  if (data && !callbacks.empty()) callbacks.Raise(*data);
}
