#pragma once
// The authored rows of story missions, gangster jobs and quests, with their saved status.
#include <optional>
#include <string>
#include <vector>

#include "mapstore/ShopManager.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "story/MissionStatus.h"
#include "trade/SellableDrug.h"

// What a requirement row asks for, and what a reward grants.
enum class RequirementType { Cash = 0, RP, Gems, Storage, Gun };

struct Reward {
  int quantity = 0;
  RequirementType type = RequirementType::RP;
};

// One requirement row as the mission bar shows it; a mission's start row is named "START" and holds the gem price.
struct RequirdItem {
  std::string itemName;
  platform::Sprite RequirdItemIcon;
  int RequirdItemQuanitity = 0;
  int gunIndex = 0;
  platform::Vector2 imageSize{1, 1};
  bool canUseText = false;
  bool canUseImage = false;
  bool canUseSize = false;
  RequirementType requirementType = RequirementType::RP;
};

struct Mission {
  MissionStatus missionStatus;
  bool isMissionStarted = false;    // running now; not saved
  bool isMissionCallShown = false;  // its call has been played; not saved
  platform::Sprite missionNameIcon;
  std::string missionName;
  std::string missionLocation;
  std::string missionBriefingText;
  std::string missionStartInfoText;
  platform::Ref<platform::Object> missionActivatorOnMap;  // carries the mission's map item
  std::vector<RequirdItem> requirdItems;
  std::vector<RequirdItem> requirdItemsToStartMissoin;
  std::vector<int> prerequisiteMissionIndexs;
  std::vector<platform::Vector3> mapIndicatorPos;
  std::vector<Reward> rewards;
  int RewardedVideoGemAmount = 0;
  std::vector<ShopItemPreCondition> moneyRestrictedItems;
  platform::Vector3 mapCoordinatesToScroll;
  std::vector<std::string> talkMissionCall;

  // The amount requirement row index asks for: a cash row adds the price of every restricted store item not yet
  // bought, so the bar mission's cash includes the bar until it is owned.
  int RequirdItemsQuanitity(int index) const;
  // The gem price of the start row; 0 without one.
  int StartPrice() const {
    return requirdItemsToStartMissoin.empty() ? 0 : requirdItemsToStartMissoin[0].RequirdItemQuanitity;
  }
  // The quantity of the first reward entry of that kind; 0 without one.
  int RewardOf(RequirementType type) const {
    for (const Reward& r : rewards)
      if (r.type == type) return r.quantity;
    return 0;
  }
};

struct Gangster {
  std::string gangsterName;
  GangsterStatus gangsterStatus;
  // Where a revive in the western district puts the player during this boss's job.
  platform::Vector3 playerRevivePosition;
};

struct QuestDrug {
  int quantity = 0;
  DrugType drugType = DrugType::Marijuana;
};

struct Quests {
  int cityIndex = 1;  // 1 east, 2 west
  bool isWeaponDepended = false;
  int weaponIndex = 0;
  std::string questTitleText;
  std::string questInfoText;
  std::vector<int> questInstructions;  // the first is the opening objective
  QuestStatus questStatus;
  std::vector<platform::Sprite> questIcon;  // 0 completed, 1 open
  std::vector<Reward> questRewards;
  std::vector<QuestDrug> questDrug;
  std::optional<platform::Vector3> playerStartPosition;
  std::vector<platform::Ref<platform::Object>> thingsToEnable, thingsToDisable;
  // Not read by the quests any more, but every saved game carries it.
  int RequirdGems = 0;
};
