#pragma once
// The first-play tutorial.
#include "platform/render.h"
#include "shell/Singleton.h"

class TutorialManager : public Singleton<TutorialManager> {
 public:
  bool isFullTutorialIsRunning = false;
  platform::Material glowMaterial;  // the outline that highlights what to use
  bool isMissionTutorialPlayed = false;
  bool isStoreBagTutorialRunning = false;
  bool isTableRVTutorialRunning = false;
  bool isUiTutorialRunning = false;
  bool isMissionTutorialRunning = false;
  // The end of the first-play tutorial grants the tablet as if bought; the remote configuration may set it.
  bool FreeTablet_On_Tutorial_Reward = false;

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
  // The first tutorial stage after the opening call; it comes with the tutorial.
  void StartUITutorial() {}
};
