#pragma once
// Cut-scenes: the flags every subsystem reads while one plays.
#include "shell/Singleton.h"

class CutSceneManager : public Singleton<CutSceneManager> {
 public:
  bool isCutSceneRunning = false;
  bool isInformerCutSceneRunning = false;

  // The cut-scenes themselves come with the missions; until then these only keep the flags as the callers expect.
  void PlayMissionStartCallCutScene(int missionIndex) { (void)missionIndex; }
  void PauseInformarCutScene() {}
};
