#pragma once
#include <vector>

#include "platform/object.h"
// LevelManager, rewards, wheel, review and online-services part.
#include <string>

#include "platform/routine.h"
#include "services/RewardManager.h"

class LevelManager;

class LevelManagerServices {
 public:
  int freeSpinStartAfter = 4;
  int freeSpinGap = 16;
  int review_dialouge_gap = 8;
  int Restrict_Area_In_Level2_Till_Delivery_No = 3;
  float gp_TabletOfferDelyTime = 150;
  bool isFreeSpinAvailable = false;
  int lastSpinCount = 0;
  int lastReviewDialougeIndex = 0;
  std::string lackOfGemsLastCall;
  std::string lackOfCashLastCall;

  // Lowers houseAdShowTime by 1 every second of game time while it is above 0.
  platform::Routine HouseAdShownTimer();
  // Lowers _TimeToReShow by 1 every second while above 0, then refreshes the HUD video offer.
  platform::Routine ShowHUD_RVAfterDelay();
  void checkHUD_RV();
  // The cash dialogs' video button: closes the dialog and asks for a video of that amount and kind.
  void ShowRewardedVideo(int cashAmount, VideoRewardType type);
  // Called by name 0.5 s after a rating milestone; the prompt itself waits until no pop-up or cut-scene is up.
  void ShowRatingDialog();
  platform::Routine ShowRatingDialogAfterPopups();

 protected:
  friend class LevelManager;
  // The methods of this part that are called by name.
  static std::vector<platform::MethodEntry<LevelManager>> NamedMethods();
  LevelManager& Whole();
  const LevelManager& Whole() const;
};
