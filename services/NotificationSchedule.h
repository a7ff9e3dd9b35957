#pragma once
// Sends one local notification on the game's channel, registering the channel first.
#include <string>

#include "platform/object.h"

class NotificationSchedule : public platform::Component {
 public:
  static constexpr const char* kChannelId = "channel_id";

  void Schedule_Notification(const std::string& title, const std::string& massage, int badge, int hoursToFire,
                             const std::string& data);
  void ScheduleNotification(const std::string& title, const std::string& massage, int badge, int hoursToFire,
                            const std::string& data) {
    Schedule_Notification(title, massage, badge, hoursToFire, data);
  }
};
