#pragma once
// ReferanceManager, rewards, ads and online services part.
#include <vector>

#include "platform/object.h"
#include "platform/ui.h"
#include "services/newRewardPanel.h"

// The new-reward panel and the heights its caption moves between.
struct NewRewardPanelData {
  platform::Ref<::newRewardPanel> newRewardPanel;
  float yourRewardtextYInitialPositionInNewRewardPanel = 0;
  float yourRewardtextYShowPositionPositionInNewRewardPanel = 0;
};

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
