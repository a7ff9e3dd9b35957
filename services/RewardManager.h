#pragma once
// Rewarded videos.
#include "shell/Singleton.h"
#include "trade/SellableDrug.h"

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
  // Whether a rewarded video is loaded and can be offered. The ads come with the rewarded videos themselves; until
  // then none is ever loaded, so the screens offer none.
  bool isRewardVideoAvilable() const { return false; }

  // The answer for screens that may run in a scene without this manager.
  static bool IsVideoReady() {
    RewardManager* r = Instance();
    return r && r->isRewardVideoAvilable();
  }

  // Shows a rewarded video that grants amount of type once watched. With no ad manager yet there is none to show:
  // the click sounds and a warning is logged.
  void ShowRewardedVideo(int amount, VideoRewardType type);
  // A video for quantity grams of a drug (the chat's offer).
  void PlayVideoForDrugs(DrugType drugType, int quantity);
  // The pick-up box is filled with that supplier's order, and a video would collect it at once.
  void PlayVideoForInstantCollect(int supplierIndex);

  DrugType videoDrugType = DrugType::Marijuana;
};
