#pragma once
// The city in play with the rewarded-ads simulator at hand: wait for an ad, watch it to its end or close it early.
#include <gtest/gtest.h>

#include <string>

#include "platform/ads.h"
#include "services/AdManager.h"
#include "services/RewardManager.h"
#include "services/SpinnerManager.h"
#include "trade/trade_loop_fixture.h"

namespace rewards_testing {

class RewardsCity : public trade_testing::TradeLoop {
 public:
  AdManager& Ads() { return *AdManager::Instance(); }
  platform::Ads& Sim() { return engine->GetSystem<platform::Ads>(); }
  RewardManager& Rewards() { return *RewardManager::Instance(); }
  SpinnerManager& Wheel() { return *SpinnerManager::Instance(); }

  // Steps until the ad manager holds a showable ad (false after `seconds`).
  bool WaitForAd(double seconds = 5) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !Ads().isRewardedVideoLoaded(); ++i) engine->Step();
    return Ads().isRewardedVideoLoaded();
  }
  // The ad on screen plays to its end, then the wait has time to see it closed.
  void WatchToTheEnd() { Wait(Sim().simulation().adSeconds + 1); }
  // The player closes the ad half way.
  void CloseHalfWay() {
    Wait(Sim().simulation().adSeconds / 2);
    Sim().CloseShowingAd();
    Wait(1);
  }
  // No more ads will fill.
  void NoFill() { Sim().simulation().fill = false; }
};

}  // namespace rewards_testing
