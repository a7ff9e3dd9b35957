#pragma once
// The in-game phone: a notice strip that slides in with a one-line message and hides after 10 s, and the phone that
// slides up to a summary of the client orders or a ringing story-mission call. A notice is only taken while nothing
// is up; a priority notice first hides a shown one whose priority number is not smaller.
#include <functional>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"
#include "shell/Singleton.h"

enum class MobileVisibility { FullShown = 0, Hide, notifyShown };
enum class MobileCategory { Normal = 0, Ipad };
enum class GlobalMassages { None = 0, STOP_MOBILE_SHOW };

class MobileManager : public Singleton<MobileManager> {
 public:
  // Becomes Ipad once the tablet is bought: the phone then opens the tablet's dark-web screen.
  MobileCategory mobileCategory = MobileCategory::Normal;
  std::vector<std::string> textListAfterName;
  MobileVisibility mobileVisibility = MobileVisibility::Hide;
  // The strip and the phone, looked up on first use.
  platform::Ref<platform::Object> _mobilePhone;
  platform::Ref<platform::Object> _mobilePhone_Orignal;
  // Authored: notices go to the phone instead of the strip.
  bool canShowMobile = false;
  // The phone text of the notice on screen.
  std::string massageForMobile;
  // The words after the counts of the order summary.
  std::string massageForNewOrders, massageForActiveOrders, massageForClosedOrders;
  bool isMobileNotificationisShowing = false;
  // Run when the stop word arrives; nothing sets it yet.
  std::function<void()> actionOnMobileStop;
  int lastPriority = 100;

  void OnFirstRun() override;

  // ---- notices
  // After a priority check, the notice 1 s later; the priority is recorded when the city allows the phone then.
  void ShowMobileNotificationPhone(const std::string& _massage, const std::string& massageForMobile, int priority,
                                   bool calledByNotifier);
  // A notice now; dropped while a notice or the phone is up, or while the city does not allow the phone.
  void ShowMobileNotificationPhone(const std::string& _massage, const std::string& massageForMobile,
                                   bool calledByNotifier);
  // The new-orders notice over the first _numbersOfClient entries of the roster's new-order list (at most those
  // that exist); a gold client among them shows the gold bar.
  void ShowMobileClientNotification(int _numbersOfClient, const std::string& massageForMobile);
  // Callers about to take the screen call it with 0. A shown strip notice whose priority is not smaller goes.
  void NotificationPeriorityCheck(int currentPriority);
  void HideMobileView();
  void HideMobileView(bool calledByNotifier);
  // Slides the strip out; the visibility state is left as it is.
  void HideMobileNotificationForCutScene();
  // Rings a story-mission call.
  void ShowMobileOnMissionCall();
  // 1.5 s after a hide: rings again if the call is still open.
  void RingAgain();
  // Names the client and a random phrase on the strip.
  void ShowMobileClientNotificationPhone(const std::string& _clientName);

  // ---- UI handlers
  void OnMobileClick();
  void OnOkayNotifierButtonClick();
  void AcceptMissionCall();
  void rejectMissionCall();

  // ---- internal steps
  void ShowMobileForNotify(bool calledByNotifier);
  void ShowFullMobileView();
  void ShowMobileOnNotification();
  void GetMobileReference();
  void AddRemoveSwipeUpEffect(bool _isAdd);
  platform::Routine ShowNotification(std::string _massage, std::string massageForMobile, bool calledByNotifier,
                                     int priority);
  // Enables or disables every picture and text under the strip after the wait.
  platform::Routine ToggleObject(bool _value, float _wait);

  PLATFORM_METHODS(MobileManager, Singleton<MobileManager>,
                   {"HideMobileView", static_cast<void (MobileManager::*)()>(&MobileManager::HideMobileView)},
                   {"ShowMobileOnMissionCall", &MobileManager::ShowMobileOnMissionCall},
                   {"RingAgain", &MobileManager::RingAgain})

 private:
  platform::Object* Strip();
  platform::Object* Phone();
  void SetStripText(const std::string& text);
  void SetPhoneText(const std::string& text);
  void SetBarPicture(int picture);
  void ShowGoldMarker(bool on);
  void DeactivatePhoneLater();
  platform::Routine DeactivatePhone();
  bool phoneDeactivationPending_ = false;
};
