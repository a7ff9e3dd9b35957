#pragma once
// ReferanceManager, rewards, ads and online services part.
#include <vector>

#include "platform/object.h"
#include "platform/ui.h"

// The new-reward panel and the positions its captions move between; its fields come with the panel's screen.
struct NewRewardPanelData {};

class ReferanceManagerServices {
 public:
  using ObjRef = platform::Ref<platform::Object>;

  NewRewardPanelData newRewardPanelData;
  platform::Sprite cashSpriteForNewReward, gemsSpriteForNewReward;
  ObjRef luckyWheelPanel;
  // The HUD's rewarded-video group (its second child the tablet video button), the video buttons and what stands
  // in their place while no video is ready.
  ObjRef HudRVParent;
  std::vector<ObjRef> rvBtnEnable, rvBtnDisable;
};
