#pragma once
// When it first runs in the menu scene: cancels every notification of the app and hands the data of the one that
// opened it to the callbacks registered for it.
#include <string>

#include "platform/event_list.h"
#include "platform/object.h"

class NotificationReciveChecking : public platform::Component {
 public:
  // The data of a notification that carries no gift.
  static constexpr const char* kGeneralData = "generalNotification";
  static inline platform::EventList<const std::string&> callbacks;
  void OnFirstRun() override;
};
