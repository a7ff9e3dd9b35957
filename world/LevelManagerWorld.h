#pragma once
#include <vector>

#include "platform/object.h"
#include "platform/ui.h"
// LevelManager, city-world part: where the player is, weapons, the police search and bribe.
class LevelManager;

class LevelManagerWorld {
 public:
  // ---- player state
  bool isPlayerHoldWeapon = false;  // written at the end of each switch of the body's weapons
  int selectedWeaponIndex = 0;       // the body's slot in hand
  bool isPlayerInRoom = false;
  bool isPlayerInHouse = false;
  bool isPlayerInBar = false;
  bool isPlayerInGangster1 = false;
  bool isPlayerInGangster2 = false;
  bool isPlayerInChemLab = false;
  bool isPlayerInHideOut = false;

  // ---- the weapon HUD: the panel's rows (0 empty hands, i + 1 the store's weapon i) and the action button
  void OpenWeaponSelectionPanel();
  void WeaponButtonClick(platform::Object* _object);
  void WeaponChanged();
  void CheckWeaponSelectedImageAgain();
  void MakeAllunSelected();
  void ApplySelection(platform::Image& _image, int _value);
  void ApplySelection(int _index, int _value);
  void ChangeActionButon(int _imageIndex);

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
