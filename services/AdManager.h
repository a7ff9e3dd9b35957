#pragma once
// The one owner of the rewarded ads: it keeps one ad loaded, shows it when asked and turns the ad's callbacks into two
// flags that the reward code polls (the ad has closed; the player earned the reward). The first one made in a process
// outlives scene loads; a later copy destroys itself.
#include <memory>
#include <string>

#include "platform/ads.h"
#include "platform/routine.h"
#include "shell/Singleton.h"

class AdManager;

// The game's one pending video request, held by whoever waits for the ad it showed. It ends when it is destroyed
// (the wait ended, or died with its routine); until then no other request can show an ad, so no other wait can
// read this ad's flags.
class RewardedVideoRequest {
 public:
  RewardedVideoRequest() = default;
  RewardedVideoRequest(RewardedVideoRequest&& o) noexcept;
  RewardedVideoRequest& operator=(RewardedVideoRequest&& o) noexcept;
  RewardedVideoRequest(const RewardedVideoRequest&) = delete;
  RewardedVideoRequest& operator=(const RewardedVideoRequest&) = delete;
  ~RewardedVideoRequest();
  // A show started for this request.
  explicit operator bool() const { return id_ != 0; }

 private:
  friend class AdManager;
  RewardedVideoRequest(AdManager& ads, int id);
  void Release();
  platform::Ref<AdManager> ads_;
  int id_ = 0;
};

class AdManager : public Singleton<AdManager> {
 public:
  // After a failed load the next one comes after this long, doubling with each failure up to the cap (real time).
  static constexpr float kFirstRetrySeconds = 30;
  static constexpr float kRetryCapSeconds = 300;
  // A load that has had no answer for this long counts as failed.
  static constexpr float kLoadTimeoutSeconds = 60;

  // The rewarded unit (setting "ads_rewarded_unit") and whether the ads SDK's test unit is used instead (setting
  // "ads_test_mode").
  std::string rewardedVideoAdId;
  bool isTestMode = true;
  std::shared_ptr<platform::RewardedAd> rewardedAd;
  bool isRewardedVideoAdRequested = false;
  // Both describe the show of the pending request: cleared when its show starts, set by the ad's callbacks.
  bool isRewardedVideoAdClose = false;
  bool canGiveReward = false;
  static bool isAlreadyLoad;

  void OnCreated() override;
  void OnFirstRun() override;
  // Sound and music are muted while the app is in the background.
  void OnAppPause(bool paused) override;

  // An ad is held that can still be shown (a shown ad is spent until the next one is loaded).
  bool isRewardedVideoLoaded() const;
  bool CanGiveReward() const { return canGiveReward; }
  bool isAdClose() const { return isRewardedVideoAdClose; }
  // A request holds the ads until it ends.
  bool isVideoRequestPending() const { return pendingRequest_ != 0; }

  // Asks for a rewarded ad, unless one is in flight, a showable one is held or the held one is on screen; a spent
  // ad is released first.
  void LoadRequestRewardedVideoAd();
  // Shows the held ad for a new request. An empty request when none could start: no ad ready, or another request
  // still pending. A show that then fails to present counts as closed without a reward.
  RewardedVideoRequest ShowRewardedAd();
  // The reward code took the reward.
  void RewardIsGiven() { canGiveReward = false; }

  // The delay before the next retry of a failed load.
  float retryDelay() const { return retryDelay_; }

 private:
  friend class RewardedVideoRequest;
  void EndRequest(int id);
  void OnLoaded(int load, std::shared_ptr<platform::RewardedAd> ad, const platform::AdError* error);
  void LoadFailed();
  void Attach(platform::RewardedAd& ad);
  platform::Ads& ads();

  bool primary_ = false;
  int lastRequest_ = 0;
  int pendingRequest_ = 0;
  int lastLoad_ = 0;
  float retryDelay_ = kFirstRetrySeconds;
};
