#pragma once
// Gangster bosses and their jobs.
#include <vector>

#include "shell/Singleton.h"
#include "story/Mission.h"

class GangstersManager : public Singleton<GangstersManager> {
 public:
  std::vector<Gangster> Gangsters;
  bool isMissionStarted = false;
  bool isGoagiMissionRunning = false;  // the job in the western district

  // Re-evaluate the jobs with the current RP and show a new unlock panel; they come with the gangster jobs.
  void CheckForMissions() {}
  void CheckForMissionUnlockPanel() {}
  // The running job is lost (the player died in it); it comes with the gangster jobs.
  void GangsterMissionFailed() {}
};
