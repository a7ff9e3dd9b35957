/*
 * Carries a game's state as a plain value between the live managers and the save file, and tells
 * the JSON layer which key belongs to which member. For a save, the manager fills a fresh record;
 * for a load, it parses the text into a record and holds the values to what play can reach before
 * applying them. The record checks nothing itself: ranges, list lengths and absent keys are left
 * to the code that fills and applies it. A new member needs its entry in the table below as well.
 */
#pragma once
// The whole saved state of one game, one JSON object whose keys keep this order.
#include <string>
#include <vector>

#include "platform/json.h"
#include "shell/CustomTime.h"
#include "story/MissionStatus.h"
#include "trade/BanditStatus.h"
#include "trade/Client.h"
#include "trade/SellableDrug.h"

// A fresh record holds zeros, false, empty lists and empty strings, apart from the two factors
// near the end. A default looks the same as a saved zero, so the record alone cannot show that a
// key was absent; the set of present keys that ParseRecord fills is what tells them apart.
struct SaveableData {
  int playerMoney = 0;
  int playerLevel = 0;
  int totalCompleteOrders = 0;
  int totalNumberExperience = 0;
  int currentCompleteOrders = 0;
  int collectiveNumberExperience = 0;
  // These flags carry no item id, so only the position says which item is meant: {true, false,
  // true} marks entries 0 and 2. Reordering the items would give old saves a different meaning.
  std::vector<bool> baughtedGasStationShopItems;
  std::vector<bool> baughtedweaponItems;
  std::vector<bool> baughtedPropertyItems;
  std::vector<bool> orderedWeaponItems;
  std::vector<SellableDrug> drugsInStorage;
  std::vector<SellableDrug> drugsInBag;
  std::vector<SellableDrug> drugsInPocket_1;
  std::vector<SellableDrug> drugsInPocket_2;
  std::vector<Client> AllClients;
  bool isBarBaughted = false;
  int playerBribeSucess = 0;
  int playerBribeFails = 0;
  int playerPressNoInBribe = 0;
  bool isPaperPastedOnboard = false;
  bool isPaperSnatch = false;
  int currentDay = 0;
  // Nothing in the record ties the lengths of these four lists together, so code that walks them
  // side by side has to check each size.
  std::vector<int> totalUnCollectedDays;
  std::vector<CustomTime> LastMoneyGivenTime;
  std::vector<int> ordersCompletedAfterMoneyRecived;
  std::vector<int> lastRpOnMoneyRecived;
  bool isBarTenderHeired = false;
  int informerMissedAtLevel = 0;
  bool isWeaponDealerActivated = false;
  std::vector<MissionStatus> missionStatus;
  std::vector<GangsterStatus> gangsterStatus;
  std::vector<QuestStatus> questsStatus;
  std::vector<int> questRequiredGems;
  std::vector<BanditStatus> banditsStatus;
  std::vector<BanditProfitStatus> banditsProfitStatus;
  bool isChemistHeired = false;
  bool isSecondTutorialViewed = false;
  int playerGems = 0;
  std::vector<bool> baughtedBikes;
  int lastReviewDialougeIndex = 0;
  int freeSpinStartAfter = 0;
  int lastSpinCount = 0;
  // Plain text, unlike LastMoneyGivenTime with its CustomTime rows; nothing here checks the
  // format, and both are empty in a fresh record.
  std::string lackOfGemsLastCall;
  std::string lackOfCashLastCall;
  bool playerLimitStamina = false;
  float playerStamina = 0;
  float playerStaminaRegenTime = 0;
  float playerWalkSpeed = 0;
  float playerSprintSpeed = 0;
  float playerClimbHight = 0;
  // These two start at 1, while the other numbers of a fresh record start at 0.
  int _sprintIncFactor = 1;
  int _climbIncFactor = 1;
  bool climbAlertShown = false;
  bool isSprintBtnON = false;
  bool isFreeSpinAvailable = false;
};

