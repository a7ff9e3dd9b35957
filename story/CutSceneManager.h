#pragma once
// Cut-scenes: the flags every subsystem reads while one plays.
#include "shell/Singleton.h"

class CutSceneManager : public Singleton<CutSceneManager> {
 public:
  bool isCutSceneRunning = false;
  bool isInformerCutSceneRunning = false;

  // Whether a cut-scene plays; no cut-scene manager in the scene means none.
  static bool IsCutSceneRunning() {
    CutSceneManager* cs = Instance();
    return cs && cs->isCutSceneRunning;
  }

  // The cut-scenes themselves come with the missions; until then these only keep the flags as the callers expect.
  void PlayMissionStartCallCutScene(int missionIndex) { (void)missionIndex; }
  void PauseInformarCutScene() {}
  // Ends the search cut-scene after a bribe (or a continue after a bust).
  void CheckForBribe() {}
};
