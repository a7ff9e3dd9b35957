#pragma once
// Story missions.
#include "shell/Singleton.h"

class MissionManager : public Singleton<MissionManager> {
 public:
  bool isMissionStarted = false;
  bool isPaperPastedOnboard = false;
  bool isWeaponDealerActivated = false;
};
