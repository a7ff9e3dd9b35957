#pragma once
// LevelManager, game-shell part: play flow and controls, settings, saving, the wallet and its HUD counters, and the
// shared dialogs.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/ui.h"

class GameTest;
class LevelManager;
namespace platform {
class MapItem;
}

// What the objective hints look at, gathered each pass.
struct ObjectiveHintInputs {
  bool storyRunning = false;  // the full tutorial, a story mission, a gangster job or a quest
  bool supplierWaiting = false;
  bool carriesDrugs = false;
  int activeOrders = 0;
  double secondsSinceLastDelivery = 0;
  bool tabletVideoTutorialRunning = false;
};

// What the title of a reward grant shows.
enum class RewardType { Respect = 0, Reward, Mission, Quests };

class LevelManagerShell {
 public:
  using Actions = std::vector<std::function<void()>>;

  // ---- play flow and HUD
  bool isPlayerAlive = true;
  float houseAdShowTime = 150;
  bool isMiniMapHide = false;
  bool isGameOver = false;
  bool isGamePaused = false;
  bool stopAllPlayerContolres = false;
  platform::Vector3 _backPackDefultPos;
  platform::Vector2 offSetForMappZoom;
  float _minimapnormalDefultHeight = 0;
  int _TimeToReShow = 0;
  platform::RoutineHandle hudOfferCountdown;
  bool _isHUDBagRVShown = false;
  bool isAddShowPanding = false;
  bool isLevelUpShow = false;
  bool isIpadPanelOpen = false;
  int mission_num = 0;
  int currentShowing = 0;
  platform::Ref<GameTest> GameTestScript;  // the developer panel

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

  // ---- reward grant: one animation at a time, shared with the order-complete screen. A grant that arrives while
  // one runs waits its turn, in order, keeping its own wheel flag and title; the queue dies with the scene.
  struct PendingReward {
    int money = 0, rp = 0, gems = 0;
    RewardType type = RewardType::Respect;
    bool wheel = false;
  };
  std::deque<PendingReward> pendingRewards;
  // The amounts of the running grant until its exit applies them.
  PendingReward runningReward;
  bool runningRewardDue = false;
  // Shows the reward panel and changes the wallet at its end (3.6 s; 3.3 s for a wheel grant), then raises money,
  // RP and gems changed. While the player is dead the amounts go in at once and the counters count them.
  void GiveRewardToPlayer(int _totalMoney, int _rp, int _gems, RewardType rewardType);
  void GiveRewardToPlayer(int _totalMoney, int _rp, int _gems, bool _isRespect);
  platform::Routine PlayRewardEffect(int _money, int _gems, int _rp, RewardType rewardType,
                                     platform::Sprite titleSprite, bool wheel);
  platform::Routine PlayExitEffect(int _money, int _gems, int _rp, RewardType rewardType, platform::Sprite titleSprite,
                                   bool wheel);
  // Runs whenever the animation flag clears: the first waiting grant starts.
  void StartNextPendingReward();
  // The app is pausing or quitting: the running grant's amounts (when not yet applied) and every waiting grant go
  // into the wallet now.
  void CreditPendingRewardsNow();

  // ---- dialogs: every fill of the titled dialog (and every hide) is a new request, so the delayed freeze of an
  // earlier one finds it stale and does nothing.
  int newLookDialogRequest = 0;

  // ---- authored dialog texts
  std::string textGameIsSaved, textForReachMaxClient, maxQuantityReachedText, textToAskForSavingGame,
      textForInsufficientDrugs, textGivenItemIsNotCorrect, textForInsufficientStorage;
  std::vector<std::string> textToShowWhileGameSaving;
  std::string OrderPlacedCollectItFirstText, textRequirdItemQuantityComplete, textForMakeStorageEmptyInDarkWeb,
      textForZeroDrugSelectedInDarkWeb, textForInsufficientMoneyInDarkWeb, textForInsufficientStorageInDarkWeb,
      textForRateUsMassage, textForRateUsMassageTitle, textForBuyBar, textForBuyBarConfimation, TitleForBuyBar,
      massageForBuyBar, textForAvoidPolice, bribeInfoTitle, textForFirstTimeShowBribePanel, textBribePanel,
      bribeConfirmationTitle;

