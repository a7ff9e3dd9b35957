#include "services/LevelManagerServices.h"

#include "shell/LevelManager.h"

LevelManager& LevelManagerServices::Whole() { return static_cast<LevelManager&>(*this); }
const LevelManager& LevelManagerServices::Whole() const { return static_cast<const LevelManager&>(*this); }

platform::Routine LevelManagerServices::HouseAdShownTimer() {
  LevelManager& lm = Whole();
  while (lm.houseAdShowTime > 0) {
    co_await platform::Seconds{1};
    lm.houseAdShowTime -= 1;
  }
}

platform::Routine LevelManagerServices::ShowHUD_RVAfterDelay() {
  LevelManager& lm = Whole();
  while (lm._TimeToReShow > 0) {
    co_await platform::Seconds{1};
    lm._TimeToReShow -= 1;
  }
  checkHUD_RV();
}

void LevelManagerServices::checkHUD_RV() {}

std::vector<platform::MethodEntry<LevelManager>> LevelManagerServices::NamedMethods() { return {}; }
