#pragma once
// Story missions.
#include "shell/Singleton.h"

class MissionManager : public Singleton<MissionManager> {
 public:
  bool isMissionStarted = false;
  bool isPaperPastedOnboard = false;
  bool isWeaponDealerActivated = false;

  // Re-evaluate with the current RP which missions are unlocked and ready, and show a new unlock panel; they come
  // with the missions.
  void CheckForMissions() {}
  void CheckForMissionUnlockPanel() {}
};