  // ---- wallet: cash lives in ProgressManager (no floor, no event); RP is floored at 0 and copied there
  int playerMoney() const;
  void playerMoney(int value);
  int totalNumberExperience() const;
  void totalNumberExperience(int value);
  // The RP bar's goal; doubles (once per read) when RP has reached it.
  int targetRp();
  // Cash minus or plus the amount, floored at 0, then money changed unless the caller shows the effect later.
  void AddRemoveMoney(int _amount, bool _isDecaese, bool moneyEffectLater);
  void AddRp(int RP);
  void BuyMoney();

  // ---- HUD counters: each starts a count-up from the last shown value, unless that counter is counting
  void UpDatePlayerMoney();
  void UpdatePlayerRp();
  void UpdatePlayerRp(int newRP);
  void UpdateGems();
  // Label writers: cash and gems with group separators and at least two digits, cash below 0 as "00".
  void UpDatePlayerMoney(int _money);
  void UpdateGemsText(int _amout);
  void UpDatePlayerRp(int _rP);
  void ApplyValueToRpBar(float _value);
  // One value per frame from the last shown value to the new one; the ends of the cash and gems counts save.
  platform::Routine moneyChangeEffect(int lastAmt, int NewAmt);
  platform::Routine GemChangeEffect(int lastAmt, int NewAmt);
  platform::Routine RpChangeEffect(int lastAmt, int NewAmt);

  // ---- start-up and play
  void OpenMainMenu();
  void LoadGamePlay();
  // Raises pause toggled with true; called by name half a second after the main menu opens.
  void GamePlayPause();
  // Pause toggled: follows it. A return to play cancels a pending GamePlayPause of the main menu.
  void ToggleLocalPause(bool isPause);
  // The main menu's play button shows the new-game (0) or continue (1) picture.
  void SetPlayButtonSprite(int which);

  // ---- controls, questions, settings, saving
  // Shows or hides the minimap, the controls and the cross-hair, raises pause and controls-stopped and freezes the
  // player body; does nothing while the player rides a bike, which has its own HUD.
  void TogglePlayerControlUI(bool _isMapVisible, bool _pLayerControlVisible, bool _isCrossHairVisible, bool _isPaused,
                             bool _canStopAllPlayerContolres);
  bool IsAnyPopUpVisible() const;
  bool canShowMobile() const;
  bool IsPlayerOnBike() const;
  // The bag or a pocket holds a drug; the storage drawer does not count.
  bool IsPlayerHaveAnyThingWrong() const;
  // Headless: nothing is loaded that could be released.
  void UnloadUnusedAssets() {}
  void SetSettingValues();
  // The main menu's settings entry and the settings page's back button; closing saves the game.
  void OnSettingBtnClick();
  void OnSettingBackBtnClick();
  // Slider moved: the value, clamped to 0..1, goes to GameManager (a volume of 0 mutes) and to the preferences.
  void SoundOnSliderChange();
  void MusicOnSliderChange();
  void SensitivityOnSliderChange();
  // Shows the on (not 0) or off form of the settings' run toggle and the HUD's sprint button, and stores it.
  void SprintButtonHundler(int _value);
  // Shows the HUD's auto-run toggle (the sprint button's on form) as running or not.
  void SetRunningToggleColored(bool isOn);
  // Minimap and early area restriction at once and every 5 s; objective hints after 2 s and every 8 s.
  void CheckForMiniMapVisibility();
  void CheckForInstructions();
  // The objective text the hints would show now, if any.
  std::optional<int> ObjectiveHintToShow() const;
  static std::optional<int> SelectObjectiveHint(const ObjectiveHintInputs& in);
  // Saves the whole game and moves it to the top of the index; false when the save failed.
  bool saveGameInternally();

