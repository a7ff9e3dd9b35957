#pragma once
#include <vector>

#include "platform/object.h"
// LevelManager, city-world part: where the player is, weapons, the police search and bribe.
class LevelManager;

class LevelManagerWorld {
 public:
  // ---- player state
  bool isPlayerHoldWeapon = false;
  int selectedWeaponIndex = 0;
  bool isPlayerInRoom = false;
  bool isPlayerInHouse = false;
  bool isPlayerInBar = false;
  bool isPlayerInGangster1 = false;
  bool isPlayerInGangster2 = false;
  bool isPlayerInChemLab = false;
  bool isPlayerInHideOut = false;

  // ---- police search and bribe
  bool isPlayerBribeFirstTime = true;
  int _totatCrimeInfoPage = 3;
  bool isPoliceBribed = false;
  int playerBribeFails = 0;
  int playerBribeSucess = 0;
  int playerPressNoInBribe = 0;
  float percentageOfMoney = 0;
  bool _startTimerForBribe = false;
  bool _startBar = false;
  bool isPlayerHaveGunAtTheTimeOfChecking = false;
  int isPlayerGunIndexAtTheTimeOfChecking = 0;
  int _countForCrimeInfoPage = 0;

 protected:
  friend class LevelManager;
  // The methods of this part that are called by name.
  static std::vector<platform::MethodEntry<LevelManager>> NamedMethods();
  LevelManager& Whole();
  const LevelManager& Whole() const;
};
