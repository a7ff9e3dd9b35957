#pragma once
// The wallet. The authored values are a new game's; a loaded game overwrites cash and gems, and RP comes in through
// LevelManager's RP setter.
#include "shell/Singleton.h"

class ProgressManager : public Singleton<ProgressManager> {
 public:
  int totalPlayerMoney = 0;
  int totalPlayerGems = 0;
  int totalPlayerRP = 0;
};
