#pragma once
// Rewarded videos.
#include "shell/Singleton.h"

class RewardManager : public Singleton<RewardManager> {
 public:
  // Whether a rewarded video is loaded and can be offered. The ads come with the rewarded videos themselves; until
  // then none is ever loaded, so the screens offer none.
  bool isRewardVideoAvilable() const { return false; }

  // The answer for screens that may run in a scene without this manager.
  static bool IsVideoReady() {
    RewardManager* r = Instance();
    return r && r->isRewardVideoAvilable();
  }
};
