#pragma once
// Rewarded videos: the one entry for every "watch a video for X". A request shows the ad and waits until it has
// closed; only when the player earned the reward does the part of the game that owns it get the grant. It also keeps
// the video buttons in step with whether a video can be shown.
#include "platform/routine.h"
#include "shell/Singleton.h"
#include "trade/SellableDrug.h"

class RewardedVideoRequest;

// What a watched video grants.
enum class VideoRewardType {
  Cash = 0,
  Gems,
  Bag,
  QuestPlay,
  Drugs,
  InstantCollect,
  DoubleProfit,
  CollectProfit,
  Skills,
  Tablet,
  Revive
};

class RewardManager : public Singleton<RewardManager> {
 public:
  // Period of the video buttons' check, in seconds.
  float timeToOnRV = 90;
  // The drug of the drugs video being shown.
  DrugType drugType = DrugType::Marijuana;

  void OnFirstRun() override;
  // Stops the buttons' check and every reward wait: a video still on screen then grants nothing.
  void OnDisabled() override;

  // Whether the ad manager holds an ad that can be shown; false without an ad manager.
  bool isRewardVideoAvilable() const;
  // The answer for screens that may run in a scene without this manager.
  static bool IsVideoReady() {
    RewardManager* r = Instance();
    return r && r->isRewardVideoAvilable();
  }

  // Shows a rewarded ad that grants Amount of type once watched. Nothing waits when no show started (no ad ready,
  // or another video request still pending).
  void ShowRewardedVideo(int Amount, VideoRewardType type);
  // The main menu's buttons: the video cash and gems amounts.
  void PlayCashVideo();
  void PlayGemsVideo();
  // A video for quantity grams of a drug (the chat's offer).
  void PlayVideoForDrugs(DrugType _drugType, int _quantity);
  // The pick-up box is filled with that supplier's order, which the video collects at once.
  void PlayVideoForInstantCollect(int _index);
  // The game-over panel's revive button.
  void PlayVideoForRevive();

  // Hands a watched video's grant to the part that owns it; a kind without a grant gives nothing.
  void Grant(int Amount, VideoRewardType type);

 private:
  platform::Routine CheckForRV();
  platform::Routine CheckForReward(int Amount, VideoRewardType type, RewardedVideoRequest request);
  // Shows the video buttons, or what stands in their place.
  void ApplyVideoButtons();
};
