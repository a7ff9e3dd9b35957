#pragma once
// The first-play tutorial.
#include "shell/Singleton.h"

class TutorialManager : public Singleton<TutorialManager> {
 public:
  bool isFullTutorialIsRunning = false;
  bool isMissionTutorialPlayed = false;
  bool isStoreBagTutorialRunning = false;
  bool isTableRVTutorialRunning = false;
  bool isUiTutorialRunning = false;
  bool isMissionTutorialRunning = false;

  // Whether the full tutorial runs; no tutorial manager in the scene means none.
  static bool IsFullTutorialRunning() {
    TutorialManager* tm = Instance();
    return tm && tm->isFullTutorialIsRunning;
  }

  // Marks the full tutorial as running; its cut-scene comes with the tutorial itself.
  void StartTutorial() { isFullTutorialIsRunning = true; }
  // The guide to the first mission's start button; it comes with the tutorial.
  void StartMissionStartTutorial() {}
  // The tablet's hint after it is bought; it comes with the tutorial's last stages.
  void StartRVTabletTut() {}
};
