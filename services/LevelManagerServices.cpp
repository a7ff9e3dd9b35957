#include "services/LevelManagerServices.h"

#include "shell/LevelManager.h"
#include "story/CutSceneManager.h"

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

void LevelManagerServices::ShowRewardedVideo(int cashAmount, VideoRewardType type) {
  Whole().CloseConfirmationDialog();
  if (RewardManager* rewards = RewardManager::Instance()) rewards->ShowRewardedVideo(cashAmount, type);
}

void LevelManagerServices::ShowRatingDialog() { Whole().StartRoutine(ShowRatingDialogAfterPopups()); }

platform::Routine LevelManagerServices::ShowRatingDialogAfterPopups() {
  LevelManager& lm = Whole();
  auto busy = [&lm] {
    CutSceneManager* cuts = CutSceneManager::Instance();
    return lm.IsAnyPopUpVisible() || (cuts && cuts->isCutSceneRunning);
  };
  while (busy()) co_await platform::Seconds{0.1f};
}

std::vector<platform::MethodEntry<LevelManager>> LevelManagerServices::NamedMethods() {
  return {{"ShowRatingDialog", &LevelManagerServices::ShowRatingDialog}};
}
