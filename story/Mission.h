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

// One requirement row of a gangster job; the rows named "RP" and "Gems" are looked up by name, and the row at
// position 2 is the job's gem price.
struct GangsterRequirement {
  std::string itemName;
  platform::Sprite RequirdItemIcon;
  int RequirdItemQuanitity = 0;
  int gunIndex = 0;
  RequirementType requirementType = RequirementType::RP;
};

// One task of a gangster job, in play order; reached and finished only in the scene, never saved.
struct Gangster_Sub_Mission {
  bool isActive = false;
  bool isCompleted = false;
  platform::Sprite DimLayer, DarkLayer;
  std::string MissionInfo;
  std::vector<platform::Ref<platform::Object>> ObjectsToDisable, ObjectsToEnable;
  // Templates of the guards and bosses, each with its patrol group (same order).
  std::vector<platform::Ref<platform::Object>> GangsterGuard, GangsterBoss;
  std::vector<platform::Ref<platform::Object>> GuardWaypoints, BossWaypoints;
};

struct Gangster {
  GangsterStatus gangsterStatus;
  std::string Missiontitle;
  std::string name;
  platform::Sprite icon, overlayIcon;
  std::string title;
  float influence = 100;
  int SubMissionCompleteCount = 0;
  platform::Ref<platform::Object> OverlayIconObjectOnMap, IconObjectOnMap;  // each carries a map item
  std::vector<platform::Vector3> mapIndicatorPos, OverlayIconObjectOnMapScale;
  std::vector<Gangster_Sub_Mission> Sub_Missions;
  std::vector<GangsterRequirement> RequirementForAttack;
  std::vector<Reward> rewards;
  // Where a revive in the western district puts the player during this boss's job.
  platform::Vector3 playerRevivePosition;

  // The quantity of the requirement row of that name; 0 without one.
  int RequirementNamed(const std::string& rowName) const {
    for (const GangsterRequirement& r : RequirementForAttack)
      if (r.itemName == rowName) return r.RequirdItemQuanitity;
    return 0;
  }
  // The gem price: the requirement row at position 2.
  int GemPrice() const { return RequirementForAttack.size() > 2 ? RequirementForAttack[2].RequirdItemQuanitity : 0; }
  int RewardOf(RequirementType type) const {
    for (const Reward& r : rewards)
      if (r.type == type) return r.quantity;
    return 0;
  }
  bool AllSubMissionsDone() const { return SubMissionCompleteCount >= static_cast<int>(Sub_Missions.size()); }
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