// The quoted keys are the file format, odd spellings included. A member can be renamed freely
// while its key stays, but changing a key makes existing saves lack the new one and carry an
// unknown one, so they count as suspect when loaded. Adding or dropping a key has the same effect
// on them.
template <>
struct platform::JsonFields<SaveableData> {
  using S = SaveableData;
  // Each entry pairs a key with a pointer to a member, so the table holds no game data and serves
  // any record; a record with playerGems at 5 goes with the key "playerGems" and the value 5. The
  // compiler does not compare the key with the member: swapping two members of the same type, such
  // as playerMoney and playerLevel, still builds but puts each value under the other's key. A
  // member left out of the table builds too, yet has no key in the file.
  static constexpr auto fields = std::make_tuple(
      platform::Field("playerMoney", &S::playerMoney), platform::Field("playerLevel", &S::playerLevel),
      platform::Field("totalCompleteOrders", &S::totalCompleteOrders),
      platform::Field("totalNumberExperience", &S::totalNumberExperience),
      platform::Field("currentCompleteOrders", &S::currentCompleteOrders),
      platform::Field("collectiveNumberExperience", &S::collectiveNumberExperience),
      platform::Field("baughtedGasStationShopItems", &S::baughtedGasStationShopItems),
      platform::Field("baughtedweaponItems", &S::baughtedweaponItems),
      platform::Field("baughtedPropertyItems", &S::baughtedPropertyItems),
      platform::Field("orderedWeaponItems", &S::orderedWeaponItems),
      platform::Field("drugsInStorage", &S::drugsInStorage), platform::Field("drugsInBag", &S::drugsInBag),
      platform::Field("drugsInPocket_1", &S::drugsInPocket_1), platform::Field("drugsInPocket_2", &S::drugsInPocket_2),
      platform::Field("AllClients", &S::AllClients), platform::Field("isBarBaughted", &S::isBarBaughted),
      platform::Field("playerBribeSucess", &S::playerBribeSucess), platform::Field("playerBribeFails", &S::playerBribeFails),
      platform::Field("playerPressNoInBribe", &S::playerPressNoInBribe),
      platform::Field("isPaperPastedOnboard", &S::isPaperPastedOnboard), platform::Field("isPaperSnatch", &S::isPaperSnatch),
      platform::Field("currentDay", &S::currentDay), platform::Field("totalUnCollectedDays", &S::totalUnCollectedDays),
      platform::Field("LastMoneyGivenTime", &S::LastMoneyGivenTime),
      platform::Field("ordersCompletedAfterMoneyRecived", &S::ordersCompletedAfterMoneyRecived),
      platform::Field("lastRpOnMoneyRecived", &S::lastRpOnMoneyRecived),
      platform::Field("isBarTenderHeired", &S::isBarTenderHeired),
      platform::Field("informerMissedAtLevel", &S::informerMissedAtLevel),
      platform::Field("isWeaponDealerActivated", &S::isWeaponDealerActivated),
      platform::Field("missionStatus", &S::missionStatus), platform::Field("gangsterStatus", &S::gangsterStatus),
      platform::Field("questsStatus", &S::questsStatus), platform::Field("questRequiredGems", &S::questRequiredGems),
      platform::Field("banditsStatus", &S::banditsStatus), platform::Field("banditsProfitStatus", &S::banditsProfitStatus),
      platform::Field("isChemistHeired", &S::isChemistHeired),
      platform::Field("isSecondTutorialViewed", &S::isSecondTutorialViewed), platform::Field("playerGems", &S::playerGems),
      platform::Field("baughtedBikes", &S::baughtedBikes),
      platform::Field("lastReviewDialougeIndex", &S::lastReviewDialougeIndex),
      platform::Field("freeSpinStartAfter", &S::freeSpinStartAfter), platform::Field("lastSpinCount", &S::lastSpinCount),
      platform::Field("lackOfGemsLastCall", &S::lackOfGemsLastCall),
      platform::Field("lackOfCashLastCall", &S::lackOfCashLastCall),
      platform::Field("playerLimitStamina", &S::playerLimitStamina), platform::Field("playerStamina", &S::playerStamina),
      platform::Field("playerStaminaRegenTime", &S::playerStaminaRegenTime),
      platform::Field("playerWalkSpeed", &S::playerWalkSpeed), platform::Field("playerSprintSpeed", &S::playerSprintSpeed),
      platform::Field("playerClimbHight", &S::playerClimbHight), platform::Field("_sprintIncFactor", &S::_sprintIncFactor),
      platform::Field("_climbIncFactor", &S::_climbIncFactor), platform::Field("climbAlertShown", &S::climbAlertShown),
      platform::Field("isSprintBtnON", &S::isSprintBtnON), platform::Field("isFreeSpinAvailable", &S::isFreeSpinAvailable));
};
