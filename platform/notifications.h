#pragma once
// Local notifications: channels and a schedule kept in "notifications.json" in the data folder (in memory only
// when the engine has none), so a schedule made before the app stops is there at the next launch. A notification
// whose fire time has passed (by the engine's clock) counts as displayed, a later one as scheduled.
//
// The notification that opened the app is told by the front end (from --opened-from-notification DATA) and is
// handed out once per launch. A tap on a notification while the app runs raises the opened callbacks in the next
// Advance.
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/event_list.h"
#include "platform/scene.h"

namespace platform {

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  bool operator==(const NotificationChannel&) const = default;
};

struct Notification {
  int id = 0;  // given by Schedule
  std::string channelId;
  std::string title;
  std::string text;
  LocalDateTime fireTime;  // local date and time
  std::string smallIcon;
  std::string largeIcon;
  int badge = 0;
  std::string intentData;
  bool operator==(const Notification&) const = default;
};

class Notifications : public EngineSystem {
 public:
  static constexpr const char* kFileName = "notifications.json";

  explicit Notifications(Engine& engine);  // loads the file; a damaged one is a warning and an empty schedule

  // Registering an id again replaces its name and description.
  void RegisterChannel(NotificationChannel channel);
  const std::vector<NotificationChannel>& channels() const { return channels_; }

  // The id given to the notification; 0 (and a warning) when its channel is not registered.
  int Schedule(Notification n);
  // Every notification kept, in the order scheduled.
  const std::vector<Notification>& all() const { return list_; }
  std::vector<Notification> Displayed() const;  // fire time reached
  std::vector<Notification> Pending() const;    // fire time still ahead
  void CancelAllDisplayed();
  void CancelAllScheduled();
  void CancelAll();

  // The front end's launch option. The data is handed out by the first TakeOpenedData of this launch.
  void SetOpenedFromNotification(std::string data);
  std::optional<std::string> TakeOpenedData();

  // The player taps a notification while the app runs: the opened callbacks get its data in the next Advance.
  void Tap(const std::string& intentData);
  EventList<const std::string&> onOpened;

  void Advance() override;

 private:
  void Load();
  void Save();
  int NewId();

  Engine& engine_;
  std::vector<NotificationChannel> channels_;
  std::vector<Notification> list_;
  long long nextId_ = 1;  // beyond the largest int, ids are reused
  std::optional<std::string> openedData_;
  std::vector<std::string> taps_;
};

}  // namespace platform
