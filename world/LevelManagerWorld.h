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
  // The running countdown and ring of the bribe button.
  platform::RoutineHandle _startTimerForBribe;
  platform::RoutineHandle _startBar;
  // Set at every search cut-scene: a gun was held (the weapon variant), and its row in the store's weapon rows.
  bool isPlayerHaveGunAtTheTimeOfChecking = false;
  int isPlayerGunIndexAtTheTimeOfChecking = 0;
  int _countForCrimeInfoPage = 0;
  // The loss of the current search was applied: a refusal and the end of its cut-scene take it once.
  bool isSearchLossApplied = false;

  // A share of the carried drugs' buying value, at least 50, plus the price of a gun held at the search.
  int BribePrice() const;
  // A weapon or drugs search cut-scene offers the bribe, when the cash covers it: the first offer of a game opens
  // the information panel, later ones the bribe button with its 10 s countdown.
  void ShowButtonForBribe();
  // The bribe button: the information panel on a game's first offer, else pay or refuse. The game freezes once its
  // buttons are clickable.
  void ShowBribePanel();
  platform::Routine StartTimerForBribe(platform::Ref<platform::Text> textToChange);
  platform::Routine startBar(platform::Ref<platform::Image> circleImage);
  // Pay: the cash goes, the police pause and the player is let go.
  void OnBribeButtonClick(int bribeMoney);
  // Refuse: the loss at once, and the game over when the cut-scene ends.
  void NoBribeButtonClick();
  // The loss of a search: carried drugs, accepted orders and shipped supplier orders, counted and saved.
  void PlayerUnableToBribe();
  // Hides the bribe button and the bribe panel and stops the countdown and the ring.
  void HideBribeOffer();

 protected:
  friend class LevelManager;
  platform::RoutineHandle fadeInRoutine_, fadeOutRoutine_;
  // The methods of this part that are called by name.
  static std::vector<platform::MethodEntry<LevelManager>> NamedMethods();
  LevelManager& Whole();
  const LevelManager& Whole() const;
};
