#pragma once
// Story missions.
#include <vector>

#include "shell/ReferanceManager.h"
#include "shell/Singleton.h"

class MissionManager : public Singleton<MissionManager> {
 public:
  bool isMissionStarted = false;
  bool isPaperPastedOnboard = false;
  bool isWeaponDealerActivated = false;
  // The store's laptop rows.
  std::vector<int> laptopsShopIndexs;

  // Re-evaluate with the current RP which missions are unlocked and ready, and show a new unlock panel; they come
  // with the missions.
  void CheckForMissions() {}
  void CheckForMissionUnlockPanel() {}
  // Whether that mission row is completed; a row the table lacks is not.
  bool CheckForMissionComplete(int missionIndex) const {
    ReferanceManager* refs = ReferanceManager::Instance();
    return refs && missionIndex >= 0 && missionIndex < static_cast<int>(refs->missionIngredients.size()) &&
           refs->missionIngredients[missionIndex].missionStatus.isMissionCompleted;
  }
};
