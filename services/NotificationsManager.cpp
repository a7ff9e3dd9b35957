/*
 * Leaving the app schedules the comeback set, and returning cancels it. A flag in GameManager ties
 * the two together: scheduling does nothing while it is set and sets it at the end, cancelling
 * clears it. Apart from that cycle, a call delayed from the first run offers the gift of the
 * notification that opened the game, which it reads from fields of GameManager.
 */
#include "services/NotificationsManager.h"

#include <climits>

#include "platform/device.h"
#include "platform/notifications.h"
#include "platform/scene.h"
#include "services/NotificationSchedule.h"
#include "shell/GameManager.h"
#include "shell/LevelManager.h"

namespace {

// Spelled as NotificationReciveChecking::kGeneralData, the mark of a notification without a gift;
// change both together.
const char* const kGeneral = "generalNotification";
const char* const kWaiting = "Customers are waiting for Drug. Come back now! 🥱 🥱  ";
const char* const kReputation = "⭐ ⭐ Your reputation is at risk. Delivered Canade to clients!";

std::string CashText(int cash) { return "Come back now and get " + std::to_string(cash) + " cash for free 💵 💵"; }
std::string GemsText(int gems) { return "Surprise! Come back and get free gems " + std::to_string(gems) + " 💎 💎"; }

}  // namespace

// The string has to match the name in the header's PLATFORM_METHODS table.
void NotificationsManager::OnFirstRun() { CallLater("CheckForNotificationResponce", 5.0f); }

void NotificationsManager::OnAppPause(bool paused) {
  if (paused)
    ScheduleComebackNotifications();
  else
    CancelAllNotifications();
}

// A quit that follows a pause finds the flag set and adds no second set.
void NotificationsManager::OnAppQuit() { ScheduleComebackNotifications(); }

void NotificationsManager::ScheduleComebackNotifications() {
  GameManager& gm = GameManager::Instance();
  if (gm.isNotificationsSchedualForThisGame) return;
  notificationSchedule = object().GetComponent<NotificationSchedule>();
  // Leaves before the count and the flag change, so a later pause can still try.
  if (!notificationSchedule) return;
  platform::Prefs& prefs = engine().prefs();
  int c = prefs.GetInt(kCountPref, 0);
  int t = timeforNotifications;
  LevelManager* lm = LevelManager::Instance();
  auto cash = [lm] { return lm ? lm->videoRewardMoneyAmount() : 0; };
  auto gems = [lm] { return lm ? lm->videoRewardGemsAmount() : 0; };
  const std::string title = engine().GetSystem<platform::Device>().productName();
  NotificationSchedule& send = *notificationSchedule;

  // The first text rotates with the count; with no texts authored only its ending is left.
  std::string first;
  if (!genralNotifications.empty()) {
    int n = static_cast<int>(genralNotifications.size());
    // The double remainder keeps the index in range even for a negative stored count: with three
    // texts, a count of 4 gives 1, and -1 gives (-1 + 3) % 3 = 2.
    first = genralNotifications[static_cast<std::size_t>(((c % n) + n) % n)];
  }
  enum class Kind { First, Cash, Waiting, Gems, Reputation };
  struct Row {
    int badge, timesT;
    Kind kind;
  };
  // Each row holds a badge, a multiple of timeforNotifications and a kind of text. With the
  // default of 24 hours the first fires after 24 hours and the last after 28 * 24 = 672.
  static constexpr Row kSet[] = {{1, 1, Kind::First},       {2, 2, Kind::Cash},    {3, 3, Kind::Waiting},
                                 {4, 5, Kind::Gems},        {5, 7, Kind::Reputation}, {6, 10, Kind::Cash},
                                 {7, 14, Kind::Waiting},    {8, 18, Kind::Gems},   {9, 21, Kind::Reputation},
                                 {10, 24, Kind::Cash},      {11, 28, Kind::Gems}};
  for (const Row& row : kSet) {
    std::string text;
    std::string data = kGeneral;
    switch (row.kind) {
      case Kind::First:
        text = first + " 👑 👑";
        break;
      case Kind::Cash: {
        // Read once for both uses, so the amount promised in the text is the one carried in the
        // data: 300 gives "CashNotification_300".
        int amount = cash();
        text = CashText(amount);
        data = "CashNotification_" + std::to_string(amount);
        break;
      }
      case Kind::Gems: {
        int amount = gems();
        text = GemsText(amount);
        data = "GemsNotification_" + std::to_string(amount);
        break;
      }
      case Kind::Waiting:
        text = kWaiting;
        break;
      case Kind::Reputation:
        text = kReputation;
        break;
    }
    send.Schedule_Notification(title, text, row.badge, row.timesT * t, data);
  }

  // Moves the first text on by one for the next set, and stays at INT_MAX, where adding one would
  // overflow.
  prefs.SetInt(kCountPref, c < INT_MAX ? c + 1 : c);
  gm.isNotificationsSchedualForThisGame = true;
}

void NotificationsManager::CancelAllNotifications() {
  auto& service = engine().GetSystem<platform::Notifications>();
  service.CancelAllDisplayed();
  service.CancelAllScheduled();
  service.CancelAll();
  // Without this the next pause would take the cancelled set for a live one and schedule nothing.
  GameManager::Instance().isNotificationsSchedualForThisGame = false;
}

void NotificationsManager::CheckForNotificationResponce() {
  GameManager& gm = GameManager::Instance();
  LevelManager* lm = LevelManager::Instance();
  bool cash = gm.notificatioType == ClickedNotificationType::Cash;
  bool gems = gm.notificatioType == ClickedNotificationType::Gems;
  if (gm.GameOpenByNotification && (cash || gems) && lm) {
    int amount = gm.FreeNotificationGivenAmount;
    std::string message = "<size=\"70%\">Collect your reward of\n " + std::to_string(amount) +
                          (cash ? " credits <sprite=\"cash\" index=0>" : " Gems <sprite=\"Meds\" index=10>");
    // The first action hides the dialog, the second pays. They run after this method has returned,
    // so they hold copies of the kind and the amount. Cash is the first argument of the grant,
    // gems the third.
    LevelManagerShell::Actions okay = {[lm] { lm->HideNewLookConfigrationPanel(); },
                                       [lm, cash, amount] {
                                         if (cash)
                                           lm->GiveRewardToPlayer(amount, 0, 0, false);
                                         else
                                           lm->GiveRewardToPlayer(0, 0, amount, false);
                                       }};
    lm->ConfigureNewLookDialog(message, "Welcome Back!", okay, std::nullopt, std::nullopt, true, false, false);
  }
  // Cleared with or without a gift, so a later check does not offer the same one again.
  gm.GameOpenByNotification = false;
}
