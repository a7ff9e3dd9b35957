#pragma once
// Hands the data of the notification that opened the app to the callbacks registered for it, once, when it first
// runs in the menu scene.
#include <string>

#include "platform/event_list.h"
#include "platform/object.h"

class NotificationReciveChecking : public platform::Component {
 public:
  static inline platform::EventList<const std::string&> callbacks;
  void OnFirstRun() override;
};
