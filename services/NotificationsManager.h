#pragma once
// The comeback notifications: a set of eleven scheduled when the player leaves the city, cancelled when the player
// returns, and the welcome-back gift of a game opened from one.
#include <string>
#include <vector>

#include "platform/object.h"

class NotificationSchedule;

class NotificationsManager : public platform::Component {
 public:
  // The gifts a set can carry: a cash video's amount is at most this, a gems video's always the second.
  static constexpr int kMostCashCarried = 600;
  static constexpr int kMostGemsCarried = 2;
  static constexpr const char* kCountPref = "genralNotificationsCount";

  std::vector<std::string> genralNotifications;  // the first notification's texts, taken in turn
  int timeforNotifications = 24;                 // hours
  platform::Ref<NotificationSchedule> notificationSchedule;

  void OnFirstRun() override;
  void OnAppPause(bool paused) override;
  void OnAppQuit() override;

  // Schedules the set unless this absence has one already.
  void ScheduleComebackNotifications();
  // Cancels every notification of the app and clears the record of a scheduled set.
  void CancelAllNotifications();
  // 5 s after the city starts: the gift of the notification that opened the game, if it carried one.
  void CheckForNotificationResponce();

  PLATFORM_METHODS(NotificationsManager, Component,
                   {"CheckForNotificationResponce", &NotificationsManager::CheckForNotificationResponce})
};
