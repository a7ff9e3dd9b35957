#pragma once
#include <vector>

#include "platform/object.h"
// LevelManager, game-shell part: play flow, HUD, settings, wallet and saving.
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/routine.h"

class LevelManager;

class LevelManagerShell {
 public:
  // ---- play flow and HUD
  bool isPlayerAlive = true;
  float houseAdShowTime = 150;
  bool isMiniMapHide = false;
  bool isGameOver = false;
  bool isGamePaused = false;
  bool stopAllPlayerContolres = false;
  platform::Vector3 _backPackDefultPos;
  float offSetForMappZoom = 0;
  float _minimapnormalDefultHeight = 0;
  int _TimeToReShow = 0;
  platform::RoutineHandle hudOfferCountdown;
  bool _isHUDBagRVShown = false;
  bool isAddShowPanding = false;
  bool isLevelUpShow = false;
  bool isIpadPanelOpen = false;
  int mission_num = 0;
  int currentShowing = 0;

  // ---- settings (authored first-start values)
  float soundvalue = 0;
  float musicvalue = 0;
  float sensitivityValue = 0;
  bool isSprintBtnON = false;
  float value = 0;
  int vib = 0;

  // ---- wallet and counters
  int _lastRpTarget = 300;
  bool isFirstTimeMoneyChanging = true;
  int tempMoney = 0;
  int _totalNumberExperience = 0;
  int collectiveNumberExperience = 0;
  int _lastRpValue = 0;
  int _lastMoneyValue = 0;
  int lastGemAmount = 0;
  bool _isRpEffectRunning = false;
  bool _isMoneyEffectRunning = false;
  bool isGemEffectRunning = false;
  bool _isRespectAnimationRunning = false;
  bool isFreeSpinReward = false;
  int _lastMoneyMoneySound = 0;

  // ---- authored dialog texts
  std::string textGameIsSaved, textForReachMaxClient, maxQuantityReachedText, textToAskForSavingGame,
      textForInsufficientDrugs, textGivenItemIsNotCorrect, textForInsufficientStorage;
  std::vector<std::string> textToShowWhileGameSaving;
  std::string OrderPlacedCollectItFirstText, textRequirdItemQuantityComplete, textForMakeStorageEmptyInDarkWeb,
      textForZeroDrugSelectedInDarkWeb, textForInsufficientMoneyInDarkWeb, textForInsufficientStorageInDarkWeb,
      textForRateUsMassage, textForRateUsMassageTitle, textForBuyBar, textForBuyBarConfimation, TitleForBuyBar,
      massageForBuyBar, textForAvoidPolice, bribeInfoTitle, textForFirstTimeShowBribePanel, textBribePanel,
      bribeConfirmationTitle;

  // ---- wallet accessors: cash lives in ProgressManager; RP is floored at 0 and copied there
  int playerMoney() const;
  void playerMoney(int value);
  int totalNumberExperience() const;
  void totalNumberExperience(int value);

  // ---- start-up and play
  void OpenMainMenu();
  void LoadGamePlay();
  // Raises pause toggled with true; called by name half a second after the main menu opens.
  void GamePlayPause();
  void ToggleLocalPause(bool isPause);
  // The main menu's play button shows the new-game (0) or continue (1) picture.
  void SetPlayButtonSprite(int which);

  // ---- controls, settings, saving
  void TogglePlayerControlUI(bool _isPaused, bool showMap, bool showControls, bool _canStopAllPlayerContolres,
                             bool showCrossHair);
  void SetSettingValues();
  // Saves the whole game and moves it to the top of the index; false when the save failed.
  bool saveGameInternally();

  // ---- HUD counters
  void UpDatePlayerMoney();
  void UpdatePlayerRp();
  void UpdateGems();

  // ---- leaving the city
  void OnHomeBtnClick();
  void OnRestartBtnClick();
  void OpenBackUpSlots();

 protected:
  friend class LevelManager;
  // The methods of this part that are called by name.
  static std::vector<platform::MethodEntry<LevelManager>> NamedMethods();
  LevelManager& Whole();
  const LevelManager& Whole() const;
};
