#pragma once
// LevelManager, rewards, wheel, review and online-services part.
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"
#include "services/RemoteConfigManager.h"
#include "services/RewardManager.h"
#include "story/Mission.h"

class LevelManager;

// How a line of drugs goes into the bag, then pocket 1, then pocket 2, as far as each has room.
struct DrugPlacement {
  int toBag = 0, toPocket1 = 0, toPocket2 = 0, left = 0;
  bool operator==(const DrugPlacement&) const = default;
};

class LevelManagerServices {
 public:
  // The remote configuration may change these three after the city starts.
  int freeSpinStartAfter = RemoteConfigManager::kDefaultFreeSpinStartAfter;
  int freeSpinGap = RemoteConfigManager::kDefaultFreeSpinGap;
  int review_dialouge_gap = 8;
  int Restrict_Area_In_Level2_Till_Delivery_No = RemoteConfigManager::kDefaultRestrictAreaTillDelivery;
  float gp_TabletOfferDelyTime = 150;
  bool isFreeSpinAvailable = false;
  int lastSpinCount = 0;
  int lastReviewDialougeIndex = 0;
  std::string lackOfGemsLastCall;
  std::string lackOfCashLastCall;

  // ---- the HUD's tablet offer
  // How long the offer stays up before its outro.
  float hudOfferShowSeconds = 60;
  // The routine that keeps the offer up, stopped by the next check.
  platform::RoutineHandle HUDRVCoroutine;

  // While houseAdShowTime is above 0: lowers it by 1, then waits a second of game time (so 150 reaches 0 after 149 s).
  platform::Routine HouseAdShownTimer();
  // Starts the cool-down's countdown, ending one that is still in its last second, so only one ever counts.
  void StartHouseAdShownTimer();
  platform::RoutineHandle houseAdCountdown;
  // Shows the tablet offer unless the full tutorial runs, its countdown runs or the tablet is owned.
  void checkHUD_RV();
  // Keeps the offer up for its time, then plays its outro and starts the countdown to the next check.
  platform::Routine ShowHUD_RV(int childCount);
  // Starts the countdown to the next check (a running one is replaced): 1 a second off _TimeToReShow, then a check.
  void ShowHUD_RVAfterDelay();
  // The first-play tutorial's free tablet: bought, then shown in the store's gear tab.
  void TabletOfferBaughted();

  // ---- rewarded videos
  // The cash dialogs' video button: closes the dialog and asks for a video of that amount and kind.
  void ShowRewardedVideo(int cashAmount, VideoRewardType type);
  // The bag and tablet grants: the gear row is bought and shown in the store, and the game saved.
  void GiveBagReward(int itemIndex);
  void GiveTabletReward(int itemIndex);
  // Drugs straight into bag and pockets as far as they have room; the rest is not given.
  void GiveDrugsReward(DrugType _drugType, int _quantity);
  // That supplier's order into bag and pockets as far as they have room; what is placed is charged.
  void GiveInstantCollectReward(int _supplierIndex);
  static int PlacedInto(int left, int room) { return room <= 0 || left <= 0 ? 0 : (room < left ? room : left); }
  static DrugPlacement PlaceDrugLine(int quantity, int bagRoom, int pocket1Room, int pocket2Room);

  // ---- the lucky wheel
  // The wheel buttons of the map (0) and of the main menu (1): labels, analytics, the screen on the full map.
  void showSpinButton(int isFromMainMenu);
  void OpenSpinnerPanel();
  // The map's back on the wheel: closes it, and back to the main menu when opened from there.
  void CloseSpinPanel();

  // ---- the new-reward panel
  // The scene's gift: 120 cash.
  void GiveReward();
  platform::Routine GiveReward(Reward _reward);
  void OnClaminButtonClickFromNewRewardPanel(Reward reward);
  // The gift's amount: digit groups, at least two digits, "c" after cash.
  static std::string NewRewardAmountText(const Reward& reward);

  // Called by name 0.5 s after a rating milestone; the prompt itself waits until no pop-up or cut-scene is up.
  void ShowRatingDialog();
  // Waits, checking every 0.1 s of game time, until no pop-up shows and no cut-scene runs, then asks the store for
  // its in-app review.
  platform::Routine ShowRatingDialogAfterPopups();
  // The rate-us button: counts its presses on this device and opens the game's page in the store.
  void RateUsYesButtonClick();

 protected:
  friend class LevelManager;
  // The methods of this part that are called by name.
  static std::vector<platform::MethodEntry<LevelManager>> NamedMethods();
  LevelManager& Whole();
  const LevelManager& Whole() const;

 private:
  platform::Routine ReShowCountdown();
  platform::Routine PlayDrugInventoryEffect(DrugType drug, int quantity);
  platform::Routine PlayInstantCollectEffect(int supplierIndex);
  // Places one line from the supplier box with the flying icon; returns the grams moved.
  platform::Routine PlaceLineFromSupplierBox(DrugType drug, int quantity, int* moved);
  platform::Routine ChargeInstantCollectWhenFree();
  platform::Routine PlayGiveRewradEffectremaning(Reward reward);
  void GiveGearReward(int itemIndex, const std::string& message);
  void OpenInventoryForGrant();
};
