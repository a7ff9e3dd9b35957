/*
 * Builds one local notification from the caller's texts and hands it to the platform's
 * notification system, registering the channel on every call so that no setup step has to come
 * first.
 */
#include "services/NotificationSchedule.h"

#include "platform/clock.h"
#include "platform/notifications.h"
#include "platform/scene.h"

void NotificationSchedule::Schedule_Notification(const std::string& title, const std::string& massage, int badge,
                                                 int hoursToFire, const std::string& data) {
  auto& service = engine().GetSystem<platform::Notifications>();
  service.RegisterChannel({kChannelId, "Default Channel", "Generic notifications"});
  platform::Notification n;
  n.channelId = kChannelId;
  n.title = title;
  n.text = massage;
  n.badge = badge;
  n.intentData = data;
  // An hour is 3600 seconds, multiplied as long long: 24 hours add 86400.
  n.fireTime = platform::FromEpochSeconds(platform::ToEpochSeconds(engine().clock().Now()) +
                                          static_cast<long long>(hoursToFire) * 3600);
  service.Schedule(std::move(n));
}