  // ---- shared dialogs
  // The titled dialog (policeBribePanel): each button shows only when its action list is given and its flag set.
  // Clickable, and the game frozen, 1 s of real time after it opens; a click unfreezes before its actions run.
  void ConfigureNewLookDialog(const std::string& _massage, const std::string& _title,
                              std::optional<Actions> _okayButton, std::optional<Actions> _yesButton,
                              std::optional<Actions> _noButton, bool _canShowOkayButton, bool _canShowYesButton,
                              bool _canShowNoButton, const platform::Sprite& _icon = {},
                              const platform::Sprite& _yesIcon = {}, const platform::Sprite& _noIcon = {});
  void HideNewLookConfigrationPanel();
  // The shared handler (time scale 1, click sound), then one handler per action in order.
  void ConfigureClickEvent(platform::Button& _button, const Actions& _actions);
  // The confirmation dialog; leaves the time scale alone, and each action closes it. Right and left show only as a
  // pair. An empty text means no text; an empty icon keeps the button's picture.
  void ConfigureConfirmationDialog(bool isRewardedVideo, const std::string& _massageToShow,
                                   std::function<void()> centerButton, bool canShowCenterButton,
                                   const platform::Sprite& _centerButtonIcon, const std::string& _centerButtonText,
                                   std::function<void()> rightButton, bool canShowrightButton,
                                   const platform::Sprite& _rightButtonIcon, const std::string& _rightButtonText,
                                   std::function<void()> leftButton, bool canShowleftButton,
                                   const platform::Sprite& _leftButtonIcon, const std::string& _leftButtonText);
  void NoButtonClickOnGasStationShopItemConfirmation();
  // Hides the confirmation dialog and its second page, without a sound.
  void CloseConfirmationDialog();
  void OnNobuttonClicked();
  void OnYesButtonClicked();
  void OnOkayButtonClicked();
  void okayButtonClickUpPauseConfiguration();
  // "a|#money|b" with 1234 gives "a1,234b".
  static std::string TextCodeReplacement(const std::string& _text, int _price);
  void ShowCompleteQuestAlert(const std::string& _message);
  void LeaveQuestAlert();
  void AreaRestrictedAlert();

  // ---- pause, leaving the city, game over and coming back
  // The HUD's menu button: during a quest only the leave-quest alert; else the in-city main menu, paused 0.5 s later.
  void OnPauseBtnClick();
  void OnResumeBtnClick();
  // Both reload the city without saving.
  void OnHomeBtnClick();
  void OnRestartBtnClick();
  // The menu scene with its list of saved games; a running quest is left first.
  void OpenBackUpSlots();
  // Saves, then shows the panel for a failed quest, a death (isPlayerDie) or a bust by the police.
  void GameOver(bool isPlayerDie);
  // After a revive video: back where the body lies (or at a western gangster job's revive point).
  void RevivePlayer();
  // The bust case's main button: back in play, the police pause and the search cut-scene ends as bribed.
  void OnContinueBtnClick();

 protected:
  friend class LevelManager;
  // The methods of this part that are called by name.
  static std::vector<platform::MethodEntry<LevelManager>> NamedMethods();
  LevelManager& Whole();
  const LevelManager& Whole() const;

 private:
  platform::Routine MoveLockedDistrictIcon(platform::Ref<platform::MapItem> locked);
  platform::Routine MiniMapVisibilityPasses();
  platform::Routine ObjectiveHintPasses();
  void RestrictEarlyArea();
  void MoneyCountEnd();
  void GemCountEnd();
  void RpCountEnd();
  // The story missions and gangster jobs show a newly due unlock panel.
  void UnlockPanelChecks();
  platform::Routine NewLookDialogClickableAfterASecond(int request);
  void MakeNewLookDialogClickable(int request);
  // Revive and continue alike: the fade from black, full health and the look given back.
  void BringPlayerBack();
  void ShowShellAlert(const std::string& message, const platform::Sprite& centreIcon,
                      const platform::Sprite* leftIcon, std::function<void()> leftAction);
};
