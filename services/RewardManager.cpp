#include "services/RewardManager.h"

#include <string>

#include "platform/log.h"
#include "shell/SoundManager.h"
#include "trade/DrugsManager.h"

void RewardManager::ShowRewardedVideo(int amount, VideoRewardType type) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonClickSound();
  platform::log::Warning("no rewarded video can be shown (kind " + std::to_string(static_cast<int>(type)) +
                         ", amount " + std::to_string(amount) + ")");
}

void RewardManager::PlayVideoForDrugs(DrugType drugType, int quantity) {
  videoDrugType = drugType;
  ShowRewardedVideo(quantity, VideoRewardType::Drugs);
}

void RewardManager::PlayVideoForInstantCollect(int supplierIndex) {
  if (DrugsManager* dm = DrugsManager::Instance()) dm->SetDataAccordingToSupplier(supplierIndex);
  ShowRewardedVideo(0, VideoRewardType::InstantCollect);
}
