#pragma once
// Gangster bosses and their jobs.
#include <vector>

#include "shell/Singleton.h"
#include "story/Mission.h"

class GangstersManager : public Singleton<GangstersManager> {
 public:
  std::vector<Gangster> Gangsters;
  bool isMissionStarted = false;
  int activeMissionIndex = 0;
  bool isGoagiMissionRunning = false;  // the job in the western district

  // Re-evaluate the jobs with the current RP and show a new unlock panel; they come with the gangster jobs.
  void CheckForMissions() {}
  void CheckForMissionUnlockPanel() {}
  // Whether the running job admits that objective text; the jobs' lists come with them.
  bool canShowInstruction(int index) const {
    (void)index;
    return true;
  }
  // The running job is failed: every job not completed is no longer started nor failed, and none runs. Its music,
  // analytics and the client figures come with the gangster jobs.
  void SetFlagAfterMissionFailed() {
    for (Gangster& g : Gangsters)
      if (!g.gangsterStatus.isCompleted) g.gangsterStatus.isStarted = g.gangsterStatus.isFailed = false;
    isMissionStarted = false;
  }
  // The running job is lost (the player died in it); it comes with the gangster jobs.
  void GangsterMissionFailed() {}
  // The bosses' activators and markers on the full map; they come with the gangsters' map presence.
  void CheckForMissionOnMapVisibility(bool mapShown) { (void)mapShown; }
  void ToggleGangsterMissionsPoints(bool visible) { (void)visible; }
  void ToggleGangsterPointOnMap(bool visible) { (void)visible; }
};
