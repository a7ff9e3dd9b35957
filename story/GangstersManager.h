#pragma once
// Gangster bosses and their jobs: the unlock pass and requirement test, the start of a job, its sub-missions one
// after another with their guards and bosses, the remaining-target test, completion with the banner, failure and
// its clean-up, the objective checkers and gate, and the map side (the icons, their colours, the appear effect and
// the one-time unlock announcement).
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"
#include "shell/Singleton.h"
#include "story/Mission.h"

class GangstersManager : public Singleton<GangstersManager> {
 public:
  static constexpr int kGoagi = 0, kPetie = 1;
  static constexpr int kRepeatTicks = 17;
  static constexpr int kJobPriority = 0;
  static constexpr float kAnnouncementCoolDown = 150;
  // A row's show or hide routine gives up after this many frames when its icon never appears.
  static constexpr int kMaxIconFrames = 600;

  bool isGoagiMissionRunning = false;
  std::vector<int> GoagiMissionInstructions;
  bool isPetieMissionRunning = false;
  std::vector<int> PetieMissionInstructions;
  bool isMissionStarted = false;
  std::vector<Gangster> Gangsters;
  int GuardKillCount = 0;
  int GuardSpawnCount = 0;
  int activeMissionIndex = 0;
  float timeToLastMission = 0;
  int missionInstructionIndex = 0;
  bool subMissionOpenFromMap = false;

  bool IsMissionRunning() const { return isMissionStarted; }
  Gangster* Row(int index);

  void OnFirstRun() override;

  // ---- unlocking
  void CheckForMissions();
  bool CheckRequirments(int index) const;

  // ---- a job
  void StartGangsterMission(int index);
  void StartGoagiMission();
  void StartPetieMission();
  void GangsterSubMissionsActive(int missionIndex);
  void GangsterSpawning(int index);
  void CheckRemainingGuard();
  // The remaining-target test after that many real seconds; several may wait at once.
  void waitForEnd(float wait);
  void PickupSuite() { CheckRemainingGuard(); }
  void CompleteSubMission(int index);
  void CallGangsterMissionComplete(int missionIndex);
  // A guard or boss of the job died.
  void NpcKilled(platform::Object& npc);
  void GangsterMissionFailed();
  void SetFlagAfterMissionFailed();
  bool canShowInstruction(int _Index) const;
  // Takes back, once per finished sub-mission, its share of the job's RP.
  void RewardRPReverse(int _missionIndex);

  // ---- the map
  void ToggleGangsterPointOnMap(bool _isVisible);
  void CheckForMissionOnMapVisibility(bool _isVisible);
  void ToggleGangsterMissionsPoints(bool _isVisible);
  void ActiveGangsterOnMap();
  void CheckForMissionUnlockPanel();
  // The bosses' icons on the full map follow the rows.
  void SyncGangsterIcons();

 private:
  void StartJob(int row, bool& runningFlag, int number);
  platform::Routine EffectMissionComplete(int missionIndex);
  platform::Routine MissionChecking(int row);
  platform::Routine ShowOrHideRow(int row, bool visible);
  platform::Routine ShowMissionEndEffect();
  platform::Routine ShowMissionAppearEffect();
  platform::Routine CheckForMissionUnlockPanelCorutine();
  bool AnnouncementBlocked() const;
  bool ShowAnnouncement(int row);
  int JobNumber() const { return isGoagiMissionRunning ? 3 : 4; }

  platform::RoutineHandle announcement_;
};
