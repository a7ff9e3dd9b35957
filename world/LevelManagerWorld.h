#pragma once
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"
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

  // ---- zones: bound in the scene to the trigger volumes' enter and exit
  void PlayerEnterInHouse();
  void PlayerExitHouse();
  void PlayerEnterInRoom();
  void PlayerExitRoom();
  void OnPlayerEnterInBar() { isPlayerInBar = true; }
  void OnPlayerExitBar() { isPlayerInBar = false; }
  void OnPlayerEnterInGangster1() { isPlayerInGangster1 = true; }
  void OnPlayerExitGangster1() { isPlayerInGangster1 = false; }
  void OnPlayerEnterInGangster2() { isPlayerInGangster2 = true; }
  void OnPlayerExitGangster2() { isPlayerInGangster2 = false; }
  void OnPlayerEnterInHideOut(int hideOutIndex);
  void OnPlayerExitHideOut() { isPlayerInHideOut = false; }
  void OnPlayerEnterInChemLab() { isPlayerInChemLab = true; }
  void OnPlayerExitChemLab() { isPlayerInChemLab = false; }
  void CheckForBarPeople();

  // ---- the district switch: fade to black, the loading bar, the other district's part and people, fade back
  void LoadCityRoutines();
  platform::Routine FadeIn();
  platform::Routine LoadCity();
  platform::Routine LoadingFillBar();
  platform::Routine FadeOut();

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
  platform::RoutineHandle fadeInRoutine_, fadeOutRoutine_;
  // The methods of this part that are called by name.
  static std::vector<platform::MethodEntry<LevelManager>> NamedMethods();
  LevelManager& Whole();
  const LevelManager& Whole() const;
};
