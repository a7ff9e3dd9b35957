#pragma once
// The bandits: hireable dealers with an RP requirement to unlock them and a profit day that completes after a number
// of delivered orders or a span of game time. Their status rows are saved with the game; no screen unlocks, hires
// or collects them yet, so their counting never starts.
#include <string>
#include <vector>

#include "platform/routine.h"
#include "platform/ui.h"
#include "shell/Singleton.h"
#include "story/Mission.h"
#include "trade/BanditStatus.h"
#include "trade/SellableDrug.h"

struct BanditProperties {
  float Agility = 0;
  float Contacts = 0;
  float ProfitShare = 0;
  int ProfitPerGram = 0;
  DrugType DrugToDealWith = DrugType::Marijuana;
};

struct BanditRequirement {
  std::string itemName;
  platform::Sprite RequirdItemIcon;
  int RequirdItemQuanitity = 0;
  RequirementType requirementType = RequirementType::RP;
};

struct Bandit {
  ::BanditStatus BanditStatus;
  std::string FullName;
  std::string NickName;
  platform::Sprite BanditIcon;
  std::string History;
  ::BanditProperties BanditProperties;
  // Only the first entry's quantity decides the unlock; every bandit has one.
  std::vector<BanditRequirement> RequirementToHierd;
  ::BanditProfitStatus BanditProfitStatus;
  bool isProfitRedayToCollect = false;
  bool isStartUpProfitChecked = false;
  int hoursUnCollectedDay = 0;
  // The game time at which the bandit's in-game day ends.
  float totalInGameMinutes = 0;
};

class BanditsManager : public Singleton<BanditsManager> {
 public:
  static constexpr float kCheckInterval = 30;

  std::vector<Bandit> Bandits;
  bool canStartCalculatingProfit = false;
  int totalOrdersToCompleteInGameDay = 15;
  // The length of a bandit's in-game day, in seconds of game time.
  int totalInGameMinutes = 96;

  void OnEnabled() override;
  void OnDisabled() override;

  // Unlocks, in table order, every bandit whose first requirement the player's RP meets.
  void CheckForBanditUnlock();
  // Starts the counting for the first hired bandit, and the day check every 30 s.
  void CheckBanditHired();
  platform::Routine CheckForProfit();
  // A delivered order counts for every hired bandit while the counting runs.
  void OrderComplete(const std::vector<SellableDrug>& orders, int clientIndex, int selectedIndex);
  void CalculateUnCollectedDays();
  // Starts a hired bandit's next day; nothing is paid.
  virtual void CollectProfit(int _index);

 private:
  platform::RoutineHandle profitCheck_;
};
