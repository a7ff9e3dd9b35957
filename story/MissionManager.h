#pragma once
// Story missions: which rows are unlocked and ready, the unlock panel, and the four missions' flows (the informer,
// the bar, the hideout and the chem lab) with their per-second checkers and the shared completion effect.
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"
#include "shell/Singleton.h"

struct Mission;

class MissionManager : public Singleton<MissionManager> {
 public:
  static constexpr int kInformer = 0, kBar = 1, kHideOut = 2, kChemLab = 3;
  // Every checker asks again for its text after this many ticks while the panel shows it.
  static constexpr int kRepeatTicks = 17;
  static constexpr int kMissionPriority = 50;
  static constexpr int kPropertyMissionPriority = 49;

  // ---- running state (none of it saved but the board's two flags)
  bool isMissionStarted = false;
  bool isInformarMissionRunning = false;
  bool isBarMissionRunning = false;
  bool isHideOutMissionRunning = false;
  bool isChemistMissionRunning = false;
  bool isInformarMissionStarted = false;
  bool isPaperSnatch = false;
  bool isPaperPastedOnboard = false;     // saved
  bool isWeaponDealerActivated = false;  // saved
  bool isInformarKilled = false;
  // The mission call has been played; the unlock panel then offers mission 0.
  bool isMissionCallRun = false;
  int missionInstructionIndex = 0;
  bool isBarTenderMissionStarted = false;
  bool isChemistHeiringStart = false;
  bool isMissionComplete = false;  // the hideout's goal is met; it completes once the map is closed
  // No unlock panel before this game-clock time.
  float timeToLastMission = 0;

  // ---- authored: the objective texts each running mission admits, and the store's laptop rows
  std::vector<int> InformarMissionInstructions, BarTenderMissionInstructions, HideOutMissionInstructions,
      ChemLabMissionInstructions;
  std::vector<int> laptopsShopIndexs;

  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstRun() override;

  bool IsMissionRunning() const { return isMissionStarted; }

  // ---- records and unlocking
  // The unlock pass: above 20 RP, every row whose prerequisites are completed unlocks and learns whether it can
  // start; its map activator shows and its icon's highlight switches on.
  void CheckForMissions();
  bool CheckForMissionComplete(int missionIndex) const;
  void CheckForMissionOnMapVisibility(bool isVisible);
  // Offers the next affordable mission once, or for the first mission arms its call; one offer waits at a time.
  void CheckForMissionUnlockPanel();
  void PlayerEnterInRoom();
  void NotificationClicked();

  // ---- flows
  // Whether the running mission admits that objective text.
  bool canShowInstruction(int index) const;
  void StartInformerMission();
  void OnOkayButtonClickFromInformarPopUp();
  void InfromarKilled() { isInformarKilled = true; }
  void DocumentsPicked();
  void ClickedOnBoard();
  void ActivateWeaponDealerButtonClickFromBoard();
  void OnDarkwebExit();
  void InformerMissionFailed();
  void CallMissionComplete(int missionIndex);
  void CheckForInfor();
  void StartMissionChecking();

  // ---- the property missions
  void StartBuyBarMission();
  void StartHideOutMission();
  void StartChemLabMission();
  void OnOkayButtonClickFromTheBarTenderPopUp();
  void OnOkayButtonClickFromTheChemistPopUp();
  void BarTenderHeired();
  void ChemistHeired();
  void itemBaughted(int index);
  bool isLaptopbaughted() const;
  void ToggleHideOutDoorHeighLight(bool value);
  void HideOutMissionComplete();

  // The row, or none when the table lacks it.
  static Mission* Row(int index);

  PLATFORM_METHODS(MissionManager, Singleton<MissionManager>, {"StartMissionChecking", &MissionManager::StartMissionChecking})

 private:
  bool CheckRequirments(int missionindex) const;
  platform::Routine HideIconWhenMade(int missionIndex);
  platform::Routine UnlockPanelRoutine();
  // Fills and shows the unlock panel for a row; false when the row breaks the table's invariants.
  bool ShowUnlockPanel(int missionIndex, float coolDown, bool bindResume);
  void MaybeStartMissionTutorial(int missionIndex);

  void DesideSnatchBoardBehavior();
  void BoardUsability();
  void PinPapersOnBoard();
  void BoardGlow(bool on);
  // A start from the mission list is remembered; the list is left and the clients go.
  void LeaveListAndClients();
  void CommonStart(int missionIndex, bool& runningFlag);
  // The row is done: no mission runs, the clients come back, the completion effect and its analytics.
  void CompleteRow(int missionIndex);
  // The player's RP once the row's reward is in.
  int RpAfterReward(int missionIndex) const;
  void SendMissionEvent(int fromMap, int fromHome, int missionIndex);
  // One checker tick's ask: under the pattern, the text when the counter is due or the wanted text changed.
  bool Due(int ticks, bool wantedAlreadyAsked) const { return ticks % kRepeatTicks == 0 || !wantedAlreadyAsked; }
  void Ask(int index, int priority, int& ticks);
  platform::Routine CheckingForMissionPaperSnatch();
  platform::Routine Mission_2_Checking();
  platform::Routine CheckForMission();
  platform::Routine CheckForChemLabMission();
  platform::Routine EffectMissionComplete(int missionIndex);
  platform::Object* HideOutDoor() const;

  bool UnlockBlocked() const;
  // The stand-in icons of the full map follow the activators.
  void SyncMissionIcons();

  platform::RoutineHandle unlockRoutine_;
  // The officers the informer put aside, until a completion brings them back.
  std::vector<platform::Ref<platform::Object>> policeAside_;
  std::vector<platform::RoutineHandle> iconRoutines_;
};
