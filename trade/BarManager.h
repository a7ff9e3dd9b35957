#pragma once
// The bar: it operates once its bartender is hired (a story mission and its cut-scene); then guests fill it, a day's
// profit is checked every 30 s and its money marker lights when a day is ready.
#include <string>

#include "platform/object.h"
#include "trade/Property.h"

class BarManager : public CommercialProperty {
 public:
  static constexpr const char* kCheckBarTenderHeired = "CheckBarTenderHeired";
  static constexpr int kReadyInstruction = 12;

  // The one bar of the loaded scene, found again once the cached one is gone.
  static BarManager* Instance() {
    if (!instance_) instance_ = platform::engine().FindFirst<BarManager>();
    return instance_.get();
  }

  bool isBarTenderHeired = false;
  std::string textWhenMoneyAvialable, textWhenMoneyAvialableAtPhone;
  // The money marker at the bar.
  platform::Ref<platform::Object> moneyCollectPoint;
  int propertyIndex = 0;

  void OnPropertyEnabled() override;
  void OnPropertyDisabled() override;
  void OnPropertyFirstRun() override;
  // Hides the marker, then the common collect.
  bool CollectAmount() override;

  // Shows or hides the guests, while the bartender is hired.
  void ToggleBarPeople(bool value);
  // The bartender-hired event: the bar operates from now, its day starts now, and the game is saved.
  void BarTenderHeired();
  // Applies the hired state: guests and the readiness check when hired, no guests otherwise.
  void CheckBarTenderHeired();
  void MoneyReadyToCollect() override;
  void PropertyBaughtedActions();
  // The hiring cut-scene is over: the main door is usable and opens.
  void OpenBarDoorAfterHiredCutScene() { MakeMainDoorUsable(true); }

  PLATFORM_METHODS(BarManager, CommercialProperty, {kCheckBarTenderHeired, &BarManager::CheckBarTenderHeired})

 protected:
  platform::Object* MoneyCollectPoint() const override { return moneyCollectPoint.get(); }

 private:
  static inline platform::Ref<BarManager> instance_;
};
